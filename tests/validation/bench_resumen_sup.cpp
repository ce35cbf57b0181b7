// Validation of one application of 500 parcels and 1,500 enclosure lines (crops of the arable, fallow, set-aside,
// nut and pasture kinds, parcels of set-aside without variety, one parcel in twenty with wrong aid letters and the
// enclosures it shares with other applicants of the office give findings), its repeat run against a plain program
// that does the same database work with SQLite alone in one transaction: the run's earlier results deleted, the
// application's rows read once each by their keys, the reference rows read as the run reads them, the rows the run
// wrote written again. Reports the run's time, the ratio to the plain program, the run's commits (each waits for the
// disk), the rows each writes, the first run's time (which also renumbers the parcels) and the findings written.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRegularExpression>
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
constexpr int kOtrosSolicitantes = 1000;  // 4 parcels of 3 lines each; every other one shares an enclosure with us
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
        Bench::comprueba(db.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLPARSUP) VALUES (1, ?, 'BENCH', 1)"),
            {kCif}));
        int id = 10;
        for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
            Bench::comprueba(
                db.exec(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, Fecha_Modificacion) VALUES "
                                       "(?, ?, 1, '01/04/2013 10:00:00')")
                            .arg(QLatin1String(t)),
                        {++id, kCif}));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1")));
        // Entitlements behind the single payment, so that the run reaches its amounts.
        for (int n = 1; n <= 3; ++n)
            Bench::comprueba(
                db.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, "
                                       "FDERSUPERF, FDERIMPORT, FDERJUSSUP) VALUES (?, ?, ?, ?, 1, 100, 300, 0)"),
                        {100 + n, n, kCif, QStringLiteral("ID%1").arg(n)}));
        // Crop, aid lines, dry/irrigated, measures; one parcel in twenty has lower-case aid letters (105).
        const struct {
            const char* cultivo;
            const char* lineas;
            const char* regimen;
            const char* medida;
        } tipos[] = {{"001", "A", "S", ""}, {"002", "AO", "R", "S3"}, {"023", "A", "S", ""},   {"025", "U", "S", ""},
                     {"104", "H", "S", ""}, {"059", "U", "S", "S5"},  {"033", "A", "S", "S4"}, {"001", "U", "R", ""}};
        const char* const municipios[] = {"005", "011", "020"};
        for (int p = 1; p <= kParcelas; ++p) {
            const auto& tipo = tipos[p % 8];
            const QString lineas = p % 20 == 0 ? QStringLiteral("a") : QLatin1String(tipo.lineas);
            Bench::comprueba(
                db.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, "
                                       "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGAMB1, "
                                       "FPAGCUAASR, FPAGZMZD) VALUES (?, ?, 1, 1, ?, ?, '...', 1.5, ?, ?, ?, '0', ?)"),
                        {++id, kCif, p * 2, QLatin1String(tipo.cultivo), QLatin1String(tipo.regimen), lineas,
                         QLatin1String(tipo.medida), p % 3 ? QStringLiteral("ZD") : QStringLiteral("ZM")}));
            for (int l = 1; l <= kLineasPorParcela; ++l) {
                const QString mun = QLatin1String(municipios[(p + l) % 3]);
                Bench::comprueba(
                    db.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, "
                                           "FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, "
                                           "FPACSUPSEM, FPACSUPSOL, FPACNUMALM) VALUES (?, ?, 1, 1, ?, ?, '03', ?, "
                                           "?, ?, ?, 0.5, 0.5, 50)"),
                            {++id, kCif, p * 2, l, mun, p % 40 + 1, p, l}));
                Bench::comprueba(
                    db.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                           "FPCAPARCE, FPCARECINT, FPCASUPCAT) VALUES (?, ?, '03', ?, ?, ?, ?, 0.6)"),
                            {++id, kCif, mun, p % 40 + 1, p, l}));
            }
        }
        // The rest of the office: the queries that look at other applicants' lines see an office, not one applicant.
        const QString n =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                           "p(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM p WHERE j < 4), "
                           "l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < 3) ")
                .arg(kOtrosSolicitantes);
        const QString compartido = QStringLiteral("(j = 1 AND k = 1 AND i % 2 = 0)");
        Bench::comprueba(db.exec(n + QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI) "
                                                    "SELECT 1000000 + i, printf('9%07dX', i), 1, 1 FROM n")));
        Bench::comprueba(db.exec(n + QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, "
                                                    "FPAGNUMPA, FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, "
                                                    "FPAGLINAYU) SELECT 2000000 + i * 10 + j, printf('9%07dX', i), 1, "
                                                    "1, j, '001', '...', 1.5, 'S', 'A' FROM n, p")));
        Bench::comprueba(db.exec(
            n + QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                               "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                               "SELECT 3000000 + i * 100 + j * 10 + k, printf('9%07dX', i), 1, 1, j, k, '03', "
                               "CASE WHEN %1 THEN CASE (i / 2 + 1) % 3 WHEN 0 THEN '005' WHEN 1 THEN '011' ELSE "
                               "'020' END ELSE '030' END, CASE WHEN %1 THEN (i / 2) % 40 + 1 ELSE 100 + j END, "
                               "CASE WHEN %1 THEN i / 2 ELSE i END, CASE WHEN %1 THEN 1 ELSE k END, 0.5, 0.5 "
                               "FROM n, p, l")
                    .arg(compartido)));
        Bench::comprueba(db.exec(QStringLiteral(
            "INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
            "FPCASUPCAT) SELECT Id + 5000000, FPACCIFNIF, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, "
            "FPACRECINT, 0.6 FROM D00PAC WHERE Id >= 3000000")));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
};

// Rows of one table as a statement gives them, with their column names.
struct Filas {
    QString tabla;
    QStringList columnas;
    QList<QVariantList> filas;
};

QVariant valorDe(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: return sqlite3_column_double(st, c);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    }
}

Filas leeFilas(sqlite3* db, const QString& tabla, const QString& condicion)
{
    Filas f{tabla, {}, {}};
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Id").arg(tabla, condicion).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_bind_text(st, 1, kCif.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    for (int c = 0; c < sqlite3_column_count(st); ++c) f.columnas << QString::fromUtf8(sqlite3_column_name(st, c));
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList fila;
        for (int c = 0; c < sqlite3_column_count(st); ++c) fila << valorDe(st, c);
        f.filas << fila;
    }
    sqlite3_finalize(st);
    return f;
}

// What the run left in the office: its finding rows in their order, the summary rows it wrote and its header rows. The
// plain program writes them again.
struct Resultado {
    Filas hallazgos;
    QList<Filas> resumenes;
    Filas entitlements;  // T00RDU, replaced
    QList<Filas> cabeceras;
    Filas asr, de3;
};

Resultado resultadoDe(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto de = [&](const char* tabla, const char* prefijo, const QString& mas = QString()) {
        return leeFilas(db, QLatin1String(tabla),
                        QStringLiteral("F%1CIFNIF = ? AND F%1CODSOL = 1").arg(QLatin1String(prefijo)) + mas);
    };
    Resultado r;
    r.hallazgos = de("D00ERR", "ERR", QStringLiteral(" AND FERRTIPERR = 'S'"));
    for (const auto& [t, pre] :
         {std::pair("T00REC", "REC"), {"T00RBA", "RBA"}, {"T00REI", "REI"}, {"T00RIP", "RIP"}, {"T00RMA", "RMA"}})
        r.resumenes << de(t, pre);
    r.entitlements = de("T00RDU", "RDU");
    for (const auto& [t, pre] :
         {std::pair("D00DEC", "DEC"), {"D00DE1", "DE1"}, {"D00DE2", "DE2"}, {"D00DE3", "DE3"}, {"D00IMP", "IMP"}})
        r.cabeceras << de(t, pre);
    r.asr = de("D00ASR", "ASR");
    r.de3 = de("D00DE3", "DE3");
    sqlite3_close_v2(db);
    return r;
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

void ejecuta(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)));
}

sqlite3_stmt* prepara(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + sql);
    return st;
}

void paso(sqlite3* db, sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE) Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(st);
}

// Inserts rows [desde, hasta) of `f` as they were, with their own Id.
void inserta(sqlite3* db, const Filas& f, qsizetype desde, qsizetype hasta)
{
    QStringList marcas;
    for (qsizetype i = 0; i < f.columnas.size(); ++i) marcas << QStringLiteral("?");
    sqlite3_stmt* st = prepara(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(f.tabla, f.columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
    for (qsizetype r = desde; r < hasta; ++r) {
        for (int c = 0; c < f.columnas.size(); ++c) bindValor(st, c + 1, f.filas.at(r).at(c));
        paso(db, st);
    }
    sqlite3_finalize(st);
}

// Writes every column of each row back by its Id.
void actualiza(sqlite3* db, const Filas& f)
{
    QStringList sets;
    for (const QString& c : f.columnas) sets << c + QStringLiteral(" = ?");
    sqlite3_stmt* st =
        prepara(db, QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?").arg(f.tabla, sets.join(QLatin1Char(','))));
    const int cId = int(f.columnas.indexOf(QStringLiteral("Id")));
    for (const QVariantList& fila : f.filas) {
        for (int c = 0; c < fila.size(); ++c) bindValor(st, c + 1, fila.at(c));
        bindValor(st, int(fila.size()) + 1, fila.at(cId));
        paso(db, st);
    }
    sqlite3_finalize(st);
}

// The application's rows a validation reads, each once by its key: its header rows, entitlements and livestock
// holdings, its parcels, their lines and the applicant's enclosures, and the other applicants' lines on its
// enclosures (of their latest application with area) with their parcel and enclosure. ?1 is the applicant, ?2 the
// application.
QStringList lecturasDeLaSolicitud()
{
    QStringList out = {QStringLiteral("SELECT * FROM D00SOL WHERE FSOLCIFNIF = ?1"),
                       QStringLiteral("SELECT * FROM D00DER WHERE FDERCIFNIF = ?1"),
                       QStringLiteral("SELECT * FROM D00EXP WHERE FEXPCIFNIF = ?1"),
                       QStringLiteral("SELECT * FROM D00PCA WHERE FPCACIFNIF = ?1")};
    for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP", "ICR", "DAP", "DPG", "PAG", "PAC"})
        out << QStringLiteral("SELECT * FROM D00%1 WHERE F%1CIFNIF = ?1 AND F%1CODSOL = ?2").arg(QLatin1String(t));
    out << QStringLiteral(
        "SELECT o.*, g.*, c.* FROM D00PAC m CROSS JOIN D00PAC o ON o.FPACPARCE = m.FPACPARCE AND o.FPACPOLIGO = "
        "m.FPACPOLIGO AND o.FPACRECINT = m.FPACRECINT AND o.FPACCODMUN = m.FPACCODMUN AND o.FPACCODPRV = m.FPACCODPRV "
        "CROSS JOIN D00PAG g ON g.FPAGCIFNIF = o.FPACCIFNIF AND g.FPAGCODSOL = o.FPACCODSOL AND g.FPAGNUMIMP = "
        "o.FPACNUMIMP AND g.FPAGNUMPA = o.FPACNUMPA CROSS JOIN D00PCA c ON c.FPCACIFNIF = o.FPACCIFNIF AND "
        "c.FPCACODPRV = o.FPACCODPRV AND c.FPCACODMUN = o.FPACCODMUN AND c.FPCAPOLIGO = o.FPACPOLIGO AND c.FPCAPARCE "
        "= o.FPACPARCE AND c.FPCARECINT = o.FPACRECINT WHERE m.FPACCIFNIF = ?1 AND m.FPACCODSOL = ?2 AND o.FPACCIFNIF "
        "<> ?1 AND o.FPACCODSOL = (SELECT max(FDE1CODSOL) FROM D00DE1 WHERE FDE1CIFNIF = o.FPACCIFNIF AND "
        "FDE1SUPERFI <> 0)");
    return out;
}

// Every column of every row a statement gives.
double leeTodo(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = prepara(db, sql);
    const QByteArray cif = kCif.toUtf8();
    if (sqlite3_bind_parameter_count(st) >= 1) sqlite3_bind_text(st, 1, cif.constData(), -1, SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(st) >= 2) sqlite3_bind_int(st, 2, 1);
    double total = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: total += double(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: total += sqlite3_column_double(st, c); break;
            case SQLITE_NULL: break;
            default: total += sqlite3_column_text(st, c) ? sqlite3_column_bytes(st, c) : 0;
            }
        }
    }
    sqlite3_finalize(st);
    return total;
}

// The run's database work done plainly, with prepared statements and no layer, in one transaction: its earlier
// results deleted; the application's rows read once each (lecturasDeLaSolicitud) and the reference rows by the run's
// own reads of them; its findings, header rows, area table, entitlement spread, summaries and amounts written again.
// The office ends as the run left it.
double plainMs(const QString& path, const QStringList& referencias, const Resultado& r, qint64& filasEscritas)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    const QByteArray cif = kCif.toUtf8();
    ejecuta(db, "BEGIN IMMEDIATE");
    for (const char* t : {"D00ERR", "T00REM", "T00RBA", "T00REC", "T00RER", "T00REI", "T00RIP", "T00RMA", "T00RDU"}) {
        const QString pre = QLatin1String(t).mid(3);
        sqlite3_stmt* st =
            prepara(db, QStringLiteral("DELETE FROM %1 WHERE F%2CIFNIF = ? AND F%2CODSOL = 1%3")
                            .arg(QLatin1String(t), pre,
                                 pre == QLatin1String("ERR") ? QStringLiteral(" AND FERRTIPERR = 'S'") : QString()));
        sqlite3_bind_text(st, 1, cif.constData(), -1, SQLITE_STATIC);
        paso(db, st);
        sqlite3_finalize(st);
    }
    double total = 0;
    for (const QString& sql : lecturasDeLaSolicitud() + referencias) total += leeTodo(db, sql);
    inserta(db, r.hallazgos, 0, r.hallazgos.filas.size());
    for (const Filas& f : r.cabeceras) actualiza(db, f);
    actualiza(db, r.asr);
    inserta(db, r.entitlements, 0, r.entitlements.filas.size());
    for (const Filas& f : r.resumenes) inserta(db, f, 0, f.filas.size());
    actualiza(db, r.de3);
    ejecuta(db, "COMMIT");
    benchmark::DoNotOptimize(total);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    filasEscritas = sqlite3_total_changes64(db);
    sqlite3_close_v2(db);
    return ms;
}

// Whether a statement reads a data table of the office (directly or through a view) or only reference tables.
bool leeDatos(sqlite3* db, const QString& sql)
{
    static const QRegularExpression tabla(QStringLiteral("^(?:SCAN|SEARCH) [DT]00\\w+\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    sqlite3_stmt* st = prepara(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    bool datos = false;
    while (sqlite3_step(st) == SQLITE_ROW)
        datos = datos ||
                tabla.match(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)))).hasMatch();
    sqlite3_finalize(st);
    return datos;
}

// The distinct reads a run makes, as it bound them, in the order it first made them; the data layer's own
// statements (its schema check and the re-read of a row by Id before saving it) are not the run's work.
int anotaLectura(unsigned tipo, void* destino, void* p, void*)
{
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (tipo != SQLITE_TRACE_STMT || !sqlite3_stmt_readonly(st)) return 0;
    char* texto = sqlite3_expanded_sql(st);
    const QString sql = QString::fromUtf8(texto).trimmed();
    sqlite3_free(texto);
    static const QRegularExpression propias(
        QStringLiteral("^(PRAGMA|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|--)|WHERE \"Id\"="),
        QRegularExpression::CaseInsensitiveOption);
    auto* lecturas = static_cast<QStringList*>(destino);
    if (!propias.match(sql).hasMatch() && !lecturas->contains(sql)) lecturas->append(sql);
    return 0;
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
    bool ok = true;
    const auto valida = [&]() {
        QElapsedTimer timer;
        timer.start();
        QString tipo;
        ok = ResumenSuperficies::ResumenSup(datos, prompter, progreso, nullptr, kCif, 1, tipo) && ok;
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // The first run also renumbers the parcels (they come numbered 2, 4, 6 ...): timed on its own. A second run
    // notes the reads a run makes, of which the plain program makes those of reference rows alike; the timed runs
    // then all do the same work.
    const double primeraMs = valida();
    QStringList lecturas;
    sqlite3_trace_v2(datos.Conexion().handle(), SQLITE_TRACE_STMT, anotaLectura, &lecturas);
    valida();
    sqlite3_trace_v2(datos.Conexion().handle(), 0, nullptr, nullptr);
    QStringList referencias;
    for (const QString& sql : lecturas)
        if (!leeDatos(datos.Conexion().handle(), sql)) referencias << sql;
    // The run's transactions, each a commit to the disk where the plain program makes one.
    int commits = 0;
    sqlite3_commit_hook(
        datos.Conexion().handle(),
        [](void* n) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &commits);
    // The rows each writes (inserted, updated or deleted): the plain program writes what the run does.
    double runMs = 0, baseMs = 0;
    qint64 runFilas = 0, plainFilas = 0;
    for (auto _ : state) {
        const qint64 antes = sqlite3_total_changes64(datos.Conexion().handle());
        const double ms = valida();
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        runFilas += sqlite3_total_changes64(datos.Conexion().handle()) - antes;
        qint64 filas = 0;
        baseMs += plainMs(oficina.database, referencias, resultadoDe(oficina.database), filas);
        plainFilas += filas;
    }
    if (!ok || prompter.errores) {
        QStringList textos = prompter.mensajes + prompter.preguntas;
        textos.removeDuplicates();
        for (const QString& m : textos) std::fprintf(stderr, "bench_resumen_sup: %s\n", m.toUtf8().constData());
        state.SkipWithError("the run did not reach its end");
    }
    sqlite3_commit_hook(datos.Conexion().handle(), nullptr, nullptr);
    const Resultado r = resultadoDe(oficina.database);
    const double n = double(state.iterations());
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["first_run_ms"] = primeraMs;
    state.counters["findings"] = double(r.hallazgos.filas.size());
    state.counters["run_commits"] = double(commits) / n;
    state.counters["run_rows_written"] = double(runFilas) / n;
    state.counters["plain_rows_written"] = double(plainFilas) / n;
    state.counters["reads"] = double(lecturas.size());
    state.counters["reference_reads"] = double(referencias.size());
}

}  // namespace

BENCHMARK(BM_ResumenSup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
