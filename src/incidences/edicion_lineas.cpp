/*
 * Checks a value typed into an incidence's proposal or livestock lines, fills the cells that
 * depend on it, and decides how keys, cell openings and row changes are answered. A proposal value
 * goes first through CompruebaPropuesta, which normalises it and reports a refusal or a warning,
 * and then, once it stands in the row, through DerivaPropuesta, which completes the neighbouring
 * cells from the code tables. Results come back through reference parameters, and a failed
 * database read comes back as an Error that has to be tested before those results are used. The
 * functions keep no edit state between calls, so the caller holds the row and acts on the
 * decisions.
 */
#include "incidences/edicion_lineas.h"

#include "declaration/referencia_cultivo.h"
#include "incidences/fichas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/lineas_ayuda.h"
#include "shell/text/spanish_text.h"

namespace Incidencias {

namespace {

// False means either no row or a failed read, so callers test e after this call before they treat
// the code as unknown.
bool hayFilaEdicion(cClaseDatosADO& datos, const QString& sql, const QVariantList& valores, Error& e)
{
    return !datos.LeerLista(sql, valores, e).isEmpty();
}

QString textoCelda(RejillaFicha r, const FilaLinea& fila, const QString& clave)
{
    return ValorLinea(r, fila, clave).toString();
}

std::optional<Refusal> rechazoEdicion(const QString& mensaje, Icon icono = Icon::Critical)
{
    return Refusal{mensaje, icono};
}

// A number typed: empty and text that does not read as a number give nothing.
std::optional<double> numeroTecleado(const QVariant& valor)
{
    // A null cell gives nothing rather than zero, which lets callers tell a missing figure from a
    // typed 0.
    if (valor.isNull()) return std::nullopt;
    // Numeric variants skip the text parser: turned into text, a double would carry a decimal
    // point, not the Spanish comma.
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Int ||
        valor.typeId() == QMetaType::LongLong)
        return valor.toDouble();
    const QString t = valor.toString();
    if (t.trimmed().isEmpty()) return std::nullopt;
    return SpanishText::parseNumber(t);
}

// The five keys that together locate a parcel; DerivaPropuesta looks the parcel up again when one
// of them changes.
bool esUbicacion(const QString& clave)
{
    for (const char* k : {"CodPrv", "CodMun", "Poligo", "Parce", "Recint"})
        if (clave == QLatin1String(k)) return true;
    return false;
}

}  // namespace

// Neither stores the value nor changes the row: fila supplies the other cells the check needs, and
// r returns the normalised value with a possible rechazo or aviso. The rules differ by grid,
// superficie marking the stricter Propuesta one.
Error CompruebaPropuesta(cClaseDatosADO& datos, Prompter* prompter, RejillaFicha rejilla, const FilaLinea& fila,
                         const QString& clave, const QVariant& valor, ComprobacionPropuesta& r)
{
    // A reused r would otherwise carry the refusal or warning of an earlier cell into this one.
    r = ComprobacionPropuesta();
    r.valor = valor;
    const bool superficie = rejilla == RejillaFicha::Propuesta;
    // What is typed reads as the keys give it: full stops as commas, letters in capitals.
    QString texto = valor.toString();
    // Translates text again as a whole, so text that did not arrive key by key follows the same
    // rules. Values of other types stay as they are.
    if (valor.typeId() == QMetaType::QString) {
        for (QChar& c : texto) c = TeclaPropuesta(c);
        r.valor = texto;
    }
    // Taken after the key translation and before the padding, so "1.5" reaches the number checks
    // as "1,5".
    const QVariant tecleado = r.valor;

    // The codes are padded with zeros to the column's length.
    if (clave == QLatin1String("CodPrd") || clave == QLatin1String("CodVar") || clave == QLatin1String("CodPrv") ||
        clave == QLatin1String("CodMun")) {
        // A key without a column in this grid gives length 0 and so no padding. With a length of
        // 3, "20" becomes "020"; an empty code stays empty instead of turning into "000".
        const int c = ColumnaDeClave(rejilla, clave);
        const int largo = c >= 0 ? ColumnasLinea(rejilla).at(c).longitud : 0;
        if (!texto.isEmpty() && largo > 0 && texto.size() < largo) {
            texto = Funciones::RellenarIzquierda(texto, largo, QStringLiteral("0"));
            r.valor = texto;
        }
    }

    Error e;
    const QString cultivo = textoCelda(rejilla, fila, QStringLiteral("CodPrd"));
    if (clave == QLatin1String("SupSem")) {
        // An empty SupSem is refused as not numeric, whereas an empty SupCat passes below.
        const std::optional<double> n = numeroTecleado(tecleado);
        if (!n) {
            r.rechazo = rechazoEdicion(kValorNoNumerico);
        } else if (superficie && *n < 0) {
            r.rechazo = rechazoEdicion(kSuperficieAgricolaNegativa);
        } else if (superficie) {
            const std::optional<double> cat = numeroTecleado(ValorLinea(rejilla, fila, QStringLiteral("SupCat")));
            // Exceeding the cadastral area warns without refusing: 2,50 against a SupCat of 2,00
            // fills aviso and leaves rechazo unset. With no readable SupCat there is nothing to
            // compare.
            if (cat && *n > *cat) r.aviso = Funciones::DescripcionError(datos, 115, 1, prompter, e, true);
        }
    } else if (clave == QLatin1String("SupCat")) {
        // Blank text and null pass unchecked; a value of a non-text type is checked even if its
        // text were blank.
        if (!texto.trimmed().isEmpty() || (!valor.isNull() && valor.typeId() != QMetaType::QString)) {
            const std::optional<double> n = numeroTecleado(tecleado);
            if (!n)
                r.rechazo = rechazoEdicion(kValorNoNumerico);
            else if (*n < 0)
                r.rechazo = rechazoEdicion(kSuperficieCatastralNegativa);
        }
    } else if (clave == QLatin1String("CodPrd")) {
        // The lookup has to stand before !e in the condition, since it is what sets e. A failed
        // read thus returns as an Error instead of claiming that the code does not exist. An empty
        // crop has no exemption and is looked up too.
        if (!hayFilaEdicion(datos, QStringLiteral("SELECT 1 FROM M00PRD WHERE FPRDCODIGO = ?"), {texto}, e) && !e)
            r.rechazo = rechazoEdicion(kCodigoInexistente);
    } else if (clave == QLatin1String("CodVar") && superficie) {
        // An empty variety is looked up as "...", so it passes just when the crop has such a row
        // in M00VAR. r.valor stays empty; the dots serve the query alone.
        const QString codigo = texto.isEmpty() ? QStringLiteral("...") : texto;
        if (!hayFilaEdicion(datos, QStringLiteral("SELECT 1 FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = ?"),
                            {cultivo, codigo}, e) &&
            !e)
            r.rechazo = rechazoEdicion(kCodigoInexistente);
    } else if (clave == QLatin1String("SecReg")) {
        static const QStringList barbechos{QStringLiteral("020"), QStringLiteral("023"), QStringLiteral("024"),
                                           QStringLiteral("028"), QStringLiteral("029")};
        // Crop codes are compared as padded text, so "020" matches and "20" would not. "R" with
        // crop "020" is refused in either grid, "S" with crop "080" in Propuesta alone.
        if (texto == QLatin1String("R") && barbechos.contains(cultivo))
            r.rechazo = rechazoEdicion(kSinBarbechoRegadio);
        else if (superficie && texto == QLatin1String("S") && cultivo == QLatin1String("080"))
            r.rechazo = rechazoEdicion(kSinArrozSecano);
    } else if (clave == QLatin1String("CodPrv")) {
        if (!texto.isEmpty() &&
            !hayFilaEdicion(datos, QStringLiteral("SELECT 1 FROM M00PRV WHERE FPRVCODPRV = ?"), {texto}, e) && !e)
            r.rechazo = rechazoEdicion(kProvinciaInexistente, Icon::Warning);
    } else if (clave == QLatin1String("CodMun")) {
        // The municipality is checked within the province already in the row. An empty one is also
        // looked up, and matches a row whose FMUNCATAST is null or empty.
        const QString provincia = textoCelda(rejilla, fila, QStringLiteral("CodPrv"));
        if (!hayFilaEdicion(datos,
                            QStringLiteral("SELECT 1 FROM M00MUN WHERE FMUNCODPRV = ? AND ifnull(FMUNCATAST, '') = ?"),
                            {provincia, texto}, e) &&
            !e)
            r.rechazo = rechazoEdicion(kMunicipioInexistente, Icon::Warning);
    } else if (clave == QLatin1String("Poligo") || clave == QLatin1String("Parce") ||
               clave == QLatin1String("Recint")) {
        if (!texto.trimmed().isEmpty() && !numeroTecleado(tecleado)) r.rechazo = rechazoEdicion(kValorNoNumerico);
    }
    // When e is set, an empty rechazo does not mean the value was accepted.
    return e;
}

// Expects the new value of clave to be in fila already, and changes the dependent cells in place.
// variedades comes back true when the crop has changed in the Propuesta grid, the one with
// varieties to list. On an Error the row may be partly updated.
Error DerivaPropuesta(cClaseDatosADO& datos, RejillaFicha rejilla, const QString& cifNif, FilaLinea& fila,
                      const QString& clave, bool& variedades)
{
    variedades = false;
    const bool superficie = rejilla == RejillaFicha::Propuesta;
    // Leaves alone the columns this grid lacks and the cells that are already empty.
    auto vacia = [&](const char* k) {
        if (ColumnaDeClave(rejilla, QLatin1String(k)) >= 0 && !textoCelda(rejilla, fila, QLatin1String(k)).isEmpty())
            PonValorLinea(rejilla, fila, QLatin1String(k), QString());
    };
    Error e;
    // Both cells carry the crop code, so a change in either is copied to the other. An emptied
    // Cultivo is not copied back to CodPrd.
    if (clave == QLatin1String("CodPrd") || clave == QLatin1String("Cultivo")) {
        const QVariant codigo = ValorLinea(rejilla, fila, clave);
        if (clave == QLatin1String("CodPrd")) {
            PonValorLinea(rejilla, fila, QStringLiteral("Cultivo"), codigo);
            variedades = true;
        } else if (!codigo.toString().isEmpty()) {
            PonValorLinea(rejilla, fila, QStringLiteral("CodPrd"), codigo);
            variedades = true;
        }
        if (superficie) {
            // The old variety belongs to the previous crop. Clearing comes before the lookup, as
            // clearing afterwards would wipe the single variety filled in below.
            vacia("CodVar");
            vacia("Variedad");
            // A crop of one variety row shows it: the save stores it, as a parcel of the crop carries it.
            Declaracion::VariedadesCultivo v;
            if ((e = Declaracion::LeeVariedadesCultivo(datos, textoCelda(rejilla, fila, QStringLiteral("CodPrd")), v)))
                return e;
            if (v.filas.size() == 1 && v.filas.first().first != Declaracion::kSinVariedad) {
                PonValorLinea(rejilla, fila, QStringLiteral("CodVar"), v.filas.first().first);
                PonValorLinea(rejilla, fila, QStringLiteral("Variedad"), v.filas.first().second);
            }
        }
        // The aid line depends on crop and variety, as LetrasLineaAyuda shows, so a change of
        // either empties it.
        vacia("LinAyu");
        variedades = variedades && superficie;
    } else if (superficie && clave == QLatin1String("CodVar")) {
        const QString codigo = textoCelda(rejilla, fila, clave);
        if (!codigo.isEmpty()) {
            const RowList l =
                datos.LeerLista(QStringLiteral("SELECT FVARNOMBRE FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = ?"),
                                {textoCelda(rejilla, fila, QStringLiteral("CodPrd")), codigo}, e);
            if (e) return e;
            if (!l.isEmpty()) PonValorLinea(rejilla, fila, QStringLiteral("Variedad"), l.rows().first().value(0));
        }
        vacia("LinAyu");
    } else if (superficie && clave == QLatin1String("Variedad")) {
        // The reverse lookup stays within the crop, because a variety name alone need not be
        // unique. Should several rows match, the first gives the code.
        const RowList l =
            datos.LeerLista(QStringLiteral("SELECT FVARCODIGO FROM M00VAR WHERE FVARCODPRD = ? AND FVARNOMBRE = ?"),
                            {textoCelda(rejilla, fila, QStringLiteral("CodPrd")), textoCelda(rejilla, fila, clave)}, e);
        if (e) return e;
        if (!l.isEmpty()) PonValorLinea(rejilla, fila, QStringLiteral("CodVar"), l.rows().first().value(0));
        vacia("LinAyu");
    } else if (esUbicacion(clave)) {
        // A municipality code means nothing without its province, and EmpiezaEdicionPropuesta does
        // not open CodMun while CodPrv is empty.
        if (clave == QLatin1String("CodPrv") && textoCelda(rejilla, fila, clave).isEmpty()) vacia("CodMun");
        // Missing or unreadable numbers count as 0, and decimals are cut off.
        auto entero = [&](const char* k) {
            const std::optional<double> n = numeroTecleado(ValorLinea(rejilla, fila, QLatin1String(k)));
            return n ? qint64(*n) : qint64(0);
        };
        bool existe = false;
        if ((e = ExisteRecinto(datos, cifNif, textoCelda(rejilla, fila, QStringLiteral("CodPrv")),
                               textoCelda(rejilla, fila, QStringLiteral("CodMun")), entero("Poligo"), entero("Parce"),
                               entero("Recint"), existe)))
            return e;
        // Campo names no parcel, so it relies on the record ExisteRecinto has just found through
        // the same datos; another read in between could change it. An unknown parcel leaves SupCat
        // as it was.
        if (existe)
            PonValorLinea(rejilla, fila, QStringLiteral("SupCat"),
                          datos.Campo(QStringLiteral("D00PCA"), QStringLiteral("FPCASUPCAT")));
    }
    return e;
}

// False keeps the cell closed. The variety and aid line cells explain it in mensaje, while CodMun
// without a province is refused with mensaje empty.
bool EmpiezaEdicionPropuesta(RejillaFicha rejilla, const FilaLinea& fila, const QString& clave, QString& mensaje)
{
    mensaje.clear();
    const bool sinCultivo = textoCelda(rejilla, fila, QStringLiteral("CodPrd")).isEmpty();
    if (clave == QLatin1String("CodVar") || clave == QLatin1String("Variedad") || clave == QLatin1String("LinAyu")) {
        if (sinCultivo) mensaje = kAntesCultivo;
        return !sinCultivo;
    }
    if (clave == QLatin1String("CodMun")) return !textoCelda(rejilla, fila, QStringLiteral("CodPrv")).isEmpty();
    return true;
}

// The crop's own letters are the default; for a crop with real varieties, those of the chosen
// variety replace them. An unknown crop gives no letters of its own and a single space as nombre.
Error LetrasLineaAyuda(cClaseDatosADO& datos, const QString& producto, const QString& variedad, QString& letras,
                       QString& nombre)
{
    letras.clear();
    nombre = QStringLiteral(" ");
    Error e;
    const RowList p = datos.LeerLista(QStringLiteral("SELECT FPRDLINAYU, FPRDNOMBRE FROM M00PRD WHERE FPRDCODIGO = ?"),
                                      {producto}, e);
    if (e) return e;
    if (!p.isEmpty()) {
        letras = p.rows().first().value(0).toString();
        nombre = p.rows().first().value(1).toString();
    }
    // The crop's first variety row decides: the code "..." marks a crop whose own letters apply,
    // whatever variedad says.
    const RowList primera = datos.LeerLista(
        QStringLiteral("SELECT FVARCODIGO FROM M00VAR WHERE FVARCODPRD = ? ORDER BY rowid LIMIT 1"), {producto}, e);
    if (e) return e;
    if (!primera.isEmpty() && primera.rows().first().value(0).toString() != QLatin1String("...")) {
        const RowList v =
            datos.LeerLista(QStringLiteral("SELECT FVARLINAYU FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = ?"),
                            {producto, variedad}, e);
        if (e) return e;
        // A variety that is found replaces the crop's letters even with an empty value; one that
        // is not found keeps them.
        if (!v.isEmpty()) letras = v.rows().first().value(0).toString();
    }
    letras = Funciones::OrdenaLineasAyuda(letras.trimmed());
    return {};
}

// Decides by the number of letters: "" gives Nada, "A" gives UnaLetra and "AB" gives Dialogo.
EdicionLineaAyuda ModoLineaAyuda(const QString& letras)
{
    return letras.isEmpty()     ? EdicionLineaAyuda::Nada
           : letras.size() == 1 ? EdicionLineaAyuda::UnaLetra
                                : EdicionLineaAyuda::Dialogo;
}

// Line breaks become commas just as full stops do, in step with the Coma that TeclaAbajoPropuesta
// returns for Enter. Translating a text twice does no harm, since a comma stays a comma.
QChar TeclaPropuesta(QChar tecla)
{
    if (tecla == QLatin1Char('.') || tecla == QLatin1Char('\r') || tecla == QLatin1Char('\n')) return QLatin1Char(',');
    // Capitals that a file can hold: µ stays as it is.
    return Cp1252::toUpper(QString(tecla)).at(0);
}

// In an editable cell Escape and Enter never reach the grid. Delete is taken while no editor is
// open, editable or not; during editing it passes on as Rejilla.
AccionTecla TeclaAbajoPropuesta(int tecla, bool editable, bool editando)
{
    if (editable && tecla == Qt::Key_Escape) return AccionTecla::Tomada;
    if (editable && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) return AccionTecla::Coma;
    if (!editando && tecla == Qt::Key_Delete) return AccionTecla::Tomada;
    return AccionTecla::Rejilla;
}

// Only decides; the caller carries out the flags. Unsaved changes that are not discarded send the
// user back to the row and load nothing.
CambioFilaActual DecideCambioFilaActual(bool cambios, bool descartar, bool nuevo, int propuestas)
{
    CambioFilaActual r;
    if (!cambios) {
        r.cargaPropuestas = true;
        return r;
    }
    if (!descartar) {
        r.vuelve = true;
        return r;
    }
    r.limpia = true;
    r.cargaPropuestas = true;
    // A discarded new row is removed when it had at most one proposal: with 1 quitaActual is set,
    // with 2 the row stays. A discarded change to an existing row returns to it instead.
    if (nuevo)
        r.quitaActual = propuestas <= 1;
    else
        r.vuelve = true;
    return r;
}

// Compares keys in upper case, so the fFigCodExp spelling of EditableGanaderia matches here.
// Fields without a rule are accepted.
Error CompruebaGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& clave, const QVariant& valor,
                         bool& aceptado)
{
    aceptado = true;
    Error e;
    const QString k = clave.toUpper();
    QString texto = valor.toString();
    if (k == QLatin1String("FFIGCROTAL")) {
        aceptado = Funciones::CompruebaCrotal(datos, texto, true, false, &prompter, e);
    } else if (k == QLatin1String("FFIGCODEXP")) {
        // A leading digit selects the province check, anything else, empty text included, the full
        // code check. The isEmpty test must come first because at(0) needs a character.
        aceptado = !texto.isEmpty() && texto.at(0).isDigit()
                       ? Funciones::CompruebaProvinciaExplotacion(datos, texto, true, &prompter, e)
                       : Funciones::ValidaCodigoExplotacion(datos, texto, true, &prompter, e);
    } else if (k == QLatin1String("FFIGTRAMO")) {
        // An empty value is refused too, as numeroTecleado returns nothing for it.
        aceptado = numeroTecleado(valor).has_value();
        if (!aceptado) prompter.message(kValorNoNumerico, Icon::Critical);
    }
    // A check that could not be completed must not pass as accepted.
    if (e) aceptado = false;
    return e;
}

// Without an ear tag just the holding code and Documento can be edited; once there is one, the
// holding code is locked and the other cells open. Keys are compared with their exact case.
bool EditableGanaderia(const QString& clave, const QString& crotalActual)
{
    if (crotalActual.isEmpty()) return clave == QLatin1String("fFigCodExp") || clave == QLatin1String("Documento");
    return clave != QLatin1String("fFigCodExp");
}

// A blank date counts as valid, so the field may be left empty.
bool FechaRegistroValida(const QString& texto)
{
    return texto.trimmed().isEmpty() || SpanishText::parseDate(texto.trimmed()).isValid();
}

}  // namespace Incidencias
