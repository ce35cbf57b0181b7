#pragma once

#include <QDialog>
#include <QHash>

class Prompter;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QToolBar;
class ReportSink;
class TextField;
class cClaseDatosADO;

// "Autorización para remisión de datos": the applicant's e-mail address and mobile number, and the signed letter.
class frmAutorizacion : public QDialog {
    Q_OBJECT
public:
    explicit frmAutorizacion(QWidget* parent = nullptr);

    QString CifNif;
    QString Solicitante;  // the applicant's name as the applicant list shows it
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;
    ReportSink* informes = nullptr;

    int exec() override;
    void done(int result) override;
    void reject() override;

    QMenuBar* mnuAutorizacion = nullptr;
    QToolBar* tlbAutorizacion = nullptr;
    QLineEdit* txtSolicitante = nullptr;
    TextField* txtSolEmail = nullptr;
    TextField* txtSolMovil = nullptr;
    QLabel* lblMensajes = nullptr;  // help line of the focused field
    QAction* action(const QString& id) const;
    bool modificado() const { return modificado_; }

    void Carga();
    void GuardarAutorizacion();
    void Borrar();
    void Imprimir();
    void Deshacer();
    void Salir();
    void pulsaHerramienta(const QString& id);

private:
    void estadoGuardado();
    void habilitaImprimir();
    QHash<QString, QAction*> herramientas_;
    bool modificado_ = false;
    bool cargando_ = false;
};
