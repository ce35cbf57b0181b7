// The page counts of the print preparation for offices of 1,000, 2,500 and 5,000 applications (each with 12 enclosure
// lines, 3 livestock holdings, 2 subrogated holders, 10 entitlements and 8 documents): the header rows read, every
// form's count, the plans, the documentation form and the checking list with the total. Against a plain baseline in
// the same run that makes the same statements with the same values as prepared SQLite statements on the same file
// and pragmas, the parameter writes of the named queries included: the statements the run makes for one application
// are recorded from SQLite itself and replayed for each application with its own CIF/NIF. Reports milliseconds per
// application, the ratio to the baseline ("ratio") at each size and the time per application at 5,000 over that at
// 1,000 ("escala").
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <sqlite3.h>

#include "applications/comprobacion_solicitud.h"
#include "printing/croquis.h"
#include "printing/paginacion.h"
#include "printing/paginas_fixture.h"
#include "support/bench_support.h"
#include "support/copias_solicitud.h"
#include "support/test_env.h"

namespace {

constexpr int kTamanos[] = {1000, 2500, 5000};

// The model application, made as the program makes it: an application of the livestock applicant with the single
// payment, livestock premiums and agri-environment aid with subrogated commitments.
class ModeloPaginas : public PaginasFixture {
public:
    void TestBody() override {}
    QString cif = OficinaImpresion::kGanadero;
    int sol = 0;
    QString ruta() const { return o.t.path(); }

    void construye()
    {
        sol = nueva(cif,
                    {"FDECPUNICO", "FDECPRIVNO", "FDECSOLAMB", "FDECSOLSM2", "FDECSOLS12", "FDECNELP", "FDECSUBROG"});
        if (sol <= 0) Bench::falla(QStringLiteral("application: ") + QString::fromStdString(textos()));
        // 3 holdings with a line of the premium form each.
        QList<qint64> ordenes{1};
        for (int i = 2; i <= 3; ++i) ordenes << explotacion(cif, codigoExplotacion(i), 1);
        for (int i = 0; i < 3; ++i) lineaPGR(cif, sol, codigoExplotacion(i + 1), ordenes[i]);
        // 2 holders taking over commitments on the enclosures of the first two parcels.
        const QString titulares[] = {nif(53000001), nif(53000002)};
        for (const QString& t : titulares) subrogado(cif, sol, t);
        // 4 parcels of 3 enclosure lines.
        for (int p = 0; p < 4; ++p) {
            QList<Linea> lineas;
            for (int r = 1; r <= 3; ++r) {
                recinto(cif, 900 + p, r);
                lineas << (p < 2 ? Linea{900 + p, r, 0.8, 1, titulares[p], 0.5} : Linea{900 + p, r, 0.8});
            }
            Parcela parcela_;
            parcela_.medida1 = QStringLiteral("12");
            if (!parcela(cif, sol, parcela_, lineas)) Bench::falla(QStringLiteral("parcel ") + QString::number(p));
        }
        // 10 entitlements, all of them detailed.
        for (int i = 1; i <= 10; ++i)
            if (!o.guardaDerecho(cif, i, 1, false, 100 + i)) Bench::falla(QStringLiteral("entitlement"));
        Solicitantes::OpcionesDerechos parte;
        parte.a2 = true;
        if (!o.guardaOpciones(cif, parte)) Bench::falla(QStringLiteral("entitlement options"));
        // 8 documents of the checklist, as the preparation's save stores them.
        Error e;
        const RowList codigos = datos.LeerLista(
            QStringLiteral("SELECT FLCOCODIGO FROM M00LCO WHERE FLCOCODIGO < 97 ORDER BY FLCOCODIGO LIMIT 8"), {}, e);
        Bench::comprueba(e);
        if (codigos.rowCount() != 8) Bench::falla(QStringLiteral("document catalogue"));
        for (int i = 0; i < 8; ++i) {
            const QString t = QStringLiteral("D00DLC");
            Bench::comprueba(datos.InicializaTabla(t));
            datos.Campo(t, QStringLiteral("FDLCCIFNIF"), cif);
            datos.Campo(t, QStringLiteral("FDLCCODSOL"), sol);
            datos.Campo(t, QStringLiteral("FDLCCODDOC"), codigos.value(i, 0));
            datos.Campo(t, QStringLiteral("FDLCMARCA"), i % 2 == 0);
            Bench::comprueba(datos.Nuevo(t, false));
        }
        // The model counts what it was made for.
        cuenta(cif, sol);
        for (const auto& [campo, hojas] :
             {std::pair{"FIMPNPAC1", 2}, std::pair{"FIMPNPGR", 1}, std::pair{"FIMPNSUB", 2}, std::pair{"FIMPNDERDE", 1},
              std::pair{"FIMPNDER", 1}})
            if (pagina(campo) != hojas)
                Bench::falla(QStringLiteral("model: %1 = %2").arg(QLatin1String(campo)).arg(pagina(campo)));
    }
};

ModeloPaginas& modelo()
{
    static ModeloPaginas* m = [] {
        if (!QCoreApplication::instance()) TestEnv::setUp();
        auto* x = new ModeloPaginas;
        x->construye();
        return x;
    }();
    return *m;
}

// What the print preparation counts for one application at its opening and its save.
int cuentaSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cif, int sol)
{
    if (!Funciones::LeerDatosSolicitud(datos, cif, sol)) Bench::falla(QStringLiteral("header of ") + cif);
    Bench::comprueba(Impresion::CuentaImpresos(datos, cif, sol, QStringLiteral("103000001")));
    QList<Impresion::Croquis> croquis;
    Bench::comprueba(Impresion::CalculaCroquis(datos, nullptr, prompter, cif, sol, croquis));
    Error e;
    const bool necesaria = Impresion::DocumentacionNecesaria(datos, cif, sol, !croquis.isEmpty(), e);
    Bench::comprueba(e);
    Bench::comprueba(Impresion::CuentaImpresoDOC(datos, cif, sol, necesaria));
    const RowList dlc = datos.EjecutaQuery(QStringLiteral("[Consulta Linea DLC]"), e);
    Bench::comprueba(e);
    QList<Impresion::DocumentoListado> documentos;
    const int cMarca = dlc.columnIndex(QStringLiteral("FDLCMARCA")),
              cTexto = dlc.columnIndex(QStringLiteral("FLCODOCUM"));
    for (int i = 0; i < dlc.rowCount(); ++i)
        documentos.append({Values::asFlag(dlc.value(i, cMarca)), Values::asText(dlc.value(i, cTexto))});
    Solicitudes::Alegaciones textos;
    Bench::comprueba(Solicitudes::LeeAlegaciones(datos, cif, sol, textos));
    QList<Impresion::CroquisListado> planos;
    for (const Impresion::Croquis& c : croquis) planos.append({c.marca, c.impreso, c.parcela});
    const QStringList lineas =
        Impresion::LineasListadoComprobacion(documentos, textos.pac, textos.ic, textos.amb, planos);
    Impresion::CuentaListadoComprobacion(datos, int(lineas.size()), prompter);
    return int(Values::asInteger(datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPTOTIMP"))));
}

// A statement as SQLite ran it: its text and the values bound to it.
struct Sentencia {
    QString sql;
    QVariantList valores;
};


struct Traza {
    bool graba = false;
    qint64 cuenta = 0;
    QList<Sentencia> sentencias;
};

int trazaSentencia(unsigned, void* contexto, void* p, void* x)
{
    auto* t = static_cast<Traza*>(contexto);
    const char* texto = static_cast<const char*>(x);
    if (texto && texto[0] == '-' && texto[1] == '-') return 0;  // a trigger's statement
    ++t->cuenta;
    if (t->graba) {
        auto* st = static_cast<sqlite3_stmt*>(p);
        const QString sql = QString::fromUtf8(sqlite3_sql(st));
        char* expandida = sqlite3_expanded_sql(st);
        t->sentencias.append({sql, Bench::ValoresLigados(sql, QString::fromUtf8(expandida))});
        sqlite3_free(expandida);
    }
    return 0;
}

SqliteDatabase abre(const QString& ruta)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(ruta));
    Bench::comprueba(db.applySharedFileSettings());
    return db;
}

// The counts through the program's data object, for the applications of a range.
class Programa {
public:
    QList<Sentencia> grabadas;

    // Counts one application before, so that statements are made, then records another one's statements.
    Programa(const QString& ruta, int n, int sol) : sol_(sol)
    {
        datos_.Conexion(abre(ruta));
        datos_.Usuario(QStringLiteral("0001"));
        datos_.setPrompter(&prompter_);
        sqlite3_trace_v2(datos_.Conexion().handle(), SQLITE_TRACE_STMT, trazaSentencia, &traza_);
        total_ = cuentaSolicitud(datos_, prompter_, Bench::NifCopia(n), sol_);
        if (total_ <= 0) Bench::falla(QStringLiteral("no pages counted"));
        traza_.graba = true;
        cuentaSolicitud(datos_, prompter_, Bench::NifCopia(1), sol_);
        grabadas = traza_.sentencias;
        traza_.graba = false;
        // Every application writes its CIF/NIF parameter, the first one too.
        datos_.ParamQuery(QStringLiteral("CIFNIF"), QString());
        traza_.cuenta = 0;
    }
    ~Programa() { sqlite3_trace_v2(datos_.Conexion().handle(), 0, nullptr, nullptr); }

    double corre(int desde, int hasta)
    {
        QElapsedTimer reloj;
        reloj.start();
        for (int k = desde; k <= hasta; ++k)
            if (cuentaSolicitud(datos_, prompter_, Bench::NifCopia(k), sol_) != total_)
                Bench::falla(QStringLiteral("total differs"));
        const double s = reloj.nsecsElapsed() / 1e9;
        if (prompter_.errores) Bench::falla(QStringLiteral("errors reported"));
        return s;
    }
    qint64 sentencias() const { return traza_.cuenta; }

private:
    int sol_;
    int total_ = 0;
    Bench::SilentPrompter prompter_;
    cClaseDatosADO datos_;
    Traza traza_;
};

// The same statements with the same values, each application's CIF/NIF in place of the recorded one's, every value
// of every row read.
class Plano {
public:
    Plano(const QString& ruta, const QList<Sentencia>& grabadas) : db_(abre(ruta)), grabadas_(grabadas)
    {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, trazaSentencia, &traza_);
        QHash<QString, qsizetype> indice;
        for (const Sentencia& s : grabadas_) {
            if (!indice.contains(s.sql)) {
                Error e;
                indice.insert(s.sql, qsizetype(sentencias_.size()));
                sentencias_.push_back(db_.prepare(s.sql, &e));
                Bench::comprueba(e);
            }
            cual_ << indice.value(s.sql);
        }
        nanos_.assign(size_t(grabadas_.size()), 0);
    }
    ~Plano() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }

    double corre(int desde, int hasta)
    {
        const QString recordado = Bench::NifCopia(1);
        QElapsedTimer reloj;
        reloj.start();
        for (int k = desde; k <= hasta; ++k) {
            const QString cif = Bench::NifCopia(k);
            for (qsizetype i = 0; i < grabadas_.size(); ++i) {
                QElapsedTimer una;
                una.start();
                SqliteStatement& st = sentencias_[size_t(cual_[i])];
                const QVariantList& valores = grabadas_[i].valores;
                for (int p = 0; p < valores.size(); ++p) {
                    const QVariant& v = valores[p];
                    Bench::comprueba(st.bind(
                        p + 1, v.typeId() == QMetaType::QString && v.toString() == recordado ? QVariant(cif) : v));
                }
                int rc;
                QVariantList fila;
                while ((rc = st.step()) == SQLITE_ROW) {
                    fila.resize(0);
                    for (int c = 0; c < st.columnCount(); ++c) fila.append(st.column(c));
                }
                if (rc != SQLITE_DONE) Bench::falla(QStringLiteral("baseline step: ") + grabadas_[i].sql);
                st.reset();
                nanos_[size_t(i)] += una.nsecsElapsed();
            }
        }
        return reloj.nsecsElapsed() / 1e9;
    }
    qint64 sentencias() const { return traza_.cuenta; }

    // Where the time goes, statement by statement: written to stderr for a look.
    void informe(int n) const
    {
        std::vector<qsizetype> orden(nanos_.size());
        std::iota(orden.begin(), orden.end(), 0);
        std::sort(orden.begin(), orden.end(),
                  [&](qsizetype a, qsizetype b) { return nanos_[size_t(a)] > nanos_[size_t(b)]; });
        for (size_t i = 0; i < std::min<size_t>(6, orden.size()); ++i)
            std::fprintf(stderr, "%d applications: %.3f ms per application in %s\n", n,
                         nanos_[size_t(orden[i])] / 1e6 / n, grabadas_[orden[i]].sql.left(160).toUtf8().constData());
    }

private:
    SqliteDatabase db_;
    QList<Sentencia> grabadas_;
    std::vector<SqliteStatement> sentencias_;
    QList<qsizetype> cual_;
    std::vector<qint64> nanos_;
    Traza traza_;
};

// Run and baseline take turns over blocks of applications, so that both see the same load of the machine.
constexpr int kBloque = 250;

void BM_PageCountsOfTheApplications(benchmark::State& state)
{
    ModeloPaginas& m = modelo();
    const QString ruta = m.ruta();
    double porSolicitud[3] = {};
    for (auto _ : state) {
        SqliteDatabase db = abre(ruta);
        int hechas = 0;
        double total = 0;
        for (int t = 0; t < 3; ++t) {
            const int n = kTamanos[t];
            Bench::CopiaSolicitud(db, m.cif, m.sol, hechas + 1, n);
            hechas = n;
            Bench::comprueba(db.exec(QStringLiteral("ANALYZE")));
            Programa run(ruta, n, m.sol);
            Plano baseline(ruta, run.grabadas);
            double segundos = 0, segundosBase = 0;
            for (int desde = 1; desde <= n; desde += kBloque) {
                const int hasta = std::min(n, desde + kBloque - 1);
                segundos += run.corre(desde, hasta);
                segundosBase += baseline.corre(desde, hasta);
            }
            if (run.sentencias() != baseline.sentencias())
                state.SkipWithError(QStringLiteral("the baseline made %1 statements, the run %2")
                                        .arg(baseline.sentencias())
                                        .arg(run.sentencias())
                                        .toStdString()
                                        .c_str());
            baseline.informe(n);
            porSolicitud[t] = segundos * 1000 / n;
            const std::string sufijo = std::to_string(n);
            state.counters["ms_per_application_" + sufijo] = porSolicitud[t];
            state.counters["baseline_ms_" + sufijo] = segundosBase * 1000 / n;
            state.counters["ratio_" + sufijo] = segundos / segundosBase;
            state.counters["statements_per_application_" + sufijo] = double(run.sentencias()) / n;
            total += segundos;
        }
        state.SetIterationTime(total);
    }
    state.counters["escala"] = porSolicitud[2] / porSolicitud[0];
}

}  // namespace

BENCHMARK(BM_PageCountsOfTheApplications)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
