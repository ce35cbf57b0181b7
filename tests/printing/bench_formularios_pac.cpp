// The PAC form of an application of 1,500 enclosure lines (137 sheets) to PDF, in a process of its own
// (pac_helper): pages per second and the process's peak memory, against a plain baseline run in the same benchmark
// on the same database file: the same parameter writes and reads as prepared statements and the same page items
// drawn straight onto one PDF painter ("ratio" = the form's time over the baseline's).
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "applicants/guardar_solicitante.h"
#include "applications/guardar_solicitud.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "support/bench_support.h"
#include "support/solicitudes_impresion.h"

namespace {

// Three enclosures each give the 1,500 lines. The 137 sheets written to the counters in OficinaPac
// and checked after the benchmark loop depend on this number, so they must change together.
constexpr int kParcelasPac = 500;  // three enclosures each
const QDate kDiaPac(2013, 4, 15);

// One applicant's application declared parcel by parcel as the declaration window saves it.
struct OficinaPac {
    // Declared before ruta, whose initializer uses it. Its destructor removes the directory, so
    // the office must outlive every helper run that opens the database or writes a PDF there.
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("surcano.db3"));

    OficinaPac()
    {
        Bench::comprueba(Schema::createFile(ruta));
        const QString incidencias = dir.filePath(QStringLiteral("Incidencias.mdb"));
        if (!QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"), incidencias))
            Bench::falla(QStringLiteral("Incidencias.mdb"));
        // QFile::copy carries over the permissions of the source, so a read-only shared file would
        // otherwise give a read-only copy.
        QFile::setPermissions(incidencias, QFile::ReadOwner | QFile::WriteOwner);
        // Declared before datos, which is given its address below and so is destroyed first.
        Bench::SilentPrompter prompter;
        cClaseDatosADO datos;
        SqliteDatabase db;
        Bench::comprueba(db.open(ruta));
        Bench::comprueba(db.applySharedFileSettings());
        // Only the setting up goes without waiting for the disk.
        Bench::comprueba(db.exec(QStringLiteral("PRAGMA synchronous = OFF")));
        // The connection is moved into datos, so the settings had to be applied before, and db is
        // not to be used afterwards.
        datos.Conexion(std::move(db));
        datos.directorio(dir.path());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);

        Solicitantes::DatosSolicitante d = OficinaImpresion::persona();
        Solicitantes::EstadoSolicitante s;
        Solicitantes::Contexto contexto;
        contexto.codigoEntidad = d.entidadFija;
        contexto.incidencias = incidencias;
        if (!Solicitantes::GuardarSolicitante(datos, prompter, d, s, contexto).guardado)
            Bench::falla(QStringLiteral("applicant: ") + prompter.mensajes.join(QLatin1Char('|')));
        Solicitudes::CabeceraSolicitud c = OficinaImpresion::cabecera(d.cifNif, 1, {"FDECPUNICO"});
        if (!Solicitudes::GuardarSolicitud(datos, prompter, c, kDiaPac))
            Bench::falla(QStringLiteral("application: ") + prompter.mensajes.join(QLatin1Char('|')));
        const QString cultivos[] = {QStringLiteral("081"), QStringLiteral("101"), QStringLiteral("023"),
                                    QStringLiteral("059")};
        for (int k = 0; k < kParcelasPac; ++k) {
            QList<OficinaImpresion::LineaParcela> lineas;
            for (int r = 1; r <= 3; ++r) {
                // The first two arguments keep the parcels distinct: k = 0 gives 1 and 1, k = 99
                // gives 1 and 100, k = 100 gives 2 and 1, and k = 499 gives 5 and 100.
                Solicitantes::Recinto x = OficinaImpresion::recinto(k / 100 + 1, k % 100 + 1, r, 2.5);
                x.cap = 90;
                x.coeficienteRevision = 80;
                lineas.append({x, 1.25});
            }
            const QString& cultivo = cultivos[k % 4];
            // The four crops rotate with k, 125 parcels each; 101 and 023 are declared with an
            // empty variety.
            const QString variedad = cultivo == QLatin1String("081")   ? QStringLiteral("189")
                                     : cultivo == QLatin1String("059") ? QStringLiteral("000")
                                                                       : QString();
            if (!OficinaImpresion::GuardaParcela(datos, prompter, d.cifNif, 1, 1, k + 1, cultivo, variedad, lineas,
                                                 QStringLiteral("R"), kDiaPac))
                Bench::falla(QStringLiteral("parcel: ") + prompter.mensajes.join(QLatin1Char('|')));
        }
        // No WHERE is needed, since this database holds a single application.
        Bench::comprueba(datos.Ejecutar(
            QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2, FDE2DC = 427, FDE2NUMVER = '1450', FDE2VERIMP = '1450', "
                           "FDE2DCIMP = 427, FDE2FECVER = '010213'"),
            true));
        Bench::comprueba(datos.Ejecutar(QStringLiteral("UPDATE D00IMP SET FIMPNPAC1 = 137, FIMPTOTIMP = 137"), true));
    }
};

struct ResultadoPac {
    int pages = 0;
    double seconds = 0;
    double peakMb = 0;
    qint64 writes = 0;
};

ResultadoPac correPac(const QStringList& argumentos)
{
    // The values read sit at odd positions of the helper's output, up to index 9, and fill
    // ResultadoPac in the order of its fields. The peak is divided by 1024 to give megabytes.
    const QStringList out = Bench::SalidaAyudante(QStringLiteral("pac_helper"), argumentos, 10);
    return {out[1].toInt(), out[3].toDouble(), out[7].toDouble() / 1024.0, out[9].toLongLong()};
}

void BM_PacFormOf1500LinesToPdf(benchmark::State& state)
{
    // Static, so the office is built once, outside the timed loop, even if the library calls this
    // function again.
    static OficinaPac oficinaPac;
    const QString pdfPac = oficinaPac.dir.filePath(QStringLiteral("pac.pdf"));
    const QString pdfPlano = oficinaPac.dir.filePath(QStringLiteral("plano.pdf"));
    ResultadoPac form, base;
    double segundos = 0, segundosBase = 0;
    for (auto _ : state) {
        form = correPac({QStringLiteral("servicio"), oficinaPac.ruta, pdfPac});
        // Runs after the form because it takes the number of parameter writes the form has just
        // reported, so that both do the same amount of writing.
        base = correPac({QStringLiteral("plano"), oficinaPac.ruta, pdfPlano, QString::number(form.writes)});
        // Only the seconds the helper reports for the form count as benchmark time; the baseline
        // enters through the counters alone.
        state.SetIterationTime(form.seconds);
        segundos += form.seconds;
        segundosBase += base.seconds;
    }
    // Looks at the results of the last iteration only.
    if (form.pages != 137 || base.pages != 137) state.SkipWithError("pages missing");
    const double n = double(state.iterations());
    state.counters["pages"] = form.pages;
    // The seconds are summed over all iterations, so the pages are multiplied by n: three runs of
    // 2 s would give 137 * 3 / 6 = 68.5 pages per second.
    state.counters["pages_per_s"] = form.pages * n / segundos;
    state.counters["plano_pages_per_s"] = base.pages * n / segundosBase;
    state.counters["ratio"] = segundos / segundosBase;
    state.counters["parameter_writes"] = double(form.writes);
    state.counters["peak_MB"] = form.peakMb;
}

}  // namespace

// Manual time makes the library use the value given to SetIterationTime.
BENCHMARK(BM_PacFormOf1500LinesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
