#pragma once

#include <QString>
#include <QStringList>

// Typed access to the program's settings (QSettings under "Surcano"; every value is kept as text). Window positions
// and grid layouts have their own helpers.
namespace Settings {

// General\Database_Path: folder of the database file; empty when unset.
QString databasePath();
void setDatabasePath(const QString& folder);
// General\UID: the last user name, proposed at the next log-on.
QString uid();
void setUid(const QString& name);
// General\Estadisticas (default 1), CopiaSeguridad and Compactar (default 0): "1" or "0".
bool estadisticas();
void setEstadisticas(bool on);
bool copiaSeguridad();
void setCopiaSeguridad(bool on);
bool compactar();
void setCompactar(bool on);

// Folders and files the program reads but never writes; empty when unset.
QString pathSigPac();
QString pathEnvioRem();
QString pathErrores();
QString pathRemesaPAC();
QString pathDelimitadorGrafico();
QString pathRemAzu();

// General\UltimoDestinoRemesaPAC and General\UltimoDestinoRemesaFichas: the folder that the last remittance of
// applications, or of incidence sheets, to a folder was copied into; empty until one was.
QString ultimoDestinoRemesaPAC();
void setUltimoDestinoRemesaPAC(const QString& folder);
QString ultimoDestinoRemesaFichas();
void setUltimoDestinoRemesaFichas(const QString& folder);
// General\CopiasAvisadas: the copies of remittances left as they are that each database has told on this
// workstation, one a line (the copy's path, a tab, the database's path).
QStringList copiasAvisadas();
void setCopiasAvisadas(const QStringList& copias);

// Values of the region, settings so that another region needs no new program.
QString codigoComunidad();       // "01"
QStringList provinciasRegion();  // 03, 09, 16, 27, 30, 37, 44, 50
bool esProvinciaRegion(const QString& code);
// Provinces an entity code may carry: the region's and two more (General\ProvinciasEntidadOtras, 02 and 46).
QStringList provinciasEntidad();
QString codPrvTotales();  // "99": province code of total rows
QString codMunTotales();  // "999": municipality code of total rows
// Both, read together once by a run that writes many total rows (each read opens the settings).
struct CodigosTotales {
    QString provincia, municipio;
};
CodigosTotales codigosTotales();
QString claveCifrado();  // key of the CIF/NIF scrambling of look-ups; never logged
QString ixenWeb();       // the paying agency's telematic submission page a new capture post records: empty
// The protected natural area named by the set-aside measure of the application window.
QString espacioNatural();
// The six organic certification bodies offered by the application window, in their order.
QStringList organismosCertificacion();

// Texts of the official forms that the office enters as its own; empty by default, and an empty one prints nothing.
QString destinatarioImpresos();  // the addressee line printed in place of "BORRADOR" in final runs
QString consejeriaCuaderno();    // the farm-notebook cover's department caption
QString direccionCuaderno();     // the farm-notebook cover's directorate caption
// The registry that the certificates of presentation name.
QString registroCertificados();  // "Registro Oficial del Velmar de Meridania"

}  // namespace Settings
