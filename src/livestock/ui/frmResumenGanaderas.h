#pragma once

#include <QDialog>

#include "livestock/ui/herramientas_ganaderas.h"

class DataGrid;
class Prompter;
class ProgressSink;
class QLabel;
class QLineEdit;
class QTabWidget;
class ReportSink;
class cClaseDatosADO;

// The livestock summary of one application: loading runs the livestock checks, then shows their findings of type
// 'G' and the livestock amount (the amounts page disabled when it is 0). Writes nothing itself.
class frmResumenGanaderas : public QDialog {
    Q_OBJECT
public:
    frmResumenGanaderas(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    int LetSolicitud = 0;
    QString LetNombreSolicitante;
    ProgressSink* progreso = nullptr;  // the livestock window's bar
    ReportSink* informes = nullptr;    // the preview

    void Carga();
    void Imprimir();

    QLabel* lblSolicitante = nullptr;
    QTabWidget* vstResumenGanaderas = nullptr;
    QLabel* lblErrores = nullptr;
    DataGrid* dbgErrores = nullptr;
    QLineEdit* txtImpvacaE = nullptr;
    QLineEdit* txtImpoycE = nullptr;
    QLineEdit* txtImpsacE = nullptr;
    QLineEdit* txtTotalE = nullptr;
    QLabel* lblImportes = nullptr;
    HerramientasGanaderas tlbResumenGanaderas;

private:
    void herramienta(const QString& id);
    cClaseDatosADO& datos_;
    Prompter& prompter_;
};
