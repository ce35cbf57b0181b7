/*
 * Saves a parcel of an area declaration with its enclosure lines, for two window styles:
 * GuardarParcela takes a whole parcel with its enclosures, GuardarLinea takes the line in the
 * editor and rewrites the parcel it belongs to. Both ask PermiteCambios, read the application's
 * flags, check the input and, in a modification, let trataModificacion decide how the parcel is
 * treated. One transaction then re-checks the parcel, deletes its old lines, fills and writes the
 * D00PAG buffer and writes the lines afresh. The window's data and its reading of the parcel are
 * renewed only after the commit.
 */
#include "declaration/guardar_declaracion.h"

#include <cmath>
#include <optional>

#include "declaration/referencia_cultivo.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

const QString kTablaPag = QStringLiteral("D00PAG");
const QString kTablaPac = QStringLiteral("D00PAC");
const QString kTablaPca = QStringLiteral("D00PCA");
// The placeholders are bound by position, so the value lists passed with this condition keep the
// order applicant, application, form, parcel number.
const QString kClavePag = QStringLiteral("FPAGCIFNIF=? AND FPAGCODSOL=? AND FPAGNUMIMP=? AND FPAGNUMPA=?");
const QString kClavePacParcela = QStringLiteral("FPACCIFNIF=? AND FPACCODSOL=? AND FPACNUMIMP=? AND FPACNUMPA=?");
const QString kNoEsModificacion =
    QStringLiteral("Los cambios realizados no se consideran una modificación de la solicitud única");
const QString kCascaraIncoherente = QStringLiteral(
    "El código de cultivo del frutal de cáscara no es coherente con el número de árboles de la especie declarada.");
const QString kCascaraIncoherenteDOS = QStringLiteral(
    "El código de cultivo del frutal de cáscara no es coherente con el número de árboles de las especie declarada.");

// Doubles that ought to be equal can differ in their last bits: 0.1 + 0.2 does not equal 0.3 until
// both are rounded to two decimals. Area sums therefore pass through here before they are
// compared.
double r2(double v) { return Funciones::Redondea(v, 2); }

// The nut crops and the tree count of their own species.
struct Especie {
    const char* cultivo;
    const char* nombre;
    // A pointer to member lets one table entry read or write its own count in any Arboles object,
    // as in arboles.*(especie->campo).
    int Arboles::*campo;
    const char* control;  // the line editor's field of that count
};
// A row here brings its crop under the tree checks of both saves and adds its count to
// otrasEspecies. The columns written to the line are listed apart, in ponArboles, so a new species
// needs an entry in both places.
const Especie kEspecies[] = {
    {"104", "Almendros", &Arboles::alm, "txtParNumAlm"},  {"112", "Nogales", &Arboles::nog, "txtParNumNog"},
    {"125", "Algarrobos", &Arboles::alg, "txtParNumAlg"}, {"135", "Pistachos", &Arboles::pis, "txtParNumPis"},
    {"134", "Avellanos", &Arboles::ave, "txtParNumAve"},
};

// Null for a crop that is not in the table, which is the ordinary case, so callers test the result
// before they use it. The pointer leads into the static table and stays valid.
const Especie* especieDe(const QString& cultivo)
{
    for (const Especie& e : kEspecies)
        if (cultivo == QLatin1String(e.cultivo)) return &e;
    return nullptr;
}

// Adds the counts of the species other than the crop's own. For crop 104 with 10 almonds, 3
// walnuts and 2 pistachios the result is 5; the 10 almonds are left out because their member
// pointer equals that of `propia`.
int otrasEspecies(const Arboles& a, const Especie& propia)
{
    int n = 0;
    for (const Especie& e : kEspecies)
        if (e.campo != propia.campo) n += a.*(e.campo);
    return n;
}

// Pruning residues go with aid line G only.
QString mensajePoda(const QString& linAyu, bool hayGestion)
{
    // The letter G and a residue value must come together or both be absent. "GH" without a value
    // gives the second message, "H" without one gives the blank string that callers read as
    // agreement.
    if (!linAyu.contains(QLatin1Char('G')) && hayGestion)
        return QStringLiteral("No puede asignar un valor en la gestión de residuos PODA para la/s ayuda/s FEAGA "
                              "seleccionada/s.");
    if (linAyu.contains(QLatin1Char('G')) && !hayGestion)
        return QStringLiteral("Debe indicar la gestión de residuos PODA.");
    return {};
}

bool esS7(const QString& m1, const QString& m2) { return m1 == QLatin1String("S7") || m2 == QLatin1String("S7"); }

// The application's data that the saves read.
struct DatosSolicitud {
    bool modificacion = false;
    bool entidadTabaco = false;
    QString cifOpc;
};

Error leeSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosSolicitud& s)
{
    Error e;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FDE1MODIFI, FDE1ENTTAB, FDE1CIFOPC FROM D00DE1 WHERE FDE1CIFNIF=? AND FDE1CODSOL=?"),
        {cifNif, solicitud}, e);
    // A missing row is not an error: `s` keeps its defaults and the save goes on as for an
    // ordinary application with no tobacco entity and a blank cifOpc.
    if (e || l.isEmpty()) return e;
    s.modificacion = Values::asFlag(l.value(0, 0));
    s.entidadTabaco = Values::asFlag(l.value(0, 1));
    s.cifOpc = Values::asText(l.value(0, 2)).trimmed();
    return {};
}

bool esCerealUOleaginosa(cClaseDatosADO& datos, const QString& cultivo, Error& e)
{
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM M00PRD WHERE FPRDCODIGO=? AND (FPRDCEREAL=1 OR FPRDOLEAGI=1)"), {cultivo}, e);
    // A failed query gives false as well, so a caller has to look at `e` before it takes false to
    // mean another kind of crop.
    return !e && !l.isEmpty();
}

// The stored data of a parcel that the modification handling reads.
struct ParcelaGuardada {
    // Tells a parcel without a row from a stored one whose original references are 0.
    bool existe = false;
    int impOri = 0;
    int paOri = 0;
    bool altMod = false;
};

ParcelaGuardada leeParcela(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int numero,
                           Error& e)
{
    ParcelaGuardada p;
    const RowList l =
        datos.LeerLista(QStringLiteral("SELECT FPAGIMPORI, FPAGPAORI, FPAGALTMOD FROM D00PAG WHERE ") + kClavePag,
                        {cifNif, solicitud, impreso, numero}, e);
    if (e || l.isEmpty()) return p;
    p.existe = true;
    p.impOri = int(Values::asInteger(l.value(0, 0)));
    p.paOri = int(Values::asInteger(l.value(0, 1)));
    p.altMod = Values::asFlag(l.value(0, 2));
    return p;
}

// The last final print recorded the parcel (its row and at least one of its lines).
bool enHistorial(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int numero, Error& e)
{
    // The numbered placeholders let both subqueries share the same four values. One row comes back
    // with the two counts, and both must be above zero: a parcel recorded without lines does not
    // count as printed.
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT (SELECT count(*) FROM D00HPA WHERE FHPACIFNIF=?1 AND FHPACODSOL=?2 AND FHPANUMIMP=?3 "
                       "AND FHPANUMPA=?4), (SELECT count(*) FROM D00HPC WHERE FHPCCIFNIF=?1 AND FHPCCODSOL=?2 AND "
                       "FHPCNUMIMP=?3 AND FHPCNUMPA=?4)"),
        {cifNif, solicitud, impreso, numero}, e);
    return !e && !l.isEmpty() && l.value(0, 0).toInt() > 0 && l.value(0, 1).toInt() > 0;
}

// What the modification handling decided.
struct ModificacionParcela {
    // False ends the save, either because the user cancelled or chose no parcel, or because the
    // change was refused or could not be looked up.
    bool sigue = true;
    bool nueva = false;  // a new parcel: its original references below
    int impOri = 0;
    int paOri = 0;
    bool aRango = false;  // an existing parcel whose number below 600 moves to the 1501 range
};

// Called only for an application that is a modification. A parcel without a row is asked about:
// Yes leaves its original references at 0, No takes them from the parcel chosen in NuevaParcela,
// and any other answer stops the save. A stored parcel passes unchanged when it was added as new;
// otherwise its original must be in the print history, and it then becomes a candidate for the
// 1501 range.
ModificacionParcela trataModificacion(cClaseDatosADO& datos, Prompter& prompter, VentanasGuardar& ventanas,
                                      const QString& cifNif, int solicitud, const ParcelaGuardada& guardada, Error& e)
{
    ModificacionParcela m;
    if (!guardada.existe) {
        m.nueva = true;
        const Answer a = prompter.ask(
            QStringLiteral("Va a añadir una parcela agrícola. ¿Se trata de una nueva parcela con respecto a la "
                           "solicitud inicialmente presentada?"),
            Buttons::YesNoCancel, Answer::Yes, Icon::Question);
        if (a == Answer::No) {
            const ParcelaOriginal o = ventanas.NuevaParcela(cifNif, solicitud);
            m.impOri = o.impreso;
            m.paOri = o.parcela;
            // Form 0 means that no original parcel was chosen, so there is nothing for the new one
            // to stand for and the save stops.
            m.sigue = o.impreso != 0;
        } else {
            m.sigue = a == Answer::Yes;
        }
        return m;
    }
    // A parcel added in the modification as new stands for nothing of the initial application.
    if (guardada.altMod && guardada.impOri == 0) return m;
    // The history is searched by the original references and not by the present number, which may
    // have moved: a parcel now numbered 1501 that stands for form 1, parcel 12 is looked up as 1
    // and 12.
    if (!enHistorial(datos, cifNif, solicitud, guardada.impOri, guardada.paOri, e)) {
        // A failed query also ends here, but its error is left for the caller to report, so the
        // user is not told that the change is no modification when nobody knows.
        if (!e) prompter.message(kNoEsModificacion, Icon::Critical);
        m.sigue = false;
        return m;
    }
    // This gives leave to renumber, not an order. The saves also test that the number is below
    // 600, so a parcel already moved to 1501 keeps its number the next time.
    m.aRango = true;
    return m;
}

// Writes a line at its key: updated when one is there, else inserted. `valores` are column -> value.
Error escribeFilaDecl(cClaseDatosADO& datos, const QString& tabla, const QString& condicion, const QVariantList& clave,
                      const QList<QPair<QString, QVariant>>& valores)
{
    Error e;
    // LeerFila also loads the row it finds into the table's buffer. The values set below then
    // replace only the columns they name, and the rest of a stored row stays as it was; a row that
    // was not found starts from InicializaTabla instead.
    const bool existe = datos.LeerFila(tabla, condicion, clave, e);
    if (e) return e;
    if (!existe)
        if ((e = datos.InicializaTabla(tabla))) return e;
    for (const auto& [campo, valor] : valores) datos.Campo(tabla, campo, valor);
    return existe ? datos.Actualizar(tabla, false) : datos.Nuevo(tabla, false);
}

const QString kClavePac =
    QStringLiteral("FPACCIFNIF=? AND FPACCODSOL=? AND FPACNUMIMP=? AND FPACNUMPA=? AND FPACNUMPAC=?");

void ponArboles(QList<QPair<QString, QVariant>>& v, const Arboles& a)
{
    v.append({QStringLiteral("FPACNUMALM"), a.alm});
    v.append({QStringLiteral("FPACNUMPIS"), a.pis});
    v.append({QStringLiteral("FPACNUMALG"), a.alg});
    v.append({QStringLiteral("FPACNUMAVE"), a.ave});
    v.append({QStringLiteral("FPACNUMNOG"), a.nog});
}

// A parcel's declared values as both saves write them, in the D00PAG buffer, over whatever the buffer holds (a row
// read or an initialised one). The variety and the pruning residues come in the form each save stores them.
void ponParcela(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const ParcelaLista& p, int numero,
                const QString& codVar, const QVariant& poda)
{
    // The original references, the entry order and the two modification flags are not set here.
    // They come from preparaExistente or preparaNueva, one of which must have prepared the buffer
    // before this runs.
    const auto campo = [&](const char* c, const QVariant& v) { datos.Campo(kTablaPag, QLatin1String(c), v); };
    campo("FPAGCIFNIF", cifNif);
    campo("FPAGCODSOL", solicitud);
    campo("FPAGNUMIMP", p.impreso);
    // The number comes as an argument because the transaction may have assigned a new one, which
    // the parcel object does not hold yet.
    campo("FPAGNUMPA", numero);
    campo("FPAGCUAASR", p.cuadroAsr);
    campo("FPAGSUPPA", r2(p.superficie));
    campo("FPAGCODPRD", p.codPrd);
    campo("FPAGCODVAR", codVar);
    campo("FPAGLINAYU", p.linAyu);
    campo("FPAGSECREG", p.secReg);
    campo("FPAGPASCOM", p.pastosComun ? 1 : 0);
    campo("FPAGAPARCE", p.aparce ? 1 : 0);
    campo("FPAGMEDPDR", p.medidasPdr ? 1 : 0);
    campo("FPAGANCHUR", p.anchura);
    campo("FPAGMETIMP", p.implantacion);
    campo("FPAGMETELI", p.eliminacion);
    campo("FPAGAMB1", p.medida1);
    campo("FPAGAMB2", p.medida2);
    campo("FPAGZMZD", p.zmzd);
    campo("FPAG2078AY", p.ayu2078);
    campo("FPAGSEMILL", p.semilla);
    campo("FPAGTIPCAM", p.tipCam);
    campo("FPAGPODA", poda);
}

// What only the Windows-style save writes on a line: the enclosure's land use, its afforestation priority and the
// citrus areas.
struct DelRecinto {
    QString codUso;
    int forNumPri = 0;
    // These four areas belong to the parcel, and GuardarParcela repeats them unchanged on each
    // line it writes.
    double nar = 0, lim = 0, man = 0, pom = 0;
};

// An existing parcel moved to its new key (its lines, sketch points and files follow) and read into the D00PAG
// buffer, marked as changed in a modification.
Error preparaExistente(cClaseDatosADO& datos, const QVariantList& guardada, const QVariantList& nueva,
                       bool modificacion)
{
    if (Error x = Funciones::ActualizarEnCascada(datos, kTablaPag, guardada, nueva)) return x;
    Error x;
    // LeerFila answers false both when the query fails and when no row is found. The error tells
    // them apart, and a missing row is turned into RowGone so that the save ends with an error and
    // does not go on to update nothing.
    if (!datos.LeerFila(kTablaPag, kClavePag, guardada, x))
        return x ? x : Error::make(ErrorNumber::RowGone, QStringLiteral("La parcela ya no existe"));
    // FPAGALTMOD is left as it was read, so a parcel added in the modification stays marked as
    // added when it is saved again. trataModificacion relies on that mark.
    datos.Campo(kTablaPag, QStringLiteral("FPAGMODIFI"), modificacion ? 1 : 0);
    return {};
}

// A new parcel's row in the D00PAG buffer: its original references, the application's next entry order, and added
// in the modification when the application is one.
Error preparaNueva(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impOri, int paOri,
                   bool modificacion)
{
    // The buffer is initialised before any column is set, because these values and those of
    // ponParcela are laid over the initialised row.
    if (Error x = datos.InicializaTabla(kTablaPag)) return x;
    datos.Campo(kTablaPag, QStringLiteral("FPAGIMPORI"), impOri);
    datos.Campo(kTablaPag, QStringLiteral("FPAGPAORI"), paOri);
    // GuardarLinea reads this order back from the buffer and gives it to the lines of the parcel.
    datos.Campo(kTablaPag, QStringLiteral("FPAGNUMORD"),
                qint64(Funciones::SiguienteParcelaAgricola(datos, cifNif, solicitud)));
    // A parcel added in a modification starts as added and not as changed; the changed mark comes
    // with its next save, through preparaExistente.
    datos.Campo(kTablaPag, QStringLiteral("FPAGMODIFI"), 0);
    datos.Campo(kTablaPag, QStringLiteral("FPAGALTMOD"), modificacion ? 1 : 0);
    return {};
}

// Updated when a line is there at its key, else inserted.
Error escribeLinea(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const LineaLista& l,
                   const std::optional<DelRecinto>& delRecinto = std::nullopt)
{
    // codMun holds province and municipality in one text and is cut by position: "12034" is stored
    // as province 12 and municipality 034. The sown and subrogated areas are rounded, while the
    // requested area is worked out from the unrounded sown area and the two coefficients.
    QList<QPair<QString, QVariant>> v{
        {QStringLiteral("FPACCIFNIF"), cifNif},
        {QStringLiteral("FPACCODSOL"), solicitud},
        {QStringLiteral("FPACNUMIMP"), l.impreso},
        {QStringLiteral("FPACNUMPA"), l.numero},
        {QStringLiteral("FPACNUMPAC"), l.linea},
        {QStringLiteral("FPACNUMORD"), l.orden},
        {QStringLiteral("FPACCODPRV"), l.codMun.left(2)},
        {QStringLiteral("FPACCODMUN"), l.codMun.mid(2, 3)},
        {QStringLiteral("FPACPOLIGO"), l.poligono},
        {QStringLiteral("FPACPARCE"), l.parcela},
        {QStringLiteral("FPACRECINT"), l.recinto},
        {QStringLiteral("FPACSUPSEM"), r2(l.supSem)},
        {QStringLiteral("FPACNIFSUB"), l.nifSub},
        {QStringLiteral("FPACSUPSUB"), r2(l.supSub)},
        {QStringLiteral("FPACSUPSOL"), Funciones::SuperficieSolicitada(l.supSem, l.cap, l.autoev)},
    };
    // GuardarLinea passes no DelRecinto. These six columns are then not set, and an inserted line
    // carries whatever InicializaTabla put in them.
    if (delRecinto) {
        v.append({QStringLiteral("FPACSUPADMN"), delRecinto->nar});
        v.append({QStringLiteral("FPACSUPADML"), delRecinto->lim});
        v.append({QStringLiteral("FPACSUPADMM"), delRecinto->man});
        v.append({QStringLiteral("FPACSUPADMP"), delRecinto->pom});
        v.append({QStringLiteral("FPACCODUSO"), delRecinto->codUso});
        v.append({QStringLiteral("FPACFORNPR"), delRecinto->forNumPri});
    }
    ponArboles(v, l.arboles);
    return escribeFilaDecl(datos, kTablaPac, kClavePac, {cifNif, solicitud, l.impreso, l.numero, l.linea}, v);
}

// Inside the save's transaction: whether the parcel is still what the save takes it for (new: its number is free;
// existing: as the window read it, or at least still there when the window keeps no reading).
Error compruebaParcela(cClaseDatosADO& datos, const LecturaDeclaracion* leida, const QString& cifNif, int solicitud,
                       int impreso, int numero, bool nueva)
{
    // A window that keeps a reading of the parcel lets that reading decide. The query below is the
    // weaker check for a window without one: it sees whether the row exists, not whether its
    // contents changed.
    if (leida) return leida->Comprueba(datos, cifNif, solicitud, impreso, numero, nueva);
    Error e;
    const RowList l = datos.LeerLista(QStringLiteral("SELECT 1 FROM D00PAG WHERE ") + kClavePag,
                                      {cifNif, solicitud, impreso, numero}, e);
    if (e) return e;
    // No row for a new parcel, or a row for an existing one, is agreement. The two crossed cases,
    // a number taken meanwhile and a row deleted meanwhile, both end in FilaCambiada.
    return l.isEmpty() == nueva ? Error{} : datos.FilaCambiada();
}

void informaGuardar(Error e, Prompter& prompter, const QString& ventana)
{
    // The handler of the window names itself, whatever the inner layers said.
    e.module = ventana;
    e.procedure = QStringLiteral("Guardar");
    prompter.reportError(e);
}

// What a save's transaction wrote of the parcel, for the window's reading to follow it.
struct Escrita {
    // The two keys differ when the save renumbers the parcel or changes its form: read as form 1,
    // parcel 12, it may now be form 1, parcel 1501. Renueva needs both to find the old entry and
    // replace it.
    int impresoLeido = 0, numeroLeido = 0;  // where the window had the parcel
    int impreso = 0, numero = 0;            // where it is now
    QByteArray firma;

    // To be called as the last step of the transaction, once impreso and numero hold the new key.
    // The signature then describes the rows just written, and an error while reading it makes the
    // transaction fail like any other.
    Error lee(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
    {
        Error e;
        firma = LecturaDeclaracion::Firma(datos, cifNif, solicitud, impreso, numero, e);
        return e;
    }
};

// The end of a save: a failed transaction reported with the window's name; a committed one renews what the window
// read of the parcel. True when saved.
bool terminaGuardar(const Error& e, Prompter& prompter, const QString& ventana, LecturaDeclaracion* leida,
                    const Escrita& escrita)
{
    if (e) {
        informaGuardar(e, prompter, ventana);
        return false;
    }
    // Reached only after a successful transaction, so a failed save leaves the window's reading as
    // it was. The pointer is null for a window that keeps no reading.
    if (leida)
        leida->Renueva(escrita.impresoLeido, escrita.numeroLeido, escrita.impreso, escrita.numero, escrita.firma);
    return true;
}

}  // namespace

// Adds up what the other lines of the list sow on the editor's enclosure, whatever form or parcel
// they belong to. Row `fila` is left out because the editor's value is going to replace it; -1
// matches no row, so that a new line is measured against the whole list. The result is negative
// when the enclosure is already overused.
double LibreRecintoLineas(const QList<LineaLista>& lineas, int fila, const LineaEditor& ed)
{
    double sembrada = 0;
    const QString codMun = ed.provincia + ed.municipio;
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaLista& l = lineas.at(i);
        if (i != fila && l.codMun == codMun && l.poligono == ed.poligono && l.parcela == ed.parcela &&
            l.recinto == ed.recinto)
            sembrada += l.supSem;
    }
    // Land use OC counts the cadastral area twice. With 2 ha and 1.5 ha sown on other lines, an OC
    // enclosure has 2.5 ha left and another one 0.5 ha.
    return r2((ed.codUso.trimmed() == QLatin1String("OC") ? 2 : 1) * ed.supCat - sembrada);
}

// The same sum taken over the parcel: lines match by form and number, not by enclosure. A parcel
// of 5 ha whose other lines sow 2.25 and 1.5 has 1.25 left.
double LibreParcelaLineas(const QList<LineaLista>& lineas, int fila, const LineaEditor& ed)
{
    double sembrada = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaLista& l = lineas.at(i);
        if (i != fila && l.impreso == ed.impreso && l.numero == ed.numero) sembrada += l.supSem;
    }
    return r2(ed.supParcela - sembrada);
}

double RecintoLista::usada() const { return Values::asNumber(superficieUsada); }

// One admitting measure of the two is enough, and padding around the codes is ignored. When
// neither admits it, GuardarParcela stores a blank holder and area 0, whatever was typed in the
// enclosure.
bool MedidaAdmiteSubrogacion(const QString& medida1, const QString& medida2)
{
    static const QStringList admiten = {QStringLiteral("21"), QStringLiteral("13"), QStringLiteral("S3"),
                                        QStringLiteral("S5"), QStringLiteral("S7"), QStringLiteral("S9"),
                                        QStringLiteral("9A"), QStringLiteral("SA"), QStringLiteral("12"),
                                        QStringLiteral("16"), QStringLiteral("AR")};
    return admiten.contains(medida1.trimmed()) || admiten.contains(medida2.trimmed());
}

// ---------------------------------------------------------------------------------------------------------------
// Windows style

ResultadoGuardar GuardarParcela(cClaseDatosADO& datos, Prompter& prompter, VentanasGuardar& ventanas,
                                DeclaracionVentana& d, const QDate& hoy)
{
    // guardado is set at the very end, after the commit. The returns before it leave `d` as it
    // was, with foco naming the cell to correct when one of the checks failed.
    ResultadoGuardar r;
    if (!Funciones::PermiteCambios(datos, prompter, d.cifNif, d.solicitud)) return r;
    const ParcelaLista& p = d.parcela;
    DatosSolicitud s;
    Error e = leeSolicitud(datos, d.cifNif, d.solicitud, s);
    // Two separate signs stop the save: `ok` turns false when the user has already been told or
    // has declined, while `e` holds a database error that is reported once, after the checks.
    bool ok = true;
    // The first message gives the focus to the cell it names (a key of the window's grids).
    const auto falla = [&](const QString& texto, const char* celda, int recinto = -1, Icon icono = Icon::Critical) {
        prompter.message(texto, icono);
        // `ok` is cleared after this test, not before it. With the order reversed the first fault
        // would find it false already and the focus would not be set.
        if (ok) {
            r.foco = QString::fromUtf8(celda);
            r.recinto = recinto;
        }
        ok = false;
    };

    // Read once for two uses: aElegir() decides whether a variety must be given, and Guardada()
    // later turns the code into the form that is stored.
    VariedadesCultivo variedades;
    if (!e) e = LeeVariedadesCultivo(datos, p.codPrd, variedades);
    // Every check of this group runs, so the user hears of all its faults at once.
    if (!e) {
        if (variedades.aElegir() && p.codVar.trimmed().isEmpty())
            falla(QStringLiteral("Debe indicar un código de variedad."), "Código Variedad");
        if (p.codPrd == QLatin1String("025") && (p.codVar == QLatin1String("901") || p.codVar == QLatin1String("902")))
            falla(QStringLiteral("Existe algún cultivo que no se encuentra entre los admisibles para la campaña 2010. "
                                 "Deberá cambiarlo y consignar alguno de los cultivos permitidos para la campaña."),
                  "Código Cultivo", -1, Icon::Information);
        if (p.secReg.trimmed().isEmpty())
            falla(QStringLiteral("Debe indicar si el cultivo es de secano o regadío"), "S/R");
        if (p.codPrd == QLatin1String("080") && p.secReg == QLatin1String("S"))
            falla(QStringLiteral("No existe arroz de secano"), "S/R");
        // If this query fails, the seed check is passed over and the checks below still run; `e`
        // then keeps the later database steps from starting and is reported after them.
        const bool cereal = esCerealUOleaginosa(datos, p.codPrd, e);
        if (cereal && p.semilla.trimmed().isEmpty())
            falla(QStringLiteral("El cultivo es cereal u oleaginosa y no ha indicado el tipo de semilla."), "SEMILLA");
        if (s.modificacion && p.tipCam.trimmed().isEmpty())
            falla(QStringLiteral("La solicitud es una alegación y no ha indicado el tipo de cambio en la parcela."),
                  "TIPCAM");
        if (p.linAyu.contains(QLatin1Char('A')) && p.secReg == QLatin1String("R"))
            falla(QStringLiteral("No se puede solicitar la ayuda 'Rotaciones de cultivo en tierras de secano' con "
                                 "regadío."),
                  "LINAYU");
        if (p.codPrd == QLatin1String("101") && esS7(p.medida1, p.medida2) && p.anchura == 0)
            falla(QStringLiteral("Debe indicar la anchura en metros a efectos de la submedida 7."), "Anchura");
        // In this window the residue is a number in which 0 means none. The line editor uses a
        // list index instead, where 0 is already a choice.
        if (const QString m = mensajePoda(p.linAyu, Values::asNumber(p.poda) != 0); !m.isEmpty()) falla(m, "FPAGPODA");
        if (p.superficie <= 0) falla(QStringLiteral("La superficie agrícola debe ser positiva"), "Superficie sembrada");
        if (d.recintos.isEmpty()) {
            falla(QStringLiteral("No ha grabado ninguna parcela catastral. Para hacer la solicitud de superficies "
                                 "necesitará al menos una."),
                  "S. Sem");
        } else {
            double total = 0;
            // Rounding at each step keeps the total comparable with `!=`: 1.1 + 2.2 gives
            // 3.3000000000000003 in doubles, and 3.3 after rounding, which matches a declared 3.3.
            for (const RecintoLista& x : d.recintos) total = r2(total + x.usada());
            if (r2(p.superficie) != total) {
                // The message text has an error of its own, so that failing to fetch it does not
                // turn into an error of the save. `ok` is cleared below even when no text comes
                // back, and the mismatch still blocks.
                Error de;
                const QString texto = Funciones::DescripcionError(datos, 115, 0, &prompter, de);
                if (!texto.isEmpty()) prompter.message(texto, Icon::Critical);
                if (ok) r.foco = QStringLiteral("Superficie sembrada");
                ok = false;
            }
            // An enclosure without used area is passed over. One enclosure outside the region is
            // enough to refuse the measure, so the loop stops after the first message.
            if (!p.medida1.trimmed().isEmpty())
                for (const RecintoLista& x : d.recintos)
                    if (x.usada() > 0 && !Settings::esProvinciaRegion(x.provincia)) {
                        falla(QStringLiteral("No se puede solicitar medida agroambiental en parcelas que no estén en "
                                             "Meridania"),
                              "BtnAgro");
                        break;
                    }
        }
    }

    ModificacionParcela mod;
    // The question is put only when the checks so far have passed, which spares the user from
    // answering it for a parcel that is already refused. In an ordinary application `mod` keeps
    // its defaults: go on, no references, no renumbering.
    if (!e && ok && s.modificacion) {
        ParcelaGuardada g;
        if (!d.insertando) {
            // The row is looked up at the key under which it was stored, since the form or number
            // in the window may have changed since then.
            g = leeParcela(datos, d.cifNif, d.solicitud, p.impresoOriginal, p.parcelaOriginal, e);
            g.existe = true;  // the row being edited is an existing parcel; the write fails if it has gone
        }
        if (!e) {
            mod = trataModificacion(datos, prompter, ventanas, d.cifNif, d.solicitud, g, e);
            if (!mod.sigue) ok = false;
        }
    }

    static const QStringList olivarCitricos = {QStringLiteral("101"), QStringLiteral("206"), QStringLiteral("207"),
                                               QStringLiteral("208"), QStringLiteral("209")};
    if (!e && ok && olivarCitricos.contains(p.codPrd)) {
        for (int i = 0; i < d.recintos.size(); ++i) {
            const RecintoLista& x = d.recintos.at(i);
            // Only OC enclosures with used area are compared. On these the olive and citrus crops
            // of the list may overlap across forms, but within one form the cadastral area can be
            // used once.
            if (x.codUso.trimmed() != QLatin1String("OC") || x.usada() <= 0) continue;
            // Sums what the other parcels of the same form sow on this enclosure. The parcel being
            // saved is excluded by its stored key, because its new area is added below; while
            // inserting, number -1 stands in its place and excludes nothing.
            const RowList otras = datos.LeerLista(
                QStringLiteral("SELECT Sum(FPACSUPSEM) FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODSOL=? AND "
                               "FPACNUMIMP=? AND NOT (FPACNUMIMP=? AND FPACNUMPA=?) AND FPACCODPRV=? AND "
                               "FPACCODMUN=? AND FPACPOLIGO=? AND FPACPARCE=? AND FPACRECINT=?"),
                {d.cifNif, d.solicitud, p.impreso, p.impresoOriginal, d.insertando ? -1 : p.parcelaOriginal,
                 x.provincia, x.municipio, x.poligono, x.parcela, x.recinto},
                e);
            if (e) break;
            // On an enclosure of 2.00 ha where other parcels sow 1.20, a use of 0.80 reaches 2.00
            // and passes, and 0.90 reaches 2.10 and is refused.
            if (r2(x.usada() + Values::asNumber(otras.value(0, 0))) > r2(x.superficieCatastral)) {
                falla(QStringLiteral("La superficie usada en el recinto de Olivar-Cítrico (OC) ") + x.provincia +
                          QLatin1Char('-') + x.municipio + QLatin1Char('-') + QString::number(x.poligono) +
                          QLatin1Char('-') + QString::number(x.parcela) + QLatin1Char('-') +
                          QString::number(x.recinto) +
                          QStringLiteral(" para un mismo impreso ha superado el total de la superficie catastral del "
                                         "recinto."),
                      "S. Sem", i);
                break;
            }
        }
    }

    if (!e && d.editado) {
        const RowList dec = datos.LeerLista(
            QStringLiteral("SELECT FDECDCDG, FDECMODDG FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=?"),
            {d.cifNif, d.solicitud}, e);
        // Yes sets FDECMODDG, and once that is stored this condition no longer holds, so the
        // question is not repeated. No, which is the default answer, stops the save.
        if (!e && !dec.isEmpty() && Funciones::ProcedeDelDelimitador(dec.value(0, 0)) &&
            !Values::asFlag(dec.value(0, 1))) {
            if (prompter.ask(QStringLiteral("Si modifica la declaración procedente del delimitador, se le calculará "
                                            "normalmente la necesidad de presentación de croquis por parcela. ") +
                                 QLatin1Char('\r') + QStringLiteral("¿Seguro que desea modificar la declaración?"),
                             Buttons::YesNo, Answer::No, Icon::Question) == Answer::Yes) {
                // The row is read into the buffer first, so that the update changes this flag and
                // keeps the other columns as they are stored.
                if (datos.LeerFila(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"),
                                   {d.cifNif, d.solicitud}, e)) {
                    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECMODDG"), 1);
                    e = datos.Actualizar(QStringLiteral("D00DEC"), true);
                }
            } else {
                ok = false;
            }
        }
    }
    if (!e) {
        // Common pasture has to take the whole enclosure: with a cadastral area of 3.50, a use of
        // 3.49 is refused. An enclosure left at 0 takes no part in the parcel and is not checked.
        if (p.pastosComun)
            for (int i = 0; i < d.recintos.size(); ++i)
                if (const RecintoLista& x = d.recintos.at(i);
                    x.usada() != 0 && r2(x.usada()) != r2(x.superficieCatastral)) {
                    falla(QStringLiteral("Ha marcado pastos comunales en la parcela agrícola y no declara la "
                                         "superficie completa del recinto."),
                          "S. Sem", i);
                    break;
                }
        for (int i = 0; i < d.recintos.size(); ++i)
            if (r2(d.recintos.at(i).supSubrogada) > r2(d.recintos.at(i).supSembrada)) {
                falla(QStringLiteral("La superficie subrogada del recinto supera a la superficie sembrada."),
                      "S. Subrogada", i);
                break;
            }
    }

    // Null for any crop outside the nut table; the tree checks below are then skipped, while the
    // density check for crop 120 does not depend on it.
    const Especie* especie = especieDe(p.codPrd);
    static const QStringList lineasCascara = {QStringLiteral("H"), QStringLiteral("HU"), QStringLiteral("U")};
    if (!e && ok && lineasCascara.contains(p.linAyu)) {
        // The trees are typed in the enclosure's "Cáscara" dialog.
        if (especie) {
            // Holds the first enclosure whose trees contradict the crop: none of its own species,
            // but some of another. Crop 104 with 0 almonds and 12 walnuts is such a case; 5
            // almonds and 12 walnuts is not.
            int incoherente = -1;
            for (int i = 0; i < d.recintos.size() && incoherente < 0; ++i)
                if (const RecintoLista& x = d.recintos.at(i);
                    x.usada() > 0 && x.arboles.*(especie->campo) == 0 && otrasEspecies(x.arboles, *especie) > 0)
                    incoherente = i;
            if (incoherente >= 0) falla(kCascaraIncoherente, "Cáscara", incoherente);
        }
        if (ok && especie) {
            const QString nombre = QLatin1String(especie->nombre);
            for (int i = 0; i < d.recintos.size(); ++i) {
                const RecintoLista& x = d.recintos.at(i);
                if (x.usada() == 0 || x.arboles.*(especie->campo) != 0) continue;
                // What is left here has no trees of the crop's species. With H or HU the first
                // such enclosure blocks the save; with U alone the user gets a notice for each one
                // and the save goes on.
                if (p.linAyu != QLatin1String("U")) {
                    falla(QStringLiteral("Ha declarado una parcela de ") + nombre +
                              QStringLiteral(" con número de árboles igual a cero, y con linea de ayuda H ó HU. No "
                                             "podrá guardar."),
                          "Cáscara", i);
                    break;
                }
                prompter.message(QStringLiteral("Ha declarado una parcela de ") + nombre +
                                     QStringLiteral(" con número de árboles igual a cero."),
                                 Icon::Information);
            }
        }
        // Crop 120 under U must have one density, trees divided by cadastral area, over its used
        // enclosures: 100 trees on 2 ha and 75 on 1.5 ha both give 50 and pass, while 60 on 1.5 ha
        // gives 40 and is refused.
        if (ok && p.linAyu == QLatin1String("U") && p.codPrd == QLatin1String("120")) {
            // An enclosure of no area has no density to compare.
            bool primera = true;
            double densidad = 0;
            for (int i = 0; i < d.recintos.size(); ++i) {
                const RecintoLista& x = d.recintos.at(i);
                if (x.usada() == 0 || x.superficieCatastral == 0) continue;
                const double dx = x.numCas / x.superficieCatastral;
                // The tolerance absorbs the rounding of the two divisions, which may differ in the
                // last bits for equal densities. Comparing with the previous enclosure is enough,
                // since that one has already agreed with those before it.
                if (!primera && std::abs(dx - densidad) > 1e-9) {
                    falla(QStringLiteral("La densidad de plantación del castaño no es la misma en todos los recintos "
                                         "que componen la parcela agrícola. No se podrá guardar"),
                          "Numero Castaños", i);
                    break;
                }
                primera = false;
                densidad = dx;
            }
        }
    }
    if (e) {
        informaGuardar(e, prompter, kVentanaDeclaracion);
        return r;
    }
    if (!ok) return r;

    // A local copy, because the transaction may change the number and can still fail. `d` receives
    // it only after the commit.
    int numero = p.numero;
    Escrita escrita;
    // The key under which the window's reading knows the parcel: the stored one for an existing
    // parcel, the typed one while inserting.
    escrita.impresoLeido = d.insertando ? p.impreso : p.impresoOriginal;
    escrita.numeroLeido = d.insertando ? p.numero : p.parcelaOriginal;
    e = datos.EnTransaccion([&]() -> Error {
        // This check comes before any write, so a parcel that changed since the window read it
        // ends the save with nothing altered.
        Error x = compruebaParcela(datos, d.leida, d.cifNif, d.solicitud, escrita.impresoLeido, escrita.numeroLeido,
                                   d.insertando);
        if (x) return x;
        const QVariantList guardada{d.cifNif, d.solicitud, p.impresoOriginal, p.parcelaOriginal};
        if (!d.insertando) {
            // The old lines go first, under the stored key, and the enclosures still in use are
            // written again below. Without this, the line of an enclosure that the user removed or
            // set to 0 would remain in the table.
            if ((x = Funciones::BorrarDeTabla(datos, kTablaPac, kClavePacParcela, guardada))) return x;
            // The new number is taken inside the transaction and before preparaExistente, which
            // needs it for the new key. A parcel numbered 600 or more keeps its number.
            if (s.modificacion && mod.aRango && numero < 600)
                numero = Funciones::SiguienteNumeroPA(datos, p.impreso, d.cifNif, d.solicitud, true);
            x = preparaExistente(datos, guardada, {d.cifNif, d.solicitud, p.impreso, numero}, s.modificacion);
        } else {
            // Outside a modification `mod.nueva` is false, so the parcel is stored with original
            // references 0 and 0.
            x = preparaNueva(datos, d.cifNif, d.solicitud, mod.nueva ? mod.impOri : 0, mod.nueva ? mod.paOri : 0,
                             s.modificacion);
        }
        if (x) return x;
        ponParcela(datos, d.cifNif, d.solicitud, p, numero, variedades.Guardada(p.codVar),
                   qint64(Values::asNumber(p.poda)));
        if ((x = d.insertando ? datos.Nuevo(kTablaPag, false) : datos.Actualizar(kTablaPag, false))) return x;
        // The change stamp is part of the transaction, so it is not written when the parcel or a
        // line fails.
        if ((x = Funciones::SellaCambio(datos, d.cifNif, d.solicitud, hoy))) return x;

        // Settled once for the parcel, since the measures belong to it and not to its enclosures.
        // The holder and area that each line stores depend on it.
        const bool subroga = MedidaAdmiteSubrogacion(p.medida1, p.medida2);
        int contador = 1;
        for (const RecintoLista& rc : d.recintos) {
            if (rc.superficieUsada.isNull() || rc.usada() == 0) continue;
            LineaLista l;
            l.impreso = p.impreso;
            l.numero = numero;
            l.linea = contador++;
            // Asked for inside the loop, after the line before has been written, so each line has
            // an order number of its own. In GuardarLinea the lines share the order of their
            // parcel.
            l.orden = qint64(Funciones::SiguienteParcelaAgricolaCatastral(datos, d.cifNif, d.solicitud));
            l.codMun = rc.provincia + rc.municipio;
            l.poligono = rc.poligono;
            l.parcela = rc.parcela;
            l.recinto = rc.recinto;
            l.supSem = rc.usada();
            l.cap = rc.cap;
            l.autoev = rc.autoev;
            l.arboles = rc.arboles;
            l.nifSub = subroga ? rc.nifSub : QString();
            l.supSub = subroga ? rc.supSubrogada : 0.0;
            const DelRecinto extra{rc.codUso, rc.forNumPri, p.supAdmNar, p.supAdmLim, p.supAdmMan, p.supAdmPom};
            if ((x = escribeLinea(datos, d.cifNif, d.solicitud, l, extra))) return x;
        }
        escrita.impreso = p.impreso;
        escrita.numero = numero;
        return escrita.lee(datos, d.cifNif, d.solicitud);
    });
    if (!terminaGuardar(e, prompter, kVentanaDeclaracion, d.leida, escrita)) return r;
    // The free area as it now stands becomes the starting point for later edits.
    for (RecintoLista& rc : d.recintos) rc.libreOriginal = rc.superficieLibre;
    // From here on the window holds an existing parcel at its new key. Without these assignments
    // the next save would insert it again or look for it at the old number.
    d.parcela.numero = numero;
    d.parcela.impresoOriginal = p.impreso;
    d.parcela.parcelaOriginal = numero;
    d.insertando = false;
    d.editado = false;
    r.guardado = true;
    return r;
}

// ---------------------------------------------------------------------------------------------------------------
// MS-DOS style

bool VariasVariedades(cClaseDatosADO& datos, const QString& codPrd, Error& error)
{
    VariedadesCultivo v;
    error = LeeVariedadesCultivo(datos, codPrd.trimmed(), v);
    // A failed read also gives false, so the caller has to look at error before it takes the crop
    // for one without a choice of variety.
    return !error && v.aElegir();
}

namespace {

// The checks of the line editor, in order; the first that fails ends them (`foco` names its control).
bool compruebaLinea(cClaseDatosADO& datos, Prompter& prompter, VentanasGuardar& ventanas, const DeclaracionDOS& d,
                    const DatosSolicitud& s, const VariedadesCultivo& variedades, ResultadoGuardar& r, Error& e)
{
    // False has two meanings: with `e` empty the user has been told and foco may name a control,
    // and with `e` set a query failed. The caller separates the two.
    const LineaEditor& ed = d.editor;
    const auto tag = [&](const char* control) { return ed.etiquetas.value(QLatin1String(control)); };
    const auto requerido = [&](const char* control, const auto& valor) {
        // Relleno receives the prompter and the control's caption; what is added here is the
        // control that gets the focus.
        if (Funciones::Relleno(prompter, valor, tag(control))) return true;
        r.foco = QLatin1String(control);
        return false;
    };
    // The editor's lists have no prompt entry: any chosen entry counts.
    const auto requeridoCbo = [&](const char* control, int indice) {
        if (indice >= 0 || Funciones::Rellenocbo(prompter, indice, tag(control))) return true;
        r.foco = QLatin1String(control);
        return false;
    };
    const auto rechaza = [&](const QString& texto, const char* control = nullptr) {
        prompter.message(texto, Icon::Critical);
        if (control) r.foco = QLatin1String(control);
        return false;
    };

    // The chain stops at the first missing field, so one control is named and the later tests do
    // not overwrite foco.
    if (!requerido("txtParSupPA", ed.supParcela) || !requerido("txtParCodPrd", ed.codPrd)) return false;
    if (variedades.aElegir() && !requerido("txtParCodVar", ed.codVar)) return false;
    if (!requerido("txtParLinAyu", ed.linAyu) || !requerido("txtParCodPrv", ed.provincia) ||
        !requerido("txtParCodMun", ed.municipio) || !requerido("txtParPoligo", double(ed.poligono)) ||
        !requerido("txtParParce", double(ed.parcela)) || !requerido("txtParRecinto", double(ed.recinto)) ||
        !requeridoCbo("cboParSecReg", ed.secReg) || !requerido("txtParSupCat", ed.supCat) ||
        !requerido("txtParSupSem", ed.supSem))
        return false;

    const QString insuficiente = QStringLiteral("Superficie insuficiente");
    // A line must fit the enclosure and also the free area shown in the window. The first test
    // matters for land use OC, where the free area may reach twice the cadastral one: a single
    // line still cannot exceed supCat.
    if (ed.supSem > ed.supCat || ed.supSem > ed.libreCat) return rechaza(insuficiente, "txtParSupSem");
    if (ed.supSem > ed.supParcela || ed.supSem > ed.libreParcela)
        return rechaza(QStringLiteral("Superficie agrícola insuficiente"), "txtParSupSem");
    // The enclosure's free area once more, from the lines the window holds.
    if (ed.supSem > LibreRecintoLineas(d.lineas, d.lineaNueva ? -1 : d.filaActual, ed))
        return rechaza(insuficiente, "txtParSupSem");

    if (esCerealUOleaginosa(datos, ed.codPrd, e) && !requeridoCbo("cboParSemilla", ed.semilla)) return false;
    // A failed crop query looks like "no cereal" in the line above, so the error is tested before
    // the other checks go on.
    if (e) return false;
    // With the environmental box ticked, any one of the three fields is enough to pass.
    if (ed.medAmb && ed.medida1.trimmed().isEmpty() && ed.ayu2078.trimmed().isEmpty() && ed.zmzd.trimmed().isEmpty())
        return rechaza(QStringLiteral("Debe rellenar el campo Medida1 o el campo Ayuda del R(CE)2078"), "txtParMed1");
    if (esS7(ed.medida1, ed.medida2)) {
        // An index below 0 means that no entry of the list is chosen; entry 0 is a valid choice.
        if (ed.implantacion < 0)
            return rechaza(QStringLiteral("Debe especificar el método de implantación a efectos de SM7."),
                           "cboImplantacion");
        if (ed.anchura < 0)
            return rechaza(QStringLiteral("Debe especificar el tramo de anchura a efectos de SM7."), "cboAnchura");
    }
    const Especie* especie = especieDe(ed.codPrd);
    if (ed.impreso == 3 && especie && (ed.linAyu.contains(QLatin1Char('H')) || ed.linAyu.contains(QLatin1Char('U')))) {
        if (!requerido(especie->control, double(ed.arboles.*(especie->campo)))) return false;
        // Stricter than the check in GuardarParcela: trees of another species are refused even
        // when the crop has its own. Crop 104 with 10 almonds and 2 walnuts stops here.
        if (otrasEspecies(ed.arboles, *especie) != 0) return rechaza(kCascaraIncoherenteDOS, "txtParCodPrd");
    }
    // These windows open only outside a modification and their results are not used, so the save
    // goes on however the user leaves them. In a modification the type of change is required
    // instead.
    if (!s.modificacion) {
        if (ed.codPrd == QLatin1String("083") && !s.entidadTabaco) ventanas.Tabaco(d.cifNif, d.solicitud);
        if (especie && ed.linAyu == QLatin1String("H") && s.cifOpc.isEmpty()) ventanas.OPCascara(d.cifNif, d.solicitud);
    } else if (!requerido("txtParTipCam", ed.tipCam)) {
        return false;
    }
    if (ed.pcaCap < 0 || ed.pcaCap > 100)
        return rechaza(QStringLiteral("El coeficiente de admisibilidad de pastos (CAP) debe estar entre 0 y 100."),
                       "txtPCACAP");
    if (ed.pcaAutoev < 0 || ed.pcaAutoev > 100)
        return rechaza(QStringLiteral("El coeficiente de autoevaluación debe estar entre 0 y 100."), "txtPCAAutoev");
    if (const QString m = mensajePoda(ed.linAyu, ed.poda >= 0); !m.isEmpty()) return rechaza(m, "cboPODA");
    return true;
}

QString primeraLetra(const QString& texto) { return texto.left(1); }

// The editor's line: its enclosure, sown area, trees, holder and coefficients (the numbers are the save's).
LineaLista lineaDelEditor(const LineaEditor& ed)
{
    return {.codMun = ed.provincia + ed.municipio,
            .poligono = ed.poligono,
            .parcela = ed.parcela,
            .recinto = ed.recinto,
            .supSem = ed.supSem,
            .arboles = ed.arboles,
            .nifSub = ed.nifSub,
            .supSub = ed.supSub,
            .cap = ed.pcaCap,
            .autoev = ed.pcaAutoev};
}

// The editor's parcel as the parcel writer takes it: each list by the first character of its entry.
ParcelaLista parcelaDelEditor(const LineaEditor& ed)
{
    // The number, the variety and the pruning residues are not filled in, because ponParcela takes
    // them as separate arguments.
    ParcelaLista p;
    p.impreso = ed.impreso;
    p.cuadroAsr = ed.cuadroAsr;
    p.superficie = ed.supParcela;
    p.codPrd = ed.codPrd;
    p.linAyu = ed.linAyu;
    // No test for a missing choice is needed here: compruebaLinea has already required an entry in
    // this list.
    p.secReg = primeraLetra(ed.secRegTexto);
    p.implantacion = ed.implantacion >= 0 ? primeraLetra(ed.implantacionTexto) : QString();
    p.eliminacion = ed.eliminacion >= 0 ? primeraLetra(ed.eliminacionTexto) : QString();
    p.semilla = ed.semilla >= 0 ? primeraLetra(ed.semillaTexto) : QString();
    // The width is the leading digit of the entry's text, so an entry that starts with "3" gives
    // 3. Text that does not start with a digit gives 0, the same as no choice.
    p.anchura = ed.anchura >= 0 ? primeraLetra(ed.anchuraTexto).toInt() : 0;
    p.pastosComun = ed.pastosComun;
    p.aparce = ed.aparce;
    p.medidasPdr = ed.medidasPdr;
    p.medida1 = ed.medida1;
    p.medida2 = ed.medida2;
    p.zmzd = ed.zmzd;
    p.ayu2078 = ed.ayu2078;
    p.tipCam = ed.tipCam;
    return p;
}

}  // namespace

ResultadoGuardar GuardarLinea(cClaseDatosADO& datos, Prompter& prompter, VentanasGuardar& ventanas, DeclaracionDOS& d,
                              const QDate& hoy)
{
    ResultadoGuardar r;
    if (!Funciones::PermiteCambios(datos, prompter, d.cifNif, d.solicitud)) return r;
    DatosSolicitud s;
    Error e = leeSolicitud(datos, d.cifNif, d.solicitud, s);
    VariedadesCultivo variedades;
    if (!e) e = LeeVariedadesCultivo(datos, d.editor.codPrd.trimmed(), variedades);
    // When a check fails without an error the user has had the message, so the result goes back
    // with its focus. A failed query falls through to the report below.
    if (!e && !compruebaLinea(datos, prompter, ventanas, d, s, variedades, r, e) && !e) return r;
    if (e) {
        informaGuardar(e, prompter, kVentanaDeclaracionDOS);
        return r;
    }
    const LineaEditor& ed = d.editor;
    const bool existente = !d.lineaNueva && d.filaActual >= 0 && d.filaActual < d.lineas.size();
    // The key under which the parcel is stored comes from the list row, because the user may have
    // changed the form in the editor. A new line has no row yet and takes the editor's own key.
    const int impG = existente ? d.lineas.at(d.filaActual).impreso : ed.impreso;
    const int numG = existente ? d.lineas.at(d.filaActual).numero : ed.numero;
    const ParcelaGuardada g = leeParcela(datos, d.cifNif, d.solicitud, impG, numG, e);
    // New when the window did not read the parcel; a parcel that another save created or deleted meanwhile is not
    // asked about.
    const bool nueva = d.leida ? !d.leida->Conoce(impG, numG) : !g.existe;
    // Equality means that the window's reading and the database disagree: a parcel was created or
    // deleted meanwhile. Without a reading, `nueva` is the opposite of g.existe and this test
    // cannot hold.
    if (!e && g.existe == nueva) e = datos.FilaCambiada();
    ModificacionParcela mod;
    if (!e && s.modificacion) {
        mod = trataModificacion(datos, prompter, ventanas, d.cifNif, d.solicitud, g, e);
        if (!e && !mod.sigue) return r;
    }
    if (e) {
        informaGuardar(e, prompter, kVentanaDeclaracionDOS);
        return r;
    }

    // The transaction renumbers and appends in this copy. If it fails, the window's own list has
    // not been touched.
    QList<LineaLista> lineas = d.lineas;
    if (existente) {
        // The line being edited takes the editor's values and keeps its numbers.
        LineaLista& l = lineas[d.filaActual];
        LineaLista n = lineaDelEditor(ed);
        n.impreso = l.impreso;
        n.numero = l.numero;
        n.linea = l.linea;
        n.orden = l.orden;
        l = n;
    }
    int numero = numG;
    Escrita escrita;
    escrita.impresoLeido = impG;
    escrita.numeroLeido = numG;
    e = datos.EnTransaccion([&]() -> Error {
        Error x = compruebaParcela(datos, d.leida, d.cifNif, d.solicitud, impG, numG, nueva);
        if (x) return x;
        const QVariantList guardada{d.cifNif, d.solicitud, impG, numG};
        // This deletes the parcel's lines in the table as a whole, and they are written again from
        // the window's list. A stored line that the list does not hold is gone after the save, so
        // the list has to be complete for the parcel.
        if ((x = Funciones::BorrarDeTabla(datos, kTablaPac, kClavePacParcela, guardada))) return x;
        // A new parcel keeps the editor's number except in a modification, which assigns the next
        // one. An existing parcel is renumbered when its form changes, or when a modification
        // finds it below 600: parcel 12 moved to another form takes that form's next number, while
        // 1501 on the same form stays 1501.
        if (nueva) {
            if (s.modificacion) numero = Funciones::SiguienteNumeroPA(datos, ed.impreso, d.cifNif, d.solicitud, true);
        } else if (ed.impreso != impG || (s.modificacion && mod.aRango && numG < 600)) {
            numero = Funciones::SiguienteNumeroPA(datos, ed.impreso, d.cifNif, d.solicitud, s.modificacion);
        }
        if (!nueva) {
            if ((x = preparaExistente(datos, guardada, {d.cifNif, d.solicitud, ed.impreso, numero}, s.modificacion)))
                return x;
            // Until there is a modification, a parcel is its own original, so the references
            // follow its form and number. In a modification they are left as read, because they
            // point to the parcel of the initial application.
            if (!s.modificacion) {
                datos.Campo(kTablaPag, QStringLiteral("FPAGIMPORI"), ed.impreso);
                datos.Campo(kTablaPag, QStringLiteral("FPAGPAORI"), numero);
            }
        } else if ((x = preparaNueva(datos, d.cifNif, d.solicitud, s.modificacion ? mod.impOri : ed.impreso,
                                     s.modificacion ? mod.paOri : numero, s.modificacion))) {
            return x;
        }
        // The residue is stored as the list index plus one: the first entry, index 0, becomes 1,
        // and no choice becomes NULL. This keeps "nothing chosen" apart from the first entry.
        ponParcela(datos, d.cifNif, d.solicitud, parcelaDelEditor(ed), numero, variedades.Guardada(ed.codVar),
                   ed.poda >= 0 ? QVariant(ed.poda + 1) : QVariant());
        // Taken from the buffer, where it is the stored order of an existing parcel or the one
        // that preparaNueva has just assigned.
        const qint64 orden = Values::asInteger(datos.Campo(kTablaPag, QStringLiteral("FPAGNUMORD")));
        if ((x = !nueva ? datos.Actualizar(kTablaPag, false) : datos.Nuevo(kTablaPag, false))) return x;
        if ((x = Funciones::SellaCambio(datos, d.cifNif, d.solicitud, hoy))) return x;

        int contador = 1;
        const auto escribe = [&](LineaLista& l) -> Error {
            l.impreso = ed.impreso;
            l.numero = numero;
            l.linea = contador++;
            l.orden = orden;
            return escribeLinea(datos, d.cifNif, d.solicitud, l);
        };
        // Lines are matched by the parcel's former key, even when the parcel has just been
        // renumbered. Lines of other parcels are neither written nor changed.
        for (LineaLista& l : lineas)
            if (l.impreso == impG && l.numero == numG)
                if ((x = escribe(l))) return x;
        // The new line is written after the ones already in the parcel and so gets the highest
        // line number.
        if (!existente) {
            LineaLista n = lineaDelEditor(ed);
            // A new line keeps the trees of its crop's species only.
            n.arboles = {};
            if (const Especie* especie = especieDe(ed.codPrd))
                n.arboles.*(especie->campo) = ed.arboles.*(especie->campo);
            if ((x = escribe(n))) return x;
            lineas.append(n);
        }

        // The key of the enclosure register has the applicant and the enclosure but no application
        // number. The applicant therefore has one row per enclosure, and this save updates it even
        // if another application wrote it.
        const QVariantList recinto{d.cifNif, ed.provincia, ed.municipio, ed.poligono, ed.parcela, ed.recinto};
        // The tree counts here are the register's own, pcaArboles, kept apart from those the line
        // declares in `arboles`. ArbolesRegistro reads these columns back for the nut tree dialog.
        QList<QPair<QString, QVariant>> pca{
            {QStringLiteral("FPCACIFNIF"), d.cifNif},
            {QStringLiteral("FPCACODSOL"), d.solicitud},
            {QStringLiteral("FPCACODPRV"), ed.provincia},
            {QStringLiteral("FPCACODMUN"), ed.municipio},
            {QStringLiteral("FPCAPOLIGO"), ed.poligono},
            {QStringLiteral("FPCAPARCE"), ed.parcela},
            {QStringLiteral("FPCARECINT"), ed.recinto},
            {QStringLiteral("FPCASUPCAT"), r2(ed.supCat)},
            {QStringLiteral("FPCANUMORD"), qint64(Funciones::SiguienteParcelaCatastral(datos, d.cifNif))},
            {QStringLiteral("FPCAALESIG"), ed.pcaAleSig ? 1 : 0},
            {QStringLiteral("FPCANUMALM"), ed.pcaArboles.alm},
            {QStringLiteral("FPCANUMPIS"), ed.pcaArboles.pis},
            {QStringLiteral("FPCANUMALG"), ed.pcaArboles.alg},
            {QStringLiteral("FPCANUMAVE"), ed.pcaArboles.ave},
            {QStringLiteral("FPCANUMNOG"), ed.pcaArboles.nog},
            {QStringLiteral("FPCANUMCAS"), ed.pcaNumCas},
            {QStringLiteral("FPCACAP"), ed.pcaCap},
            {QStringLiteral("FPCACOEAUT"), ed.pcaAutoev},
        };
        if ((x = escribeFilaDecl(datos, kTablaPca,
                                 QStringLiteral("FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND FPCAPOLIGO=? AND "
                                                "FPCAPARCE=? AND FPCARECINT=?"),
                                 recinto, pca)))
            return x;
        escrita.impreso = ed.impreso;
        escrita.numero = numero;
        return escrita.lee(datos, d.cifNif, d.solicitud);
    });
    if (!terminaGuardar(e, prompter, kVentanaDeclaracionDOS, d.leida, escrita)) return r;
    // The list with its new numbers is taken over only now, so that the window keeps matching the
    // database when a save fails.
    d.lineas = lineas;
    d.lineaNueva = false;
    d.lineaNuevaParcelaExistente = false;
    r.guardado = true;
    return r;
}

}  // namespace Declaracion
