/*
 * Saves what the sheet window edits: the sheet's texts, its registration date, a surface or nut
 * proposal with its current data, and a livestock or other-data line. Questions to the user and
 * input checks come first and can end in Parado; the writes then run in one EnTransaccion call,
 * whose Error fallo reports as Fallido. The line saves finish with cabeceraDeLinea, which reopens
 * the sheet and sets its type. FichaEnCurso links the calls: nuevo chooses between insert and
 * update, and sello goes into the sheet's buffer before an update and is read again after success.
 */
#include "incidences/guardar_ficha.h"

#include <QDate>

#include "incidences/composicion.h"
#include "incidences/fichas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Incidencias {

namespace {

// Crops whose proposal without a variety is stored with the variety "000".
const QStringList kProductosVariedadCero =
    QStringLiteral(
        "003-020-040-041-042-043-052-055-059-061-064-065-066-073-074-077-078-080-081-083-086-090-095-097-100-102-103-117-"
        "122-237")
        .split(QLatin1Char('-'));

// A cell holding 0 is not empty, which matters for LineaSinValores: a typed 0 counts as a value.
bool celdaVacia(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

// Grid cells can be Null; this function and the next give the value that is stored in a text or
// number column instead.
QString textoGuardado(const QVariant& v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }
QVariant numeroGuardado(const QVariant& v) { return Funciones::NuloACero(v); }
bool marcaGuardada(const QVariant& v)
{
    if (celdaVacia(v)) return false;
    // toBoolean has the first say; when it gives no answer, QVariant's own conversion decides.
    return SpanishText::toBoolean(v).value_or(v.toBool());
}

// Reads the grid cells of a line by key and writes them into a table's buffer.
class Escritor {
public:
    // Holds references to datos and fila, so both must outlive it; the save functions use it as a
    // local. It fills the buffer only, and the row is written when the caller runs Nuevo or
    // Actualizar.
    Escritor(cClaseDatosADO& datos, QString tabla, RejillaFicha rejilla, const FilaLinea& fila)
        : datos_(datos), tabla_(std::move(tabla)), rejilla_(rejilla), fila_(fila)
    {
    }
    // The key is looked up among the columns of rejilla_, so fila has to be a row of that same
    // grid.
    QVariant celda(const char* clave) const { return ValorLinea(rejilla_, fila_, QLatin1String(clave)); }
    void valor(const char* campo, const QVariant& v) { datos_.Campo(tabla_, QLatin1String(campo), v); }
    // In these helpers the first argument is the table column and the second the grid key. They
    // differ in the conversion applied to the cell, so the choice of helper decides how an empty
    // cell is stored.
    void texto(const char* campo, const char* clave) { valor(campo, textoGuardado(celda(clave))); }
    void numero(const char* campo, const char* clave) { valor(campo, numeroGuardado(celda(clave))); }
    void area(const char* campo, const char* clave) { valor(campo, AreaGuardada(celda(clave))); }
    void marca(const char* campo, const char* clave) { valor(campo, marcaGuardada(celda(clave)) ? 1 : 0); }

private:
    cClaseDatosADO& datos_;
    QString tabla_;
    RejillaFicha rejilla_;
    const FilaLinea& fila_;
};

// The header of the sheet after a line: open again, today's date, the type of the line's code.
Error cabeceraDeLinea(cClaseDatosADO& datos, const FichaEnCurso& ficha, const QVariant& codigo)
{
    // Runs as the last step inside the line's transaction and its Error becomes the result of that
    // transaction, so the line and its header succeed or fail together.
    Error e;
    // False without an error means the sheet's row is gone; that becomes RowGone, because there is
    // nothing left to update.
    if (!datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {ficha.cifNif, ficha.numero},
                        e))
        return e ? e : Error::make(ErrorNumber::RowGone, kFichaNoExiste);
    // Replaces the stamp just loaded by the one held since the sheet was read or last saved.
    // Without this the buffer would carry the row's present stamp instead of the one this editing
    // started from.
    if (ficha.sello.isValid()) datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"), ficha.sello);
    datos.Campo(kTablaFichas, QStringLiteral("FFICESTADO"), int(Funciones::EstadoSolicitud::Abierta));
    datos.Campo(kTablaFichas, QStringLiteral("FFICFECMOD"), datos.hoy().toString(Qt::ISODate));
    // The type follows the line saved last, whatever other lines the sheet has.
    datos.Campo(kTablaFichas, QStringLiteral("FFICTIPFIC"), TipoFicha(Funciones::NuloACeroDoble(codigo)));
    return datos.Actualizar(kTablaFichas, false);
}

ResultadoGuardar fallo(Prompter& prompter, Error e)
{
    // Window and procedure are added to the error here, the one place all the save functions
    // report through.
    prompter.reportError(e.at(kVentanaFichas, kProcedimientoGuardar));
    return ResultadoGuardar::Fallido;
}

bool sigue(Prompter& prompter, const QString& pregunta)
{
    // No and Cancel are treated alike: only Yes goes on with the save.
    return prompter.ask(pregunta, Buttons::YesNoCancel, Answer::Yes, Icon::Question) == Answer::Yes;
}

// The first key of a named query's one row as a whole number; 0 when it has none or it is empty.
Error ultimoNumero(cClaseDatosADO& datos, const QString& consulta, qint64& numero)
{
    Error e;
    const RowList l = datos.EjecutaQuery(consulta, e);
    if (e) return e;
    // The query's parameters must be set by the caller. Without rows the result is 0, so callers
    // that add 1 start numbering at 1. On an error numero is left alone.
    numero = l.isEmpty() ? 0 : qint64(Funciones::NuloACeroDoble(l.value(0, 0)));
    return {};
}

}  // namespace

QString VariedadGuardada(const QVariant& codVar, const QVariant& tieneVariedad, const QString& producto,
                         const Declaracion::VariedadesCultivo& variedades, bool listaCero)
{
    const QString texto = textoGuardado(codVar);
    // With a Null mark the code is stored as the cell holds it, and neither the crop's varieties
    // nor the crop list are looked at.
    if (tieneVariedad.isNull()) return texto;
    // A crop marked as having varieties keeps the code of the cell, even an empty one.
    if (!tieneVariedad.toString().isEmpty() && marcaGuardada(tieneVariedad)) return texto;
    // Nothing to choose: a crop of one variety row carries it, as a parcel of the crop does.
    if (variedades.filas.size() == 1) return variedades.filas.first().first;
    // From here on the crop has no variety or several, and the mark is empty or off. An empty mark
    // never leads to "000"; only a mark that is off reaches the crop list.
    if (tieneVariedad.toString().isEmpty()) return Declaracion::kSinVariedad;
    // For crop "020" with the mark off and two variety rows, listaCero true gives "000" and false
    // gives kSinVariedad. A crop outside the list gives kSinVariedad either way.
    return listaCero && VariedadCeroFicha(producto) ? QStringLiteral("000") : Declaracion::kSinVariedad;
}

// Whole codes are compared as text, so the crop must come with its zeros: "003" is found, "3" is
// not.
bool VariedadCeroFicha(const QString& producto) { return kProductosVariedadCero.contains(producto); }

// Areas are stored with two decimals: 1.234 goes in as 1.23, and an empty cell as 0.
double AreaGuardada(const QVariant& valor) { return celdaVacia(valor) ? 0.0 : Funciones::Redondea(valor, 2); }

bool LineaSinValores(RejillaFicha rejilla, const FilaLinea& linea, int desde, int hasta)
{
    const QList<ColumnaLinea>& cs = ColumnasLinea(rejilla);
    // Both ends are included and are held within the grid's columns. A range without columns
    // checks nothing and answers true.
    for (int c = qMax(0, desde); c <= hasta && c < cs.size(); ++c) {
        // Hidden columns may hold keys and other values the user does not see, so they do not make
        // a line count as filled.
        if (!cs[c].visible) continue;
        const QVariant v = linea.value(c);
        // An unmarked check cell counts as empty although it holds a value; in the other cells any
        // content counts, 0 included.
        if (cs[c].tipo == EditKind::Check ? marcaGuardada(v) : !celdaVacia(v)) return false;
    }
    return true;
}

bool OtroRecinto(RejillaFicha actual, const FilaLinea& a, RejillaFicha propuestas, const FilaLinea& p)
{
    static const char* const claves[] = {"CodPrv", "CodMun", "Parce", "Poligo", "Recint"};
    bool todosVacios = true, distinto = false;
    for (const char* k : claves) {
        const QVariant vp = ValorLinea(propuestas, p, QLatin1String(k));
        todosVacios = todosVacios && celdaVacia(vp);
        // Compared as numbers, so "041" and 41 are the same province.
        distinto = distinto ||
                   Funciones::NuloACeroDoble(vp) != Funciones::NuloACeroDoble(ValorLinea(actual, a, QLatin1String(k)));
    }
    // A proposal with all five cells empty names no enclosure and gives false. One that repeats
    // the current data but changes enclosure 7 to 8 gives true.
    return !todosVacios && distinto;
}

ResultadoGuardar GuardaDetalles(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha,
                                const QString& alegaciones, const QString& documentos)
{
    // The number stays in a local until the transaction has succeeded, so a failed save leaves
    // ficha unchanged and can be tried again.
    int numero = ficha.numero;
    Error e = datos.EnTransaccion([&]() -> Error {
        const bool nueva = ficha.nuevo;
        Error f;
        if (nueva) {
            // The next number is taken where the row goes in: another workstation cannot take it meanwhile.
            datos.ParamQuery(QStringLiteral("[CIFNIF]"), ficha.cifNif);
            qint64 ultima = 0;
            if ((f = ultimoNumero(datos, QStringLiteral("[Ultima ficha]"), ultima))) return f;
            // With 4 as the last number the new sheet is 5; an applicant without sheets gets 1.
            numero = int(ultima) + 1;
            if ((f = datos.InicializaTabla(kTablaFichas))) return f;
            datos.Campo(kTablaFichas, QStringLiteral("FFICCIFNIF"), ficha.cifNif);
            datos.Campo(kTablaFichas, QStringLiteral("FFICNUMERO"), numero);
            datos.Campo(kTablaFichas, QStringLiteral("FFICNUMVAL"), ficha.validacionNueva);
            // Invalid QVariants: a new sheet starts without print, remittance or registration
            // date.
            for (const char* c : {"FFICFECIMP", "FFICFECREM", "FFICFECREG"})
                datos.Campo(kTablaFichas, QLatin1String(c), QVariant());
            datos.Campo(kTablaFichas, QStringLiteral("FFICNUMREM"), 0);
            datos.Campo(kTablaFichas, QStringLiteral("FFICPROFIC"), ficha.provinciaNueva);
            for (const char* c : {"FFICDC", "FFICFECVER", "FFICNUMVER", "FFICTIPFIC"})
                datos.Campo(kTablaFichas, QLatin1String(c), QStringLiteral(""));
        } else {
            // The row is loaded before anything is set, because only the texts, the state, the
            // date and the stamp are replaced below; the other columns keep their loaded values.
            if (!datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"),
                                {ficha.cifNif, ficha.numero}, f))
                return f ? f : Error::make(ErrorNumber::RowGone, kFichaNoExiste);
            if (ficha.sello.isValid()) datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"), ficha.sello);
        }
        datos.Campo(kTablaFichas, QStringLiteral("FFICALEGA"), alegaciones);
        datos.Campo(kTablaFichas, QStringLiteral("FFICDOCADJ"), documentos);
        // Both paths come through here: saving the texts puts the sheet back to Abierta, whatever
        // state it had reached, and dates the change today.
        datos.Campo(kTablaFichas, QStringLiteral("FFICESTADO"), int(Funciones::EstadoSolicitud::Abierta));
        datos.Campo(kTablaFichas, QStringLiteral("FFICFECMOD"), datos.hoy().toString(Qt::ISODate));
        return nueva ? datos.Nuevo(kTablaFichas, false) : datos.Actualizar(kTablaFichas, false);
    });
    if (e) return fallo(prompter, e);
    ficha.numero = numero;
    // The row now exists, so the next save of this ficha has to take the update path.
    ficha.nuevo = false;
    // Taken from the buffer after the write. The next save puts this stamp into the buffer, so
    // keeping the earlier one would carry a stamp from before this save.
    ficha.sello = datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"));
    return ResultadoGuardar::Guardado;
}

ResultadoGuardar GuardaFechaRegistro(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha,
                                     const QString& fecha)
{
    // Stays Null when the field is blank, which clears a date stored before.
    QVariant valor;
    if (!fecha.trimmed().isEmpty()) {
        const QDate d = SpanishText::parseDate(fecha.trimmed());
        // A text that is no date stops here with Parado, before the transaction and with ficha
        // unchanged.
        if (!d.isValid()) {
            prompter.message(kFechaIncorrecta, Icon::Critical);
            return ResultadoGuardar::Parado;
        }
        valor = d.toString(Qt::ISODate);
    }
    Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        // There is no insert path here: the sheet must already be stored, or the save ends in
        // RowGone.
        if (!datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"),
                            {ficha.cifNif, ficha.numero}, f))
            return f ? f : Error::make(ErrorNumber::RowGone, kFichaNoExiste);
        if (ficha.sello.isValid()) datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"), ficha.sello);
        // Unlike the other saves, this one leaves the state and the modification date alone, so
        // registering a sheet does not reopen it.
        datos.Campo(kTablaFichas, QStringLiteral("FFICFECREG"), valor);
        return datos.Actualizar(kTablaFichas, false);
    });
    if (e) return fallo(prompter, e);
    ficha.sello = datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"));
    return ResultadoGuardar::Guardado;
}

ResultadoGuardar GuardaSuperficie(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha, RejillaFicha actual,
                                  const FilaLinea& lineaActual, FilaLinea& propuesta)
{
    const bool cascara = actual == RejillaFicha::CasActual;
    const RejillaFicha rp = RejillaPropuestas(actual);
    // Sets the range that is tested for values: with 20 columns, a nut proposal is tested from 0
    // to 18 and the others from 1 to 19.
    const int columnas = int(ColumnasLinea(rp).size());
    // A nut proposal always holds its code, parcel and form numbers: it never asks.
    const bool vacia =
        cascara ? LineaSinValores(rp, propuesta, 0, columnas - 2) : LineaSinValores(rp, propuesta, 1, columnas - 1);
    // This question and the next are asked before the transaction starts, so none is open while
    // the user decides.
    if (vacia && !sigue(prompter, kFilaSinValores)) return ResultadoGuardar::Parado;
    if (OtroRecinto(actual, lineaActual, rp, propuesta) && !sigue(prompter, kOtroRecinto))
        return ResultadoGuardar::Parado;

    // These two numbers come from the current-data row. With the applicant and the sheet number
    // they identify the incidence in D00FIA and in D00FIP, where Orden tells its proposals apart.
    const QVariant numVal = numeroGuardado(ValorLinea(actual, lineaActual, QStringLiteral("fIncNumVal")));
    const QVariant numDia = numeroGuardado(ValorLinea(actual, lineaActual, QStringLiteral("fIncNumero")));
    // Needed at the end for the sheet's type; it is read from the current data, not from the
    // proposal.
    const QVariant codigo = ValorLinea(actual, lineaActual, QStringLiteral("Codigo"));
    const QString fia = QStringLiteral("D00FIA"), fip = QStringLiteral("D00FIP");
    // Finds the row of a proposal already stored; for a new one the value is replaced inside the
    // transaction.
    qint64 orden = qint64(Funciones::NuloACeroDoble(ValorLinea(rp, propuesta, QStringLiteral("Orden"))));
    Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        // Only tells whether the incidence already has its current data in this sheet; the Id
        // itself is not used.
        const RowList hay = datos.LeerLista(
            QStringLiteral("SELECT Id FROM D00FIA WHERE FFIACIFNIF = ? AND FFIANUMERO = ? AND FFIANUMVAL = ? AND "
                           "FFIANUMDIA = ?"),
            {ficha.cifNif, ficha.numero, numVal, numDia}, f);
        if (f) return f;
        if (hay.isEmpty()) {
            // The incidence's current data goes in with its first proposal; later saves leave it as it is.
            if ((f = datos.InicializaTabla(fia))) return f;
            Escritor a(datos, fia, actual, lineaActual);
            a.valor("FFIACIFNIF", ficha.cifNif);
            a.valor("FFIANUMERO", ficha.numero);
            a.valor("FFIANUMVAL", numVal);
            a.valor("FFIANUMDIA", numDia);
            a.numero("FFIAINCIDE", "Codigo");
            a.numero("FFIANUMPAC", "NumPac");
            a.numero("FFIANUMPAR", "NumPar");
            a.texto("FFIASECREG", "SecReg");
            a.texto("FFIACODPRD", "CodPrd");
            const QString producto = textoGuardado(a.celda("CodPrd"));
            Declaracion::VariedadesCultivo variedades;
            // The variety rows must be read before FFIACODVAR is set, since a crop with a single
            // row takes its code from there.
            if ((f = Declaracion::LeeVariedadesCultivo(datos, producto, variedades))) return f;
            // listaCero is false: the crop list that gives "000" is not applied to the current
            // data.
            a.valor("FFIACODVAR",
                    VariedadGuardada(a.celda("CodVar"), a.celda("Tiene variedad"), producto, variedades, false));
            a.texto("FFIALINAYU", "LinAyu");
            if (!cascara) a.numero("FFIATIPDER", "TipDer");
            a.numero("FFIACODPRV", "CodPrv");
            a.numero("FFIACODMUN", "CodMun");
            a.numero("FFIAPOLIGO", "Poligo");
            a.numero("FFIAPARCE", "Parce");
            a.numero("FFIARECINT", "Recint");
            a.area("FFIASUPSEM", "SupSem");
            a.area("FFIASUPCAT", "SupCat");
            // The two grids fill different columns; those of the other grid keep what
            // InicializaTabla gave them.
            if (cascara) {
                a.numero("FFIANUMARB", "NumArb");
                a.texto("FFIAESPCAS", "EspCas");
                a.texto("FFIAC1CAS", "c1Cas");
                a.texto("FFIAC2CAS", "c2Cas");
            } else {
                a.area("FFIASUPTOT", "SupTot");
                a.texto("FFIACAMPO1", "Campo1");
                a.texto("FFIACAMPO2", "Campo2");
            }
            a.marca("FFIAALESIG", "AleSig");
            if ((f = datos.Nuevo(fia, false))) return f;
        }

        // Here nuevo speaks of the proposal, not of the sheet. The sheet must already be stored,
        // because cabeceraDeLinea ends in RowGone without it.
        if (ficha.nuevo) {
            datos.ParamQuery({{QStringLiteral("[CIFNIF]"), ficha.cifNif},
                              {QStringLiteral("[NumFic]"), ficha.numero},
                              {QStringLiteral("[NumVal]"), numVal},
                              {QStringLiteral("[NumDia]"), numDia}});
            // The last number is read within the transaction that inserts the row. If it is 2 the
            // new proposal is 3; the first proposal of an incidence is 1.
            if ((f = ultimoNumero(datos, QStringLiteral("[Ultima correccion de propuesta]"), orden))) return f;
            ++orden;
            if ((f = datos.InicializaTabla(fip))) return f;
            datos.Campo(fip, QStringLiteral("FFIPCIFNIF"), ficha.cifNif);
            datos.Campo(fip, QStringLiteral("FFIPNUMERO"), ficha.numero);
            datos.Campo(fip, QStringLiteral("FFIPORDEN"), orden);
        } else if (!datos.LeerFila(fip,
                                   QStringLiteral("FFIPCIFNIF = ? AND FFIPNUMERO = ? AND FFIPNUMVAL = ? AND "
                                                  "FFIPNUMDIA = ? AND FFIPORDEN = ?"),
                                   {ficha.cifNif, ficha.numero, numVal, numDia, orden}, f)) {
            return f ? f : Error::make(ErrorNumber::RowGone, QStringLiteral("La propuesta ya no existe"));
        }
        // Both write to the proposal's buffer but read different rows. This one only supplies
        // NumPac and NumPar, which a proposal takes from the current data; the other cells come
        // through p.
        Escritor a(datos, fip, actual, lineaActual);
        Escritor p(datos, fip, rp, propuesta);
        // Set for new and stored proposals alike. In an update they repeat the values the row was
        // just found by.
        p.valor("FFIPNUMVAL", numVal);
        p.valor("FFIPNUMDIA", numDia);
        p.valor("FFIPNUMPAC", numeroGuardado(a.celda("NumPac")));
        p.valor("FFIPNUMPAR", numeroGuardado(a.celda("NumPar")));
        p.texto("FFIPSECREG", "SecReg");
        p.texto("FFIPCODPRD", "CodPrd");
        const QString producto = textoGuardado(p.celda("CodPrd"));
        Declaracion::VariedadesCultivo variedades;
        if ((f = Declaracion::LeeVariedadesCultivo(datos, producto, variedades))) return f;
        // listaCero is true for the surface grid only, so a nut proposal does not get "000" from
        // the crop list.
        p.valor("FFIPCODVAR",
                VariedadGuardada(p.celda("CodVar"), p.celda("Tiene variedad"), producto, variedades, !cascara));
        p.texto("FFIPLINAYU", "LinAyu");
        // Province and municipality go in as text here, which keeps the zeros they are padded
        // with.
        p.texto("FFIPCODPRV", "CodPrv");
        p.texto("FFIPCODMUN", "CodMun");
        p.numero("FFIPPOLIGO", "Poligo");
        p.numero("FFIPPARCE", "Parce");
        p.numero("FFIPRECINT", "Recint");
        p.area("FFIPSUPSEM", "SupSem");
        p.area("FFIPSUPCAT", "SupCat");
        p.marca("FFIPALESIG", "AleSig");
        p.marca("FFIPPREDOC", "Documento");
        if (cascara) {
            p.numero("FFIPNUMALM", "NumAlm");
            p.numero("FFIPNUMNOG", "NumNog");
            p.numero("FFIPNUMAVE", "NumAve");
            p.numero("FFIPNUMPIS", "NumPis");
            p.numero("FFIPNUMALG", "NumAlg");
            // Fixed at 1 for a nut proposal; in the other grid the same column follows the DocCas
            // cell.
            p.valor("FFIPDOCCAS", 1);
        } else {
            p.numero("FFIPTIPDER", "TipDer");
            p.numero("FFIPNUMIMP", "Impreso");
            p.numero("FFIPCUAASR", "Cuadro ASR");
            p.marca("FFIPDOCCAS", "DocCas");
            p.marca("FFIPDOCAMB", "DocAmb");
        }
        if ((f = ficha.nuevo ? datos.Nuevo(fip, false) : datos.Actualizar(fip, false))) return f;
        return cabeceraDeLinea(datos, ficha, codigo);
    });
    if (e) return fallo(prompter, e);
    // Done only once everything is stored. The row needs its Orden because the next save is an
    // update and finds the proposal by it; without it that save would look for the wrong number.
    PonValorLinea(rp, propuesta, QStringLiteral("Orden"), orden);
    ficha.nuevo = false;
    ficha.sello = datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"));
    return ResultadoGuardar::Guardado;
}

ResultadoGuardar GuardaLinea(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha, RejillaFicha rejilla,
                             const FilaLinea& linea)
{
    const bool ganaderia = rejilla == RejillaFicha::Ganaderia;
    // Only a livestock line is checked for being empty; an other-data line is saved without a
    // question.
    if (ganaderia) {
        // The proposed values are the editable cells.
        bool vacia = true;
        const QList<ColumnaLinea>& cs = ColumnasLinea(rejilla);
        // Editable columns need not be adjacent, so each is tested as a range of one column. The
        // loop ends at the first one with a value.
        for (int c = 0; c < cs.size() && vacia; ++c)
            if (cs[c].tipo != EditKind::None && !cs[c].soloLectura) vacia = LineaSinValores(rejilla, linea, c, c);
        if (vacia && !sigue(prompter, kFilaSinValores)) return ResultadoGuardar::Parado;
    }
    // Both tables share the layout of their keys, so the column names are put together from the
    // prefix: NUMVAL becomes FFIGNUMVAL or FFIONUMVAL.
    const QString tabla = ganaderia ? QStringLiteral("D00FIG") : QStringLiteral("D00FIO");
    const QString prefijo = ganaderia ? QStringLiteral("FFIG") : QStringLiteral("FFIO");
    const QVariant numVal = numeroGuardado(ValorLinea(rejilla, linea, QStringLiteral("fIncNumVal")));
    const QVariant numDia = numeroGuardado(ValorLinea(rejilla, linea, QStringLiteral("fIncNumero")));
    Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        // As with proposals, nuevo refers to the line. There is no Orden here: applicant, sheet,
        // validation and incidence number are enough to find it again.
        if (ficha.nuevo) {
            if ((f = datos.InicializaTabla(tabla))) return f;
            datos.Campo(tabla, prefijo + QStringLiteral("CIFNIF"), ficha.cifNif);
            datos.Campo(tabla, prefijo + QStringLiteral("NUMERO"), ficha.numero);
        } else if (!datos.LeerFila(tabla,
                                   prefijo + QStringLiteral("CIFNIF = ? AND ") + prefijo +
                                       QStringLiteral("NUMERO = ? AND ") + prefijo + QStringLiteral("NUMVAL = ? AND ") +
                                       prefijo + QStringLiteral("NUMDIA = ?"),
                                   {ficha.cifNif, ficha.numero, numVal, numDia}, f)) {
            return f ? f : Error::make(ErrorNumber::RowGone, QStringLiteral("La línea ya no existe"));
        }
        Escritor w(datos, tabla, rejilla, linea);
        if (ganaderia) {
            w.valor("FFIGNUMVAL", numVal);
            w.valor("FFIGNUMDIA", numDia);
            w.numero("FFIGINCIDE", "Incidencia");
            w.texto("FFIGLINEAA", "Linea");
            w.numero("FFIGNUMSOGA", "NumSoG");
            // Column names come in pairs that differ by a final A: FFIGNUMORDA takes the cell
            // NumOrd and FFIGNUMORD the cell fFigNumOrd, and likewise for CROTAL, TRAMO and
            // CODEXP. Swapping a pair would store one set of values over the other.
            w.numero("FFIGNUMORDA", "NumOrd");
            w.texto("FFIGCROTALA", "Crotal");
            w.texto("FFIGTIPCROA", "TipCro");
            w.numero("FFIGTRAMOA", "Tramo");
            w.texto("FFIGCODEXPA", "CodExp");
            w.numero("FFIGNUMORD", "fFigNumOrd");
            w.texto("FFIGCROTAL", "fFigCrotal");
            w.texto("FFIGTIPO", "fFigTipo");
            w.numero("FFIGTRAMO", "fFigTramo");
            w.texto("FFIGCODEXP", "fFigCodExp");
            w.marca("FFIGPREDOC", "Documento");
        } else {
            w.valor("FFIONUMVAL", numVal);
            w.valor("FFIONUMDIA", numDia);
            w.numero("FFIOINCIDE", "Incidencia");
            w.texto("FFIOVALOR1", "Valor1");
            w.texto("FFIOVALOR2", "Valor2");
            w.texto("FFIOVALOR3", "Valor3");
            w.marca("FFIOPREDOC", "Documento");
            w.texto("FFIOPROPU", "Propu");
            w.texto("FFIOOBSER", "Observaciones");
        }
        if ((f = ficha.nuevo ? datos.Nuevo(tabla, false) : datos.Actualizar(tabla, false))) return f;
        // The sheet's type comes from the same cell that was stored as the line's incidence code.
        return cabeceraDeLinea(datos, ficha, ValorLinea(rejilla, linea, QStringLiteral("Incidencia")));
    });
    if (e) return fallo(prompter, e);
    // The line can stay const, as the save gives it no number; clearing nuevo is enough to make
    // the next save an update.
    ficha.nuevo = false;
    ficha.sello = datos.Campo(kTablaFichas, QStringLiteral("Fecha_Modificacion"));
    return ResultadoGuardar::Guardado;
}

}  // namespace Incidencias
