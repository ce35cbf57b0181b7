// Inserts and keyed reads through the data-access class against a plain prepared-statement loop over the same
// table in the same run; the "ratio" counter is class time over plain time.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "shell/cclasedatosado.h"

namespace {

constexpr int kRows = 100000;

const char* const kSchema =
    "CREATE TABLE T (Id INTEGER, Texto VARCHAR(30), Importe DOUBLE, Numero INTEGER, Alta DATE, "
    "Usuario VARCHAR(10), Fecha_Modificacion VARCHAR(19), Bloqueo VARCHAR(10));"
    "CREATE UNIQUE INDEX T_Id ON T (Id);";

struct Database {
    QTemporaryDir dir;
    QString path;
    Database()
    {
        path = dir.filePath(QStringLiteral("bench.db3"));
        SqliteDatabase db;
        if (db.open(path, SqliteDatabase::Mode::Create) || db.execScript(QString::fromLatin1(kSchema)))
            std::abort();
    }
    SqliteDatabase open() const
    {
        SqliteDatabase db;
        if (db.open(path) || db.applySharedFileSettings()) std::abort();
        return db;
    }
};

void report(benchmark::State& state, double classMs, double plainMs)
{
    state.counters["class_ms"] = classMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? classMs / plainMs : 0;
}

// The plain loop: one prepared INSERT, values bound, in one transaction.
double plainInserts(SqliteDatabase& db)
{
    QElapsedTimer timer;
    timer.start();
    if (db.exec(QStringLiteral("BEGIN IMMEDIATE"))) std::abort();
    SqliteStatement st = db.prepare(QStringLiteral(
        "INSERT INTO T (Id, Texto, Importe, Numero, Usuario, Fecha_Modificacion) VALUES (?, ?, ?, ?, ?, ?)"));
    const QString user = QStringLiteral("0001");
    const QString stamp = DataAccess::stampText(QDateTime::currentDateTime());
    for (int i = 0; i < kRows; ++i) {
        if (st.bindAll({qint64(i + 1) * 100, QStringLiteral("fila"), 1.25 * i, i, user, stamp}) || st.execute())
            std::abort();
        st.reset();
    }
    if (db.exec(QStringLiteral("COMMIT"))) std::abort();
    return timer.nsecsElapsed() / 1e6;
}

double classInserts(cClaseDatosADO& datos)
{
    QElapsedTimer timer;
    timer.start();
    if (datos.AbrirTransaccion()) std::abort();
    const QString table = QStringLiteral("T");
    for (int i = 0; i < kRows; ++i) {
        datos.Campo(table, QStringLiteral("Texto"), QStringLiteral("fila"));
        datos.Campo(table, QStringLiteral("Importe"), 1.25 * i);
        datos.Campo(table, QStringLiteral("Numero"), i);
        if (datos.Nuevo(table, false)) std::abort();
    }
    if (datos.ConfirmarTransaccion()) std::abort();
    return timer.nsecsElapsed() / 1e6;
}

void BM_Nuevo(benchmark::State& state)
{
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        Database d;
        SqliteDatabase plain = d.open();
        plainMs += plainInserts(plain);
        if (plain.exec(QStringLiteral("DELETE FROM T"))) std::abort();
        cClaseDatosADO datos;
        datos.Conexion(d.open());
        datos.Usuario(QStringLiteral("0001"));
        const double ms = classInserts(datos);
        classMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

void BM_LeerFila(benchmark::State& state)
{
    Database d;
    {
        SqliteDatabase db = d.open();
        plainInserts(db);
    }
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        SqliteDatabase plain = d.open();
        QElapsedTimer timer;
        timer.start();
        SqliteStatement st = plain.prepare(QStringLiteral("SELECT * FROM T WHERE Id=?"));
        QVariantList row;
        for (int i = 0; i < kRows; ++i) {
            if (st.bindAll({qint64(i + 1) * 100})) std::abort();
            if (st.step() != SQLITE_ROW) std::abort();
            row.clear();
            for (int c = 0; c < st.columnCount(); ++c) row.append(st.column(c));
            st.reset();
        }
        plainMs += timer.nsecsElapsed() / 1e6;

        cClaseDatosADO datos;
        datos.Conexion(d.open());
        timer.restart();
        Error e;
        const QString table = QStringLiteral("T");
        const QString where = QStringLiteral("Id=?");
        for (int i = 0; i < kRows; ++i) {
            if (!datos.LeerFila(table, where, {qint64(i + 1) * 100}, e)) std::abort();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        classMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

}  // namespace

BENCHMARK(BM_Nuevo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerFila)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
