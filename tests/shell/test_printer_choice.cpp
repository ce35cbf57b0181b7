#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "shell/report/printer_choice.h"
#include "shell/report/report.h"
#include "shell/text/system_errors.h"
#include "support/fake_printer_choice.h"
#include "support/fake_prompter.h"

namespace {

// A report of n pages, each saying which report and page it is.
class Hojas : public Report {
public:
    Hojas(const QString& nombre, int paginas, Orientation o = Orientation::Portrait) : Report(nombre)
    {
        orientation = o;
        marginLeft = marginRight = marginTop = marginBottom = 400;
        linesPerPage = 1;
        detail.height = 400;
        detail.addField(QStringLiteral("txtHoja"), 0, 0, 6000, 400).bound(QStringLiteral("Hoja"));
        std::vector<QVariantList> filas;
        for (int i = 1; i <= paginas; ++i) filas.push_back({QStringLiteral("%1 HOJA %2").arg(nombre).arg(i)});
        setRows(ReportRows({QStringLiteral("Hoja")}, std::move(filas)));
    }
};

QString ejecuta(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "WxH" of each page, in points rounded, as pdfinfo reads them.
QStringList tamanos(const QString& pdf)
{
    QStringList out;
    static const QRegularExpression linea(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    const QString info = ejecuta(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("9"), pdf});
    auto it = linea.globalMatch(info);
    while (it.hasNext()) {
        const auto m = it.next();
        out << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return out;
}

// The text of each page in order.
QStringList textos(const QString& pdf)
{
    QStringList paginas = ejecuta(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    for (QString& p : paginas) p = p.simplified();
    paginas.removeAll(QString());
    return paginas;
}

// Three reports, the second landscape, printed in one run with the retry question of the print run.
struct Tanda {
    Hojas a{QStringLiteral("UNO"), 2};
    Hojas b{QStringLiteral("DOS"), 1, Orientation::Landscape};
    Hojas c{QStringLiteral("TRES"), 2};

    bool imprime(PrinterChoice& run, FakePrompter& prompter)
    {
        for (Report* r : {static_cast<Report*>(&a), static_cast<Report*>(&b), static_cast<Report*>(&c)})
            if (!run.printRetrying(*r, {r->name() + QStringLiteral(" (trabajo)")}, prompter)) return false;
        return !run.end();
    }
};

const QStringList kTextos = {QStringLiteral("UNO HOJA 1"), QStringLiteral("UNO HOJA 2"), QStringLiteral("DOS HOJA 1"),
                             QStringLiteral("TRES HOJA 1"), QStringLiteral("TRES HOJA 2")};
const QStringList kTamanos = {QStringLiteral("595x842"), QStringLiteral("595x842"), QStringLiteral("842x595"),
                              QStringLiteral("595x842"), QStringLiteral("595x842")};

}  // namespace

TEST(PrinterChoice, ARunToAFileGivesOnePdfOfEveryReportInOrderEachInItsOrientation)
{
    QTemporaryDir dir;
    FakePrinterChoice run;
    run.file = dir.filePath(QStringLiteral("tanda.pdf"));
    FakePrompter prompter;
    ASSERT_TRUE(run.choose(1, QStringLiteral("Hojas")));
    Tanda tanda;
    ASSERT_TRUE(tanda.imprime(run, prompter));
    EXPECT_EQ(tamanos(run.file), kTamanos);
    EXPECT_EQ(textos(run.file), kTextos);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(run.dialogs, 1);
}

TEST(PrinterChoice, AReportRetriedAfterAFailureLeavesNoPageOfTheFailedAttempt)
{
    QTemporaryDir dir;
    FakePrinterChoice run;
    run.file = dir.filePath(QStringLiteral("tanda.pdf"));
    run.failOn = 2;
    FakePrompter prompter;
    prompter.answers = {Answer::Retry};
    ASSERT_TRUE(run.choose(1, QStringLiteral("Hojas")));
    Tanda tanda;
    ASSERT_TRUE(tanda.imprime(run, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La impresora no responde")});
    EXPECT_EQ(run.attempts, 4);
    EXPECT_EQ(tamanos(run.file), kTamanos);
    EXPECT_EQ(textos(run.file), kTextos);

    // Cancel ends the run: what was printed stays, the file is closed and readable.
    FakePrinterChoice otra;
    otra.file = dir.filePath(QStringLiteral("cancelada.pdf"));
    otra.failOn = 2;
    FakePrompter cancela;
    cancela.answers = {Answer::Cancel};
    ASSERT_TRUE(otra.choose(1, QStringLiteral("Hojas")));
    Tanda segunda;
    EXPECT_FALSE(segunda.imprime(otra, cancela));
    EXPECT_FALSE(otra.end());
    EXPECT_EQ(textos(otra.file), kTextos.mid(0, 2));
}

TEST(PrinterChoice, OneDialogForTheRunThenEachReportAsItsOwnJobWithTheRunsSettings)
{
    FakePrinterChoice run;
    run.printer = QStringLiteral("Caja Norte");
    run.copies = 3;
    FakePrompter prompter;
    ASSERT_TRUE(run.choose(2, QStringLiteral("Hojas")));
    EXPECT_EQ(run.presetCopies, 2);  // the caller's copies preset the dialog
    Tanda tanda;
    ASSERT_TRUE(tanda.imprime(run, prompter));
    EXPECT_EQ(run.dialogs, 1);
    ASSERT_EQ(run.received.size(), 3u);
    const QStringList trabajos = {QStringLiteral("UNO (trabajo)"), QStringLiteral("DOS (trabajo)"),
                                  QStringLiteral("TRES (trabajo)")};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(run.received[i].settings.printer, QStringLiteral("Caja Norte"));
        EXPECT_EQ(run.received[i].settings.copies, 3);
        EXPECT_EQ(run.received[i].settings.jobName, trabajos[int(i)]);
    }
    EXPECT_EQ(run.received[1].orientation, Orientation::Landscape);
    EXPECT_EQ(run.received[0].pages, 2);

    // A page range asked for one report reaches its job only.
    Hojas d(QStringLiteral("CUATRO"), 3);
    ASSERT_FALSE(run.print(d, {QStringLiteral("CUATRO"), 2, 2}));
    EXPECT_EQ(run.received.back().settings.fromPage, 2);
    EXPECT_EQ(run.received.back().settings.toPage, 2);

    // Without a dialog: the printer of the caller, the copies kept when the printer changes.
    run.use(QStringLiteral("HP_Oficina"), 2);
    run.setPrinter(QStringLiteral("Caja Norte"));
    ASSERT_FALSE(run.print(d, {QStringLiteral("CUATRO")}));
    EXPECT_EQ(run.received.back().settings.printer, QStringLiteral("Caja Norte"));
    EXPECT_EQ(run.received.back().settings.copies, 2);
    EXPECT_EQ(run.dialogs, 1);
}

TEST(PrinterChoice, CancellingTheDialogPrintsNothing)
{
    QTemporaryDir dir;
    FakePrinterChoice run;
    run.cancel = true;
    run.file = dir.filePath(QStringLiteral("nada.pdf"));
    EXPECT_FALSE(run.choose(1, QStringLiteral("Hojas")));
    EXPECT_EQ(run.dialogs, 1);
    EXPECT_TRUE(run.received.empty());
    EXPECT_FALSE(run.end());
    EXPECT_FALSE(QFile::exists(run.file));
}

TEST(PrinterChoice, AFileThatCannotBeWrittenIsAPrinterError)
{
    FakePrinterChoice run;
    run.file = QStringLiteral("/nonexistent-folder/tanda.pdf");
    ASSERT_TRUE(run.choose(1, QStringLiteral("Hojas")));
    Hojas a(QStringLiteral("UNO"), 1);
    FakePrompter prompter;
    EXPECT_FALSE(run.printRetrying(a, {QStringLiteral("UNO")}, prompter));  // the default answer is Cancel
    EXPECT_EQ(prompter.log.size(), 1);
}

// A file whose folder is not there (a stick unplugged) is told by what happened to it, on a printer's question
// "Se ha producido un error al imprimir. Compruebe su impresora"; once the folder is back, Retry writes the run whole.
TEST(PrinterChoice, AFileThatCannotBeWrittenIsToldAsSuchAndARetryWritesItOnceItCan)
{
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("memoria"));
    struct Vuelve : FakePrompter {
        QString carpeta;
        Answer ask(const QString& text, Buttons b, Answer porDefecto, Icon icon, const QString& title) override
        {
            QDir().mkpath(carpeta);
            return FakePrompter::ask(text, b, porDefecto, icon, title);
        }
    } prompter;
    prompter.carpeta = carpeta;
    prompter.answers = {Answer::Retry};
    FakePrinterChoice run;
    run.file = QDir(carpeta).filePath(QStringLiteral("tanda.pdf"));
    ASSERT_TRUE(run.choose(1, QStringLiteral("Hojas")));
    Tanda tanda;
    ASSERT_TRUE(tanda.imprime(run, prompter)) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(SystemError::sentence(SystemError::Kind::Gone, run.file) +
                                                QStringLiteral(" (")))
        << prompter.log[0].text.toStdString();
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(tamanos(run.file), kTamanos);
    EXPECT_EQ(textos(run.file), kTextos);
}

TEST(PrinterChoice, AFileIsProposedUnderTheNameOfTheDocumentPrinted)
{
    const struct {
        const char* documento;
        const char* fichero;
    } casos[] = {
        {"Solicitud 12345678Z-1", "Solicitud 12345678Z-1.pdf"},
        {"Listado de remesa (Modificación de la Solicitud Única)",
         "Listado de remesa (Modificación de la Solicitud Única).pdf"},
        // What a file name cannot hold becomes a blank.
        {"Remesa 3/2013: fichas *", "Remesa 3 2013 fichas.pdf"},
        {"", "Surcano.pdf"},
        {"..", "Surcano.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrinterChoice::fileName(QString::fromUtf8(c.documento)).toStdString(), c.fichero) << c.documento;
}

// The run's document renamed after the dialog, before anything is printed: a file chosen under the name proposed for
// the document takes the name proposed for the new one beside it. A name the user typed stays, and so does the
// chosen one when a file or link has the new name, which the dialog never asked to replace.
TEST(PrinterChoice, ADocumentRenamedBeforePrintingRenamesOnlyTheFileProposedForIt)
{
    struct Caso {
        const char* que;
        const char* elegido;
        const char* existente;  // a file, or a link to nowhere ("->")
        const char* impreso;
    };
    const Caso casos[] = {
        {"the proposed name", "Remesa 15.pdf", nullptr, "Remesa 16.pdf"},
        {"a name of the user's", "listado.pdf", nullptr, "listado.pdf"},
        {"the new name a file's", "Remesa 15.pdf", "Remesa 16.pdf", "Remesa 15.pdf"},
        {"the new name a link's", "Remesa 15.pdf", "->", "Remesa 15.pdf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QTemporaryDir dir;
        const QString nueva = dir.filePath(QStringLiteral("Remesa 16.pdf"));
        if (c.existente && QByteArray(c.existente) == "->") {
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("ninguno")), nueva));
        } else if (c.existente) {
            QFile f(nueva);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("otra") == 4);
        }
        FakePrinterChoice run;
        run.file = dir.filePath(QString::fromUtf8(c.elegido));
        FakePrompter prompter;
        ASSERT_TRUE(run.choose(1, QStringLiteral("Remesa 15")));
        run.renameDocument(QStringLiteral("Remesa 16"));
        Tanda tanda;
        ASSERT_TRUE(tanda.imprime(run, prompter));

        EXPECT_EQ(textos(dir.filePath(QString::fromUtf8(c.impreso))), kTextos);
        QStringList esperados{QString::fromUtf8(c.impreso)};
        if (c.existente) esperados << QStringLiteral("Remesa 16.pdf");
        esperados.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), esperados);
        if (c.existente && QByteArray(c.existente) != "->") {
            QFile f(nueva);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("otra"));
        }
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("ninguno"))));
    }
}
