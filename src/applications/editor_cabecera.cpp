/*
 * Keeps the state of an application's header form in maps of box values, texts, combo indexes and
 * enabled flags, and applies the form's rules to it. Loading and user input go through the same
 * setters, which store the new value and run the rule of that control, so one change can cascade
 * into others. The flags cargando and reseteando silence questions and change flags while values
 * are filled in by code. Rules collect in `pendientes` which dependent data the save must drop,
 * and queue tool states for the caller to fetch. Saving gathers the state into a header, writes it
 * and reads it back as the new loaded header.
 */
#include "applications/editor_cabecera.h"

#include <QDate>
#include <QRegularExpression>

#include "applications/controles_cabecera.h"
#include "applications/copia_solicitud.h"
#include "applications/solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/spanish_text.h"
#include "shell/text/interaction.h"

namespace Solicitudes {

namespace {

// Control name of a sub-measure box, with its number in brackets: 4 gives "chkSolMedAgro(4)".
// alCambiar cuts the number out of this same form again, so the two must change together.
QString submedida(int i) { return QStringLiteral("chkSolMedAgro(%1)").arg(i); }
QString organismo(int i) { return QStringLiteral("chkOrg(%1)").arg(i); }

QStringList nombres(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* n : l) r << QLatin1String(n);
    return r;
}

// Enabled exactly while "Sólo declaración" is off; the afforestation boxes stay.
const QStringList& lineasNingun()
{
    static const QStringList l = nombres({"chkAlgodon", "chkForraj", "chkFruCas", "chkRemAzu", "chkPrivno", "chkRotSec",
                                          "chkSecCas",  "chkCalLeg", "chkCalTab", "chkOvpCal", "chkOvpVul", "chkCapVul",
                                          "chkLacVul",  "chkLacCal", "chkSolAmb", "chkSolIC1", "chkSolIC2", "chkPagAzu",
                                          "chkPagCar",  "chkPagExp", "chkPUnico", "chkAUnico", "chkPagAlg"});
    return l;
}

// Unchecked, in this order, when the user checks "Sólo declaración".
const QStringList& desmarcaNingun()
{
    static const QStringList l =
        nombres({"chkAlgodon", "chkFor1",   "chkFor2",   "ChkFor3",   "chkForraj", "chkFruCas", "chkRemAzu",
                 "chkPagAlg",  "chkRotSec", "chkSecCas", "chkCalLeg", "chkCalTab", "chkOvpCal", "chkOvpVul",
                 "chkCapVul",  "chkLacVul", "chkLacCal", "chkPrivno", "chkSolAmb", "chkSolIC1", "chkSolIC2",
                 "chkPagAzu",  "chkPagCar", "chkPagExp", "chkPUnico", "chkAUnico"});
    return l;
}

const QStringList& forestacion()
{
    // "ChkFor3" really begins with a capital C. The names are map keys and are compared with case,
    // so "chkFor3" would be a different box that no rule matches.
    static const QStringList l = nombres({"chkFor1", "chkFor2", "ChkFor3"});
    return l;
}

// Boxes that set no change flag but the edit state, and those that set the other-data flag.
bool soloEstado(const QString& c) { return c.startsWith(QLatin1String("chkSolMedAgro(")); }
// banderas tests soloEstado before this, so the sub-measure boxes never get here from it, while
// the organism boxes, chkSolAmb and the organism text count as other data.
bool otroDato(const QString& c)
{
    return c == QLatin1String("chkSolAmb") || c.startsWith(QLatin1String("chkOrg(")) ||
           c == QLatin1String("txtDecDesOtr");
}

const QString kQAgro = QStringLiteral(
    "Si usted desmarca esta casilla perderá los datos de los impresos correspondientes a la solicitud de ayudas "
    "agroambientales");

}  // namespace

// Three answers: no value when a query fails or the applicant has no allegation rows for this
// application, true when some are still pending, false when rows exist and none is pending.
// Callers must tell "no value" from false, since only a real answer may replace what they hold.
std::optional<bool> AlegacionesPendientes(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList todas = datos.EjecutaQuery(QStringLiteral("[Mantenimiento de Otras Alegaciones]"), e);
    if (e || todas.isEmpty()) return std::nullopt;
    const RowList pendientes = datos.EjecutaQuery(QStringLiteral("[Tiene otras alegaciones pendientes]"), e);
    if (e) return std::nullopt;
    return !pendientes.isEmpty();
}

// Tries the Spanish form first and then yyyy-MM-dd. An invalid QDate is the answer for anything
// else, empty text included, so callers that allow an empty date must test for it themselves. The
// pattern only checks the shape: "2013-02-30" matches it but still comes back invalid from QDate.
QDate LeeFechaPresentacion(const QString& texto)
{
    const QString s = texto.trimmed();
    const QDate d = SpanishText::parseDate(s);
    if (d.isValid()) return d;
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return iso.match(s).hasMatch() ? QDate::fromString(s, Qt::ISODate) : QDate();
}

// The text for the date field. "2013-04-15 09:30:00" is cut to "2013-04-15" and then written in
// the Spanish form. A value that can't be read as a date is returned as stored, so the user sees
// it rather than an empty field.
QString TextoFechaPresentacion(const QString& almacenada)
{
    // The agency's file of entry dates stores the entry's time too; the field shows its date.
    static const QRegularExpression conHora(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) \\d{2}:\\d{2}(:\\d{2})?$"));
    const QRegularExpressionMatch m = conHora.match(almacenada.trimmed());
    const QDate d = LeeFechaPresentacion(m.hasMatch() ? m.captured(1) : almacenada);
    return d.isValid() ? SpanishText::date(d) : almacenada;
}

// Writes only the presentation date of an existing D00DE2 row. The text is checked before the
// database is touched, so a wrong date changes nothing. An empty text is valid and clears the
// stored date.
Error GuardaFechaPresentacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& fecha,
                              const std::optional<QVariant>& sello)
{
    const QString f = fecha.trimmed();
    const QDate d = LeeFechaPresentacion(f);
    if (!f.isEmpty() && !d.isValid()) return Error::make(0, kFechaIncorrecta);
    const QString de2 = QStringLiteral("D00DE2");
    Error e;
    // A false answer without an error means that the row isn't there, which is reported as RowGone
    // rather than passed off as success.
    if (!datos.LeerFila(de2, QStringLiteral("FDE2CIFNIF=? AND FDE2CODSOL=?"), {cifNif, solicitud}, e))
        return e ? e : Error::make(ErrorNumber::RowGone, de2);
    // The stamp the caller got when it loaded the application takes the place of the one just
    // read, so the update goes out with the caller's stamp. Without a `sello` the freshly read one
    // stays.
    if (sello) datos.Campo(de2, QStringLiteral("Fecha_Modificacion"), *sello);
    // An empty field is written as a null QVariant, not as an empty string. A date is stored in
    // ISO form whichever form the user typed.
    datos.Campo(de2, QStringLiteral("FDE2FECPAC"), f.isEmpty() ? QVariant() : QVariant(d.toString(Qt::ISODate)));
    return datos.Actualizar(de2, true);
}

EditorCabecera::EditorCabecera(cClaseDatosADO& datos, Prompter& prompter) : datos_(datos), prompter_(prompter)
{
    // Gives each box and combo an entry from the start, off and at index 0. No rule runs here
    // because the maps are filled directly and not through Marca or Indice.
    for (const QString& c : Casillas()) valor_.insert(c, false);
    for (const Documentacion& d : Documentaciones()) indice_.insert(QLatin1String(d.combo), 0);
}

const QStringList& EditorCabecera::Casillas()
{
    // Built once, on the first call, so the reference stays valid. The three boxes added by hand
    // have no entry in the marks map of the header: Cabecera copies them into fields of their own.
    static const QStringList l = [] {
        QStringList r;
        for (const ControlMarca& m : ControlesMarcas()) r << QLatin1String(m.control);
        r << nombres({"chkDE2AYUMED", "chkDE2AYUDIR", "chkSolind"});
        return r;
    }();
    return l;
}

const QStringList& EditorCabecera::Contenedores()
{
    // These names share the habilitado_ map with the boxes but are switched as whole groups by the
    // Habilita methods. A box can therefore be enabled in its own right while the group named here
    // is disabled.
    static const QStringList l = nombres({"vsLineas", "vsGanado", "vsForest", "vsTipoProductor", "vsObservaciones",
                                          "vsOrganismo", "vsMedida13", "vsModificacion"});
    return l;
}

void EditorCabecera::ponHabilitados(const QStringList& controles, bool on)
{
    for (const QString& c : controles) habilitado_[c] = on;
}

// Appends instead of overwriting, so the list may hold the same tool more than once.
// aplicaCargada, for instance, can queue ID_Tabaco off and then on. Whoever applies the list must
// go through it in order and let the last entry win.
void EditorCabecera::herramienta(const char* id, bool on) { herramientas_.append({QLatin1String(id), on}); }

ToolStates EditorCabecera::TomaHerramientas()
{
    // The swap hands over the queued states and leaves the list empty, so each state is delivered
    // once.
    ToolStates r;
    r.swap(herramientas_);
    return r;
}

// The common guard of the rules: false while a header is being loaded or the form is being reset.
// Without it, filling in the stored values would ask the user about data loss and mark the
// application as changed.
bool EditorCabecera::puedePreguntar() const { return !cargando && !reseteando; }

bool EditorCabecera::pregunta(const QString& texto, bool confirmaF)
{
    // The default answer is No, so closing the question carelessly keeps the data. `confirmaF`
    // picks which of the two closing sentences follows the text.
    const QString q = texto + QLatin1Char('\n') + (confirmaF ? kConfirmaDesmarcarF : kConfirmaDesmarcarS);
    return prompter_.ask(q, Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes;
}

// Whether the application has a row in `tabla`. `extra` is SQL appended to the condition, with its
// placeholders filled from `valoresExtra`, so it has to begin with " AND". A failed query is
// reported to the user and then counts as no rows.
bool EditorCabecera::hay(const QString& tabla, const QString& extra, const QVariantList& valoresExtra)
{
    Error e;
    const bool tiene = Funciones::TieneFilaSolicitud(datos_, tabla, cifNif, solicitud, e, extra, valoresExtra);
    if (e) {
        prompter_.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("HayDatos")));
        return false;
    }
    return tiene;
}

// Unlike hay, a failed query isn't reported here. It counts as no such parcel, so the tools that
// depend on it are simply not switched on by this test.
bool EditorCabecera::hayParcelaCon(const QStringList& productos)
{
    Error e;
    const bool tiene = Funciones::TieneParcelaDeProducto(datos_, cifNif, solicitud, productos, e);
    return !e && tiene;
}

bool EditorCabecera::HaySubrogacionMedida(const QString& medida)
{
    return hay(QStringLiteral("D00TSU"), QStringLiteral(" AND FTSUMEDIDA=?"), {medida});
}

// Sets or clears one bit of the mask that the save receives, leaving the other bits alone. With
// `pendientes` at 5 and a flag of 4, off leaves 1 and on leaves 5.
void EditorCabecera::pendiente(unsigned flag, bool on)
{
    if (on)
        pendientes |= flag;
    else
        pendientes &= ~flag;
}

// ---- changes

void EditorCabecera::Marca(const QString& control, bool v)
{
    // The comparison ends the recursion: rules call Marca again for other boxes and even for the
    // box being changed, and a box that already has the value runs nothing. The new value is
    // stored before alCambiar, because the rules read it back from the map.
    if (valor_.value(control) == v) return;
    valor_[control] = v;
    alCambiar(control);
}

void EditorCabecera::Texto(const QString& control, const QString& t)
{
    if (texto_.value(control) == t) return;
    texto_[control] = t;
    // The date raises fechaCambiada even during a load, which is why the loading code clears that
    // flag afterwards. Guardar needs it apart from the others, since the date is the one thing it
    // writes for a closed application.
    if (control == QLatin1String("txtFecPAC")) {
        fechaCambiada = true;
        if (puedePreguntar()) marcasCambiadas = true;
    } else if (otroDato(control) && puedePreguntar()) {
        otrosCambiados = true;
    }
    CambioDatos();
}

void EditorCabecera::Indice(const QString& combo, int i)
{
    // Indexes have no rule of their own. alCambiar also comes here when a documentation box
    // changes, to set the combo that belongs to it.
    if (indice_.value(combo) == i) return;
    indice_[combo] = i;
    CambioDatos();
}

bool EditorCabecera::ValidaFecha(const QString& t)
{
    const QString s = t.trimmed();
    // An empty date passes, because clearing the field is allowed. This is the same reading that
    // GuardaFechaPresentacion applies, so a text accepted here isn't rejected there.
    if (s.isEmpty() || LeeFechaPresentacion(s).isValid()) return true;
    prompter_.message(kFechaIncorrecta, Icon::Critical);
    return false;
}

void EditorCabecera::banderas(const QString& c)
{
    // Sub-measure boxes leave both flags alone and only affect the edit state through CambioDatos.
    // chk204 and chkSolind raise both flags, because their values belong to both groups of data.
    if (!puedePreguntar() || soloEstado(c)) return;
    if (c == QLatin1String("chk204") || c == QLatin1String("chkSolind")) {
        marcasCambiadas = otrosCambiados = true;
    } else if (otroDato(c)) {
        otrosCambiados = true;
    } else {
        marcasCambiadas = true;
    }
}

// Runs the rule of one box after its value changed. Most rules share a shape: clear the box's
// pending bit, and if it went off and data depend on it, ask. Yes sets the bit so the save drops
// the data, No checks the box again. Checking a box thus cancels a deletion that was pending.
void EditorCabecera::alCambiar(const QString& c)
{
    const bool v = valor_.value(c);
    banderas(c);
    const bool fuera = !LetModifi;  // outside a modification
    // Goes through Marca, so the rule runs a second time with the box on. That inner run finds the
    // pending bit clear and asks nothing, as questions come only when a box goes off.
    auto vuelve = [&](const QString& x) { Marca(x, true); };

    if (c == QLatin1String("chkNingun")) {
        reglaNingun();
    } else if (c == QLatin1String("chkFruCas") || c == QLatin1String("chkCalLeg") || c == QLatin1String("chkPagAzu")) {
        const bool cas = c == QLatin1String("chkFruCas"), leg = c == QLatin1String("chkCalLeg");
        const unsigned flag = cas ? PendCascara : leg ? PendLegumbres : PendAzucar;
        pendiente(flag, false);
        // Only chkPagAzu reaches this with both `cas` and `leg` false: asking for the sugar
        // payment implies the beet box.
        if (!cas && !leg && v) Marca(QStringLiteral("chkRemAzu"), true);
        if (!v) {
            // A lambda so that the D00CTA query runs only after the cheap tests have passed. The
            // other two cases need no query, as the loaded header already holds the OPC code and
            // the legumes tax number.
            auto conDatos = [&] {
                return cas   ? !cargada_.cifOPC.isEmpty()
                       : leg ? !cargada_.nifLegumbres.isEmpty()
                             : hay(QStringLiteral("D00CTA"));
            };
            // In a modification the data are marked for removal without a question.
            if (LetModifi) {
                if (!nuevo && conDatos()) pendiente(flag, true);
            } else if (puedePreguntar() && !nuevo && conDatos()) {
                const QString q =
                    cas ? QStringLiteral("Si usted desmarca esta casilla perderá los datos generales del impreso CAS")
                    : leg ? QStringLiteral("Si usted desmarca esta casilla perderá los datos referentes a la calidad "
                                           "de legumbres del impreso DOC-Anverso")
                          : QStringLiteral("Si usted desmarca esta casilla perderá los datos de azúcar del impreso "
                                           "DOC - Reverso");
                if (pregunta(q, true)) {
                    pendiente(flag, true);
                } else {
                    // No also gives up "Sólo declaración". reglaNingun looks at that box after
                    // each line it unchecks and stops there, so the lines after this one keep
                    // their values.
                    vuelve(c);
                    Marca(QStringLiteral("chkNingun"), false);
                }
            }
        }
    } else if (c == QLatin1String("chkAPI")) {
        // This rule can also start from HabilitaSubmedidas, which unchecks chkAPI when the last
        // sub-measure that allows it goes off. The question may therefore follow a click on
        // another box.
        pendiente(PendAPI, false);
        if (!v) {
            if (LetModifi) {
                pendiente(PendAPI, true);
            } else if (puedePreguntar() && !nuevo && cargada_.marca("FDECAPI")) {
                if (pregunta(QStringLiteral("Si usted desmarca esta casilla perderá los datos de las agrupaciones de "
                                            "producción integrada"),
                             true))
                    pendiente(PendAPI, true);
                else
                    vuelve(c);
            }
        }
    } else if (c == QLatin1String("chkPrivno")) {
        pendiente(PendVacas, false);
        // The D00VN0 rows serve both chkPrivno and chkPagExp, so they are at stake only when both
        // are off. With chkPagExp still on, unchecking chkPrivno asks nothing and drops nothing.
        if (!v && !valor(QStringLiteral("chkPagExp")) && fuera && puedePreguntar() && hay(QStringLiteral("D00VN0"))) {
            if (pregunta(QStringLiteral("Si usted desmarca esta casilla perderá los datos de los impresos VN "
                                        "relacionados con la prima a los productores que mantengan vacas nodrizas"),
                         true))
                pendiente(PendVacas, true);
            else
                vuelve(c);
        }
    } else if (c == QLatin1String("chkPagExp")) {
        pendiente(PendVacas, false);
        pendiente(PendPRO, false);
        // Silent: the data go with the save.
        if (!v && fuera && puedePreguntar()) {
            // The same sharing seen from the other box: D00VN0 is kept while chkPrivno is on,
            // whereas D00PRO depends on chkPagExp alone.
            if (!valor(QStringLiteral("chkPrivno")) && hay(QStringLiteral("D00VN0"))) pendiente(PendVacas, true);
            if (hay(QStringLiteral("D00PRO"))) pendiente(PendPRO, true);
        }
    } else if (c == QLatin1String("chkPagCar")) {
        pendiente(PendCarne, false);
        if (!v && fuera && puedePreguntar() && hay(QStringLiteral("D00PGR"))) pendiente(PendCarne, true);
    } else if (c == QLatin1String("chkSolIC1") || c == QLatin1String("chkSolIC2")) {
        pendiente(PendIC, false);
        // The two boxes share the D00ICR rows, so unchecking one matters only when the other is
        // already off. Checking either one clears the pending bit.
        const QString otra =
            c == QLatin1String("chkSolIC1") ? QStringLiteral("chkSolIC2") : QStringLiteral("chkSolIC1");
        if (!v && !valor(otra) && fuera && puedePreguntar() && hay(QStringLiteral("D00ICR"))) {
            if (pregunta(QStringLiteral("Si usted desmarca esta casilla perderá los datos de la ayuda ZMZD"), true))
                pendiente(PendIC, true);
            else
                vuelve(c);
        }
        // Can only turn the box off: for a company it becomes disabled, otherwise it keeps the
        // state it had.
        ponHabilitado(QStringLiteral("chkSolIC2"), !empresa && habilitado(QStringLiteral("chkSolIC2")));
    } else if (c == QLatin1String("chkSolAmb")) {
        pendiente(PendAgro, false);
        if (!v) {
            // Agri-environmental data are parcels with a non-empty FPAGAMB1 or any D00GAN row.
            // During a load or reset this is false without a query, and the dependent boxes are
            // then cleared straight away.
            const bool datos =
                puedePreguntar() && (hay(QStringLiteral("D00PAG"), QStringLiteral(" AND ifnull(FPAGAMB1,'')<>''")) ||
                                     hay(QStringLiteral("D00GAN")));
            if (!datos) {
                LimpiaAgroambientales();
            } else if (prompter_.ask(kQAgro + QStringLiteral("\n\n                     ") + kConfirmaDesmarcarF,
                                     Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes) {
                // After Yes the clearing goes box by box through Marca, so each sub-measure runs
                // its own rule and may still ask about its own data.
                pendiente(PendAgro, true);
                LimpiaAgroambientales();
                paginasAgro = false;
            } else {
                vuelve(c);
            }
        }
    } else if (c == QLatin1String("chkSubrog")) {
        pendiente(PendSubrog, false);
        // This question doesn't look at LetModifi, so it's also asked in a modification, unlike
        // that of most other boxes.
        if (!v && puedePreguntar() && hay(QStringLiteral("D00SM4"))) {
            if (pregunta(QStringLiteral("Si desmarca la casilla perderá los datos referidos a la subrogación de la "
                                        "submedida 4."),
                         false))
                pendiente(PendSubrog, true);
            else
                vuelve(c);
        }
    } else if (c == QLatin1String("chkOvpCal") || c == QLatin1String("chkOvpVul") || c == QLatin1String("chkCapVul")) {
        // Three boxes, three pending bits, but one table. The test is whether the application has
        // any D00OVC row at all, not whether the rows belong to the box that went off. The bit
        // tells the save which box it was.
        const unsigned flag = c == QLatin1String("chkOvpCal")   ? PendOvpCal
                              : c == QLatin1String("chkOvpVul") ? PendOvpVul
                                                                : PendCapVul;
        pendiente(flag, false);
        if (!v && fuera && puedePreguntar() && hay(QStringLiteral("D00OVC"))) {
            const QString q = c == QLatin1String("chkOvpCal")
                                  ? QStringLiteral("Si desmarca esta casilla perderá los datos correspondientes del "
                                                   "impreso OVICAP.")
                                  : QStringLiteral("Si desmarca esta casilla perderá los datos correspondientes del "
                                                   "impreso OVCAL.");
            if (pregunta(q, false))
                pendiente(flag, true);
            else
                vuelve(c);
        }
    } else if (c == QLatin1String("chkLacCal") || c == QLatin1String("chkLacVul")) {
        const unsigned flag = c == QLatin1String("chkLacCal") ? PendLacCal : PendLacVul;
        pendiente(flag, false);
        if (!v && fuera && puedePreguntar() && hay(QStringLiteral("D00LAC"))) {
            if (pregunta(QStringLiteral("Si desmarca esta casilla perderá los datos correspondientes del impreso LAC."),
                         false))
                pendiente(flag, true);
            else
                vuelve(c);
        }
    } else if (forestacion().contains(c)) {
        reglaForestacion(c);
    } else if (c.startsWith(QLatin1String("chkSolMedAgro("))) {
        // Takes the number out of the control name: the prefix "chkSolMedAgro(" has 14 characters
        // and the closing bracket one more. For "chkSolMedAgro(13)", 17 long, this is mid(14, 2),
        // which gives 13.
        reglaSubmedida(c.mid(14, c.size() - 15).toInt());
    } else if (c == QLatin1String("chk204")) {
        if (!v && puedePreguntar()) {
            // `pitido` is an optional callback. It has to be tested before each use, as calling an
            // empty std::function throws.
            if (pitido) pitido();
            prompter_.message(
                QStringLiteral("Recuerde que si esta solicitud contiene recintos que tuvieron incidencias 204 en la "
                               "campaña 2012 debe indicar, marcando esta casilla, que ha iniciado el proceso de "
                               "resolución de las incidencias de la campaña 2012 de las cuales tuvo notificación a "
                               "través de los ficheros de diagnóstico remitidos a su entidad por parte de la Tesmaria"),
                Icon::Warning);
        }
    } else if (c == QLatin1String("chkSolind")) {
        if (v && puedePreguntar()) {
            if (pitido) {
                pitido();
                pitido();
            }
            prompter_.message(QStringLiteral("Recuerde que esta solicitud NO PODRÁ SER REMESADA. Solo podrá imprimirse "
                                             "para ser entregada como SOLICITUD INDIVIDUAL y no por entidad "
                                             "colaboradora."),
                              Icon::Warning);
        }
    } else {
        // Boxes without a rule of their own end up here. A documentation box enables its combo and
        // preselects index 1 when `copia` is set or 3 when it isn't. Going off returns the combo
        // to 0. For any other box the loop finds nothing.
        for (const Documentacion& d : Documentaciones()) {
            if (c != QLatin1String(d.marca)) continue;
            const QString combo = QLatin1String(d.combo);
            ponHabilitado(combo, v);
            Indice(combo, v ? (d.copia ? 1 : 3) : 0);
        }
    }
    // Every change of a box ends here, whichever rule ran, so the edit state and the producer type
    // label are brought up to date after the cascade.
    CambioDatos();
}

void EditorCabecera::reglaNingun()
{
    const bool v = valor(QStringLiteral("chkNingun"));
    // Loading skips the unchecking, since the stored marks are applied one by one and must not
    // clear each other. The enabling of the lines below still happens.
    if (v && !cargando) {
        for (const QString& x : desmarcaNingun()) {
            Marca(x, false);
            // A question answered No gives "Sólo declaración" up: the remaining lines stay as they are.
            if (!valor(QStringLiteral("chkNingun"))) return;
        }
        texto_[QStringLiteral("lblTipprd")] = QStringLiteral("OTROS");
    }
    // Reads the box again instead of using `v`, because the rules called in the loop can change
    // it.
    ponHabilitados(lineasNingun(), !valor(QStringLiteral("chkNingun")));
}

void EditorCabecera::reglaForestacion(const QString& c)
{
    // The two boxes for subrogation and extended lease make sense only with at least one
    // afforestation box on. When the last one goes off they are disabled, and if either was
    // checked the user is told before both are cleared.
    bool alguna = false;
    for (const QString& f : forestacion()) alguna = alguna || valor(f);
    const QString sub = QStringLiteral("chkSolSubFor"), arr = QStringLiteral("chkSolArrPro");
    ponHabilitado(sub, alguna);
    ponHabilitado(arr, alguna);
    if (!alguna && (valor(sub) || valor(arr))) {
        prompter_.message(QStringLiteral("Se desmarcará la casilla de verificación de subrogación de compromisos de "
                                         "forestación y de contrato de arrendamiento prorrogado."),
                          Icon::Information);
        Marca(sub, false);
        Marca(arr, false);
    }
    if (c == QLatin1String("ChkFor3") && valor(c) && !cargando)
        prompter_.message(
            QStringLiteral("Recuerde que para la solicitud de las 'Ayudas a la primera forestación de tierras "
                           "agrícolas en el marco del Programa de Desarrollo Rural de Meridania 2007-2013 previstas en "
                           "el reglamento (CE) 1698/2005 (NUEVAS SOLICITUDES)', debe seguir el 'Procedimiento para la "
                           "presentación de solicitudes de pagos y ayudas de expedientes de forestación de tierras "
                           "agrarias y/o agrícolas R(CE) 2080/1992, R(CE) 1257/1999 y 1698/2005' remitido desde la "
                           "Tesmaria."),
            Icon::Information);
}

void EditorCabecera::reglaSubmedida(int caja)
{
    // Rule of one sub-measure box, by its number. `ask` answers whether the unchecking stands:
    // true when there was nothing to ask or the user agreed, false when he refused and the box is
    // on again.
    const QString c = submedida(caja);
    const bool v = valor(c);
    const bool fuera = !LetModifi;
    // `conDatos` is an argument and so is worked out before the call. That is why the callers put
    // `fuera && puedePreguntar()` in front of their queries: otherwise a load or a modification
    // would query the tables for nothing.
    auto ask = [&](unsigned flag, bool conDatos, const QString& q) {
        pendiente(flag, false);
        if (v || !fuera || !puedePreguntar() || !conDatos) return true;
        if (pregunta(q, false)) {
            pendiente(flag, true);
            return true;
        }
        Marca(c, true);
        return false;
    };
    switch (caja) {
    case 0:
    case 7: {
        // Boxes 0 and 7 each own the box after them: 0 governs 1 and 7 governs 8. The dependent
        // box is usable only while its owner is checked.
        const QString prima = submedida(caja + 1);
        if (v) {
            ponHabilitado(prima, true);
            break;
        }
        bool sigue = true;
        if (caja == 0)
            sigue = ask(PendSubmedida1,
                        fuera && puedePreguntar() &&
                            (hay(QStringLiteral("D00SM1")) || HaySubrogacionMedida(QStringLiteral("1A")) ||
                             HaySubrogacionMedida(QStringLiteral("1B"))),
                        QStringLiteral("Si desmarca la casilla de la submedida 1 perderá los datos referidos a "
                                       "esta medida en los impresos GAN 1698 y SUB."));
        // Skipped when the user said No, as the owner is checked again and its dependent box must
        // survive, and skipped in a modification. Box 7 has no question, so `sigue` stays true for
        // it.
        if (sigue && fuera) {
            Marca(prima, false);
            ponHabilitado(prima, false);
        }
        break;
    }
    case 1:
        // When box 0 goes off with Yes, its rule unchecks this box too. PendSubmedida1 is already
        // set by then, so the test on it avoids a second question about data the user has just
        // agreed to lose.
        ask(PendPrima1,
            fuera && puedePreguntar() && !(pendientes & PendSubmedida1) && HaySubrogacionMedida(QStringLiteral("1B")),
            QStringLiteral("Si desmarca la casilla de la Prima Adicional de la Submedida 1 se perderan los datos "
                           "referidos a ésta en los impresos GAN 1698 y SUB."));
        break;
    case 2:
        ask(PendSubmedida2,
            fuera && puedePreguntar() && hay(QStringLiteral("D00RAZ"), QStringLiteral(" AND FRAZMEDIDA='S2'")),
            QStringLiteral("Si desmarca esta casilla perderán los datos referidos a esta medida en los impresos GAN "
                           "1698 - Reverso."));
        break;
    case 4:
        ask(PendSubmedida4,
            fuera && puedePreguntar() &&
                (hay(QStringLiteral("D00SM4")) || hay(QStringLiteral("D00EX4")) || hay(QStringLiteral("D00GAN"))),
            QStringLiteral("Si desmarca esta casilla perderá los datos referidos a esta medida en los impresos GAN "
                           "1698\nTambién se perderán los datos de subrogación y trashumancia de la submedida 4."));
        break;
    case 13:
        // As with chkPagAzu, checking this sub-measure implies the beet box. Unchecking it leaves
        // chkRemAzu as it is.
        if (v) Marca(QStringLiteral("chkRemAzu"), true);
        break;
    default: break;
    }
    // Runs for every box number, also those without a case, because the organism and API groups
    // depend on combinations of boxes rather than on the one that changed.
    HabilitaSubmedidas();
}

// ---- procedures

void EditorCabecera::CambioDatos()
{
    // Only the first change since the last clean state queues the tool states.
    // CargaDatosSolicitudes sets `sinGuardar` beforehand for this reason, so filling in the form
    // doesn't switch the save tools on.
    if (!sinGuardar) EstadoEdicion(Edicion::Modificado);
    bool alguna = false;
    for (const char* x : {"chkAlgodon", "chkForraj", "chkRemAzu", "chkSolIC1", "chkSolIC2", "chkFruCas", "chkNingun"})
        alguna = alguna || valor(QLatin1String(x));
    // With none of these boxes on the producer type is blank. Fodder without cotton or nuts makes
    // it OTROS, and in other combinations the label keeps what it had.
    if (!alguna)
        texto_[QStringLiteral("lblTipprd")].clear();
    else if (valor(QStringLiteral("chkForraj")) && !valor(QStringLiteral("chkAlgodon")) &&
             !valor(QStringLiteral("chkFruCas")))
        texto_[QStringLiteral("lblTipprd")] = QStringLiteral("OTROS");
}

// Modificado and Limpio also set `sinGuardar`, while Lista only derives tools from the state of
// the list. Limpio and Lista both queue ID_Insertarnuevo, so calling Limpio first and Lista second
// lets the list have the last word.
void EditorCabecera::EstadoEdicion(Edicion modo)
{
    switch (modo) {
    case Edicion::Modificado:
        sinGuardar = true;
        for (const char* id : {"ID_Deshacer", "ID_Guardar_Nuevo", "ID_Guardar_Cerrar"}) herramienta(id, true);
        herramienta("ID_Insertarnuevo", false);
        break;
    case Edicion::Limpio:
        sinGuardar = false;
        for (const char* id : {"ID_Deshacer", "ID_Guardar_Nuevo", "ID_Guardar_Cerrar"}) herramienta(id, false);
        herramienta("ID_Insertarnuevo", !nuevo);
        break;
    case Edicion::Lista:
        herramienta("ID_Insertarnuevo", lista.filas > 0);
        herramienta("ID_Anexos", lista.filas > 0);
        herramienta("ID_Borrar", lista.tieneSolicitudes && lista.filaSolicitud && !nuevo);
        break;
    }
    // Queued last on purpose of the order rule: for a new application no further one can be
    // inserted, whatever the cases above queued.
    if (nuevo) herramienta("ID_Insertarnuevo", false);
}

void EditorCabecera::HabilitaCabecera(bool on)
{
    ponHabilitado(QStringLiteral("chkSolind"), on);
    ponHabilitados(nombres({"vsLineas", "vsTipoProductor", "vsObservaciones"}), on);
    // The two IC boxes follow `empresa` here and not `on`. The callers set them again afterwards
    // with the complementary beet declaration taken into account.
    ponHabilitado(QStringLiteral("chkSolIC1"), !empresa);
    ponHabilitado(QStringLiteral("chkSolIC2"), !empresa);
}

void EditorCabecera::HabilitaOrganismos(bool on) { ponHabilitado(QStringLiteral("vsOrganismo"), on); }

void EditorCabecera::HabilitaModificacion(bool m)
{
    ponHabilitados(nombres({"chkPrivno", "chkSolSubFor", "chkSolArrPro", "chkSolAmb", "chkPagExp", "chkPagCar",
                            "chkOvpCal", "chkOvpVul", "chkCapVul", "chkLacVul", "chkLacCal", "vsGanado", "vsForest"}),
                   !m);
    const bool ic = !m && !empresa && !LetComplementariaRemolacha;
    ponHabilitado(QStringLiteral("chkSolIC1"), ic);
    ponHabilitado(QStringLiteral("chkSolIC2"), ic);
    if (m) paginasAgro = false;
    ponHabilitado(QStringLiteral("vsModificacion"), m);
    if (m) {
        // Without a definite answer the former value of alegacionesPendientes is kept, so a failed
        // query doesn't pass for "none pending".
        if (const std::optional<bool> p = AlegacionesPendientes(datos_, cifNif, solicitud)) alegacionesPendientes = p;
    }
}

// With `c` on, the listed boxes are locked and the beet box is checked, since such a declaration
// is about beet alone. With `c` off every box listed is enabled, over whatever an earlier call set
// for it, so the order of the Habilita calls matters.
void EditorCabecera::HabilitaComplementariaRemolacha(bool c)
{
    QStringList l =
        nombres({"chkFruCas",    "chkAlgodon",   "chkPUnico", "chkAUnico", "chkPagAlg", "chkPagCar", "chkPagExp",
                 "chkPagAzu",    "chkPrivno",    "chkSolAmb", "chkSolIC1", "chkSolIC2", "chkForraj", "chkNingun",
                 "chkSolSubFor", "chkSolArrPro", "chkRotSec", "chkCalLeg", "chkCalTab", "chkSecCas", "chkOvpCal",
                 "chkOvpVul",    "chkCapVul",    "chkLacVul", "chkLacCal", "chkFor1",   "chkFor2",   "ChkFor3"});
    for (const Documentacion& d : Documentaciones()) l << QLatin1String(d.marca);
    ponHabilitados(l, !c);
    if (c) Marca(QStringLiteral("chkRemAzu"), true);
}

void EditorCabecera::HabilitaSubmedidas()
{
    auto alguna = [&](std::initializer_list<int> cajas) {
        for (int i : cajas)
            if (valor(submedida(i))) return true;
        return false;
    };
    // Boxes 1, 3, 4 and 8 need an advising organism. When none of them is on, the seven organism
    // boxes and the free text are cleared as well as disabled, so no stale organism is saved.
    // Boxes 5, 6, 10 and 13 do the same for chkAPI.
    if (alguna({1, 3, 4, 8})) {
        ponHabilitado(QStringLiteral("vsOrganismo"), true);
    } else {
        ponHabilitado(QStringLiteral("vsOrganismo"), false);
        for (int i = 0; i < 7; ++i) Marca(organismo(i), false);
        Texto(QStringLiteral("txtDecDesOtr"), QString());
    }
    if (alguna({5, 6, 10, 13})) {
        ponHabilitado(QStringLiteral("vsMedida13"), true);
    } else {
        ponHabilitado(QStringLiteral("vsMedida13"), false);
        Marca(QStringLiteral("chkAPI"), false);
    }
}

void EditorCabecera::LimpiaAgroambientales()
{
    // Clears through the setters, so the rules run. On a reset `reseteando` keeps them quiet; when
    // called from the chkSolAmb rule they can ask.
    for (int i = 0; i < 14; ++i) Marca(submedida(i), false);
    for (int i = 0; i < 7; ++i) Marca(organismo(i), false);
    for (const char* x : {"chkSubrog", "chkSolMF", "chkGanDec"}) Marca(QLatin1String(x), false);
    Texto(QStringLiteral("txtDecDesOtr"), QString());
}

// Brings the form to the state of a new, empty application. It stays inside `reseteando` from the
// first change to the last, so no question appears and no change flag but the date's can be
// raised.
void EditorCabecera::LimpiaDatosSolicitud()
{
    reseteando = true;
    HabilitaCabecera(true);
    HabilitaOrganismos(true);
    for (const char* id : {"ID_Tabaco", "ID_AlegaDoc", "ID_Azucar", "ID_Legumbres", "ID_Cascara", "ID_ICR",
                           "ID_DatosSubrogacion", "ID_DatosSubrogacionForestacion", "ID_API", "ID_CuadernoExplotacion"})
        herramienta(id, false);
    paginasAgro = false;
    texto_[QStringLiteral("lblTipoSolicitud")].clear();
    const bool ic = !empresa && !LetComplementariaRemolacha;
    for (const char* x : {"chkSolind", "chk204", "chkRemAzu", "chkFor1", "chkFor2", "ChkFor3", "chkForraj",
                          "chkAlgodon", "chkPrivno", "chkPagExp", "chkPagCar", "chkPagAzu", "chkSolIC1", "chkSolIC2"})
        Marca(QLatin1String(x), false);
    ponHabilitado(QStringLiteral("chkSolIC1"), ic);
    ponHabilitado(QStringLiteral("chkSolIC2"), ic);
    for (const char* x : {"chkNingun", "chkFruCas", "chkPUnico"}) Marca(QLatin1String(x), false);
    // The one box that doesn't start off: an applicant admitted to the single payment gets it
    // checked.
    Marca(QStringLiteral("chkAUnico"), admitido);
    for (const char* x : {"chkSolSubFor", "chkSolArrPro", "chkPagAlg"}) Marca(QLatin1String(x), false);
    for (const Documentacion& d : Documentaciones()) Marca(QLatin1String(d.marca), false);
    // Needed besides the loop above, because a box that was already off runs no rule and would
    // leave its combo untouched.
    for (const Documentacion& d : Documentaciones()) Indice(QLatin1String(d.combo), 0);
    texto_[QStringLiteral("lblTipprd")].clear();
    Texto(QStringLiteral("txtObservaciones"), QString());
    Texto(QStringLiteral("txtObsMod"), QString());
    for (const char* x : {"chkDE2AYUDIR", "chkDE2AYUMED", "chkSolAmb"}) Marca(QLatin1String(x), false);
    LimpiaAgroambientales();
    for (const char* x : {"chkRotSec", "chkCalLeg", "chkCalTab", "chkSecCas", "chkOvpCal", "chkOvpVul", "chkCapVul",
                          "chkLacVul", "chkLacCal"})
        Marca(QLatin1String(x), false);
    HabilitaModificacion(false);
    // An application not yet saved has no incidences pending.
    alegacionesPendientes = false;
    nuevo = true;
    reseteando = false;
}

// Loads an application of the applicant, or starts a new one or a copy, and returns false when the
// form wasn't loaded. The steps are: settle the number, take the lock on the applicant, read the
// header, then apply it with `cargando` set.
bool EditorCabecera::CargaDatosSolicitudes(const QString& cif, int solicitudFila)
{
    cifNif = cif;
    // Makes CambioDatos believe that the form is already modified, so the many changes made below
    // don't queue the save tools.
    sinGuardar = true;
    auto abandona = [&] {
        nuevo = false;
        EstadoEdicion(Edicion::Limpio);
        EstadoEdicion(Edicion::Lista);
        return false;
    };
    // A row without an application (an applicant without any) starts his first one.
    if (solicitudFila <= 0) nuevo = true;
    if (nuevo) {
        // LetCopiando selects the way to start: above 0 it's the number of the application to
        // copy, below 0 the start is given up, and 0 means an empty application. A copy is already
        // written when its number comes back, so it's then read like a stored one.
        if (LetCopiando > 0) {
            solicitud = CopiaSolicitud(datos_, prompter_, cif, LetCopiando, LetModifi);
            if (solicitud <= 0) {
                prompter_.message(QStringLiteral("No se han podido copiar los datos de la solicitud ") +
                                      QString::number(LetCopiando),
                                  Icon::Warning);
                return abandona();
            }
        } else if (LetCopiando < 0) {
            return abandona();
        } else {
            // The number shown until the first save, which takes the applicant's next one where it writes.
            Error e;
            solicitud = SiguienteSolicitud(datos_, cif, e);
            if (e) {
                prompter_.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("CargaDatosSolicitudes")));
                return abandona();
            }
        }
    } else {
        solicitud = solicitudFila;
    }
    // The lock is taken in a local object and moved into `bloqueo` only once it is held. If it
    // can't be had, the member isn't touched and nothing is read.
    BloqueoSolicitante tomado(datos_, prompter_, cif);
    if (!tomado.tomado()) {
        cargando = sinGuardar = nuevo = false;
        EstadoEdicion(Edicion::Lista);
        return false;
    }
    bloqueo = std::move(tomado);
    CabeceraSolicitud c;
    if (Error e = Solicitudes::CargaDatosSolicitudes(datos_, cif, solicitud, admitido, c)) {
        prompter_.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("CargaDatosSolicitudes")));
        cargando = false;
        return false;
    }
    const bool ic = !empresa && !LetComplementariaRemolacha;
    if (!c.nueva) {
        // Set before the values are applied, because some rules look in cargada_ for the data that
        // depend on a box. With the old header in place they would judge by another application.
        cargada_ = c;
        cargando = true;
        aplicaCargada();
        EstadoEdicion(Edicion::Limpio);
        EstadoEdicion(Edicion::Lista);
        cargando = reseteando = false;
        nuevo = false;
    } else {
        cargada_ = c;
        cargando = true;
        LimpiaDatosSolicitud();
        if (LetComplementariaRemolacha) {
            HabilitaComplementariaRemolacha(true);
            // Puts the save tools on at once: the declaration already has its beet box checked and
            // can be saved without further input.
            EstadoEdicion(Edicion::Modificado);
        }
        cargando = false;
    }
    // HabilitaComplementariaRemolacha(false) enables both IC boxes along with the rest of its
    // list, whatever `empresa` says. The condition is applied again here, after everything else,
    // and can only turn them off.
    ponHabilitado(QStringLiteral("chkSolIC1"), ic && habilitado(QStringLiteral("chkSolIC1")));
    ponHabilitado(QStringLiteral("chkSolIC2"), ic && habilitado(QStringLiteral("chkSolIC2")));
    // The setters may have raised flags while the form was filled, the date's above all. The user
    // has changed nothing yet, so all start clear.
    fechaCambiada = sinGuardar = marcasCambiadas = otrosCambiados = false;
    return true;
}

// Puts cargada_ on the form through the setters. The order counts, because the rules run during
// the load and can clear boxes that depend on others: owners go before dependents, and enabled
// states are settled at the end.
void EditorCabecera::aplicaCargada()
{
    const CabeceraSolicitud& c = cargada_;
    const bool remesada = c.estado == Funciones::EstadoSolicitud::RemesadaDisco;
    // An application already sent on disk has its header and organisms locked, and only then can
    // the presentation date be edited.
    fechaEditable = remesada;
    HabilitaCabecera(!remesada);
    HabilitaOrganismos(!remesada);
    // Must precede the marks: most rules behave differently in a modification and read LetModifi
    // when a box changes.
    LetModifi = c.modificacion;
    texto_[QStringLiteral("lblTipoSolicitud")] =
        c.modificacion ? QStringLiteral("MODIFICACIÓN") : QStringLiteral("SOLICITUD EN PLAZO");
    Marca(QStringLiteral("chkSolind"), c.solicitudIndividual);
    Texto(QStringLiteral("txtFecPAC"), TextoFechaPresentacion(c.fechaPresentacion));
    fechaCambiada = false;
    auto m = [&](const char* control, const char* columna) { Marca(QLatin1String(control), c.marca(columna)); };
    for (const ControlMarca& x : ControlesMarcas()) {
        // Seven boxes of the page are held back and applied after this loop, once the other lines
        // have their values.
        if (x.pagina != 1) continue;
        const QString n = QLatin1String(x.control);
        if (n == QLatin1String("chkSolIC1") || n == QLatin1String("chkSolIC2") || n == QLatin1String("chkNingun") ||
            n == QLatin1String("chkSolAmb") || n == QLatin1String("chkFruCas") || n == QLatin1String("chkPUnico") ||
            n == QLatin1String("chkAUnico"))
            continue;
        m(x.control, x.columna);
    }
    const bool ic = !empresa && !LetComplementariaRemolacha;
    ponHabilitado(QStringLiteral("chkSolIC1"), ic);
    ponHabilitado(QStringLiteral("chkSolIC2"), ic);
    m("chkSolIC1", "FDECSOLIC");
    m("chkSolIC2", "FDECSOLIC2");
    m("chkNingun", "FDECNINGUN");
    // Has to come before the sub-measures and organisms: when this box goes off its rule clears
    // all of them, which would wipe values loaded earlier.
    m("chkSolAmb", "FDECSOLAMB");
    m("chkFruCas", "FDECFRUCAS");
    m("chkPUnico", "FDECPUNICO");
    m("chkAUnico", "FDECADMRPU");
    paginasAgro = c.marca("FDECSOLAMB");
    for (const Documentacion& d : Documentaciones()) m(d.marca, d.columnaMarca);
    for (const Documentacion& d : Documentaciones()) {
        // After the marks, because checking a documentation box preselects index 1 or 3, and the
        // stored year must replace that. The enabled state is set here too, since a box that kept
        // its value ran no rule.
        Indice(QLatin1String(d.combo), IndiceAnio(c.anios.value(QLatin1String(d.columnaAnio)), d.copia));
        ponHabilitado(QLatin1String(d.combo), valor(QLatin1String(d.marca)));
    }
    m("chk204", "FDECRES204");
    texto_[QStringLiteral("lblTipprd")] = TextoTipoProductor(c.tipoProductor);
    Texto(QStringLiteral("txtObservaciones"), c.observaciones);
    Texto(QStringLiteral("txtObsMod"), c.motivo);
    Marca(QStringLiteral("chkDE2AYUDIR"), c.ayudasDirectas);
    Marca(QStringLiteral("chkDE2AYUMED"), c.ayudasMedidas);
    // The position is the number of the box: entry 0 belongs to chkSolMedAgro(0) and entry 13 to
    // chkSolMedAgro(13). Reordering the table would load marks into the wrong boxes.
    static const char* const kSubs[] = {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4",
                                        "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12",
                                        "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"};
    // Box 0 goes before 1 and 7 before 8, because an owner going off clears its dependent box.
    // Organisms and chkAPI follow the whole loop, as HabilitaSubmedidas clears them whenever no
    // sub-measure that needs them is on yet.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12}) Marca(submedida(i), c.marca(kSubs[i]));
    m("chkAPI", "FDECAPI");
    static const char* const kOrgs[] = {"FDECNELP",  "FDECSOHISC", "FDECAGROCO", "FDECLGAI",
                                        "FDECCERES", "FDECECOAGR", "FDECOTROS"};
    for (int i = 0; i < 7; ++i) Marca(organismo(i), c.marca(kOrgs[i]));
    Texto(QStringLiteral("txtDecDesOtr"), c.otroOrganismo);
    m("chkSolMF", "FDECSOLMF");
    m("chkSubrog", "FDECSUBROG");
    m("chkSolSubFor", "FDECSUBFOR");
    m("chkSolArrPro", "FDECARRPRO");
    m("chkGanDec", "FDECGANDEC");
    // The rules of the sub-measures once over the loaded values (a box that kept its value ran none).
    if (!LetModifi) {
        ponHabilitado(submedida(1), valor(submedida(0)));
        ponHabilitado(submedida(8), valor(submedida(7)));
    }
    if (!remesada) {
        const bool org = valor(submedida(1)) || valor(submedida(3)) || valor(submedida(4)) || valor(submedida(8));
        ponHabilitado(QStringLiteral("vsOrganismo"), org);
    }
    // The box numbers here and for vsOrganismo must stay the same as in HabilitaSubmedidas, or a
    // group would open differently after a load than after a click.
    ponHabilitado(QStringLiteral("vsMedida13"),
                  valor(submedida(5)) || valor(submedida(6)) || valor(submedida(10)) || valor(submedida(13)));
    HabilitaModificacion(c.modificacion);
    HabilitaComplementariaRemolacha(c.complementariaRemolacha || LetComplementariaRemolacha);

    const bool M = LetModifi;
    herramienta("ID_Azucar", !c.complementariaRemolacha && !M &&
                                 (c.marca("FDECSOLS16") || c.marca("FDECREMAZU") || c.marca("FDECPAGAZU")));
    herramienta("ID_ComplementariaRemolacha", !M && c.complementariaRemolacha && c.marca("FDECREMAZU"));
    herramienta("ID_Legumbres", !M && c.marca("FDECCALLEG"));
    herramienta("ID_Tabaco", !M && c.marca("FDECCALTAB"));
    herramienta("ID_AlegaDoc", c.modificacion);
    // Parcels with certain product codes open these tools even when the marks above left them off,
    // and also in a modification. This works because the entry queued later wins.
    if (c.marca("FDECSOLAMB")) {
        if (hayParcelaCon({QStringLiteral("083")})) herramienta("ID_Tabaco", true);
        if (hayParcelaCon(nombres({"104", "112", "125", "135", "134"}))) herramienta("ID_Cascara", true);
        if (hayParcelaCon(nombres({"082", "126"}))) herramienta("ID_Azucar", true);
    }
    herramienta("ID_ICR", !M && (c.marca("FDECSOLIC") || c.marca("FDECSOLIC2")));
    herramienta("ID_DatosSubrogacion", !M && c.marca("FDECSUBROG"));
    herramienta("ID_DatosSubrogacionForestacion", !M && c.marca("FDECSUBFOR"));
    herramienta("ID_API", !M && c.marca("FDECAPI"));
}

// Collects the form into a header for saving. It starts from the loaded one so that what has no
// control, such as the row stamps and the state, travels along. Marks and years are emptied first
// and rebuilt from the controls alone.
CabeceraSolicitud EditorCabecera::Cabecera() const
{
    CabeceraSolicitud c = cargada_;
    c.cifNif = cifNif;
    c.solicitud = solicitud;
    c.nueva = nuevo;
    c.modificacion = LetModifi;
    c.complementariaRemolacha = LetComplementariaRemolacha || cargada_.complementariaRemolacha;
    c.marcas.clear();
    for (const ControlMarca& m : ControlesMarcas())
        c.marcas.insert(QLatin1String(m.columna), valor(QLatin1String(m.control)));
    c.anios.clear();
    for (const Documentacion& d : Documentaciones())
        c.anios.insert(QLatin1String(d.columnaAnio), AnioDeIndice(indice(QLatin1String(d.combo)), d.copia));
    c.otroOrganismo = texto(QStringLiteral("txtDecDesOtr"));
    c.observaciones = texto(QStringLiteral("txtObservaciones"));
    c.motivo = texto(QStringLiteral("txtObsMod"));
    c.solicitudIndividual = valor(QStringLiteral("chkSolind"));
    c.ayudasDirectas = valor(QStringLiteral("chkDE2AYUDIR"));
    c.ayudasMedidas = valor(QStringLiteral("chkDE2AYUMED"));
    c.marcasCambiadas = marcasCambiadas;
    c.otrosCambiados = otrosCambiados;
    c.pendientes = pendientes;
    return c;
}

// Saves the form and returns whether it was stored. A closed application takes the first branch,
// where only the presentation date is written. Everything else goes through GuardarSolicitud.
bool EditorCabecera::Guardar()
{
    if (!nuevo && Funciones::EsEstadoCerrado(cargada_.estado) && (marcasCambiadas || otrosCambiados || fechaCambiada)) {
        // Typing a date raises marcasCambiadas as well, so fechaCambiada is what tells whether
        // there is a date to write. Without one, the user is only warned that the application is
        // closed.
        if (!fechaCambiada) {
            Funciones::AvisaCerrada(prompter_);
            return false;
        }
        const QString f = texto(QStringLiteral("txtFecPAC"));
        if (!ValidaFecha(f)) return false;
        // The stamp of D00DE2 as it was loaded. If the header holds none, no stamp is passed and
        // the one in the row is used.
        const auto sello = cargada_.sellos.constFind(QStringLiteral("D00DE2"));
        if (Error e = GuardaFechaPresentacion(datos_, cifNif, solicitud, f,
                                              sello == cargada_.sellos.cend() ? std::nullopt
                                                                              : std::optional<QVariant>(*sello))) {
            prompter_.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("toolclick")));
            return false;
        }
        CabeceraSolicitud leida = cargada_;
        // Reads the header back so that cargada_ holds the stored values and stamps. If the
        // reading fails or finds nothing, the former header stays and the save still counts as
        // done.
        if (!Solicitudes::CargaDatosSolicitudes(datos_, cifNif, solicitud, admitido, leida) && !leida.nueva)
            cargada_ = leida;
        fechaCambiada = marcasCambiadas = otrosCambiados = false;
        EstadoEdicion(Edicion::Limpio);
        EstadoEdicion(Edicion::Lista);
        return true;
    }
    CabeceraSolicitud c = Cabecera();
    if (!GuardarSolicitud(datos_, prompter_, c)) {
        // When the save failed for lack of a sub-measure, the agri-environmental pages are shown
        // and page 3 is requested, so the user lands where the entry is missing.
        if (FaltaSubmedidaAgroambiental(c)) {
            paginasAgro = true;
            paginaPedida = 3;
        }
        return false;
    }
    // The header comes back from the save with the pending bits and the final number, which for a
    // new application may differ from the one shown until now.
    pendientes = c.pendientes;
    // Must be cleared before EstadoEdicion, which keeps ID_Insertarnuevo off for as long as
    // `nuevo` is set.
    nuevo = false;
    solicitud = c.solicitud;
    CabeceraSolicitud leida;
    if (!Solicitudes::CargaDatosSolicitudes(datos_, cifNif, solicitud, admitido, leida) && !leida.nueva)
        cargada_ = leida;
    herramientasGuardado(c);
    fechaCambiada = marcasCambiadas = otrosCambiados = false;
    EstadoEdicion(Edicion::Limpio);
    EstadoEdicion(Edicion::Lista);
    return true;
}

// Sets the tools from the header just saved and not from the boxes, so a tool opens only for marks
// that are stored. ID_CuadernoExplotacion needs at least one of the fourteen sub-measure marks.
void EditorCabecera::herramientasGuardado(const CabeceraSolicitud& c)
{
    const bool M = c.modificacion;
    const bool amb = c.marca("FDECSOLAMB");
    paginasAgro = amb;
    bool submedida = false;
    for (const char* m :
         {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7",
          "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12", "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"})
        submedida = submedida || c.marca(m);
    bool tabaco = !M && c.marca("FDECCALTAB");
    bool azucar = !M && c.marca("FDECPAGAZU");
    bool cascara = c.marca("FDECFRUCAS") || c.marca("FDECSECCAS");
    if (amb) {
        tabaco = tabaco || hayParcelaCon({QStringLiteral("083")});
        // Stricter than hayParcelaCon: the parcel must have one of these product codes and also an
        // H among its aid lines.
        cascara = cascara ||
                  hay(QStringLiteral("D00PAG"), QStringLiteral(" AND FPAGCODPRD IN ('104','112','125','135','134') AND "
                                                               "FPAGLINAYU LIKE '%H%'"));
        azucar = azucar || hayParcelaCon(nombres({"126", "082"}));
    }
    herramienta("ID_AlegaDoc", M);
    herramienta("ID_Tabaco", tabaco);
    herramienta("ID_Azucar", azucar);
    herramienta("ID_Legumbres", !M && c.marca("FDECCALLEG"));
    herramienta("ID_Cascara", cascara);
    herramienta("ID_CuadernoExplotacion", submedida);
    herramienta("ID_ICR", !M && (c.marca("FDECSOLIC") || c.marca("FDECSOLIC2")));
    herramienta("ID_DatosSubrogacion", !M && c.marca("FDECSUBROG"));
    herramienta("ID_DatosSubrogacionForestacion", !M && c.marca("FDECSUBFOR"));
    herramienta("ID_API", !M && c.marca("FDECAPI"));
}

// Takes over only the row stamps and the state from the database. The values on the form, the
// change flags and the rest of cargada_ stay, so edits not yet saved survive. A new application
// has no rows to read, and a failed reading changes nothing.
void EditorCabecera::RefrescaSellos()
{
    if (nuevo || cifNif.isEmpty() || solicitud <= 0) return;
    CabeceraSolicitud leida = cargada_;
    if (Solicitudes::CargaDatosSolicitudes(datos_, cifNif, solicitud, admitido, leida) || leida.nueva) return;
    cargada_.sellos = leida.sellos;
    cargada_.estado = leida.estado;
}

}  // namespace Solicitudes
