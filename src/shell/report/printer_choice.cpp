/*
 * Carries the reports of one print run to a printer or into a single PDF. choose or use sets the
 * target first; print then runs a report and hands the finished document to output, which picks
 * printDocument when file_ is empty and the run's PdfRun otherwise. PdfRun opens its file at the
 * first page drawn and adds later reports to it, until end or a destructor closes it.
 */
#include "shell/report/printer_choice.h"

#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>

#include "shell/report/report.h"
#include "shell/report/report_render.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/system_errors.h"

// ---------------------------------------------------------------------------------------------------------------
// PdfRun

PdfRun::PdfRun(QString path) : path_(std::move(path)) {}

PdfRun::~PdfRun() { close(); }

Error PdfRun::failed(int systemError) const
{
    Error e = SystemError::ofFile(ErrorNumber::PathNotFound, path_, systemError,
                                  file_ && file_->error() != QFileDevice::NoError ? file_->errorString() : QString());
    e.module = QStringLiteral("PdfRun");
    return e;
}

Error PdfRun::add(const ReportDocument& document, int fromPage, int toPage)
{
    if (closed_) return failed(0);
    const int first = std::max(1, fromPage);
    const int last = toPage > 0 ? std::min(toPage, document.pageCount()) : document.pageCount();
    // A range beyond the document, such as pages 4 to 6 of 3, draws nothing and counts as success,
    // without opening a file.
    if (first > last) return {};
    const QPageLayout layout(ReportRender::pageSize(document),
                             document.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    for (int page = first; page <= last; ++page) {
        // Opening waits for the first page, so a run that draws none creates no file. painter_
        // doubles as the mark that the file is open.
        if (!painter_) {
            file_ = std::make_unique<QSaveFile>(path_);
            // Cleared so that a value left by an earlier call is not taken for the cause of this
            // failure.
            errno = 0;
            if (!file_->open(QIODevice::WriteOnly)) {
                // Not for good: the drive may come back for the next try.
                const Error e = failed(errno);
                file_.reset();
                return e;
            }
            writer_ = std::make_unique<QPdfWriter>(file_.get());
            writer_->setResolution(1440);
            writer_->setCreator(Product::name());
            writer_->setTitle(document.title);
            writer_->setPageLayout(layout);
            painter_ = std::make_unique<QPainter>();
            if (!painter_->begin(writer_.get())) {
                // The painter draws on the writer, which writes to the file, so they go in that
                // order. The error is made before file_ goes, as failed reads its text.
                painter_.reset();
                writer_.reset();
                const Error e = failed(0);
                file_.reset();
                return e;
            }
            painter_->setRenderHint(QPainter::Antialiasing, false);
        } else {
            // The next page takes its report's sheet: set before it begins.
            writer_->setPageLayout(layout);
            if (!writer_->newPage()) return failed(0);
        }
        // Pages count from 1 here and from 0 in drawPage.
        ReportRender::drawPage(*painter_, document, page - 1);
        ++pages_;
    }
    return {};
}

Error PdfRun::close()
{
    if (closed_) return {};
    // Set before anything can fail, so a second close, as from the destructor, does nothing and
    // add refuses more pages.
    closed_ = true;
    bool ok = true;
    if (painter_) ok = painter_->end();
    painter_.reset();
    writer_.reset();
    int sistema = 0;
    if (file_) {
        // What the writer could not write shows only here; a file not committed is discarded.
        errno = 0;
        // Nothing is committed once the painter or the flush has failed, so a broken PDF does not
        // replace an existing file.
        ok = ok && file_->flush() && file_->commit();
        sistema = errno;
    }
    const Error e = ok ? Error() : failed(sistema);
    file_.reset();
    return e;
}

// ---------------------------------------------------------------------------------------------------------------
// PrinterChoice

PrinterChoice::~PrinterChoice()
{
    if (pdf_) pdf_->close();
}

bool PrinterChoice::choose(int copies, const QString& document)
{
    PrintSettings chosen;
    chosen.copies = std::max(1, copies);
    chosen.jobName = document;
    QString file;
    // Cancelling leaves the earlier settings, file and open PDF as they were.
    if (!askPrinter(chosen, file)) return false;
    settings_ = chosen;
    file_ = file;
    pdf_.reset();
    return true;
}

void PrinterChoice::renameDocument(const QString& document)
{
    const QString before = settings_.jobName;
    settings_.jobName = document;
    // Once pdf_ exists it holds its own copy of the path, so a new name would no longer reach it.
    if (file_.isEmpty() || pdf_) return;
    const QFileInfo chosen(file_);
    // Still the proposed name, so it may follow the document: "Nota.pdf" becomes "Nota 2.pdf" when
    // "Nota" is renamed "Nota 2".
    if (chosen.fileName() != fileName(before)) return;
    const QFileInfo renamed(QDir(chosen.path()).filePath(fileName(document)));
    if (!renamed.exists() && !renamed.isSymLink()) file_ = renamed.filePath();
}

QString PrinterChoice::fileName(const QString& document)
{
    static const QString notInNames = QStringLiteral("/\\:*?\"<>|");
    QString name;
    // "A/B: 1" ends as "A B 1.pdf": each barred character becomes a space, and simplified folds
    // the runs.
    for (const QChar c : document) name += c.category() == QChar::Other_Control || notInNames.contains(c) ? u' ' : c;
    name = name.simplified();
    // A name of dots alone would name a folder.
    if (name.count(u'.') == name.size()) name = Product::name();
    return name + QStringLiteral(".pdf");
}

void PrinterChoice::use(const QString& printer, int copies)
{
    settings_ = PrintSettings();
    settings_.printer = printer;
    settings_.copies = std::max(1, copies);
    file_.clear();
    pdf_.reset();
}

Error PrinterChoice::print(Report& report, const PrintJob& job)
{
    // A copy, so that one job's name and page range do not stay behind in the run's settings.
    PrintSettings s = settings_;
    s.jobName = job.name;
    s.fromPage = job.fromPage;
    s.toPage = job.toPage;
    // The document lives only while it is printed: a run's memory does not grow with its reports.
    const ReportDocument document = report.run();
    return output(document, s);
}

bool PrinterChoice::printRetrying(Report& report, const PrintJob& job, Prompter& prompter)
{
    while (const Error e = print(report, job)) {
        // A file is no printer: what happened to it says what to do.
        const bool fichero = !file_.isEmpty();
        if (prompter.ask(fichero ? e.description
                                 : QStringLiteral("Se ha producido un error al imprimir. Compruebe su impresora, por "
                                                  "favor."),
                         Buttons::RetryCancel, Answer::Cancel,
                         fichero ? Icon::Warning : Icon::Question) != Answer::Retry)
            return false;
    }
    return true;
}

Error PrinterChoice::output(const ReportDocument& document, const PrintSettings& settings)
{
    if (file_.isEmpty()) return printDocument(document, settings);
    if (!pdf_) pdf_ = std::make_unique<PdfRun>(file_);
    return pdf_->add(document, settings.fromPage, settings.toPage);
}

Error PrinterChoice::end()
{
    if (!pdf_) return {};
    const Error e = pdf_->close();
    pdf_.reset();
    return e;
}
