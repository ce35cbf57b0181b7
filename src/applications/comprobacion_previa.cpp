/*
 * Runs the checks that come before an application is prepared for printing, and shows the user
 * each finding as soon as it is met. ComprobacionesPrevias builds one Comprobacion and calls
 * ejecuta, which takes stages A to E in order; an application flagged as a modification ends after
 * stage C. A stage hands back unexpected failures as an Error and its go-ahead through sigue, so a
 * stop without an error is a normal outcome. The stages share the header rows held by the data
 * object, which are loaded at the start and again after the validation runs of stage B. Findings
 * and error flags gather in the ResultadoPrevio that the caller receives.
 */
#include "applications/comprobacion_previa.h"

#include <QDir>
#include <QSet>

#include "applications/comprobacion_solicitud.h"
#include "applications/predicados_impresion.h"
#include "livestock/entradas_ganaderia.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "shell/db/sigpac.h"
#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/entradas_validacion.h"

namespace Solicitudes {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The print preparation's error flags in their order, each with the error code that sets it.
struct BanderaError {
    // Key of the flag in the result and in the map given to NoSePodraPreparar. Lookups there are
    // case-sensitive, so the mix of LetError and leterror has to stay exactly as spelled.
    const char* nombre;
    int codigo;
};
// The order matters twice: ejecuta fills the result's flags in this order and stage D then writes
// them by the same index, and the messages for the user come out in it too. A new code needs only
// a new entry here.
constexpr BanderaError kBanderas[] = {
    {"LetError31", 31},     {"LetError104", 104},   {"LetError112", 112},   {"leterror57", 57},
    {"leterror90", 90},     {"leterror101", 101},   {"leterror102", 102},   {"leterror105", 105},
    {"leterror106", 106},   {"leterror107", 107},   {"leterror108", 108},   {"leterror109", 109},
    {"leterror110", 110},   {"leterror111", 111},   {"leterror113", 113},   {"leterror130", 130},
    {"leterror7901", 7901}, {"LetError810", 810},   {"LetError1400", 1400}, {"LetError1401", 1401},
    {"LetError1402", 1402}, {"leterror7903", 7903}, {"leterror7904", 7904}, {"leterror7905", 7905},
    {"leterror7906", 7906}, {"LetError1060", 1060}, {"leterror7001", 7001}};

// The caller's progress sink, remembering where it stands so that the livestock run can add to it, and its end.
class ProgresoContado : public ProgressSink {
public:
    // The sink is kept by reference, so it has to outlive this wrapper.
    explicit ProgresoContado(ProgressSink& destino) : destino_(destino) {}
    void setRange(int minimo, int maximo) override
    {
        // Kept so that completa can fill the bar without knowing which range was set last, by
        // stage A or by a validation run.
        maximo_ = maximo;
        destino_.setRange(minimo, maximo);
    }
    void setValue(int valor) override
    {
        // The absolute position on the bar. Values from a ProgresoDesde placed on top arrive here
        // already shifted, so valor stays right after a livestock run as well.
        valor_ = valor;
        destino_.setValue(valor);
    }
    void setText(const QString& texto) override { destino_.setText(texto); }
    bool cancelled() const override { return destino_.cancelled(); }
    int valor() const { return valor_; }
    // The checks done: the bar at its end.
    void completa() { setValue(maximo_); }

private:
    ProgressSink& destino_;
    int valor_ = 0;
    int maximo_ = 0;
};

// The livestock run counts its steps from nothing: they go on from where the area run left the bar.
class ProgresoDesde : public ProgressSink {
public:
    // The start is fixed when the object is built. If the area run left the bar at 12, a livestock
    // step of 3 is shown as 15.
    ProgresoDesde(ProgressSink& destino, int inicio) : destino_(destino), inicio_(inicio) {}
    // The range passes through unshifted; the offset applies to values alone.
    void setRange(int minimo, int maximo) override { destino_.setRange(minimo, maximo); }
    void setValue(int valor) override { destino_.setValue(inicio_ + valor); }
    void setText(const QString& texto) override { destino_.setText(texto); }
    bool cancelled() const override { return destino_.cancelled(); }

private:
    ProgressSink& destino_;
    int inicio_;
};

using Icono = HallazgoPrevio::Icono;

// One pass over one application. An object serves for a single call of ejecuta, because that call
// appends the flags to the result and a second one would append them again. The data object, the
// prompter, the input and the result are held by reference and must outlive it.
class Comprobacion {
public:
    Comprobacion(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, const EntradaPrevia& entrada,
                 ResultadoPrevio& r)
        : d_(datos), prompter_(prompter), progreso_(progreso), in_(entrada), r_(r)
    {
    }

    // sigue: the go-ahead was reached (false after a blocking finding or an incomplete run); an error is unexpected.
    Error ejecuta(bool& sigue)
    {
        sigue = false;
        // The flags are listed as false before anything can stop the sequence, so the caller finds
        // the full set of names even when stage D is not reached. Stage D also relies on these
        // entries being there, since it writes to them by index.
        for (const BanderaError& b : kBanderas) r_.banderas.emplace_back(QLatin1String(b.nombre), false);
        Error e;
        if ((e = leeCabeceras())) return e;
        // Has to follow leeCabeceras, because it reads the loaded D00DE1 row. The value is kept in
        // a member so that the later stages decide on the same answer, even though stage B loads
        // the headers again.
        modificacion_ = flag("D00DE1", "FDE1MODIFI");
        // The same test closes stages A, B and C: a failure returns its error, and a stop returns
        // an empty one with sigue false. The caller tells the two apart by the Error.
        if ((e = etapaA(sigue)) || !sigue) return e;
        if ((e = etapaB(sigue)) || !sigue) return e;
        if ((e = etapaC(sigue)) || !sigue) return e;
        // A modification has its go-ahead from stage C and gets neither the error flags nor the
        // area reduction notice; its flags all stay false.
        if (!modificacion_) {
            if ((e = etapaD())) return e;
            etapaE();
        }
        // Every check passed, whatever the validation runs' steps left uncounted: the bar is full before the
        // preparation opens.
        progreso_.completa();
        return {};
    }

private:
    // ---- buffers and small reads
    Error leeCabeceras()
    {
        // Loads the application's header rows into the data object, where campo, flag and texto
        // read them. Without them no check has anything to work on, so a failed load is turned
        // into an error here.
        if (!Funciones::LeerDatosSolicitud(d_, in_.cifNif, in_.solicitud))
            return Error::make(ErrorNumber::RowGone, QStringLiteral("No se pudo leer la solicitud"));
        // The result of the D00SOL read is dropped on purpose: what counts is whether the read
        // failed, which e tells.
        Error e;
        (void)d_.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {in_.cifNif}, e);
        return e;
    }
    // Takes the value from the row the data object holds for the table and runs no query. What it
    // returns is as fresh as the last leeCabeceras, plus what stage A has set since.
    QVariant campo(const char* tabla, const char* nombre) const
    {
        return d_.Campo(QLatin1String(tabla), QLatin1String(nombre));
    }
    bool flag(const char* tabla, const char* nombre) const { return ::Values::asFlag(campo(tabla, nombre)); }
    QString texto(const char* tabla, const char* nombre) const { return ::Values::asText(campo(tabla, nombre)); }

    // The answer means something only once e has been checked: after a failed query, no rows does
    // not mean that the data is absent.
    bool hayFila(const QString& sql, const QVariantList& params, Error& e)
    {
        return !d_.LeerLista(sql, params, e).isEmpty();
    }
    bool hayFilaSolicitud(const char* tabla, Error& e)
    {
        return Funciones::TieneFilaSolicitud(d_, QLatin1String(tabla), in_.cifNif, in_.solicitud, e);
    }
    bool hayParcelaDe(const QStringList& productos, Error& e)
    {
        return Funciones::TieneParcelaDeProducto(d_, in_.cifNif, in_.solicitud, productos, e);
    }
    RowList consulta(const QString& nombre, Error& e)
    {
        // The parameters are set again before each named query, so a query does not depend on what
        // ran before it. When this fails the list comes back empty, which is why callers look at e
        // before they take an empty list as no rows.
        if ((e = ParametrosComprobacion(d_, in_.cifNif, in_.solicitud))) return {};
        return d_.EjecutaQuery(nombre, e);
    }

    // ---- findings, each told the user as it is found: stage A's before the validation runs start
    // A blocking finding: the sequence stops here, with no error of its own.
    Error bloquea(const QString& texto, Icono icono = Icono::Error)
    {
        // The Error returned is empty and sigue is not touched here, so the stop depends on sigue
        // being false in the caller at that moment. That is why the methods that can block set it
        // to false on entry.
        muestra({texto, icono, true});
        return {};
    }
    void informa(const QString& texto, Icono icono = Icono::Informacion) { muestra({texto, icono, false}); }
    void muestra(const HallazgoPrevio& h)
    {
        // The finding is stored before it is shown, and mostrados then catches up with the size of
        // the list. The caller can tell from it that these findings have already been on screen
        // and need not be shown again.
        r_.hallazgos.push_back(h);
        prompter_.message(h.texto, IconoHallazgo(h.icono));
        r_.mostrados = r_.hallazgos.size();
    }

    // ---- stage A: header clean-ups and checks before the validation
    Error etapaA(bool& sigue)
    {
        sigue = false;
        Error e;
        // Tobacco data left in the header after its parcels are gone is cleared. The lookup for
        // product 083 is made only when there is a nonzero value to clear.
        if (::Values::asInteger(campo("D00DE1", "FDE1ENTTAB")) != 0) {
            const bool tabaco = hayParcelaDe({QStringLiteral("083")}, e);
            // The error has to be tested before the answer: a failed lookup could pass for no
            // tobacco parcels and wipe data that is still wanted.
            if (e) return e;
            if (!tabaco) {
                d_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1ENTTAB"), 0);
                d_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1APATAB"), 0);
                d_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1RAZTAB"), QStringLiteral(""));
                d_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFAPA"), QStringLiteral(""));
                if ((e = d_.Actualizar(QStringLiteral("D00DE1"), true))) return e;
            }
        }
        // The same clean-up for the nut form: with no parcel of the five products, the four fields
        // are emptied and saved. Stage C reads these fields later, so an application that still
        // has FDECFRUCAS marked is then stopped there by incidence 802, unless letModifi is set.
        if (!texto("D00DE1", "FDE1CIFOPC").isEmpty()) {
            const bool frutos = hayParcelaDe({QStringLiteral("104"), QStringLiteral("112"), QStringLiteral("125"),
                                              QStringLiteral("135"), QStringLiteral("134")},
                                             e);
            if (e) return e;
            if (!frutos) {
                for (const char* c : {"FDE1CIFOPC", "FDE1NOMOPC", "FDE1CIFCES", "FDE1NOMCES"})
                    d_.Campo(QStringLiteral("D00DE1"), QLatin1String(c), QStringLiteral(""));
                if ((e = d_.Actualizar(QStringLiteral("D00DE1"), true))) return e;
            }
        }
        // The bar starts after the clean-ups. The range goes through the counting wrapper, which
        // keeps 46 as the end of the bar until a validation run sets another range.
        progreso_.setRange(0, 46);
        progreso_.setValue(0);
        progreso_.setText(QString());

        // The mark is the user's statement that the process for these incidences has begun, so
        // once it is set the lookup is not made at all. Ticking it is the way past this finding.
        if (!flag("D00DEC", "FDECRES204")) {
            const bool hay204 = Funciones::TieneIncidencia204(d_, prompter_, in_.cifNif, in_.solicitud, e);
            if (e) return e;
            if (hay204)
                return bloquea(QStringLiteral(
                    "Esta solicitud contiene recintos con incidencias 204 en la campaña 2012, si quiere "
                    "preparar para imprimir la solicitud debe indicar, marcando la casilla correspondiente en "
                    "' Otros Datos ' de la solicitud, que ha iniciado el proceso de resolución de las "
                    "incidencias de la campaña 2012 de las cuales tuvo notificación a través de los ficheros "
                    "de diagnóstico remitidos a su entidad por parte de la Tesmaria"));
        }
        // From here the lists are checked one at a time and the first that is not empty ends the
        // stage, so the user mends one kind of problem before seeing the next.
        if ((e = coeficientesPastos(sigue)) || !sigue) return e;
        if ((e = parcelasIncompletas(QStringLiteral("[Parcelas sin PAC]"),
                                     QStringLiteral("Distribuya la superficie sembrada en los recintos"), sigue)) ||
            !sigue)
            return e;
        if ((e = parcelasIncompletas(QStringLiteral("[Parcelas sin regimen de ayuda]"),
                                     QStringLiteral("Indique el régimen de ayuda que solicita"), sigue)) ||
            !sigue)
            return e;
        // The list before this one has already set sigue to true. This check only informs, so it
        // can hold up the sequence through an error but not through a finding.
        return explotacionesTorvel();
    }

    // Common-pasture lines whose coefficients differ from SIGPAC's. Without SIGPAC there is nothing to compare
    // with: only the lines whose coefficient is not 100 are listed.
    Error coeficientesPastos(bool& sigue)
    {
        sigue = false;
        Error e;
        const RowList lineas = consulta(QStringLiteral("[Parcelas PCA con PC]"), e);
        if (e) return e;
        const auto col = [&](const char* c) { return lineas.columnIndex(QLatin1String(c)); };
        const int cPa = col("FPAGNUMPA"), cCap = col("FPCACAP"), cCoe = col("FPCACOEAUT"), cPrv = col("FPCACODPRV"),
                  cMun = col("FPCACODMUN"), cPol = col("FPCAPOLIGO"), cPar = col("FPCAPARCE"), cRec = col("FPCARECINT");
        QString lista;
        for (int i = 0; i < lineas.rowCount(); ++i) {
            const auto v = [&](int c) { return lineas.value(i, c); };
            // Two tests in order of cost. A coefficient other than 100 puts the line on the list
            // outright; SIGPAC is asked only about lines that have 100, and then about the CAP
            // value.
            bool listar = ::Values::asInteger(v(cCoe)) != 100;
            if (!listar && in_.sigpac) {
                const QVariantList clave = Funciones::ClaveRecintoSigpac(
                    ::Values::asText(v(cPrv)), ::Values::asText(v(cMun)), int(::Values::asInteger(v(cPol))),
                    ::Values::asInteger(v(cPar)), int(::Values::asInteger(v(cRec))));
                // Asks for the same enclosure with another CAP, so a row coming back means a
                // difference. With 85 declared and 80 in SIGPAC a row is found and the line is
                // listed; with 85 in both none is. An enclosure that SIGPAC does not hold gives no
                // row either and is not listed. The CAP value goes last in the parameters because
                // its placeholder follows those of the enclosure condition.
                const RowList distinto = in_.sigpac->LeerLista(
                    QStringLiteral("SELECT 1 FROM ") + Funciones::TablaSigpac() + QStringLiteral(" WHERE ") +
                        Funciones::CondicionRecintoSigpac() + QStringLiteral(" AND FSIGCAP <> ? LIMIT 1"),
                    clave + QVariantList{v(cCap)}, e);
                if (e) return e;
                listar = !distinto.isEmpty();
            }
            if (!listar) continue;
            lista += QStringLiteral(" Parcela: ") + ::Values::asText(v(cPa)) + QStringLiteral(" Recinto: ") +
                     ::Values::asText(v(cPrv)) + QStringLiteral(" ,") + ::Values::asText(v(cMun)) +
                     QStringLiteral(" ,") + ::Values::asText(v(cPol)) + QStringLiteral(" ,") +
                     ::Values::asText(v(cPar)) + QStringLiteral(" ,") + ::Values::asText(v(cRec)) + kCrLf;
        }
        // One message carries the whole list, so the user can correct the enclosures in one go. An
        // empty list is the only way to the go-ahead below.
        if (!lista.isEmpty())
            return bloquea(QStringLiteral("Ha modificado los coeficientes de amdmisibilidad o de revisión en "
                                          "parcelas con pastos en común:") +
                           kCrLf + kCrLf +
                           QStringLiteral("Iguale a SigPac los coeficientes de admisibilidad o de revisión de "
                                          "los recintos:") +
                           kCrLf + kCrLf + lista);
        sigue = true;
        return {};
    }

    // The named query returns the parcels that fail, so no rows means that the check is passed.
    // The two uses differ in the query and in the closing advice, passed as final.
    Error parcelasIncompletas(const QString& nombre, const QString& final, bool& sigue)
    {
        sigue = false;
        Error e;
        const RowList parcelas = consulta(nombre, e);
        if (e) return e;
        if (parcelas.isEmpty()) {
            sigue = true;
            return {};
        }
        const int cImp = parcelas.columnIndex(QStringLiteral("FPAGNUMIMP"));
        const int cPa = parcelas.columnIndex(QStringLiteral("FPAGNUMPA"));
        QString t = QStringLiteral("Las siguientes parcelas agrícolas estan incompletas:") + kCrLf;
        for (int i = 0; i < parcelas.rowCount(); ++i)
            t += QStringLiteral("Impreso: ") + ::Values::asText(parcelas.value(i, cImp)) +
                 QStringLiteral(" Parcela: ") + ::Values::asText(parcelas.value(i, cPa)) + kCrLf;
        // The returned Error is empty and can be dropped; sigue is still false from the start of
        // the method, and that is what stops the sequence.
        bloquea(t + kCrLf + final);
        return {};
    }

    // Declared livestock holdings against the regional register kept in the incidences database.
    Error explotacionesTorvel()
    {
        Error e;
        const RowList declaradas = consulta(QStringLiteral("[Explotaciones Declaradas en GAN1698]"), e);
        // With no declared holdings there is nothing to compare, so the incidences database is not
        // even opened.
        if (e || declaradas.isEmpty()) return e;
        // The database is opened from the data directory and reached through a shared accessor,
        // not through a handle owned here. From this point it has to be closed again before the
        // method ends.
        Funciones::AbreBDIncidencias(prompter_, QDir(d_.directorio()).filePath(QStringLiteral("Incidencias.mdb")));
        cClaseDatosDAO* registro = Funciones::oDatosIncidencias();
        // The opener has told the user why it could not open it; the notice is only information.
        if (!registro) return {};
        // The comparison is a method of its own so that its early returns, errors included, still
        // come back through the closing call below.
        e = listasTorvel(*registro, declaradas);
        Funciones::CierraBDIncidencias();
        return e;
    }

    // Looks up each declared holding in M00ENS by its code and sorts the mismatches into three
    // lists: registered under another NIF, registered with another species, and not registered.
    // They end up in a single notice that does not block.
    Error listasTorvel(cClaseDatosDAO& registro, const RowList& declaradas)
    {
        Error e;
        // The table is looked for first because the query in the loop below would fail without it.
        // NOCASE accepts its name in whatever letter case it was created.
        const bool hayTabla = !registro
                                   .LeerLista(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                                             "name = 'M00ENS' COLLATE NOCASE"),
                                              e)
                                   .isEmpty();
        if (e) return e;
        // When the table is missing, the script kept among the program's resources is run to
        // create it. A missing resource is reported as an error, as the comparison cannot go on
        // without the table.
        if (!hayTabla) {
            bool hallado = false;
            const QString ddl = Schema::resourceText(QStringLiteral("shell/aux/Surcanov1411.mdb.sql"), &hallado);
            if (!hallado)
                return Error::make(ErrorNumber::FileNotFound,
                                   QStringLiteral("Falta el recurso shell/aux/Surcanov1411.mdb.sql"));
            if ((e = registro.Conexion().execScript(ddl))) return e;
        }
        const int cExp = declaradas.columnIndex(QStringLiteral("EXPLOTACION"));
        const int cEsp = declaradas.columnIndex(QStringLiteral("ESPECIE"));
        const int cMed = declaradas.columnIndex(QStringLiteral("SUBMEDIDA"));
        QString otroTitular, otraEspecie, noRegistradas;
        // A holding can be declared on several rows, for instance for different submeasures. This
        // set keeps it to one line in the list of other holders; the other two lists take a line
        // per declared row.
        QSet<QString> yaListadas;
        for (int i = 0; i < declaradas.rowCount(); ++i) {
            const QString explotacion = ::Values::asText(declaradas.value(i, cExp));
            const QString especie = ::Values::asText(declaradas.value(i, cEsp));
            const RowList inscritas = registro.LeerLista(
                QStringLiteral("SELECT NIF, CODESP FROM M00ENS WHERE COD_EXPLOT = ? ORDER BY rowid"), {explotacion}, e);
            if (e) return e;
            // A holding can have several registrations, and both answers are gathered over all of
            // them: a single one under another NIF sets otroNif, and a single one with the
            // declared species sets mismaEspecie.
            bool otroNif = false, mismaEspecie = false;
            QString especiesTorvel;
            for (int k = 0; k < inscritas.rowCount(); ++k) {
                otroNif |= ::Values::asText(inscritas.value(k, 0)) != in_.cifNif;
                const QString codigo = ::Values::asText(inscritas.value(k, 1));
                // A blank declared species matches nothing, not even a blank code in the register,
                // so such a row goes to the species list.
                mismaEspecie |= !especie.isEmpty() && codigo == especie;
                especiesTorvel += QLatin1Char(' ') + Funciones::NomEspecie(d_, codigo, QString(), e);
                if (e) return e;
            }
            if (otroNif && !yaListadas.contains(explotacion)) {
                yaListadas.insert(explotacion);
                otroTitular += QStringLiteral("->") + explotacion + kCrLf;
            }
            if (inscritas.isEmpty()) noRegistradas += QStringLiteral("->") + explotacion + kCrLf;
            // A holding with no registrations also arrives here with mismaEspecie false. It
            // therefore appears among the unregistered ones and here too, with nothing after
            // ESP.TORVEL.
            if (!mismaEspecie) {
                const QString declarada = Funciones::NomEspecie(d_, especie, QString(), e);
                if (e) return e;
                otraEspecie += QStringLiteral("  MEDIDA:  ") + ::Values::asText(declaradas.value(i, cMed)) +
                               QStringLiteral("  ->") + explotacion + QStringLiteral("  ESP.DECLARADA: ") + declarada +
                               QStringLiteral("  ESP.TORVEL: ") + especiesTorvel + kCrLf;
            }
        }
        // Nothing is said when the three lists are empty. Otherwise one notice is built, and
        // encabeza leaves out the title of a list that has no lines.
        if (otroTitular.isEmpty() && otraEspecie.isEmpty() && noRegistradas.isEmpty()) return {};
        const auto encabeza = [](const QString& lista, const QString& titulo) {
            return lista.isEmpty() ? lista : titulo + kCrLf + lista;
        };
        informa(QStringLiteral("<<Explotación declarada no inscrita en TORVEL a nombre del titular:>>") + kCrLf +
                kCrLf + encabeza(otroTitular, QStringLiteral("Explotaciones registradas con otro DNI/CIF:")) + kCrLf +
                encabeza(otraEspecie, QStringLiteral("Explotaciones registradas con diferente especie en TORVEL:")) +
                kCrLf + encabeza(noRegistradas, QStringLiteral("Explotaciones no registradas en TORVEL:")));
        return {};
    }

    // ---- stage B: the validation runs; one that does not complete stops the sequence silently
    Error etapaB(bool& sigue)
    {
        sigue = false;
        // Stage D reads D00ERR after the runs. Rows of type D already there are deleted first, so
        // that they do not count again; rows of other types are not touched here.
        if (Error e = d_.Ejecutar(QStringLiteral("DELETE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                                                 "FERRTIPERR = 'D'"),
                                  true, {in_.cifNif, in_.solicitud}))
            return e;
        // Calls a validation run by its entry name with the connection, the prompter and SIGPAC
        // that this check was given. The application's key goes into each call and mas adds what a
        // particular run needs. A false result means the run did not complete.
        const auto corre = [&](const QString& entrada, ProgressSink& barra, const QVariantMap& mas = {}) {
            EntryCall c(d_, prompter_);
            c.progreso = &barra;
            c.sigpac = in_.sigpac;
            c.propiedades = {{QStringLiteral("CifNif"), in_.cifNif}, {QStringLiteral("Solicitud"), in_.solicitud}};
            c.propiedades.insert(mas);
            return EntryPoints::call(entrada, c);
        };
        // The run stores the type it is given: the producer type chosen on the header stays.
        if (!corre(Validacion::kResumenSup, progreso_,
                   {{QStringLiteral("TipoProducto"), texto("D00DE3", "FDE3TIPPRD")}}))
            return {};
        // A modification gets only the first run. The livestock and the common runs are for
        // ordinary applications.
        if (!modificacion_) {
            // The offset is read now, after the first run, so that the livestock steps carry on
            // from the point reached. The common run that follows writes to the bar directly,
            // without an offset.
            ProgresoDesde ganaderas(progreso_, progreso_.valor());
            if (!corre(Ganaderia::kResumen, ganaderas)) return {};
            if (!corre(Validacion::kResumenComun, progreso_)) return {};
        }
        // The runs can write to the header rows, as the first one does with the producer type.
        // Stage C reads those rows from memory, so they are loaded again before it starts.
        if (Error e = leeCabeceras()) return e;
        sigue = true;
        return {};
    }

    // ---- stage C: the application's data
    Error etapaC(bool& sigue)
    {
        sigue = false;
        Error e;
        if (!modificacion_ && flag("D00DEC", "FDECCALTAB")) {
            const bool contratos = hayFilaSolicitud("D00CTR", e);
            if (e) return e;
            if (!contratos)
                return bloquea(QStringLiteral(
                    "Ha marcado que declara Calidad del Tabaco y no ha cumplimentado los datos de los contratos "
                    "realizados con las empresas de primera transformación. Deberá cumplimentarlos antes de "
                    "preparar para imprimir."));
        }
        // This test uses the caller's letModifi, not the FDE1MODIFI mark held in modificacion_.
        // The two are separate: with the mark set and letModifi false, the checks in this block
        // still run, and the allegation check follows them.
        if (!in_.letModifi) {
            if (flag("D00DEC", "FDECFRUCAS") && texto("D00DE1", "FDE1CIFOPC").isEmpty())
                return bloquea(QStringLiteral(
                    "Incidencia 802: Ha marcado que declara Frutos de cáscara y no ha cumplimentado los datos "
                    "generales del impreso CAS. Deberá cumplimentarlos antes de preparar para imprimir."));
            const bool poda = TieneParcelasPodaBiomasa(d_, in_.cifNif, in_.solicitud, e);
            if (e) return e;
            // Both the identifier and the name of the recipient are needed; either one missing is
            // enough to stop. Stage A may have emptied the two fields if the application has no
            // nut parcels.
            if (poda && (texto("D00DE1", "FDE1CIFCES").isEmpty() || texto("D00DE1", "FDE1NOMCES").isEmpty()))
                return bloquea(QStringLiteral(
                    "Tiene parcelas declaradas con la gestión de residuos PODA como biomasa. Debe cumplimentar "
                    "los campos 'CIF/NIF' y 'Nombre o razón social' a quien acredita la cesión de los residuos "
                    "vegetales de poda (impreso CAS). Deberá cumplimentarlos antes de preparar para imprimir.  "));
        }
        // A modification leaves the stage here, so the checks on aid lines and parcels below apply
        // to ordinary applications alone.
        if (modificacion_) return alegacion(sigue);
        if ((e = datosAyudas(sigue)) || !sigue) return e;
        return datosParcelas(sigue);
    }

    // Rows 4 and 5: a modification goes straight to the go-ahead once its allegation is in order.
    Error alegacion(bool& sigue)
    {
        sigue = false;
        // One of the three is enough: a written reason, or either of the two allegation marks. The
        // finding is raised only when they are all missing.
        if (texto("D00DE2", "FDE2OBSMOD").isEmpty() && !flag("D00DE2", "FDE2AYUDIR") && !flag("D00DE2", "FDE2AYUMED"))
            return bloquea(
                QStringLiteral("La solicitud es una alegación y no ha marcado de que tipo de alegación se trata en el "
                               "Mantenimiento de solicitudes-Pestaña Otros Datos-Panel de Alegaciones."));
        Error e;
        // Pending allegations matter only when no line has been changed. If the first query finds
        // a changed line, the second is not run and the go-ahead is given.
        const bool cambiadas = !consulta(QStringLiteral("[Consulta Linea MOD (Final)]"), e).isEmpty();
        if (e) return e;
        if (!cambiadas) {
            const bool pendientes = !consulta(QStringLiteral("[Tiene otras alegaciones pendientes]"), e).isEmpty();
            if (e) return e;
            if (pendientes)
                return bloquea(
                    QStringLiteral("No ha solventado las alegaciones pendientes. No se podrá preparar para imprimir"),
                    Icono::Aviso);
        }
        sigue = true;
        return {};
    }

    // Rows 6 to 18.
    Error datosAyudas(bool& sigue)
    {
        // The checks run in a fixed order and the first blocking one is the one the user sees. The
        // notices in between do not hold up the sequence, so several of them can appear before a
        // stop.
        sigue = false;
        Error e;
        // A header mark whose form has no row for the application.
        const auto sinFormulario = [&](const char* marca, const char* tabla) {
            // The table is queried only when the mark is set. A failed query leaves its error in
            // the captured e and its answer cannot be relied on, so each use tests e before it
            // blocks and returns e right after.
            return flag("D00DEC", marca) && !hayFilaSolicitud(tabla, e);
        };
        if (sinFormulario("FDECAPI", "D00DAP") && !e)
            return bloquea(QStringLiteral("Ha solicitado alguna submedida de producción integrada y no ha "
                                          "cumplimentado los datos del productor en producción integrada. Deberá "
                                          "cumplimentarlos antes de preparar para imprimir."));
        if (e) return e;
        if (sinFormulario("FDECNINGUN", "D00PAG") && !e)
            return bloquea(QStringLiteral("Ha marcado que no solicita ninguna línea de ayuda de superficies y no ha "
                                          "grabado parcelas. Deberá grabarlas antes de preparar para imprimir."));
        if (e) return e;
        if (sinFormulario("FDECPAGEXP", "D00PGR") && !e)
            return bloquea(QStringLiteral("Ha marcado que solicita pago adicional a las explotaciones que mantienen "
                                          "vacas nodrizas y no ha grabado el PGR. Deberá grabarlo antes de preparar "
                                          "para imprimir."));
        if (e) return e;
        // A reminder only: forage area is marked but the suckler-cow payment is not. The
        // application may be correct as it is, so the sequence goes on.
        if (flag("D00DEC", "FDECFORRAJ") && !flag("D00DEC", "FDECPAGEXP"))
            informa(QStringLiteral(
                "Ha marcado en el DG la consideración de superficie forrajera por lo que debe revisar si le "
                "corresponde la Ayuda específica a agricultores que mantienen vacas nodrizas para compensar "
                "desventajas específicas (art. 68 del R(CE)73/2009)."));
        // Both payments, FDECPAGEXP and FDECPAGCAR, are backed by the same D00PGR row, so an
        // application with the two marks needs that row once.
        if (sinFormulario("FDECPAGCAR", "D00PGR") && !e)
            return bloquea(QStringLiteral("Ha marcado que solicita pago adicional producción de carne de vacuno de "
                                          "calidad reconocida y no ha grabado el PGR. Deberá grabarlo antes de "
                                          "preparar para imprimir."));
        if (e) return e;
        // The pulses form has no table of its own to look in; its data counts as filled in when
        // the FDE1LEGNIF field of the header has a value.
        if (flag("D00DEC", "FDECCALLEG") && texto("D00DE1", "FDE1LEGNIF").isEmpty())
            return bloquea(QStringLiteral(
                "Ha marcado calidad de las legumbres y no ha cumplimentado datos de denominación de legumbres. "
                "Deberá grabarlo antes de preparar para imprimir."));
        if (TieneParcelasSubrogadasSinTitular(d_, prompter_, in_.cifNif, in_.solicitud))
            return bloquea(QStringLiteral(
                "Ha declarado parcelas subrogadas de forestación a través del Delimitador de captura pero no "
                "ha incluido los titulares pertinentes en el programa de captura Surcano. Deberá grabarlos "
                "antes de preparar para imprimir."));
        const bool provisional = hayFila(QStringLiteral("SELECT 1 FROM M00IAD WHERE CDN = ? LIMIT 1"), {in_.cifNif}, e);
        if (e) return e;
        if (provisional)
            informa(QStringLiteral("Agricultor con asignación provisional de derechos para pago único para la campaña "
                                   "2013. Consulte sus nuevos importes asignados para esta campaña."));
        const bool menos = DeclaraMenosSuperficieQueDerechos(d_, in_.cifNif, in_.solicitud, e);
        if (e) return e;
        if (menos)
            informa(QStringLiteral("Se declara menos superficie solicitada para Ayuda Régimen de Pago Único que "
                                   "derechos asignados tiene el solicitante."));
        // The DER form counts as filled in when at least one of the five D00SOL marks is set.
        if (flag("D00DEC", "FDECPUNICO") && !flag("D00SOL", "FSOLDERTOD") && !flag("D00SOL", "FSOLDERPAR") &&
            !flag("D00SOL", "FSOLTODUGM") && !flag("D00SOL", "FSOLTODSUP") && !flag("D00SOL", "FSOLPARSUP"))
            return bloquea(QStringLiteral(
                "Ha marcado que Solicita Pago de la Ayuda al Régimen de Pago Único y no ha cumplimentado los "
                "datos del impreso DER. Deberá cumplimentarlos antes de preparar para imprimir."));
        // Called just to learn whether the identifier belongs to a company. The check's own result
        // is dropped, and esCif starts as false, so the applicant is treated as a natural person
        // unless the call says otherwise.
        bool esCif = false;
        (void)Funciones::CompruebaCifNif(in_.cifNif, esCif, true, false, nullptr);
        if ((flag("D00DEC", "FDECSOLIC") || flag("D00DEC", "FDECSOLIC2")) &&
            ((e = indemnizacion(!esCif, sigue)) || !sigue))
            return e;
        if (flag("D00DEC", "FDECSOLAMB") && esCif && ((e = agroambientales(sigue)) || !sigue)) return e;
        if (flag("D00DE1", "FDE1COMREM") && !flag("D00DE1", "FDE1REMIND") && !flag("D00DE1", "FDE1REMCOL"))
            return bloquea(QStringLiteral("Ha solicitado complementaria de remolacha y no ha indicado el tipo de "
                                          "copia de contrato que adjunta. No se podrá preparar para imprimir"),
                           Icono::Aviso);
        sigue = true;
        return {};
    }

    // Row 16: the natural-handicap allowance.
    Error indemnizacion(bool personaFisica, bool& sigue)
    {
        sigue = false;
        // Age only makes sense for a natural person; a company goes straight to the form check.
        if (personaFisica) {
            const QVariant nacimiento = campo("D00SOL", "FSOLFECNAC");
            if (nacimiento.isNull())
                return bloquea(QStringLiteral("Ha solicitado IC y no ha introducido la fecha de nacimiento del "
                                              "solicitante. No se podrá preparar para imprimir"),
                               Icono::Aviso);
            // The missing date is dealt with first because the age is worked out from it. An
            // applicant aged 17 needs a legal representative in FSOLNIFCON; one aged 18 does not.
            if (Calcular_Edad(nacimiento) <= 17 && texto("D00SOL", "FSOLNIFCON").isEmpty())
                return bloquea(QStringLiteral("Ha solicitado IC, el solicitante es menor de edad y no tiene "
                                              "representante legal. No se podrá preparar para imprimir."),
                               Icono::Aviso);
        }
        Error e;
        const RowList icr = d_.LeerLista(
            QStringLiteral("SELECT FICREXPIND FROM D00ICR WHERE FICRCIFNIF = ? AND FICRCODSOL = ? LIMIT 1"),
            {in_.cifNif, in_.solicitud}, e);
        if (e) return e;
        if (icr.isEmpty())
            return bloquea(QStringLiteral("Ha solicitado Zona Desfavorecida y no ha completado el impreso ayudas "
                                          "ZMZD. No se podrá preparar para imprimir"),
                           Icono::Aviso);
        // The individual holding mark promises parcels of its own, so it is checked against the
        // count that the named query returns in its first cell. Zero parcels stops the sequence.
        if (::Values::asFlag(icr.value(0, 0))) {
            const RowList cuenta = consulta(QStringLiteral("[Parcelas agricolas PAC]"), e);
            if (e) return e;
            if (::Values::asInteger(cuenta.value(0, 0)) == 0)
                return bloquea(QStringLiteral("Ha marcado explotación individual en el impreso ayudas ZMZD y no "
                                              "ha declarado ninguna parcela. No se podrá preparar para imprimir"),
                               Icono::Aviso);
        }
        sigue = true;
        return {};
    }

    // Row 17: agri-environment measures asked for by a company.
    Error agroambientales(bool& sigue)
    {
        sigue = false;
        const qint64 tipo = ::Values::asInteger(campo("D00SOL", "FSOLTIPSOC"));
        // Zero stands for a company type not yet chosen, and the test below cannot be made without
        // one.
        if (tipo == 0)
            return bloquea(QStringLiteral("Ha solicitado Agroambientales y no ha introducido el tipo de sociedad. "
                                          "No se podrá preparar para imprimir"),
                           Icono::Aviso);
        // The types that call for the AUT form. Type 6 is not among them, so a company of that
        // type passes without the notice.
        static const QSet<qint64> kAsociativas = {1, 2, 3, 4, 5, 7, 8};
        if ((flag("D00DEC", "FDECSOLS12") || flag("D00DEC", "FDECFOR3")) && kAsociativas.contains(tipo)) {
            Error e;
            // Rows from this query mean that the AUT form has data. Without them the user is told,
            // but the application goes on.
            const bool socios = !consulta(QStringLiteral("[Mantenimiento de Autorizacion]"), e).isEmpty();
            if (e) return e;
            if (!socios)
                informa(QStringLiteral(
                    "Solicitante perteneciente a cooperativas, sociedades o comunidades que solicita nuevas "
                    "submedidas agroambientales, subrogación o Ayuda a la primera forestación y no presenta el "
                    "impreso AUT."));
        }
        sigue = true;
        return {};
    }

    // Rows 19 to 22.
    Error datosParcelas(bool& sigue)
    {
        sigue = false;
        Error e;
        const bool sm7 = flag("D00DEC", "FDECSOLSM7");
        // Read once and used by both loops below, first for submeasure 7 and then for the seed
        // type.
        const RowList parcelas = consulta(QStringLiteral("[Declaración de superficies]"), e);
        if (e) return e;
        const auto col = [&](const char* c) { return parcelas.columnIndex(QLatin1String(c)); };
        const int cAmb1 = col("FPAGAMB1"), cAmb2 = col("FPAGAMB2"), cAnc = col("FPAGANCHUR"), cMet = col("FPAGMETIMP"),
                  cPrd = col("FPAGCODPRD"), cSem = col("FPAGSEMILL");
        if (sm7) {
            bool sinAnchura = false, sinMetodo = false;
            // One pass looks for both gaps and ends early once the two are found. The width is
            // reported first, so an application with both gaps shows the second only after the
            // first is mended.
            for (int i = 0; i < parcelas.rowCount() && !(sinAnchura && sinMetodo); ++i) {
                const auto v = [&](int c) { return parcelas.value(i, c); };
                // A parcel can carry the submeasure in either of its two columns, so it is skipped
                // only when neither holds S7.
                if (::Values::asText(v(cAmb1)) != QLatin1String("S7") &&
                    ::Values::asText(v(cAmb2)) != QLatin1String("S7"))
                    continue;
                // A width counts as missing when it is blank and also when it is zero: an entry of
                // 0 is treated like an empty one.
                if (::Values::asText(v(cAnc)).isEmpty() || ::Values::asNumber(v(cAnc)) == 0) sinAnchura = true;
                if (::Values::asText(v(cMet)).isEmpty()) sinMetodo = true;
            }
            if (sinAnchura)
                return bloquea(QStringLiteral(
                    "Ha marcado la submedida 7 y no ha declarado el tramo de la anchura de la cubierta vegetal "
                    "en alguna parcela agrícola. Deberá cumplimentarla antes de preparar para imprimir."));
            if (sinMetodo)
                return bloquea(QStringLiteral(
                    "Ha marcado la submedida 7 y no ha declarado en método de implantación en alguna parcela "
                    "agrícola. Deberá cumplimentarlo antes de preparar para imprimir."));
        }
        for (int i = 0; i < parcelas.rowCount(); ++i) {
            // The product is looked up only for parcels with no seed type, which spares a query
            // for the rest. The first cereal or oilseed found among them stops the sequence.
            if (!::Values::asText(parcelas.value(i, cSem)).isEmpty()) continue;
            const bool cereal = EsCerealOleaginosa(d_, ::Values::asText(parcelas.value(i, cPrd)), e);
            if (e) return e;
            if (cereal)
                return bloquea(QStringLiteral(
                    "Existe alguna parcela agrícola con cultivo cereal-oleaginosa sin tipo de semilla definida. "
                    "Deberá cumplimentarlo antes de preparar para imprimir."));
        }
        // The order of the texts is tied to the group numbers returned by
        // ErrorProduccionIntegrada: group 1 takes the first text and group 5 the last.
        static const QString kIntegrada[] = {
            QStringLiteral("Ha declarado producción integrada de Algodón (Medida 13) y existe alguna parcela de "
                           "Algodón en la declaración que no está asociada a dicha medida."),
            QStringLiteral("Ha declarado producción integrada de Arroz (SM5) y existe alguna parcela de Arroz en la "
                           "declaración que no está asociada a dicha medida."),
            QStringLiteral("Debe verificar que se solicita para toda la superficie de su explotación en cuencas "
                           "vertientes a embalses de abastecimiento de agua para consumo humano con olivar, la "
                           "producción integrada."),
            QStringLiteral("Ha declarado producción integrada de Alfalfa (SM13) y existe alguna parcela de Alfalfa en "
                           "la declaración que no está asociada a dicha medida."),
            QStringLiteral("Ha declarado producción integrada de Remolacha (SM16) y existe alguna parcela de "
                           "Remolacha en la declaración que no está asociada a dicha medida.")};
        const int grupo = ErrorProduccionIntegrada(d_, prompter_, in_.cifNif, in_.solicitud);
        // A number outside 1 to 5 gives no notice, and the test also keeps the index within the
        // table. Group 3, for example, reads position 2, the text about olive groves.
        if (grupo >= 1 && grupo <= 5) informa(kIntegrada[grupo - 1]);
        if (flag("D00DEC", "FDECSOLIC") || flag("D00DEC", "FDECSOLIC2")) {
            // The two answers are true when the zone is asked for and has no eligible enclosures,
            // so true is what blocks. Mountain comes first; if both fail, the other is seen on the
            // next attempt.
            const ZonasSinRecintos z = CompruebaRecintosZMZD(d_, in_.cifNif, in_.solicitud, e);
            if (e) return e;
            if (z.montana)
                return bloquea(QStringLiteral("Solicita ayuda ZM y no tiene recintos declarados en los términos "
                                              "municipales elegibles para estas ayudas."));
            if (z.desfavorecida)
                return bloquea(QStringLiteral("Solicita ayuda ZD y no tiene recintos declarados en los términos "
                                              "municipales elegibles para estas ayudas."));
        }
        sigue = true;
        return {};
    }

    // ---- stage D: the error flags of the print preparation
    Error etapaD()
    {
        // Goes through the whole table without stopping, so the user sees a message for each code
        // present. The messages carry the error icon but do not block here: sigue keeps its value
        // and the flags tell the caller what was found.
        for (size_t i = 0; i < std::size(kBanderas); ++i) {
            const int codigo = kBanderas[i].codigo;
            Error e;
            // Code 31 counts only when its row is of type S, G, D or C. The other codes count
            // whatever their type.
            const RowList filas = d_.LeerLista(
                QStringLiteral("SELECT FERRNOMBRE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                               "FERRCODERR = ?") +
                    (codigo == 31 ? QStringLiteral(" AND FERRTIPERR IN ('S', 'G', 'D', 'C')") : QString()) +
                    QStringLiteral(" ORDER BY FERRNUMERO, FERRNUMORD"),
                {in_.cifNif, in_.solicitud, codigo}, e);
            if (e) return e;
            const bool hay = !filas.isEmpty();
            // Index i is the same entry that ejecuta added from kBanderas at the start, so the
            // name and the value stay paired.
            r_.banderas[i].second = hay;
            if (!hay) continue;
            // The findings' own texts, as the errors list shows them, so that the clerk knows what to mend.
            QStringList textos;
            // Blank texts are left out and repeated ones are shown once, compared after trimming.
            // Rows with "A", "A " and an empty text give a single line "A", in the order of the
            // error numbers.
            for (int f = 0; f < filas.rowCount(); ++f) {
                const QString t = ::Values::asText(filas.value(f, 0)).trimmed();
                if (!t.isEmpty() && !textos.contains(t)) textos << t;
            }
            QString texto = TextoNoSePodraPreparar(codigo);
            if (!textos.isEmpty()) texto += QStringLiteral("\r\n\r\n") + textos.join(QStringLiteral("\r\n"));
            informa(texto, Icono::Error);
        }
        return {};
    }

    // ---- stage E: the notice of the errors that imply area reductions
    void etapaE()
    {
        // An empty string means that no error implies a reduction, and then nothing is shown. The
        // notice is information and leaves the go-ahead as it was.
        const QString codigos = CalculaMensajeReduccionSuperficies(d_, prompter_, in_.cifNif, in_.solicitud);
        if (!codigos.isEmpty())
            informa(QStringLiteral("La/s siguiente/s incidencia/s de la solucitud implica/n reducciones de superficie "
                                   "que puede provocar que se denieguen las ayudas solicitadas: ") +
                    codigos + QLatin1Char('.'));
    }

    cClaseDatosADO& d_;
    Prompter& prompter_;
    // A wrapper held by value around the caller's sink, so that valor and completa are available
    // here. The runs get this wrapper and not the sink itself; otherwise their steps would not be
    // counted.
    ProgresoContado progreso_;
    const EntradaPrevia& in_;
    ResultadoPrevio& r_;
    // Set by ejecuta before stage A; the stages must not be run ahead of that.
    bool modificacion_ = false;
};

}  // namespace

// The icon affects only how the message looks; whether a finding blocks is kept apart from it, and
// a blocking one can carry the warning icon. A value outside the enumeration falls through to the
// information icon.
Icon IconoHallazgo(HallazgoPrevio::Icono icono)
{
    switch (icono) {
    case HallazgoPrevio::Icono::Error: return Icon::Critical;
    case HallazgoPrevio::Icono::Aviso: return Icon::Warning;
    case HallazgoPrevio::Icono::Informacion: break;
    }
    return Icon::Information;
}

// Stage D and NoSePodraPreparar share this text, so both use the same wording. Code 104, for
// instance, gives "al menos un error 104".
QString TextoNoSePodraPreparar(int codigo)
{
    return QStringLiteral(
               "La solicitud tiene al menos un error %1. No se podrá preparar para imprimir mientras no se subsane el "
               "error")
        .arg(codigo);
}

// Follows the order of kBanderas, not the alphabetical order of the map: with LetError104 and
// LetError31 both true, the text for 31 comes first. A name that is not in the map counts as
// false, and names unknown to the table are ignored.
QStringList NoSePodraPreparar(const QMap<QString, bool>& banderas)
{
    QStringList textos;
    for (const BanderaError& b : kBanderas)
        if (banderas.value(QLatin1String(b.nombre))) textos << TextoNoSePodraPreparar(b.codigo);
    return textos;
}

ResultadoPrevio ComprobacionesPrevias(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso,
                                      const EntradaPrevia& entrada)
{
    ResultadoPrevio r;
    bool sigue = false;
    Comprobacion c(datos, prompter, progreso, entrada, r);
    if (Error e = c.ejecuta(sigue)) {
        // The place is added to the error here, once, so the stages can return theirs plain.
        // Findings gathered before the failure stay in the result.
        r.error = e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("IrAForm"));
        // Set explicitly because sigue is no guide after an error: a failure in stage D comes when
        // stage C has already set it to true.
        r.seguir = false;
        return r;
    }
    r.seguir = sigue;
    return r;
}

}  // namespace Solicitudes
