#pragma once

#include "schemes/remolacha_complementaria.h"
#include "schemes/ui/ventana_complementaria.h"

class QCheckBox;

// "Complementaria de Remolacha": whether the applicant of a complementary sugar-beet application hands in a copy of
// the collective and of the individual contract. Closing asks nothing.
class frmRemolachaAzucarera : public VentanaComplementaria {
    Q_OBJECT
public:
    frmRemolachaAzucarera(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QCheckBox* chkColectivo = nullptr;
    QCheckBox* chkIndividual = nullptr;

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    bool preguntaAlCerrar() const override { return false; }

private:
    Complementarias::DatosRemolacha guardados_;
};
