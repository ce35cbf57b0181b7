#pragma once

#include <QHash>
#include <QList>

#include "schemes/subrogacion.h"
#include "schemes/ui/ventana_subrogacion.h"

class QComboBox;

// "Datos de subrogación de compromisos de las medidas agroambientales": the holders who take over the application's
// agri-environment commitments, with the reason, the documents and the beehives of one of the applicant's holdings.
class frmSubrogacion : public VentanaSubrogacion {
    Q_OBJECT
public:
    frmSubrogacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    TextField* txtTsuNifSub = nullptr;
    TextField* txtTsuApell1 = nullptr;
    TextField* txtTsuApell2 = nullptr;
    TextField* txtTsuNombre = nullptr;
    TextField* txtTsuDOtSub = nullptr;
    QComboBox* cboCodExp = nullptr;
    TextField* txtTSUColSub = nullptr;
    TextField* txtTSUMedida = nullptr;
    TextField* txtExplotacion = nullptr;
    // The check boxes by field (FTSUCESSUB, ..., FTSUAUTSUB, FTSUSUBTOT, FTSUSUBPAR).
    QHash<QString, QCheckBox*> casillas;

    // The beehive check as the box is left.
    void CompruebaColmenas();

protected:
    bool cargaTitular(Error& error) override;
    void limpiaPropios() override;
    QVariantList filaLista() const override;
    bool guarda() override;
    Complementarias::Guardado borraTitular(bool& quitar) override;

private:
    void eligeExplotacion();

    QList<Complementarias::ExplotacionSubrogacion> explotaciones_;
    Complementarias::DatosSubrogacion leidos_;  // the holder shown, as read
    bool comprobandoColmenas_ = false;
};
