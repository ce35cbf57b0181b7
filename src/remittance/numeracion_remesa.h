#pragma once

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "shell/text/error.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/settings.h"

class cClaseDatosADO;
struct tSesion;

// How the office's remittances of either kind are numbered and named, and where their files and copies are found.
namespace Remesar {

// How a kind of remittance numbers its files, names them and records them, and where it last wrote.
struct NumeracionRemesa {
    const char* contador;  // the M00ENT column of the last number
    const char* prefijo;   // of the remittance file's name, before the office's code
    const char* tabla;     // of the recorded remittances
    const char* columnas;  // the beginning of that table's column names
    // The setting that keeps the folder its last run to a folder copied into: no log-on would know a typed one.
    QString (*ultimoDestino)();
    void (*guardaUltimoDestino)(const QString& carpeta);
    // What recorded remittances carried: the CIF/NIF, control code and number of each item recorded under a number
    // (the query's one parameter) or a later one, and the record layouts whose field "CodigoControl" keeps a block's
    // code in the file.
    const char* contenido;
    const RecordLayoutTable& (*registros)();
    // What a run of the kind sends, as the clerk remits it again: "las solicitudes", "las fichas".
    const char* elementos;
};
inline constexpr NumeracionRemesa kNumeracionSolicitudes{
    "FENTNENVIO",
    "REM",
    "D00REM",
    "FREM",
    Settings::ultimoDestinoRemesaPAC,
    Settings::setUltimoDestinoRemesaPAC,
    "SELECT FDE2CIFNIF, FDE2DC, FDE2REMPAC FROM D00DE2 WHERE FDE2REMPAC >= ?",
    Funciones::oRegistrosRemesa,
    "las solicitudes"};
inline constexpr NumeracionRemesa kNumeracionFichas{
    "FENTREMINC",
    "FIC",
    "D00RFI",
    "FRFI",
    Settings::ultimoDestinoRemesaFichas,
    Settings::setUltimoDestinoRemesaFichas,
    "SELECT FFICCIFNIF, FFICDC, FFICNUMREM FROM D00FIC WHERE FFICNUMREM >= ?",
    Funciones::oRegistrosFicha,
    "las fichas"};
inline constexpr const NumeracionRemesa* kClasesRemesa[] = {&kNumeracionSolicitudes, &kNumeracionFichas};

// A remittance file's name: the kind's prefix, the office's code, the number in four digits, the province, ".ANE".
QString NombreFichero(const NumeracionRemesa& numeracion, const QString& entidad, int numero, const QString& provincia);

// The moment of a remittance's emission as its recorded row keeps it ("yyyy-MM-dd hh:mm:ss").
QString TextoEmision(const QDateTime& momento);
// The name of a run's copy until its recording commits: the final name, the digits of the emission moment that the
// recording keeps, and ".tmp" (which the sending does not pick up). The moment tells the run's copy from another
// run's of the same number.
QString NombreTemporal(const QString& nombreFinal, const QString& emision);

// The last number of a kind and the office's code.
[[nodiscard]] Error LeeContador(cClaseDatosADO& datos, const NumeracionRemesa& n, int& numero, QString& entidad);

// A copy of this office under a temporary name.
struct CopiaPendiente {
    const NumeracionRemesa* numeracion = nullptr;
    QString temporal;  // its path
    QString final;     // the path of its final name
    int numero = 0;
    QString emision;           // empty for a copy the earlier version left
    bool finalTomado = false;  // a file or folder has the final name
};
// A name of a copy of this office: the whole name as NombreTemporal builds it from a final name of either kind (a
// two-digit province), or as the earlier version built it, without the moment.
std::optional<CopiaPendiente> CopiaDeOficina(const QDir& dir, const QString& nombre, const QString& entidad);
// The copies of this office under a temporary name in the folders, each folder read once.
QList<CopiaPendiente> CopiasEn(const QStringList& carpetas, const QString& entidad);
// A copy of the office's remittance of that kind and number under a temporary name in the folder: its path, or
// empty.
QString CopiaDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad, int numero);
// The number of a final name of the office's remittances of that kind, whatever its province; -1 for another name.
int NumeroFinal(const QString& nombre, const NumeracionRemesa& n, const QString& entidad);
// A name of a file of the office's remittances of either kind: a final name, whatever its number and province, or
// a copy's temporary name.
bool NombreDeOficina(const QString& nombre, const QString& entidad);
// A file or folder of the final name of the office's remittance of that kind and number in the folder, whatever its
// province: its path, or empty.
QString FicheroDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad,
                         int numero);

// Where runs may have left their copies: the send folder, the fixed remittance folder, the last folder of each
// kind and the destinations, each with the numbered folders that a fixed or network disk receives.
QStringList CarpetasCopias(const tSesion& sesion, const QStringList& destinos);
// Where the office's runs write, as far as this workstation can tell: CarpetasCopias and the send folder of each user
// of the database, with their numbered folders.
QStringList CarpetasRemesas(cClaseDatosADO& datos, const tSesion& sesion, const QStringList& destinos);

}  // namespace Remesar
