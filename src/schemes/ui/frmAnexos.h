#pragma once

#include <memory>

#include "schemes/ui/ventana_complementaria.h"

class DecimalField;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class ReportSink;
class TextField;

// "Documentos Anexos": the applicant's bank certificate (tab 0) and non-food use commitment (tab 1), each saved,
// deleted and previewed on its own. Without a bank account the certificate tab cannot be chosen.
class frmAnexos : public VentanaComplementaria {
    Q_OBJECT
public:
    frmAnexos(cClaseDatosADO& datos, Prompter& prompter, ReportSink* informes = nullptr, QWidget* parent = nullptr);
    ~frmAnexos() override;

    QString LetNombreSolicitante;

    QLabel* lblSolicitante = nullptr;
    QTabWidget* vstAnexos = nullptr;
    QLabel* lblcbnEntidad = nullptr;
    TextField* txtCbnSucursal = nullptr;
    TextField* txtCbnCodPrv = nullptr;
    QLabel* lblPrvNombre = nullptr;
    TextField* txtCbnCodMun = nullptr;
    QLabel* lblMunNombre = nullptr;
    TextField* txtCbnRespon = nullptr;
    TextField* txtCbnCargo = nullptr;
    QLabel* lblCbnNumcuenta = nullptr;
    QLabel* lblCbnNombreSol = nullptr;
    QLabel* lblCbnNifsol = nullptr;
    QLabel* lblCbnLugar = nullptr;
    TextField* txtCompEspecie = nullptr;
    DecimalField* txtCompSuperficie = nullptr;
    TextField* txtCompCiclo = nullptr;
    TextField* txtCompFrecuencia = nullptr;
    TextField* txtCompObservaciones = nullptr;
    QStatusBar* stbAnexos = nullptr;

    // The look-up of a code field, as its key or button opens it.
    void BuscaCodigo(QLineEdit* campo);

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    // The annexes are the applicant's, not an application's.
    bool escribeEnSolicitud() const override { return false; }
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;
    QWidget* primerControl() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enCertificado() const;
    void cambiaPestana(int pestana);
    // The code check of a field as it is left, with the place that follows the municipality.
    bool compruebaCodigo(QLineEdit* campo);
    void imprime();
    void borraImpreso();

    ReportSink* informes_;
    std::unique_ptr<ReportSink> informesPropios_;
    bool guardado_[2] = {false, false};  // the annex of each tab is stored
    bool primeraCarga_ = true;
    int pestana_ = 0;           // the tab shown before a change
    bool cambiando_ = false;    // a tab change put back
    bool comprobando_ = false;  // a code check showing its message
};
