// The front of the livestock summary PGR of an application with 300 bovine holdings (60 sheets, 840 blocks) to PDF,
// in a process of its own (pac_helper): pages per second against a plain baseline run in the same benchmark on the
// same database file (the same parameter writes and list reads as prepared statements and the same page items drawn
// straight onto one PDF painter; "ratio" = the form's time over the baseline's), and against the PAC form's pages
// per second measured in the same run on an application of 300 enclosure lines ("ratio_pac").
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "applicants/fichas_solicitante.h"
#include "applicants/guardar_solicitante.h"
#include "applications/guardar_solicitud.h"
#include "livestock/guardar_ganaderas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "support/bench_support.h"
#include "support/solicitudes_impresion.h"

namespace {

constexpr int kExplotacionesPgr = 300;
constexpr int kHojasPgr = 60;
constexpr int kParcelasPacPgr = 100;  // three enclosures each: 28 sheets
constexpr int kHojasPacPgr = 28;
const QDate kDiaPgr(2013, 4, 15);

// An office with one applicant, made as the program makes it; the holdings or parcels are added by the caller.
struct OficinaPgr {
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("surcano.db3"));
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    Solicitantes::DatosSolicitante solicitante = OficinaImpresion::persona();

    explicit OficinaPgr(std::initializer_list<const char*> marcas)
    {
        Bench::comprueba(Schema::createFile(ruta));
        const QString incidencias = dir.filePath(QStringLiteral("Incidencias.mdb"));
        if (!QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"), incidencias))
            Bench::falla(QStringLiteral("Incidencias.mdb"));
        QFile::setPermissions(incidencias, QFile::ReadOwner | QFile::WriteOwner);
        SqliteDatabase db;
        Bench::comprueba(db.open(ruta));
        Bench::comprueba(db.applySharedFileSettings());
        // Only the setting up goes without waiting for the disk.
        Bench::comprueba(db.exec(QStringLiteral("PRAGMA synchronous = OFF")));
        datos.Conexion(std::move(db));
        datos.directorio(dir.path());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        Solicitantes::EstadoSolicitante s;
        Solicitantes::Contexto contexto;
        contexto.codigoEntidad = solicitante.entidadFija;
        contexto.incidencias = incidencias;
        if (!Solicitantes::GuardarSolicitante(datos, prompter, solicitante, s, contexto).guardado)
            Bench::falla(QStringLiteral("applicant: ") + prompter.mensajes.join(QLatin1Char('|')));
        Solicitudes::CabeceraSolicitud c = OficinaImpresion::cabecera(solicitante.cifNif, 1, marcas);
        if (!Solicitudes::GuardarSolicitud(datos, prompter, c, kDiaPgr))
            Bench::falla(QStringLiteral("application: ") + prompter.mensajes.join(QLatin1Char('|')));
    }

    void cierra(const QString& contador, int hojas)
    {
        Bench::comprueba(datos.Ejecutar(
            QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2, FDE2DC = 427, FDE2NUMVER = '1450', FDE2VERIMP = '1450', "
                           "FDE2DCIMP = 427, FDE2FECVER = '010213'"),
            true));
        Bench::comprueba(datos.Ejecutar(
            QStringLiteral("UPDATE D00IMP SET %1 = %2, FIMPTOTIMP = %2").arg(contador).arg(hojas), true));
    }
};

// 300 bovine holdings, each saved by the applicant window and put on the premium form by the livestock window.
OficinaPgr& oficinaGanadera()
{
    static OficinaPgr o({"FDECPRIVNO", "FDECPAGEXP"});
    static bool hecha = false;
    if (hecha) return o;
    hecha = true;
    const Ganaderia::Solicitud s{o.solicitante.cifNif, 1, kDiaPgr};
    const Ganaderia::Formulario cab{{QStringLiteral("FPGRCODCAU"), QStringLiteral("03")}};
    for (int i = 1; i <= kExplotacionesPgr; ++i) {
        Solicitantes::Explotacion x;
        x.codigo = QStringLiteral("ES03001%1").arg(i, 7, 10, QLatin1Char('0'));
        x.paraje = QStringLiteral("PARAJE %1").arg(i);
        x.provincia = QStringLiteral("03");
        x.municipio = QStringLiteral("001");
        x.superficie = 10;
        x.tipo = 1;
        const Solicitantes::ResultadoFicha r =
            Solicitantes::GuardarExplotacion(o.datos, o.prompter, o.solicitante.cifNif, x);
        if (!r.guardado) Bench::falla(QStringLiteral("holding: ") + o.prompter.mensajes.join(QLatin1Char('|')));
        if (!Ganaderia::GuardaPGR(o.datos, o.prompter, s, cab, true, i == 1, i,
                                  Ganaderia::LineaPGR{x.codigo, int(r.orden), i}, true)
                 .ok)
            Bench::falla(QStringLiteral("premium form: ") + o.prompter.mensajes.join(QLatin1Char('|')));
    }
    o.cierra(QStringLiteral("FIMPNPGR"), kHojasPgr);
    return o;
}

// 300 enclosure lines declared parcel by parcel as the declaration window saves them.
OficinaPgr& oficinaPac()
{
    static OficinaPgr o({"FDECPUNICO"});
    static bool hecha = false;
    if (hecha) return o;
    hecha = true;
    for (int k = 0; k < kParcelasPacPgr; ++k) {
        QList<OficinaImpresion::LineaParcela> lineas;
        for (int r = 1; r <= 3; ++r) lineas.append({OficinaImpresion::recinto(k / 100 + 1, k % 100 + 1, r, 2.5), 1.25});
        if (!OficinaImpresion::GuardaParcela(o.datos, o.prompter, o.solicitante.cifNif, 1, 1, k + 1,
                                             QStringLiteral("101"), QString(), lineas, QStringLiteral("R"), kDiaPgr))
            Bench::falla(QStringLiteral("parcel: ") + o.prompter.mensajes.join(QLatin1Char('|')));
    }
    o.cierra(QStringLiteral("FIMPNPAC1"), kHojasPacPgr);
    return o;
}

struct ResultadoPgr {
    int pages = 0;
    double seconds = 0;
    double peakMb = 0;
    qint64 writes = 0;
};

ResultadoPgr correPgr(const QString& ayudante, const QStringList& argumentos)
{
    const QStringList out = Bench::SalidaAyudante(ayudante, argumentos, 10);
    return {out[1].toInt(), out[3].toDouble(), out[7].toDouble() / 1024.0, out[9].toLongLong()};
}

void BM_PgrFrontOf300HoldingsToPdf(benchmark::State& state)
{
    OficinaPgr& pgr = oficinaGanadera();
    OficinaPgr& pac = oficinaPac();
    const QString pdfPgr = pgr.dir.filePath(QStringLiteral("pgr.pdf"));
    const QString pdfPlano = pgr.dir.filePath(QStringLiteral("plano.pdf"));
    const QString pdfPac = pac.dir.filePath(QStringLiteral("pac.pdf"));
    const QString helper = QStringLiteral("pac_helper");
    const QString informe = QStringLiteral("rptPGR");
    ResultadoPgr form, base, formPac;
    double segundos = 0, segundosBase = 0, segundosPac = 0;
    for (auto _ : state) {
        form = correPgr(helper, {QStringLiteral("servicio"), pgr.ruta, pdfPgr, informe});
        base = correPgr(helper, {QStringLiteral("plano"), pgr.ruta, pdfPlano, QString::number(form.writes), informe});
        formPac = correPgr(helper, {QStringLiteral("servicio"), pac.ruta, pdfPac});
        state.SetIterationTime(form.seconds);
        segundos += form.seconds;
        segundosBase += base.seconds;
        segundosPac += formPac.seconds;
    }
    if (form.pages != kHojasPgr || base.pages != kHojasPgr || formPac.pages != kHojasPacPgr)
        state.SkipWithError("pages missing");
    const double n = double(state.iterations());
    const double porSegundo = form.pages * n / segundos;
    const double porSegundoPac = formPac.pages * n / segundosPac;
    state.counters["pages"] = form.pages;
    state.counters["pages_per_s"] = porSegundo;
    state.counters["plano_pages_per_s"] = base.pages * n / segundosBase;
    state.counters["ratio"] = segundos / segundosBase;
    state.counters["pac_pages_per_s"] = porSegundoPac;
    state.counters["ratio_pac"] = porSegundoPac / porSegundo;
    state.counters["parameter_writes"] = double(form.writes);
    state.counters["peak_MB"] = form.peakMb;
}

}  // namespace

BENCHMARK(BM_PgrFrontOf300HoldingsToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
