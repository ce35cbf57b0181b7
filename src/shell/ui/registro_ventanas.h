#pragma once

#include <QList>

class QWidget;
class Prompter;
class cClaseDatosADO;
struct tSesion;
namespace Funciones {
class UiSesion;
}

// The windows of the subsystems that start-up and log-on deal with; the shell reaches them through here only.
namespace VentanasRegistradas {

// Loaded at start-up and kept hidden, so that they open at once later.
QList<QWidget*> CargaOcultas(cClaseDatosADO& datos, QWidget* principal);
// A new session, perhaps over another database: loaded windows read their lists again at their next showing, and
// what a remittance run stopped before its file took its final name left is put right.
void NuevaSesion(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter);

// The restore started by the switch before any database is open: the backup window in restore mode, under the
// exclusive mark of the database folder. True when afterwards a database is open and a user logged on.
bool Restaura(Funciones::UiSesion& ui);

}  // namespace VentanasRegistradas
