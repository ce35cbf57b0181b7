#pragma once

#include <QString>
#include <memory>

#include "shell/text/error.h"
#include "shell/report/report_page.h"
#include "shell/report/report_sink.h"

class Prompter;
class QSaveFile;
class QPainter;
class QPdfWriter;
class Report;

// One PDF file for a whole print run: every report's pages drawn into it in print order, each page at its report's
// paper size and orientation. Pages are only drawn once their report has been produced whole, so a report that fails
// leaves nothing in the file; the file is closed when the run ends, however it ends. It takes its name only then, and
// only when written whole: a drive that fails keeps the file that had the name. A file that cannot be opened is
// tried again by the next report, or the same report retried.
class PdfRun {
public:
    explicit PdfRun(QString path);
    ~PdfRun();
    PdfRun(const PdfRun&) = delete;
    PdfRun& operator=(const PdfRun&) = delete;

    const QString& path() const { return path_; }
    int pages() const { return pages_; }

    // Draws the document's pages from fromPage to toPage (0: the first / the last).
    Error add(const ReportDocument& document, int fromPage = 0, int toPage = 0);
    // Closes the file; an error when it could not be written.
    Error close();

private:
    // Why the file could not be written, by the failure's class (errno as the failing call left it).
    Error failed(int systemError) const;

    QString path_;
    std::unique_ptr<QSaveFile> file_;  // ours: the writer does not report what it could not write
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
    bool closed_ = false;
};

// A print job of a run: its caption and the pages to print (0: from the first / to the last).
struct PrintJob {
    QString name;
    int fromPage = 0;
    int toPage = 0;
};

// The printer of one print run: chosen once (a dialog, or the pre-addressed printer without one), then every report
// of the run goes to it without a dialog, each as its own job in its own orientation. A run whose printer is a PDF
// file gives one file for the whole run. Reports are produced, printed and dropped one at a time.
class PrinterChoice {
public:
    virtual ~PrinterChoice();

    // Asks once for the printer and the copies, the copies preset to the caller's value; the dialog knows the run
    // by the name of the document it prints, and proposes a file of that name for printing to a file. False when
    // the user cancels: nothing is printed.
    bool choose(int copies, const QString& document);
    // The run's document named anew before anything is printed (what it names changed after the dialog): a file
    // chosen under the name proposed for the old document takes the name proposed for the new one, in the same
    // folder, unless a file or link has it (which the dialog never asked to replace). A name the user typed stays.
    void renameDocument(const QString& document);
    // Without a dialog: the printer by name (empty: the default one) and the copies.
    void use(const QString& printer, int copies);
    // The printer of the next reports, the copies kept (pre-addressed printing chooses it per application).
    void setPrinter(const QString& printer) { settings_.printer = printer; }
    void setCopies(int copies) { settings_.copies = copies; }

    const PrintSettings& settings() const { return settings_; }
    // The run's PDF file; empty when the run prints on a printer.
    const QString& file() const { return file_; }
    // The file name proposed for a document printed to a file: its name without the characters a file name cannot
    // hold, then ".pdf".
    static QString fileName(const QString& document);

    // Produces the report whole, then prints it: on the printer as its own job, or into the run's file. An error
    // when the printer fails; the caller may ask to try again, which produces the report again.
    Error print(Report& report, const PrintJob& job);
    // print(), and while the printer fails the question "Se ha producido un error al imprimir. Compruebe su
    // impresora, por favor." (Retry/Cancel): Retry produces the report again. False when the user cancels. A run
    // to a file asks in the words of what happened to the file.
    bool printRetrying(Report& report, const PrintJob& job, Prompter& prompter);
    // Ends the run: the run's file is closed. The destructor ends a run not ended.
    Error end();

protected:
    // The printer dialog, the settings' job name that of the run's document: fills the printer, the copies and, for
    // printing to a file, the file's path. False when cancelled.
    virtual bool askPrinter(PrintSettings& settings, QString& file) = 0;
    // One document on a printer, as its own job.
    virtual Error printDocument(const ReportDocument& document, const PrintSettings& settings) = 0;
    // Where a produced document goes: the run's file, or printDocument.
    virtual Error output(const ReportDocument& document, const PrintSettings& settings);

private:
    PrintSettings settings_;
    QString file_;
    std::unique_ptr<PdfRun> pdf_;
};
