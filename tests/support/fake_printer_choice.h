#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "shell/report/printer_choice.h"
#include "shell/report/report_export.h"
#include "shell/session/impresion_predireccionada.h"

// The print dialog as a script: the printer chosen (or a PDF file), the copies, Cancel; a printer that fails once on
// a given document; and every document received, in order, with the settings it was printed with.
class FakePrinterChoice : public PrinterChoice {
public:
    // What the dialog answers.
    bool cancel = false;
    QString printer = QStringLiteral("Impresora de la oficina");
    QString file;           // a PDF file chosen instead of a printer
    int copies = 0;         // copies typed in the dialog; 0 keeps the preset
    int failOn = 0;         // the document (1 on, counted over the run) whose printing fails once
    bool keepDumps = true;  // keep each document's page dump (a benchmark keeps nothing)
    // What happens elsewhere while the dialog is open.
    std::function<void()> whileOpen;

    // What was asked and what arrived.
    int dialogs = 0;
    int presetCopies = 0;
    QString document;  // the run's document, as the dialog was told it
    struct Received {
        QString title;  // the document's title: the report's name unless the report gave one
        PrintSettings settings;
        Orientation orientation = Orientation::Portrait;
        int pages = 0;
        QString dump;
    };
    std::vector<Received> received;
    int attempts = 0;

protected:
    bool askPrinter(PrintSettings& settings, QString& chosenFile) override
    {
        ++dialogs;
        presetCopies = settings.copies;
        document = settings.jobName;
        if (whileOpen) whileOpen();
        if (cancel) return false;
        if (copies > 0) settings.copies = copies;
        settings.printer = file.isEmpty() ? printer : QString();
        chosenFile = file;
        return true;
    }
    Error printDocument(const ReportDocument&, const PrintSettings&) override { return {}; }
    Error output(const ReportDocument& document, const PrintSettings& settings) override
    {
        if (++attempts == failOn)
            return Error::make(482, QStringLiteral("La impresora no responde"), QStringLiteral("FakePrinterChoice"));
        received.push_back({document.title, settings, document.orientation, document.pageCount(),
                            keepDumps ? ReportExport::dump(document) : QString()});
        return PrinterChoice::output(document, settings);
    }
};

// The workstation's printers as a test lists them.
class FakePrinters : public InstalledPrinters {
public:
    QStringList installed;
    QString byDefault;
    QStringList names() const override { return installed; }
    QString defaultName() const override { return byDefault; }
};
