#pragma once

#include <QDialog>
#include <QList>

class Prompter;
class QPushButton;
class QRadioButton;
class ReportSink;
class cClaseDatosADO;

// "Listado de solicitantes": the office-wide applicant listing to show.
class frmListadoSolicitantes : public QDialog {
    Q_OBJECT
public:
    explicit frmListadoSolicitantes(QWidget* parent = nullptr);

    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;
    ReportSink* informes = nullptr;

    QList<QRadioButton*> optListado;  // in the order of Listados::Opcion
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Aceptar();
};
