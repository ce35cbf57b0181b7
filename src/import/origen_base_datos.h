#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include "import/importar_base_datos.h"
#include "shell/db/rowlist.h"
#include "shell/db/schema.h"
#include "shell/text/error.h"

class DataAccess;
class Prompter;
class ProgressSink;
class cClaseDatosADO;
class cClaseDatosDAO;

// The sources of the database imports: another copy of the database, the database of a backup archive and a
// workstation's database, all SQLite databases of this program. Nothing is written to a source.
namespace Importar {

// The named queries the imports run on a source; ConsultaOrigen runs no other.
inline const QString kConsultaImportar = QStringLiteral("[Importar]");
inline const QString kConsultaSolicitudesBD = QStringLiteral("[Importar solicitudes de base de datos]");
inline const QString kConsultaIncidenciasBD = QStringLiteral("[Importar incidencias de base de datos]");
inline const QString kConsultaPorPuesto = QStringLiteral("[Importar solicitudes por puesto]");
inline const QString kConsultaSolicitudesPuesto = QStringLiteral("[Mantenimiento de Solicitudes]");
const QStringList& ConsultasOrigen();
// The export mark written into a workstation's application, its database's schema name and "." first.
inline const QString kMarcaExportada =
    QStringLiteral("UPDATE %1D00DEC SET FDECSOLGRB = 0, FDECEXPORT = 1 WHERE FDECCIFNIF = ? AND FDECCODSOL = ?");

// Every statement the imports run on a source, as they run it there: the entity's version, the bank-account
// look-up, the workstation's export mark, the named queries, and each table the copy reads, whole.
QStringList SentenciasOrigen(cClaseDatosADO& datos, Error& error);
// The tables and columns those statements read or write, as the local database names them: what a source must hold.
QList<Schema::TableColumn> LecturasOrigen(cClaseDatosADO& datos, Error& error);

// Opens the file as the source (read-only unless told); a Jet file, a file that is no database, one that holds a
// table of the program as a view and one that lacks a table or column the imports read (LecturasOrigen) are
// refused (ErrorNumber::NotSqliteDatabase) with a message that names it, before anything is read from it.
Error AbreOrigenBD(cClaseDatosADO& datos, const QString& ruta, bool soloLectura, cClaseDatosDAO& origen);
// The database of a backup extracted for the user (CopiaExtraida): judged as a restore judges it
// (Funciones::JuzgaCopia, on the progress given, whose Cancel stops it: the error is then Sqlite::isInterrupted) before
// anything reads it, what the program never makes left out of it, and refused (ErrorNumber::NotSqliteDatabase) naming
// the first object or table that is not as the program makes it, the bound its check reached or its damage; its views,
// which are never read as the backup brought them, written again from this release's texts (the copy taken out of a
// write-ahead log) before anything reads one; then opened as a source as AbreOrigenBD opens one.
Error AbreCopiaSeguridad(cClaseDatosADO& datos, const QString& ruta, cClaseDatosDAO& origen, ProgressSink& progreso);
// "El archivo <ruta> no es una base de datos del programa" and, after ": ", what makes it not one ("falta la tabla
// D00PAG", "falta el campo FDE2DC de D00DE2", "D00PAG es una vista"), then ".".
QString MensajeNoEsBaseDatosPrograma(const QString& ruta, const QString& motivo = {});

inline const QString kSinEntidadOrigen = QStringLiteral("No se encuentra el código de entidad del fichero origen");
QString MensajeVersionOrigen(const QString& versionOrigen, const QString& versionLocal);

// Why the source cannot be imported from: its M00ENT has no row, or its version is not the local one; empty when it
// can. Errors of the reads go to the caller.
QString FalloOrigen(cClaseDatosADO& datos, DataAccess& origen, Error& error);
// FalloOrigen told (warning) and false, when there is one.
bool CompruebaOrigen(cClaseDatosADO& datos, DataAccess& origen, Prompter& prompter, Error& error);

// A named query of ConsultasOrigen as it runs on a source: the user's parameter table, which a source may lack,
// made named parameters (:X).
QString TextoConsultaOrigen(QString nombre, Error& error);
// Runs a named query of ConsultasOrigen on the source: its parameters are bound from the values given, by name,
// letter case aside.
RowList ConsultaOrigen(DataAccess& origen, const QString& nombre, const QHash<QString, QVariant>& parametros,
                       Error& error);

// Where a backup's database is extracted for the user: a name of its own (user and process) in his data folder.
QString CopiaExtraida(const QString& usuario);
// Extracts the backup's database into the file; nothing when done, else the unpacking's error (its number the unzip
// result code, its description what the clerk is told).
[[nodiscard]] Error ExtraeCopiaSeguridad(const QString& archivo, const QString& destino, ProgressSink& progreso);

// A workstation folder's database: its "surcano.db3", else its "Surcano.mdb" (letter case aside).
QString BaseDatosPuesto(const QString& carpeta);

// One row of the pre-load of a database or backup, with the columns of the import window's grid.
struct FilaPrecarga {
    CandidatoBD candidato;
    QString codigoEntidad;
    int estado = 0;
    bool superficie = false, ganaderia = false, ic = false, soloCal = false, soloRem = false;
    QVariant pac, amb, modificacion;
    QString provincia;  // code: the province of the declaration, else the applicant's
    int numRem = 0;
    QVariant dc;     // the source's control code
    QString tipFic;  // a sheet's kind of document: "PAC" or "IC"
};

// "[Importar]" on the source: its applications and incidence sheets, each marked Existe when the applicant is in
// the local D00SOL now. The query's last two columns, which order the rows that tie on name and number, are not read.
QList<FilaPrecarga> PrecargaImportar(cClaseDatosADO& datos, DataAccess& origen, ProgressSink& barra, Error& error);

// "[Importar solicitudes de base de datos]" on the source: its applications, each marked Existe when the local
// database holds an application of the applicant with the source's control code.
QList<FilaPrecarga> PrecargaSolicitudes(cClaseDatosADO& datos, DataAccess& origen, ProgressSink& barra, Error& error);

// "[Importar incidencias de base de datos]" on the source: its incidence sheets (an applicant without sheets
// gives none), each marked Existe when the applicant is in the local D00SOL now; the province by its local name.
QList<FilaPrecarga> PrecargaIncidencias(cClaseDatosADO& datos, DataAccess& origen, ProgressSink& barra, Error& error);

// The local province names by code.
QHash<QString, QString> NombresProvincia(cClaseDatosADO& datos, Error& error);

// The positions of the rows the kind keeps: "Solicitudes" Tipo "S", "Incidencias" Tipo "I", both every row.
QList<int> FiltraPrecarga(const QList<FilaPrecarga>& filas, TipoImportacionBD tipo);

// The columns of the database import window's grid (field by row) for the rows at those positions: the kind and
// state by their names, the province by its name.
QList<QVariantList> FilasGridImportar(const QList<FilaPrecarga>& filas, const QList<int>& posiciones,
                                      const QHash<QString, QString>& provincias);

// The search of the import windows: the local applicants by name and CIF/NIF.
inline const QString kBusquedaSolicitantesImportar =
    QStringLiteral("SELECT [FSOLAPELL1] || ' ' || [FSOLAPELL2] || ' ' || [FSOLNOMBRE] AS Solicitante, "
                   "D00SOL.FSOLCIFNIF AS [CIF/NIF] FROM D00SOL");

// "No hay datos válidos en " + path + " para esa selección"
QString MensajeSinDatosValidos(const QString& ruta);

}  // namespace Importar
