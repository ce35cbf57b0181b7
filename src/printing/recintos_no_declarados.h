#pragma once

#include <QList>
#include <QString>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
class cClaseDatosDAO;

// Last campaign's enclosures that the application no longer declares (the agency's incidence 38), answered in
// advance on the print preparation's third tab and kept per application in D00R38.
namespace Impresion {

struct RecintoNoDeclarado {
    QString provincia;
    QString municipio;
    int poligono = 0;
    qint64 parcela = 0;
    int recinto = 0;
    double supReducida = 0;  // nothing fills it
    int causa = 0;           // 0 none, 1 change of holder, 2 error in the previous campaign
    QString nuevoTitular;
    QString observaciones;
};

inline constexpr int kCausaCambioTitular = 1;
inline constexpr int kCausaErrorCampanaAnterior = 2;

inline const QString kSinRutaDatosAnteriores = QStringLiteral(
    "No ha definido una ruta para la base de datos de la anterior campaña en 'Ficheros Maestros-Usuarios'. No se "
    "controlará la incidencia 38.");
inline const QString kSinRutaSigpacIncidencia38 = QStringLiteral(
    "No ha especificado una ruta para la base de datos de SIGPAC en 'Ficheros Maestros-Usuarios'. No se controlará la "
    "incidencia 38.");

// Builds the list from the previous campaign's file in the folder and SIGPAC (nullptr when not available). The
// missing folder and the missing SIGPAC are told and are no failure. Any other failure is reported under
// "CalculaRecintosNoDeclarados", empties the list and answers false.
bool CalculaRecintosNoDeclarados(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter,
                                 const QString& carpetaAnterior, const QString& cifNif, int solicitud,
                                 QList<RecintoNoDeclarado>& lista);

// By province, municipality, polygon, parcel and enclosure.
void OrdenaRecintosNoDeclarados(QList<RecintoNoDeclarado>& lista);
// The status bar's text for the list.
QString TextoRecintosNoDeclarados(int filas);

// Only a change of holder names the new holder.
inline bool NuevoTitularEditable(const RecintoNoDeclarado& r) { return r.causa == kCausaCambioTitular; }

// Replaces the application's D00R38 rows with the list (the new holder in upper case); inside the caller's
// transaction when there is one.
[[nodiscard]] Error GuardaRecintosNoDeclarados(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                               const QList<RecintoNoDeclarado>& lista);

}  // namespace Impresion
