#pragma once

#include <QDialog>
#include <memory>

class MemoField;
class Prompter;
class QGroupBox;
class QPushButton;

// "Alegaciones": the PAC, IC and AMB allegation texts of an application. It holds no data of its own: the caller
// passes the texts and which may be edited, and reads them back.
class frmAlegaciones : public QDialog {
    Q_OBJECT
public:
    explicit frmAlegaciones(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmAlegaciones() override;

    // Set before showing.
    QString LetAlegacionesPAC, LetAlegacionesIC, LetAlegacionesAMB;
    bool LetEditarPAC = false, LetEditarIC = false, LetEditarAMB = false;

    // Read after the dialog: the edited texts after "Aceptar", the ones passed in otherwise.
    QString GetAlegacionesPAC() const { return LetAlegacionesPAC; }
    QString GetAlegacionesIC() const { return LetAlegacionesIC; }
    QString GetAlegacionesAMB() const { return LetAlegacionesAMB; }

    // Puts the texts and the editability into the boxes (done when the dialog is first shown).
    void Carga();
    bool Modificado() const { return modificado_; }

    MemoField* txtALETextoPAC = nullptr;
    MemoField* txtALETextoIC = nullptr;
    MemoField* txtALETextoAMB = nullptr;
    QGroupBox* fraALETextoPAC = nullptr;
    QGroupBox* fraALETextoIC = nullptr;
    QGroupBox* fraALETextoAMB = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void aceptar();
    bool puedeSalir();

    std::unique_ptr<Prompter> prompterPropio_;
    Prompter* prompter_ = nullptr;
    bool cargado_ = false;
    bool modificado_ = false;
};

namespace Solicitudes {

// The dialog as the entry kFrmAlegaciones of the registry, so that other subsystems open it by name.
void RegistraVentanaAlegaciones();

}  // namespace Solicitudes
