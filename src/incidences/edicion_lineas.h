#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "incidences/lineas_ficha.h"
#include "shell/text/error.h"
#include "shell/text/row_editor.h"

class Prompter;
class cClaseDatosADO;

// The editing rules of the sheet's line grids without widgets: what a proposal cell accepts, what a taken value
// derives, the aid letters a crop allows, the keys typed and the livestock checks.
namespace Incidencias {

inline const QString kValorNoNumerico = QStringLiteral("Debe introducir un valor numérico");
inline const QString kSuperficieAgricolaNegativa = QStringLiteral("La superficie agrícola debe ser positiva");
inline const QString kSuperficieCatastralNegativa = QStringLiteral("La superficie catastral debe ser positiva");
inline const QString kCodigoInexistente = QStringLiteral("Código inexistente");
inline const QString kSinBarbechoRegadio = QStringLiteral("No existe barbecho de regadío");
inline const QString kSinArrozSecano = QStringLiteral("No existe arroz de secano");
inline const QString kProvinciaInexistente = QStringLiteral("Código de provincia inexistente");
inline const QString kMunicipioInexistente = QStringLiteral("Código de municipio inexistente");
inline const QString kAntesCultivo = QStringLiteral("Antes debe especificar el cultivo");

// The checks of a proposal cell (jgrPropuesta, jgrCasPropuesto) before its value is taken.
struct ComprobacionPropuesta {
    QVariant valor;                  // what the cell takes: the codes padded with zeros
    std::optional<Refusal> rechazo;  // set: the value is refused
    QString aviso;                   // shown (error icon) before the value is taken
};
[[nodiscard]] Error CompruebaPropuesta(cClaseDatosADO& datos, Prompter* prompter, RejillaFicha rejilla,
                                       const FilaLinea& fila, const QString& clave, const QVariant& valor,
                                       ComprobacionPropuesta& resultado);

// What a value taken in a proposal cell derives in its row. variedades: the crop changed, its variety list is due.
[[nodiscard]] Error DerivaPropuesta(cClaseDatosADO& datos, RejillaFicha rejilla, const QString& cifNif, FilaLinea& fila,
                                    const QString& clave, bool& variedades);

// Whether an edit of the cell may start: the variety and aid-line cells want a crop first; the municipality a
// province. mensaje: said to the user.
bool EmpiezaEdicionPropuesta(RejillaFicha rejilla, const FilaLinea& fila, const QString& clave, QString& mensaje);

// The aid letters a crop allows (those of its variety when the crop has varieties and the variety is one of
// them), and the crop's name (" " for an unknown crop).
[[nodiscard]] Error LetrasLineaAyuda(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                                     QString& letras, QString& nombre);
// What the aid-line cell does with the letters allowed: none, nothing; one, takes it; more, the dialog.
enum class EdicionLineaAyuda { Nada, UnaLetra, Dialogo };
EdicionLineaAyuda ModoLineaAyuda(const QString& letras);

// A key typed in a proposal grid: "." and Enter become ","; anything else upper case.
QChar TeclaPropuesta(QChar tecla);
// A key pressed in a proposal grid (a Qt::Key), in a column that takes typing or not, while a cell is edited or
// not: left to the grid, taken, or taken and typed as ",".
enum class AccionTecla { Rejilla, Tomada, Coma };
AccionTecla TeclaAbajoPropuesta(int tecla, bool editable, bool editando);

// A new current row of a current-data grid (jgrActual, jgrCasActual) with its proposal grid of `propuestas` rows:
// what the window does. With changes pending the unsaved-changes question comes first (descartar: its answer was
// Yes); No goes back and keeps the changes. Yes drops the changes: in insert mode the pending proposal was the last
// row of the proposal grid, and when it was its only row the current-data row that was left (a line not saved yet)
// goes too and the row chosen stays current; outside insert mode the grid goes back to the row left. Then the
// proposals of the row that is current are read again from the database.
struct CambioFilaActual {
    bool vuelve = false;       // back to the row left
    bool quitaActual = false;  // the row left goes
    bool cargaPropuestas = false;
    bool limpia = false;  // changes and insert mode dropped
};
CambioFilaActual DecideCambioFilaActual(bool cambios, bool descartar, bool nuevo, int propuestas);

// The checks of a livestock cell by its key; messages shown through the prompter. False: refused.
[[nodiscard]] Error CompruebaGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& clave,
                                       const QVariant& valor, bool& aceptado);
// Which livestock columns take typing: the proposed holding code alone for a line without current ear tag.
bool EditableGanaderia(const QString& clave, const QString& crotalActual);

// The registration date when the field is left: empty or a date passes.
bool FechaRegistroValida(const QString& texto);

}  // namespace Incidencias
