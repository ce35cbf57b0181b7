/*
 * Checks and stores the applicant's enclosures, livestock holdings, ear tags and entitlements. A
 * save stops at the first check that fails and returns the name of the field concerned, or reports
 * the error if the database failed. It then looks the row up by its key, fills the table's buffer
 * and writes it in a transaction, as an update or an insert depending on that lookup. Saving an
 * enclosure also recomputes the parcel lines that declare it, and saving an entitlement renumbers
 * the applicant's entitlements and checks the options. guardado is set at the very end, after all
 * steps have succeeded.
 */
#include "applicants/fichas_solicitante.h"

#include <cmath>

#include "applicants/comprobaciones_solicitante.h"
#include "applicants/derechos.h"
#include "applicants/guardar_solicitante.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_confirmacion.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/funciones_numeros.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"

namespace Solicitantes {

namespace {

const QString kCrLfFicha = QStringLiteral("\r\n");
const QString kGuardarFicha = QStringLiteral("Guardar");

// Fills campo alone, with the name of the control whose check failed; the other members keep their
// initial values.
ResultadoFicha fallaFicha(const QString& campo)
{
    ResultadoFicha r;
    r.campo = campo;
    return r;
}

// Adds the window and the action to the error, shows it and returns a result without a field. An
// empty campo in an unsaved result thus means that no single field is to blame: an error was
// reported or the user declined.
ResultadoFicha informaFicha(Prompter& prompter, Error e)
{
    prompter.reportError(e.at(kVentana, kGuardarFicha));
    return {};
}

double redondea(double v) { return Funciones::Redondea(v, 2); }

// The next order number through a "highest of the applicant" query: 1 when there is none or it failed.
int siguiente(cClaseDatosADO& datos, const QString& cifNif, const QString& consulta)
{
    // The parameter has to be set before the query runs, since the query takes the applicant from
    // it.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const auto filas = datos.EjecutaQuery(consulta);
    if (!filas || filas->isEmpty() || filas->value(0).isNull()) return 1;
    return static_cast<qint16>(filas->value(0).toInt() + 1);
}

// Writes the row in the table's buffer: an update when it was found, else an insert; neither takes the lock.
Error escribeFila(cClaseDatosADO& datos, const QString& tabla, bool encontrada)
{
    return encontrada ? datos.Actualizar(tabla, false) : datos.Nuevo(tabla, false);
}

// ---- enclosures

namespace Recintos {
inline const QString Provincia = QStringLiteral("txtPCACodPrv");
inline const QString Municipio = QStringLiteral("txtPCACodMun");
inline const QString Parcela = QStringLiteral("fplPCAParce");
inline const QString Recinto = QStringLiteral("fplPCARecint");
inline const QString Superficie = QStringLiteral("fpdPCASupTot");
inline const QString Cap = QStringLiteral("fpdPCACAP");
inline const QString Coeficiente = QStringLiteral("fpdPCAAutoev");
// The parts between the bars are the caption, the table, its key columns and the label for the
// name.
inline const QString TagProvincia = QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombreParcela");
// The key here uses fMunCatast, while the holdings' tag uses fMunCodMun. The two tags must not be
// swapped, as they look the municipality up by different codes.
inline const QString TagMunicipio = QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCatast|lblMunNombreParcela");
}  // namespace Recintos

// The parcel lines of the applicant's applications that declare the enclosure.
QVariantList lineasDelRecinto(cClaseDatosADO& datos, const QString& cifNif, const Recinto& r, Error& error)
{
    // All six parts of the enclosure's key must match within the applicant's own lines. Just the
    // ids are kept, because recalcula reads each line again when it changes it.
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT Id FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODPRV=? AND FPACCODMUN=? AND FPACPOLIGO=? "
                       "AND FPACPARCE=? AND FPACRECINT=? ORDER BY Id"),
        {cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, error);
    QVariantList ids;
    for (const QVariantList& fila : filas.rows()) ids << fila.value(0);
    return ids;
}

void avisaRecalculo(Prompter& prompter)
{
    prompter.message(QStringLiteral("Se va a proceder a actualizar la superficie solicitada del recinto SIGPAC en la "
                                    "declaración de superficies."),
                     Icon::Information);
}

// Opens no transaction of its own, so it must be called inside one. It returns at the first error
// and so hands the failure to the caller's transaction.
Error recalcula(cClaseDatosADO& datos, const QVariantList& lineas, const Recinto& r)
{
    const QString pac = QStringLiteral("D00PAC");
    const QString dec = QStringLiteral("D00DEC");
    // Both values are percentages, and their product is rounded before it meets the area. With 85
    // and 75 the factor is 0.6375, rounded to 0.64, so a sown area of 10 gives 6.4 and not 6.38.
    const double coeficientes = redondea(r.coeficienteRevision / 100 * r.cap / 100);
    for (const QVariant& id : lineas) {
        Error e;
        if (!datos.LeerFila(pac, QStringLiteral("Id=?"), {id}, e)) {
            if (e) return e;
            // The line has gone since the ids were listed; that is no error, and the remaining
            // lines are still handled.
            continue;
        }
        // Applicant and application number come from the line just read; they lead to its header,
        // its closed state and its change stamp.
        const QVariant cif = datos.Campo(pac, QStringLiteral("FPACCIFNIF"));
        const QVariant sol = datos.Campo(pac, QStringLiteral("FPACCODSOL"));
        const bool cabecera = datos.LeerFila(dec, QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"), {cif, sol}, e);
        if (e) return e;
        // The header's column is read only if the header was found, as otherwise the buffer holds
        // no row of this application.
        const bool delimitada =
            cabecera && Funciones::ProcedeDelDelimitador(datos.Campo(dec, QStringLiteral("FDECDCDG")));
        // Closed applications are skipped without a word: the user did not ask to change them.
        const Funciones::Cierre cierre = Funciones::EstaCerrada(datos, cif.toString(), sol.toInt());
        if (cierre.error) return cierre.error;
        // A line is left as it is when its application has no header, does not exist for
        // EstaCerrada, comes from the delimiter or is closed.
        if (!cabecera || !cierre.existe || delimitada || cierre.cerrada) continue;
        const double sembrada = redondea(datos.Campo(pac, QStringLiteral("FPACSUPSEM")).toDouble());
        // The requested area is computed afresh from the sown one, so running this again with the
        // same enclosure gives the same figure.
        datos.Campo(pac, QStringLiteral("FPACSUPSOL"), redondea(sembrada * coeficientes));
        if ((e = datos.Actualizar(pac, false))) return e;
        // The stamp goes to the application of the line, once for each line rewritten.
        if ((e = Funciones::SellaCambio(datos, cif.toString(), sol.toInt()))) return e;
    }
    return {};
}

// The warnings of the SIGPAC comparison: the text of the finding of the error catalogue, two line breaks after it.
QString avisosSigpac(cClaseDatosADO& datos, Prompter& prompter, cClaseDatosDAO& sigpac, const Recinto& r, Error& e)
{
    // The SIGPAC table holds province and municipality as one code: "12" and "045" are looked up
    // as "12045".
    const QString codMun = r.provincia + r.municipio;
    const QString cond = QStringLiteral("fSigCodMun=? AND fSigPoligo=?");
    int codigo = 0;
    if (sigpac.LeerFila(kTablaSigpac, cond + QStringLiteral(" AND fSigParce=? AND fSigRecint=?"),
                        {codMun, r.poligono, r.parcela, r.recinto}, e)) {
        const double sig = sigpac.Campo(kTablaSigpac, QStringLiteral("fSigSupTot")).toDouble();
        // The stored area counts in hundredths of the unit used here, so 1.25 is compared with
        // 125. The tolerance keeps tiny floating-point differences from raising a warning.
        if (std::fabs(sig - r.superficie * 100) > 0.001) codigo = 206;
    } else if (!e) {
        auto hay = [&](const QString& c, const QVariantList& v) {
            const RowList l = sigpac.LeerLista(QStringLiteral("SELECT 1 FROM ") + kTablaSigpac +
                                                   QStringLiteral(" WHERE ") + c + QStringLiteral(" LIMIT 1"),
                                               v, e);
            return !l.isEmpty();
        };
        // The search widens to find the first part that is unknown: 202 when the polygon has no
        // rows, 203 when the polygon exists without the parcel, 208 when the parcel exists and
        // just the enclosure is missing.
        if (!hay(cond, {codMun, r.poligono}))
            codigo = 202;
        else if (!e && !hay(cond + QStringLiteral(" AND fSigParce=?"), {codMun, r.poligono, r.parcela}))
            codigo = 203;
        else
            codigo = 208;
    }
    // The error is tested along with the code, because a failed read can look like a missing
    // polygon and leave 202 behind.
    if (e || codigo == 0) return {};
    const QString texto = Funciones::DescripcionError(datos, codigo, 0, &prompter, e);
    return texto + kCrLfFicha + kCrLfFicha;
}

// ---- holdings

namespace Explotaciones {
inline const QString Codigo = QStringLiteral("txtExpCodExp");
inline const QString Paraje = QStringLiteral("txtExpParaje");
inline const QString Provincia = QStringLiteral("txtExpCodPrv");
inline const QString Municipio = QStringLiteral("txtExpCodMun");
// The type is chosen with four option buttons; the cattle button stands for the whole group when
// the choice is missing.
inline const QString Tipo = QStringLiteral("optBOVINO");
inline const QString TagProvincia = QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombreExplotacion");
// Uses fMunCodMun as the municipality column, unlike the tag of the enclosures.
inline const QString TagMunicipio = QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCodMun|lblMunNombreExplotacion");
inline const QString TagParaje = QStringLiteral("Finca o paraje:");
}  // namespace Explotaciones

// ---- ear tags

namespace Crotales {
inline const QString Identificador = QStringLiteral("txtCroNumIde");
inline const QString Sexo = QStringLiteral("optCROSexo");
inline const QString Tipo = QStringLiteral("cboCroTipo");
inline const QString TagIdentificador = QStringLiteral("Crotal:");
inline const QString TagSexo = QStringLiteral("Bovino macho | Vaca");
inline const QString TagTipo = QStringLiteral("Tipo:");
}  // namespace Crotales

// ---- entitlements

namespace Derechos {
inline const QString Identificador = QStringLiteral("txtDerID");
inline const QString Tipo = QStringLiteral("cboDerTipo");
inline const QString Importe = QStringLiteral("txtImpDer");
inline const QString Participacion = QStringLiteral("txtDerSuperf");
inline const QString Comunidad = QStringLiteral("txtCmaOri");
inline const QString TagIdentificador = QStringLiteral("Derecho:");
inline const QString TagImporte = QStringLiteral("Valor:");
inline const QString TagParticipacion = QStringLiteral("Participa:");
inline const QString TagComunidad = QStringLiteral("C.A:|m00cma|fcmaCodigo|lblCMANombre");
}  // namespace Derechos

}  // namespace

// ---- enclosures

Error RecalculaSuperficieSolicitada(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Recinto& r)
{
    Error e;
    // The lines are looked up before anything else, so that an enclosure no application declares
    // causes neither a notice nor a transaction.
    const QVariantList lineas = lineasDelRecinto(datos, cifNif, r, e);
    if (e || lineas.isEmpty()) return e;
    avisaRecalculo(prompter);
    return datos.EnTransaccion([&] { return recalcula(datos, lineas, r); });
}

// Runs the code checks, the required fields, the percentages and the SIGPAC comparison in this
// order, and writes after all of them. The comparison is left out when sigpac is null. Its
// warnings do not forbid the save: they are put to the user as a question.
ResultadoFicha GuardarRecinto(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, Recinto& r,
                              cClaseDatosDAO* sigpac)
{
    // Lets the code check ask for the value of another control by its name. The municipality is
    // looked up by province and municipality together, so the province is the one value it can
    // need; other names give the empty text.
    auto hermano = [&](const QString& n) {
        return n.compare(Recintos::Provincia, Qt::CaseInsensitive) == 0 ? r.provincia : QString();
    };
    if (!CompruebaCodigoValor(datos, prompter, kVentana, Recintos::TagProvincia, Recintos::Provincia, r.provincia, 2,
                              hermano))
        return fallaFicha(Recintos::Provincia);
    if (!CompruebaCodigoValor(datos, prompter, kVentana, Recintos::TagMunicipio, Recintos::Municipio, r.municipio, 3,
                              hermano))
        return fallaFicha(Recintos::Municipio);

    if (!Relleno(prompter, cifNif, Tag::CifNif)) return fallaFicha(Campo::CifNif);
    if (!Relleno(prompter, r.provincia, Recintos::TagProvincia)) return fallaFicha(Recintos::Provincia);
    if (!Relleno(prompter, r.municipio, Recintos::TagMunicipio)) return fallaFicha(Recintos::Municipio);
    if (!Relleno(prompter, static_cast<double>(r.parcela), QStringLiteral("Parcela:")))
        return fallaFicha(Recintos::Parcela);
    if (!Relleno(prompter, r.recinto, QStringLiteral("Recinto:"))) return fallaFicha(Recintos::Recinto);
    if (!Relleno(prompter, r.superficie, QStringLiteral("Sup. Total:"))) return fallaFicha(Recintos::Superficie);

    // Both limits are allowed: 0 and 100 pass, 100.5 is refused.
    if (r.cap < 0 || r.cap > 100) {
        prompter.message(QStringLiteral("El porcentaje CAP SIGPAC debe ser un numero entre 0 y 100"), Icon::None);
        return fallaFicha(Recintos::Cap);
    }
    if (r.coeficienteRevision < 0 || r.coeficienteRevision > 100) {
        prompter.message(QStringLiteral("El porcentaje COEFICIENTE REVISION debe ser un numero entre 0 y 100"),
                         Icon::None);
        return fallaFicha(Recintos::Coeficiente);
    }

    if (sigpac) {
        Error e;
        const QString avisos = avisosSigpac(datos, prompter, *sigpac, r, e);
        if (e) return informaFicha(prompter, e);
        // When the user declines, the empty result goes back before anything has been written.
        if (!avisos.isEmpty() && !Funciones::ConfirmaGuardarDatos(prompter, avisos)) return {};
    }

    Error e;
    // Looking up the lines and showing the notice come before the transaction, which would
    // otherwise stay open while the user reads the message.
    const QVariantList lineas = lineasDelRecinto(datos, cifNif, r, e);
    if (e) return informaFicha(prompter, e);
    if (!lineas.isEmpty()) avisaRecalculo(prompter);

    const QString tabla = QStringLiteral("D00PCA");
    ResultadoFicha res;
    e = datos.EnTransaccion([&]() -> Error {
        Error x;
        // The whole key is used, so changing any part of it in the frame leads to another row or
        // to a new one, not to a renamed enclosure.
        const bool encontrada = datos.LeerFila(
            tabla,
            QStringLiteral("FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND FPCAPOLIGO=? AND FPCAPARCE=? AND "
                           "FPCARECINT=?"),
            {cifNif, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, x);
        if (x) return x;
        // Sets a column in the buffer; nothing reaches the table until escribeFila runs.
        auto pon = [&](const char* c, const QVariant& v) { datos.Campo(tabla, QString::fromLatin1(c), v); };
        pon("FPCACIFNIF", cifNif);
        pon("FPCACODPRV", r.provincia);
        pon("FPCACODMUN", r.municipio);
        pon("FPCAPOLIGO", r.poligono);
        pon("FPCAPARCE", r.parcela);
        pon("FPCARECINT", r.recinto);
        pon("FPCASUPCAT", redondea(r.superficie));
        pon("FPCANUMALM", r.almendros);
        pon("FPCANUMPIS", r.pistachos);
        pon("FPCANUMALG", r.algarrobos);
        pon("FPCANUMAVE", r.avellanos);
        pon("FPCANUMNOG", r.nogales);
        pon("FPCANUMCAS", r.castanos);
        pon("FPCASUPADMN", redondea(r.naranjo));
        pon("FPCASUPADMM", redondea(r.mandarino));
        pon("FPCASUPADML", redondea(r.limonero));
        pon("FPCASUPADMP", redondea(r.pomelo));
        pon("FPCAALESIG", r.alegacion);
        pon("FPCACAP", redondea(r.cap));
        pon("FPCACOEAUT", redondea(r.coeficienteRevision));
        pon("FPCACODUSO", r.codigoUso);
        // The extent and the order number are set for a new row only. An existing enclosure keeps
        // those it has, and an edit here must not reset them.
        if (!encontrada) {
            for (const char* c : {"FPCAXmin", "FPCAYmin", "FPCAXmax", "FPCAYmax"}) pon(c, 0.0);
            pon("FPCANUMORD", static_cast<qint64>(Funciones::SiguienteParcelaCatastral(datos, cifNif)));
        }
        if ((x = escribeFila(datos, tabla, encontrada))) return x;
        res.nuevo = !encontrada;
        // Read from the buffer, which holds the new number after an insert and the stored one
        // after an update.
        res.orden = datos.Campo(tabla, QStringLiteral("FPCANUMORD")).toLongLong();
        // Shares the transaction with the enclosure's own row, so an error in the recalculation
        // makes the whole save fail.
        return recalcula(datos, lineas, r);
    });
    if (e) return informaFicha(prompter, e);
    res.guardado = res.escrito = true;
    return res;
}

// ---- holdings

QString MunicipioDeExplotacion(const QString& codigo) { return codigo.mid(2, 5); }

void CompruebaMunicipioExplotacion(Prompter& prompter, const QString& codigo, const QString& provincia,
                                   const QString& municipio, bool silencioso)
{
    // With any of the three texts missing there is nothing to compare. This is also how a holding
    // of type "Otros" without a code passes without a message.
    if (codigo.isEmpty() || provincia.isEmpty() || municipio.isEmpty()) return;
    if (MunicipioDeExplotacion(codigo) == provincia + municipio || silencioso) return;
    prompter.message(QStringLiteral("El municipio incluido en el código de explotación no se corresponde") +
                         kCrLfFicha +
                         QStringLiteral("con la provincia (PP) y el municipio (MMM). Art. 3.1 RD. 205/1996"),
                     Icon::Information);
}

int SiguienteExplotacion(cClaseDatosADO& datos, const QString& cifNif)
{
    return siguiente(datos, cifNif, QStringLiteral("[Ultima explotacion]"));
}

int SiguienteDerecho(cClaseDatosADO& datos, const QString& cifNif)
{
    return siguiente(datos, cifNif, QStringLiteral("[Ultimo derecho]"));
}

// Holds the checks, a possible question about closed applications and the write. x is changed in
// one place only: after success it receives the order number.
ResultadoFicha GuardarExplotacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, Explotacion& x)
{
    auto hermano = [&](const QString& n) {
        return n.compare(Explotaciones::Provincia, Qt::CaseInsensitive) == 0 ? x.provincia : QString();
    };
    if (!CompruebaCodigoValor(datos, prompter, kVentana, Explotaciones::TagProvincia, Explotaciones::Provincia,
                              x.provincia, 2, hermano))
        return fallaFicha(Explotaciones::Provincia);
    if (!CompruebaCodigoValor(datos, prompter, kVentana, Explotaciones::TagMunicipio, Explotaciones::Municipio,
                              x.municipio, 3, hermano))
        return fallaFicha(Explotaciones::Municipio);

    // The valid types are 1 to 4; 0 means that no option button was chosen. This test must precede
    // the next block, which depends on the type.
    if (x.tipo < 1 || x.tipo > 4) {
        prompter.message(QStringLiteral("No ha seleccionado el tipo de explotación."), Icon::Critical);
        return fallaFicha(Explotaciones::Tipo);
    }
    // A holding of type "Otros" may lack its code and place.
    if (x.tipo != 4) {
        if (!Relleno(prompter, cifNif, Tag::CifNif)) return fallaFicha(Campo::CifNif);
        Error e;
        const bool valido = Funciones::ValidaCodigoExplotacion(datos, x.codigo, false, &prompter, e);
        // The error goes first, since valido says nothing about the code when the check itself
        // could not be carried out.
        if (e) return informaFicha(prompter, e);
        if (!valido) return fallaFicha(Explotaciones::Codigo);
        if (!Relleno(prompter, x.paraje, Explotaciones::TagParaje)) return fallaFicha(Explotaciones::Paraje);
        if (!Relleno(prompter, x.provincia, Explotaciones::TagProvincia)) return fallaFicha(Explotaciones::Provincia);
        if (!Relleno(prompter, x.municipio, Explotaciones::TagMunicipio)) return fallaFicha(Explotaciones::Municipio);
    }
    // Gives a notice at most: it returns nothing, and the save goes on with the code as entered.
    CompruebaMunicipioExplotacion(prompter, x.codigo, x.provincia, x.municipio);

    const QString tabla = QStringLiteral("D00EXP");
    Error e;
    // Done ahead of the transaction because the answer decides whether the user must be asked. The
    // row stays in the buffer until escribeFila, so no other row of D00EXP may be read in between.
    const bool encontrada = datos.LeerFila(tabla, QStringLiteral("FEXPCIFNIF=? AND FEXPCODEXP=? AND FEXPNUMORD=?"),
                                           {cifNif, x.codigo, x.orden}, e);
    if (e) return informaFicha(prompter, e);
    QVariantList anterior;
    if (encontrada) {
        // The stored key is copied now, before pon overwrites the buffer, because the cascade
        // needs the old values next to the new ones.
        anterior = {datos.Campo(tabla, QStringLiteral("FEXPCIFNIF")), datos.Campo(tabla, QStringLiteral("FEXPCODEXP"))};
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
        datos.ParamQuery(QStringLiteral("[CODIGO]"), x.codigo);
        const auto cerradas = datos.EjecutaQuery(QStringLiteral("[Solicitudes cerradas con explotacion]"));
        if (!cerradas) return {};  // reported by EjecutaQuery
        // The question comes up only if closed applications contain the holding; a refusal ends
        // the save with nothing written.
        if (!cerradas->isEmpty() &&
            !Funciones::ConfirmaGuardarDatos(prompter, AvisoCodigoControl(DatosDelCodigo::Explotacion, *cerradas)))
            return {};
    }

    ResultadoFicha res;
    e = datos.EnTransaccion([&]() -> Error {
        // The read found nothing for a new row and left no buffer: nothing of a holding read before slips in.
        if (encontrada)
            if (Error c = Funciones::ActualizarEnCascada(datos, tabla, anterior, {cifNif, x.codigo})) return c;
        auto pon = [&](const char* c, const QVariant& v) { datos.Campo(tabla, QString::fromLatin1(c), v); };
        pon("FEXPCIFNIF", cifNif);
        pon("FEXPCODEXP", x.codigo);
        pon("FEXPPARAJE", x.paraje);
        pon("FEXPCODPRV", x.provincia);
        pon("FEXPCODMUN", x.municipio);
        pon("FEXPTIPEXP", x.tipo);
        pon("FEXPSUPERF", redondea(x.superficie));
        // The number is drawn inside the transaction and for new rows alone; an update keeps the
        // holding's number.
        if (!encontrada) pon("FEXPNUMORD", SiguienteExplotacion(datos, cifNif));
        if (Error c = escribeFila(datos, tabla, encontrada)) return c;
        res.nuevo = !encontrada;
        res.orden = datos.Campo(tabla, QStringLiteral("FEXPNUMORD")).toLongLong();
        return {};
    });
    if (e) return informaFicha(prompter, e);
    // The order number is part of the lookup key. Handing it back lets a second save of the same
    // object find the row instead of inserting it again.
    x.orden = res.orden;
    res.guardado = res.escrito = true;
    return res;
}

// ---- ear tags

ResultadoFicha GuardarCrotal(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, Crotal& c)
{
    if (!Relleno(prompter, cifNif, Tag::CifNif)) return fallaFicha(Campo::CifNif);
    Error e;
    const bool valido = Funciones::CompruebaCrotal(datos, c.identificador, false, false, &prompter, e);
    if (e) return informaFicha(prompter, e);
    if (!valido) return fallaFicha(Crotales::Identificador);
    if (!Relleno(prompter, c.identificador, Crotales::TagIdentificador)) return fallaFicha(Crotales::Identificador);
    // A negative value means that neither option is chosen. 1 is a cow, and the other values from
    // 0 up count as a male.
    if (c.sexo < 0) {
        prompter.message(Funciones::MensajeCampoObligatorio(Crotales::TagSexo), Icon::Warning);
        return fallaFicha(Crotales::Sexo);
    }
    const bool vaca = c.sexo == 1;
    // The type list holds "<<Seleccione un valor>>" first: a type is chosen when its text is a type's.
    if (vaca && (c.tipo.isEmpty() || c.tipo.startsWith(QLatin1String("<<")))) {
        prompter.message(Funciones::MensajeCampoObligatorio(Funciones::EtiquetaCampo(Crotales::TagTipo, true)),
                         Icon::Warning);
        return fallaFicha(Crotales::Tipo);
    }

    const QString tabla = QStringLiteral("D00CRO");
    const QString identificador = c.identificador.trimmed();
    ResultadoFicha res;
    e = datos.EnTransaccion([&]() -> Error {
        Error x;
        const bool encontrada =
            datos.LeerFila(tabla, QStringLiteral("FCROCIFNIF=? AND FCRONUMIDE=?"), {cifNif, c.identificador}, x);
        if (x) return x;
        if (encontrada) {
            // Copied from the buffer while it still holds the stored key, as the lines below
            // overwrite it.
            const QVariantList anterior = {datos.Campo(tabla, QStringLiteral("FCROCIFNIF")),
                                           datos.Campo(tabla, QStringLiteral("FCRONUMIDE"))};
            if ((x = Funciones::ActualizarEnCascada(datos, tabla, anterior, {cifNif, identificador}))) return x;
        }
        auto pon = [&](const char* col, const QVariant& v) { datos.Campo(tabla, QString::fromLatin1(col), v); };
        pon("FCROCIFNIF", cifNif);
        pon("FCRONUMIDE", identificador);
        // The sex is stored as a letter: V for a cow, T for a male.
        pon("FCROSEXO", vaca ? QStringLiteral("V") : QStringLiteral("T"));
        // A cow's type is stored as the first letter of the list text. For a male the column is
        // emptied, even if the list still shows a type.
        pon("FCROTIPO", vaca ? c.tipo.left(1) : QString());
        // This column and the next are reset at every save, also on a row that already existed.
        pon("FCROTIPPRI", QString());
        pon("FCROPESVIV", 0);
        // An ear tag that is already stored keeps its order number.
        if (!encontrada) pon("FCRONUMORD", static_cast<qint64>(Funciones::SiguienteCrotal(datos, cifNif)));
        if ((x = escribeFila(datos, tabla, encontrada))) return x;
        res.nuevo = !encontrada;
        res.orden = datos.Campo(tabla, QStringLiteral("FCRONUMORD")).toLongLong();
        return {};
    });
    if (e) return informaFicha(prompter, e);
    res.guardado = res.escrito = true;
    return res;
}

// ---- entitlements

Error RenumerarDerechos(cClaseDatosADO& datos, const QString& cifNif)
{
    // Numbers the applicant's entitlements from 1 without gaps, in the order the query returns
    // them. Rows that already have the right number are not written: with 1, 2 and 4, only the
    // third row changes, to 3.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const auto filas = datos.EjecutaQuery(QStringLiteral("[Mantenimiento de Derechos]"));
    if (!filas) return {};  // reported by EjecutaQuery
    const int orden = filas->columnIndex(QStringLiteral("FDERNUMORD"));
    const int id = filas->columnIndex(QStringLiteral("FDERID"));
    const QString tabla = QStringLiteral("D00DER");
    return datos.EnTransaccion([&]() -> Error {
        for (int i = 0; i < filas->rowCount(); ++i) {
            if (filas->value(i, orden).toInt() == i + 1 && !filas->value(i, orden).isNull()) continue;
            Error e;
            // Each row is read into the buffer by its identifier before the change, as Actualizar
            // writes what the buffer holds. A row that has disappeared since the query is passed
            // over.
            if (!datos.LeerFila(tabla, QStringLiteral("FDERCIFNIF=? AND FDERID=?"), {cifNif, filas->value(i, id)}, e)) {
                if (e) return e;
                continue;
            }
            datos.Campo(tabla, QStringLiteral("FDERNUMORD"), i + 1);
            if ((e = datos.Actualizar(tabla, false))) return e;
        }
        return Error{};
    });
}

// Treats an empty frame as valid: it writes no entitlement, yet still renumbers the rows and
// checks the options. The result then has guardado set and escrito not.
ResultadoFicha GuardarDerecho(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const Derecho& x,
                              const OpcionesDerechos& opciones)
{
    ResultadoFicha res;
    // The origin, the participation and the area flag do not count here, so a frame with nothing
    // but these filled in is taken as empty.
    const bool vacio = x.identificador.isEmpty() && x.tipo <= 0 && x.importe == 0 && x.comunidad.isEmpty();
    if (!vacio) {
        if (!Relleno(prompter, x.identificador, Derechos::TagIdentificador)) return fallaFicha(Derechos::Identificador);
        if (x.tipo < 1) {
            prompter.message(QStringLiteral("Debe indicar el tipo de derecho"), Icon::Critical);
            return fallaFicha(Derechos::Tipo);
        }
        if (!Relleno(prompter, x.importe, Derechos::TagImporte)) return fallaFicha(Derechos::Importe);
        if (!Relleno(prompter, x.participacion, Derechos::TagParticipacion)) return fallaFicha(Derechos::Participacion);
        if (!Relleno(prompter, x.comunidad, Derechos::TagComunidad)) return fallaFicha(Derechos::Comunidad);
        // Type 1 is RETIRADA and origin 2 the reserve; this one pairing is refused, and the focus
        // field is the type.
        if (x.tipo == 1 && x.origen == 2) {
            prompter.message(QStringLiteral("No puede seleccionar derechos de tipo RETIRADA con origen de RESERVA"),
                             Icon::Information);
            return fallaFicha(Derechos::Tipo);
        }

        const QString tabla = QStringLiteral("D00DER");
        const Error e = datos.EnTransaccion([&]() -> Error {
            Error c;
            const bool encontrada =
                datos.LeerFila(tabla, QStringLiteral("FDERID=? AND FDERCIFNIF=?"), {x.identificador, cifNif}, c);
            if (c) return c;
            auto pon = [&](const char* col, const QVariant& v) { datos.Campo(tabla, QString::fromLatin1(col), v); };
            pon("FDERCIFNIF", cifNif);
            pon("FDERID", x.identificador);
            // The number leaves out the letters and the leading zeros: "DPU000000000123" gives
            // 123.
            pon("FDERNUMDER", NumeroDerecho(x.identificador));
            pon("FDERTIPDER", x.tipo);
            // The origin is stored as text with a zero in front: 2 becomes "02", and no origin
            // "00".
            pon("FDERORIGEN", QStringLiteral("0") + QString::number(x.origen));
            pon("FDERIMPORT", x.importe);
            // Entered as a percentage and stored as a fraction: 50 becomes 0.5.
            pon("FDERSUPERF", x.participacion / 100.0);
            pon("FDERCMAORI", x.comunidad);
            pon("FDERJUSSUP", x.justificaSuperficie);
            // RETIRADA gives 1 whatever the flag says. For the other types the flag decides: a
            // NORMAL entitlement that justifies area gives 2, one that does not gives 3.
            pon("FDERTIPAUX", x.tipo == 1 ? 1 : (x.justificaSuperficie ? 2 : 3));
            if (!encontrada) {
                // Set on insert only, so later saves leave this column and the order number to
                // whatever the row holds.
                pon("FDERNIFPRO", cifNif);
                // A provisional number at the end of the list; the renumbering below may replace
                // it.
                pon("FDERNUMORD", SiguienteDerecho(datos, cifNif));
            }
            if ((c = escribeFila(datos, tabla, encontrada))) return c;
            res.nuevo = !encontrada;
            return {};
        });
        if (e) return informaFicha(prompter, e);
        res.escrito = true;
    }
    // Whether or not a row was written.
    if (Error e = RenumerarDerechos(datos, cifNif)) return informaFicha(prompter, e);
    if (res.escrito) {
        Error e;
        // The number is read back from the table, because the renumbering may have changed the one
        // written above.
        const RowList fila =
            datos.LeerLista(QStringLiteral("SELECT FDERNUMORD FROM D00DER WHERE FDERCIFNIF=? AND FDERID=?"),
                            {cifNif, x.identificador}, e);
        if (e) return informaFicha(prompter, e);
        res.orden = fila.value(0).toLongLong();
    }
    Error e;
    // Comes after the write, so that the check works on the entitlements as they now stand,
    // including the one just saved.
    res.tieneDerechos = CompruebaOpcionesDerechos(datos, prompter, cifNif, opciones, e);
    if (e) return informaFicha(prompter, e);
    res.guardado = true;
    return res;
}

}  // namespace Solicitantes
