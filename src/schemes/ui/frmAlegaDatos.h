#pragma once

#include <QList>

#include "schemes/documentos_alegacion.h"
#include "schemes/ui/ventana_complementaria.h"

class QGroupBox;
class TextField;

// "Documentos de la alegación": the documents handed in with an allegation application, one box each, grouped by
// aid area, and a free text for the others.
class frmAlegaDatos : public VentanaComplementaria {
    Q_OBJECT
public:
    frmAlegaDatos(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QLabel* lblSolicitante = nullptr;
    // The boxes in the order of the table's marks (txtDocGen1 ... txtDocAmb23).
    QList<QCheckBox*> casillas;
    TextField* txtDocOtros = nullptr;
    QGroupBox* fraGeneral = nullptr;
    QGroupBox* fraGanaderas = nullptr;
    QGroupBox* fraSuperficies = nullptr;
    QGroupBox* fraZmzd = nullptr;
    QGroupBox* fraAgroambientales = nullptr;
    QGroupBox* fraOtros = nullptr;

    // A box by its name ("txtDocAmb18").
    QCheckBox* documento(const QString& nombre) const;

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    ToolStates herramientasDatos() const override;

private:
    Complementarias::FilaSolicitud guardados_;
};
