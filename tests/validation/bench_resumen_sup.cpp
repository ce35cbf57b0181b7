// Validation of one application of 500 parcels and 1,500 enclosure lines (crops of the arable, fallow, set-aside,
// nut and pasture kinds, parcels of set-aside without variety and one parcel in twenty with wrong aid letters give
// findings), against a plain baseline in the same run that reads the same line set and, for every line, its crop and
// municipality rows through prepared statements, and writes the finding rows the run wrote, one transaction per
// step of the run. Reports the run's time, the ratio to the baseline and the findings written.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/text/interaction.h"
#include "support/bench_support.h"
#include "validation/resumen_sup.h"

namespace {

constexpr int kParcelas = 500;
constexpr int kLineasPorParcela = 3;
const QString kCif = QStringLiteral("12345678Z");

struct Oficina {
    QTemporaryDir dir;
    QString database;
    Oficina()
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLPARSUP) VALUES (1, ?, 'BENCH', 1)"),
                      {kCif}));
        int id = 10;
        for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, Fecha_Modificacion) VALUES "
                                         "(?, ?, 1, '01/04/2013 10:00:00')")
                              .arg(QLatin1String(t)),
                          {++id, kCif}));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1")));
        // Entitlements behind the single payment, so that the run reaches its amounts.
        for (int n = 1; n <= 3; ++n)
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, "
                                         "FDERSUPERF, FDERIMPORT, FDERJUSSUP) VALUES (?, ?, ?, ?, 1, 100, 300, 0)"),
                          {100 + n, n, kCif, QStringLiteral("ID%1").arg(n)}));
        // Crop, aid lines, dry/irrigated, measures; one parcel in twenty has lower-case aid letters (105).
        const struct {
            const char* cultivo;
            const char* lineas;
            const char* regimen;
            const char* medida;
        } tipos[] = {{"001", "A", "S", ""},  {"002", "AO", "R", "S3"}, {"023", "A", "S", ""},
                     {"025", "U", "S", ""},  {"104", "H", "S", ""},    {"059", "U", "S", "S5"},
                     {"033", "A", "S", "S4"}, {"001", "U", "R", ""}};
        const char* const municipios[] = {"005", "011", "020"};
        for (int p = 1; p <= kParcelas; ++p) {
            const auto& tipo = tipos[p % 8];
            const QString lineas = p % 20 == 0 ? QStringLiteral("a") : QLatin1String(tipo.lineas);
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, "
                                         "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGAMB1, "
                                         "FPAGCUAASR, FPAGZMZD) VALUES (?, ?, 1, 1, ?, ?, '...', 1.5, ?, ?, ?, '0', ?)"),
                          {++id, kCif, p * 2, QLatin1String(tipo.cultivo), QLatin1String(tipo.regimen), lineas,
                           QLatin1String(tipo.medida), p % 3 ? QStringLiteral("ZD") : QStringLiteral("ZM")}));
            for (int l = 1; l <= kLineasPorParcela; ++l) {
                const QString mun = QLatin1String(municipios[(p + l) % 3]);
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, "
                                             "FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, "
                                             "FPACSUPSEM, FPACSUPSOL, FPACNUMALM) VALUES (?, ?, 1, 1, ?, ?, '03', ?, "
                                             "?, ?, ?, 0.5, 0.5, 50)"),
                              {++id, kCif, p * 2, l, mun, p % 40 + 1, p, l}));
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                             "FPCAPARCE, FPCARECINT, FPCASUPCAT) VALUES (?, ?, '03', ?, ?, ?, ?, 0.6)"),
                              {++id, kCif, mun, p % 40 + 1, p, l}));
            }
        }
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
};

// The step of the run that raises a finding code, as far as this office raises them: the first pass's field checks,
// the crop and land-use controls and the entitlement checks.
int pasoDe(qint64 codigo)
{
    if (codigo >= 101 && codigo <= 114) return 12;
    switch (codigo) {
    case 264: case 265: case 266: case 317: case 405: case 128: case 131: case 129: case 3264: case 9600:
        return 21;
    case 3025: case 3026: case 3027: case 3030: case 3031: case 3032:
        return 33;
    default:
        return int(codigo);
    }
}

// The finding rows of the application as the run left them, in their order, and where each step's rows begin.
struct Hallazgos {
    QList<QVariantList> filas;
    QList<int> pasos;
};

Hallazgos hallazgosDe(const QString& path)
{
    Hallazgos h;
    SqliteDatabase db;
    Bench::comprueba(db.open(path));
    SqliteStatement st = db.prepare(QStringLiteral(
        "SELECT FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRNUMERO, FERRNUMORD, FERRTIPERR, FERRCODPRV, "
        "FERRCODMUN, FERRPOLIGO, FERRPARCE, FERRRECINT, FERRNUMIDE, FERRNUMIMP, FERRNUMPA, FERRNOMBRE FROM D00ERR "
        "WHERE FERRTIPERR = 'S' ORDER BY FERRNUMERO, FERRNUMORD"));
    int paso = -1;
    while (st.step() == SQLITE_ROW) {
        QVariantList fila;
        for (int c = 0; c < st.columnCount(); ++c) fila << st.column(c);
        const int p = pasoDe(fila.at(2).toLongLong());
        if (p != paso) h.pasos << int(h.filas.size());
        paso = p;
        h.filas << fila;
    }
    return h;
}

void bindValor(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
    } else if (v.typeId() == QMetaType::QString) {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, i, v.toDouble());
    } else {
        sqlite3_bind_int64(st, i, v.toLongLong());
    }
}

// The same reads done plainly: the line set, then each line's crop and municipality by key; and the run's finding
// rows written again, each step's in one transaction.
double plainMs(const QString& path, const Hallazgos& hallazgos)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* lineas = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT FPAGCODPRD, FPACCODPRV, FPACCODMUN, FPACSUPSEM FROM D00PCA INNER JOIN D00PAC ON "
                       "FPCARECINT = FPACRECINT AND FPCAPARCE = FPACPARCE AND FPCAPOLIGO = FPACPOLIGO AND FPCACODMUN = "
                       "FPACCODMUN AND FPCACODPRV = FPACCODPRV AND FPCACIFNIF = FPACCIFNIF INNER JOIN D00PAG ON "
                       "FPAGNUMPA = FPACNUMPA AND FPAGNUMIMP = FPACNUMIMP AND FPAGCODSOL = FPACCODSOL AND FPAGCIFNIF = "
                       "FPACCIFNIF WHERE FPAGCIFNIF = ? AND FPAGCODSOL = 1 ORDER BY FPACNUMIMP, FPACNUMPA, FPACNUMPAC",
                       -1, &lineas, nullptr);
    sqlite3_stmt* prd = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM M00PRD WHERE FPRDCODIGO = ?", -1, &prd, nullptr);
    sqlite3_stmt* mun = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCATAST = ?", -1, &mun, nullptr);
    sqlite3_stmt* inserta = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO D00ERR (FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRNUMERO, FERRNUMORD, "
                       "FERRTIPERR, FERRCODPRV, FERRCODMUN, FERRPOLIGO, FERRPARCE, FERRRECINT, FERRNUMIDE, FERRNUMIMP, "
                       "FERRNUMPA, FERRNOMBRE, Id, Usuario, Fecha_Modificacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, 'PLANO', '01/04/2013 10:00:00')",
                       -1, &inserta, nullptr);
    const QByteArray cif = kCif.toUtf8();
    sqlite3_bind_text(lineas, 1, cif.constData(), -1, SQLITE_STATIC);
    double total = 0;
    while (sqlite3_step(lineas) == SQLITE_ROW) {
        sqlite3_bind_text(prd, 1, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 0)), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(prd) == SQLITE_ROW) total += sqlite3_column_bytes(prd, 1);
        sqlite3_reset(prd);
        sqlite3_bind_text(mun, 1, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 1)), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(mun, 2, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 2)), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(mun) == SQLITE_ROW) total += sqlite3_column_bytes(mun, 3);
        sqlite3_reset(mun);
        total += sqlite3_column_double(lineas, 3);
    }
    qint64 id = 0;  // the run's identifiers are far larger
    for (int p = 0; p < hallazgos.pasos.size(); ++p) {
        const int hasta = p + 1 < hallazgos.pasos.size() ? hallazgos.pasos.at(p + 1) : int(hallazgos.filas.size());
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int f = hallazgos.pasos.at(p); f < hasta; ++f) {
            const QVariantList& fila = hallazgos.filas.at(f);
            for (int c = 0; c < fila.size(); ++c) bindValor(inserta, c + 1, fila.at(c));
            sqlite3_bind_int64(inserta, int(fila.size()) + 1, ++id);
            if (sqlite3_step(inserta) != SQLITE_DONE) Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_reset(inserta);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    benchmark::DoNotOptimize(total);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(lineas);
    sqlite3_finalize(prd);
    sqlite3_finalize(mun);
    sqlite3_finalize(inserta);
    // The copies, under a user of their own, go: every run finds the office as the last run left it.
    sqlite3_exec(db, "DELETE FROM D00ERR WHERE Usuario = 'PLANO'", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return ms;
}

void BM_ResumenSup(benchmark::State& state)
{
    Oficina oficina;
    Bench::SilentPrompter prompter;
    NullProgress progreso;
    cClaseDatosADO datos;
    SqliteDatabase db;
    Bench::comprueba(db.open(oficina.database));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.directorio(oficina.dir.path());
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    double runMs = 0, baseMs = 0;
    bool ok = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString tipo;
        ok = ResumenSuperficies::ResumenSup(datos, prompter, progreso, nullptr, kCif, 1, tipo) && ok;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        baseMs += plainMs(oficina.database, hallazgosDe(oficina.database));
    }
    if (!ok || prompter.errores) {
        QStringList textos = prompter.mensajes + prompter.preguntas;
        textos.removeDuplicates();
        for (const QString& m : textos) std::fprintf(stderr, "bench_resumen_sup: %s\n", m.toUtf8().constData());
        state.SkipWithError("the run did not reach its end");
    }
    SqliteDatabase lectura;
    Bench::comprueba(lectura.open(oficina.database));
    SqliteStatement st = lectura.prepare(QStringLiteral("SELECT count(*) FROM D00ERR"));
    st.step();
    const double n = double(state.iterations());
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["findings"] = st.column(0).toDouble();
    state.counters["steps"] = double(hallazgosDe(oficina.database).pasos.size());
}

}  // namespace

BENCHMARK(BM_ResumenSup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
