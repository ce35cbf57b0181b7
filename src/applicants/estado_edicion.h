#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "shell/text/tool_state.h"

// The tabs of the applicant window and what its toolbar offers on each: the rules the window applies, kept apart
// from the widgets.
namespace Solicitantes {

// Tabs of vstSolicitantes.
enum Pestana : int {
    kGeneral = 0,
    kDetalles = 1,
    kRecintos = 2,
    kExplotaciones = 3,
    kCrotales = 4,
    kDer = 5,
    kDerechosRPU = 6,
};
inline constexpr int kNumPestanas = 7;

// Captions of the tabs, in their order.
const QList<QString>& TitulosPestanas();

// Editing states of the window.
enum class Modo { Navegando = 0, Editando = 1, Guardado = 2 };

// The tools EstadoEdicion enables and disables, in the order it does so. filas is the row count of the tab's grid
// (the applicant list on tabs 0 and 1, the entitlements on tabs 5 and 6); nuevo is the new-record flag.
ToolStates EstadoEdicion(Modo modo, int pestana, int filas, bool nuevo);

// Name, first surname and second surname, each right-trimmed, joined by blanks, the whole trimmed.
QString NombreSolicitante(const QVariant& nombre, const QVariant& apellido1, const QVariant& apellido2);
// name + ": " + the count of a detail tab's rows (tabs 2 to 6): "ANA GIL: 1 recinto", "ANA GIL: 3 Explotaciones".
QString TextoCuenta(const QString& nombre, int filas, Pestana pestana);
// "1 solicitante", "3 solicitantes"
QString TextoSolicitantes(int filas);

// The navigation tools' rule of the shell.
using Funciones::EsNavegacion;
using Funciones::MoverRegistro;

}  // namespace Solicitantes
