#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/report/printer_choice.h"
#include "shell/session/impresion_predireccionada.h"

// The printers of the workstation as Qt knows them.
class SystemPrinters : public InstalledPrinters {
public:
    QStringList names() const override;
    QString defaultName() const override;
};

// A print run's printer chosen in Qt's print dialog, owned by the window that starts the run; reports go to
// ReportPrinter one job each, or with the dialog's print-to-file choice into one PDF file.
class DialogPrinterChoice : public PrinterChoice {
public:
    explicit DialogPrinterChoice(QWidget* owner) : owner_(owner) {}

protected:
    bool askPrinter(PrintSettings& settings, QString& file) override;
    Error printDocument(const ReportDocument& document, const PrintSettings& settings) override;

private:
    QPointer<QWidget> owner_;
};
