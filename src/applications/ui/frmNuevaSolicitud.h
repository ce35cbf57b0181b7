#pragma once

#include <QDialog>
#include <QList>

#include "applications/copia_solicitud.h"

class Prompter;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class cClaseDatosADO;

// "Nueva Solicitud": the kind of the applicant's new application and the earlier application it starts from.
class frmNuevaSolicitud : public QDialog {
    Q_OBJECT
public:
    explicit frmNuevaSolicitud(QWidget* parent = nullptr);

    // Inputs.
    QString CifNif;
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;
    // Results: the source number (0 blank, -1 cancelled), allegation, complementary sugar beet.
    int LetCopiando = -1;
    bool LetModifi = false;
    bool LetComplementariaRemolacha = false;

    int exec() override;
    void done(int result) override;

    QList<QRadioButton*> optTipo;  // 0 in term, 1 allegation, 2 complementary sugar beet
    QLabel* lblTexto = nullptr;
    QComboBox* cboSolicitudes = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdIgnorar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QLabel* lblMensajes = nullptr;

    void Carga();
    void CambiaTipo();
    void Aceptar();
    void Ignorar();

private:
    QList<Solicitudes::OrigenCopia> solicitudes_;
};
