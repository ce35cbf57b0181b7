#pragma once

#include "schemes/legumbres.h"
#include "schemes/ui/ventana_complementaria.h"

class QComboBox;
class QGroupBox;
class TextField;

// "Datos de legumbres": the quality designation of the applicant's pulses and the body (CIF, company name) that runs
// it.
class frmLegumbres : public VentanaComplementaria {
    Q_OBJECT
public:
    frmLegumbres(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QGroupBox* fraLegumbres = nullptr;
    QComboBox* cboDE1LEGTIP = nullptr;
    TextField* txtDE1LEGNIF = nullptr;
    TextField* txtDE1LEGRAZ = nullptr;

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    ToolStates herramientasDatos() const override;
    QWidget* primerControl() const override;

private:
    Complementarias::DatosLegumbres guardados_;
};
