#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
struct tSesion;

// The rules of the window that remits incidence sheets: its list and parameters, what a selection may hold.
namespace RemesarIncidencias {

inline const QString kConsultaRemesarFichas = QStringLiteral("[Mantenimiento de remesar incidencias]");
inline constexpr int kMaximoFichas = 200;

// The list's parameters: the province's code ("00" for every province), whether remitted sheets are listed too,
// and the entity codes the user may see.
Error ParametrosListaFichas(cClaseDatosADO& datos, const tSesion& sesion, const QString& provincia, bool remesadas);
// The code of the province of that name; "00" for "TODAS", none or a name no province has.
QString CodigoProvinciaFichas(cClaseDatosADO& datos, const QString& nombre, Error& error);
// "<n> fichas de incidencias"
QString TextoFichas(int filas);

// The columns of the list, in the query's order.
enum ColumnaRemesarFicha {
    kFicCifNif,
    kFicSolicitante,
    kFicNumero,
    kFicTipo,
    kFicEstado,
    kFicRemesa,
    kFicProvincia,
    kFicFecMod,
    kFicFecImp,
    kFicFecRem,
    kColumnasRemesarFicha
};
// The rows as the grid shows them: the state by its name, the province by its name, the dates as dates.
void PreparaFilasFichas(Funciones::RowArray& filas, int numFilas, const QHash<QString, QString>& provincias);

// A row of the list as the selection rules read it.
struct FilaRemesarFicha {
    QString cifNif;
    QString provincia;
    QString tipo;
};
QList<FilaRemesarFicha> FilasSeleccionFichas(const Funciones::RowArray& filas, int numFilas);

// The selection after its check: more than 200 sheets warns and takes the current row out (a gesture that went
// further keeps the first 200 as the grid shows them, ordenGrid, or in the rows' order when it is empty); then one
// sheet per applicant, one province and one type of sheet, each rule that finds a clash dropping the later row of
// each clashing pair, warning once and taking the current row out, the check running again on what remains.
// seleccion is in the order the rows were selected.
QList<int> CompruebaSeleccionFichas(const QList<FilaRemesarFicha>& filas, QList<int> seleccion, int actual,
                                    Prompter& prompter, const QList<int>& ordenGrid = {});

}  // namespace RemesarIncidencias
