// The final print run of 1,000 prepared applications (general data page front and back, DER, two PAC sheets, RAS,
// COND-COM, DOC front and back, the checking list, the list of errors and Annex I) into one PDF, each run in a process
// of its own (imprimir_helper): milliseconds per application (wall and processor) and pages per second, against a
// plain baseline measured in the same run that makes the same statements with the same values (recorded from SQLite
// in a run of its own over another copy of the office), writes the same blocks and reads them back as the code and
// the check do, and draws the same page items straight onto one PDF ("ratio" = the run's time over the baseline's);
// the time per application at 1,000 against that at 250 ("lineal") and the peak memory of 1,000 against that of 250
// ("memoria").
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "printing/paginacion.h"
#include "printing/paginas_fixture.h"
#include "printing/preparacion_impresion.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/settings.h"
#include "support/bench_support.h"
#include "support/test_env.h"

namespace {

constexpr int kSolicitudesImp = 1000;

// One application as the program makes it (captured, its parcels declared, prepared for printing: state 1), copied
// under 1,000 NIFs.
class ModeloImprimir : public PaginasFixture {
public:
    void TestBody() override {}
    const QString cif = OficinaImpresion::kPersona;
    int sol = 0;

    QString ruta() const { return o.t.path(); }

    void construye()
    {
        Funciones::PuestoCaptura puesto;
        puesto.codigo = kEntidad;
        puesto.nombre = QStringLiteral("OFICINA DEL LLANO");
        Bench::comprueba(Funciones::GuardaPuestoCaptura(datos, puesto));
        // Cotton aid asks for the additional information form (DOC front and back).
        sol = nueva(cif, {"FDECPUNICO", "FDECALGODO"});
        if (sol <= 0) Bench::falla(QStringLiteral("application: ") + QString::fromStdString(textos()));
        // One line more than a PAC sheet holds: two sheets.
        for (int p = 0; p <= Impresion::LineasHojaParcelas(1); ++p) {
            recinto(cif, 500 + p, 1);
            Parcela cultivo;
            cultivo.lineas = QStringLiteral("A");
            if (!parcela(cif, sol, cultivo, {Linea{500 + p, 1, 1.0}})) Bench::falla(QStringLiteral("parcel"));
        }
        Impresion::Preparacion p;
        p.cifNif = cif;
        p.solicitud = sol;
        Impresion::EntornoPreparacion entorno;
        entorno.documentos.codigoEntidad = kEntidad;
        entorno.documentos.provinciasRegion = Settings::provinciasRegion();
        Bench::comprueba(Impresion::AbrePreparacion(datos, prompter, entorno, p).error);
        for (Impresion::FilaDocumento& d : p.documentos) d.marcado = true;
        if (!Impresion::GuardaPreparacion(datos, prompter, p, {}))
            Bench::falla(QStringLiteral("preparation: ") + QString::fromStdString(textos()));
        Error e;
        const RowList estado = datos.LeerLista(
            QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"), {cif, sol}, e);
        if (estado.value(0).toInt() != 1) Bench::falla(QStringLiteral("not ready for printing"));
        copia();
    }

    static QString nif(int k)
    {
        const int numero = 30000000 + k;
        return QString::number(numero) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
    }

private:
    // Every row of the model applicant in every table keyed by CIF/NIF, again for each NIF, with new Ids.
    void copia()
    {
        SqliteDatabase& db = datos.Conexion();
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        QStringList tablas;
        {
            SqliteStatement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (st.step() == SQLITE_ROW) tablas << st.column(0).toString();
        }
        for (const QString& tabla : tablas) {
            const QStringList columnas = db.columns(tabla);
            const QString clave = QStringLiteral("F") + tabla.mid(3, 3) + QStringLiteral("CIFNIF");
            if (!tabla.startsWith(QLatin1String("D00")) || !columnas.contains(clave, Qt::CaseInsensitive)) continue;
            const bool conId = columnas.contains(QStringLiteral("Id"), Qt::CaseInsensitive);
            qint64 base = 0, filas = 0;
            if (conId) {
                SqliteStatement m = db.prepare(QStringLiteral("SELECT ifnull(max(Id), 0) + 1, (SELECT count(*) FROM %1 "
                                                              "WHERE %2 = ?) FROM %1")
                                                   .arg(tabla, clave));
                Bench::comprueba(m.bindAll({cif}));
                if (m.step() == SQLITE_ROW) {
                    base = m.column(0).toLongLong();
                    filas = m.column(1).toLongLong();
                }
            }
            QStringList valores;
            for (const QString& c : columnas) {
                if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                    valores << QStringLiteral("?1 + ?2 * ?3 + (SELECT count(*) FROM %1 m WHERE m.%2 = ?4 AND m.rowid < "
                                              "%1.rowid)")
                                   .arg(tabla, clave);
                else if (c.compare(clave, Qt::CaseInsensitive) == 0)
                    valores << QStringLiteral("?5");
                else
                    valores << c;
            }
            SqliteStatement st = db.prepare(
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?4")
                    .arg(tabla, columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), clave));
            if (!st.isValid()) Bench::falla(QStringLiteral("copy ") + tabla);
            for (int k = 1; k <= kSolicitudesImp; ++k) {
                Bench::comprueba(st.bindAll({base, k - 1, filas, cif, nif(k)}));
                Bench::comprueba(st.execute());
                st.reset();
            }
        }
        // The model's own applications are left out of the run.
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0 WHERE FDE2CIFNIF = ?"), {cif}));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
};

ModeloImprimir& modeloImprimir()
{
    static ModeloImprimir* m = [] {
        if (!QCoreApplication::instance()) TestEnv::setUp();
        auto* n = new ModeloImprimir;
        n->construye();
        return n;
    }();
    return *m;
}

struct ResultadoImp {
    int pages = 0;
    double seconds = 0;
    double cpu = 0;
    double peakMb = 0;
};

// A run over a fresh copy of the office: the final print changes what it closes.
ResultadoImp corre(const QString& modo, int n, const QString& traza = {})
{
    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("surcano.db3"));
    if (!QFile::copy(modeloImprimir().ruta(), copia)) Bench::falla(QStringLiteral("copy of the office"));
    QStringList args = {modo, copia, dir.filePath(QStringLiteral("run.pdf")), QString::number(n), dir.path()};
    if (!traza.isEmpty()) args << traza;
    const QStringList out = Bench::SalidaAyudante(QStringLiteral("imprimir_helper"), args, 8);
    return {out[1].toInt(), out[3].toDouble(), out[5].toDouble(), out[7].toDouble() / 1024.0};
}

void BM_FinalPrintRunOfPreparedApplications(benchmark::State& state)
{
    modeloImprimir();
    QTemporaryDir dir;
    const QString traza = dir.filePath(QStringLiteral("traza.bin"));
    ResultadoImp mil, plano, cuarto, medio;
    for (auto _ : state) {
        corre(QStringLiteral("programa"), kSolicitudesImp, traza);  // records what the baseline repeats
        mil = corre(QStringLiteral("programa"), kSolicitudesImp);
        plano = corre(QStringLiteral("plano"), kSolicitudesImp, traza);
        medio = corre(QStringLiteral("programa"), kSolicitudesImp / 2);
        cuarto = corre(QStringLiteral("programa"), kSolicitudesImp / 4);
        state.SetIterationTime(mil.seconds);
    }
    if (mil.pages != plano.pages || mil.pages < 10 * kSolicitudesImp) state.SkipWithError("pages missing");
    const double ms = mil.seconds * 1000 / kSolicitudesImp;
    state.counters["pages_per_application"] = double(mil.pages) / kSolicitudesImp;
    state.counters["pages_per_s"] = mil.pages / mil.seconds;
    state.counters["ms_per_application"] = ms;
    state.counters["cpu_ms_per_application"] = mil.cpu * 1000 / kSolicitudesImp;
    state.counters["plano_ms_per_application"] = plano.seconds * 1000 / kSolicitudesImp;
    state.counters["ratio"] = mil.seconds / plano.seconds;
    state.counters["cpu_ratio"] = mil.cpu / plano.cpu;
    state.counters["ms_per_application_500"] = medio.seconds * 1000 / (kSolicitudesImp / 2);
    state.counters["ms_per_application_250"] = cuarto.seconds * 1000 / (kSolicitudesImp / 4);
    state.counters["lineal"] = ms / (cuarto.seconds * 1000 / (kSolicitudesImp / 4));
    state.counters["lineal_cpu"] = (mil.cpu / kSolicitudesImp) / (cuarto.cpu / (kSolicitudesImp / 4));
    state.counters["peak_MB_1000"] = mil.peakMb;
    state.counters["peak_MB_250"] = cuarto.peakMb;
    state.counters["memoria"] = mil.peakMb / cuarto.peakMb;
}

}  // namespace

BENCHMARK(BM_FinalPrintRunOfPreparedApplications)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
