#pragma once

#include <QString>
#include <memory>

#include "shell/text/error.h"

class cClaseDatosADO;
class Prompter;
class rptAutorizacion;

// The applicant's e-mail address and mobile number, kept in his D00SOL row, and the authorisation letter. The
// window frmAutorizacion calls these; the row read by Cargar stays in the data object's D00SOL buffer for the
// saves.
namespace Autorizacion {

inline const QString kVentana = QStringLiteral("frmAutorizacion");

struct Datos {
    bool encontrado = false;  // the applicant has a D00SOL row
    QString email;
    QString movil;
};

// Reads the applicant's row; Null shows as empty.
Datos Cargar(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// Printing and clearing are offered when at least one of the two is given.
inline bool HayDatos(const QString& email, const QString& movil) { return !email.isEmpty() || !movil.isEmpty(); }

// "ID_Guardar_Cerrar": both empty is refused with its message; otherwise the two texts are written into the row
// read by Cargar. False when nothing was written (an error went to the error path).
bool GuardarAutorizacion(cClaseDatosADO& datos, const QString& email, const QString& movil, Prompter& prompter);

// "ID_Borrar": both values emptied in the row, without a question.
bool Borrar(cClaseDatosADO& datos, Prompter& prompter);

// The letter for the texts now in the fields (saved or not), the name taken from the row read by Cargar.
std::unique_ptr<rptAutorizacion> Carta(cClaseDatosADO& datos, const QString& cifNif, const QString& email,
                                       const QString& movil);

}  // namespace Autorizacion
