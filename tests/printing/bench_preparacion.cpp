// The opening of the print preparation of one large application: 500 parcels of 3 enclosure lines (a third of them
// declared with an area other than their enclosures' total, so that they reach the plans' enclosure check), 30 saved
// document marks, over a SIGPAC file of 200,000 enclosures and a previous campaign's file with 300 enclosures of the
// applicant. Against a plain baseline in the same run that makes the same statements with the same values as
// prepared SQLite statements on the same files and pragmas (the parameter writes of the named queries included),
// opening and closing the same files as often: every statement and every opening of every connection the program
// makes is recorded from SQLite itself and replayed. Reports wall and processor milliseconds per opening and the
// ratio to the baseline.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <sqlite3.h>

#include "printing/paginas_fixture.h"
#include "printing/preparacion_impresion.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/settings.h"
#include "support/bench_support.h"
#include "support/campaign_db.h"
#include "support/test_env.h"

namespace {

// Numbered from 1000 up, the declared parcels take 1000 to 1499 and their lines take enclosures 1
// to 3; the previous campaign's enclosures start right after, at parcel 1500.
constexpr int kParcelasPrep = 500;
constexpr int kLineasParcelaPrep = 3;
constexpr int kSigpacPrep = 200000;
constexpr int kAnterioresPrep = 300;
// Each measured figure is a sum over this many openings, divided by it when reported.
constexpr int kAperturasPrep = 10;

// The model office: the company applicant's application, made as the program makes it.
class ModeloPreparacion : public PaginasFixture {
public:
    // Defined only so that the fixture can be created with plain new, outside a test run.
    void TestBody() override {}
    QString cif = OficinaImpresion::kEmpresa;
    // Zero until construye() has made the application; a result of zero or less from nueva() stops
    // the benchmark.
    int sol = 0;
    QString carpeta;
    QString rutaSigpac;
    QString ruta() const { return o.t.path(); }

    // Builds the data in dependency order: the application first, since parcels and document marks
    // carry its number, then the two outside files. It is meant to run once per object, because it
    // creates the SIGPAC table and the application anew.
    void construye()
    {
        sol = nueva(cif, {"FDECPUNICO", "FDECSOLAMB", "FDECSOLSM2", "FDECSUBFOR"});
        if (sol <= 0) Bench::falla(QStringLiteral("application: ") + QString::fromStdString(textos()));
        for (int p = 0; p < kParcelasPrep; ++p) {
            QList<Linea> lineas;
            for (int r = 1; r <= kLineasParcelaPrep; ++r) {
                // The three enclosures of a parcel are made before parcela() is given the lines
                // that name them. For p = 3 the lines declare 0.9 each, 2.7 in all, and for p = 4
                // they declare 1.0 each; 167 of the 500 parcels fall in the first case.
                recinto(cif, 1000 + p, r);
                // A third of the parcels sow less than their enclosures: their declared area differs.
                lineas << Linea{1000 + p, r, p % 3 == 0 ? 0.9 : 1.0};
            }
            Parcela cultivo;
            cultivo.lineas = QStringLiteral("A");
            if (!parcela(cif, sol, cultivo, lineas)) Bench::falla(QStringLiteral("parcel ") + QString::number(p));
        }
        Error e;
        const RowList codigos =
            datos.LeerLista(QStringLiteral("SELECT FLCOCODIGO FROM M00LCO ORDER BY FLCOCODIGO LIMIT 30"), {}, e);
        Bench::comprueba(e);
        // The loop below reads rows 0 to 29 without checking, so a shorter catalogue has to stop
        // here.
        if (codigos.rowCount() != 30) Bench::falla(QStringLiteral("document catalogue"));
        for (int i = 0; i < 30; ++i) {
            const QString t = QStringLiteral("D00DLC");
            Bench::comprueba(datos.InicializaTabla(t));
            datos.Campo(t, QStringLiteral("FDLCCIFNIF"), cif);
            datos.Campo(t, QStringLiteral("FDLCCODSOL"), sol);
            datos.Campo(t, QStringLiteral("FDLCCODDOC"), codigos.value(i, 0));
            // Even rows are marked and odd ones are not, which gives 15 saved marks of each kind.
            datos.Campo(t, QStringLiteral("FDLCMARCA"), i % 2 == 0);
            Bench::comprueba(datos.Nuevo(t, false));
        }

        rutaSigpac = QDir(o.t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        {
            SqliteDatabase db;
            Bench::comprueba(db.open(rutaSigpac, SqliteDatabase::Mode::Create));
            Bench::comprueba(db.exec(QStringLiteral(
                "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
                "FSIGCODUSO TEXT, FSIGSUPTOT INTEGER)")));
            // One transaction around the whole load; otherwise SQLite would commit each of the
            // 200,000 inserts on its own.
            Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
            Error pe;
            SqliteStatement st =
                db.prepare(QStringLiteral("INSERT INTO SigPac2013 VALUES (?, ?, ?, ?, 'TA', 100)"), &pe);
            Bench::comprueba(pe);
            // Polygon 1 of the applicant's municipality holds his enclosures and those of the previous campaign.
            for (int k = 0; k < kSigpacPrep; ++k) {
                // Each polygon takes 20,000 rows and each parcel four, so no enclosure repeats.
                // For k = 20005 the polygon is 2, the parcel 1000 + 5 / 4 = 1001 and the enclosure
                // 1 + 1 = 2. Polygon 1 covers parcels 1000 to 5999, which includes both the
                // declared ones and those of the previous campaign.
                const int poligono = 1 + k / 20000;
                const int parcela_ = 1000 + (k % 20000) / 4;
                Bench::comprueba(st.bindAll({QStringLiteral("03005"), poligono, parcela_, 1 + k % 4}));
                Bench::comprueba(st.execute());
                // SQLite refuses new bindings on a statement that has been stepped and not reset.
                st.reset();
            }
            Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
            // Created after the load, so that the index is built in one pass instead of being
            // updated by every insert.
            Bench::comprueba(db.exec(QStringLiteral(
                "CREATE INDEX SigPac2013_Recinto ON SigPac2013 (FSIGCODMUN, FSIGPOLIGO, FSIGPARCE, FSIGRECINT)")));
        }

        carpeta = QDir(o.t.folder()).filePath(QStringLiteral("anterior"));
        QDir().mkpath(carpeta);
        CampaignDb anterior(carpeta, Funciones::Campana::Anterior);
        anterior.exec(QStringLiteral("BEGIN"));
        // Parcels 1500 to 1799, none of them in the application, so these enclosures can be listed
        // as undeclared. For i = 5 the row is parcel 1505, enclosure 2, which the SIGPAC file
        // holds too.
        for (int i = 0; i < kAnterioresPrep; ++i)
            anterior.recinto({{QStringLiteral("CIFNIF"), cif},
                              {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                              {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                              {QStringLiteral("COD_POLIG"), 1},
                              {QStringLiteral("COD_PARC"), 1000 + kParcelasPrep + i},
                              {QStringLiteral("RECINTO"), 1 + i % 2},
                              {QStringLiteral("SUP_DEC"), 1.0}});
        anterior.exec(QStringLiteral("COMMIT"));
    }
};

// The model is built on the first call and kept until the process ends, so later calls reuse the
// same files. The test environment is set up only when no application object exists yet.
ModeloPreparacion& modeloPreparacion()
{
    static ModeloPreparacion* m = [] {
        if (!QCoreApplication::instance()) TestEnv::setUp();
        auto* n = new ModeloPreparacion;
        n->construye();
        return n;
    }();
    return *m;
}

// What SQLite ran, on every connection of the process while recording: the openings and closings of the files and
// the statements with their bound values.
struct EventoPrep {
    // The kind decides which fields are filled: an opening carries the file, a statement its text
    // and values, and all three kinds carry the connection.
    enum Tipo { Abre, Cierra, Sentencia } tipo;
    QString fichero;
    QString sql;
    QVariantList valores;
    // Serves as a key for matching events. SQLite may give the same address to a later connection
    // once this one is closed, so a key holds only between an opening and its closing.
    sqlite3* conexion = nullptr;
};

struct TrazaPrep {
    // Recording and counting are separate switches: the timed openings are only counted, so they
    // don't pay for expanding statements and storing events.
    bool graba = false;
    bool cuenta = false;
    qint64 sentencias = 0;
    QList<EventoPrep> eventos;
};
// Global because the trace callback is registered without a context pointer and reaches its state
// here.
TrazaPrep trazaPrep;

// The values are recovered by comparing the statement's text with its expanded form, in which
// SQLite has written the bound values in place of the parameters. The expanded text belongs to the
// caller and is released with sqlite3_free.
QVariantList valoresPrep(sqlite3_stmt* st)
{
    char* e = sqlite3_expanded_sql(st);
    const QString expandida = QString::fromUtf8(e);
    sqlite3_free(e);
    return Bench::ValoresLigados(QString::fromUtf8(sqlite3_sql(st)), expandida);
}

// What p and x point to depends on the event: for a closing, p is the connection; for a statement,
// p is the prepared statement and x its text. Statements are reported as they start to run, when
// their values are already bound.
int trazaPrepSentencia(unsigned tipo, void*, void* p, void* x)
{
    if (tipo == SQLITE_TRACE_CLOSE) {
        if (trazaPrep.graba) trazaPrep.eventos.append({EventoPrep::Cierra, {}, {}, {}, static_cast<sqlite3*>(p)});
        return 0;
    }
    const char* texto = static_cast<const char*>(x);
    // SQLite reports trigger statements as comments. They are neither counted nor recorded,
    // because the replayed outer statement fires the same triggers again by itself.
    if (texto && texto[0] == '-' && texto[1] == '-') return 0;  // a trigger's statement
    if (trazaPrep.cuenta) ++trazaPrep.sentencias;
    if (trazaPrep.graba) {
        auto* st = static_cast<sqlite3_stmt*>(p);
        trazaPrep.eventos.append(
            {EventoPrep::Sentencia, {}, QString::fromUtf8(sqlite3_sql(st)), valoresPrep(st), sqlite3_db_handle(st)});
    }
    return 0;
}

// Every connection opened from now on is traced.
int conexionTrazadaPrep(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, trazaPrepSentencia, nullptr);
    // The trace has no event for an opening, so it is recorded here, while SQLite is still opening
    // the connection.
    if (trazaPrep.graba)
        trazaPrep.eventos.append({EventoPrep::Abre, QString::fromUtf8(sqlite3_db_filename(db, "main")), {}, {}, db});
    return SQLITE_OK;
}

// Processor seconds used by all threads of the process; only the difference between two readings
// is used.
double procesadorPrep()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The openings through the program.
class ProgramaPrep {
public:
    // Sets up the data objects, then opens the preparation twice and records only the second time.
    // Work done just on a first opening thus stays out of the recording, which has to match the
    // later, timed openings. The application and SIGPAC connections are opened before recording
    // starts, so they have no opening event and PlanoPrep::propia() has to find their files.
    explicit ProgramaPrep(ModeloPreparacion& m) : m_(m)
    {
        SqliteDatabase db;
        Bench::comprueba(db.open(m.ruta()));
        Bench::comprueba(db.applySharedFileSettings());
        datos_.Conexion(std::move(db));
        datos_.directorio(QFileInfo(m.ruta()).absolutePath());
        datos_.Usuario(QStringLiteral("0001"));
        datos_.setPrompter(&prompter_);
        SqliteDatabase s;
        Bench::comprueba(cClaseDatosDAO::openFile(m.rutaSigpac, true, s));
        sigpac_.Conexion(std::move(s));
        entorno_.sigpac = &sigpac_;
        entorno_.documentos.codigoEntidad = QStringLiteral("103000001");
        entorno_.documentos.carpetaAnterior = m.carpeta;
        entorno_.documentos.provinciasRegion = Settings::provinciasRegion();
        abre();
        trazaPrep.eventos.clear();
        trazaPrep.graba = true;
        abre();
        trazaPrep.graba = false;
        grabados = trazaPrep.eventos;
        // An opening that lists nothing would be fast and meaningless, so each of the three lists
        // must have content.
        if (p_.croquis.isEmpty() || p_.recintos.isEmpty() || p_.documentos.isEmpty())
            Bench::falla(QStringLiteral("the model lists %1 plans, %2 enclosures, %3 documents")
                             .arg(p_.croquis.size())
                             .arg(p_.recintos.size())
                             .arg(p_.documentos.size()));
    }

    void abre()
    {
        // Every opening starts from an empty preparation; discarding the previous one's lists
        // falls within the measured time.
        p_ = {};
        p_.cifNif = m_.cif;
        p_.solicitud = m_.sol;
        const Impresion::ResultadoApertura r = Impresion::AbrePreparacion(datos_, prompter_, entorno_, p_);
        Bench::comprueba(r.error);
        if (r.recintosFallidos || prompter_.errores) Bench::falla(QStringLiteral("opening failed"));
    }

    QList<EventoPrep> grabados;
    Impresion::Preparacion p_;

private:
    ModeloPreparacion& m_;
    // Declared before datos_, which is given its address, so it is destroyed after it; sigpac_ and
    // entorno_ stand in the same relation.
    Bench::SilentPrompter prompter_;
    cClaseDatosADO datos_;
    cClaseDatosDAO sigpac_;
    Impresion::EntornoPreparacion entorno_;
};

// The same events as plain SQLite: the same files opened and closed as often, the same statements with the same
// values prepared once per connection's file and every value of every row read.
class PlanoPrep {
public:
    explicit PlanoPrep(const QList<EventoPrep>& eventos) : eventos_(eventos) {}

    // Replays the whole recording once. Statements are prepared afresh in each replay, while the
    // connections in fijas_ stay open from one replay to the next.
    void corre()
    {
        std::map<sqlite3*, sqlite3*> conexiones;  // recorded connection -> own
        std::map<std::pair<sqlite3*, QString>, sqlite3_stmt*> preparadas;
        for (const EventoPrep& e : eventos_) {
            switch (e.tipo) {
            case EventoPrep::Abre: {
                sqlite3* db = nullptr;
                // Without the create flag a missing file is an error instead of a new empty
                // database.
                if (sqlite3_open_v2(e.fichero.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                    Bench::falla(QStringLiteral("baseline open ") + e.fichero);
                conexiones[e.conexion] = db;
                break;
            }
            case EventoPrep::Cierra: {
                auto it = conexiones.find(e.conexion);
                // A connection that was already open when recording began has no entry here, and
                // its closing is passed over.
                if (it == conexiones.end()) break;
                // The statements go before their connection. If they stayed in the map, a later
                // connection given the same address would find statements that belong to the
                // closed one.
                for (auto p = preparadas.begin(); p != preparadas.end();)
                    if (p->first.first == it->second) {
                        sqlite3_finalize(p->second);
                        p = preparadas.erase(p);
                    } else {
                        ++p;
                    }
                sqlite3_close_v2(it->second);
                conexiones.erase(it);
                break;
            }
            case EventoPrep::Sentencia: {
                sqlite3* db = propia(conexiones, e.conexion);
                // A reference into the map: a new key starts as null and is prepared in place, and
                // the next event with the same connection and text finds it ready.
                sqlite3_stmt*& st = preparadas[{db, e.sql}];
                if (!st && sqlite3_prepare_v2(db, e.sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                    Bench::falla(QStringLiteral("baseline prepare: ") + e.sql);
                // List positions start at 0 and SQLite parameters at 1. The type is kept as
                // recorded, since SQLite compares and stores text, real and integer values
                // differently.
                for (int p = 0; p < e.valores.size(); ++p) {
                    const QVariant& v = e.valores[p];
                    if (!v.isValid())
                        sqlite3_bind_null(st, p + 1);
                    else if (v.typeId() == QMetaType::QString) {
                        const QByteArray b = v.toString().toUtf8();
                        // SQLite must take its own copy, because b is gone before the statement is
                        // stepped.
                        sqlite3_bind_text(st, p + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    } else if (v.typeId() == QMetaType::Double)
                        sqlite3_bind_double(st, p + 1, v.toDouble());
                    else
                        sqlite3_bind_int64(st, p + 1, v.toLongLong());
                }
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_value(st, c);
                if (rc != SQLITE_DONE) Bench::falla(QStringLiteral("baseline step: ") + e.sql);
                sqlite3_reset(st);
                break;
            }
            }
        }
        // Statements are finalized before the connections that the recording left open are closed.
        for (auto& [k, st] : preparadas) sqlite3_finalize(st);
        for (auto& [k, db] : conexiones) sqlite3_close_v2(db);
    }

private:
    // A connection open before the recording started (the application database, SIGPAC): opened here once.
    sqlite3* propia(std::map<sqlite3*, sqlite3*>& conexiones, sqlite3* grabada)
    {
        auto it = conexiones.find(grabada);
        if (it != conexiones.end()) return it->second;
        auto f = fijas_.find(grabada);
        if (f != fijas_.end()) return f->second;
        sqlite3* db = nullptr;
        const char* fichero = sqlite3_db_filename(grabada, "main");
        if (sqlite3_open_v2(fichero, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Bench::falla(QStringLiteral("baseline open ") + QString::fromUtf8(fichero));
        fijas_[grabada] = db;
        return db;
    }

    QList<EventoPrep> eventos_;
    std::map<sqlite3*, sqlite3*> fijas_;
};

void BM_PrintPreparationOpening(benchmark::State& state)
{
    // Registered before any connection of the run is opened, as it affects only later ones. The
    // baseline's connections are traced as well, so both sides are counted by the same callback
    // and bear its cost.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(conexionTrazadaPrep));
    ModeloPreparacion& m = modeloPreparacion();
    for (auto _ : state) {
        ProgramaPrep run(m);
        PlanoPrep baseline(run.grabados);
        double pared = 0, cpu = 0, paredBase = 0, cpuBase = 0;
        qint64 sentencias = 0, sentenciasBase = 0;
        // Program and baseline take turns, so that a change in the machine's load during the run
        // weighs on both.
        for (int i = 0; i < kAperturasPrep; ++i) {
            trazaPrep.sentencias = 0;
            trazaPrep.cuenta = true;
            QElapsedTimer reloj;
            double c0 = procesadorPrep();
            reloj.start();
            run.abre();
            pared += reloj.nsecsElapsed() / 1e9;
            cpu += procesadorPrep() - c0;
            sentencias += trazaPrep.sentencias;
            // The counter is shared, so it goes back to zero before the baseline's turn.
            trazaPrep.sentencias = 0;
            c0 = procesadorPrep();
            reloj.restart();
            baseline.corre();
            paredBase += reloj.nsecsElapsed() / 1e9;
            cpuBase += procesadorPrep() - c0;
            sentenciasBase += trazaPrep.sentencias;
            trazaPrep.cuenta = false;
        }
        // The ratio means something only if both sides ran the same number of statements over all
        // the openings.
        if (sentencias != sentenciasBase)
            state.SkipWithError(QStringLiteral("the baseline made %1 statements, the run %2")
                                    .arg(sentenciasBase)
                                    .arg(sentencias)
                                    .toStdString()
                                    .c_str());
        // Takes seconds, here the mean of one opening: 0.5 s over ten openings gives 0.05 s, shown
        // as 50 in the millisecond counter.
        state.SetIterationTime(pared / kAperturasPrep);
        state.counters["wall_ms_per_opening"] = pared * 1000 / kAperturasPrep;
        state.counters["cpu_ms_per_opening"] = cpu * 1000 / kAperturasPrep;
        state.counters["baseline_wall_ms"] = paredBase * 1000 / kAperturasPrep;
        state.counters["baseline_cpu_ms"] = cpuBase * 1000 / kAperturasPrep;
        state.counters["ratio"] = pared / paredBase;
        state.counters["statements_per_opening"] = double(sentencias) / kAperturasPrep;
        state.counters["plans"] = double(run.p_.croquis.size());
        state.counters["undeclared_enclosures"] = double(run.p_.recintos.size());
        // The limit applies to wall time: 0.9 s against 0.25 s is a ratio of 3.6 and is reported
        // as an error.
        if (pared / paredBase > 3)
            state.SkipWithError(
                QStringLiteral("the opening takes %1 times the baseline").arg(pared / paredBase).toStdString().c_str());
    }
    // Connections opened by benchmarks that run later in the process are not traced.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(conexionTrazadaPrep));
}

}  // namespace

// Manual time keeps the setup and the baseline out of the reported figure. One iteration is enough
// because the repetition is inside it; otherwise the library could repeat the whole setup to fill
// its minimum time.
BENCHMARK(BM_PrintPreparationOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
