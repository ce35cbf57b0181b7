#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "shell/text/error.h"

class SqliteDatabase;
class Prompter;
class ProgressSink;
class ProgressWindow;

// Brings a database of an earlier release up to this release's structure and reference data, one version step
// at a time, and the column procedures the steps and start-up share.
namespace Funciones {

// What the upgrade needs besides the open database.
struct EntornoActualizacion {
    Prompter* prompter = nullptr;
    // The program's files the steps read: the update databases and the scripts.
    QString carpetaPrograma;
    // The database folder, which holds the incidences database "Incidencias.mdb".
    QString carpetaDatos;
    // The alone-in-network check: false when another user is connected or holds the exclusive mark (it has shown
    // its message); true leaves the mark held until finProcesoExclusivo.
    std::function<bool()> estaSoloEnRed;
    std::function<void()> finProcesoExclusivo;
    // The window shown, without a Cancel, from the first step to the last, naming each step as it starts; none
    // when there is nothing to do.
    ProgressWindow* trabajando = nullptr;
    std::function<void(bool)> cursorEspera;
    // Told the number of each step as it is recorded, and the level of each of the program's own steps.
    std::function<void(int)> pasoTerminado;
    std::function<void(int)> nivelTerminado;
    // The upgrade of a copy of an archive's tables, made to judge it: the steps attach a blank incidences database in
    // memory, and neither the office's incidences database nor the program's record of the version is touched.
    bool comprobacion = false;
};

// What the upgrade's window reads while it finishes the work of a step an earlier release cut.
inline const QString kTerminandoInterrumpida = QStringLiteral("Terminando una actualización interrumpida");
// The refusal to finish that work while another user is connected, at a database already at the program's version.
inline const QString kTerminarConUsuarios = QStringLiteral(
    "Hay que terminar una actualización de la base de datos que quedó interrumpida, y para ello no debe "
    "haber ningún otro usuario conectado a la base de datos. Asegúrese de que no hay usuarios conectados e "
    "inténtelo de nuevo.");

// The message with which a database newer than the program is refused.
QString MensajeVersionMasModerna(const QString& versionBD);

// Runs the steps the database has not had yet, each in a transaction of its own, and records each one's number in
// M00ENT.FENTVERSION; then the program's own steps above the database's level, each recording its level in M00NIV.
// True when the database is at the program's version and level (the version steps are skipped when it has no
// capture post); false when the upgrade was refused or failed, its messages already shown.
bool ActualizarBD(SqliteDatabase& db, const EntornoActualizacion& entorno);

// The users' folder column, which databases older than the program lack, added as the start adds it before the
// upgrade. False when it could not be added (the error shown).
bool CompletaUsuarios(SqliteDatabase& db, Prompter& prompter);

// The version of a database as the upgrade reads it: FENTVERSION of the first M00ENT row (0 when empty or null);
// nothing when M00ENT has no row.
std::optional<int> VersionBD(SqliteDatabase& db, Error* error = nullptr);

// Step numbers of this release, in the order they run.
QList<int> PasosActualizacion();

// A table that a version step makes for its own work, or keeps of a table it rebuilds, and drops before it ends. An
// earlier release ran its steps outside a transaction: a database whose step it cut holds one still, and so does a
// backup of it. The next start finishes the work of a step recorded as done (ActualizarBD); one that is not runs
// again and finishes it itself.
struct TablaDePaso {
    QString nombre;
    int paso;
    // Of a step's work table, its definition as the step makes it; empty for a rebuilt table's copy.
    QString definicion;
    // Of a rebuilt table's copy: the table it keeps the rows of, and the columns the rebuild reads from it.
    QString reconstruida;
    QStringList columnas;
};
const QList<TablaDePaso>& TablasDePasos();

// The level of the program's own upgrade steps (M00NIV), which ActualizarBD runs after the version steps; a database
// of a higher level was made by a newer program and is refused.
int NivelPropioPrograma();
// The database's level: 0 when it has no M00NIV table or no row in it.
int NivelPropioBD(SqliteDatabase& db, Error* error = nullptr);
// The message with which a database of a higher level than the program's is refused.
QString MensajeNivelMasModerno();

// Field types of the column procedures, numbered as the old engine numbered them.
namespace TipoCampo {
inline constexpr int Booleano = 1;
inline constexpr int Byte = 2;
inline constexpr int Entero = 3;
inline constexpr int Largo = 4;
inline constexpr int Moneda = 5;
inline constexpr int Simple = 6;
inline constexpr int Doble = 7;
inline constexpr int Fecha = 8;
inline constexpr int Binario = 9;
inline constexpr int Texto = 10;
inline constexpr int BinarioLargo = 11;
inline constexpr int Memo = 12;
}  // namespace TipoCampo

// True when the collection (a table's columns, or a database's tables) holds the name, letter case ignored.
bool ExisteCampo(const QStringList& coleccion, const QString& nombre);

// Adds a column. A column that is already there gives true and changes nothing. The column always goes last: the
// database cannot place one elsewhere. Other errors are shown through the error path and give false.
bool AñadeCampoMDB(SqliteDatabase& db, const QString& tabla, const QString& campo, int tipo, int tamano,
                   const QVariant& defecto, bool permiteVacio, int posicion, Prompter& prompter);
// Changes a column's type keeping its values (an empty text becomes one blank for a text column); the column ends
// up last.
bool ModificaCampoMDB(SqliteDatabase& db, const QString& tabla, const QString& campo, int tipo, int tamano,
                      const QVariant& defecto, bool permiteVacio, Prompter& prompter);
bool BorraCampoMDB(SqliteDatabase& db, const QString& tabla, const QString& campo, Prompter& prompter);

// Runs a script of the program folder (name with its leading "\") as one batch inside one transaction (joining
// the caller's, if one is open). A missing file is told to the user and gives error 53.
Error EjecutaScript(SqliteDatabase& db, const QString& carpetaPrograma, const QString& nombre, Prompter& prompter);

// Empties the master table "m00" + sufijo and fills it with the rows of the same table of the reference database.
// PonerAlDiaTabla matches each reference row on the columns "f" + sufijo + key (in the order given) and updates
// the row found, adding the others. Every column but FECHA_MODIFICACION is copied by name. One transaction: a
// cancel or an error leaves the table as it was. False when the user cancelled or an error was shown.
bool RellenarTabla(SqliteDatabase& db, SqliteDatabase& referencia, const QString& sufijo, ProgressWindow& trabajando,
                   Prompter& prompter);
bool PonerAlDiaTabla(SqliteDatabase& db, SqliteDatabase& referencia, const QString& sufijo, const QStringList& claves,
                     ProgressWindow& trabajando, Prompter& prompter);

}  // namespace Funciones
