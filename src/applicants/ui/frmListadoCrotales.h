#pragma once

#include <QDialog>

class Prompter;
class QCheckBox;
class QPushButton;
class ReportSink;
class cClaseDatosADO;

// "Listado de crotales": which of the applicant's animals to list.
class frmListadoCrotales : public QDialog {
    Q_OBJECT
public:
    explicit frmListadoCrotales(QWidget* parent = nullptr);

    QString CifNif;
    QString Nombre;  // name and surnames as the listing heads them (Listados::NombreCompleto)
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;
    ReportSink* informes = nullptr;

    QCheckBox* chkVacas = nullptr;
    QCheckBox* chkTerneros = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Aceptar();
};
