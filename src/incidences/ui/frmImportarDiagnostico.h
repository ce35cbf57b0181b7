#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class CampoRuta;
class IntegerField;
class Prompter;
class QPushButton;
class cClaseDatosADO;

// "Importar fichero de diagnóstico": the file and the validation number it is imported under.
class frmImportarDiagnostico : public QDialog {
    Q_OBJECT
public:
    explicit frmImportarDiagnostico(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarDiagnostico() override;

    QString GetFichero() const;
    int GetNumValidacion() const;
    bool FicheroTroceado() const { return troceado_; }
    bool ExisteNumVal() const { return existe_; }
    bool GetImportar() const { return importar_; }

    // The file dialog (title, filter, starting folder): replaced by tests.
    std::function<QString(const QString&, const QString&, const QString&)> eligeFichero;

    CampoRuta* txtFichero = nullptr;
    IntegerField* txtNumVal = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    void done(int r) override;

private:
    void cmdAceptar_Click();
    void buscaFichero();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    bool troceado_ = false;
    bool existe_ = false;
    bool importar_ = false;
};
