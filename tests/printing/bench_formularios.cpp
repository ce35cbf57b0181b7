// The general data page, front and reverse, of 1,000 closed applications printed to one PDF through the
// printer-choice service, each run in a process of its own (formularios_helper): pages per second, milliseconds per
// application and the process's peak memory, against a plain baseline of the same reads, the same parameter writes
// and the same page items drawn straight onto one PDF painter ("ratio" = the run's time over the baseline's), and the
// peak memory of 1,000 applications against that of 250 ("memoria" = the one over the other).
#include <QDir>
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

// The counters peak_MB_1000 and peak_MB_250 have this number and its quarter in their names, so a
// change here means renaming them too.
constexpr int kSolicitudes = 1000;
// A fixed day keeps the saved application the same whenever the benchmark is run.
const QDate kDiaBench(2013, 4, 15);

// The applicant and the application as the program saves them, copied under 1,000 NIFs and closed.
struct Oficina {
    // Must stay above ruta: members are initialised in the order of declaration and ruta is built
    // from dir. The directory and all in it are removed when the object is destroyed.
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("surcano.db3"));

    Oficina()
    {
        Bench::comprueba(Schema::createFile(ruta));
        if (!QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"),
                         dir.filePath(QStringLiteral("Incidencias.mdb"))))
            Bench::falla(QStringLiteral("Incidencias.mdb"));
        // QFile::copy carries over the permissions of the source, so a copy of a read-only shared
        // file would be read-only too; this makes it writable.
        QFile::setPermissions(dir.filePath(QStringLiteral("Incidencias.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        {
            // The inner scope ends the program's own connection before the file is opened again
            // for the bulk copy. The prompter is declared before datos, so it outlives the object
            // that holds its address.
            Bench::SilentPrompter prompter;
            cClaseDatosADO datos;
            SqliteDatabase db;
            Bench::comprueba(db.open(ruta));
            Bench::comprueba(db.applySharedFileSettings());
            datos.Conexion(std::move(db));
            datos.directorio(dir.path());
            datos.Usuario(QStringLiteral("0001"));
            datos.setPrompter(&prompter);
            guardaModelo(datos, prompter);
        }
        SqliteDatabase db;
        Bench::comprueba(db.open(ruta));
        // One transaction for the whole copy. Without it SQLite would commit each of the thousands
        // of inserts on its own, which is far slower.
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        // The applicants' table goes first and the model's applicant is deleted last, after its
        // rows in the other tables, so at no step is a row left without its applicant.
        const QStringList tablas = {QStringLiteral("D00SOL"), QStringLiteral("D00BSO"), QStringLiteral("D00DEC"),
                                    QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
                                    QStringLiteral("D00ASR"), QStringLiteral("D00IMP")};
        for (const QString& tabla : tablas) copia(db, tabla);
        Bench::comprueba(
            db.exec(QStringLiteral("DELETE FROM D00SOL WHERE FSOLCIFNIF = ?"), {OficinaImpresion::kPersona}));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }

    static QString nif(int k)
    {
        // The letter is picked by the remainder of the number divided by 23. For k = 1 the number
        // is 20000001, the remainder 6 and the letter Y, giving 20000001Y.
        const int numero = 20000000 + k;
        return QString::number(numero) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23]);
    }

    // Saves the applicant first, as the application is made out to its NIF, and then sets the
    // closed state directly in the tables. The silent prompter keeps any messages, which are
    // joined into the failure text.
    static void guardaModelo(cClaseDatosADO& datos, Bench::SilentPrompter& prompter)
    {
        Solicitantes::DatosSolicitante d = OficinaImpresion::persona();
        Solicitantes::EstadoSolicitante s;
        Solicitantes::Contexto contexto;
        contexto.codigoEntidad = d.entidadFija;
        contexto.incidencias = QFileInfo(datos.directorio(), QStringLiteral("Incidencias.mdb")).filePath();
        if (!Solicitantes::GuardarSolicitante(datos, prompter, d, s, contexto).guardado)
            Bench::falla(QStringLiteral("applicant: ") + prompter.mensajes.join(QLatin1Char('|')));
        Solicitudes::CabeceraSolicitud c =
            OficinaImpresion::cabecera(d.cifNif, 1, {"FDECPUNICO", "FDECADMRPU", "FDECFRUCAS", "FDECPRIVNO"});
        if (!Solicitudes::GuardarSolicitud(datos, prompter, c, kDiaBench))
            Bench::falla(QStringLiteral("application: ") + prompter.mensajes.join(QLatin1Char('|')));
        // Neither update has a WHERE: they run while the model is the only application, and the
        // copies made later take over these values. The total of 4 below matches its parts, 1 + 1
        // + 2.
        Bench::comprueba(datos.Ejecutar(
            QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2, FDE2DC = 427, FDE2NUMVER = '1450', FDE2VERIMP = '1450', "
                           "FDE2DCIMP = 427, FDE2FECVER = '010213'"),
            true));
        Bench::comprueba(datos.Ejecutar(
            QStringLiteral("UPDATE D00IMP SET FIMPNDG = 1, FIMPNDER = 1, FIMPNPAC1 = 2, FIMPTOTIMP = 4"), true));
    }

    // The model's row of the table again for each NIF, with a new Id and that NIF.
    static void copia(SqliteDatabase& db, const QString& tabla)
    {
        // The NIF column is named after the table: D00SOL gives FSOLCIFNIF and D00DE2 gives
        // FDE2CIFNIF.
        const QString cif = QStringLiteral("F") + tabla.mid(3, 3) + QStringLiteral("CIFNIF");
        QStringList columnas = db.columns(tabla);
        QStringList valores;
        for (const QString& c : columnas) {
            // Each column adds exactly one value, which keeps both lists of the INSERT aligned.
            // Adding k keeps the Ids distinct as long as the model has a single row in the table:
            // Id 1 becomes 2 to 1001.
            if (c.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("Id + ?1");
            else if (c.compare(cif, Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("?2");
            else if (c.compare(QLatin1String("FSOLNOMBRE"), Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("FSOLNOMBRE || ' ' || ?1");
            else
                valores << c;
        }
        // Prepared once and run for each NIF. ?1 is the counter, ?2 the new NIF and ?3 the model's
        // NIF, so the SELECT keeps reading the model's row and not the copies.
        SqliteStatement st =
            db.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?3")
                           .arg(tabla, columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), cif));
        if (!st.isValid()) Bench::falla(QStringLiteral("copy ") + tabla);
        for (int k = 1; k <= kSolicitudes; ++k) {
            Bench::comprueba(st.bindAll({k, nif(k), OficinaImpresion::kPersona}));
            Bench::comprueba(st.execute());
            // SQLite accepts new bindings only after the statement has been reset.
            st.reset();
        }
        if (tabla != QLatin1String("D00SOL"))
            Bench::comprueba(
                db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla, cif), {OficinaImpresion::kPersona}));
    }
};

struct Resultado {
    int pages = 0;
    double seconds = 0;
    double cpu = 0;
    // The helper's figure divided by 1024.
    double peakMb = 0;
    qint64 writes = 0;
};

Resultado corre(const QStringList& argumentos)
{
    // The output alternates labels and values, so the values sit at the odd positions 1 to 9. They
    // fill Resultado by position and must follow the order of its fields.
    const QStringList out = Bench::SalidaAyudante(QStringLiteral("formularios_helper"), argumentos, 10);
    return {out[1].toInt(), out[3].toDouble(), out[5].toDouble(), out[7].toDouble() / 1024.0, out[9].toLongLong()};
}

Oficina& oficina()
{
    // Built on the first call and shared from then on, so the office is prepared only once.
    static Oficina o;
    return o;
}

QString pdf(const char* nombre) { return oficina().dir.filePath(QLatin1String(nombre)); }

void BM_GeneralDataPagesThroughThePrintService(benchmark::State& state)
{
    // This first call builds the office before the loop, outside any measured time.
    const QString db = oficina().ruta;
    Resultado mil, plano, cuarto;
    for (auto _ : state) {
        mil = corre({QStringLiteral("servicio"), db, pdf("servicio.pdf"), QString::number(kSolicitudes)});
        // The plain run is told how many parameter writes the service made, so it has to come
        // after it.
        plano = corre({QStringLiteral("plano"), db, pdf("plano.pdf"), QString::number(kSolicitudes),
                       QString::number(mil.writes)});
        cuarto = corre({QStringLiteral("servicio"), db, pdf("cuarto.pdf"), QString::number(kSolicitudes / 4)});
        // Only the time the service run reports for itself is counted; the other two runs do not
        // add to it.
        state.SetIterationTime(mil.seconds);
    }
    // Each application prints a front and a reverse, so 1,000 of them must give 2,000 pages.
    if (mil.pages != 2 * kSolicitudes || plano.pages != 2 * kSolicitudes) state.SkipWithError("pages missing");
    state.counters["pages_per_s"] = mil.pages / mil.seconds;
    state.counters["ms_per_application"] = mil.seconds * 1000 / kSolicitudes;
    state.counters["plano_pages_per_s"] = plano.pages / plano.seconds;
    state.counters["ratio"] = mil.seconds / plano.seconds;
    state.counters["cpu_ratio"] = mil.cpu / plano.cpu;
    state.counters["parameter_writes"] = double(mil.writes);
    state.counters["peak_MB_1000"] = mil.peakMb;
    state.counters["peak_MB_250"] = cuarto.peakMb;
    // Close to 1 means that the peak does not grow with the number of applications; in full
    // proportion to it the value would be 4.
    state.counters["memoria"] = mil.peakMb / cuarto.peakMb;
}

}  // namespace

// One iteration already launches three processes. With more, the counters would describe only the
// last one, as each iteration overwrites the results.
BENCHMARK(BM_GeneralDataPagesThroughThePrintService)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
