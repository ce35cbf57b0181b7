#pragma once

#include <QString>
#include <array>

// Process-wide values of the shell that start-up sets and every subsystem reads.
namespace Funciones {

// The program's version date, ddmmyy; written into printed and remitted applications and incidence sheets.
inline const QString sFechaVersion = QStringLiteral("010213");

// Major, minor and revision written one after the other and read as one number: 14.5.0 gives 1450.
int iVersionPrograma();

// Zone type of a municipality, euros per hectare of the natural-handicap allowance, and the area the amount
// computation accumulates per zone.
struct ZonaIC {
    QString tipo;
    double eurosHectarea = 0;
    double superficie = 0;
};
inline std::array<ZonaIC, 3> aZonasIC;
// ("M", 75), ("D", 45), ("E", 120) with no area yet.
void IniciaZonasIC();

inline bool bDepuracion = false;   // "vbDebug=-1" on the command line
inline bool bOptimiza = false;     // "/OPTIMIZA": windows leave out their pictures and links
inline bool bEstadisticas = true;  // the main window refreshes its statistics when activated
inline QString sArchivoAyuda;      // the program's help file, when it is there

// Full path of the database file (after a switch in the location window, the folder that window chose).
inline QString sRutaBD;

// The capture post's identity, read from M00ENT at start-up or written by the capture-post window.
inline QString sCodigoEntidad;  // type (1), province (2), entity number (2), office (4)
inline QString sNombreEntidad;
inline QString sVersionBD;  // FENTVERSION; empty when the column is
inline QString sIxenWeb;
inline bool bEntidadColaboradora = false;  // the code begins with "2"
inline bool bEntidadRestringida = false;   // its characters 1, 4 and 5 read "198" or "199"

}  // namespace Funciones
