#pragma once

#include <QString>
#include <QVariant>

#include "incidences/lineas_ficha.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The deletes of the sheet window without widgets: a whole sheet, a correction (a proposal of a surface or nut
// incidence) and a livestock or other line. Each runs in one transaction, so that a failure leaves every row as it
// was.
namespace Incidencias {

inline const QString kFichaBorradaPorOtro =
    QStringLiteral("Esa ficha ya no existe porque ha sido borrada por otro usuario");
inline const QString kPreguntaBorrarFicha = QStringLiteral("¿ Está seguro de que desea borrar esta ficha ?");
inline const QString kPreguntaBorrarCorreccion = QStringLiteral("¿Está seguro de que desea borrar esa correción?");
inline const QString kFichaCerrada = QStringLiteral("La ficha está cerrada");

// A sheet from state 2 on takes no change to its lines.
bool FichaCerrada(const QVariant& estado);

[[nodiscard]] Error ExisteFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, bool& existe);
// The sheet's header and all its lines; borrada false when the header was already gone (nothing is deleted then).
[[nodiscard]] Error BorraFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, bool& borrada);

// A line of the sheet to delete: a proposal (rejilla Propuesta or CasPropuesto, with its order), or a livestock or
// other line.
struct LineaABorrar {
    RejillaFicha rejilla = RejillaFicha::Propuesta;
    QString cifNif;
    int numero = 0;
    QVariant numVal, numDia;   // the incidence
    QVariant orden;            // of a proposal
    bool enLista = false;      // the diagnostic list shows the incidence
    bool ultima = false;       // the proposal is the only row of its grid
    QVariant validacionLista;  // of the diagnostic list's current row, for the sheet's type
};
struct LineaBorrada {
    bool encontrada = false;   // the line's row was there and is deleted
    bool quitaLinea = false;   // the grid drops the line (the list shows the incidence)
    bool quitaActual = false;  // the current data went with the last proposal: its grid row goes too
};
// Deletes the line and, for the last proposal of an incidence the list shows, its current data; then revises the
// sheet's type. A line already gone deletes nothing else.
[[nodiscard]] Error BorraLineaFicha(cClaseDatosADO& datos, const LineaABorrar& linea, LineaBorrada& resultado);

}  // namespace Incidencias
