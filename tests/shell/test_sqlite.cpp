/*
 * Checks how SQLite result codes become the program's Error, with one table row per code.
 * Sqlite::toError picks a sentence for the clerk, appends SQLite's own words and chooses the
 * number that callers test; ownWords takes those words out again, while isBusyError and
 * isInterrupted classify the result. The expected sentences are written out in full, so a change
 * of wording has to be made here as well.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "shell/db/sqlite.h"

// Every class of SQLite result reaches the clerk as a Spanish sentence, SQLite's words after it in parentheses, and
// keeps the number the program reads.
TEST(SqliteErrores, EachClassOfResultIsToldByItsSentenceAndKeepsItsNumber)
{
    const QString noSeAbre = QStringLiteral(
        "No se puede abrir el fichero de la base de datos: compruebe que existe, que la unidad de red está conectada y "
        "que tiene permiso para abrirlo.");
    const QString danada = QStringLiteral(
        "El fichero de la base de datos está dañado o no es una base de datos: restaure la última copia de seguridad.");
    const QString disco = QStringLiteral(
        "No se ha podido leer o escribir el fichero de la base de datos: compruebe que la unidad de red sigue conectada "
        "y vuelva a intentarlo.");
    const QString lleno =
        QStringLiteral("El disco de la base de datos está lleno: libere espacio en él y vuelva a intentarlo.");
    const QString permiso = QStringLiteral(
        "No tiene permiso para modificar la base de datos: compruebe que ni el fichero ni su carpeta son de solo "
        "lectura y que tiene permiso de escritura en ellos.");
    // Extended codes keep their class in the low byte: SQLITE_READONLY_DBMOVED is 8 + 4 * 256 =
    // 1032, and 1032 & 255 = 8, which is SQLITE_READONLY. Going by the class alone would send the
    // clerk to check permissions, so this code has to be told apart before its class is looked at.
    const QString movida = QStringLiteral(
        "El fichero de la base de datos ya no está donde se abrió: se ha movido o borrado, o su unidad se ha "
        "desconectado. Compruebe que la unidad de red está conectada y entre de nuevo al programa.");
    // SQLITE_IOERR_NOMEM belongs here although its class is that of a disk error: 10 + 12 * 256 =
    // 3082, and 3082 & 255 = 10, SQLITE_IOERR. It too has to be matched before its class.
    const QString memoria = QStringLiteral(
        "No hay memoria suficiente para esta operación o los datos son demasiado grandes: cierre otros programas y "
        "vuelva a intentarlo.");
    // SQLITE_BUSY and SQLITE_LOCKED are separate classes, 5 and 6, but share this sentence and
    // ErrorNumber::Locked, so callers have a single number to test.
    const QString ocupada =
        QStringLiteral("Otro puesto está usando la base de datos: espere un momento antes de volver a intentarlo.");
    const QString interrumpida = QStringLiteral("Se ha interrumpido la operación: vuelva a empezarla si la necesita.");
    // The constraint codes share the sentence but not the number: unique and primary key become
    // ErrorNumber::DuplicateKey, while NOT NULL keeps its extended code.
    const QString reglas = QStringLiteral(
        "Los datos no se pueden guardar porque repiten un registro que ya existe o no cumplen una regla de la base de "
        "datos: revíselos y vuelva a intentarlo.");
    // For codes that fit none of the sentences above, such as a missing table, where the clerk has
    // nothing to put right.
    const QString general =
        QStringLiteral("Se ha producido un error en la base de datos: si se repite, avise al servicio técnico.");
    const struct {
        int codigo;
        const char* palabras;
        // Either one of the program's ErrorNumber values or the code as it came, extended part
        // included: SQLITE_IOERR_READ is not cut down to SQLITE_IOERR.
        int numero;
        QString frase;
    } casos[] = {
        {SQLITE_CANTOPEN, "unable to open database file", ErrorNumber::FileNotFound, noSeAbre},
        {SQLITE_CANTOPEN_ISDIR, "unable to open database file", ErrorNumber::FileNotFound, noSeAbre},
        {SQLITE_CORRUPT, "database disk image is malformed", SQLITE_CORRUPT, danada},
        {SQLITE_CORRUPT_INDEX, "database disk image is malformed", SQLITE_CORRUPT_INDEX, danada},
        {SQLITE_NOTADB, "file is not a database", SQLITE_NOTADB, danada},
        {SQLITE_IOERR_READ, "disk I/O error", SQLITE_IOERR_READ, disco},
        {SQLITE_IOERR_FSYNC, "disk I/O error", SQLITE_IOERR_FSYNC, disco},
        {SQLITE_FULL, "database or disk is full", SQLITE_FULL, lleno},
        {SQLITE_READONLY, "attempt to write a readonly database", SQLITE_READONLY, permiso},
        {SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database", SQLITE_READONLY_DIRECTORY, permiso},
        // Its class says read-only; what happened is that the file or its drive went away.
        {SQLITE_READONLY_DBMOVED, "attempt to write a readonly database", SQLITE_READONLY_DBMOVED, movida},
        {SQLITE_PERM, "access permission denied", SQLITE_PERM, permiso},
        {SQLITE_NOMEM, "out of memory", SQLITE_NOMEM, memoria},
        {SQLITE_IOERR_NOMEM, "out of memory", SQLITE_IOERR_NOMEM, memoria},
        {SQLITE_TOOBIG, "string or blob too big", SQLITE_TOOBIG, memoria},
        {SQLITE_BUSY, "database is locked", ErrorNumber::Locked, ocupada},
        {SQLITE_BUSY_SNAPSHOT, "database is locked", ErrorNumber::Locked, ocupada},
        {SQLITE_LOCKED, "database table is locked", ErrorNumber::Locked, ocupada},
        {SQLITE_INTERRUPT, "interrupted", SQLITE_INTERRUPT, interrumpida},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: D00SOL.Id", ErrorNumber::DuplicateKey, reglas},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: M00NIV.Id", ErrorNumber::DuplicateKey, reglas},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: D00SOL.Id", SQLITE_CONSTRAINT_NOTNULL, reglas},
        {SQLITE_ERROR, "no such table: D00XXX", SQLITE_ERROR, general},
        {SQLITE_SCHEMA, "database schema has changed", SQLITE_SCHEMA, general},
        {SQLITE_AUTH, "not authorized", SQLITE_AUTH, general},
    };
    for (const auto& c : casos) {
        // Puts the code in a failure's message, since several rows have the same words and
        // sentence.
        SCOPED_TRACE(c.codigo);
        const QString palabras = QString::fromUtf8(c.palabras);
        const Error e = Sqlite::toError(c.codigo, palabras);
        EXPECT_EQ(e.number, c.numero);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(e.description.toStdString(),
                  (c.frase + QStringLiteral(" (") + palabras + QLatin1Char(')')).toStdString());
        // The words must come back exactly as they went in. None of the sentences above has a
        // parenthesis of its own that could be mistaken for the start of them.
        EXPECT_EQ(Sqlite::ownWords(e).toStdString(), c.palabras);
        // True for the SQLITE_BUSY, SQLITE_BUSY_SNAPSHOT and SQLITE_LOCKED rows and false for the
        // rest.
        EXPECT_EQ(Sqlite::isBusyError(e), c.frase == ocupada);
        EXPECT_EQ(Sqlite::isInterrupted(e), c.codigo == SQLITE_INTERRUPT);
    }
    // Without words of SQLite's, the sentence alone.
    const Error sinPalabras = Sqlite::toError(SQLITE_IOERR, QString());
    // No empty pair of parentheses is left at the end.
    EXPECT_EQ(sinPalabras.description.toStdString(), disco.toStdString());
    EXPECT_EQ(Sqlite::ownWords(sinPalabras).toStdString(), "");
}
