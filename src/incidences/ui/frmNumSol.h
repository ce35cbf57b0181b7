#pragma once

#include <QDialog>
#include <QList>
#include <memory>

class Prompter;
class QComboBox;
class QLabel;
class QPushButton;

// "Seleccion de solicitud destino": which of an applicant's remitted applications of the same control code gets the
// entry data. The number is picked from the list; Cancelar gives 0. The dialog closes only through its two buttons.
class frmNumSol : public QDialog {
    Q_OBJECT
public:
    explicit frmNumSol(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmNumSol() override;

    // Set before the dialog is shown: the applicant (CIF/NIF, a blank and the name in apostrophes) and his
    // candidates, lowest first.
    QString Solicitante;
    QList<int> Solicitudes;
    bool PAC = true;

    // The number chosen; 0 after Cancelar.
    int SolDestino() const { return destino_; }

    QLabel* lblSolicitante = nullptr;
    QComboBox* cboSolicitudes = nullptr;
    QPushButton* cmdAsignar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Carga();
    void cmdAsignar_Click();
    void cmdCancelar_Click();

protected:
    frmNumSol(Prompter* prompter, QWidget* parent, const QString& nombre, const QString& titulo, const QString& cosas,
              const QString& seleccione);
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QString cosas_;       // "solicitudes" or "fichas"
    QString seleccione_;  // the refusal
    int destino_ = 0;
    bool cerrando_ = false;
};

// "Seleccion de ficha destino": the same for the sheet that gets the registration.
class frmNumFic : public frmNumSol {
    Q_OBJECT
public:
    explicit frmNumFic(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    int FicDestino() const { return SolDestino(); }
};
