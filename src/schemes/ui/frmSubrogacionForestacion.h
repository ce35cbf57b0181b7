#pragma once

#include <QHash>

#include "schemes/subrogacion_forestacion.h"
#include "schemes/ui/ventana_subrogacion.h"

class QToolButton;

// "Datos de subrogación de compromisos de Forestación": the holders who take over the commitments of an
// afforestation file, one row per holder and file number, with the reason and detail, total or partial and the
// documents.
class frmSubrogacionForestacion : public VentanaSubrogacion {
    Q_OBJECT
public:
    frmSubrogacionForestacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    TextField* txtTsfNifSub = nullptr;
    TextField* txtTsfApell1 = nullptr;
    TextField* txtTsfApell2 = nullptr;
    TextField* txtTsfNombre = nullptr;
    TextField* txtNumExpSub = nullptr;
    TextField* txtForCodMot = nullptr;
    TextField* txtForCodDet = nullptr;
    QLabel* lblMotNombre = nullptr;
    QLabel* lblDetNombre = nullptr;
    QToolButton* cmdForCodMot = nullptr;
    QToolButton* cmdForCodDet = nullptr;
    // The check boxes by field (total, partial, the nine documents, the authorisation).
    QHash<QString, QCheckBox*> casillas;

    // The look-ups of the reason and of its detail.
    void BuscaMotivo();
    void BuscaDetalle();

protected:
    bool cargaTitular(Error& error) override;
    void limpiaPropios() override;
    QVariantList filaLista() const override;
    bool guarda() override;
    Complementarias::Guardado borraTitular(bool& quitar) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool buscandoDetalle_ = false;              // the detail's look-up also sets its reason
    Complementarias::DatosForestacion leidos_;  // the holder and file shown, as read
};
