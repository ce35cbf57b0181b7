#pragma once

#include <QPointer>
#include <QPrintDialog>
#include <QWidget>

#include "shell/report/printer_choice.h"
#include "shell/session/impresion_predireccionada.h"

// Qt's print dialog with the program's keys: its "Imprimir" answers the table's letter, and each of its buttons and
// tabs that marks no letter marks one of its caption that no other control answers.
class DialogoImpresion : public QPrintDialog {
public:
    DialogoImpresion(QPrinter* printer, QWidget* parent);
};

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
