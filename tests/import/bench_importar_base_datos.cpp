// 1,000 applications with their per-number rows imported from a source database of 5,000 applicants (made from the
// template, with its indexes), each applicant already in the local database, against a plain baseline in the same
// run that per application takes and releases the applicant's lock as the engine does (each a commit of its own)
// and copies the same rows with INSERT ... SELECT from the attached source in one transaction. Reports the ratio of
// the best runs to the baseline's best.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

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
    QString origen, local;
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

// The same database work at its plainest.
double importacionPlanaBd(const OficinaBd& o, const QString& ruta)
{
    cClaseDatosADO datos;
    conectaBd(datos, ruta);
    Error e;
    const QList<Importar::TablaImportada> tablas =
        Importar::TablasImportacion(datos, Importar::TipoImportacionBD::Solicitudes, e);
    Bench::comprueba(e);
    SqliteDatabase& db = datos.Conexion();
    Bench::comprueba(db.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {o.origen}));
    // Every column but the Id, which the copy leaves to the database.
    QHash<QString, QString> columnas;
    for (const Importar::TablaImportada& t : tablas + Importar::TablasTrabajo()) {
        QStringList c = db.columns(t.tabla);
        c.removeIf([](const QString& n) { return n.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0; });
        columnas.insert(t.tabla, QLatin1Char('"') + c.join(QStringLiteral("\",\"")) + QLatin1Char('"'));
    }
    QElapsedTimer reloj;
    reloj.start();
    auto bloqueo = [&](const QString& cif, const QString& valor) {
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ? WHERE FSOLCIFNIF = ?"), {valor, cif}));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    };
    for (const Importar::CandidatoBD& c : o.candidatos) {
        bloqueo(c.cifNif, QStringLiteral("0001"));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        for (const Importar::TablaImportada& t : tablas + Importar::TablasTrabajo()) {
            const QString cif = t.columnaCif();
            if (t.familia == Importar::FamiliaTabla::Numero) {
                Bench::comprueba(db.exec(
                    QStringLiteral(
                        "INSERT INTO main.\"%1\" (%4) SELECT %4 FROM src.\"%1\" WHERE \"%2\" = ? AND \"%3\" = ?")
                        .arg(t.tabla, cif, t.columnaNumero(false), columnas.value(t.tabla)),
                    {c.cifNif, c.numero}));
            } else {
                Bench::comprueba(
                    db.exec(QStringLiteral("DELETE FROM main.\"%1\" WHERE \"%2\" = ?").arg(t.tabla, cif), {c.cifNif}));
                Bench::comprueba(
                    db.exec(QStringLiteral("INSERT INTO main.\"%1\" (%3) SELECT %3 FROM src.\"%1\" WHERE \"%2\" = ?")
                                .arg(t.tabla, cif, columnas.value(t.tabla)),
                            {c.cifNif}));
            }
        }
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        bloqueo(c.cifNif, QString());
    }
    return reloj.nsecsElapsed() / 1e6;
}

double importacionBd(const OficinaBd& o, const QString& ruta)
{
    cClaseDatosADO datos;
    conectaBd(datos, ruta);
    Bench::SilentPrompter p;
    NullProgress barra;
    QElapsedTimer reloj;
    reloj.start();
    cClaseDatosDAO origen;
    Bench::comprueba(Importar::AbreOrigenBD(datos, o.origen, true, origen));
    QList<int> seleccion;
    for (int i = 1; i <= o.candidatos.size(); ++i) seleccion << i;
    const bool hecho = Importar::ImportarBaseDatos(datos, p, barra, o.candidatos, seleccion, origen,
                                                   Importar::TipoImportacionBD::Solicitudes);
    const double ms = reloj.nsecsElapsed() / 1e6;
    if (!hecho || p.errores) Bench::falla(QStringLiteral("import"));
    if (datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt() != 3 * kImportadas)
        Bench::falla(QStringLiteral("rows imported"));
    return ms;
}

void BM_ImportarBaseDatos(benchmark::State& state)
{
    const OficinaBd& o = oficinaBd();
    double motor = 1e300, plana = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        plana = std::min(plana, importacionPlanaBd(o, o.copia(QStringLiteral("plana.db3"))));
        const QString ruta = o.copia(QStringLiteral("motor.db3"));
        state.ResumeTiming();
        const double ms = importacionBd(o, ruta);
        motor = std::min(motor, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["ratio"] = motor / plana;
    state.counters["ms"] = motor;
    state.counters["plain_ms"] = plana;
}

}  // namespace

BENCHMARK(BM_ImportarBaseDatos)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
