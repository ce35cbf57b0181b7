// 1,000 applications with their per-number rows imported from a source database of 5,000 applicants (made from the
// template, with its indexes), each applicant already in the local database, against a plain baseline in the same
// run that per application takes and releases the applicant's lock as the engine does (each a commit of its own)
// and copies the same rows with INSERT ... SELECT from the attached source in one transaction. Reports the ratio of
// the best runs to the baseline's best.
//
// BM_ImportarCopiaSeguridad: the same applications from a backup of that database, as the import window takes them:
// the archive extracted, its database opened as a backup's (its views written again), checked, the whole list of
// its applications read, and the chosen ones imported. Its baseline extracts the archive alike, reads the list with
// one plain query ordered by name, and copies as above.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

#include "admin/copia_seguridad.h"
#include "applications/solicitud.h"
#include "import/importar_base_datos.h"
#include "import/origen_base_datos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "support/bench_support.h"
#include "support/test_env.h"

namespace {

constexpr int kSolicitantesBd = 5000;
constexpr int kImportadas = 1000;

QString cifBd(int i) { return QStringLiteral("%1A").arg(10000000 + i); }

void conectaBd(cClaseDatosADO& datos, const QString& ruta)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(ruta));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
}

void filaBd(cClaseDatosADO& datos, const QString& tabla, const QList<std::pair<QString, QVariant>>& valores)
{
    Bench::comprueba(datos.InicializaTabla(tabla));
    for (const auto& [c, v] : valores) datos.Campo(tabla, c, v);
    Bench::comprueba(datos.Nuevo(tabla, false));
}

void entidadBd(cClaseDatosADO& datos)
{
    filaBd(datos, QStringLiteral("M00ENT"),
           {{QStringLiteral("FENTCODIGO"), QStringLiteral("103010001")},
            {QStringLiteral("FENTVERSION"), QStringLiteral("1450")}});
}

struct OficinaBd {
    QTemporaryDir dir;
    QString origen, local, copiaSeguridad;
    QList<Importar::CandidatoBD> candidatos;

    OficinaBd()
    {
        origen = dir.filePath(QStringLiteral("origen.db3"));
        local = dir.filePath(QStringLiteral("local.db3"));
        Bench::comprueba(Schema::createFile(origen));
        Bench::comprueba(Schema::createFile(local));
        cClaseDatosADO o, l;
        conectaBd(o, origen);
        conectaBd(l, local);
        Bench::comprueba(o.AbrirTransaccion());
        Bench::comprueba(l.AbrirTransaccion());
        entidadBd(o);
        entidadBd(l);
        for (int i = 0; i < kSolicitantesBd; ++i) {
            const QString cif = cifBd(i);
            const QList<std::pair<QString, QVariant>> solicitante = {
                {QStringLiteral("FSOLCIFNIF"), cif},
                {QStringLiteral("FSOLAPELL1"), QStringLiteral("APELLIDO %1").arg(i)},
                {QStringLiteral("FSOLNOMBRE"), QStringLiteral("NOMBRE")},
                {QStringLiteral("FSOLCODPRV"), QStringLiteral("03")}};
            filaBd(o, QStringLiteral("D00SOL"), solicitante);
            filaBd(o, QStringLiteral("D00BSO"),
                   {{QStringLiteral("FBSOCIFNIF"), cif}, {QStringLiteral("FBSOCUENTA"), QStringLiteral("1234567890")}});
            Bench::comprueba(Funciones::InicializaDatosSolicitud(o, cif, 1));
            Bench::comprueba(Solicitudes::InsertaSolicitudNueva(o, QDate(2013, 4, 1)));
            for (int pa = 1; pa <= 3; ++pa) {
                filaBd(o, QStringLiteral("D00PAG"),
                       {{QStringLiteral("FPAGCIFNIF"), cif},
                        {QStringLiteral("FPAGCODSOL"), 1},
                        {QStringLiteral("FPAGNUMIMP"), 1},
                        {QStringLiteral("FPAGNUMPA"), pa},
                        {QStringLiteral("FPAGCODPRD"), QStringLiteral("001")}});
                filaBd(o, QStringLiteral("D00PAC"),
                       {{QStringLiteral("FPACCIFNIF"), cif},
                        {QStringLiteral("FPACCODSOL"), 1},
                        {QStringLiteral("FPACNUMIMP"), 1},
                        {QStringLiteral("FPACNUMPA"), pa},
                        {QStringLiteral("FPACNUMPAC"), 1},
                        {QStringLiteral("FPACSUPSEM"), 1.5}});
            }
            filaBd(o, QStringLiteral("D00ERR"),
                   {{QStringLiteral("FERRCIFNIF"), cif},
                    {QStringLiteral("FERRCODSOL"), 1},
                    {QStringLiteral("FERRCODERR"), 2445}});
            if (i % (kSolicitantesBd / kImportadas) == 0) {
                filaBd(l, QStringLiteral("D00SOL"), solicitante);
                candidatos << Importar::CandidatoBD{cif, QStringLiteral("APELLIDO %1 NOMBRE").arg(i), 1,
                                                    QStringLiteral("S"), false};
            }
        }
        Bench::comprueba(o.ConfirmarTransaccion());
        Bench::comprueba(l.ConfirmarTransaccion());
        if (candidatos.size() != kImportadas) Bench::falla(QStringLiteral("candidates"));
        NullProgress barra;
        const QString carpeta = dir.filePath(QStringLiteral("copia"));
        if (!QDir().mkpath(carpeta) || CopiaSeguridad::Comprime(origen, carpeta, barra))
            Bench::falla(QStringLiteral("backup"));
        copiaSeguridad = QDir(carpeta).filePath(CopiaSeguridad::kFicheroZip);
    }
    QString copia(const QString& nombre) const
    {
        const QString ruta = dir.filePath(nombre);
        QFile::remove(ruta);
        if (!QFile::copy(local, ruta)) Bench::falla(QStringLiteral("copy"));
        return ruta;
    }
};

const OficinaBd& oficinaBd()
{
    if (!QCoreApplication::instance()) TestEnv::setUp();
    static const OficinaBd o;
    return o;
}

// The plain copy's statements, worked out before it is timed: the tables the engine copies, each with every column
// but the Id, which the copy leaves to the database.
struct CopiaPlana {
    cClaseDatosADO datos;
    QList<Importar::TablaImportada> tablas;
    QHash<QString, QString> columnas;

    explicit CopiaPlana(const QString& ruta)
    {
        conectaBd(datos, ruta);
        Error e;
        tablas =
            Importar::TablasImportacion(datos, Importar::TipoImportacionBD::Solicitudes, e) + Importar::TablasTrabajo();
        Bench::comprueba(e);
        for (const Importar::TablaImportada& t : tablas) {
            QStringList c = datos.Conexion().columns(t.tabla);
            c.removeIf([](const QString& n) { return n.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0; });
            columnas.insert(t.tabla, QLatin1Char('"') + c.join(QStringLiteral("\",\"")) + QLatin1Char('"'));
        }
    }

    // Each candidate's rows copied from the source attached as src, under its lock taken and released as the engine
    // does.
    void copia(const QList<Importar::CandidatoBD>& candidatos)
    {
        SqliteDatabase& db = datos.Conexion();
        auto bloqueo = [&](const QString& cif, const QString& valor) {
            Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
            Bench::comprueba(
                db.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ? WHERE FSOLCIFNIF = ?"), {valor, cif}));
            Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        };
        for (const Importar::CandidatoBD& c : candidatos) {
            bloqueo(c.cifNif, QStringLiteral("0001"));
            Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
            for (const Importar::TablaImportada& t : tablas) {
                const QString cif = t.columnaCif();
                if (t.familia == Importar::FamiliaTabla::Numero) {
                    Bench::comprueba(db.exec(
                        QStringLiteral(
                            "INSERT INTO main.\"%1\" (%4) SELECT %4 FROM src.\"%1\" WHERE \"%2\" = ? AND \"%3\" = ?")
                            .arg(t.tabla, cif, t.columnaNumero(false), columnas.value(t.tabla)),
                        {c.cifNif, c.numero}));
                } else {
                    Bench::comprueba(db.exec(
                        QStringLiteral("DELETE FROM main.\"%1\" WHERE \"%2\" = ?").arg(t.tabla, cif), {c.cifNif}));
                    Bench::comprueba(db.exec(
                        QStringLiteral("INSERT INTO main.\"%1\" (%3) SELECT %3 FROM src.\"%1\" WHERE \"%2\" = ?")
                            .arg(t.tabla, cif, columnas.value(t.tabla)),
                        {c.cifNif}));
                }
            }
            Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
            bloqueo(c.cifNif, QString());
        }
    }
};

// The same database work at its plainest.
double importacionPlanaBd(const OficinaBd& o, const QString& ruta)
{
    CopiaPlana plana(ruta);
    Bench::comprueba(plana.datos.Conexion().exec(QStringLiteral("ATTACH DATABASE ? AS src"), {o.origen}));
    QElapsedTimer reloj;
    reloj.start();
    plana.copia(o.candidatos);
    return reloj.nsecsElapsed() / 1e6;
}

// The candidates imported, each selected, from the open source; the milliseconds since the clock started.
double importa(cClaseDatosADO& datos, Bench::SilentPrompter& p, cClaseDatosDAO& origen,
               const QList<Importar::CandidatoBD>& candidatos, const QElapsedTimer& reloj)
{
    NullProgress barra;
    QList<int> seleccion;
    for (int i = 1; i <= candidatos.size(); ++i) seleccion << i;
    const bool hecho = Importar::ImportarBaseDatos(datos, p, barra, candidatos, seleccion, origen,
                                                   Importar::TipoImportacionBD::Solicitudes);
    const double ms = reloj.nsecsElapsed() / 1e6;
    if (!hecho || p.errores) Bench::falla(QStringLiteral("import"));
    if (datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt() != 3 * kImportadas)
        Bench::falla(QStringLiteral("rows imported"));
    return ms;
}

double importacionBd(const OficinaBd& o, const QString& ruta)
{
    cClaseDatosADO datos;
    conectaBd(datos, ruta);
    Bench::SilentPrompter p;
    QElapsedTimer reloj;
    reloj.start();
    cClaseDatosDAO origen;
    Bench::comprueba(Importar::AbreOrigenBD(datos, o.origen, true, origen));
    return importa(datos, p, origen, o.candidatos, reloj);
}

// The backup's import at its plainest: the same extraction, the list of the source's applications in one query
// ordered as the window lists them, and the same copy.
double importacionCopiaPlana(const OficinaBd& o, const QString& ruta, const QString& extraida)
{
    CopiaPlana plana(ruta);
    NullProgress barra;
    QElapsedTimer reloj;
    reloj.start();
    if (CopiaSeguridad::Descomprime(o.copiaSeguridad, extraida, barra)) Bench::falla(QStringLiteral("extract"));
    SqliteDatabase& db = plana.datos.Conexion();
    Bench::comprueba(db.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {extraida}));
    Error e;
    SqliteStatement lista = db.prepare(
        QStringLiteral(
            "SELECT s.FSOLCIFNIF, ifnull(s.FSOLAPELL1, '') || ' ' || ifnull(s.FSOLAPELL2, '') || ' ' || "
            "ifnull(s.FSOLNOMBRE, '') AS nombre, d.FDECCODSOL, s.FSOLCODENT, e2.FDE2ESTPAC, e1.FDE1SUPERFI, "
            "e1.FDE1GANADE, d.FDECSOLPAC, d.FDECSOLAMB, e1.FDE1CONIC, e1.FDE1SOLOCAL, e1.FDE1MODIFI, e1.FDE1COMREM, "
            "i.FIMPPRODEC, s.FSOLCODPRV, e2.FDE2DC, e2.FDE2REMPAC FROM src.D00SOL s JOIN src.D00DEC d ON "
            "d.FDECCIFNIF = s.FSOLCIFNIF LEFT JOIN src.D00DE1 e1 ON e1.FDE1CIFNIF = d.FDECCIFNIF AND e1.FDE1CODSOL = "
            "d.FDECCODSOL LEFT JOIN src.D00DE2 e2 ON e2.FDE2CIFNIF = d.FDECCIFNIF AND e2.FDE2CODSOL = d.FDECCODSOL "
            "LEFT JOIN src.D00IMP i ON i.FIMPCIFNIF = d.FDECCIFNIF AND i.FIMPCODSOL = d.FDECCODSOL ORDER BY nombre "
            "COLLATE ESPANOL, d.FDECCODSOL, d.rowid"),
        &e);
    Bench::comprueba(e);
    int filas = 0;
    while (lista.step() == SQLITE_ROW) {
        for (int c = 0; c < lista.columnCount(); ++c) (void)lista.column(c);
        ++filas;
    }
    if (filas != kSolicitantesBd) Bench::falla(QStringLiteral("list"));
    lista = SqliteStatement();
    plana.copia(o.candidatos);
    return reloj.nsecsElapsed() / 1e6;
}

// The backup's import as the window runs it.
double importacionCopia(const OficinaBd& o, const QString& ruta, const QString& extraida)
{
    cClaseDatosADO datos;
    conectaBd(datos, ruta);
    Bench::SilentPrompter p;
    NullProgress barra;
    QSet<QString> elegidos;
    for (const Importar::CandidatoBD& c : o.candidatos) elegidos.insert(c.cifNif);
    QElapsedTimer reloj;
    reloj.start();
    if (Importar::ExtraeCopiaSeguridad(o.copiaSeguridad, extraida, barra)) Bench::falla(QStringLiteral("extract"));
    cClaseDatosDAO origen;
    Bench::comprueba(Importar::AbreCopiaSeguridad(datos, extraida, origen, barra));
    Error e;
    if (!Importar::CompruebaOrigen(datos, origen, p, e)) Bench::falla(QStringLiteral("source"));
    const QList<Importar::FilaPrecarga> filas = Importar::PrecargaImportar(datos, origen, barra, e);
    Bench::comprueba(e);
    if (std::count_if(filas.begin(), filas.end(), [](const Importar::FilaPrecarga& f) {
            return f.candidato.tipo == QLatin1String("S");
        }) != kSolicitantesBd)
        Bench::falla(QStringLiteral("list"));
    // The clerk selects the chosen applicants' rows.
    QList<Importar::CandidatoBD> candidatos;
    for (const Importar::FilaPrecarga& f : filas)
        if (elegidos.contains(f.candidato.cifNif)) candidatos << f.candidato;
    return importa(datos, p, origen, candidatos, reloj);
}

// The program's run and its plain baseline, each on a fresh copy of the local database; the best of each.
void mide(benchmark::State& state, const std::function<double(const QString& ruta)>& plana,
          const std::function<double(const QString& ruta)>& motor)
{
    const OficinaBd& o = oficinaBd();
    double mejor = 1e300, mejorPlana = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        mejorPlana = std::min(mejorPlana, plana(o.copia(QStringLiteral("plana.db3"))));
        const QString ruta = o.copia(QStringLiteral("motor.db3"));
        state.ResumeTiming();
        const double ms = motor(ruta);
        mejor = std::min(mejor, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["ratio"] = mejor / mejorPlana;
    state.counters["ms"] = mejor;
    state.counters["plain_ms"] = mejorPlana;
}

void BM_ImportarBaseDatos(benchmark::State& state)
{
    const OficinaBd& o = oficinaBd();
    mide(
        state, [&](const QString& ruta) { return importacionPlanaBd(o, ruta); },
        [&](const QString& ruta) { return importacionBd(o, ruta); });
}

void BM_ImportarCopiaSeguridad(benchmark::State& state)
{
    const OficinaBd& o = oficinaBd();
    const QString extraida = o.dir.filePath(QStringLiteral("extraida.db3"));
    mide(
        state, [&](const QString& ruta) { return importacionCopiaPlana(o, ruta, extraida); },
        [&](const QString& ruta) { return importacionCopia(o, ruta, extraida); });
}

}  // namespace

BENCHMARK(BM_ImportarBaseDatos)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportarCopiaSeguridad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
