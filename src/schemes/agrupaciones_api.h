#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "schemes/guardar_complementaria.h"

// frmDatosAPI: the integrated production groups the applicant belongs to for one application (D00DAP), one line per
// group and crop type (2 rice, 3 olive grove, 4 alfalfa, 5 sugar beet); the known groups are the rows of M00API, ID
// 999 standing for a group not in the list.
namespace Complementarias {

inline const QString kConsultaAPI = QStringLiteral("[Mantenimiento de API]");
inline const QString kAgrupacionNoListada = QStringLiteral("999");

// The type list: position = type - 1 ("<<Seleccione un valor>>" first).
inline const QStringList kTiposAPI{QStringLiteral("2=Arroz"), QStringLiteral("3=Olivar"), QStringLiteral("4=Alfalfa"),
                                   QStringLiteral("5=Remolacha")};

struct Agrupacion {
    QString id;  // three digits
    QString cif;
    int tipo = 0;
    QString nombre;
};
// The known groups in stored order.
QList<Agrupacion> LeeAgrupaciones(cClaseDatosADO& datos, Error& error);
// A list entry: the ID, ":", the name and two blanks.
QString TextoAgrupacion(const Agrupacion& a);
// The entry of a group's CIF: the first whose ID (as a number) is that of the first known group with the CIF; the
// last entry when no known group has it.
int PosicionAgrupacion(const QList<Agrupacion>& lista, const QString& cif);
// The entry of a group not in the list: its fields are typed.
bool EsAgrupacionNoListada(const QString& texto);

// One line as the detail fields edit it.
struct LineaAPI {
    QString cif;     // FDAPCIFAPI
    QString razon;   // FDAPRAZSOC
    QString tipo;    // FDAPTIPO, the type digit
    QVariant id;     // the stored row's Id; null for a new line
    QVariant sello;  // its Fecha_Modificacion as read
};
// The application's line of that group and type; false when there is none.
bool LeeLineaAPI(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& cifApi,
                 const QString& tipo, LineaAPI& linea, Error& error);

inline const QString kCifIncorrecto = QStringLiteral("CIF incorrecto");
// The group's CIF as the field is left: empty passes; an invalid code is refused with "CIF incorrecto", a valid NIF
// with the NIF message (error icon).
bool CompruebaCifAgrupacion(const QString& cif, Prompter& prompter);

inline const QString kLineaRegistrada = QStringLiteral("La linea introducida ya se encuentra registrada.");
// The save of a line through the frame (comprueba: the window's required fields); every save reopens the
// application. A new line is inserted unless the application has a line of that group and type, a stored one is
// updated unless another line has them: both refused with kLineaRegistrada (error icon), as is a duplicate key
// raised by the insert; nothing is written then. The line's Id and stamp are renewed once it went through.
Guardado GuardaLineaAPI(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                        LineaAPI& linea, const std::function<bool()>& comprueba);
// The delete of the line of that group and type after the question (confirma), refused on a closed application and
// stamped as the save is. A line another user deleted meanwhile is told (information) and nothing is written;
// borrada answers whether the line is gone now (it was deleted here or by the other user).
Guardado BorraLineaAPI(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                       const QString& cifApi, const QString& tipo, const std::function<bool()>& confirma,
                       bool& borrada);

// Tools that depend on the line: "ID_Borrar" while the list has lines and a stored one is shown, "ID_Insertarnuevo"
// while a stored one is shown.
ToolStates HerramientasAPI(int lineas, bool nueva);

}  // namespace Complementarias
