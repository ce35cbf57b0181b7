#pragma once

#include <QString>
#include <functional>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
struct tSesion;

// What the list windows of the print, remittance and incidence runs share besides their widgets.
namespace Funciones {

// The search over every applicant that the lists offer.
inline const QString kBusquedaSolicitantes = QStringLiteral(
    "SELECT [FSOLAPELL1] || ' ' || [FSOLAPELL2] || ' ' || [FSOLNOMBRE] AS Solicitante, D00SOL.FSOLCIFNIF AS [CIF/NIF] "
    "FROM D00SOL");

// "%" for an administrator, otherwise five "_" and the user's code: ordinary users see the applicants of entity
// codes that end in it.
QString CodigoEntidadUsuario(const tSesion& sesion);

// "<n> Solicitudes"
QString TextoSolicitudes(int filas);

// The applicant's name for his notes: first surname, second surname and name, each trimmed on the right, joined by
// blanks and trimmed.
QString NombreNotas(cClaseDatosADO& datos, const QString& cifNif, Error& error);
// The applicant's notes shown (muestra) under his lock, taken with its own messages and released after; nothing when
// it cannot be taken. An error reading his name goes to the error path with the window's name and "ID_Notas".
void NotasSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& ventana,
                      const std::function<void(const QString& cifNif, const QString& nombre)>& muestra);

}  // namespace Funciones
