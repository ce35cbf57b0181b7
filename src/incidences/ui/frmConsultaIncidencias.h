#pragma once

#include <QDialog>
#include <QList>

class Prompter;
class QPushButton;
class QRadioButton;
class ReportSink;
class cClaseDatosADO;

// "Consulta de Incidencias": which printed listing of the agency's incidences to show.
class frmConsultaIncidencias : public QDialog {
    Q_OBJECT
public:
    explicit frmConsultaIncidencias(QWidget* parent = nullptr);

    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;
    ReportSink* informes = nullptr;

    QList<QRadioButton*> optIncidencias;  // in the order of Incidencias::ListadoIncidencias
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Aceptar();
};
