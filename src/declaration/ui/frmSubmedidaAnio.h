#pragma once

#include <QDialog>
#include <QList>

class Prompter;
class QLabel;
class QPushButton;
class QToolBar;
class cClaseDatosADO;

// "Año de inicio de submedidas agroambientales" (the window frmSubmedidaAño): for each sub-measure the application
// asks for, the year the applicant's commitment started. Read-only.
class frmSubmedidaAnio : public QDialog {
    Q_OBJECT
public:
    explicit frmSubmedidaAnio(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;

    int exec() override;
    void done(int result) override;

    QToolBar* tlbSubmedidaAnio = nullptr;
    QLabel* lblSolicitante = nullptr;
    QList<QLabel*> lblAnio;  // one per sub-measure line
    QPushButton* cmdCerrar = nullptr;

    void Carga();

private:
    cClaseDatosADO& datos_;
    Prompter& prompter_;
};
