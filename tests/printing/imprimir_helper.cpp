// One final print run over the first n applications ready for printing, in a process of its own, for the print-run
// benchmark, so that the peak memory it reports is the run's own.
//   imprimir_helper programa <database> <pdf> <n> <data folder> [<trace>]
//       the run through the program (Impresion::Imprimir) into one PDF; with a trace, every statement the run makes
//       with its bound values, every block the closing writes and every document printed are recorded in it
//   imprimir_helper plano <database> <pdf> <n> <data folder> <trace>
//       the same statements with the same values as plain prepared SQLite statements (every column of every row
//       read), the same block text written to the temporary file and read back twice (as the code and the check
//       read it) and the same page items drawn straight onto one QPdfWriter
// Prints "pages <n> seconds <s> cpu <s> peak_kb <kb>".
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <map>
#include <sqlite3.h>

#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/imprimir_pac.h"
#include "printing/propiedades_formulario.h"
#include "remittance/remesar.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sqlite.h"
#include "shell/report/printer_choice.h"
#include "shell/report/report_render.h"
#include "shell/session/inicio.h"
#include "support/bench_support.h"
#include "support/dibujo_pdf.h"

namespace {

// The first byte of each trace record, followed by the fields of its kind: SQL text and value
// list, file name and bytes, or title and 32-bit page count. The values are stored in the file, so
// changing their order makes existing traces unreadable.
enum TipoEvento : quint8 { kSentencia, kBloque, kDocumento };

// The print dialog answered with a PDF file; every document printed is told to the trace.
class RunEnPdf : public PrinterChoice {
public:
    explicit RunEnPdf(QString pdf) : pdf_(std::move(pdf)) {}
    // Null when the run is not traced; the pages are still counted.
    QDataStream* traza = nullptr;
    int paginas = 0;

protected:
    bool askPrinter(PrintSettings&, QString& file) override
    {
        file = pdf_;
        return true;
    }
    Error printDocument(const ReportDocument&, const PrintSettings&) override
    {
        return Error::make(482, QStringLiteral("sin impresora"));
    }
    // Counts and records the document before handing it to the base class, which does the real
    // output. The title is what modelos() later uses to find the report again.
    Error output(const ReportDocument& document, const PrintSettings& settings) override
    {
        paginas += document.pageCount();
        if (traza) *traza << quint8(kDocumento) << document.title << qint32(document.pageCount());
        return PrinterChoice::output(document, settings);
    }

private:
    QString pdf_;
};

// Where grabaSentencia() writes; null turns the recording off. programa() points it at a local
// stream, so it must be cleared before that stream goes away.
QDataStream* trazaActiva = nullptr;

// SQLite calls this as a statement starts to run. The SQL is stored with its placeholders and the
// values apart from it, so that plano() can prepare each text once and bind it many times.
int grabaSentencia(unsigned, void*, void* p, void* x)
{
    const char* texto = static_cast<const char*>(x);
    if (!trazaActiva || (texto && texto[0] == '-' && texto[1] == '-')) return 0;  // a trigger's statement
    auto* st = static_cast<sqlite3_stmt*>(p);
    // The expanded text belongs to the caller and has to be released with sqlite3_free().
    char* e = sqlite3_expanded_sql(st);
    const QString sql = QString::fromUtf8(sqlite3_sql(st));
    *trazaActiva << quint8(kSentencia) << sql << Bench::ValoresLigados(sql, QString::fromUtf8(e));
    sqlite3_free(e);
    return 0;
}

// Ordered by applicant and application, so the same n gives the same selection in each run over
// the same data.
QList<Impresion::SolicitudImprimir> listas(SqliteDatabase& db, int n)
{
    QList<Impresion::SolicitudImprimir> l;
    SqliteStatement st = db.prepare(QStringLiteral(
        "SELECT FDE2CIFNIF, FDE2CODSOL FROM D00DE2 WHERE FDE2ESTPAC = 1 ORDER BY FDE2CIFNIF, FDE2CODSOL LIMIT ?"));
    if (st.bindAll({n})) Bench::falla(QStringLiteral("list"));
    while (st.step() == SQLITE_ROW) l.append({st.column(0).toString(), st.column(1).toInt()});
    return l;
}

Impresion::OpcionesImprimir opciones(const QString& carpetaDatos)
{
    Impresion::OpcionesImprimir o;
    o.borrador = false;
    o.carpetaDatos = carpetaDatos;
    o.codigoEntidad = QStringLiteral("103000001");
    return o;
}

// Runs the real print over sel and returns the pages output, or -1 if the run did not close
// everything. An empty rutaTraza means a plain run with no recording cost.
int programa(SqliteDatabase&& db, const QString& pdf, const QList<Impresion::SolicitudImprimir>& sel,
             const QString& carpetaDatos, const QString& rutaTraza)
{
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    // A fixed clock, so dates taken from it do not differ from one run to the next.
    datos.setClock([] { return QDateTime(QDate(2013, 4, 15), QTime(10, 0)); });
    NullProgress barra;
    RunEnPdf run(pdf);
    Impresion::ServiciosImprimir s(datos, prompter, barra, run);
    // Declared before the stream that writes to it, so that the stream is destroyed first.
    QFile fichero(rutaTraza);
    QDataStream traza;
    if (!rutaTraza.isEmpty()) {
        if (!fichero.open(QIODevice::WriteOnly)) Bench::falla(QStringLiteral("trace ") + rutaTraza);
        traza.setDevice(&fichero);
        run.traza = &traza;
        trazaActiva = &traza;
        // Registered after the connection and user are set, so that the trace starts with the run
        // itself.
        sqlite3_trace_v2(datos.Conexion().handle(), SQLITE_TRACE_STMT, grabaSentencia, nullptr);
        // The block as written, before the code and the check read it.
        const auto exportar = s.pasos.exportar;
        // The original step is copied first and called from inside its replacement; calling
        // s.pasos.exportar here would call this lambda again.
        s.pasos.exportar = [exportar, &traza](cClaseDatosADO& d, Prompter& p, const QString& c, int n, const QString& r,
                                              Remesar::BarraProgreso& b, bool m) {
            const bool ok = exportar(d, p, c, n, r, b, m);
            QFile f(r);
            if (!f.open(QIODevice::ReadOnly)) Bench::falla(QStringLiteral("block ") + r);
            // The file name is kept without its folder, because plano() writes the block under the
            // data folder it is given.
            traza << quint8(kBloque) << QFileInfo(r).fileName() << f.readAll();
            return ok;
        };
    }
    const Impresion::ResultadoImprimir r = Impresion::Imprimir(s, sel, opciones(carpetaDatos));
    // Recording stops here: traza is destroyed before datos, and a statement run in between would
    // write to a dead stream.
    trazaActiva = nullptr;
    // Pages count as a result only if each selected application was closed, nothing was cancelled
    // and no error reached the prompter.
    if (r.cerradas != sel.size() || r.cancelada || prompter.errores > 0) {
        std::fprintf(stderr, "closed %d of %d: %s\n", r.cerradas, int(sel.size()),
                     prompter.mensajes.join(QLatin1Char('|')).toUtf8().constData());
        return -1;
    }
    return run.paginas;
}

// ---------------------------------------------------------------------------------------------------------------
// The plain baseline

struct Evento {
    TipoEvento tipo;
    QString texto;  // the statement, the block file's name, the document's report
    QVariantList valores;
    QByteArray bloque;
    int paginas = 0;
};

// Loads the whole trace into memory, in the order it was written, so that no trace reading falls
// within the timed part. The fields must be read in the order and types in which programa(),
// RunEnPdf and grabaSentencia() write them.
QList<Evento> leeTraza(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) Bench::falla(QStringLiteral("trace ") + ruta);
    QDataStream in(&f);
    QList<Evento> l;
    while (!in.atEnd()) {
        quint8 tipo = 0;
        in >> tipo;
        Evento e{TipoEvento(tipo), {}, {}, {}, 0};
        if (tipo == kSentencia)
            in >> e.texto >> e.valores;
        else if (tipo == kBloque)
            in >> e.texto >> e.bloque;
        else {
            // Read as qint32 to match the width written; another type would shift the rest of the
            // stream.
            qint32 p = 0;
            in >> e.texto >> p;
            e.paginas = p;
        }
        l.append(e);
    }
    return l;
}

// Each report's document for the first application, drawn before the clock starts.
std::map<QString, ReportDocument> modelos(SqliteDatabase&& db, const Impresion::SolicitudImprimir& s,
                                          const QList<Evento>& eventos, SqliteDatabase& devuelta)
{
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    Impresion::PropiedadesFormulario p;
    // All the models carry the data of this one application, whichever application a traced
    // document was printed for.
    if (Error e = Impresion::LeePropiedadesFormulario(datos, s.cifNif, s.solicitud, false, p))
        Bench::falla(e.description);
    // The documents are known by their titles: the report's name unless it gives one.
    QHash<QString, QString> informes;
    // The trace knows a document by its title and CreaFormulario() wants the report's name, so
    // this builds the way back from title to name.
    for (const QString& nombre : Impresion::NombresFormularios()) {
        const std::unique_ptr<Impresion::FormularioOficial> f = Impresion::CreaFormulario(nombre, datos);
        informes.insert(f->title.isEmpty() ? nombre : f->title, nombre);
    }
    std::map<QString, ReportDocument> m;
    for (const Evento& e : eventos) {
        // One model per title is enough, since plano() draws it again for each document with that
        // title.
        if (e.tipo != kDocumento || m.count(e.texto)) continue;
        std::unique_ptr<Impresion::FormularioOficial> f = Impresion::CreaFormulario(informes.value(e.texto), datos);
        if (!f) Bench::falla(QStringLiteral("report ") + e.texto);
        f->asigna(p);
        m[e.texto] = f->run();
    }
    // Given back before datos is destroyed; main() goes on using the connection.
    devuelta = std::move(datos.Conexion());
    return m;
}

// Replays the trace event by event, so statements, block files and pages alternate as they did in
// the program's run. Returns the pages drawn, or -1 if the PDF cannot be started or finished.
int plano(SqliteDatabase& db, const std::map<QString, ReportDocument>& modelos, const QString& pdf,
          const QString& carpetaDatos, const QList<Evento>& eventos)
{
    // Statements by SQL text: a text met a hundred times is prepared once and reused.
    std::map<QString, sqlite3_stmt*> preparadas;
    const QString carpeta = QDir(carpetaDatos).filePath(QStringLiteral("RemesasPAC/RemImp"));
    QDir().mkpath(carpeta);
    QPdfWriter writer(pdf);
    writer.setResolution(1440);
    QPainter painter;
    int paginas = 0;
    for (const Evento& e : eventos) {
        switch (e.tipo) {
        case kSentencia: {
            // A reference into the map: a new text starts as a null handle, and the prepare below
            // stores the statement straight into its entry.
            sqlite3_stmt*& st = preparadas[e.texto];
            if (!st && sqlite3_prepare_v2(db.handle(), e.texto.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                Bench::falla(QStringLiteral("baseline prepare: ") + e.texto);
            // SQLite numbers parameters from 1, so value 0 goes to parameter 1. The QVariant type
            // picks the binding, which keeps integers, reals and nulls what they were in the
            // trace; anything else goes as UTF-8 text.
            for (int i = 0; i < e.valores.size(); ++i) {
                const QVariant& v = e.valores[i];
                if (v.isNull())
                    sqlite3_bind_null(st, i + 1);
                else if (v.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(st, i + 1, v.toLongLong());
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                else {
                    const QByteArray t = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because t is
                    // gone before the statement is stepped.
                    sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
            int rc;
            // Asking for each column makes SQLite deliver the values, as a program reading the
            // rows would have it do.
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
            if (rc != SQLITE_DONE) Bench::falla(QStringLiteral("baseline step: ") + e.texto);
            // The statement stays in the map for the next event with the same text, so it is
            // rewound and its old values are dropped.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            break;
        }
        case kBloque: {
            // Written, read back by the code and by the check, removed.
            const QString ruta = QDir(carpeta).filePath(e.texto);
            QFile f(ruta);
            // A short write counts as a failure too.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(e.bloque) != e.bloque.size())
                Bench::falla(QStringLiteral("block ") + ruta);
            // Closed first, so that buffered bytes are in the file before it is read back.
            f.close();
            for (int vez = 0; vez < 2; ++vez) {
                QFile r(ruta);
                if (!r.open(QIODevice::ReadOnly)) Bench::falla(QStringLiteral("block ") + ruta);
                while (!r.atEnd()) (void)r.readLine();
            }
            QFile::remove(ruta);
            break;
        }
        case kDocumento: {
            const ReportDocument& d = modelos.at(e.texto);
            // Size and orientation come from the model document, so one PDF can mix portrait and
            // landscape pages.
            const QPageLayout layout(ReportRender::pageSize(d),
                                     d.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0));
            Bench::DibujoPaginas dibujo(painter, d);
            for (int p = 0; p < e.paginas; ++p) {
                // The layout is set before the page is opened, by begin() for the first page and
                // newPage() for the others, because it applies to the next page started.
                writer.setPageLayout(layout);
                if (paginas == 0) {
                    if (!painter.begin(&writer)) return -1;
                } else {
                    writer.newPage();
                }
                // The number of pages comes from the trace and may exceed the model's. With 3
                // recorded and 2 in the model, pages 0, 1 and 1 are drawn, so the page total still
                // matches the run.
                dibujo.pagina(std::min(p, d.pageCount() - 1));
                ++paginas;
            }
            break;
        }
        }
    }
    // Prepared statements must be finalized before their connection can be closed.
    for (auto& [sql, st] : preparadas) sqlite3_finalize(st);
    return painter.end() ? paginas : -1;
}

}  // namespace

// The programa mode may write a trace and the plano mode needs one, so a traced programa run has
// to come first. Exit codes are 2 for wrong arguments, 1 for a failed run and 0 for a printed
// result.
int main(int argc, char** argv)
{
    Funciones::AjustaMemoria();  // as the program starts
    Bench::SinPantalla();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString modo = args.value(1);
    if (!((args.size() >= 6 && modo == QLatin1String("programa")) ||
          (args.size() == 7 && modo == QLatin1String("plano")))) {
        std::fprintf(stderr, "usage: imprimir_helper programa|plano <db> <pdf> <n> <data folder> [<trace>]\n");
        return 2;
    }
    SqliteDatabase db = Bench::AbreBase(args[2]);
    const QList<Impresion::SolicitudImprimir> sel = listas(db, args[4].toInt());
    if (sel.size() != args[4].toInt()) Bench::falla(QStringLiteral("too few applications ready"));

    QList<Evento> eventos;
    std::map<QString, ReportDocument> m;
    if (modo == QLatin1String("plano")) {
        // Trace and models are both ready before the clock starts. From sel the baseline uses just
        // the first application, for the models; the rest of its work comes from the trace.
        eventos = leeTraza(args[6]);
        SqliteDatabase devuelta;
        m = modelos(std::move(db), sel.first(), eventos, devuelta);
        db = std::move(devuelta);
    }

    QElapsedTimer reloj;
    reloj.start();
    // value(6) is an empty string when no trace was given, which programa() takes as a run without
    // recording.
    const int paginas = modo == QLatin1String("programa")
                            ? programa(std::move(db), args[3], sel, args[5], args.value(6))
                            : plano(db, m, args[3], args[5], eventos);
    const double segundos = reloj.nsecsElapsed() / 1e9;
    if (paginas < 0) {
        std::fprintf(stderr, "imprimir_helper: the run failed\n");
        return 1;
    }
    const Bench::Consumo consumo = Bench::ConsumoProceso();
    std::printf("pages %d seconds %.6f cpu %.6f peak_kb %ld\n", paginas, segundos, consumo.cpu, consumo.peakKb);
    return 0;
}
