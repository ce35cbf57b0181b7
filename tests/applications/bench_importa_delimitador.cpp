// The import of a graphic-delimiter file of 2,000 parcels and 6,000 enclosure lines into an empty application.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "applications/importa_delimitador.h"
#include "applications/solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_solicitud.h"
#include "support/fichero_rec.h"
#include "support/test_env.h"

namespace {

const QString kCifBenchRec = QStringLiteral("12345678Z");

// Builds the database and the input file once, then times only the import. The application must be
// emptied before each run, because the previous iteration leaves its rows behind.
void ImportaDelimitadorGrande(benchmark::State& state)
{
    if (!QCoreApplication::instance()) TestEnv::setUp();
    AdoFixture f;
    // The records written below name only product 001 and variety '...', so the catalogues are cut
    // down to those two rows.
    f.t.exec(QStringLiteral("DELETE FROM M00PRD"));
    f.t.exec(QStringLiteral("DELETE FROM M00VAR"));
    f.t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDIMPRES, FPRDAAYUDA) VALUES ('001', 1, '3')"));
    f.t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (1, '001', '...')"));
    // Both calls give a true value on failure, and the second runs only if the first succeeded.
    if (Funciones::InicializaDatosSolicitud(f.datos, kCifBenchRec, 1) ||
        Solicitudes::InsertaSolicitudNueva(f.datos, QDate(2013, 2, 1)))
        std::abort();
    QStringList registros;
    // The two numbers built from p never repeat as a pair: 999 gives 1 and 1000, 1000 gives 2 and
    // 1, 2000 gives 3 and 1.
    for (int p = 1; p <= 2000; ++p)
        for (int l = 0; l < 3; ++l)
            registros << FicheroRec::rec(1 + p / 1000, p % 1000 + 1, QStringLiteral("001"), QStringLiteral("..."),
                                         100 + l,
                                         {{QStringLiteral("LINEAS"), QStringLiteral("SNNNNNNNNNNNNNNN")},
                                          {QStringLiteral("PARCELASIG"), p},
                                          {QStringLiteral("RECINTO"), l + 1}});
    const QString ruta =
        FicheroRec::escribe(f.t.folder(), kCifBenchRec, FicheroRec::conCabecera(kCifBenchRec, registros));
    for (auto _ : state) {
        // The clean-up is kept out of the measured time.
        state.PauseTiming();
        for (const char* tabla : {"D00PAG", "D00PAC", "D00PCA"})
            f.t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        f.t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG = 0"));
        state.ResumeTiming();
        if (!Solicitudes::ImportaDelimitador(f.datos, f.prompter, nullptr, nullptr, ruta, f.t.folder(), kCifBenchRec,
                                             1))
            state.SkipWithError("import refused");
    }
}
BENCHMARK(ImportaDelimitadorGrande)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
