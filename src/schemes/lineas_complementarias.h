#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "schemes/guardar_complementaria.h"
#include "shell/text/error.h"
#include "shell/text/row_editor.h"

class cClaseDatosADO;

// The in-memory line grids of the scheme windows (tobacco and sugar contracts): the lines are read from the window's
// named query, edited in a RowEditor and written back whole by the save.
namespace Complementarias {

// The application's lines as the named query gives them ([CIFNIF] and [Solicitud] written first), row by row.
QList<QVariantList> LeeLineas(cClaseDatosADO& datos, const QString& consulta, const QString& cifNif, int solicitud,
                              Error& error);

// Saving replaces the application's lines of the table whose fields begin with prefijo ("FCTR": FCTRCIFNIF,
// FCTRCODSOL, FCTRNUMORD): one statement deletes them, then the rows are inserted in grid order with the order field
// numbered from 1. Meant for the frame's writes, inside its transaction.
[[nodiscard]] Error ReemplazaLineas(cClaseDatosADO& datos, const QString& tabla, const QString& prefijo,
                                    const QString& cifNif, int solicitud, const QList<QVariantMap>& filas);

// The delete of one stored line of such a table by its order number, at once (the tobacco and sugar contracts): a
// line that is not stored (never saved) is left alone and guardada answers false; a stored one goes through the
// frame, refused on a closed application, deleted and stamped by the window's crops.
Guardado BorraLinea(cClaseDatosADO& datos, Prompter& prompter, const QString& tabla, const QString& prefijo,
                    const QString& cifNif, int solicitud, const QVariant& numero, const QStringList& cultivos,
                    bool& guardada);

// After a save the lines are stored in grid order numbered from 1: the grid's order numbers (column) follow.
void NumeraLineas(RowEditor& editor, int columna);

// The row check of an in-memory line grid. The window's own check runs first and its refusal stops. Then, while
// preguntar answers true (the window is modified and not saving), the unsaved-changes question is asked (confirma):
// Yes gives the window's changes up (descarta: the window leaves the adding mode, is set unchanged and reads its lines
// again, after the check has returned) and accepts; No refuses the row.
RowEditor::RowCheck ComprobacionLinea(RowEditor::RowCheck propia, std::function<bool()> preguntar,
                                      std::function<bool()> confirma, std::function<void()> descarta);

}  // namespace Complementarias
