#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "shell/text/interaction.h"
#include "shell/report/report.h"
#include "shell/ui/save_file.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

// The preview of every report: pages shown as they are produced, printed, saved as PDF or exported.
class frmVistaPrevia : public QDialog {
    Q_OBJECT
public:
    explicit frmVistaPrevia(QWidget* parent = nullptr);
    ~frmVistaPrevia() override;

    // The report to show (not owned).
    Report* rpt = nullptr;
    // Messages and errors go here; the windows' prompter when none is given.
    Prompter* prompter = nullptr;
    SaveFileChooser chooseFile = chooseSaveFile;

    // Starts the report as soon as the window's event loop runs; the window shows its pages as they come.
    void RunReport();

    bool isLoaded() const { return loaded_; }
    const ReportDocument& document() const { return document_; }
    int currentPage() const { return page_; }  // 1-based; 0 while there is none
    void showPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    QAction* tool(const QString& objectName) const;

    // The tools' commands, as the toolbar runs them.
    void imprimir();
    void cancelar();
    void guardar();
    void exportar();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    class Observer;
    void run();
    void render();
    void updateTools();
    Prompter& ask();

    ReportDocument document_;
    const ReportDocument* running_ = nullptr;  // the document being produced
    std::unique_ptr<Prompter> ownPrompter_;
    bool loaded_ = false;
    bool busy_ = false;
    bool cancel_ = false;
    int page_ = 0;
    double zoom_ = 1.0;

    QToolBar* toolbar_;
    QAction* actImprimir_;
    QAction* actCancelar_;
    QAction* actZoomMenos_;
    QAction* actZoomMas_;
    QAction* actAnterior_;
    QAction* actSiguiente_;
    QAction* actGuardar_ = nullptr;
    QAction* actExportar_ = nullptr;
    QComboBox* cboZoom_;
    QSpinBox* txtPagina_;
    QLabel* lblPaginas_;
    QScrollArea* scroll_;
    QLabel* view_;
};
