#pragma once

#include <QString>
#include <QVariant>

#include "declaration/referencia_cultivo.h"
#include "incidences/lineas_ficha.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The save of an incidence sheet: the header on the tab "Detalles", the registration date of a remitted sheet,
// and one line with its proposal on the line tabs, each line in one transaction with the header's state, date and
// type. Every question is asked before the transaction opens.
namespace Incidencias {

// The sheet the window works on.
struct FichaEnCurso {
    QString cifNif;
    int numero = 0;          // 0 while a new sheet is not saved yet
    bool nuevo = false;      // insert mode: a new sheet, line or proposal not saved yet
    QString provinciaNueva;  // what a new sheet is created with
    QVariant validacionNueva;
    QVariant sello;  // the sheet row's Fecha_Modificacion as last read or written
};

enum class ResultadoGuardar { Guardado, Parado, Fallido };

inline const QString kFilaSinValores = QStringLiteral("No ha introducido ningún valor en la fila\r\n¿Desea continuar?");
inline const QString kOtroRecinto =
    QStringLiteral("El recinto propuesto no es el mismo que el actual.\r\n¿Desea continuar?");
inline const QString kFechaIncorrecta = QStringLiteral("Formato de fecha incorrecto");
inline const QString kProcedimientoGuardar = QStringLiteral("Guardar");

// ---- Values as the save writes them
// The variety code of a saved line from its "CodVar" and "Tiene variedad": the text stays while the line has a
// variety (Null or true); otherwise the code of the crop's one variety row when its table holds only one, else
// "...", or "000" for a surface proposal (listaCero) of one of the crops whose no-variety code that is.
QString VariedadGuardada(const QVariant& codVar, const QVariant& tieneVariedad, const QString& producto,
                         const Declaracion::VariedadesCultivo& variedades, bool listaCero);
// Whether a surface proposal of the crop without a variety is stored with the variety "000" (else "...").
bool VariedadCeroFicha(const QString& producto);
// An area rounded half up to two decimals, 0 when empty.
double AreaGuardada(const QVariant& valor);

// No cell of the line shown in the grid, from column desde to hasta, holds a value (a check box counts when ticked).
bool LineaSinValores(RejillaFicha rejilla, const FilaLinea& linea, int desde, int hasta);
// The proposal's enclosure is given and differs, as numbers, from the current data's.
bool OtroRecinto(RejillaFicha actual, const FilaLinea& lineaActual, RejillaFicha propuestas,
                 const FilaLinea& propuesta);

// ---- The saves. Unexpected errors go to the error path under "Guardar" and give Fallido; a question answered
// with anything but Yes gives Parado, nothing written.
// Tab "Detalles": a new sheet takes the applicant's next number inside the transaction that inserts it; an
// existing one is updated against the stamp read. State 0 and today's date either way.
ResultadoGuardar GuardaDetalles(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha,
                                const QString& alegaciones, const QString& documentos);
// The registration date alone (empty text: none).
ResultadoGuardar GuardaFechaRegistro(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha,
                                     const QString& fecha);
// Tabs "Superficies" (actual: Actual) and "Cáscara" (CasActual): the current data when the sheet lacks it and the
// proposal, inserted in insert mode with the incidence's next order number (written into its "Orden") or updated.
ResultadoGuardar GuardaSuperficie(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha, RejillaFicha actual,
                                  const FilaLinea& lineaActual, FilaLinea& propuesta);
// Tabs "Ganadería" and "Otros datos": the line, inserted in insert mode or updated.
ResultadoGuardar GuardaLinea(cClaseDatosADO& datos, Prompter& prompter, FichaEnCurso& ficha, RejillaFicha rejilla,
                             const FilaLinea& linea);

}  // namespace Incidencias
