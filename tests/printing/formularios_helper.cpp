// One print run of the general data page in a process of its own, for the forms benchmark, so that the peak memory
// it reports is the run's own.
//   formularios_helper servicio <database> <pdf> <n>
//       the front and reverse of the first n closed applications through the printer-choice service into one PDF
//   formularios_helper plano <database> <pdf> <n> <parameter writes>
//       the same reads as plain prepared statements, the same number of parameter writes, and the same page items
//       drawn straight onto one QPdfWriter
// Prints "pages <n> seconds <s> cpu <s> peak_kb <kb> writes <parameter writes>".
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <sqlite3.h>

#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/propiedades_formulario.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/sqlite.h"
#include "shell/report/printer_choice.h"
#include "shell/report/report_barcode.h"
#include "shell/report/report_render.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "support/bench_support.h"
#include "support/dibujo_pdf.h"

namespace {

// The order matters: servicio() prints the sides in this order, and modelo() stores them by the
// same index, 0 for the front and 1 for the reverse.
const QStringList kInformes = {QStringLiteral("rptDG"), QStringLiteral("rptDGRev")};

// The print dialog answered with a PDF file.
class TandaEnPdf : public PrinterChoice {
public:
    explicit TandaEnPdf(QString pdf) : pdf_(std::move(pdf)) {}

protected:
    bool askPrinter(PrintSettings&, QString& file) override
    {
        file = pdf_;
        return true;
    }
    // askPrinter() names a file, so the pages are meant for the PDF. A document sent to a printer
    // instead gets this error, and the run does not touch paper.
    Error printDocument(const ReportDocument&, const PrintSettings&) override
    {
        return Error::make(482, QStringLiteral("sin impresora"));
    }

private:
    QString pdf_;
};

// The fixed order makes the same n pick the same applicants in both modes. A database with fewer
// matches gives a shorter list, which main() refuses.
QStringList solicitantes(SqliteDatabase& db, int n)
{
    QStringList cifs;
    SqliteStatement st = db.prepare(QStringLiteral(
        "SELECT FDE2CIFNIF FROM D00DE2 WHERE FDE2CODSOL = 1 AND FDE2ESTPAC = 2 ORDER BY FDE2CIFNIF LIMIT ?"));
    if (st.bindAll({n})) Bench::falla(QStringLiteral("list"));
    while (st.step() == SQLITE_ROW) cifs << st.column(0).toString();
    return cifs;
}

// Takes the connection over for the run and returns the number of pages, or -1 on failure.
// escrituras is an output here: it receives the rows the run changed.
int servicio(SqliteDatabase&& db, const QString& pdf, const QStringList& cifs, qint64& escrituras)
{
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    TandaEnPdf tanda(pdf);
    if (!tanda.choose(1, QStringLiteral("Solicitudes"))) return -1;
    // SQLite counts changed rows from the opening of the connection, so the count before the run
    // is kept and subtracted at the end.
    const qint64 antes = sqlite3_total_changes(datos.Conexion().handle());
    int paginas = 0;
    for (const QString& cif : cifs) {
        Impresion::PropiedadesFormulario p;
        // One read serves both sides of the application; the two forms below are given the same p.
        if (Error e = Impresion::LeePropiedadesFormulario(datos, cif, 1, false, p)) Bench::falla(e.description);
        for (const QString& informe : kInformes) {
            std::unique_ptr<Impresion::FormularioOficial> f = Impresion::CreaFormulario(informe, datos);
            f->asigna(p);
            if (!tanda.printRetrying(*f, {p.nombre + QStringLiteral(" (") + f->title + QLatin1Char(')')}, prompter))
                return -1;
            // Goes up once per form printed, so 50 applications give 100.
            ++paginas;
        }
    }
    escrituras = sqlite3_total_changes(datos.Conexion().handle()) - antes;
    // An error told to the prompter fails the run even when the calls themselves reported success.
    if (tanda.end() || prompter.errores > 0) return -1;
    return paginas;
}

// ---------------------------------------------------------------------------------------------------------------
// The plain baseline

// The page items of the two sides for one application, drawn before the clock starts.
struct Modelo {
    ReportDocument paginas[2];
};

// Runs both forms for one application through the program's own classes and keeps the resulting
// documents, so that plano() only has to draw them. The connection is lent: it comes in by move
// and goes back through devuelta.
Modelo modelo(SqliteDatabase&& db, const QString& cif, SqliteDatabase& devuelta)
{
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    Impresion::PropiedadesFormulario p;
    if (Error e = Impresion::LeePropiedadesFormulario(datos, cif, 1, false, p)) Bench::falla(e.description);
    Modelo m;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<Impresion::FormularioOficial> f = Impresion::CreaFormulario(kInformes[i], datos);
        f->asigna(p);
        m.paginas[i] = f->run();
    }
    // Handed back before datos goes out of scope, because plano() still needs the open connection.
    devuelta = std::move(datos.Conexion());
    return m;
}

// Replays the work of servicio() with bare statements and one painter. Here escrituras is an
// input, the total of parameter writes to repeat. Returns the pages drawn, or -1 if the PDF cannot
// be started or finished.
int plano(SqliteDatabase& db, const Modelo& m, const QString& pdf, const QStringList& cifs, qint64 escrituras)
{
    const auto prepara = [&](QString sql) {
        SqliteStatement st = db.prepare(sql);
        if (!st.isValid()) Bench::falla(QStringLiteral("prepare ") + sql);
        return st;
    };
    // The SQL of a named query comes from DameConsulta() for user 0001, the same user servicio()
    // and modelo() set.
    const auto consulta = [&](const char* nombre) {
        QString n = QLatin1String(nombre);
        return prepara(Funciones::DameConsulta(n, QStringLiteral("0001")));
    };
    SqliteStatement sol = prepara(QStringLiteral(
        "SELECT FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLNUMEXP, FSOLPARSUP FROM D00SOL WHERE FSOLCIFNIF = ?"));
    SqliteStatement de2 = prepara(QStringLiteral("SELECT FDE2DC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"));
    SqliteStatement imp = prepara(QStringLiteral("SELECT * FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"));
    // There is no WHERE, so each execution sets CIFNIF in whatever rows the table holds.
    SqliteStatement parametro = prepara(QStringLiteral("UPDATE TABPARAMS0001 SET CIFNIF=?"));
    SqliteStatement municipio = consulta("[Municipio de solicitante]");
    SqliteStatement dg = consulta("[Consulta Linea DG]");

    // Steps through the whole result, so that the cost of the later rows is paid too, but copies
    // just the first row into fila. The reset at the end lets the same statement run again for the
    // next application. An empty valores skips the binding.
    const auto lee = [](SqliteStatement& st, const QVariantList& valores, QVariantList* fila = nullptr) {
        if (!valores.isEmpty() && st.bindAll(valores)) Bench::falla(QStringLiteral("bind"));
        while (st.step() == SQLITE_ROW) {
            if (fila && fila->isEmpty())
                for (int c = 0; c < st.columnCount(); ++c) fila->append(st.column(c));
        }
        st.reset();
    };

    QPdfWriter writer(pdf);
    // 1440 dots per inch makes one unit a twentieth of a point. The page set-up comes before
    // begin() because it has to hold for the first page.
    writer.setResolution(1440);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&writer)) return -1;
    // Both drawers are built once and reused for all applications; only the values passed to
    // pagina() change.
    Bench::DibujoPaginas anverso(painter, m.paginas[0]), reverso(painter, m.paginas[1]);
    // Whole division, with the rest left to the last application. With 10 writes and 3
    // applications each gets 3; at the last one hechas reaches 9, the second half of the loop
    // condition still holds, and a fourth write brings it to 10.
    const qint64 porSolicitud = cifs.isEmpty() ? 0 : escrituras / cifs.size();
    qint64 hechas = 0;
    int paginas = 0;
    for (const QString& cif : cifs) {
        // The parameter writes the run made, spread as it spread them.
        for (qint64 w = 0; w < porSolicitud || (&cif == &cifs.last() && hechas < escrituras); ++w, ++hechas) {
            if (parametro.bindAll({cif}) || parametro.execute()) Bench::falla(QStringLiteral("parameter"));
            parametro.reset();
        }
        QVariantList s, d, fila;
        lee(sol, {cif}, &s);
        lee(de2, {cif, 1}, &d);
        // Read for its cost alone: the row is not kept.
        lee(imp, {cif, 1});
        lee(municipio, {});
        lee(dg, {}, &fila);
        // The query runs a second time and the row is dropped; the address below comes from the
        // first run.
        lee(dg, {});
        // value() gives an empty QVariant past the end of a list, so an applicant without a row
        // gets an empty name instead of a failed index.
        const QString nombre = (s.value(0).toString() + QLatin1Char(' ') + s.value(1).toString() + QLatin1Char(' ') +
                                s.value(2).toString())
                                   .trimmed();
        // Values by item name, to be drawn in place of the model application's. The check digits
        // are padded on the left to five places, so 123 becomes 00123, and the barcode is the cif
        // followed by those five.
        const QHash<QString, QString> valores = {
            {QStringLiteral("txtSolNombre"), nombre},
            {QStringLiteral("txtSolDNI"), Funciones::ParteCifNif(cif, 2, true, 4)},
            {QStringLiteral("txtSolNif"), Funciones::ParteCifNif(cif, 3)},
            {QStringLiteral("txtDecDC"), Funciones::RellenarIzquierda(d.value(0), 5, QStringLiteral("0"))},
            {QStringLiteral("barNIFyDC"), cif + Funciones::RellenarIzquierda(d.value(0), 5, QStringLiteral("0"))},
            {QStringLiteral("txtSolDirecc"), fila.value(4).toString()},
        };
        // begin() has already opened the first page, so the first front needs no new one. Each
        // reverse does.
        if (paginas > 0) writer.newPage();
        anverso.pagina(0, valores);
        writer.newPage();
        reverso.pagina(0, valores);
        paginas += 2;
    }
    // Ending the painter completes the PDF, so a failure here counts as a failed run.
    return painter.end() ? paginas : -1;
}

}  // namespace

// Exit codes: 2 for wrong arguments, 1 for a failed run, 0 when the result line was printed.
int main(int argc, char** argv)
{
    Bench::SinPantalla();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString modo = args.value(1);
    if (!((args.size() == 5 && modo == QLatin1String("servicio")) ||
          (args.size() == 6 && modo == QLatin1String("plano")))) {
        std::fprintf(stderr, "usage: formularios_helper servicio <db> <pdf> <n> | plano <db> <pdf> <n> <writes>\n");
        return 2;
    }
    SqliteDatabase db = Bench::AbreBase(args[2]);
    const QStringList cifs = solicitantes(db, args[4].toInt());
    if (cifs.size() != args[4].toInt()) Bench::falla(QStringLiteral("too few applications"));

    Modelo m;
    if (modo == QLatin1String("plano")) {
        // The models are made before the clock starts, so their cost stays out of the seconds. The
        // connection travels through modelo() and comes back in devuelta.
        SqliteDatabase devuelta;
        m = modelo(std::move(db), cifs.first(), devuelta);
        db = std::move(devuelta);
    }

    QElapsedTimer reloj;
    reloj.start();
    // Read from the command line for plano and filled in by servicio(). The writes figure a
    // servicio run prints is therefore the one to pass to plano.
    qint64 escrituras = modo == QLatin1String("plano") ? args[5].toLongLong() : 0;
    const int paginas = modo == QLatin1String("servicio") ? servicio(std::move(db), args[3], cifs, escrituras)
                                                          : plano(db, m, args[3], cifs, escrituras);
    const double segundos = reloj.nsecsElapsed() / 1e9;
    if (paginas < 0) {
        std::fprintf(stderr, "formularios_helper: the run failed\n");
        return 1;
    }
    const Bench::Consumo consumo = Bench::ConsumoProceso();
    std::printf("pages %d seconds %.6f cpu %.6f peak_kb %ld writes %lld\n", paginas, segundos, consumo.cpu,
                consumo.peakKb, static_cast<long long>(escrituras));
    return 0;
}
