/*
 * Gathers a file and a validation number and exposes the outcome through getters, to be read once
 * the dialog has closed.
 */
#pragma once

#include "incidences/ui/dialogo_diagnostico.h"

class IntegerField;
class cClaseDatosADO;

// "Importar fichero de diagnóstico": the file and the validation number it is imported under.
class frmImportarDiagnostico : public DialogoDiagnostico {
    Q_OBJECT
public:
    explicit frmImportarDiagnostico(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarDiagnostico() override;

    int GetNumValidacion() const;
    bool FicheroTroceado() const { return troceado_; }
    bool ExisteNumVal() const { return existe_; }
    // Becomes true only when cmdAceptar_Click has passed all its checks, the last of which fills
    // the other two flags.
    bool GetImportar() const { return importar_; }

    IntegerField* txtNumVal = nullptr;

private:
    void cmdAceptar_Click() override;
    void buscaFichero();

    cClaseDatosADO& datos_;
    bool troceado_ = false;
    bool existe_ = false;
    bool importar_ = false;
};
