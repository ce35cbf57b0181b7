#pragma once

#include <QVariantList>

#include "schemes/respuestas_incidencias.h"
#include "schemes/ui/ventana_complementaria.h"

class QGroupBox;

// "Incidencias que afectan al expediente": the answers of an allegation application to the agency's incidences,
// whether a document is presented and the value proposed, edited and saved one line at a time.
class frmAlegaInc : public VentanaComplementaria {
    Q_OBJECT
public:
    frmAlegaInc(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QGroupBox* fraOtros = nullptr;
    DataGrid* jgrOtros = nullptr;
    RowEditor* editorLineas() { return &editor_; }

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    // The answers to an incidence are given on a closed application too.
    bool escribeEnSolicitud() const override { return false; }
    void herramientaPropia(const QString& id) override;

private:
    // The incidence's description, through the incidences' entry point.
    void muestraIncidencia(const QVariant& numero);
    // Leaving an edited line asks whether to drop the edits; either way the cursor stays on it.
    std::optional<Refusal> dejaLinea(int fila);

    RowEditor editor_;
    QVariantList copia_;  // the current line as last loaded or saved
};
