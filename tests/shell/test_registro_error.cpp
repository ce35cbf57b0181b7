/*
 * Checks how an error report turns into the text of a window and into an entry of Errores.log. A
 * tRegistroError goes through ErrorReport::prepare, which picks the text to show and carries
 * module, procedure and number along. ErrorReport::record takes the same report as far as the log,
 * and the last test makes that trip step by step with logLines and appendToLog. The log tests
 * share the application's settings, where General/PathErrores names the folder, so the fixture
 * empties them before and after each test.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/text/paths.h"
#include "shell/session/registro_error.h"

namespace {

tRegistroError report(int number, const QString& errorText, const QString& description = {})
{
    tRegistroError r;
    r.sModulo = QStringLiteral("frmSolicitantes");
    r.sProcedimiento = QStringLiteral("Guardar");
    r.sDescripcion = description;
    r.numero = number;
    r.textoError = errorText;
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A log that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
    static void setLogFolder(const QString& folder)
    {
        QSettings().setValue(QStringLiteral("General/PathErrores"), folder);
    }
    // Day and month differ and every part but the year has one digit, so a swapped order or a lost
    // leading zero changes the logged date.
    const QDateTime when{QDate(2013, 3, 5), QTime(9, 7, 4)};
};

}  // namespace

TEST(ErrorReportTest, WhatTheWindowShows)
{
    struct Case {
        int number;
        QString errorText;
        QString description;
        QString shown;
        bool plain;
    };
    // The number is looked at first: 3022 gives its fixed sentence even when the report has a
    // description of its own. The rows without a fixed sentence take the description if there is
    // one (9001), else the error text (13). Of that text only what follows the last closing
    // bracket is left, so "a]b]c" gives "c".
    const Case cases[] = {
        {3022,
         QStringLiteral("UNIQUE constraint failed: D00SOL.FSOLCIFNIF"),
         {},
         QStringLiteral("Ese registro ya existe"),
         true},
        {3022, QStringLiteral("x"), QStringLiteral("texto propio"), QStringLiteral("Ese registro ya existe"), true},
        {-2147217887,
         QStringLiteral("x"),
         {},
         QStringLiteral("No se puede cambiar la clave primaria de una tabla porque existirían filas duplicadas"),
         true},
        // The driver's and the data source's names in brackets go, the blank after them stays.
        {-2147467259,
         QStringLiteral("[Microsoft][Controlador ODBC] No se encuentra la tabla"),
         {},
         QStringLiteral(" No se encuentra la tabla"),
         false},
        {9001, QStringLiteral("texto del error"), QStringLiteral("[cClaseDatosADO] texto del manejador"),
         QStringLiteral(" texto del manejador"), false},
        {13, QStringLiteral("No coinciden los tipos"), {}, QStringLiteral("No coinciden los tipos"), false},
        {5, QStringLiteral("a]b]c"), {}, QStringLiteral("c"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const ErrorReport::Shown s = ErrorReport::prepare(report(c.number, c.errorText, c.description));
        EXPECT_EQ(s.text, c.shown);
        EXPECT_EQ(s.plainMessage, c.plain);
        EXPECT_EQ(s.number, c.number);
        EXPECT_EQ(s.module, QStringLiteral("frmSolicitantes"));
        EXPECT_EQ(s.procedure, QStringLiteral("Guardar"));
    }
}

TEST(ErrorReportTest, ReportOfAnErrorValueCarriesItsPlaceNumberAndText)
{
    const Error e =
        Error::make(3044, QStringLiteral("Ruta no válida"), QStringLiteral("Funciones"), QStringLiteral("CheckUser"));
    // The description stays empty in a report made from an Error, so prepare falls back on the
    // error text; 3044 has no fixed sentence to replace it.
    const tRegistroError r = tRegistroError::desde(e);
    EXPECT_EQ(r.sModulo, QStringLiteral("Funciones"));
    EXPECT_EQ(r.sProcedimiento, QStringLiteral("CheckUser"));
    EXPECT_TRUE(r.sDescripcion.isEmpty());
    EXPECT_EQ(ErrorReport::prepare(r).text, QStringLiteral("Ruta no válida"));
    EXPECT_EQ(ErrorReport::prepare(r).number, 3044);
}

TEST_F(ErrorLogTest, EachReportAppendsSevenLinesInWindows1252WithCrlf)
{
    QTemporaryDir dir;
    setLogFolder(dir.path());
    ErrorReport::record(report(3022, QStringLiteral("UNIQUE constraint failed")), QStringLiteral("ADMINISTRADOR"),
                        when);
    // 61 seconds carry into the minute, 09:07:04 to 09:08:05. The null user still gets its line,
    // with the blank after the colon kept.
    ErrorReport::record(report(-2147467259, QStringLiteral("[Driver][Origen] Falló la operación")), QString(),
                        when.addSecs(61));

    const QByteArray dashes(68, '-');
    // The accented letters are single Windows-1252 bytes. The literal is cut after \xF3 where
    // "dulo" follows, because d is a hexadecimal digit and would be read as part of the escape.
    const QByteArray expected = "Fecha: 05/03/2013 09:07:04\r\n"
                                "N\xFAmero: 3022\r\n"
                                "Ese registro ya existe\r\n"
                                "Formulario o m\xF3"
                                "dulo: frmSolicitantes\r\n"
                                "Procedimiento o funci\xF3n: Guardar\r\n"
                                "Usuario: ADMINISTRADOR\r\n" +
                                dashes + "\r\n" +
                                "Fecha: 05/03/2013 09:08:05\r\n"
                                "N\xFAmero: -2147467259\r\n"
                                " Fall\xF3 la operaci\xF3n\r\n"
                                "Formulario o m\xF3"
                                "dulo: frmSolicitantes\r\n"
                                "Procedimiento o funci\xF3n: Guardar\r\n"
                                "Usuario: \r\n" +
                                dashes + "\r\n";
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Errores.log"))), expected);
}

TEST_F(ErrorLogTest, AnEntryStaysSevenLinesWhateverItsText)
{
    QTemporaryDir dir;
    setLogFolder(dir.path());
    // Both kinds of line break must come out as one blank, and the Chinese character, which
    // Windows-1252 lacks, as a question mark.
    ErrorReport::record(report(5, QStringLiteral("primera\r\nsegunda\nterc\u4e2dera")), QStringLiteral("ANA"), when);
    // Splitting at the line feed leaves the carriage return at the end of each piece, hence the \r
    // in the values compared below.
    const QList<QByteArray> lines = readAll(dir.filePath(QStringLiteral("Errores.log"))).split('\n');
    ASSERT_EQ(lines.size(), 8);  // seven lines and nothing after the last CRLF
    EXPECT_EQ(lines[2], QByteArray("primera segunda terc?era\r"));
    EXPECT_EQ(lines[6], QByteArray(68, '-') + '\r');
}

TEST_F(ErrorLogTest, WithoutAUsableFolderTheLogGoesToTheUserDataFolder)
{
    // A data folder of this test's own, so that no other test program writes the same log.
    const QString app = QCoreApplication::applicationName();
    // The folder is set after this renaming because QSettings() also picks its store by the
    // application name.
    QCoreApplication::setApplicationName(app + QStringLiteral("-registro-%1").arg(QCoreApplication::applicationPid()));
    const QString dataLog = QDir(Paths::userDataDir()).filePath(QStringLiteral("Errores.log"));
    // The line count below holds only if the log starts out absent.
    QFile::remove(dataLog);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-existe"));
    for (const QString& folder : {QString(), missing}) {
        setLogFolder(folder);
        EXPECT_EQ(ErrorReport::appendToLog(
                      ErrorReport::logLines(ErrorReport::prepare(report(5, QStringLiteral("x"))), QString(), when)),
                  dataLog);
    }
    // Two entries of seven lines, one for the unset folder and one for the missing one: the second
    // was appended to the first.
    EXPECT_EQ(readAll(dataLog).count("\r\n"), 14);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // This must come before the name is restored, or userDataDir() would give the shared folder
    // and that one would be deleted.
    QDir(Paths::userDataDir()).removeRecursively();
    QCoreApplication::setApplicationName(app);
}
