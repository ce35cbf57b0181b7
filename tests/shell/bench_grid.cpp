// The applicant list of 50,000 rows: loading it from its named query into the grid, against reading the same rows
// with a plain prepared statement in the same run ("ratio" = grid load time over plain read time), and scrolling
// it from top to bottom. The grid's widgets are counted before and after loading: rows are painted, not built.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/interaction.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"
#include "support/bench_ventanas.h"
#include "support/test_env.h"

namespace {

// Builds one database of applicants, shared by both cases, and puts the named query's result into
// a DataGrid. The first case alternates plainRead with CargaDatosGridEx, then checks the row
// counts, counts the widgets again and times the scrolling on the grid left by the last load. The
// second loads once and times only the grouping.
constexpr int kRows = 50000;

// Evaluated during static initialisation, before any benchmark runs, because widgets cannot be
// created without a QApplication.
const bool kApplication = Bench::AplicacionVentanas("bench_grid");

// The rows are written through the test database's connection and committed before datos opens its
// own, since a second connection sees only committed rows.
struct Applicants {
    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;
    Applicants()
    {
        SqliteDatabase& db = t.db();
        if (db.exec(QStringLiteral("BEGIN"))) std::abort();
        SqliteStatement st = db.prepare(QStringLiteral(
            "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLCODPRV, FSOLCODMUN, "
            "FSOLNUMEXP, Usuario) VALUES (?, ?, ?, ?, ?, '03', ?, ?, '0001')"));
        const QStringList surnames{QStringLiteral("GARCIA"), QStringLiteral("PEREZ"),   QStringLiteral("LOPEZ"),
                                   QStringLiteral("MARTIN"), QStringLiteral("SANCHEZ"), QStringLiteral("D'ORS")};
        for (int i = 0; i < kRows; ++i) {
            // For i = 8: Id 9, "00000008A", LOPEZ, PEREZ, "NOMBRE 8", municipality "003" and
            // "EXP8". Municipalities take three values, which gives the grouping case something to
            // group.
            if (st.bindAll({i + 1, QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0')), surnames[i % 6],
                            surnames[(i / 6) % 6], QStringLiteral("NOMBRE %1").arg(i),
                            QStringLiteral("00%1").arg(1 + i % 3), QStringLiteral("EXP%1").arg(i)}) ||
                st.execute())
                std::abort();
            st.reset();
        }
        if (db.exec(QStringLiteral("COMMIT"))) std::abort();
        SqliteDatabase own;
        if (own.open(t.path()) || own.applySharedFileSettings()) std::abort();
        datos.Conexion(std::move(own));
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        datos.ParamQuery(QStringLiteral("[Usu]"), QStringLiteral("%"));
    }
};

// Both cases call this first, outside their timers. plainRead calls it while its timer runs, so
// the object must already exist by then.
Applicants& applicants()
{
    static Applicants a;
    return a;
}

const QString kQuery = QStringLiteral("[Mantenimiento de Solicitantes]");

// The plain read: the same text prepared and stepped, every value taken into rows held in memory.
double plainRead(int& rows)
{
    QElapsedTimer timer;
    timer.start();
    // A local copy, so kQuery stays the same for the next load.
    QString name = kQuery;
    SqliteStatement st = applicants().datos.Conexion().prepare(Funciones::DameConsulta(name, QStringLiteral("0001")));
    const int columns = st.columnCount();
    QList<QVariantList> out;
    // 100 is SQLITE_ROW. Any other result ends the loop, an error included, which the caller
    // notices by the number of rows.
    while (st.step() == 100) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row << st.column(c);
        out << row;
    }
    rows = static_cast<int>(out.size());
    return timer.nsecsElapsed() / 1e6;
}

// The order matters: BM_GroupTwoLevels names columns by position, where 3 is Municipio and 4 is
// Provincia. The texts go through fromUtf8 because some have accented letters.
QList<GridColumn> columns()
{
    QList<GridColumn> out;
    for (const char* c :
         {"CIF/NIF", "Solicitante", "FSOLNUMEXP", "Municipio", "Provincia", "Banco", "Cónyuge", "Nº de solicitudes"})
        out << GridColumn(QString::fromUtf8(c), QString::fromUtf8(c), 1800);
    return out;
}

void BM_CargaDatosGridEx(benchmark::State& state)
{
    Applicants& a = applicants();
    DataGrid grid;
    grid.setColumns(columns());
    grid.resize(1000, 700);
    grid.show();
    // Lets the grid finish showing itself, so widgets created at that moment are in the first
    // count and not blamed on the loading.
    QApplication::processEvents();
    const int widgetsBefore = static_cast<int>(grid.findChildren<QWidget*>().size());
    double gridMs = 0, plainMs = 0;
    int rows = 0, plainRows = 0;
    for (auto _ : state) {
        plainMs += plainRead(plainRows);
        QElapsedTimer timer;
        timer.start();
        QString name = kQuery;
        int columnCount = 0;
        Funciones::RowArray data;
        if (!Funciones::CargaDatosGridEx(&grid, name, rows, columnCount, data, a.datos, a.prompter)) std::abort();
        const double ms = timer.nsecsElapsed() / 1e6;
        gridMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    // Both counts are overwritten by each iteration, so this checks the last one. A short read on
    // either side would make the ratio meaningless.
    if (rows != kRows || plainRows != kRows) std::abort();
    QApplication::processEvents();
    const int widgetsAfter = static_cast<int>(grid.findChildren<QWidget*>().size());

    // Top to bottom in 200 steps, each painted.
    QScrollBar* bar = grid.view()->verticalScrollBar();
    QElapsedTimer timer;
    timer.start();
    constexpr int kSteps = 200;
    // Includes both ends, hence 201 positions and the division by kSteps + 1 below. With a maximum
    // of 40,000, each step moves 200.
    for (int i = 0; i <= kSteps; ++i) {
        bar->setValue(bar->maximum() * i / kSteps);
        // repaint draws at once; update would only queue the painting, and several steps could be
        // merged into one.
        grid.view()->viewport()->repaint();
    }
    const double scrollMs = timer.nsecsElapsed() / 1e6;

    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    // Averages per iteration, while the ratio comes from the sums.
    state.counters["grid_ms"] = gridMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["ratio"] = plainMs > 0 ? gridMs / plainMs : 0;
    state.counters["widgets_before"] = widgetsBefore;
    state.counters["widgets_after"] = widgetsAfter;
    state.counters["scroll_ms_per_page"] = scrollMs / (kSteps + 1);
}

// Grouping the loaded list by province and then municipality, as a user drags the two headings to the group box.
void BM_GroupTwoLevels(benchmark::State& state)
{
    Applicants& a = applicants();
    DataGrid grid;
    grid.setColumns(columns());
    QString name = kQuery;
    int rows = 0, columnCount = 0;
    Funciones::RowArray data;
    // Loaded once, before the loop. This grid is never shown, so the times hold no painting on
    // screen.
    if (!Funciones::CargaDatosGridEx(&grid, name, rows, columnCount, data, a.datos, a.prompter)) std::abort();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Province first, as the outer level, then municipality inside it.
        grid.addGroup(4);
        grid.addGroup(3);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        // Not timed: it returns the grid to no groups for the next iteration. The inner group goes
        // first, so the outer one is still number 0.
        grid.removeGroup(1);
        grid.removeGroup(0);
    }
}

}  // namespace

BENCHMARK(BM_CargaDatosGridEx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupTwoLevels)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
