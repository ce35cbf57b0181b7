// The first start of this release on an office that the release of own level 11 made: start-up upgrades it before
// the log-on (the table of the remittances' copies, the lines of a crop's only variety, one applicant's queries and
// their indexes). Offices of 5,000 and 20,000 applications grown from a model application the program made (20
// parcels of crops with several varieties, none and one, most of one, on enclosures of their own), a quarter closed
// and a quarter prepared; one in fifty carries its line of crop 210 with the variety "..." as the MS-DOS-style window
// saved it.
// The first start is timed as a whole process up to the main window (the log-on answered). The baseline does the
// same: the same upgrade by plain SQL statements on another copy of the office in one transaction (the template's
// missing table and indexes, its rewritten views, the lines' variety in one pass), plus the start of the upgraded
// office, which has nothing left to upgrade. "ratio" = first start over that baseline.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "shell/db/sqlite.h"
#include "shell/session/passwords.h"
#include "shell/session/puesto_captura.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "consultas_anteriores.h"
#include "inicio_proceso.h"
#include "support/bench_support.h"
#include "support/bench_ventanas.h"
#include "support/copias_solicitud.h"
#include "support/solicitudes_impresion.h"

namespace {

const bool kAplicacionArranque = Bench::AplicacionVentanas("bench_shell");

// The level of the release before this one's last change.
constexpr int kNivelOficinaAnterior = 11;

// The model's parcels after the three of the area declaration of the form reports: crop, variety and enclosures.
struct ParcelaArranque {
    const char* producto;
    const char* variedad;
    int recintos;
};
constexpr ParcelaArranque kParcelasArranque[] = {
    {"210", "000", 2}, {"105", "100", 1}, {"081", "189", 3}, {"101", "", 1},    {"081", "189", 2}, {"044", "", 1},
    {"004", "", 1},    {"040", "000", 1}, {"060", "000", 2}, {"086", "000", 1}, {"102", "000", 1}, {"111", "100", 1},
    {"122", "000", 1}, {"237", "000", 1}, {"083", "001", 2}, {"210", "000", 1}, {"105", "100", 1},
};

// The crops whose variety table holds one code, and a line of one whose variety that table lacks, in an
// application not closed: the work of the lines' upgrade, as plain SQL.
const QString kUnicasArranque = QStringLiteral(
    "WITH unicas (cultivo, variedad) AS (SELECT v.FVARCODPRD, max(v.FVARCODIGO) FROM M00VAR v WHERE "
    "ifnull(v.FVARCODIGO, '') <> '000' OR NOT EXISTS (SELECT 1 FROM M00VAR s WHERE s.FVARCODPRD = v.FVARCODPRD AND "
    "s.FVARCODIGO = '...') GROUP BY v.FVARCODPRD HAVING count(DISTINCT v.FVARCODIGO) = 1 AND count(v.FVARCODIGO) = "
    "count(*) AND max(v.FVARCODIGO) <> '') ");
const QString kPerdidasArranque = QStringLiteral(
    "D00PAG.FPAGCODPRD IN (SELECT cultivo FROM unicas) AND NOT (D00PAG.FPAGCODVAR IS NOT NULL AND (D00PAG.FPAGCODPRD, "
    "D00PAG.FPAGCODVAR) IN (SELECT FVARCODPRD, FVARCODIGO FROM M00VAR WHERE FVARCODPRD IS NOT NULL AND FVARCODIGO IS "
    "NOT NULL)) AND NOT EXISTS (SELECT 1 FROM D00DE2 WHERE FDE2CIFNIF = D00PAG.FPAGCIFNIF AND FDE2CODSOL = "
    "D00PAG.FPAGCODSOL AND FDE2ESTPAC >= 2)");

// What the upgrade must leave the same in the program's run and the baseline's: the schema, the lines' crops and
// varieties, the applications' states and the level.
QStringList resultadoArranque(const QString& ruta)
{
    SqliteDatabase db = Bench::AbreBase(ruta);
    QStringList out;
    for (const char* sql :
         {"SELECT type, name, sql FROM sqlite_master ORDER BY type, name",
          "SELECT FPAGCODPRD, FPAGCODVAR, count(*) FROM D00PAG GROUP BY 1, 2 ORDER BY 1, 2",
          "SELECT FDE2ESTPAC, count(*) FROM D00DE2 GROUP BY 1 ORDER BY 1", "SELECT FNIVNIVEL FROM M00NIV"}) {
        Error e;
        SqliteStatement st = db.prepare(QLatin1String(sql), &e);
        Bench::comprueba(e);
        while (st.step() == SQLITE_ROW) {
            QStringList fila;
            for (int i = 0; i < st.columnCount(); ++i) fila << st.column(i).toString();
            out << fila.join(QLatin1Char('|'));
        }
    }
    return out;
}

// An office of the earlier release: its database folder (the incidences database beside the database), the copy
// that each run starts from, and the settings that point the program at the folder.
struct OficinaArranque {
    QTemporaryDir dir;
    QString datos = dir.filePath(QStringLiteral("datos"));
    QString base = QDir(datos).filePath(QStringLiteral("surcano.db3"));
    QString pristina = dir.filePath(QStringLiteral("nivel11.db3"));
    QProcessEnvironment entorno;

    explicit OficinaArranque(int solicitudes)
    {
        QDir().mkpath(datos);
        OficinaImpresion o;
        Funciones::PuestoCaptura puesto{QStringLiteral("203100001"), QStringLiteral("OFICINA"),
                                        QStringLiteral("RESPONSABLE"), QStringLiteral("12345678Z"),
                                        QStringLiteral("JEFE")};
        Bench::comprueba(Funciones::GuardaPuestoCaptura(o.datos, puesto));
        o.declaracionPac();
        int numero = 3;
        for (const ParcelaArranque& p : kParcelasArranque) {
            ++numero;
            QList<OficinaImpresion::LineaParcela> lineas;
            for (int r = 1; r <= p.recintos; ++r)
                lineas << OficinaImpresion::LineaParcela{OficinaImpresion::recinto(3, numero, r, 2), 1.5};
            if (!o.guardaParcela(OficinaImpresion::kPersona, 1, 1, numero, QLatin1String(p.producto),
                                 QLatin1String(p.variedad), lineas, QStringLiteral("R")))
                Bench::falla(QStringLiteral("parcel of crop %1: %2")
                                 .arg(QLatin1String(p.producto), o.prompter.texts().join(QStringLiteral(" | "))));
        }
        QString destino = pristina;
        Bench::comprueba(o.datos.Conexion().exec(
            QStringLiteral("VACUUM INTO '%1'").arg(destino.replace(QLatin1Char('\''), QStringLiteral("''")))));
        if (!QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"),
                         QDir(datos).filePath(QStringLiteral("Incidencias.mdb"))))
            Bench::falla(QStringLiteral("no incidences database"));

        SqliteDatabase db = Bench::AbreBase(pristina);
        Error e;
        const int hay = db.scalar(QStringLiteral("SELECT count(*) FROM D00DEC"), {}, &e).toInt();
        Bench::comprueba(e);
        Bench::CopiaSolicitud(db, OficinaImpresion::kPersona, 1, 1, solicitudes - hay, true);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM D00DEC")).toInt() != solicitudes)
            Bench::falla(QStringLiteral("the office does not hold %1 applications").arg(solicitudes));
        // Copy k of the model, from its NIF.
        const QString copia =
            QStringLiteral("(CAST(substr(%2, 1, 8) AS INTEGER) - %1)").arg(Bench::NifCopia(0).left(8).toInt());
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        Bench::comprueba(
            db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = CASE %1 % 4 WHEN 0 THEN 2 WHEN 1 THEN 1 "
                                   "ELSE 0 END WHERE %1 > 0")
                        .arg(copia.arg(QStringLiteral("FDE2CIFNIF")))));
        Bench::comprueba(
            db.exec(QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = '...' WHERE FPAGCODPRD = '210' AND %1 > "
                                   "0 AND %1 % 50 = 3")
                        .arg(copia.arg(QStringLiteral("FPAGCIFNIF")))));
        // The queries and indexes of that release, no table of the remittances' copies, its level.
        ConsultasAnteriores::Restaura(db, QStringLiteral("0001"));
        Bench::comprueba(db.exec(QStringLiteral("DROP TABLE M00CTM")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {kNivelOficinaAnterior}));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1450'")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE M00USU SET FUSUPASS = ? WHERE FUSUCODIGO = '0001'"),
                                 {Passwords::hash(QStringLiteral("clave"))}));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        db.close();

        entorno = InicioProceso::Entorno(dir.path(), datos);
    }

    // The office's database as the earlier release left it, at `ruta`.
    void copiaPristina(const QString& ruta) const
    {
        QFile::remove(ruta);
        if (!QFile::copy(pristina, ruta)) Bench::falla(QStringLiteral("cannot copy the office's database"));
    }

    // One start of the program up to its main window, in milliseconds.
    double arranca() const
    {
        static int n = 0;
        return InicioProceso::Corre(
            entorno, {QStringLiteral("surcano-arranque-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n),
                      QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave")});
    }
};

// The same upgrade by plain statements, in one transaction: what the template has and the office lacks or has
// otherwise (a table, an index, a view), and the lines' variety.
double actualizacionSimpleMs(const QString& ruta)
{
    SqliteDatabase plantilla;
    Bench::comprueba(
        plantilla.open(QStringLiteral(SURCANO_SHARE_DIR "/surcano.db3"), SqliteDatabase::Mode::ExistingReadOnly));
    SqliteDatabase db = Bench::AbreBase(ruta);
    const auto objetos = [](SqliteDatabase& d) {
        QList<QStringList> out;
        Error e;
        SqliteStatement st = d.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT "
                                                      "NULL ORDER BY rowid"),
                                       &e);
        Bench::comprueba(e);
        while (st.step() == SQLITE_ROW)
            out << QStringList{st.column(0).toString(), st.column(1).toString(), st.column(2).toString()};
        return out;
    };
    const QList<QStringList> deLaPlantilla = objetos(plantilla);
    QHash<QString, QString> actuales;
    for (const QStringList& o : objetos(db)) actuales.insert(o[1], o[2]);

    QElapsedTimer reloj;
    reloj.start();
    Bench::comprueba(db.execScript(QStringLiteral("BEGIN IMMEDIATE")));
    for (const char* tipo : {"table", "index", "view"}) {
        for (const QStringList& o : deLaPlantilla) {
            if (o[0] != QLatin1String(tipo) || actuales.value(o[1]) == o[2]) continue;
            // A table or an index of that name stays as it is: the upgrade rewrites only views.
            if (o[0] != QLatin1String("view") && actuales.contains(o[1])) continue;
            if (o[0] == QLatin1String("view") && actuales.contains(o[1]))
                Bench::comprueba(db.exec(QStringLiteral("DROP VIEW \"%1\"").arg(o[1])));
            Bench::comprueba(db.exec(o[2]));
        }
        if (QLatin1String(tipo) == QLatin1String("table")) {
            Bench::comprueba(db.exec(kUnicasArranque +
                                     QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0 WHERE FDE2ESTPAC = 1 AND EXISTS "
                                                    "(SELECT 1 FROM D00PAG WHERE FPAGCIFNIF = D00DE2.FDE2CIFNIF AND "
                                                    "FPAGCODSOL = D00DE2.FDE2CODSOL AND ") +
                                     kPerdidasArranque + QLatin1Char(')')));
            Bench::comprueba(db.exec(kUnicasArranque +
                                     QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = (SELECT variedad FROM unicas WHERE "
                                                    "cultivo = D00PAG.FPAGCODPRD) WHERE ") +
                                     kPerdidasArranque));
        }
    }
    Bench::comprueba(db.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {Funciones::NivelPropioPrograma()}));
    Bench::comprueba(db.execScript(QStringLiteral("COMMIT")));
    return reloj.nsecsElapsed() / 1e6;
}

void BM_PrimerArranqueTrasActualizar(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    OficinaArranque oficina(solicitudes);
    const QString simple = oficina.dir.filePath(QStringLiteral("simple.db3"));
    double primero = 0, actual = 0, simpleMs = 0;
    for (auto _ : state) {
        oficina.copiaPristina(oficina.base);
        const double ms = oficina.arranca();
        state.SetIterationTime(ms / 1000.0);
        primero += ms;
        oficina.copiaPristina(simple);
        simpleMs += actualizacionSimpleMs(simple);
        actual += oficina.arranca();
    }
    // The program's upgrade and the plain one leave the same database, and the lines saved with "..." in the
    // applications not closed have their crop's variety.
    const QStringList resultado = resultadoArranque(oficina.base);
    if (resultado != resultadoArranque(simple))
        Bench::falla(QStringLiteral("the start-up's upgrade and the plain one differ"));
    if (std::any_of(resultado.begin(), resultado.end(),
                    [](const QString& fila) { return fila.startsWith(QLatin1String("210|...|")); }) ||
        resultado.last() != QString::number(Funciones::NivelPropioPrograma()))
        Bench::falla(QStringLiteral("the start-up did not upgrade the office"));
    const double n = double(state.iterations());
    state.counters["first_start_ms"] = primero / n;
    state.counters["current_start_ms"] = actual / n;
    state.counters["plain_upgrade_ms"] = simpleMs / n;
    state.counters["ratio"] = primero / (actual + simpleMs);
}
BENCHMARK(BM_PrimerArranqueTrasActualizar)
    ->ArgName("applications")
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
