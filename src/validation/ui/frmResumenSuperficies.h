#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

class DataGrid;
class Prompter;
class ProgressSink;
class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class ReportSink;
class cClaseDatosADO;
class cClaseDatosDAO;

// The area summary of one application: loading runs its validation, then shows the findings of type 'S' and the
// single-payment summary (areas per crop and municipality, the entitlements that justify them and the expected
// amounts). Writes nothing itself; each opening validates again.
class frmResumenSuperficies : public QDialog {
    Q_OBJECT
public:
    frmResumenSuperficies(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* informes = nullptr,
                          QWidget* parent = nullptr);
    ~frmResumenSuperficies() override;

    QString LetCifNif;
    int LetSolicitud = 0;
    QString LetNombreSolicitante;
    cClaseDatosDAO* SetoSIGPAC = nullptr;
    ProgressSink* progreso = nullptr;  // the Windows-style declaration window's bar; none: nothing shown

    // Loading, before the window is shown.
    void Carga();
    void pulsaHerramienta(const QString& id);
    // The report of the current page, in the preview.
    void Imprimir();

    QToolBar* tlbResumenSuperficies = nullptr;
    QHash<QString, QAction*> herramientas;
    QLabel* lblSolicitante = nullptr;
    QTabWidget* vstResumenSuperficies = nullptr;
    QLabel* lblErrores = nullptr;
    DataGrid* dbgErrores = nullptr;
    DataGrid* dbgImporteRPU = nullptr;
    DataGrid* dbgDerechosUsados = nullptr;
    QLineEdit* txtDe3ImpRpuRet = nullptr;
    QLineEdit* txtDe3ImpRpuNor = nullptr;
    QLineEdit* txtDe3ImpRpuEsp = nullptr;
    QLineEdit* txtDe3ImpRpu = nullptr;
    QLineEdit* txtDe3ImpProv = nullptr;
    QLabel* lblImportesRPU = nullptr;
    QLabel* lblMensajes = nullptr;

    // The named style each row of the two single-payment grids is painted with.
    QStringList estilosImporteRPU, estilosDerechosUsados;

public Q_SLOTS:
    void reject() override;

private:
    cClaseDatosADO& datos_;
    Prompter* prompter_;
    ReportSink* informes_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<ReportSink> informesPropios_;
};
