#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include <gtest/gtest.h>

#include "shell/report/report_listing.h"
#include "shell/ui/frmExportReport.h"
#include "shell/ui/frmVistaPrevia.h"
#include "shell/ui/report_printer.h"
#include "support/fake_prompter.h"
#include "support/ventanas_test.h"

namespace {

// A listing of n numbered lines: 130 lines make three pages.
class Listado : public ListingReport {
public:
    explicit Listado(int n)
        : ListingReport(QStringLiteral("rptPrueba"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                        QStringLiteral("Listado de prueba"))
    {
        addColumn(QStringLiteral("Línea"), QStringLiteral("Linea"), 0, 4000);
        std::vector<QVariantList> rows;
        for (int i = 1; i <= n; ++i) rows.push_back({QStringLiteral("LÍNEA %1").arg(i)});
        setRows(ReportRows({QStringLiteral("Linea")}, std::move(rows)));
    }
};

bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (done()) return true;
        QTest::qWait(10);
    }
    return done();
}

void click(frmVistaPrevia& w, const char* tool)
{
    QAction* a = w.tool(QLatin1String(tool));
    ASSERT_NE(a, nullptr) << tool;
    QWidget* button = w.findChild<QToolBar*>()->widgetForAction(a);
    ASSERT_NE(button, nullptr) << tool;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs once the next modal window is up.
void whenModal(std::function<void(QWidget*)> check)
{
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return whenModal(check);
        check(w);
    });
}

QString pdfText(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

class PreviewTest : public ::testing::Test {
protected:
    void open(int lines = 130)
    {
        report = std::make_unique<Listado>(lines);
        w.rpt = report.get();
        w.prompter = &prompter;
        w.chooseFile = [this](QWidget*, const SaveFileRequest& r) {
            requests.push_back(r);
            return answers.empty() ? QString() : answers.takeFirst();
        };
        w.RunReport();
        w.show();
        ASSERT_TRUE(waitFor([&] { return w.isLoaded(); }));
    }
    std::unique_ptr<Listado> report;
    frmVistaPrevia w;
    FakePrompter prompter;
    QList<SaveFileRequest> requests;
    QStringList answers;
    QTemporaryDir dir;
};

}  // namespace

// Every tool answers its keys, "Guardar ..." too, which the bar gets once the report has run.
TEST_F(PreviewTest, EveryToolAnswersItsKey)
{
    open();
    ASSERT_NE(w.tool(QStringLiteral("Guardar")), nullptr);
    VentanasTest::compruebaTeclas(
        &w, {{"Imprimir", QKeySequence(Qt::ALT | Qt::Key_I)}, {"Guardar", QKeySequence(Qt::ALT | Qt::Key_G)}});
}

TEST_F(PreviewTest, PagesForwardAndBackAndSavesThePdf)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vista Previa"));
    EXPECT_EQ(w.tool(QStringLiteral("Guardar")), nullptr);  // not before the run has started
    open();
    ASSERT_EQ(w.document().pageCount(), 3);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_FALSE(w.tool(QStringLiteral("PaginaAnterior"))->isEnabled());
    click(w, "PaginaSiguiente");
    click(w, "PaginaSiguiente");
    EXPECT_EQ(w.currentPage(), 3);
    EXPECT_FALSE(w.tool(QStringLiteral("PaginaSiguiente"))->isEnabled());
    click(w, "PaginaSiguiente");
    EXPECT_EQ(w.currentPage(), 3);
    click(w, "PaginaAnterior");
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_EQ(w.findChild<QSpinBox*>(QStringLiteral("txtPagina"))->value(), 2);
    w.findChild<QSpinBox*>(QStringLiteral("txtPagina"))->setValue(3);
    EXPECT_EQ(w.currentPage(), 3);

    const QSize before = w.findChild<QLabel*>(QStringLiteral("lblPagina"))->size();
    click(w, "ZoomMas");
    EXPECT_DOUBLE_EQ(w.zoom(), 1.25);
    EXPECT_GT(w.findChild<QLabel*>(QStringLiteral("lblPagina"))->width(), before.width());
    click(w, "ZoomMenos");
    click(w, "ZoomMenos");
    EXPECT_DOUBLE_EQ(w.zoom(), 0.75);

    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    answers << pdf;
    click(w, "Guardar");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, QStringLiteral("Guardar informe Surcano"));
    EXPECT_TRUE(requests[0].folder.endsWith(QStringLiteral("Informes")));
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_TRUE(pdfText(pdf, 3).contains(QStringLiteral("LÍNEA 130")));
    EXPECT_TRUE(pdfText(pdf, 3).contains(QStringLiteral("Página: 3 de 3")));

    // A cancelled save dialog changes nothing and reports nothing.
    click(w, "Guardar");
    EXPECT_EQ(requests.size(), 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PreviewTest, ExportWritesRichTextUnlessTheTextOptionIsChosen)
{
    open();
    const QString rtf = dir.filePath(QStringLiteral("listado.rtf"));
    answers << rtf;
    bool closed = false;
    QPoint dejada;
    whenModal([&](QWidget* m) {
        auto* e = qobject_cast<frmExportReport*>(m);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Exportar informe a un archivo"));
        EXPECT_TRUE(e->optRTF->isChecked());
        e->move(120, 110);
        dejada = e->geometry().topLeft();
        QTest::mouseClick(e->cmdAbrir, Qt::LeftButton);
        closed = !e->isVisible();
    });
    click(w, "Exportar");
    EXPECT_TRUE(closed);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].suffix, QStringLiteral("rtf"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("Archivo Rich Text Format (*.rtf)"));
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));

    // Text option: a cancelled dialog keeps the window open; then a chosen file gets the lines with "|".
    const QString txt = dir.filePath(QStringLiteral("listado.txt"));
    whenModal([&](QWidget* m) {
        auto* e = qobject_cast<frmExportReport*>(m);
        ASSERT_NE(e, nullptr);
        // It opens where it was left.
        EXPECT_EQ(e->geometry().topLeft(), dejada);
        QTest::mouseClick(e->optTexto, Qt::LeftButton);
        QTest::mouseClick(e->cmdAbrir, Qt::LeftButton);  // dialog cancelled
        EXPECT_TRUE(e->isVisible());
        answers << txt;
        QTest::mouseClick(e->cmdAbrir, Qt::LeftButton);
        EXPECT_FALSE(e->isVisible());
    });
    click(w, "Exportar");
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[2].suffix, QStringLiteral("txt"));
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray text = t.readAll();
    EXPECT_TRUE(text.contains("L\xcdNEA 130\r\n"));
    EXPECT_TRUE(text.contains("P\xe1gina:|3|de|3|"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(PreviewTest, CancelStopsTheReportWithItsMessageAndCloses)
{
    open(10);
    click(w, "Cancelar");
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("Informe cancelado por el usuario"));
    EXPECT_EQ(prompter.log[0].title, QStringLiteral("Vista Previa"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_FALSE(w.isVisible());
}

TEST(ReportPrinterTest, PrintsThePageRangeToThePrinter)
{
    Listado r(130);
    const ReportDocument doc = r.run();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    PrintSettings settings;
    settings.fromPage = 2;
    settings.toPage = 3;
    settings.jobName = QStringLiteral("Listado de prueba");
    ASSERT_FALSE(ReportPrinter::configure(printer, doc, settings));
    const QString pdf = dir.filePath(QStringLiteral("impreso.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_FALSE(ReportPrinter::print(doc, printer));
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("LÍNEA 130")));
    EXPECT_EQ(printer.docName(), QStringLiteral("Listado de prueba"));

    settings.printer = QStringLiteral("No existe");
    EXPECT_TRUE(ReportPrinter::configure(printer, doc, settings).isSet());

    // Without a job name of its own the job takes the report's title.
    QPrinter untitled(QPrinter::HighResolution);
    ASSERT_FALSE(ReportPrinter::configure(untitled, doc, PrintSettings{}));
    EXPECT_EQ(untitled.docName(), QStringLiteral("Ficheros Maestros - Listado de prueba"));
}
