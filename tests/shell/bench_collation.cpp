// 20,000 applicant names sorted by SQLite with the Spanish collation, against the same sort in binary order
// ("ratio" = the collation's time over the binary sort's).
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "shell/db/sqlite.h"

namespace {

// Fills a temporary database once with made-up names, then on every iteration times two complete
// sorted reads of it, first in binary order and then with COLLATE ESPANOL. Only the second is the
// iteration's manual time; the first goes into the counters.
constexpr int kNombres = 20000;

struct Nombres {
    // Declared before db, so it is destroyed after it: the folder outlives the connection to the
    // file inside.
    QTemporaryDir dir;
    SqliteDatabase db;

    Nombres()
    {
        if (db.open(dir.filePath(QStringLiteral("nombres.db3")), SqliteDatabase::Mode::Create) ||
            db.execScript(QStringLiteral("CREATE TABLE n (v TEXT); BEGIN;")))
            std::abort();
        const QStringList apellidos{QStringLiteral("GARCÍA"), QStringLiteral("Álvarez"), QStringLiteral("ÑÚÑEZ"),
                                    QStringLiteral("nuñez"),  QStringLiteral("PÉREZ"),   QStringLiteral("ZAPATA"),
                                    QStringLiteral("D'ORS"),  QStringLiteral("alonso"),  QStringLiteral("MUÑOZ")};
        SqliteStatement st = db.prepare(QStringLiteral("INSERT INTO n VALUES (?)"));
        for (int i = 0; i < kNombres; ++i) {
            // The two surname indexes give 81 pairs and the number makes each name distinct: i =
            // 12 gives "nuñez Álvarez NOMBRE 12".
            if (st.bindAll({apellidos[i % 9] + QLatin1Char(' ') + apellidos[(i / 9) % 9] +
                            QStringLiteral(" NOMBRE %1").arg(i)}) ||
                st.execute())
                std::abort();
            st.reset();
        }
        if (db.execScript(QStringLiteral("COMMIT;"))) std::abort();
    }

    double ordena(const QString& sql)
    {
        QElapsedTimer reloj;
        reloj.start();
        SqliteStatement st = db.prepare(sql);
        int filas = 0;
        while (st.step() == SQLITE_ROW) ++filas;
        // A failed step also ends the loop above, so the count tells an error from a complete
        // sort.
        if (filas != kNombres) std::abort();
        // In seconds, the unit SetIterationTime takes.
        return reloj.nsecsElapsed() / 1e9;
    }
};

void BM_OrdenEspanol(benchmark::State& state)
{
    // Static, so the rows are inserted once, before either sort is timed.
    static Nombres n;
    double binario = 0, espanol = 0;
    for (auto _ : state) {
        binario += n.ordena(QStringLiteral("SELECT v FROM n ORDER BY v"));
        const double t = n.ordena(QStringLiteral("SELECT v FROM n ORDER BY v COLLATE ESPANOL"));
        espanol += t;
        state.SetIterationTime(t);
    }
    state.counters["binary_ms"] = binario * 1000 / double(state.iterations());
    state.counters["ratio"] = binario > 0 ? espanol / binario : 0;
}

}  // namespace

BENCHMARK(BM_OrdenEspanol)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
