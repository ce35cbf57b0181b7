/*
 * Asks for the printer through Qt's print dialog and carries the answer back into the print
 * settings. A temporary QPrinter takes the copies and job name in and the user's choices out; the
 * printing itself is left to ReportPrinter. Cancelling leaves settings and file as they were.
 */
#include "shell/ui/printer_choice_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "shell/ui/herramientas.h"
#include "shell/ui/report_printer.h"

DialogoImpresion::DialogoImpresion(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The print button gets its fixed letter first, so that marcaLibres then gives the other
    // controls letters that are still free.
    for (QDialogButtonBox* botones : findChildren<QDialogButtonBox*>())
        if (QPushButton* imprimir = botones->button(QDialogButtonBox::Ok))
            imprimir->setText(Toolbar::conMarca(imprimir->text(), Toolbar::teclaDe(QStringLiteral("Imprimir"))));
    Toolbar::marcaLibres(this);
}

QStringList SystemPrinters::names() const { return QPrinterInfo::availablePrinterNames(); }

QString SystemPrinters::defaultName() const { return QPrinterInfo::defaultPrinterName(); }

bool DialogPrinterChoice::askPrinter(PrintSettings& settings, QString& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(settings.copies);
    printer.setDocName(settings.jobName);
    DialogoImpresion dialog(&printer, owner_);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Printing to a file proposes a file named after this run's document, in the folder the dialog proposes.
    if (auto* fichero = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        const QString propuesto = fichero->text();
        // Keeps only the folder: "/tmp/print.pdf" becomes "/tmp/", a text ending in a slash stays
        // whole, and an empty one leaves the bare file name.
        const QString carpeta =
            propuesto.isEmpty() || propuesto.endsWith(u'/') ? propuesto : QFileInfo(propuesto).path() + u'/';
        fichero->setText(carpeta + fileName(settings.jobName));
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    settings.copies = std::max(1, printer.copyCount());
    // A PDF file name means printing to a file: file receives it and the printer's name is
    // emptied. Otherwise file is not touched.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        file = printer.outputFileName();
        settings.printer.clear();
    } else {
        settings.printer = printer.printerName();
    }
    return true;
}

Error DialogPrinterChoice::printDocument(const ReportDocument& document, const PrintSettings& settings)
{
    return ReportPrinter::print(document, settings);
}
