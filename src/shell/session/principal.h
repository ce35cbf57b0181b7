#pragma once

#include <QDate>
#include <QString>

#include "shell/session/funciones_bd.h"

class cClaseDatosADO;
struct tSesion;

// What the main window shows and what it needs from start-up.
namespace Principal {

// What start-up hands the main window: the data object and session of the logged-on user, the capture post's
// identity, the switches of the command line, and start-up's own procedures for closing and opening the database
// and ending the program.
struct Contexto {
    cClaseDatosADO* datos = nullptr;
    tSesion* sesion = nullptr;

    QString sCodigoEntidad;  // type (1), province (2), entity number (2), office (4)
    QString sNombreEntidad;
    QString sVersionBD;
    bool bEntidadColaboradora = false;
    bool bEntidadRestringida = false;

    bool bOptimiza = false;     // reduced graphics: no background picture, no links
    bool bDepuracion = false;   // debug mode
    bool bEstadisticas = true;  // the statistics refresh when the window activates (General\Estadisticas)

    // CierraBD, AbreBD (of the database that was open), SalirAplicacion and AjustaBD.
    Funciones::ProcedimientosBD bd;
};

// The context filled from start-up's process-wide values: the capture post's identity, the switches and the
// session record. Start-up adds the data object and its procedures:
//     Principal::Contexto c = Principal::DesdeGlobales();
//     c.datos = &oDatos();
//     c.bd = {CierraBD, [&ui] { return AbreUbicacion(ui, sRutaBD, false); }, SalirAplicacion,
//             [] { return AjustaBD(oDatos()); }};
Contexto DesdeGlobales();

// Set while the exit command unloads the windows that hide instead of closing, so that they really unload.
inline bool bSaliendo = false;

// "Versión 14.5.0"
QString TextoVersion();
// "05 de marzo de 2013"
QString TextoFecha(const QDate& fecha);
// The office: the last four characters of the entity code.
QString TextoPuesto(const QString& codigoEntidad);

// The pre-addressed printing file of the database folder ("Impresion.txt", letter case aside); empty when it is not
// there.
QString FicheroImpresion(const QString& carpetaBD);

}  // namespace Principal
