// The office listings over an office of 20,000 applicants with 40,000 applications (10 enclosure lines each, one
// bank account per applicant), all measured in the same run, the best of three of each:
// - each listing's named query against a plain text that selects the same rows, with each applicant's latest
//   application or remittance joined from a grouped sub-select ("query_ratio", target at most 5); the rows of both
//   are checked to be the same;
// - each whole listing (its query and its pages) against its query plus the same number of lines built on a plain
//   listing page ("listing_ratio", target at most 1.5).
// A ratio above its target is reported as an error of that benchmark.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "admin/listados_oficina.h"
#include "applications/solicitud.h"
#include "consultas_oficina.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "shell/text/funciones_numeros.h"
#include "support/bench_support.h"
#include "support/bench_ventanas.h"

namespace {

// Initialised while the program starts, so the application object is set up before a benchmark
// makes a report. Nothing reads the variable afterwards; it exists for the call.
[[maybe_unused]] const bool kAplicacionListados = Bench::AplicacionVentanas("bench_admin");

constexpr int kSolicitantesOficina = 20000;
constexpr int kParcelasSolicitud = 5;
// Five parcels of two lines give the ten enclosure lines of an application, and 20,000 x 2 x 5 x 2
// = 400,000 rows of D00PAC, the count the constructor checks at its end.
constexpr int kLineasParcela = 2;
constexpr int kRemesasOficina = 60;
// Rounds inside the single benchmark iteration; each figure is the lowest of its five times.
constexpr int kRondas = 5;
constexpr double kObjetivoConsulta = 5;
constexpr double kObjetivoListado = 1.5;

QString cifOficina(int i) { return QStringLiteral("%1L").arg(20000000 + i); }

// The prompter is passed by address, so it must outlive datos: both callers declare it first, and
// it is destroyed last.
void conectaOficina(cClaseDatosADO& datos, const QString& ruta, Prompter& prompter)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(ruta));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
}

// Returns the first column as text. An empty result stops the run, because callers index these
// lists with i % size() and a size of zero would divide by zero.
QStringList columna(cClaseDatosADO& datos, const char* sql)
{
    Error e;
    const RowList l = datos.LeerLista(QString::fromUtf8(sql), e);
    Bench::comprueba(e);
    QStringList out;
    for (const QVariantList& r : l.rows()) out << r.value(0).toString();
    if (out.isEmpty()) Bench::falla(QString::fromUtf8(sql));
    return out;
}

// An office in the middle of its campaign: 60 remittances sent, one in eight of them special (incomplete
// applications); each applicant's first application and a second one, half of the second ones modifications, in
// every state from open to remitted; each application's parcels on the template's municipalities and crops.
struct OficinaListados {
    QTemporaryDir dir;
    // Must stay declared after dir, whose path its initialiser uses. The folder and the database
    // in it go when the object is destroyed.
    QString database = dir.filePath(QStringLiteral("surcano.db3"));

    OficinaListados()
    {
        Bench::comprueba(Schema::createFile(database));
        Bench::SilentPrompter prompter;
        cClaseDatosADO datos;
        conectaOficina(datos, database, prompter);
        // The template's reference rows the lines and accounts point at.
        const QStringList municipios = columna(
            datos, "SELECT FMUNCODPRV || '|' || FMUNCATAST FROM M00MUN WHERE FMUNCATAST <> '' AND FMUNCODPRV IN "
                   "(SELECT FPRVCODPRV FROM M00PRV) ORDER BY FMUNCODPRV, FMUNCODMUN LIMIT 120");
        // The ORDER BY makes LIMIT pick the same rows on every run, so the generated office does
        // not change from one run to the next.
        const QStringList cultivos = columna(datos, "SELECT FPRDCODIGO FROM M00PRD ORDER BY FPRDCODIGO LIMIT 40");
        const QStringList bancos = columna(datos, "SELECT FBANCODIGO FROM M00BAN ORDER BY FBANCODIGO LIMIT 25");
        static const char* const apellidos[] = {"GARCÍA", "PÉREZ",  "LÓPEZ",     "MARTÍN", "SÁNCHEZ", "ÁLVAREZ",
                                                "ÑÚÑEZ",  "RUIZ",   "FERNÁNDEZ", "ALONSO", "MUÑOZ",   "GÓMEZ",
                                                "DÍAZ",   "MORENO", "JIMÉNEZ",   "ROMERO"};
        static const char* const nombres[] = {"MARÍA", "JOSÉ", "ANA", "JESÚS", "CARMEN", "ÁNGEL", "PILAR"};

        // One transaction holds every insert until ConfirmarTransaccion below; without it SQLite
        // would commit, and sync to disk, statement by statement.
        Bench::comprueba(datos.AbrirTransaccion());
        // The remittances as the recording transaction writes them.
        for (int r = 1; r <= kRemesasOficina; ++r) {
            const QString rem = QStringLiteral("D00REM");
            Bench::comprueba(datos.InicializaTabla(rem));
            datos.Campo(rem, QStringLiteral("FREMCODIGO"), r);
            datos.Campo(rem, QStringLiteral("FREMCODENT"), QStringLiteral("103010001"));
            // The day is 1 + r / 3 in whole numbers: r = 1 and 2 fall on the 1st, 3 to 5 on the
            // 2nd, 60 on the 21st. Dates therefore never go back as the code rises.
            datos.Campo(rem, QStringLiteral("FREMFECEMI"),
                        QStringLiteral("2013-04-%1 12:00:00").arg(1 + r / 3, 2, 10, QLatin1Char('0')));
            datos.Campo(rem, QStringLiteral("FREMCODUSU"), QStringLiteral("0001"));
            datos.Campo(rem, QStringLiteral("FREMINTER"), 0);
            datos.Campo(rem, QStringLiteral("FREMIMPORT"), 0);
            datos.Campo(rem, QStringLiteral("FREMESPECI"), r % 8 == 0 ? 1 : 0);
            Bench::comprueba(datos.Nuevo(rem, false));
        }

        // The connection datos holds, not a second one: the prepared statements below write inside
        // the transaction opened above, along with the rows datos inserts itself.
        SqliteDatabase& db = datos.Conexion();
        const auto prepara = [&db](const QString& sql) {
            Error e;
            SqliteStatement st = db.prepare(sql, &e);
            Bench::comprueba(e);
            return st;
        };
        SqliteStatement sol = prepara(QStringLiteral(
            "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLDIRECC, FSOLCODPOS, FSOLCODPRV, "
            "FSOLCODMUN, FSOLNUMEXP, FSOLCODENT, Usuario, Bloqueo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '103010001', "
            "'0001', '')"));
        SqliteStatement bso = prepara(QStringLiteral(
            "INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA, Usuario, Bloqueo) "
            "VALUES (?, ?, ?, ?, ?, ?, '0001', '')"));
        SqliteStatement pag = prepara(QStringLiteral(
            "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, FPAGCODVAR, "
            "FPAGSUPPA, FPAGSECREG, FPAGLINAYU, Usuario, Bloqueo) VALUES (?, ?, ?, 1, ?, ?, ?, '...', ?, 'S', 'A', "
            "'0001', '')"));
        SqliteStatement pac = prepara(QStringLiteral(
            "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACNUMORD, FPACCODPRV, "
            "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL, Usuario, Bloqueo) VALUES (?, ?, ?, "
            "1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0001', '')"));
        SqliteStatement pgr = prepara(QStringLiteral(
            "INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL, FPGRLISSOC, Usuario, Bloqueo) VALUES (?, ?, ?, 1, '0001', "
            "'')"));
        // One counter serves the five prepared inserts, so no Id repeats among the rows they
        // write. It is raised before use: the first is 1000001.
        qint64 id = 1000000;
        // Takes the values by copy because it puts the Id in front of them, which is why each
        // statement above names Id as its first column. The reset is needed before SQLite lets the
        // statement be bound again for the next row.
        const auto ejecuta = [&](SqliteStatement& st, QVariantList valores) {
            valores.prepend(++id);
            Bench::comprueba(st.bindAll(valores));
            Bench::comprueba(st.execute());
            st.reset();
        };

        for (int i = 0; i < kSolicitantesOficina; ++i) {
            const QString cif = cifOficina(i);
            // Undoes the '|' join of the municipality query: element 0 is FMUNCODPRV, element 1 is
            // FMUNCATAST.
            const QStringList sitio = municipios[i % municipios.size()].split(QLatin1Char('|'));
            // Since 7 and 16 share no factor, the first surname runs through all 16 before
            // repeating, while the second changes every 16 applicants, giving 256 pairs. Applicant
            // 17 gets RUIZ (119 % 16 = 7), PÉREZ (17 / 16 = 1) and JESÚS 17.
            ejecuta(sol, {cif, QString::fromUtf8(apellidos[(i * 7) % 16]), QString::fromUtf8(apellidos[(i / 16) % 16]),
                          QString::fromUtf8(nombres[i % 7]) + QStringLiteral(" %1").arg(i % 97),
                          QStringLiteral("CALLE DE LA IGLESIA, %1").arg(i % 200), sitio[0] + QStringLiteral("100"),
                          sitio[0], sitio[1], QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))});
            ejecuta(bso, {cif, bancos[i % bancos.size()], QStringLiteral("%1").arg(i % 40, 4, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(1000000000 + i)});
            for (int s = 1; s <= 2; ++s) {
                // Two in twenty open, three closed, the rest remitted (one in four of those telematically); a
                // second application is remitted no earlier than the first.
                const int u = (i * 7 + s * 3) % 20;
                // Over any 20 consecutive applicants u takes each value from 0 to 19 once for a
                // given s, so the shares are exact. Values 0 and 1 are kept as the state, 2 to 4
                // give 2, 5 to 15 give 3 and 16 to 19 give 4. Applicant 0 has u = 3 and u = 6, so
                // states 2 and 3.
                const int estado = u < 2 ? u : u < 5 ? 2 : u < 16 ? 3 : 4;
                // Zero stands for no remittance and keeps the remittance fields below from being
                // set.
                int remesa = estado >= 3 ? 1 + (i + s * 17) % kRemesasOficina : 0;
                // Repeats the formula above for s = 1, whether or not the first application was
                // remitted. For i = 30 the second would get 1 + 64 % 60 = 5 but the first has 1 +
                // 47 = 48, so the second is raised to 48 and both share it.
                if (s == 2 && remesa) remesa = std::max(remesa, 1 + (i + 17) % kRemesasOficina);
                const bool modificacion = s == 2 && i % 2 == 0;
                const bool superficie = !(s == 2 && i % 13 == 0);
                const bool ganaderia = i % 11 == 0;
                // The order matters: this prepares the application's rows for cif and s, the Campo
                // calls then set the fields that vary, and InsertaSolicitudNueva writes the
                // result.
                Bench::comprueba(Funciones::InicializaDatosSolicitud(datos, cif, s));
                datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLPAC"), 1);
                datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLAMB"), i % 9 == 0 ? 1 : 0);
                datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1SUPERFI"), superficie ? 1 : 0);
                datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1GANADE"), ganaderia ? 1 : 0);
                datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1CONIC"), i % 5 == 0 ? 1 : 0);
                datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), modificacion ? 1 : 0);
                datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), estado);
                if (remesa) {
                    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2REMPAC"), remesa);
                    // Distinct for every application, because s is 1 or 2 and the step between
                    // applicants is 3: applicant 0 gets 100001 and 100002, applicant 1 gets 100004
                    // and 100005.
                    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2DC"), qlonglong(100000 + i * 3 + s));
                }
                const double base = 250 + (i % 50) * 37.25;
                const QList<std::pair<const char*, double>> importes = {
                    {"FDE3IMPSUP", base}, {"FDE3IMPVCN", ganaderia ? base / 4 : 0},
                    {"FDE3IMPOYC", 0},    {"FDE3IMPIC", i % 5 == 0 ? 310.42 : 0},
                    {"FDE3IMPTAM", 0},    {"FDE3IMPRPU", base * 2.5}};
                // Adds the amounts already rounded, so the stored total agrees with the stored
                // parts. For i = 11 the base is 659.75 and its quarter, 164.9375, counts as
                // 164.94. The sum is rounded once more because adding doubles can leave a tiny
                // binary remainder.
                double total = 0;
                for (const auto& [campo, valor] : importes) {
                    datos.Campo(QStringLiteral("D00DE3"), QLatin1String(campo), Funciones::Redondea(valor, 2));
                    total += Funciones::Redondea(valor, 2);
                }
                datos.Campo(QStringLiteral("D00DE3"), QStringLiteral("FDE3IMPORT"), Funciones::Redondea(total, 2));
                // The dates run from 1 March to 29 April 2013, as the offset is 0 to 59 days.
                Bench::comprueba(Solicitudes::InsertaSolicitudNueva(datos, QDate(2013, 3, 1).addDays((i + s) % 60),
                                                                    Solicitudes::EstadoNueva::ComoEsta));
                // Written under the same condition as FDE1GANADE above, so the flag and the D00PGR
                // row agree.
                if (ganaderia) ejecuta(pgr, {cif, s});
                for (int p = 1; p <= kParcelasSolicitud; ++p) {
                    const QStringList lugar = municipios[(i + p) % municipios.size()].split(QLatin1Char('|'));
                    double superficiePa = 0;
                    // The line areas are worked out before anything is inserted, because the
                    // parcel's row carries their sum and goes in first. The same values are then
                    // used for the enclosure rows.
                    QList<double> lineas;
                    for (int l = 1; l <= kLineasParcela; ++l) {
                        // Areas go from 0.05 to 1.24. For i = 0, s = 1, p = 1 the two lines are
                        // 0.16 and 0.19, so the parcel has 0.35.
                        lineas << Funciones::Redondea(0.05 + ((i * 31 + p * 7 + l * 3 + s) % 120) / 100.0, 2);
                        superficiePa += lineas.last();
                    }
                    ejecuta(pag, {cif, s, p, p, cultivos[(i * 3 + p) % cultivos.size()],
                                  Funciones::Redondea(superficiePa, 2)});
                    // The order number runs on across parcels, from 1 to 10 in each application.
                    // Polygon and parcel numbers together differ between applicants: i = 85 has
                    // polygon 6 and parcels 21 to 25, and the next applicant in polygon 6, i =
                    // 125, has 31 to 35. An applicant's two applications name the same places.
                    for (int l = 1; l <= kLineasParcela; ++l)
                        ejecuta(pac, {cif, s, p, l, (p - 1) * kLineasParcela + l, lugar[0], lugar[1], 1 + i % 40,
                                      i / 40 * 10 + p, l, lineas[l - 1], lineas[l - 1]});
                }
            }
        }
        Bench::comprueba(datos.ConfirmarTransaccion());
        if (datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt() !=
            kSolicitantesOficina * 2 * kParcelasSolicitud * kLineasParcela)
            Bench::falla(QStringLiteral("enclosure lines"));
    }
};

// Built on the first call and shared by all the cases, since filling it is slow. A listing added
// here must not write to the database, or the cases after it would measure a different office.
const OficinaListados& oficinaListados()
{
    static const OficinaListados o;
    return o;
}

double ms(const std::function<void()>& trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return reloj.nsecsElapsed() / 1e6;
}

// A plain listing page: three columns, no groups, the lines made before the clock starts.
class PaginaPlana : public ListingReport {
public:
    // The column positions leave a gap of 100 between one column's end and the next one's start: 0
    // + 1600, then 1700 + 5000, then 6800.
    PaginaPlana(Orientation orientacion, int lineas)
        : ListingReport(QStringLiteral("rptPlano"), orientacion, QStringLiteral("Listado"), QStringLiteral("Plano"))
    {
        addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("Cif"), 0, 1600);
        addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 1700, 5000);
        addColumn(QStringLiteral("Superficie"), QStringLiteral("Superficie"), 6800, 1600, Align::Right,
                  QStringLiteral("0.00"));
        std::vector<QVariantList> filas;
        filas.reserve(size_t(lineas));
        // The area is 1.25 plus (i % 400) / 100.0, so it runs from 1.25 to 5.24 and repeats every
        // 400 lines.
        for (int i = 0; i < lineas; ++i)
            filas.push_back({cifOficina(i), QStringLiteral("FERNÁNDEZ MUÑOZ JOSÉ %1").arg(i), 1.25 + i % 400 / 100.0});
        setRows(ReportRows({QStringLiteral("Cif"), QStringLiteral("Nombre"), QStringLiteral("Superficie")},
                           std::move(filas)));
    }
};

// consulta must match a name in ConsultasOficina::kConsultas exactly, brackets included.
// orientacion goes to the plain page alone, so it has to be kept equal to the orientation of the
// report crea makes, or the two would break into pages differently.
struct Listado {
    const char* consulta;
    Orientation orientacion;
    std::function<std::unique_ptr<Report>(cClaseDatosADO&)> crea;
};

// One report class serves three of the listings; the type has to be set before run, and each entry
// of kListados pairs it with the query whose time is compared.
std::unique_ptr<Report> pendientes(cClaseDatosADO& datos, const char* tipo)
{
    auto r = std::make_unique<rptPendientes>(datos);
    r->LetTipo = QLatin1String(tipo);
    return r;
}

// The position in this table is the benchmark's argument, so a new entry also needs the DenseRange
// at the end of the file widened.
const Listado kListados[] = {
    {"[Listado solicitudes <=5]", Orientation::Landscape,
     [](cClaseDatosADO& d) { return std::make_unique<rptSolicitudes5ha>(d); }},
    {"[Listado de cultivos por municipio]", Orientation::Portrait,
     [](cClaseDatosADO& d) { return std::make_unique<rptCultivosMunicipio>(d); }},
    {"[Listado de importes por oficina]", Orientation::Portrait,
     [](cClaseDatosADO& d) { return std::make_unique<rptResumenImportesOficina>(d); }},
    {"[Listado de solicitudes pendientes PAC]", Orientation::Portrait,
     [](cClaseDatosADO& d) { return pendientes(d, "1"); }},
    {"[Listado de solicitudes complementarias]", Orientation::Portrait,
     [](cClaseDatosADO& d) { return pendientes(d, "2"); }},
    {"[Listado de solicitudes pendientes complementar]", Orientation::Portrait,
     [](cClaseDatosADO& d) { return pendientes(d, "3"); }},
};

const char* textoBase(const char* consulta)
{
    for (const ConsultasOficina::Consulta& c : ConsultasOficina::kConsultas)
        if (qstrcmp(c.nombre, consulta) == 0) return c.base;
    // No return follows, so the function relies on falla not coming back.
    Bench::falla(QString::fromUtf8(consulta));
}

void BM_ListadoOficina(benchmark::State& state)
{
    const Listado& listado = kListados[state.range(0)];
    state.SetLabel(listado.consulta);
    // The first case to run builds the office here, before the timed loop, so that cost stays out
    // of the figures.
    const OficinaListados& o = oficinaListados();
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;
    conectaOficina(datos, o.database, prompter);
    const QString nombre = QString::fromUtf8(listado.consulta);
    const QString base = QString::fromUtf8(textoBase(listado.consulta));

    // Warm: the database's pages in memory, the statements' texts resolved once.
    Error e;
    const RowList filas = datos.EjecutaQuery(nombre, e);
    Bench::comprueba(e);
    const RowList filasBase = datos.LeerLista(base, e);
    Bench::comprueba(e);
    // With only a few rows the times would be mostly fixed cost and noise, and the ratios would
    // say little.
    if (filas.rowCount() < 100) Bench::falla(nombre + QStringLiteral(": too few rows"));
    if (ConsultasOficina::Filas(filas) != ConsultasOficina::Filas(filasBase))
        Bench::falla(nombre + QStringLiteral(": the baseline selects other rows"));
    // Every timed query must return this many rows again, and the plain page is given the same
    // number of lines.
    const int lineas = filas.rowCount();

    // Starts far above any real time, so the first round always replaces it.
    double consulta = 1e300, plana = 1e300, completo = 1e300, pagina = 1e300;
    int paginas = 0;
    for (auto _ : state) {
        // The four measurements take turns within a round, so a slow spell of the machine tends to
        // touch all of them rather than one side of a ratio. Taking the minimum then drops the
        // disturbed rounds.
        for (int r = 0; r < kRondas; ++r) {
            consulta = std::min(consulta, ms([&] {
                                    const RowList l = datos.EjecutaQuery(nombre, e);
                                    if (e || l.rowCount() != lineas) Bench::falla(nombre);
                                }));
            plana = std::min(plana, ms([&] {
                                 const RowList l = datos.LeerLista(base, e);
                                 if (e || l.rowCount() != lineas) Bench::falla(base);
                             }));
            // A new report each round, made outside the clock: only run is timed, which includes
            // fetching its rows. The document is local to the lambda, so its destruction is timed
            // too, as it is for the plain page.
            std::unique_ptr<Report> informe = listado.crea(datos);
            double t = ms([&] {
                const ReportDocument doc = informe->run();
                paginas = doc.pageCount();
            });
            completo = std::min(completo, t);
            PaginaPlana plano(listado.orientacion, lineas);
            pagina = std::min(pagina, ms([&] { benchmark::DoNotOptimize(plano.run().pageCount()); }));
        }
        // Reports the best whole listing, converted from milliseconds to seconds, instead of the
        // length of the loop with its other measurements.
        state.SetIterationTime(completo / 1000);
    }
    // Catches errors that reached the prompter during the runs and did not come back through e.
    if (prompter.errores) Bench::falla(nombre + QStringLiteral(": errors"));
    const double ratioConsulta = consulta / plana;
    // The listing is held against the sum of its parts: with a query of 40 ms and a plain page of
    // 60 ms, a listing of 130 ms gives 1.3 and passes, while one of 160 ms gives 1.6 and fails.
    const double ratioListado = completo / (consulta + pagina);
    state.counters["rows"] = lineas;
    state.counters["pages"] = paginas;
    state.counters["query_ms"] = consulta;
    state.counters["base_ms"] = plana;
    state.counters["query_ratio"] = ratioConsulta;
    state.counters["listing_ms"] = completo;
    state.counters["plain_page_ms"] = pagina;
    state.counters["listing_ratio"] = ratioListado;
    // The figures go with the error, which hides the counters.
    const QByteArray cifras = QStringLiteral(" (query %1 ms, baseline %2 ms, listing %3 ms, plain page %4 ms)")
                                  .arg(consulta, 0, 'f', 1)
                                  .arg(plana, 0, 'f', 1)
                                  .arg(completo, 0, 'f', 1)
                                  .arg(pagina, 0, 'f', 1)
                                  .toUtf8();
    // When both ratios are too high, only the query's is reported. The limits are spelled out in
    // the messages, so they must be changed together with kObjetivoConsulta and kObjetivoListado.
    if (ratioConsulta > kObjetivoConsulta)
        state.SkipWithError(("the named query is above 5 times its baseline" + cifras).constData());
    else if (ratioListado > kObjetivoListado)
        state.SkipWithError(("the listing is above 1.5 times its query and a plain page" + cifras).constData());
}

}  // namespace

// One case per entry of kListados. A single iteration is enough because the rounds are repeated
// inside it, and UseManualTime makes the library take the time given to SetIterationTime.
BENCHMARK(BM_ListadoOficina)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
