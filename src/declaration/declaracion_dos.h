#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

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
    NumOrd, Imp, NumPa, SubPar, SupPa, Ag, Cp, Producto, CodMun, Poligono, Par, Recinto, SecReg, SupSig, SupSem,
    Forestacion, PasCom, Amb1, Amb2, Zmzd, Anchura, MedidasPdr, CodVar, Variedad, Ayu2078, Usada, Libre, CuadroAsr,
    UsadaAgricola, LibreAgricola, Completar, ImpresoOriginal, ParcelaOriginal, Ord, NumAlm, NumPis, NumAlg, NumAve,
    NumNog, LinAyu, Modifi, AltMod, NumAlmSig, NumPisSig, NumAlgSig, NumAveSig, NumNogSig, NumCasSig, AleSig, Aparce,
    ForNumExp, ForCodEsp, ForParEsp, ForDenSid, ForSiePla, ForTitExp, ForActExp, NifSub, PacSupSub, Semilla,
    Implantacion, Eliminacion, TipCam, Poda, Cap, Autoev, SupSol, Total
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
    bool cambiada = false;       // the editor holds unsaved changes
    bool parcelasGuardadas = false;  // the application has parcels in the database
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

// Declared CAP of the editor's coefficients.
double CapDeclaradoDOS(double cap, double autoev);

// HabilitaCampos: the boxes and frames that follow the crop, form and aid lines. Unchecks and empties what becomes
// disabled.
struct CamposHabilitados {
    bool pastosComun = false;
    bool aparceria = false;
    bool cascara = false;
};
CamposHabilitados HabilitaCamposDOS(LineaEditor& e);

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
bool ParcelaACompletarDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                          const QList<LineaLista>& lineas, LineaEditor& e, qint64& orden, Error& error);

// Deletes one line (ID_Borrar): in a modification only the lines of parcels added in it; asks first. The parcel goes
// with its last line; the applicant's enclosures of the SIGPAC parcel go when no line of any of the applicant's
// applications is left on them; the application is stamped as changed. False when refused, not confirmed or failed
// (reported).
bool BorraLineaDOS(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                   const QVariantList& fila, const QDate& hoy = QDate::currentDate());

// RenumeraOrden: the parcels' entry orders 1, 2, 3 ... in the list's order, without gaps.
[[nodiscard]] Error RenumeraOrden(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

}  // namespace Declaracion
