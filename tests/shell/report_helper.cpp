// One report run in a process of its own, for the report benchmark, so that the peak memory it reports is the
// run's and not that of whatever ran before it in the benchmark program.
//   report_helper listado <pdf>                  a 1,000-page listing of made-up rows, through the page model
//   report_helper plano <pdf>                    the same texts drawn straight onto a PDF painter
//   report_helper alfabetico <database> <pdf>    the alphabetical applicant listing of the database
// Prints "pages <n> seconds <wall-clock seconds from the start of the run to the PDF written> cpu <the process's
// processor seconds> peak_kb <max RSS>"; on a busy machine the processor time tells the work apart from the wait.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

#include "applicants/rptsolicitantesalfabetico.h"
#include "shell/report/report_listing.h"
#include "shell/report/report_render.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sqlite.h"
#include "support/bench_support.h"

namespace {

constexpr int kPages = 1000;

QString nombre(int i) { return QStringLiteral("FERNÁNDEZ MUÑOZ %1").arg(i); }
QString cifNif(int i) { return QStringLiteral("%1Z").arg(10000000 + i); }
QString domicilio(int i) { return QStringLiteral("CALLE DE LA IGLESIA, %1").arg(i % 200); }
QString cp(int i) { return QStringLiteral("09%1").arg(100 + i % 900); }

// Seven columns as the applicant listings have them.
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
            rows.push_back({nombre(i), cifNif(i), domicilio(i), QStringLiteral("VALDEMORA"), QStringLiteral("BREÑA"),
                            cp(i), i * 12.5});
        setRows(ReportRows({QStringLiteral("Nombre"), QStringLiteral("CifNif"), QStringLiteral("Domicilio"),
                            QStringLiteral("Municipio"), QStringLiteral("Provincia"), QStringLiteral("CP"),
                            QStringLiteral("Importe")},
                           std::move(rows)));
    }
};

int linesPerPage()
{
    Listado probe(200);
    const ReportDocument doc = probe.run();
    return int(doc.values(1, QStringLiteral("txtNombre")).size());
}

// The texts of the listing drawn straight onto a PDF painter: what the page model costs on top.
int plano(const QString& pdf, int perPage)
{
    QPdfWriter writer(pdf);
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(1440);
    QPainter p(&writer);
    p.setFont(ReportRender::font(ReportFont{QStringLiteral("Tahoma"), 8, false}));
    int line = 0;
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) writer.newPage();
        for (int i = 0; i < perPage; ++i, ++line) {
            const double y = 1800 + i * 240;
            p.drawText(QPointF(0, y), nombre(line));
            p.drawText(QPointF(4400, y), cifNif(line));
            p.drawText(QPointF(5600, y), domicilio(line));
            p.drawText(QPointF(9500, y), QStringLiteral("VALDEMORA"));
            p.drawText(QPointF(12100, y), QStringLiteral("BREÑA"));
            p.drawText(QPointF(13800, y), cp(line));
            p.drawText(QPointF(14450, y), QString::number(line * 12.5, 'f', 2));
        }
    }
    return p.end() ? kPages : -1;
}

int toPdf(Report& report, const QString& pdf)
{
    const ReportDocument doc = report.run();
    return ReportRender::writePdf(doc, pdf) ? -1 : doc.pageCount();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString kind = args.value(1);
    if (!((args.size() == 3 && (kind == QLatin1String("listado") || kind == QLatin1String("plano"))) ||
          (args.size() == 4 && kind == QLatin1String("alfabetico")))) {
        std::fprintf(stderr, "usage: report_helper listado|plano <pdf> | alfabetico <database> <pdf>\n");
        return 2;
    }

    SqliteDatabase db;
    if (kind == QLatin1String("alfabetico")) {
        if (Error e = db.open(args[2], SqliteDatabase::Mode::ExistingReadOnly)) {
            std::fprintf(stderr, "report_helper: %s\n", qPrintable(e.description));
            return 1;
        }
    }
    // Made before the clock starts: the rows of the made-up listing stand for a query's result.
    const int perPage = kind == QLatin1String("alfabetico") ? 0 : linesPerPage();
    std::unique_ptr<Report> report;
    if (kind == QLatin1String("listado")) report = std::make_unique<Listado>(perPage * kPages);

    QElapsedTimer clock;
    clock.start();
    int pages = -1;
    if (kind == QLatin1String("plano")) {
        pages = plano(args[2], perPage);
    } else if (report) {
        pages = toPdf(*report, args[2]);
    } else {
        cClaseDatosADO datos;
        datos.Conexion(std::move(db));
        rptSolicitantesAlfabetico alfabetico(datos);
        pages = toPdf(alfabetico, args[3]);
        if (alfabetico.errorInicio()) pages = -1;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (pages < 0) {
        std::fprintf(stderr, "report_helper: the report was not written\n");
        return 1;
    }
    const Bench::Consumo consumo = Bench::ConsumoProceso();
    std::printf("pages %d seconds %.6f cpu %.6f peak_kb %ld\n", pages, seconds, consumo.cpu, consumo.peakKb);
    return 0;
}
