/*
 * Checks the functions behind an aid request: texts for form kinds and states, the per-table
 * buffers of a request, error texts and the enclosure conversion lookup. Plain TESTs need no
 * fixture, while TEST_F ones share `datos` (the buffers), `t` (the database under it) and
 * `prompter`, whose log shows what the user was told. Buffers are filled blank by
 * InicializaDatosSolicitud or from rows by LeerDatosSolicitud, and the flag functions then answer
 * from the buffered D00DEC. One test reads the program's own sources and compares the error codes
 * found there with the shipped database.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "funciones_fixture.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"

using namespace Funciones;

namespace {

const QString kA = QStringLiteral("12345678Z");
const QString kDec = QStringLiteral("D00DEC");

using Solicitud = ConDatos;

}  // namespace

TEST(TipoImpreso, KindTextsPaddedAndNeverCut)
{
    // The long form is nine characters wide: "PAC" gets six blanks, "FOR2080" two. The short form
    // keeps all seven letters of "FOR2080", and a kind without a name gives three blanks there,
    // not an empty text. The number may come as an integer, as text ("3") or null.
    struct Caso {
        QVariant numero;
        const char* corto;
        const char* largo;
    } casos[] = {
        {1, "PAC", "PAC      "},     {2, "OLI", "OLI      "},     {QStringLiteral("3"), "CAS", "CAS      "},
        {4, "FOR2080", "FOR2080  "}, {5, "FOR1257", "FOR1257  "}, {6, "   ", "         "},
        {7, "REM", "REM      "},     {0, "   ", "         "},     {QVariant(), "   ", "         "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero.toString().toStdString());
        EXPECT_EQ(TipoImpreso(c.numero, true), QString::fromLatin1(c.corto));
        EXPECT_EQ(TipoImpreso(c.numero, false), QString::fromLatin1(c.largo));
    }
}

TEST(ProcedeDelDelimitador, OnlyANumberAboveZeroMarksAnImport)
{
    // The value is judged as a number, not as text: "00042" counts as 42 and marks an import,
    // while "00000", blanks, letters, null and negatives do not.
    const struct {
        QVariant valor;
        bool importada;
    } casos[] = {
        {QVariant(), false},
        {QString(), false},
        {0, false},
        {QStringLiteral("0"), false},
        {QStringLiteral("00000"), false},
        {QStringLiteral("  "), false},
        {-3, false},
        {QStringLiteral("abc"), false},
        {1, true},
        {54321, true},
        {QStringLiteral("00042"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(ProcedeDelDelimitador(c.valor), c.importada);
    }
}

TEST(NombreEstadoSolicitud, StateNames)
{
    const QStringList nombres = {"ABIERTA", "LISTA PARA IMPRIMIR", "CERRADA", "REMESADA", "REMESADA TELEMATICAMENTE"};
    // The position in the list is the state number, 0 to 4; a number on either side of that range
    // gives an empty text.
    for (int i = 0; i < nombres.size(); ++i) EXPECT_EQ(NombreEstadoSolicitud(i), nombres[i]);
    EXPECT_EQ(NombreEstadoSolicitud(5), QString());
    EXPECT_EQ(NombreEstadoSolicitud(-1), QString());
}

TEST_F(Solicitud, InitialisingPreparesTheSixBuffersAndInsertsNothing)
{
    // The result is true on failure, so ASSERT_FALSE demands success; LeerDatosSolicitud below
    // answers the other way round, with true for success.
    ASSERT_FALSE(InicializaDatosSolicitud(*datos, kA, 3));
    for (const char* tabla : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP", "D00ASR"}) {
        // Column names carry the last three letters of their table, so D00DEC gives FDECCIFNIF and
        // FDECCODSOL.
        const QString t = QLatin1String(tabla), codigo = t.mid(3);
        Error e;
        EXPECT_EQ(datos->Campo(t, QLatin1Char('F') + codigo + QStringLiteral("CIFNIF"), e).toString(), kA) << tabla;
        EXPECT_EQ(datos->Campo(t, QLatin1Char('F') + codigo + QStringLiteral("CODSOL"), e).toInt(), 3) << tabla;
        EXPECT_FALSE(e) << tabla;
        // The key values must exist in the buffer alone: a row here would mean that preparing a
        // request had already stored it.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM ") + t), 0) << tabla;
    }
}

TEST_F(Solicitud, FlagListsTestTheBufferedHeader)
{
    ASSERT_FALSE(InicializaDatosSolicitud(*datos, kA, 1));
    // Each function gets its own Error so that a later call cannot hide the failure of an earlier
    // one. The order of the results is the one the expected lists use.
    const auto pruebas = [&] {
        Error e1, e2, e3;
        const QList<bool> r = {HayAyudasSolicitadas(*datos, e1), HayDeclaracionSuperficies(*datos, e2),
                               HayDeclaracionGanadera(*datos, e3)};
        EXPECT_FALSE(e1 || e2 || e3);
        return r;
    };
    EXPECT_EQ(pruebas(), (QList<bool>{false, false, false}));

    // One flag at a time: aids, areas, livestock.
    struct Caso {
        // Go by the expected values rather than the field names: FDECNINGUN alone, for instance,
        // turns on both aids and areas.
        const char* campo;
        QList<bool> esperado;
    } casos[] = {
        {"FDECNINGUN", {true, true, false}}, {"FDECSOLS1A", {false, false, true}}, {"FDECSOLSM3", {false, true, false}},
        {"FDECCAPVUL", {true, false, true}}, {"FDECPUNICO", {true, true, true}},   {"FDECFOR3", {true, true, false}},
        {"FDECOVPCAL", {true, false, true}}, {"FDECSOLS16", {false, true, false}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // The header is blanked before each case. Otherwise the aids and areas set by FDECNINGUN
        // would still show in the next case, FDECSOLS1A, which expects livestock only.
        ASSERT_FALSE(datos->InicializaTabla(kDec));
        datos->Campo(kDec, QLatin1String(c.campo), true);
        EXPECT_EQ(pruebas(), c.esperado);
    }
}

TEST_F(Solicitud, ReadingLoadsTheRowsAndAMissingHeaderFailsTheFlagTests)
{
    for (const char* tabla : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP", "D00ASR"}) {
        const QString codigo = QLatin1String(tabla).mid(3);
        // Both requests belong to the same applicant, so only the request number can tell their
        // rows apart.
        t.exec(QStringLiteral("INSERT INTO %1 (F%2CIFNIF, F%2CODSOL) VALUES (?, 1), (?, 2)")
                   .arg(QLatin1String(tabla), codigo),
               {kA, kA});
    }
    // Only request 2 has this flag, so the livestock answer below proves that its header was
    // loaded and not that of request 1.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLIC = 1 WHERE FDECCODSOL = 2"));
    // A single known row is left, because the read also loads M00IAG, which has no applicant or
    // request in its key.
    t.exec(QStringLiteral("DELETE FROM M00IAG"));
    t.exec(QStringLiteral("INSERT INTO M00IAG (CLAVE, FIMPCEREAL) VALUES ('1', 63.0)"));

    ASSERT_TRUE(LeerDatosSolicitud(*datos, kA, 2));
    Error e;
    EXPECT_TRUE(HayDeclaracionGanadera(*datos, e));
    EXPECT_EQ(datos->Campo(QStringLiteral("D00ASR"), QStringLiteral("FASRCODSOL")).toInt(), 2);
    EXPECT_DOUBLE_EQ(datos->Campo(QStringLiteral("M00IAG"), QStringLiteral("FIMPCEREAL")).toDouble(), 63.0);

    // The reads ran: no row leaves no buffer, which the flag tests then report.
    ASSERT_TRUE(LeerDatosSolicitud(*datos, kA, 9));
    // False alone could also mean that no aids were asked for; the error number is what tells a
    // missing header from a negative answer.
    EXPECT_FALSE(HayAyudasSolicitadas(*datos, e));
    EXPECT_EQ(e.number, ErrorNumber::FieldNotInBuffer);

    // Request 1 still has its rows in the other tables, so the failure comes from the query on the
    // dropped table. Unlike the absent request 9, which still reads as a success, this makes the
    // read return false, and without a message.
    t.exec(QStringLiteral("DROP TABLE D00DE3"));
    EXPECT_FALSE(LeerDatosSolicitud(*datos, kA, 1));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(Solicitud, ErrorDescriptionFromTheCatalogue)
{
    t.exec(QStringLiteral("DELETE FROM M00ERR"));
    t.exec(
        QStringLiteral("INSERT INTO M00ERR (FERRCODERR, FERRSUBCOD, FERRNOMBRE, FERRNOMSUB) VALUES "
                       "(11, 0, 'CODIGO POSTAL NO CORRESPONDE A LA PROVINCIA', ''), (12, 3, 'SUPERFICIE', 'MAYOR')"));
    Error e;
    // The text joins code, name and subcode name. With subcode 0 the last is empty and leaves no
    // trailing blank; passing false as the last argument drops the word "Error".
    EXPECT_EQ(DescripcionError(*datos, 11, 0, &prompter, e),
              QStringLiteral("Error 11: CODIGO POSTAL NO CORRESPONDE A LA PROVINCIA"));
    EXPECT_EQ(DescripcionError(*datos, 12, 3, &prompter, e), QStringLiteral("Error 12: SUPERFICIE MAYOR"));
    EXPECT_EQ(DescripcionError(*datos, 12, 3, &prompter, e, false), QStringLiteral("12: SUPERFICIE MAYOR"));
    EXPECT_FALSE(e);
    EXPECT_TRUE(prompter.log.isEmpty());

    // Code and subcode must both match: 12 exists with 3 but not with 4. A miss gives an empty
    // text and one message, which names the subcode only when it is not 0, hence "99" but "12,4".
    EXPECT_EQ(DescripcionError(*datos, 99, 0, &prompter, e), QString());
    EXPECT_EQ(DescripcionError(*datos, 12, 4, &prompter, e), QString());
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("No se encuentra el error 99 en la tabla de errores"),
                                             QStringLiteral("No se encuentra el error 12,4 en la tabla de errores")}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
}

// Every check code that a call in the sources looks up has its text in the catalogue of the shipped database: a
// code given by a variable counts with each number other than 0 that the same file assigns to it.
TEST(CatalogoErrores, EveryCodeTheChecksRaiseIsInTheShippedTemplate)
{
    const QDir fuentes(QStringLiteral(SURCANO_SOURCE_DIR));
    ASSERT_TRUE(fuentes.exists());
    // Captures the code and the subcode, so "DescripcionError(*datos, 11, 0," gives 11 and 0. The
    // lookbehind skips places where the return type comes just before the name. A first argument
    // holding a comma or parenthesis is not matched, so such a call would go unchecked.
    static const QRegularExpression llamada(
        QStringLiteral("(?<!QString )DescripcionError\\(\\s*[^,()]+,\\s*(\\w+)\\s*,\\s*(\\w+)\\s*,"));
    QSet<QPair<int, int>> codigos;
    int llamadas = 0;
    QDirIterator it(fuentes.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = llamada.globalMatch(texto); m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            ++llamadas;
            bool entero = false;
            const int sub = c.captured(2).toInt(&entero);
            // The subcode has to be a literal number; only the code may be a variable, which is
            // resolved below.
            ASSERT_TRUE(entero) << f.fileName().toStdString() << ": " << c.captured(0).toStdString();
            const int codigo = c.captured(1).toInt(&entero);
            if (entero) {
                codigos.insert({codigo, sub});
                continue;
            }
            // Looks through the whole file for assignments to that variable: with a variable n, "n
            // = 208;" yields 208, while "n == 208" does not match. The name is made of word
            // characters only, so it needs no escaping in the pattern.
            const QRegularExpression asignado(QStringLiteral("\\b") + c.captured(1) +
                                              QStringLiteral("\\s*=\\s*(\\d+)\\s*;"));
            int valores = 0;
            for (auto a = asignado.globalMatch(texto); a.hasNext();) {
                const int valor = a.next().captured(1).toInt();
                if (valor == 0) continue;  // no finding: nothing is looked up
                codigos.insert({valor, sub});
                ++valores;
            }
            // A variable with no number found would leave its call unchecked without notice, so
            // that counts as a failure.
            EXPECT_GT(valores, 0) << f.fileName().toStdString() << ": " << c.captured(0).toStdString();
        }
    }
    // Guards the scan itself: if the call's form changed and the pattern matched nothing, the loop
    // below would pass over an empty set.
    EXPECT_GE(llamadas, 3);
    EXPECT_TRUE(codigos.contains({11, 0}));
    EXPECT_TRUE(codigos.contains({208, 0}));

    SqliteDatabase plantilla;
    // Opened read-only, since this is the shipped file itself and not a copy.
    ASSERT_FALSE(
        plantilla.open(QStringLiteral(SURCANO_SHARE_DIR "/surcano.db3"), SqliteDatabase::Mode::ExistingReadOnly));
    for (const auto& [codigo, sub] : codigos) {
        Error e;
        const QVariant texto = plantilla.scalar(
            QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = ?"), {codigo, sub}, &e);
        EXPECT_FALSE(e);
        EXPECT_FALSE(texto.toString().isEmpty()) << "error " << codigo << "," << sub;
    }
}

TEST_F(Solicitud, EnclosureReferenceChange)
{
    const QString incidencias = QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"));
    ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), incidencias));
    {
        // The block closes this connection before ExisteConversion opens the same file. Despite
        // its extension, the file is an SQLite database.
        SqliteDatabase db;
        ASSERT_FALSE(db.open(incidencias));
        // The second province is 0'3, its quote doubled for SQL; looking it up below shows that a
        // quote in a value does not break the query.
        ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO ConvSigPac (PROV_A, MUN_A, POL_A, PARC_A, RECINTO_A) "
                                            "VALUES ('03', '014', 5, 120, 2), ('0''3', '014', 5, 120, 2)")));
    }
    EXPECT_TRUE(ExisteConversion(*datos, QStringLiteral("03"), QStringLiteral("014"), 5, 120, 2, prompter));
    EXPECT_TRUE(ExisteConversion(*datos, QStringLiteral("0'3"), QStringLiteral("014"), 5, 120, 2, prompter));
    // Differs from the stored row only in the last number, 3 instead of 2, so a match on the other
    // four values is not enough.
    EXPECT_FALSE(ExisteConversion(*datos, QStringLiteral("03"), QStringLiteral("014"), 5, 120, 3, prompter));
    EXPECT_EQ(oDatosIncidencias(), nullptr);  // closed again
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}
