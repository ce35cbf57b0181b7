#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "declaration/guardar_declaracion.h"
#include "shell/text/error.h"
#include "shell/text/tool_state.h"

class Prompter;
class cClaseDatosADO;

namespace Funciones {
struct RecintoSigpac;
}

// The MS-DOS-style declaration window's rules without its widgets: its list of lines, its tools, the line editor's
// field rules, the new line that completes a parcel, the delete of a line and the entry order.
namespace Declaracion {

// The entries of the editor's lists, in order; the stored value is the entry's first character (the width: the
// digit before ":", the pruning residues: the position + 1).
const QStringList& EntradasSecReg();
const QStringList& EntradasSemilla();
const QStringList& EntradasImplantacion();
const QStringList& EntradasEliminacion();
const QStringList& EntradasAnchura();
const QStringList& EntradasPoda();
// The entry of a stored value; -1 when none.
int EntradaDeValor(const QStringList& entradas, const QString& valor);

// One column of the window's list, in the order of "[Declaración de superficies DOS]".
struct ColumnaDOS {
    QString clave;
    QString titulo;
    bool visible = true;
    QString formato;       // "##,##0.00" for the areas
    bool casilla = false;  // shown as a check box
};
const QList<ColumnaDOS>& ColumnasListaDOS();
// Positions (0-based) of the columns the rules read.
namespace ColDOS {
enum : int {
    NumOrd,
    Imp,
    NumPa,
    SubPar,
    SupPa,
    Ag,
    Cp,
    Producto,
    CodMun,
    Poligono,
    Par,
    Recinto,
    SecReg,
    SupSig,
    SupSem,
    Forestacion,
    PasCom,
    Amb1,
    Amb2,
    Zmzd,
    Anchura,
    MedidasPdr,
    CodVar,
    Variedad,
    Ayu2078,
    Usada,
    Libre,
    CuadroAsr,
    UsadaAgricola,
    LibreAgricola,
    Completar,
    ImpresoOriginal,
    ParcelaOriginal,
    Ord,
    NumAlm,
    NumPis,
    NumAlg,
    NumAve,
    NumNog,
    LinAyu,
    Modifi,
    AltMod,
    NumAlmSig,
    NumPisSig,
    NumAlgSig,
    NumAveSig,
    NumNogSig,
    NumCasSig,
    AleSig,
    Aparce,
    ForNumExp,
    ForCodEsp,
    ForParEsp,
    ForDenSid,
    ForSiePla,
    ForTitExp,
    ForActExp,
    NifSub,
    PacSupSub,
    Semilla,
    Implantacion,
    Eliminacion,
    TipCam,
    Poda,
    Cap,
    Autoev,
    SupSol,
    Total
};
}
// Index of a column by its key; -1 when none.
int ColumnaListaDOS(const QString& clave);

// The window's list: the query's rows (in entry order, then line number) and the same lines as the save reads them.
struct ListaDOS {
    QList<QVariantList> filas;
    QList<LineaLista> lineas;
};
[[nodiscard]] Error CargaListaDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, ListaDOS& lista);

// What a row shows in a column: the entry order only on the parcel's first line.
QVariant ValorListaDOS(const QVariantList& fila, int columna);

// Whether the application has parcels in the database ("[Parcelas agricolas PAC]").
bool TieneParcelasDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// What a calculator tool gives the window it opens: the applicant and the application (its number as text) and, by
// tool, the list's whole table with its column keys ("ID_ASR") or the current row's enclosure and S/R
// ("ID_CalculoDeRetiradayBarbecho", "ID_DistribucionCatastral"). `fila` -1: no current row, whose values are empty.
QVariantMap PropiedadesCalculadoraDOS(const QString& herramienta, const QString& cifNif, const QString& nombre,
                                      int solicitud, const QList<QVariantList>& filas, int fila);

// The next line number of a parcel among the listed lines; 1 when it has none.
int SiguienteLineaDOS(const QList<LineaLista>& lineas, int impreso, int numero);

// What the tool rule needs to know of the window.
struct EstadoDOS {
    bool hayFilas = false;
    bool insertando = false;
    bool cambiada = false;           // the editor holds unsaved changes
    bool parcelasGuardadas = false;  // the application has parcels in the database
    bool cerrada = false;            // the application is closed: nothing that writes is offered
};
// EstadoBotones: mode 0 browsing, 1 line changed, 2 line saved or abandoned. Mode 1 and 2 also set `cambiada`.
ToolStates EstadoBotonesDOS(int modo, EstadoDOS& estado);

// The crops whose fallow has no irrigated form (both declaration windows).
bool EsBarbechoSoloSecano(const QString& codPrd);

// The S/R rule of the line editor: the entry (0 "S", 1 "R") the line keeps, with the error shown when it was
// corrected; an empty crop or entry says nothing.
struct SecRegCorregido {
    int secReg = -1;
    QString error;
};
SecRegCorregido CorrigeSecRegDOS(const QString& codPrd, int secReg);

// The sown area proposed on entering an empty sown-area field: the smaller free area.
double PropuestaSupSembrada(double libreParcela, double libreRecinto);

// The refusal of a known crop left in the line editor: a complementary sugar-beet application takes beet alone.
// Empty when it is accepted.
QString CompruebaCultivoDOS(const QString& codPrd, bool complementariaRemolacha);

// The refusal of a subrogated area greater than the parcel's; empty when it is accepted.
QString CompruebaSupSubrogadaDOS(double supSub, double supParcela);

// The parcel-area rule: empty when accepted, otherwise the error.
QString CompruebaSupParcelaDOS(double supParcela, double libreParcela, double supSem);

// A typed change of one part of the enclosure's reference. Changing the enclosure number forgets the enclosure's
// values (area 0), so that SIGPAC's are taken again; the other parts keep them.
enum class ParteRecinto { Provincia, Municipio, Poligono, Parcela, Recinto };
void CambiaParteRecinto(LineaEditor& e, ParteRecinto parte);

// The SIGPAC pre-fill of the line: when its enclosure area is 0 and SIGPAC has the enclosure with an area, the
// enclosure's area, tree counts, CAP and review coefficient, and the same tree counts as the line's declared ones.
// True when the line took them.
bool TomaValoresSigpac(LineaEditor& e, const Funciones::RecintoSigpac& r);

// Declared CAP of the editor's coefficients, as the whole percentage the field shows (rounded, so that 0.29 x 100
// gives 29).
qint64 CapDeclaradoDOS(double cap, double autoev);

// HabilitaCampos: the boxes and frames that follow the crop, form and aid lines. Unchecks and empties what becomes
// disabled.
struct CamposHabilitados {
    bool pastosComun = false;
    bool aparceria = false;
    bool cascara = false;
};
CamposHabilitados HabilitaCamposDOS(LineaEditor& e);

// The line's crop was chosen: a crop without a choice of varieties takes its only one (none shown for "..."), with
// its name; `aElegir` says that the variety takes input.
struct VariedadLinea {
    bool aElegir = false;
    QString nombre;
};
[[nodiscard]] Error VariedadDelCultivoDOS(cClaseDatosADO& datos, LineaEditor& e, VariedadLinea& variedad);

// A typed or picked change of the crop empties the variety and the aid lines; one of the variety, the aid lines.
void CambiaCultivoDOS(LineaEditor& e);
void CambiaVariedadDOS(LineaEditor& e);

// A change of the aid lines: the common-pasture box only with "O" on crops 059, 060 and 063, the pruning-residue list
// only with "G"; what is not allowed is emptied.
struct LineasAyudaHabilitan {
    bool pastosComun = false;
    bool poda = false;
};
LineasAyudaHabilitan CambiaLineasAyudaDOS(LineaEditor& e);

// F9: the editor's fields (by control name) and the values they take from the copy of the last written line; empty
// when the field has no such rule or there is no copy.
QHash<QString, QVariant> RepiteUltimaLinea(const QString& control, const QVariantList& copia);

// The row the editor's line becomes in the list (RefrescaParcelas add or update): the editor's values over `fila`
// (columns the editor does not hold keep their values). `nombres` gives the crop's and variety's names.
QVariantList FilaDesdeEditor(const LineaEditor& e, qint64 orden, const QString& nombreCultivo,
                             const QString& nombreVariedad, QVariantList fila);

// The editor's line from a list row (MuestraLinea), with the row's entry order.
LineaEditor EditorDesdeFila(const QVariantList& fila);

// The crop of the line: its name and form (FPRDIMPRES); `existe` false when M00PRD has no such crop.
struct CultivoDOS {
    bool existe = false;
    QString nombre;
    int impreso = 0;  // 0 for a null form
};
CultivoDOS LeeCultivoDOS(cClaseDatosADO& datos, const QString& codPrd, Error& error);
// CalculaImpreso: the form and ASR list of the editor's line. No crop, or a form 1 crop without S/R, leaves both
// empty; a crop without a form gives form 0 and list "0"; sugar beet in a complementary sugar-beet application is
// form 7. A line that moves to another form, or a new parcel that has no number yet, takes the next parcel number
// of that form.
struct ImpresoLinea {
    bool vacio = true;
    int impreso = 0;
    int numero = 0;
    QString cuadroAsr;
};
ImpresoLinea CalculaImpresoDOS(cClaseDatosADO& datos, const LineaEditor& e, bool complementariaRemolacha,
                               bool modificacion, const QString& cifNif, int solicitud, Error& error);

// The first parcel of the application whose lines sow less than its area (by more than 0.001 ha), as a new line of
// it: the parcel's data, its missing area as the free parcel area and the next line number. False when none.
bool ParcelaACompletarDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QList<LineaLista>& lineas,
                          LineaEditor& e, qint64& orden, Error& error);

// Deletes one line (ID_Borrar): in a modification only the lines of parcels added in it; asks first. The parcel goes
// with its last line; the applicant's enclosures of the SIGPAC parcel go when no line of any of the applicant's
// applications is left on them; the application is stamped as changed. False when refused, not confirmed or failed
// (reported). With the window's reading, the line's parcel is checked against it inside the transaction and the line
// must still have its number (another workstation changed or renumbered them meanwhile: refused with 9001, nothing
// deleted); the reading follows the delete.
bool BorraLineaDOS(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                   const QVariantList& fila, const QDate& hoy = QDate::currentDate(),
                   LecturaDeclaracion* leida = nullptr);

// RenumeraOrden: the parcels' entry orders 1, 2, 3 ... in the list's order, without gaps.
[[nodiscard]] Error RenumeraOrden(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// F4 in a code field of the editor: the look-up list, its parameter and the controls that take the picked row's
// columns (second, first, third, fourth; empty: none). `previo` names the code field whose check must pass before
// the list opens. The municipality picked from the list of every province comes as its INE code.
struct BusquedaCampo {
    QString lista;
    QString parametro;
    QString valor;
    QString previo;
    QStringList controles;
    bool municipioIne = false;
};
// Nothing for a field without a look-up.
std::optional<BusquedaCampo> BusquedaCampoDOS(const QString& control, const LineaEditor& e);

// What the editor's dialogs are given and give back: the window opens frmLineaAyuda, frmTipoCambio and
// frmLineaAgroambiental, tests answer with scripts.
struct PeticionLineasAyudaDOS {
    QString permitidas;
    QString lineas;
    QString producto;
    QString variedad;
    QString texto;
    bool complementariaRemolacha = false;
};
struct PeticionAgroambientalDOS {
    QString lineas;
    QString producto;
    QString variedad;
    QString texto;
    QString ayu2078;  // given only when opened by the key
    bool porTecla = false;
};
struct RespuestaAgroambientalDOS {
    QString lineas;
    QString ayu2078;
};
struct RespuestaLineasAyudaDOS {
    QString lineas;
    bool escape = false;  // left with Esc or the close box rather than with its tools
};
class DialogosLineaDOS {
public:
    virtual ~DialogosLineaDOS() = default;
    virtual RespuestaLineasAyudaDOS LineasAyuda(const PeticionLineasAyudaDOS& p) = 0;
    virtual QString TipoCambio(const QString& tipCam, const QString& texto) = 0;
    virtual RespuestaAgroambientalDOS Agroambiental(const PeticionAgroambientalDOS& p) = 0;
};

// " Parcela agrícola " + parcel number, and "   " + the crop's name when one is given.
QString TextoParcelaDOS(int numero, const QString& nombreCultivo = {});

// AbreLineasAyuda: the letters the line takes, nothing when they stay as they are. The dialog is shown when the
// crop admits more than one letter (`mostrado`; `escape` when it was left with Esc); a single letter is taken
// without it.
std::optional<QString> AbreLineasAyudaDOS(cClaseDatosADO& datos, DialogosLineaDOS& dialogos, const LineaEditor& e,
                                          const QString& nombreCultivo, bool complementariaRemolacha, bool& mostrado,
                                          Error& error, bool* escape = nullptr);
// AbreTipoCambio: the change letters the line takes, nothing when unchanged.
std::optional<QString> AbreTipoCambioDOS(DialogosLineaDOS& dialogos, const LineaEditor& e);

// The agri-environmental dialog over the line. Opened by the key it is also given the 2078/92 field and a change of
// that counts; opened by the box only a change of the lines string does. On a change the sub-measures and zone
// come from the string; the 2078/92 field always takes the dialog's.
struct AgroambientalDOS {
    bool cambiada = false;
    QString medida1, medida2, zona, ayu2078;
};
// `nombreCultivo` is empty when the crop has no M00PRD row.
AgroambientalDOS AbreAgroambientalDOS(DialogosLineaDOS& dialogos, const LineaEditor& e, const QString& nombreCultivo,
                                      bool porTecla);

// The refusal of the agri-environment box on a parcel whose province is not of the region; empty when accepted (an
// empty province is accepted).
QString RechazoAgroambientalDOS(const QString& provincia);

// Which fields of the agri-environment frame take input after its box is clicked or a dialog has answered. The
// width, establishment and elimination lists are only ever enabled with the box checked: nothing there means
// that list keeps its state.
struct CamposAgroambientalesDOS {
    bool medidas = false;      // sub-measures, zone, 2078/92 field and its label
    bool subrogacion = false;  // holder list and subrogated area
    std::optional<bool> anchura, implantacion, eliminacion;
};
// The box's rule over the line (e.medAmb): unchecked empties the measures, holder, subrogated area and the three
// lists; checked empties the holder and area when the measures admit no subrogation.
CamposAgroambientalesDOS CasillaAgroambientalDOS(LineaEditor& e);
// The holder and subrogated area follow the sub-measures: emptied when they admit no subrogation. True when enabled.
bool SubrogacionDOS(LineaEditor& e);

// The CAP and review coefficient after the allegation box is clicked: without allegation the CAP is the SIGPAC one
// (when there is SIGPAC data) and cannot be typed; the coefficient takes input with an allegation or on a pasture
// land use, and is 0 otherwise. The declared CAP follows.
struct CoeficientesDOS {
    bool cap = false;
    bool autoev = false;
};
CoeficientesDOS ClicAlegacionDOS(LineaEditor& e, std::optional<double> capSigpac, const QString& usoSigpac);

// The help line while a control has the focus: the window's keys and the field's help text, the keys alone (key
// fields and the list) or the help text alone. Nothing for a control without such a rule.
std::optional<QString> LineaAyudaDOS(const QString& control);
// Leaving any field of the editor but the key fields clears the help line.
bool BorraAyudaAlSalirDOS(const QString& control);
// The help line shown while the list has the focus.
const QString& AyudaListaDOS();

}  // namespace Declaracion
