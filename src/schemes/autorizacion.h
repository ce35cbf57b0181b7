#pragma once

#include <QString>
#include <QVariant>

#include <functional>

#include "schemes/guardar_complementaria.h"

// frmAut: the partners of a company applicant who authorise the request of their tax and social-security data, for
// one application (D00AUT): each partner's CIF/NIF and, for a person, name and two surnames, or for a company its
// company name. The window runs without the applicant's lock.
namespace Complementarias {

inline const QString kConsultaAutorizacion = QStringLiteral("[Mantenimiento de Autorizacion]");
// The search lists the partners of every application.
inline const QString kBusquedaSocios = QStringLiteral("SELECT D00AUT.FAUTNIFSOC AS CifNif FROM D00AUT");

struct Socio {
    QString nif;        // FAUTNIFSOC
    QString apellido1;  // FAUTAPE1SOC, or the company name
    QString apellido2;  // FAUTAPE2SOC
    QString nombre;     // FAUTNOMBRE
};

// Whether the application holds a line of that partner (read by applicant, application and partner).
bool ExisteSocio(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nifSocio, Error& error);

// What the partner's code is, for the labels of the names: nothing typed, a company's CIF or a person's code.
enum class ClaseSocio { Vacio, Cif, Nif };
ClaseSocio ClaseDeSocio(const QString& nif);
// The first name field's label and its required-field label by kind.
QString EtiquetaApellido1(ClaseSocio clase);
QString EtiquetaObligatoriaApellido1(ClaseSocio clase);

// The save's checks, each with its message: the code given and valid (empty not allowed), then for a CIF the
// company name and for a NIF the first name. The field that failed, for the focus.
enum class CampoSocio { Ninguno, Nif, Apellido1, Nombre };
CampoSocio CompruebaSocio(Prompter& prompter, const Socio& s);

// The save of a partner through the frame (comprueba: the window's pending checks; then CompruebaSocio, the field
// that failed in fallo); every save reopens the application. A new line takes the application's highest line number
// + 1, read in the write; a stored one (nifGuardado: its code as stored) is updated, and when another user deleted it
// meanwhile that is told and nothing is written.
Guardado GuardaSocio(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, const Socio& s,
                     const QString& nifGuardado, bool nuevo, const std::function<bool()>& comprueba, CampoSocio& fallo);
// The delete of a partner's line after the question (confirma), refused on a closed application and stamped as the
// save is; a line another user deleted meanwhile is told. borrada: the line is gone now.
Guardado BorraSocio(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                    const QString& nifSocio, const std::function<bool()>& confirma, bool& borrada);

// " " + the number of lines + " registros", for the status bar.
QString TextoRegistrosSocios(int lineas);
// "ID_Borrar" while a stored line is shown.
ToolStates HerramientasAutorizacion(bool nuevo);

}  // namespace Complementarias
