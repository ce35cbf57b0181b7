// A 1,000-page listing run through the page model and written to PDF, against a plain baseline that draws the same
// texts straight onto a PDF painter. Reports pages per second and the process's peak memory.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "shell/report_listing.h"
#include "shell/report_render.h"

namespace {

constexpr int kPages = 1000;

// Fonts need a GUI application; the benchmark program's own main does not make one.
void ensureApplication()
{
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "bench_report";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

// Seven columns as the applicant listings have them; 37 lines a landscape page.
class Listado : public ListingReport {
public:
    explicit Listado(int lines)
        : ListingReport(QStringLiteral("rptBench"), Orientation::Landscape, QStringLiteral("Fichero de Solicitantes"),
                        QStringLiteral("Listado Alfabético"))
    {
        addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 0, 4300);
        addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CifNif"), 4400, 1100);
        addColumn(QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), 5600, 3800);
        addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 9500, 2500);
        addColumn(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 12100, 1600);
        addColumn(QStringLiteral("CP"), QStringLiteral("CP"), 13800, 600);
        addColumn(QStringLiteral("Importe"), QStringLiteral("Importe"), 14450, 1250, Align::Right,
                  QStringLiteral("###,##0.00"));
        std::vector<QVariantList> rows;
        rows.reserve(size_t(lines));
        for (int i = 0; i < lines; ++i)
            rows.push_back({QStringLiteral("FERNÁNDEZ MUÑOZ %1").arg(i), QStringLiteral("%1Z").arg(10000000 + i),
                            QStringLiteral("CALLE DE LA IGLESIA, %1").arg(i % 200), QStringLiteral("VALDEMORA"),
                            QStringLiteral("BREÑA"), QStringLiteral("09%1").arg(100 + i % 900), i * 12.5});
        setRows(ReportRows({QStringLiteral("Nombre"), QStringLiteral("CifNif"), QStringLiteral("Domicilio"),
                            QStringLiteral("Municipio"), QStringLiteral("Provincia"), QStringLiteral("CP"),
                            QStringLiteral("Importe")},
                           std::move(rows)));
    }
};

int linesPerPage()
{
    static int n = [] {
        Listado probe(200);
        const ReportDocument doc = probe.run();
        return int(doc.values(1, QStringLiteral("txtNombre")).size());
    }();
    return n;
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void BM_ListingToPdf(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const int lines = linesPerPage() * kPages;
    int pages = 0;
    for (auto _ : state) {
        Listado r(lines);
        const ReportDocument doc = r.run();
        pages = doc.pageCount();
        if (ReportRender::writePdf(doc, dir.filePath(QStringLiteral("bench.pdf"))))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = peakMegabytes();
}

// The same number of texts drawn straight onto a PDF painter: what the page model costs on top.
void BM_PlainPdfBaseline(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const int perPage = linesPerPage();
    QFont font = ReportRender::font(ReportFont{QStringLiteral("Tahoma"), 8, false});
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setResolution(1440);
        QPainter p(&writer);
        p.setFont(font);
        int line = 0;
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) writer.newPage();
            for (int i = 0; i < perPage; ++i, ++line) {
                const double y = 1800 + i * 240;
                p.drawText(QPointF(0, y), QStringLiteral("FERNÁNDEZ MUÑOZ %1").arg(line));
                p.drawText(QPointF(4400, y), QStringLiteral("%1Z").arg(10000000 + line));
                p.drawText(QPointF(5600, y), QStringLiteral("CALLE DE LA IGLESIA, %1").arg(line % 200));
                p.drawText(QPointF(9500, y), QStringLiteral("VALDEMORA"));
                p.drawText(QPointF(12100, y), QStringLiteral("BREÑA"));
                p.drawText(QPointF(13800, y), QStringLiteral("09%1").arg(100 + line % 900));
                p.drawText(QPointF(14450, y), QString::number(line * 12.5, 'f', 2));
            }
        }
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_PlainPdfBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
