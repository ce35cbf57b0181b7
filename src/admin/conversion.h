#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Prompter;
class cClaseDatosADO;

// The incidence field conversion table M00INC: for an incidence code, which diagnostic field fills which field of
// the incidence sheet. A row is identified by its Id; its key is code + diagnostic field + crop mark (Null and
// empty alike), which this program keeps unique.
namespace Administracion {

inline const QString kTablaConversion = QStringLiteral("M00INC");
inline const QString kVentanaConversion = QStringLiteral("frmConversion");

// The sheet fields the window offers, in order.
const QStringList& CamposFicha();
// The diagnostic fields: the columns of D00INC, in table order.
QStringList CamposDiagnostico(cClaseDatosADO& datos);
// The entries of a list: the names and, after them, a stored name that is not among them (so that saving the row
// untouched keeps it).
QStringList EntradasLista(const QStringList& nombres, const QString& guardado);

struct FilaConversion {
    qint64 id = 0;  // 0: a new row
    qint64 codigo = 0;
    QString campoDbf;  // empty when none
    QString campoMdb;
    QVariant cultivo;  // the crop mark, kept as it is; a new row gets it empty
    QVariant sello;    // the row's stamp when read
};

// The row of that Id; hay false when it is gone. Errors go to the error path ("CargaDatos").
bool LeeConversion(cClaseDatosADO& datos, Prompter& prompter, qint64 id, FilaConversion& fila, bool& hay);
inline const QString kRegistroNoExiste = QStringLiteral("Ese registro ya no existe");

// Inserts (id 0; the new Id is left in fila) or updates the row read, in one transaction after looking the key up:
// a key another row holds is refused as a duplicate (3022) and nothing is written. Refusals and errors go to the
// error path under "Guardar"; true when saved.
bool GuardaConversion(cClaseDatosADO& datos, Prompter& prompter, FilaConversion& fila);

// The delete of the grid's row, after the question.
bool BorraConversion(cClaseDatosADO& datos, Prompter& prompter, qint64 id);

}  // namespace Administracion
