/*
 * Reads, checks, saves and deletes an application's D00ICR row and keeps the header mark FDE1CONIC
 * in D00DE1 in step with it. LeeICR fills a FilaSolicitud, CompruebaICR judges its values, and
 * GuardaICR and BorraICR hand GuardaEnSolicitud a closure that changes the row first and the mark
 * second. Both work on a copy of the caller's row and give it back only when the frame reports
 * success. GuardaICR does not call CompruebaICR itself: a caller that wants those checks passes
 * them in through comprueba.
 */
#include "schemes/icr.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kCabeceraICR = QStringLiteral("D00DE1");
const QString kConIC = QStringLiteral("FDE1CONIC");
// Check codes of the catalogue whose texts refuse the save.
constexpr int kErrorSinTenencia = 4007;
constexpr int kErrorSinDescripcionTenencia = 4008;
constexpr int kErrorSinCifSAT = 4009;

// The application's mark of carrying the form, read afresh and written with the row's own stamp.
Error marcaConIC(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool valor)
{
    // LeerFila answers false both for a failed read and for a row that is not there. An empty e
    // means the second case, which becomes RowGone, so a header that has disappeared stops the
    // write instead of passing as done.
    Error e;
    if (!datos.LeerFila(kCabeceraICR, QStringLiteral("FDE1CIFNIF=? AND FDE1CODSOL=?"), {cifNif, solicitud}, e))
        return e ? e : Error::make(ErrorNumber::RowGone, kCabeceraICR);
    datos.Campo(kCabeceraICR, kConIC, valor);
    return datos.Actualizar(kCabeceraICR, false);
}

// The quota's field of the remittance file's ICR record (hundredths in four digits).
const FixedRecord::Field* campoCuota(const QString& campo)
{
    // Null when there is no ICR layout; cuotaValida takes a null field as having no limit to
    // check.
    const RecordLayout* icr = Funciones::oRegistrosRemesa().find(QStringLiteral("ICR"));
    return icr ? icr->field(campo) : nullptr;
}

}  // namespace

QString MensajeCuotaMaxima(double tope)
{
    // The label is taken from kTagCuota, the same tag the required-field warning gets, so a change
    // of label reaches both messages.
    return QStringLiteral("El campo ") + Funciones::EtiquetaCampo(kTagCuota, false) +
           QStringLiteral(" debe ser menor que ") + SpanishText::number(tope);
}

QString MensajeCuotaNegativa()
{
    return QStringLiteral("El campo ") + Funciones::EtiquetaCampo(kTagCuota, false) +
           QStringLiteral(" no puede ser negativo");
}

const QStringList& CamposICR()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. LeeICR passes this list as the columns to read: a new field of the form has to be
    // added here to be loaded.
    static const QStringList campos = {QStringLiteral("FICREXPIND"), QStringLiteral("FICREXPPRI"),
                                       QStringLiteral("FICRREGPRO"), QStringLiteral("FICRREGARR"),
                                       QStringLiteral("FICRREGOTR"), QStringLiteral("FICRDESREG"),
                                       QStringLiteral("FICREXPCOO"), QStringLiteral("FICRRAZCOO"),
                                       QStringLiteral("FICRCIFCOO"), kCuotaCooperativa,
                                       QStringLiteral("FICREXPSAT"), QStringLiteral("FICRRAZSAT"),
                                       QStringLiteral("FICRCIFSAT"), kCuotaSAT,
                                       QStringLiteral("FICRJOVAGR"), QStringLiteral("FICRCAMANT"),
                                       QStringLiteral("FICRDOMICI"), QStringLiteral("FICRCODPRV"),
                                       QStringLiteral("FICRCODMUN"), QStringLiteral("FICRCEINEM"),
                                       QStringLiteral("FICRCERSAT"), QStringLiteral("FICRCERSAT2"),
                                       QStringLiteral("FICRCERRET"), QStringLiteral("FICRCERRET2"),
                                       QStringLiteral("FICRCERCON"), QStringLiteral("FICROTROS"),
                                       QStringLiteral("FICRDESDOC")};
    return campos;
}

Error LeeICR(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    return LeeFilaSolicitud(datos, kTablaICR, cifNif, solicitud, CamposICR(), fila);
}

Error LeeDomicilioSolicitante(cClaseDatosADO& datos, const QString& cifNif, Domicilio& d)
{
    // Emptied before the read, so neither a failure nor an unknown applicant leaves an earlier
    // address in d.
    d = {};
    Error e;
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT FSOLDIRECC, FSOLCODPRV, FSOLCODMUN FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, e);
    // An applicant without a row is no error: e is empty then, and the caller gets success with an
    // empty address.
    if (e || r.isEmpty()) return e;
    d.direccion = Values::asText(r.value(0, 0));
    d.provincia = Values::asText(r.value(0, 1));
    d.municipio = Values::asText(r.value(0, 2));
    return {};
}

bool CompruebaICR(cClaseDatosADO& datos, Prompter& prompter, const FilaSolicitud& f, QString& campo, Error& error)
{
    error = {};
    // Returns false every time, so a check can name the focus field and refuse in one expression,
    // also on the right of an ||.
    const auto rechaza = [&](const char* foco) {
        campo = QLatin1String(foco);
        return false;
    };
    // The catalogue's text of a check code, as the refusal.
    const auto catalogo = [&](const QString& texto, const char* foco) {
        // DescripcionError has already run as the argument when this body starts, so error tells
        // here whether the text could be read. After a failed read nothing is shown and campo
        // stays empty; the caller has to look at error to tell this from a refusal.
        if (error) return false;
        prompter.message(texto, Icon::Warning);
        return rechaza(foco);
    };
    const auto relleno = [&](const char* nombre, const QString& tag) {
        return Funciones::Relleno(prompter, f.texto(QLatin1String(nombre)), tag) || rechaza(nombre);
    };
    const auto cuotaValida = [&](const QString& nombre) {
        const double cuota = Values::asNumber(f.valor(nombre));
        if (!Funciones::Relleno(prompter, cuota, kTagCuota)) {
            campo = nombre;
            return false;
        }
        // What the remittance file's field takes, as the imports judge it: a share of 100 would be written cut, as
        // 10 %, and one below 0 not at all.
        const FixedRecord::Field* f = campoCuota(nombre);
        // With no layout field there is nothing to measure against, and the quota passes. This f
        // is the file's field and hides the row f of the enclosing function.
        if (!f || FixedRecord::holdsNumber(*f, cuota)) return true;
        // Both ends of the range fail the same test, so the sign picks the text: -1 is told it
        // cannot be negative, 100 is told the limit.
        prompter.message(cuota < 0 ? MensajeCuotaNegativa() : MensajeCuotaMaxima(FixedRecord::numberLimit(*f)),
                         Icon::Warning);
        campo = nombre;
        return false;
    };
    campo.clear();
    // The kinds do not exclude one another: a form marked as both cooperative and S.A.T. has to
    // pass both blocks below.
    const bool individual = f.marca(QStringLiteral("FICREXPIND"));
    const bool cooperativa = f.marca(QStringLiteral("FICREXPCOO"));
    const bool sat = f.marca(QStringLiteral("FICREXPSAT"));
    if (!individual && !cooperativa && !sat) {
        prompter.message(kSinTipoExplotacion, Icon::Warning);
        return rechaza("FICREXPIND");
    }
    if (individual && !f.marca(QStringLiteral("FICRREGPRO")) && !f.marca(QStringLiteral("FICRREGARR")) &&
        !f.marca(QStringLiteral("FICRREGOTR")))
        return catalogo(Funciones::DescripcionError(datos, kErrorSinTenencia, 0, &prompter, error), "FICRREGPRO");
    // Not tied to the individual kind: once FICRREGOTR is marked its description is required, even
    // on a form marked only as cooperative.
    if (f.marca(QStringLiteral("FICRREGOTR")) && f.texto(QStringLiteral("FICRDESREG")).isEmpty())
        return catalogo(Funciones::DescripcionError(datos, kErrorSinDescripcionTenencia, 0, &prompter, error),
                        "FICRDESREG");
    // The || stops at the first failure, so the user gets one message at a time and campo keeps
    // the field that caused it.
    if (cooperativa &&
        (!relleno("FICRRAZCOO", kTagRazon) || !relleno("FICRCIFCOO", kTagCif) || !cuotaValida(kCuotaCooperativa)))
        return false;
    if (sat) {
        if (!relleno("FICRRAZSAT", kTagRazon)) return false;
        if (f.texto(QStringLiteral("FICRCIFSAT")).isEmpty())
            return catalogo(Funciones::DescripcionError(datos, kErrorSinCifSAT, 0, &prompter, error), "FICRCIFSAT");
        if (!cuotaValida(kCuotaSAT)) return false;
    }
    // Compared whatever kinds are marked, so a CIF left over in an unmarked block still counts.
    // Two empty CIFs are not a clash, hence the test for empty first.
    const QString cifCoo = f.texto(QStringLiteral("FICRCIFCOO"));
    if (!cifCoo.isEmpty() && cifCoo == f.texto(QStringLiteral("FICRCIFSAT"))) {
        prompter.message(kMismoCifCooperativas, Icon::Critical);
        return rechaza("FICRCIFSAT");
    }
    return relleno("FICRCODMUN", kTagMunicipio) && relleno("FICRDOMICI", kTagDireccion);
}

Guardado GuardaICR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, FilaSolicitud& fila,
                   const std::function<bool()>& comprueba)
{
    // Copied before comprueba runs: a change that comprueba makes to the caller's fila does not
    // reach what is written.
    FilaSolicitud nueva = fila;
    // The rounded quota replaces the typed one in the copy, so 12.346 is written as 12.35 and fila
    // shows 12.35 after the save.
    for (const QString& c : {kCuotaCooperativa, kCuotaSAT})
        nueva.valores.insert(c, Funciones::Redondea(nueva.valor(c), 2));
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, comprueba, [&]() -> Error {
        // The first error ends the closure, so the mark is not set when the row could not be
        // written. The frame's transaction takes the row back if the mark fails.
        if (Error e = EscribeFilaSolicitud(datos, cifNif, solicitud, nueva)) return e;
        return marcaConIC(datos, cifNif, solicitud, true);
    });
    if (g.guardado) fila = nueva;
    return g;
}

Guardado BorraICR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, FilaSolicitud& fila,
                  const std::function<bool()>& confirma)
{
    // The delete works on this copy, so a refused or failed one leaves the caller's fila
    // describing the row that is still stored.
    FilaSolicitud borrada = fila;
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, confirma, [&]() -> Error {
        if (Error e = BorraFilaSolicitud(datos, cifNif, solicitud, borrada)) return e;
        // Cleared after the row is gone and under the same transaction, so the header does not go
        // on announcing a form that no longer exists.
        return marcaConIC(datos, cifNif, solicitud, false);
    });
    if (g.guardado) fila = borrada;
    return g;
}

}  // namespace Complementarias
