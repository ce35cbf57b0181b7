/*
 * Turns the rows of the DOS declaration list into typed lines and into a line editor's values and
 * back, and decides which fields, buttons and dialogs go with them. CargaListaDOS reads, pads and
 * sorts the rows; EditorDesdeFila unpacks one of them by the ColDOS indices, functions such as
 * HabilitaCamposDOS adjust the LineaEditor in place, and FilaDesdeEditor packs it again. Cells are
 * reached by index while ColumnasListaDOS gives their keys by position, so the two orders have to
 * agree. Deleting a line and renumbering the parcels each do their writes inside one transaction.
 */
#include "declaration/declaracion_dos.h"

#include <algorithm>
#include <numeric>

#include "applicants/recintos.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cuadro_asr.h"
#include "declaration/lineas_agroambientales.h"
#include "declaration/lineas_ayuda.h"
#include "declaration/referencia_cultivo.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/sigpac.h"
#include "shell/text/settings.h"
#include "shell/text/help_texts.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "shell/text/funciones_numeros.h"

namespace Declaracion {

namespace {

const QString kFmtAreaDos = QStringLiteral("##,##0.00");

// Gives the code a row stores from the text of a list entry: "C=Certificada" gives "C" and "1:
// >=1,8m y < 3,6m" gives "1". An empty text stays empty.
QString primeraLetraDos(const QString& s) { return s.trimmed().left(1); }

}  // namespace

// The order is part of the contract: CorrigeSecRegDOS, EditorDesdeFila and RepiteUltimaLinea use 0
// for secano and 1 for regadío as plain numbers. The first letter is what the row keeps.
const QStringList& EntradasSecReg()
{
    static const QStringList l{QStringLiteral("S=Secano"), QStringLiteral("R=Regadio")};
    return l;
}
// RepiteUltimaLinea answers with the positions 0, 1 and 2 of these entries, so a new entry can
// only go at the end without changing that function.
const QStringList& EntradasSemilla()
{
    static const QStringList l{QStringLiteral("C=Certificada"), QStringLiteral("R=Proviene de Reempleo"),
                               QStringLiteral("O=Otros")};
    return l;
}
const QStringList& EntradasImplantacion()
{
    static const QStringList l{QStringLiteral("S=Sembrada"), QStringLiteral("E=Espontanea")};
    return l;
}
const QStringList& EntradasEliminacion()
{
    static const QStringList l{QStringLiteral("M=Mecanico"), QStringLiteral("H=Herbicida")};
    return l;
}
const QStringList& EntradasAnchura()
{
    static const QStringList l{QStringLiteral("1: >=1,8m y < 3,6m"), QStringLiteral("2: >=3,6m")};
    return l;
}
// These entries have no code letter. A row stores their position counted from 1, so reordering
// them would change the meaning of values already saved.
const QStringList& EntradasPoda()
{
    static const QStringList l{QStringLiteral("Biomasa"), QStringLiteral("Incorp. a la superficie"),
                               QStringLiteral("Aprovechamiento Propietario")};
    return l;
}

// Finds the position of a stored value in its list, or -1 for an empty or unknown one. With
// EntradasSemilla "R" gives 1; with EntradasPoda "2" gives 1 as well, because that list is stored
// by number.
int EntradaDeValor(const QStringList& entradas, const QString& valor)
{
    const QString v = valor.trimmed();
    if (v.isEmpty()) return -1;
    // Compares addresses, not contents. It works because EntradasPoda returns a reference to one
    // static list; a copy of that list passed here would fall through to the search by letter.
    if (&entradas == &EntradasPoda()) {
        const int n = v.toInt();
        // toInt gives 0 for a text that is no number, which the lower bound turns into -1.
        return n >= 1 && n <= entradas.size() ? n - 1 : -1;
    }
    // Only the first character of the value counts, and case matters: "Certificada" finds the same
    // entry as "C", while "c" finds none.
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas[i].startsWith(v.left(1))) return i;
    return -1;
}

const QList<ColumnaDOS>& ColumnasListaDOS()
{
    // The lambda runs once, on the first call; later calls return the same list, so references to
    // it stay valid.
    static const QList<ColumnaDOS> c = [] {
        const auto v = [](const char* clave, const char* titulo, const QString& formato = {}, bool casilla = false) {
            return ColumnaDOS{QString::fromUtf8(clave), QString::fromUtf8(titulo), true, formato, casilla};
        };
        // These columns carry their key as title and false where the ones made by v carry true.
        const auto h = [](const char* clave) {
            return ColumnaDOS{QString::fromUtf8(clave), QString::fromUtf8(clave), false, {}, false};
        };
        // The position of each entry is the index that ColumnaListaDOS returns, and
        // PropiedadesCalculadoraDOS hands these keys over beside the raw rows. Adding a column in
        // the middle shifts all that follow, so the ColDOS indices have to move with it.
        return QList<ColumnaDOS>{v("NUMORD", "Nº Ord"),
                                 v("IMP", "IMP"),
                                 v("Nº PA", "Nº PA"),
                                 v("SubPar", "SubPar"),
                                 v("Sup PA", "Sup PA", kFmtAreaDos),
                                 v("AG", "AG", {}, true),
                                 v("CP", "CP"),
                                 v("Producto", "Producto"),
                                 v("Codmun", "CodMun"),
                                 v("Poligono", "Pol"),
                                 v("Par", "Par"),
                                 v("Recinto", "Rec"),
                                 v("S/R", "S/R"),
                                 v("Sup SIG", "Sup SIG", kFmtAreaDos),
                                 v("Superficie Sembrada", "Sup Sem", kFmtAreaDos),
                                 v("btnForestacion", "FOR"),
                                 v("PASCOM", "Pas Com", {}, true),
                                 v("AMB1", "Amb 1ª"),
                                 v("AMB2", "Amb 2ª"),
                                 v("ZMZD", "ZMZD"),
                                 v("Anchura", "Tramo Anchura"),
                                 v("MedidasPDR", "Medidas PDR", {}, true),
                                 h("CODVAR"),
                                 h("Variedad"),
                                 h("Ayu2078"),
                                 h("Usada"),
                                 h("Libre"),
                                 h("Cuadro ASR"),
                                 h("Usada agricola"),
                                 h("Libre agricola"),
                                 v("Completar", "Completar"),
                                 h("Impreso original"),
                                 h("Parcela original"),
                                 h("ORD"),
                                 v("NumAlm", "Nº Almendros"),
                                 v("NumPis", "Nº Pistachos"),
                                 v("NumAlg", "Nº Algarrobos"),
                                 v("NumAve", "Nº Avellanos"),
                                 v("NumNog", "Nº Nogales"),
                                 v("LINAYU", "Lin. Ayu"),
                                 h("Modifi"),
                                 h("Altmod"),
                                 v("NumAlmSIG", "Nº Alm SIG"),
                                 v("NumPisSIG", "Nº Pis SIG"),
                                 v("NumAlgSIG", "Nº Alg SIG"),
                                 v("NumAveSIG", "Nº Ave SIG"),
                                 v("NumNogSIG", "Nº Nog SIG"),
                                 v("NumCasSig", "Nº Cas SIG"),
                                 v("AleSig", "Ale. SIGPAC", {}, true),
                                 v("APARCE", "Aparcería", {}, true),
                                 h("ForNumExp"),
                                 h("ForCodEsp"),
                                 h("ForParEsp"),
                                 h("ForDenSid"),
                                 h("ForSiePla"),
                                 h("ForTitExp"),
                                 h("ForActExp"),
                                 v("NifSub", "Titular Subrog."),
                                 v("PacSupSub", "Sup. Subrog.", kFmtAreaDos),
                                 v("SEMILLA", "Semilla"),
                                 v("Implantacion", "Implantacion"),
                                 v("Eliminacion", "Eliminacion"),
                                 v("TIPCAM", "Tipo de Cambio"),
                                 v("FPAGPODA", "FPAGPODA"),
                                 v("CAP", "CAP"),
                                 v("AUTOEV", "Coef. Autoev."),
                                 v("SUPSOL", "S.Sol.")};
    }();
    return c;
}

// Searches from the start and ignores case, so "POLIGONO" finds "Poligono". Returns -1 for an
// unknown key, which the caller has to test before using it as an index.
int ColumnaListaDOS(const QString& clave)
{
    const QList<ColumnaDOS>& c = ColumnasListaDOS();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].clave.compare(clave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

// Picks out of a row the cells needed to number, compare and delete lines. It reads through
// value(), which gives an empty QVariant past the end, so a row that was not padded to
// ColDOS::Total is accepted.
LineaLista lineaDeFila(const QVariantList& f)
{
    // Narrows to int; the order number and the cadastral parcel are read without it and keep their
    // 64 bits.
    const auto n = [&](int c) { return int(Values::asInteger(f.value(c))); };
    LineaLista x;
    x.orden = Values::asInteger(f.value(ColDOS::NumOrd));
    x.impreso = n(ColDOS::Imp);
    x.numero = n(ColDOS::NumPa);
    x.linea = n(ColDOS::SubPar);
    x.codMun = Values::asText(f.value(ColDOS::CodMun));
    x.poligono = n(ColDOS::Poligono);
    x.parcela = Values::asInteger(f.value(ColDOS::Par));
    x.recinto = n(ColDOS::Recinto);
    x.supSem = Values::asNumber(f.value(ColDOS::SupSem));
    x.arboles = {n(ColDOS::NumAlm), n(ColDOS::NumPis), n(ColDOS::NumAlg), n(ColDOS::NumAve), n(ColDOS::NumNog)};
    x.nifSub = Values::asText(f.value(ColDOS::NifSub));
    x.supSub = Values::asNumber(f.value(ColDOS::PacSupSub));
    x.cap = Values::asNumber(f.value(ColDOS::Cap));
    x.autoev = Values::asNumber(f.value(ColDOS::Autoev));
    return x;
}

}  // namespace

// The result is put together in a local and assigned at the very end, so when the query fails the
// caller's lista still holds what it had before.
Error CargaListaDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, ListaDOS& lista)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Declaración de superficies DOS]"), e);
    if (e) return e;
    QList<QVariantList> filas = l.rows();
    // The query may give fewer columns than the list has. Padding each row lets later code address
    // every ColDOS index in it.
    for (QVariantList& f : filas)
        while (f.size() < ColDOS::Total) f.append(QVariant());
    // Sorts by order number and then by line within the parcel: rows (2,1), (1,2), (1,1) come out
    // as (1,1), (1,2), (2,1). Rows equal in both keep the order in which the query gave them.
    std::stable_sort(filas.begin(), filas.end(), [](const QVariantList& a, const QVariantList& b) {
        const qint64 oa = Values::asInteger(a.value(ColDOS::NumOrd)), ob = Values::asInteger(b.value(ColDOS::NumOrd));
        return oa != ob ? oa < ob
                        : Values::asInteger(a.value(ColDOS::SubPar)) < Values::asInteger(b.value(ColDOS::SubPar));
    });
    // lineas is built from the sorted rows in the same order, so one index names the same line in
    // filas and in lineas. Whoever inserts or removes a row has to do it in both.
    ListaDOS nueva;
    nueva.filas = filas;
    for (const QVariantList& f : filas) nueva.lineas.append(lineaDeFila(f));
    lista = nueva;
    return {};
}

// Takes the first cell of the query as a count. A failed query is told through error and not by
// the return value, so error has to be looked at first.
bool TieneParcelasDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList n = datos.EjecutaQuery(QStringLiteral("[Parcelas agricolas PAC]"), error);
    return Values::asInteger(n.value(0, 0)) > 0;
}

// Blanks the order number on every line but the first of a parcel, so a parcel with three lines
// shows it once. This is for display: code that needs the number has to read the row itself.
QVariant ValorListaDOS(const QVariantList& fila, int columna)
{
    if (columna == ColDOS::NumOrd && Values::asInteger(fila.value(ColDOS::SubPar)) != 1) return QVariant();
    return fila.value(columna);
}

// Builds the properties a tool is opened with. Any tool gets the applicant and the application;
// ID_ASR adds the whole table, and the other two named here add values of the current row. An
// unknown tool gets just the first three.
QVariantMap PropiedadesCalculadoraDOS(const QString& herramienta, const QString& cifNif, const QString& nombre,
                                      int solicitud, const QList<QVariantList>& filas, int fila)
{
    QVariantMap p{{QStringLiteral("LetCifNif"), cifNif},
                  {QStringLiteral("LetNombreSolicitante"), nombre},
                  {QStringLiteral("LetSolicitud"), QString::number(solicitud)}};
    if (herramienta == QLatin1String("ID_ASR")) {
        QStringList claves;
        for (const ColumnaDOS& c : ColumnasListaDOS()) claves << c.clave;
        QVariantList tabla;
        // The explicit QVariant keeps each row as one element. Streaming the QVariantList itself
        // would append its cells one by one and flatten the table.
        for (const QVariantList& f : filas) tabla << QVariant(f);
        p.insert(QStringLiteral("LetMSDOS"), true);
        p.insert(QStringLiteral("Setjgr"), claves);
        p.insert(QStringLiteral("LetPAC"), tabla);
        return p;
    }
    const bool retirada = herramienta == QLatin1String("ID_CalculoDeRetiradayBarbecho");
    if (!retirada && herramienta != QLatin1String("ID_DistribucionCatastral")) return p;
    // With no current row, or an index out of range, an empty row stands in, so the reads below
    // find no cell instead of going out of bounds.
    const QVariantList actual = fila >= 0 && fila < filas.size() ? filas[fila] : QVariantList();
    const QString codMun = Values::asText(actual.value(ColDOS::CodMun));
    // The municipality cell holds both codes run together, two characters for the province and
    // three for the municipality: "12345" gives "12" and "345".
    p.insert(QStringLiteral("LetProvincia"), codMun.left(2));
    p.insert(QStringLiteral("LetMunicipio"), codMun.mid(2, 3));
    if (retirada) {
        p.insert(QStringLiteral("LetSecReg"), Values::asText(actual.value(ColDOS::SecReg)));
        return p;
    }
    p.insert(QStringLiteral("letPoligono"), Values::asInteger(actual.value(ColDOS::Poligono)));
    p.insert(QStringLiteral("letParcela"), Values::asInteger(actual.value(ColDOS::Par)));
    p.insert(QStringLiteral("letRecinto"), Values::asInteger(actual.value(ColDOS::Recinto)));
    p.insert(QStringLiteral("LetSupCat"), Values::asNumber(actual.value(ColDOS::SupSig)));
    return p;
}

int SiguienteLineaDOS(const QList<LineaLista>& lineas, int impreso, int numero)
{
    int mayor = 0;
    for (const LineaLista& l : lineas)
        if (l.impreso == impreso && l.numero == numero) mayor = std::max(mayor, l.linea);
    return mayor + 1;
}

// Works out the toolbar and also updates s: mode 1 records a pending change, mode 2 clears it, and
// any other mode leaves it as it was. The closed state of the application is applied last, over
// the finished list.
ToolStates EstadoBotonesDOS(int modo, EstadoDOS& s)
{
    ToolStates t;
    const auto pon = [&](const char* id, bool on) { t.append({QString::fromLatin1(id), on}); };
    if (modo == 1) {
        s.cambiada = true;
        pon("ID_Deshacer", true);
        pon("ID_Guardar_Cerrar", true);
        pon("ID_Insertarnuevo", false);
    } else if (modo == 2) {
        s.cambiada = false;
        pon("ID_Deshacer", false);
        pon("ID_Guardar_Cerrar", false);
        pon("ID_Insertarnuevo", !s.insertando);
    } else {
        pon("ID_Insertarnuevo", true);
    }
    // While inserting, this adds a further entry for an id already in the list, after the one the
    // mode gave. The order of the two entries therefore matters.
    if (s.insertando) pon("ID_Insertarnuevo", false);
    pon("ID_Borrar", s.hayFilas && !s.insertando);
    // Has to come after the branches above, which may just have changed s.cambiada. In mode 1 it
    // is false, so the tools that depend on it go off with the first edit.
    const bool quieta = !s.insertando && !s.cambiada;
    pon("ID_ASR", s.parcelasGuardadas && s.hayFilas && quieta);
    pon("ID_ResumenPAC", s.parcelasGuardadas && quieta);
    pon("ID_Croquis", s.hayFilas && quieta);
    pon("ID_DistribucionCatastral", s.hayFilas && quieta);
    return Funciones::HerramientasSegunCierre(t, s.cerrada);
}

// Compares the codes as text after trimming, so the leading zero is needed: "020" is found and
// "20" is not.
bool EsBarbechoSoloSecano(const QString& codPrd)
{
    static const QStringList barbechos{QStringLiteral("020"), QStringLiteral("021"), QStringLiteral("022"),
                                       QStringLiteral("023"), QStringLiteral("024"), QStringLiteral("028"),
                                       QStringLiteral("029")};
    return barbechos.contains(codPrd.trimmed());
}

// Here 0 is secano and 1 regadío, as in EntradasSecReg. Crop "021" with 1 comes back as 0 with a
// message, and "080" with 0 comes back as 1; a value not yet chosen (-1) passes unchanged. The
// caller has to store the returned secReg as well as show the text.
SecRegCorregido CorrigeSecRegDOS(const QString& codPrd, int secReg)
{
    SecRegCorregido r{secReg, {}};
    if (EsBarbechoSoloSecano(codPrd) && secReg == 1) {
        r.secReg = 0;
        r.error = QStringLiteral("No existe barbecho de regadío");
    } else if (codPrd.trimmed() == QLatin1String("080") && secReg == 0) {
        r.secReg = 1;
        r.error = QStringLiteral("No existe arroz de secano");
    }
    return r;
}

// Proposes the smaller of the two free areas, since the sown area has to fit in both: 1.50 free in
// the parcel and 0.80 in the enclosure give 0.80.
double PropuestaSupSembrada(double libreParcela, double libreRecinto)
{
    return libreParcela > libreRecinto ? libreRecinto : libreParcela;
}

// An empty text means accepted, as in the other checks that return a text. The crop code is
// compared as given, so it has to arrive trimmed.
QString CompruebaCultivoDOS(const QString& codPrd, bool complementariaRemolacha)
{
    if (complementariaRemolacha && codPrd != QLatin1String("082"))
        return QStringLiteral("En solicitudes complementarias de remolacha sólo se puede elegir el cultivo remolacha.");
    return {};
}

// Equal areas pass; only a larger subrogated area is refused.
QString CompruebaSupSubrogadaDOS(double supSub, double supParcela)
{
    if (supSub > supParcela)
        return QStringLiteral(
            "La superficie subrogada no puede ser mayor que la superficie sembrada de la parcela agrícola");
    return {};
}

// The sown area has to fit in the whole parcel and also in what is left of it. With a parcel of 5,
// 2 free and 3 sown it is refused because of the free part; an exact fit passes.
QString CompruebaSupParcelaDOS(double supParcela, double libreParcela, double supSem)
{
    if (supParcela < supSem || libreParcela < supSem) return QStringLiteral("Superficie agrícola insuficiente");
    return {};
}

// Zeroing supCat is what lets TomaValoresSigpac fill the line again, as that function leaves a
// line with an area alone. Changing any other part of the reference keeps the area.
void CambiaParteRecinto(LineaEditor& e, ParteRecinto parte)
{
    if (parte == ParteRecinto::Recinto) e.supCat = 0;
}

// Fills the editor from the SIGPAC enclosure, but only when the enclosure has an area and the
// editor has none, so an area already there is not overwritten. Returns true when something was
// taken.
bool TomaValoresSigpac(LineaEditor& e, const Funciones::RecintoSigpac& r)
{
    if (r.supTot == 0 || e.supCat != 0) return false;
    e.supCat = r.supTot;
    e.pcaArboles = {r.numAlm, r.numPis, r.numAlg, r.numAve, r.numNog};
    e.pcaNumCas = r.numCas;
    e.pcaCap = r.cap;
    e.pcaAutoev = r.autoev;
    // The declared trees start out equal to the SIGPAC counts, replacing what the editor had. The
    // pcaArboles copy stays apart, so later edits of the declared numbers leave the reference
    // untouched.
    e.arboles = e.pcaArboles;
    return true;
}

// Rounds to the nearest whole number, so 2.4 gives 2 and 2.5 gives 3.
qint64 CapDeclaradoDOS(double cap, double autoev) { return qRound64(Solicitantes::CapDeclarado(cap, autoev)); }

namespace {

// Both conditions are needed: aid line O and one of the three crops. Shared by
// CambiaLineasAyudaDOS and HabilitaCamposDOS so that the two agree on when the box is open.
bool pastosComunDos(const LineaEditor& e)
{
    const QString prd = e.codPrd.trimmed();
    return e.linAyu.contains(QLatin1Char('O')) &&
           (prd == QLatin1String("059") || prd == QLatin1String("060") || prd == QLatin1String("063"));
}

}  // namespace

// The variety belongs to the crop, and the aid lines allowed depend on both, so neither may
// survive a change of crop. The clearing touches only the editor; VariedadDelCultivoDOS can then
// fill in the variety.
void CambiaCultivoDOS(LineaEditor& e)
{
    e.codVar.clear();
    e.linAyu.clear();
}

void CambiaVariedadDOS(LineaEditor& e) { e.linAyu.clear(); }

// Settles the variety when the crop leaves no choice. When there is one to make, aElegir is set
// and the editor's codVar is left as it is for the user; on an error r is empty and the editor
// unchanged.
Error VariedadDelCultivoDOS(cClaseDatosADO& datos, LineaEditor& e, VariedadLinea& r)
{
    r = {};
    VariedadesCultivo v;
    if (Error error = LeeVariedadesCultivo(datos, e.codPrd.trimmed(), v)) return error;
    r.aElegir = v.aElegir();
    if (r.aElegir) return {};
    const QString unica = v.unica();
    // The marker for a crop without varieties becomes an empty codVar, the form the editor uses.
    // In rows the same case is written as "...", which FilaDesdeEditor and EditorDesdeFila
    // translate.
    e.codVar = unica == kSinVariedad ? QString() : unica;
    r.nombre = v.nombre(e.codVar);
    return {};
}

// Closes the fields that the new aid lines do not allow and also resets their values, so that a
// closed control does not leave an old choice to be written to the row. Pruning needs line G.
LineasAyudaHabilitan CambiaLineasAyudaDOS(LineaEditor& e)
{
    LineasAyudaHabilitan h;
    h.pastosComun = pastosComunDos(e);
    if (!h.pastosComun) e.pastosComun = false;
    h.poda = e.linAyu.contains(QLatin1Char('G'));
    if (!h.poda) e.poda = -1;
    return h;
}

// Run it after e.impreso is settled: the tree counts are kept only on form 3, and any other value
// there, 0 included, clears them. As in CambiaLineasAyudaDOS, closing a field also resets its
// value.
CamposHabilitados HabilitaCamposDOS(LineaEditor& e)
{
    CamposHabilitados h;
    const QString prd = e.codPrd.trimmed();
    h.pastosComun = pastosComunDos(e);
    if (!h.pastosComun) e.pastosComun = false;
    h.aparceria = prd == QLatin1String("101");
    if (!h.aparceria) e.aparce = false;
    h.cascara = e.impreso == 3;
    if (!h.cascara) e.arboles = {};
    // This crop takes no agri-environmental aid of this kind here: the three values are emptied
    // whatever the measures say.
    if (prd == QLatin1String("083")) {
        e.ayu2078.clear();
        e.nifSub.clear();
        e.supSub = 0;
    }
    return h;
}

// Tells what to put in a control to repeat the copied line. The result maps control names to
// values because one control may bring others along; it is empty when there is no copy or the
// control has nothing to repeat.
QHash<QString, QVariant> RepiteUltimaLinea(const QString& control, const QVariantList& copia)
{
    QHash<QString, QVariant> r;
    if (copia.isEmpty()) return r;
    // Controls whose value is the cell itself, handed over untouched. The branches below serve
    // those that need the cell cut, translated or turned into an entry's position.
    static const QHash<QString, int> simples{
        {QStringLiteral("txtParSupPA"), ColDOS::SupPa},      {QStringLiteral("txtParSupSem"), ColDOS::SupSem},
        {QStringLiteral("txtParSupCat"), ColDOS::SupSig},    {QStringLiteral("txtParPoligo"), ColDOS::Poligono},
        {QStringLiteral("txtParParce"), ColDOS::Par},        {QStringLiteral("txtParRecinto"), ColDOS::Recinto},
        {QStringLiteral("txtParCodPrd"), ColDOS::Cp},        {QStringLiteral("txtParNumAlm"), ColDOS::NumAlm},
        {QStringLiteral("txtParNumPis"), ColDOS::NumPis},    {QStringLiteral("txtParNumAlg"), ColDOS::NumAlg},
        {QStringLiteral("txtParNumAve"), ColDOS::NumAve},    {QStringLiteral("txtParNumNog"), ColDOS::NumNog},
        {QStringLiteral("txtPCACAP"), ColDOS::Cap},          {QStringLiteral("txtPCAAutoev"), ColDOS::Autoev},
        {QStringLiteral("txtPACSUPSUB"), ColDOS::PacSupSub}, {QStringLiteral("cboPacNifSub"), ColDOS::NifSub}};
    const auto t = [&](int c) { return Values::asText(copia.value(c)).trimmed(); };
    if (const auto it = simples.find(control); it != simples.end()) {
        r.insert(control, copia.value(*it));
    } else if (control == QLatin1String("txtParCodPrv")) {
        r.insert(control, t(ColDOS::CodMun).left(2));
    } else if (control == QLatin1String("txtParCodMun")) {
        r.insert(control, t(ColDOS::CodMun).mid(2, 3));
    } else if (control == QLatin1String("txtParCodVar")) {
        // "..." stands for no variety in a row and must not reach the editor as if it were a code.
        r.insert(control, t(ColDOS::CodVar) == QLatin1String("...") ? QString() : t(ColDOS::CodVar));
    } else if (control == QLatin1String("txtParMed1")) {
        // The measures go together: repeating the first one also brings the second, the zone and
        // the 2078 aid, so that no mixture of two lines results.
        r.insert(control, t(ColDOS::Amb1));
        r.insert(QStringLiteral("txtParMed2"), t(ColDOS::Amb2));
        r.insert(QStringLiteral("txtParZMZD"), t(ColDOS::Zmzd));
        r.insert(QStringLiteral("txtAyu2078"), t(ColDOS::Ayu2078));
    } else if (control == QLatin1String("cboParSecReg")) {
        r.insert(control, t(ColDOS::SecReg) == QLatin1String("S") ? 0 : 1);
    } else if (control == QLatin1String("cboParSemilla")) {
        const QString s = t(ColDOS::Semilla);
        // Answers with the position in EntradasSemilla. Any value but C or R gives the third
        // entry, an empty cell included.
        r.insert(control, s == QLatin1String("C") ? 0 : s == QLatin1String("R") ? 1 : 2);
    } else if (control == QLatin1String("cboImplantacion")) {
        r.insert(control, t(ColDOS::Implantacion) == QLatin1String("S") ? 0 : 1);
    } else if (control == QLatin1String("cboEliminacion")) {
        r.insert(control, t(ColDOS::Eliminacion) == QLatin1String("M") ? 0 : 1);
    } else if (control == QLatin1String("cboAnchura")) {
        r.insert(control, t(ColDOS::Anchura) == QLatin1String("1") ? 0 : 1);
    } else if (control == QLatin1String("chkParMedAmb")) {
        r.insert(control, Values::asFlag(copia.value(ColDOS::Ag)));
    } else if (control == QLatin1String("chkParPascom")) {
        r.insert(control, Values::asFlag(copia.value(ColDOS::PasCom)));
    }
    return r;
}

// Packs the editor into a row. f is taken by value, so the caller's row is not touched, and cells
// not written here keep what f brought; AltMod, which BorraLineaDOS reads, is one of them.
QVariantList FilaDesdeEditor(const LineaEditor& e, qint64 orden, const QString& nombreCultivo,
                             const QString& nombreVariedad, QVariantList f)
{
    while (f.size() < ColDOS::Total) f.append(QVariant());
    // Writes by operator[], which needs the cell to exist; the padding just above guarantees it
    // even when f arrives empty.
    const auto pon = [&](int c, const QVariant& v) { f[c] = v; };
    pon(ColDOS::NumOrd, orden);
    pon(ColDOS::Imp, e.impreso);
    pon(ColDOS::NumPa, e.numero);
    pon(ColDOS::SubPar, e.linea);
    pon(ColDOS::SupPa, e.supParcela);
    // Derived from the first measure and the 2078 aid and not from e.medAmb, so a ticked box
    // without either of them is stored as 0.
    pon(ColDOS::Ag, e.medida1.trimmed().isEmpty() && e.ayu2078.trimmed().isEmpty() ? 0 : 1);
    pon(ColDOS::Cp, e.codPrd);
    pon(ColDOS::Producto, nombreCultivo);
    pon(ColDOS::CodMun, e.provincia + e.municipio);
    pon(ColDOS::Poligono, e.poligono);
    pon(ColDOS::Par, e.parcela);
    pon(ColDOS::Recinto, e.recinto);
    pon(ColDOS::SecReg, primeraLetraDos(e.secRegTexto));
    pon(ColDOS::SupSig, e.supCat);
    pon(ColDOS::SupSem, e.supSem);
    pon(ColDOS::Forestacion, QString());
    pon(ColDOS::PasCom, e.pastosComun ? 1 : 0);
    pon(ColDOS::Amb1, e.medida1);
    pon(ColDOS::Amb2, e.medida2);
    pon(ColDOS::Zmzd, e.zmzd);
    pon(ColDOS::Anchura, primeraLetraDos(e.anchuraTexto));
    pon(ColDOS::MedidasPdr, e.medidasPdr ? 1 : 0);
    pon(ColDOS::CodVar, e.codVar.isEmpty() ? QStringLiteral("...") : e.codVar);
    pon(ColDOS::Variedad, nombreVariedad);
    pon(ColDOS::Ayu2078, e.ayu2078);
    pon(ColDOS::Libre, e.libreCat);
    pon(ColDOS::CuadroAsr, e.cuadroAsr);
    pon(ColDOS::LibreAgricola, e.libreParcela);
    pon(ColDOS::Ord, orden);
    pon(ColDOS::NumAlm, e.arboles.alm);
    pon(ColDOS::NumPis, e.arboles.pis);
    pon(ColDOS::NumAlg, e.arboles.alg);
    pon(ColDOS::NumAve, e.arboles.ave);
    pon(ColDOS::NumNog, e.arboles.nog);
    pon(ColDOS::LinAyu, e.linAyu);
    pon(ColDOS::TipCam, e.tipCam);
    pon(ColDOS::NumAlmSig, e.pcaArboles.alm);
    pon(ColDOS::NumPisSig, e.pcaArboles.pis);
    pon(ColDOS::NumAlgSig, e.pcaArboles.alg);
    pon(ColDOS::NumAveSig, e.pcaArboles.ave);
    pon(ColDOS::NumNogSig, e.pcaArboles.nog);
    pon(ColDOS::NumCasSig, e.pcaNumCas);
    pon(ColDOS::Cap, e.pcaCap);
    pon(ColDOS::Autoev, e.pcaAutoev);
    // Calculated anew from the sown area and the coefficients each time the row is built.
    // EditorDesdeFila does not read it back, so there is no stale copy in the editor.
    pon(ColDOS::SupSol, Funciones::SuperficieSolicitada(e.supSem, e.pcaCap, e.pcaAutoev));
    pon(ColDOS::AleSig, e.pcaAleSig ? 1 : 0);
    pon(ColDOS::Aparce, e.aparce ? 1 : 0);
    pon(ColDOS::NifSub, e.nifSub);
    pon(ColDOS::PacSupSub, e.supSub);
    // The index decides here, so with -1 the cell is empty even if the text still holds an entry.
    // Irrigation and width are taken from their texts alone, which is why code that resets those
    // has to clear the text too.
    pon(ColDOS::Semilla, e.semilla >= 0 ? primeraLetraDos(e.semillaTexto) : QString());
    pon(ColDOS::Implantacion, e.implantacion >= 0 ? primeraLetraDos(e.implantacionTexto) : QString());
    pon(ColDOS::Eliminacion, e.eliminacion >= 0 ? primeraLetraDos(e.eliminacionTexto) : QString());
    // Stored counted from 1, so entry 0 becomes 1; EntradaDeValor takes the 1 off again on
    // reading. No choice is stored as an empty text.
    pon(ColDOS::Poda, e.poda >= 0 ? QVariant(e.poda + 1) : QVariant(QString()));
    return f;
}

namespace {

// A list's chosen entry and its text.
void eligeDos(const QStringList& entradas, int i, int& indice, QString& texto)
{
    // Index and text are set together, so they cannot disagree: an index out of range gives -1 and
    // an empty text.
    indice = i >= 0 && i < entradas.size() ? i : -1;
    texto = indice >= 0 ? entradas[indice] : QString();
}

}  // namespace

// The way back from FilaDesdeEditor, cell by cell. Editor fields with no cell of their own, such
// as etiquetas, are left at their defaults, so a caller that needs them has to carry them over.
LineaEditor EditorDesdeFila(const QVariantList& f)
{
    LineaEditor e;
    const auto t = [&](int c) { return Values::asText(f.value(c)).trimmed(); };
    const auto n = [&](int c) { return int(Values::asInteger(f.value(c))); };
    e.impreso = n(ColDOS::Imp);
    e.numero = n(ColDOS::NumPa);
    e.linea = n(ColDOS::SubPar);
    e.supParcela = Values::asNumber(f.value(ColDOS::SupPa));
    e.libreParcela = Values::asNumber(f.value(ColDOS::LibreAgricola));
    e.codPrd = t(ColDOS::Cp);
    e.codVar = t(ColDOS::CodVar) == QLatin1String("...") ? QString() : t(ColDOS::CodVar);
    e.linAyu = t(ColDOS::LinAyu);
    // Cut as FilaDesdeEditor joins it: the first two characters are the province and the next
    // three the municipality.
    e.provincia = t(ColDOS::CodMun).left(2);
    e.municipio = t(ColDOS::CodMun).mid(2, 3);
    e.poligono = n(ColDOS::Poligono);
    e.parcela = Values::asInteger(f.value(ColDOS::Par));
    e.recinto = n(ColDOS::Recinto);
    e.supCat = Values::asNumber(f.value(ColDOS::SupSig));
    e.libreCat = Values::asNumber(f.value(ColDOS::Libre));
    e.supSem = Values::asNumber(f.value(ColDOS::SupSem));
    // Unlike the other lists this one does not end up without a choice: whatever is not S is read
    // as regadío, an empty cell included.
    eligeDos(EntradasSecReg(), t(ColDOS::SecReg) == QLatin1String("S") ? 0 : 1, e.secReg, e.secRegTexto);
    eligeDos(EntradasSemilla(), EntradaDeValor(EntradasSemilla(), t(ColDOS::Semilla)), e.semilla, e.semillaTexto);
    eligeDos(EntradasImplantacion(), EntradaDeValor(EntradasImplantacion(), t(ColDOS::Implantacion)), e.implantacion,
             e.implantacionTexto);
    eligeDos(EntradasEliminacion(), EntradaDeValor(EntradasEliminacion(), t(ColDOS::Eliminacion)), e.eliminacion,
             e.eliminacionTexto);
    eligeDos(EntradasAnchura(), EntradaDeValor(EntradasAnchura(), t(ColDOS::Anchura)), e.anchura, e.anchuraTexto);
    e.poda = EntradaDeValor(EntradasPoda(), t(ColDOS::Poda));
    e.medAmb = Values::asFlag(f.value(ColDOS::Ag));
    e.medida1 = t(ColDOS::Amb1);
    e.medida2 = t(ColDOS::Amb2);
    e.zmzd = t(ColDOS::Zmzd);
    e.ayu2078 = t(ColDOS::Ayu2078);
    e.tipCam = t(ColDOS::TipCam);
    e.pastosComun = Values::asFlag(f.value(ColDOS::PasCom));
    e.aparce = Values::asFlag(f.value(ColDOS::Aparce));
    e.medidasPdr = Values::asFlag(f.value(ColDOS::MedidasPdr));
    e.cuadroAsr = t(ColDOS::CuadroAsr);
    e.arboles = {n(ColDOS::NumAlm), n(ColDOS::NumPis), n(ColDOS::NumAlg), n(ColDOS::NumAve), n(ColDOS::NumNog)};
    e.pcaArboles = {n(ColDOS::NumAlmSig), n(ColDOS::NumPisSig), n(ColDOS::NumAlgSig), n(ColDOS::NumAveSig),
                    n(ColDOS::NumNogSig)};
    e.pcaNumCas = n(ColDOS::NumCasSig);
    e.pcaCap = Values::asNumber(f.value(ColDOS::Cap));
    e.pcaAutoev = Values::asNumber(f.value(ColDOS::Autoev));
    e.pcaAleSig = Values::asFlag(f.value(ColDOS::AleSig));
    e.nifSub = t(ColDOS::NifSub);
    e.supSub = Values::asNumber(f.value(ColDOS::PacSupSub));
    return e;
}

// existe stays false both for an unknown crop and for a failed read; only error tells the two
// apart.
CultivoDOS LeeCultivoDOS(cClaseDatosADO& datos, const QString& codPrd, Error& error)
{
    CultivoDOS c;
    const RowList l = datos.LeerLista(QStringLiteral("SELECT FPRDNOMBRE, FPRDIMPRES FROM M00PRD WHERE FPRDCODIGO=?"),
                                      {codPrd.trimmed()}, error);
    if (error || l.isEmpty()) return c;
    c.existe = true;
    c.nombre = Values::asText(l.value(0, 0)).trimmed();
    c.impreso = int(Values::asInteger(l.value(0, 1)));
    return c;
}

// Works out which form the line belongs to, its parcel number there and its ASR table. The editor
// is only read: the caller has to store the result. With no crop, or one that is not found, the
// result keeps the number the editor had.
ImpresoLinea CalculaImpresoDOS(cClaseDatosADO& datos, const LineaEditor& e, bool complementariaRemolacha,
                               bool modificacion, const QString& cifNif, int solicitud, Error& error)
{
    ImpresoLinea r;
    r.numero = e.numero;
    const QString prd = e.codPrd.trimmed();
    if (prd.isEmpty()) return r;
    // Loads the crop's row, which Campo then reads by table name; the read has to succeed before
    // the form can be asked for.
    if (!datos.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO=?"), {prd}, error)) return r;
    const QVariant formulario = datos.Campo(QStringLiteral("M00PRD"), QStringLiteral("FPRDIMPRES"));
    r.vacio = false;
    // A crop without a form is a valid case and not an empty one: form 0, table "0" and the number
    // unchanged.
    if (formulario.isNull()) {
        r.impreso = 0;
        r.cuadroAsr = QStringLiteral("0");
        return r;
    }
    // In a complementary beet application crop 082 goes to form 7, whatever form the crop's own
    // row gives.
    r.impreso = prd == QLatin1String("082") && complementariaRemolacha ? 7 : int(Values::asInteger(formulario));
    // Form 1 needs to know whether the land is irrigated. Until that is chosen, the result is the
    // empty one with the editor's number.
    if (r.impreso == 1 && e.secReg < 0) return ImpresoLinea{true, 0, e.numero, {}};
    r.cuadroAsr = Funciones::CuadroASR(datos, QStringLiteral("M00PRD"), QStringLiteral("Prd"), e.linAyu,
                                       !e.medida1.trimmed().isEmpty() || !e.ayu2078.trimmed().isEmpty(),
                                       e.zmzd == QLatin1String("ZM"), e.zmzd == QLatin1String("ZD"));
    // A new number is asked for when the form changes, except for a line with a number but no form
    // yet. From form 1 number 4 to form 3 gives the next number of form 3; form 0 with number 0
    // gets its first number; form 0 with number 5 keeps the 5.
    if (r.impreso != e.impreso && (e.impreso != 0 || e.numero == 0))
        r.numero = Funciones::SiguienteNumeroPA(datos, r.impreso, cifNif, solicitud, modificacion);
    return r;
}

// Prepares the editor for a further line of a parcel that still has area to declare. False without
// an error means there is no such parcel. e is replaced only on success, and the cadastral
// reference and sown area are left at their defaults for the user to enter.
bool ParcelaACompletarDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QList<LineaLista>& lineas,
                          LineaEditor& e, qint64& orden, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    // The first row of the query is used: form, parcel number and the area still free. The rest
    // comes from the parcel's own record, read next.
    const RowList falta = datos.EjecutaQuery(QStringLiteral("[Parcela a completar DOS]"), error);
    if (error || falta.isEmpty()) return false;
    const int impreso = int(Values::asInteger(falta.value(0, 0)));
    const int numero = int(Values::asInteger(falta.value(0, 1)));
    const RowList p = datos.LeerLista(
        QStringLiteral("SELECT FPAGNUMORD, FPAGSUPPA, FPAGCODPRD, FPAGCODVAR, FPAGLINAYU, FPAGTIPCAM, FPAGSECREG, "
                       "FPAGSEMILL, FPAGPASCOM, FPAGAMB1, FPAGAMB2, FPAGZMZD, FPAG2078AY, FPAGMETIMP, FPAGMETELI, "
                       "FPAGANCHUR, FPAGPODA, FPAGCUAASR FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=? AND "
                       "FPAGNUMIMP=? AND FPAGNUMPA=?"),
        {cifNif, solicitud, impreso, numero}, error);
    if (error || p.isEmpty()) return false;
    const auto t = [&](int c) { return Values::asText(p.value(0, c)).trimmed(); };
    LineaEditor n;
    n.impreso = impreso;
    n.numero = numero;
    n.libreParcela = Values::asNumber(falta.value(0, 2));
    orden = Values::asInteger(p.value(0, 0));
    n.supParcela = Values::asNumber(p.value(0, 1));
    n.codPrd = t(2);
    n.codVar = t(3) == QLatin1String("...") ? QString() : t(3);
    n.linAyu = t(4);
    n.tipCam = t(5);
    eligeDos(EntradasSecReg(), t(6) == QLatin1String("S") ? 0 : 1, n.secReg, n.secRegTexto);
    eligeDos(EntradasSemilla(), EntradaDeValor(EntradasSemilla(), t(7)), n.semilla, n.semillaTexto);
    n.pastosComun = Values::asFlag(p.value(0, 8));
    n.medida1 = t(9);
    // A second measure makes no sense without a first, so it is dropped when the first is empty.
    n.medida2 = n.medida1.isEmpty() ? QString() : t(10);
    n.zmzd = t(11);
    n.ayu2078 = t(12);
    // The box is not stored in the parcel's record, so it is ticked when any of the three values
    // is present, a zone alone included.
    n.medAmb = !n.medida1.isEmpty() || !n.ayu2078.isEmpty() || !n.zmzd.isEmpty();
    eligeDos(EntradasImplantacion(), EntradaDeValor(EntradasImplantacion(), t(13)), n.implantacion,
             n.implantacionTexto);
    eligeDos(EntradasEliminacion(), EntradaDeValor(EntradasEliminacion(), t(14)), n.eliminacion, n.eliminacionTexto);
    eligeDos(EntradasAnchura(), EntradaDeValor(EntradasAnchura(), t(15)), n.anchura, n.anchuraTexto);
    n.poda = EntradaDeValor(EntradasPoda(), t(16));
    n.cuadroAsr = t(17);
    n.linea = SiguienteLineaDOS(lineas, impreso, numero);
    // etiquetas is not read from the parcel, and the next statement replaces the whole editor, so
    // it is carried over here.
    n.etiquetas = e.etiquetas;
    e = n;
    return true;
}

// Deletes one line with whatever depended on it alone. The refusals and the question come first,
// then all the deletes in one transaction. With leida the rows are first checked against what the
// window read. True only when the transaction ended without error; the list on screen is left to
// the caller.
bool BorraLineaDOS(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                   const QVariantList& fila, const QDate& hoy, LecturaDeclaracion* leida)
{
    Error e;
    const RowList de1 = datos.LeerLista(QStringLiteral("SELECT FDE1MODIFI FROM D00DE1 WHERE FDE1CIFNIF=? AND "
                                                       "FDE1CODSOL=?"),
                                        {cifNif, solicitud}, e);
    // In an application marked as a modification only lines with the AltMod mark may go, which are
    // the ones added in that modification.
    if (!e && Values::asInteger(de1.value(0, 0)) == 1 && !Values::asFlag(fila.value(ColDOS::AltMod))) {
        prompter.message(
            QStringLiteral("Sólo se pueden borrar parcelas agrícolas que se hayan añadido en la modificación"),
            Icon::Warning);
        return false;
    }
    // Asked before the question, so that the user is not made to confirm a deletion that is then
    // refused.
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return false;
    if (prompter.ask(QStringLiteral("¿ Está seguro de que desea borrar este registro ?"), Buttons::YesNo, Answer::No,
                     Icon::Warning) != Answer::Yes)
        return false;
    const LineaLista l = lineaDeFila(fila);
    const QString prv = l.codMun.left(2), mun = l.codMun.mid(2, 3);
    const QString claveLinea =
        QStringLiteral("FPACCIFNIF=? AND FPACCODSOL=? AND FPACNUMIMP=? AND FPACNUMPA=? AND FPACNUMPAC=?");
    const QVariantList linea{cifNif, solicitud, l.impreso, l.numero, l.linea};
    // Declared outside the transaction because it is filled inside and handed to leida once that
    // has ended.
    QByteArray firma;
    e = datos.EnTransaccion([&]() -> Error {
        Error x;
        // The numbers may name other rows by now: only the line the window read goes.
        if (leida) {
            if ((x = leida->Comprueba(datos, cifNif, solicitud, l.impreso, l.numero, false))) return x;
            // The same condition and values serve this test and the delete that follows, so both
            // speak of one and the same line.
            const RowList esta = datos.LeerLista(QStringLiteral("SELECT 1 FROM D00PAC WHERE ") + claveLinea, linea, x);
            if (x) return x;
            if (esta.isEmpty()) return datos.FilaCambiada();
        }
        if ((x = Funciones::BorrarDeTabla(datos, QStringLiteral("D00PAC"), claveLinea, linea))) return x;
        // Counted after the delete, so 0 means that the line just removed was the last of its
        // agricultural parcel.
        const RowList quedan = datos.LeerLista(QStringLiteral("SELECT count(*) FROM D00PAC WHERE FPACCIFNIF=? AND "
                                                              "FPACCODSOL=? AND FPACNUMIMP=? AND FPACNUMPA=?"),
                                               {cifNif, solicitud, l.impreso, l.numero}, x);
        if (x) return x;
        // A parcel without lines does not stay: its record goes, and then the rows of other tables
        // that hang from it, found by the same four key values.
        if (Values::asInteger(quedan.value(0, 0)) == 0) {
            if ((x = Funciones::BorrarDeTabla(datos, QStringLiteral("D00PAG"),
                                              QStringLiteral("FPAGCIFNIF=? AND FPAGCODSOL=? AND FPAGNUMIMP=? AND "
                                                             "FPAGNUMPA=?"),
                                              {cifNif, solicitud, l.impreso, l.numero})))
                return x;
            if ((x = Funciones::BorrarEnCascada(datos, QStringLiteral("D00PAG"),
                                                {cifNif, solicitud, l.impreso, l.numero})))
                return x;
        }
        // Counted by cadastral place and not by form and number, because another agricultural
        // parcel of the application may have lines on the same SIGPAC parcel.
        const RowList enParcela = datos.LeerLista(
            QStringLiteral("SELECT count(*) FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODSOL=? AND FPACCODPRV=? AND "
                           "FPACCODMUN=? AND FPACPOLIGO=? AND FPACPARCE=?"),
            {cifNif, solicitud, prv, mun, l.poligono, l.parcela}, x);
        if (x) return x;
        // The last line of the application on the SIGPAC parcel: the applicant's enclosures of it go, but those a
        // line of another application still uses stay.
        if (Values::asInteger(enParcela.value(0, 0)) == 0 &&
            (x = Funciones::BorrarDeTabla(
                 datos, QStringLiteral("D00PCA"),
                 QStringLiteral("FPCACIFNIF=? AND FPCACODPRV=? AND FPCACODMUN=? AND FPCAPOLIGO=? AND FPCAPARCE=? AND "
                                "NOT EXISTS (SELECT 1 FROM D00PAC WHERE FPACCIFNIF=FPCACIFNIF AND "
                                "FPACCODPRV=FPCACODPRV AND FPACCODMUN=FPCACODMUN AND FPACPOLIGO=FPCAPOLIGO AND "
                                "FPACPARCE=FPCAPARCE AND FPACRECINT=FPCARECINT)"),
                 {cifNif, prv, mun, l.poligono, l.parcela})))
            return x;
        // Stamped inside the transaction, so the change mark and the deletes belong to one unit of
        // work.
        if ((x = Funciones::SellaCambio(datos, cifNif, solicitud, hoy))) return x;
        // Taken last, after every write above, so that it describes the parcel as this deletion
        // leaves it. Taken earlier, the window's next check would find a difference of its own
        // making.
        if (leida) firma = LecturaDeclaracion::Firma(datos, cifNif, solicitud, l.impreso, l.numero, x);
        return x;
    });
    if (e) {
        e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("Borrar"));
        prompter.reportError(e);
        return false;
    }
    // Only after a transaction without error: when it fails, the window keeps the reading it had,
    // which still fits the rows it shows.
    if (leida) leida->Renueva(l.impreso, l.numero, l.impreso, l.numero, firma);
    return true;
}

// Closes the gaps and repetitions left in the order numbers: parcels with 1, 3, 3, 7 end up with
// 1, 2, 3, 4. Equal numbers are told apart by form and then parcel number, so the result does not
// depend on the order the database happens to return.
Error RenumeraOrden(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    // Read inside the transaction: another save between the read and the writes would be numbered over.
    return datos.EnTransaccion([&]() -> Error {
        Error e;
        const RowList p = datos.LeerLista(QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD FROM D00PAG WHERE "
                                                         "FPAGCIFNIF=? AND FPAGCODSOL=? ORDER BY FPAGNUMORD, "
                                                         "FPAGNUMIMP, FPAGNUMPA"),
                                          {cifNif, solicitud}, e);
        if (e) return e;
        qint64 contador = 1;
        for (const QVariantList& r : p.rows()) {
            // Rows that already have the right number are not written; the counter advances for
            // them all the same.
            if (Values::asInteger(r.value(2)) != contador) {
                if (Error x = datos.Ejecutar(QStringLiteral("UPDATE D00PAG SET FPAGNUMORD=? WHERE FPAGCIFNIF=? AND "
                                                            "FPAGCODSOL=? AND FPAGNUMIMP=? AND FPAGNUMPA=?"),
                                             false, {contador, cifNif, solicitud, r.value(0), r.value(1)}))
                    return x;
            }
            ++contador;
        }
        return Error{};
    });
}

// Describes the lookup list of a field: its name, its filter if any, and the controls its columns
// fill, matched by position. A control without a list gives nullopt.
std::optional<BusquedaCampo> BusquedaCampoDOS(const QString& control, const LineaEditor& e)
{
    BusquedaCampo b;
    if (control == QLatin1String("txtParCodPrv")) {
        b.lista = QStringLiteral("lookProvincias");
        b.controles = {control, QStringLiteral("lblPrvNombreParcela")};
    } else if (control == QLatin1String("txtParCodPrd")) {
        b.lista = QStringLiteral("lookProductos");
        b.controles = {control, QStringLiteral("lblPrdNombre")};
    } else if (control == QLatin1String("txtParCodVar")) {
        b.previo = QStringLiteral("txtParCodPrd");
        b.controles = {control, QStringLiteral("lblVarNombre"), QStringLiteral("txtParCodPrd")};
        // Without a crop the list covers all crops; with one it is filtered by it. txtParCodPrd is
        // among the controls in both cases, so a variety picked from the full list can bring its
        // crop with it.
        if (e.codPrd.isEmpty()) {
            b.lista = QStringLiteral("lookVariedades (Todos los productos)");
        } else {
            b.lista = QStringLiteral("lookVariedades");
            b.parametro = QStringLiteral("[CodPrd]");
            b.valor = e.codPrd;
        }
    } else if (control == QLatin1String("txtParCodMun")) {
        b.previo = QStringLiteral("txtParCodPrv");
        if (e.provincia.isEmpty()) {
            // That list has no cadastral code: the INE code is turned into it afterwards.
            b.lista = QStringLiteral("lookMunicipios (Todas las provincias)");
            b.controles = {control, QStringLiteral("lblMunNombreParcela"), QStringLiteral("txtParCodPrv")};
            b.municipioIne = true;
        } else {
            // The province is the filter; the list's fourth column is the cadastral code the field holds.
            b.lista = QStringLiteral("lookMunicipios");
            b.parametro = QStringLiteral("[PROVINCIA]");
            b.valor = e.provincia;
            // The empty names hold the place of columns that fill no control; removing them would
            // move the cadastral code to another position.
            b.controles = {QString(), QStringLiteral("lblMunNombreParcela"), QString(), control};
        }
    } else {
        return std::nullopt;
    }
    return b;
}

// Number 0 means not yet numbered and is left out. Number 3 with the crop "Trigo" gives " Parcela
// agrícola 3   Trigo".
QString TextoParcelaDOS(int numero, const QString& nombreCultivo)
{
    QString t = QStringLiteral(" Parcela agrícola ") + (numero ? QString::number(numero) : QString());
    if (!nombreCultivo.isEmpty()) t += QStringLiteral("   ") + nombreCultivo;
    return t;
}

// Asks for the aid lines only when there is something to choose: with several letters allowed the
// dialog opens, a single one is taken without asking, and with none the present lines stay.
// nullopt means no change or an error; the editor is only read, so the caller has to store the new
// lines and then run CambiaLineasAyudaDOS.
std::optional<QString> AbreLineasAyudaDOS(cClaseDatosADO& datos, DialogosLineaDOS& dialogos, const LineaEditor& e,
                                          const QString& nombreCultivo, bool complementariaRemolacha, bool& mostrado,
                                          Error& error, bool* escape)
{
    mostrado = false;
    if (escape) *escape = false;
    const QString permitidas = LetrasPermitidas(datos, e.codPrd, e.codVar, error);
    if (error) return std::nullopt;
    QString nuevas = e.linAyu;
    if (permitidas.size() > 1) {
        PeticionLineasAyudaDOS p;
        p.permitidas = permitidas;
        p.lineas = e.linAyu;
        p.producto = e.codPrd;
        p.variedad = e.codVar;
        p.texto = TextoParcelaDOS(e.numero) + QStringLiteral("   ") + nombreCultivo;
        p.complementariaRemolacha = complementariaRemolacha;
        const RespuestaLineasAyudaDOS r = dialogos.LineasAyuda(p);
        nuevas = r.lineas;
        mostrado = true;
        if (escape) *escape = r.escape;
    } else if (permitidas.size() == 1) {
        nuevas = permitidas;
    }
    if (nuevas == e.linAyu) return std::nullopt;
    return nuevas;
}

// nullopt says that the choice did not change, while an empty text is a real answer: the type of
// change was cleared.
std::optional<QString> AbreTipoCambioDOS(DialogosLineaDOS& dialogos, const LineaEditor& e)
{
    const QString r = dialogos.TipoCambio(e.tipCam, TextoParcelaDOS(e.numero));
    if (r == e.tipCam) return std::nullopt;
    return r;
}

// The dialog speaks in one string of three codes of two characters each, the two measures and the
// zone: "14PVZM" is split into "14", "PV" and "ZM". The editor is only read; cambiada tells the
// caller whether there is anything to store.
AgroambientalDOS AbreAgroambientalDOS(DialogosLineaDOS& dialogos, const LineaEditor& e, const QString& nombreCultivo,
                                      bool porTecla)
{
    PeticionAgroambientalDOS p;
    // Built as the dialog builds its own string, so that an unchanged choice is no change.
    p.lineas = CadenaLineasParcela(e.medida1, e.medida2, e.zmzd);
    p.producto = e.codPrd;
    p.variedad = e.codVar;
    p.texto = TextoParcelaDOS(e.numero, nombreCultivo);
    p.porTecla = porTecla;
    // The 2078 aid is passed to the dialog only when it is opened by key, and so it counts as a
    // change only in that case.
    if (porTecla) p.ayu2078 = e.ayu2078;
    const RespuestaAgroambientalDOS r = dialogos.Agroambiental(p);
    AgroambientalDOS a;
    a.cambiada = r.lineas != p.lineas || (porTecla && r.ayu2078 != e.ayu2078);
    // Without a change the editor's own values are returned, not the pieces of the string, so they
    // come back exactly as they were.
    a.medida1 = a.cambiada ? r.lineas.mid(0, 2).trimmed() : e.medida1;
    a.medida2 = a.cambiada ? r.lineas.mid(2, 2).trimmed() : e.medida2;
    a.zona = a.cambiada ? r.lineas.mid(4, 2).trimmed() : e.zmzd;
    a.ayu2078 = r.ayu2078;
    return a;
}

// An empty province is let through, since the parcel has no place yet to judge; the check has to
// be repeated once the province is known.
QString RechazoAgroambientalDOS(const QString& provincia)
{
    if (provincia.trimmed().isEmpty() || Settings::esProvinciaRegion(provincia)) return {};
    return QStringLiteral("No se puede solicitar medida agroambiental en una parcela que no es de Meridania");
}

// Tells whether the measures allow a subrogation and, when they do not, empties the holder and the
// area, so that the fields do not keep data from an earlier measure.
bool SubrogacionDOS(LineaEditor& e)
{
    if (MedidaAdmiteSubrogacion(e.medida1, e.medida2)) return true;
    e.nifSub.clear();
    e.supSub = 0;
    return false;
}

// Brings the editor and its fields in line with the agri-environmental box. Unticked, it empties
// everything that depends on it; ticked, it opens the fields that the two measures call for.
CamposAgroambientalesDOS CasillaAgroambientalDOS(LineaEditor& e)
{
    CamposAgroambientalesDOS c;
    if (!e.medAmb) {
        e.medida1.clear();
        e.medida2.clear();
        e.zmzd.clear();
        e.ayu2078.clear();
        e.nifSub.clear();
        e.supSub = 0;
        // Indexes and texts are reset together: FilaDesdeEditor takes the width from its text, so
        // resetting only the index would still write the old width.
        e.implantacion = e.eliminacion = e.anchura = -1;
        e.implantacionTexto.clear();
        e.eliminacionTexto.clear();
        e.anchuraTexto.clear();
        c.anchura = c.implantacion = c.eliminacion = false;
        return c;
    }
    c.medidas = true;
    c.subrogacion = SubrogacionDOS(e);
    // Without a first measure there is nothing more to open; just the measures, and the
    // subrogation if allowed, are reported.
    if (e.medida1.isEmpty()) return c;
    const auto es = [](const QString& m, std::initializer_list<const char*> codigos) {
        for (const char* x : codigos)
            if (m == QLatin1String(x)) return true;
        return false;
    };
    // The codes differ by measure. First measure "S7" opens width and sowing; "14" opens sowing
    // and removal but not width; a second measure "AT" opens sowing alone.
    if (es(e.medida1, {"S7"}) || es(e.medida2, {"S7"})) c.anchura = true;
    if (es(e.medida1, {"14", "S7"}) || es(e.medida2, {"PV", "AV", "24", "AT"})) c.implantacion = true;
    if (es(e.medida1, {"14"}) || es(e.medida2, {"PV", "AV", "24"})) c.eliminacion = true;
    return c;
}

// The CAP can be typed only while the allegation box is ticked. Unticking puts the SIGPAC value
// back when it is known; without one the typed value stays.
CoeficientesDOS ClicAlegacionDOS(LineaEditor& e, std::optional<double> capSigpac, const QString& usoSigpac)
{
    CoeficientesDOS c;
    c.cap = e.pcaAleSig;
    if (!e.pcaAleSig && capSigpac) e.pcaCap = *capSigpac;
    // The self-assessment coefficient also stays open without an allegation when the SIGPAC use is
    // pasture. In any other case it is closed and set to 0.
    c.autoev = e.pcaAleSig || Solicitantes::EsUsoPastos(usoSigpac);
    if (!c.autoev) e.pcaAutoev = 0;
    return c;
}

namespace {

// The help line's groups of controls and each field's help-text number.
enum class GrupoAyuda { TeclasYTexto, Teclas, Texto };
struct AyudaControlDos {
    GrupoAyuda grupo;
    // Number of the help text; 0 for the Teclas group, where the text is not shown.
    int numero;
};
// Built once and looked up by the exact name of the control. A name listed twice would keep the
// later entry, as insert replaces the earlier one.
const QHash<QString, AyudaControlDos>& ayudasDos()
{
    static const QHash<QString, AyudaControlDos> a = [] {
        QHash<QString, AyudaControlDos> h;
        const auto pon = [&](GrupoAyuda g, int numero, std::initializer_list<const char*> controles) {
            for (const char* c : controles) h.insert(QString::fromLatin1(c), {g, numero});
        };
        pon(GrupoAyuda::TeclasYTexto, 801, {"txtParSupPA"});
        pon(GrupoAyuda::TeclasYTexto, 802, {"txtParCodPrd"});
        pon(GrupoAyuda::TeclasYTexto, 804, {"txtParCodVar"});
        pon(GrupoAyuda::TeclasYTexto, 806,
            {"txtParLinAyu", "txtParSupSem", "txtParNumAlm", "txtParNumPis", "txtParNumAlg", "txtParNumAve",
             "txtParNumNog"});
        pon(GrupoAyuda::TeclasYTexto, 826, {"txtParSupCat"});
        pon(GrupoAyuda::TeclasYTexto, 201,
            {"txtParCodPrv", "txtParCodMun", "txtParPoligo", "txtParParce", "txtParRecinto"});
        pon(GrupoAyuda::TeclasYTexto, 807, {"cboParSecReg"});
        pon(GrupoAyuda::TeclasYTexto, 901, {"cboParSemilla"});
        pon(GrupoAyuda::TeclasYTexto, 1001, {"txtParMed1", "txtPACSUPSUB", "chkParMedAmb"});
        pon(GrupoAyuda::TeclasYTexto, 813, {"chkParPascom"});
        pon(GrupoAyuda::Teclas, 0, {"txtParNumOrd", "txtParNumImp", "txtParNumPa", "txtParNumPac", "jgrPARDOS"});
        pon(GrupoAyuda::Texto, 1001,
            {"chkMedidasPDR", "cboPacNifSub", "cboAnchura", "cboPODA", "cboEliminacion", "cboImplantacion"});
        pon(GrupoAyuda::Texto, 806, {"chkPAGAPARCE"});
        pon(GrupoAyuda::Texto, 201, {"chkPCAAleSig", "txtPCACAP", "txtPCAAutoev"});
        return h;
    }();
    return a;
}

}  // namespace

const QString& AyudaListaDOS()
{
    static const QString t = QStringLiteral("Pulse F2:Impreso ASR, F1:Resumen PAC, F5:Insertar Parcela, "
                                            "F6:Calculadora, F7:Borrar Parcela, F8:Distribución en recintos");
    return t;
}

// Puts together the help for the control that has the focus: the list's keys, the field's text, or
// both with a line break between them. nullopt means that the control has no help of its own, so
// the caller can leave the line as it is.
std::optional<QString> LineaAyudaDOS(const QString& control)
{
    const auto it = ayudasDos().find(control);
    if (it == ayudasDos().end()) return std::nullopt;
    const QString texto = QStringLiteral(" ") + HelpTexts::text(it->numero);
    switch (it->grupo) {
    case GrupoAyuda::TeclasYTexto: return AyudaListaDOS() + QLatin1Char('\n') + texto;
    case GrupoAyuda::Teclas: return AyudaListaDOS();
    case GrupoAyuda::Texto: return texto;
    }
    return std::nullopt;
}

// False for four fields of the group that shows only the list's keys. Their help is the list's own
// line, so it can stay when the focus leaves them; after any other control it has to be cleared.
bool BorraAyudaAlSalirDOS(const QString& control)
{
    static const QStringList claves{QStringLiteral("txtParNumOrd"), QStringLiteral("txtParNumImp"),
                                    QStringLiteral("txtParNumPa"), QStringLiteral("txtParNumPac")};
    return !claves.contains(control);
}

}  // namespace Declaracion
