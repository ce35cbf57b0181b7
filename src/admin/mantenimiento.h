#pragma once

#include <QString>
#include <functional>
#include <QVariantList>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// What the maintenance windows of the office's own tables (users, workstations) share: codes of four digits, the
// uniqueness of a code, and the delete of the grid's row.
namespace Administracion {

// The typed digits left-padded with "0" to four characters; an empty box stays empty.
QString RellenaCodigo(const QString& tecleado);

// Whether another row than the one being edited (codigoLeido; empty for a new row) holds the value in the column.
// Letter case counts unless sinMayusculas.
Error ExisteOtro(cClaseDatosADO& datos, const QString& tabla, const QString& columna, const QString& valor,
                 const QString& columnaCodigo, const QString& codigoLeido, bool& existe, bool sinMayusculas = false);

// The delete of the grid's row once its own rules allow it: the question (No by default), the row read again by
// its code ("El registro ha sido borrado por otro usuario" when gone) and deleted in a transaction, with what goes
// with it (conLaFila), if anything. True when the row was deleted; a refused delete (a connected user locks it) goes
// to the error path under the window's name.
bool BorraFila(cClaseDatosADO& datos, Prompter& prompter, const QString& tabla, const QString& columnaCodigo,
               const QString& codigo, const QString& ventana, const std::function<Error()>& conLaFila = {});

// The folder of a chosen file: what the workstation and campaign-data boxes keep.
QString CarpetaDeFichero(const QString& fichero);

// "<n> registros"
QString TextoRegistros(int filas);

inline const QString kPreguntaBorrar = QStringLiteral("¿ Está seguro de que desea borrar este registro ?");
inline const QString kBorradoPorOtro = QStringLiteral("El registro ha sido borrado por otro usuario");

}  // namespace Administracion
