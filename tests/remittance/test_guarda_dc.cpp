/*
 * Writes a remittance block's code into its file with GuardaDC and checks the result against files
 * the fixture really exports. A block is exported, its code computed from its bytes, the code
 * written into both the file and those bytes, and the bytes then verified, in that order. The
 * first test repeats this for three applicants sharing one file and compares each result with a
 * slower rewrite of the whole file. The others cover calls that must be refused with the file
 * untouched, and the check run on a block whose code was never written.
 */
#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/verificacion.h"
#include "shell/text/cp1252.h"
#include "shell/text/registros_remesa.h"

namespace {

class GuardaDC : public ::testing::Test, public RemesaFixture {
protected:
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a file that does
    // not open fails the test and yields an empty array.
    static QByteArray contenido(const QString& ruta)
    {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The whole-file rewrite: every line upper-cased into a "$" copy, the code written over the five columns at the
    // table's position of the DG0 and DG7 lines of the CIF/NIF's block, and the copy put in the file's place.
    static void reescrituraCompleta(const QString& ruta, long codigo, const QString& cifNif)
    {
        QStringList lineas;
        ASSERT_FALSE(TextFile::readLines(ruta, lineas));
        bool enBloque = false;
        for (QString& linea : lineas) {
            linea = Cp1252::toUpper(linea);
            if (linea.startsWith(QLatin1Char('*'))) {
                // The nine characters after the asterisk name the block's applicant, so each
                // header line switches the flag on or off and the blocks of other applicants keep
                // their codes.
                enBloque = linea.mid(1, 9) == cifNif;
                continue;
            }
            const QString tipo = linea.left(3);
            if (enBloque && (tipo == QLatin1String("DG0") || tipo == QLatin1String("DG7")))
                linea.replace(*Funciones::oRegistrosRemesa().find(tipo)->controlCodeAt() - 1, 5,
                              QString::number(codigo).rightJustified(5, QLatin1Char('0')));
        }
        const QString copia = ruta + QLatin1Char('$');
        ASSERT_FALSE(TextFile::writeLines(copia, lineas));
        // QFile::rename does not overwrite an existing file, so the old one has to go first.
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::rename(copia, ruta));
    }
};

TEST_F(GuardaDC, IgualQueReescribirElFicheroEntero)
{
    completa();
    for (const QString& cif : {QStringLiteral("B03000001"), QStringLiteral("X1234567L")}) {
        // Stored in lower case with an ñ; the last assertion of this test looks for it in
        // capitals, Ñ included.
        solicitante(cif,
                    {{"FSOLAPELL1", QStringLiteral("pequeña sociedad")}, {"FSOLCODENT", QStringLiteral("103010001")}});
        solicitud(cif, 1);
        paginas({{"FIMPNDG", 1}, {"FIMPNDER", 1}, {"FIMPNLISTC", 1}}, cif, 1);
    }
    const QString remolacha = QStringLiteral("X1234567L");
    // This applicant comes third in the loop below, and the DG7 line checked at the end carries
    // his code, codigos[2].
    pon("D00DE1", {{"FDE1COMREM", 1}}, remolacha, 1);
    paginas({{"FIMPNDER", 0}, {"FIMPNREM", 1}}, remolacha, 1);
    fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", remolacha},
                                    {"FPCACODPRV", QStringLiteral("03")},
                                    {"FPCACODMUN", QStringLiteral("005")},
                                    {"FPCAPOLIGO", 1},
                                    {"FPCAPARCE", 1},
                                    {"FPCARECINT", 1}});
    filaSolicitud("D00PAG",
                  {{"FPAGNUMIMP", 7},
                   {"FPAGNUMPA", 1},
                   {"FPAGCODPRD", QStringLiteral("082")},
                   {"FPAGCODVAR", QStringLiteral("000")},
                   {"FPAGLINAYU", QStringLiteral("V")}},
                  remolacha, 1);
    // Repeats the 7 and 1 of the D00PAG row and the 03, 005, 1, 1, 1 of the D00PCA row, so the
    // three rows describe the same parcel.
    filaSolicitud("D00PAC",
                  {{"FPACNUMIMP", 7},
                   {"FPACNUMPA", 1},
                   {"FPACNUMPAC", 1},
                   {"FPACCODPRV", QStringLiteral("03")},
                   {"FPACCODMUN", QStringLiteral("005")},
                   {"FPACPOLIGO", 1},
                   {"FPACPARCE", 1},
                   {"FPACRECINT", 1}},
                  remolacha, 1);
    const QString referencia = ruta + QStringLiteral(".ref");
    ASSERT_FALSE(TextFile::writeLines(referencia, {}));
    QList<long> codigos;
    for (const QString& cif : {kCif, QStringLiteral("B03000001"), QStringLiteral("X1234567L")}) {
        SCOPED_TRACE(cif.toStdString());
        // The size before the export is the offset where the new block will start; it is 0 when
        // there is no file yet.
        const qint64 inicio = QFileInfo(ruta).size();
        ASSERT_TRUE(exporta(cif, 1));
        // As the run does: the block's bytes coded, patched and checked without reading the file again.
        QByteArray bloque = contenido(ruta).mid(inicio);
        const long codigo = Funciones::CalculaDC(cif, bloque);
        ASSERT_EQ(codigo, Funciones::CalculaDC(cif, carpeta, nombre, inicio));
        ASSERT_GE(codigo, 0);
        codigos << codigo;
        // The reference takes the same block and is rewritten whole.
        QFile r(referencia);
        ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Copied before GuardaDC touches the file, so the two ways of writing the code start from
        // equal bytes. Blocks of earlier passes already carry their codes.
        r.write(contenido(ruta));
        // Closing flushes the bytes, which the rewrite then reads back through the path.
        r.close();
        reescrituraCompleta(referencia, codigo, cif);

        ASSERT_TRUE(Remesar::GuardaDC(prompter, ruta, codigo, cif, inicio, bloque));
        EXPECT_EQ(QFileInfo(ruta).size(), QFileInfo(referencia).size());
        EXPECT_EQ(contenido(ruta), contenido(referencia));
        // GuardaDC must change the caller's array as well as the file, since the check below is
        // given these bytes and not the path.
        EXPECT_EQ(bloque, contenido(ruta).mid(inicio));
        // The code is still the block's own, and the block passes its check with the comparison.
        EXPECT_EQ(Funciones::CalculaDC(cif, carpeta, nombre), codigo);
        QList<Remesar::IncidenciaRemesa> incidencias;
        EXPECT_TRUE(Remesar::VerificacionPOSTERIOR(datos, prompter, cif, 1, bloque, incidencias))
            << (incidencias.isEmpty() ? std::string() : incidencias.first().texto.toStdString())
            << (prompter.errors.isEmpty() ? std::string() : prompter.errors.first().description.toStdString());
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
    const QString codigoDG0 = QString::number(codigos[0]).rightJustified(5, QLatin1Char('0'));
    const QString codigoDG7 = QString::number(codigos[2]).rightJustified(5, QLatin1Char('0'));
    const QStringList l = lineas();
    EXPECT_EQ(lineasDe(QStringLiteral("DG0")).first().mid(839, 5), codigoDG0);
    // The date fills indexes 833 to 838, right before the code at 839, so a code written one
    // column early would spoil its last digit.
    EXPECT_EQ(lineasDe(QStringLiteral("DG0")).first().mid(833, 6), QStringLiteral("150413"));  // the print date stays
    EXPECT_EQ(lineasDe(QStringLiteral("DG7")).first().mid(337, 5), codigoDG7);
    EXPECT_TRUE(l.join(QString()).contains(QStringLiteral("JUAN@CORREO.ES")));
    EXPECT_TRUE(l.join(QString()).contains(QStringLiteral("PEQUEÑA SOCIEDAD")));
}

TEST_F(GuardaDC, SinElBloqueEnSuPosicion)
{
    completa();
    ASSERT_TRUE(exporta());
    const QByteArray antes = contenido(ruta);
    // One array per call, as GuardaDC may modify the one it gets. The second really holds the
    // file's bytes from offset 5, but no block header starts there.
    QByteArray otro = antes, corrido = antes.mid(5), bloque = antes;
    // The bytes and the offset are right here; only the CIF/NIF differs from the block's.
    EXPECT_FALSE(Remesar::GuardaDC(prompter, ruta, 123, QStringLiteral("87654321X"), 0, otro));
    EXPECT_FALSE(Remesar::GuardaDC(prompter, ruta, 123, kCif, 5, corrido));
    EXPECT_EQ(contenido(ruta), antes);
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_EQ(prompter.errors.first().module, QStringLiteral("Remesar"));
    EXPECT_EQ(prompter.errors.first().procedure, QStringLiteral("GuardaDC"));
    // A missing file must be refused without being created, which opening it for writing could do.
    EXPECT_FALSE(Remesar::GuardaDC(prompter, ruta + QStringLiteral("X"), 123, kCif, 0, bloque));
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("X")));
}

// What the final print does: the block into a file of its own, its code, its check without comparing codes.
TEST_F(GuardaDC, ComoLaImpresionDefinitiva)
{
    completa();
    ASSERT_TRUE(exporta());
    const long codigo = Funciones::CalculaDC(kCif, carpeta, nombre);
    EXPECT_GE(codigo, 0);
    QList<Remesar::IncidenciaRemesa> incidencias;
    // The code computed above was not written to the file, so comparing it is turned off with the
    // false argument.
    EXPECT_TRUE(Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, incidencias, false, carpeta, nombre));
    EXPECT_TRUE(incidencias.isEmpty());

    // A block whose code cannot be computed: its first record is too short to be one.
    QStringList l = lineas();
    // Index 0 is the header, so this becomes the block's first record, with two characters where a
    // record type such as DG0 takes three.
    l.insert(1, QStringLiteral("DG"));
    ASSERT_FALSE(TextFile::writeLines(ruta, l));
    EXPECT_EQ(Funciones::CalculaDC(kCif, carpeta, nombre), Funciones::kDCSinBloque);
    EXPECT_FALSE(
        Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, incidencias, false, carpeta, nombre));
    // The list was empty after the first check, so this single entry comes from the second.
    ASSERT_EQ(incidencias.size(), 1);
    EXPECT_EQ(incidencias.first().texto, QStringLiteral("Longitud de la linea 1 (DG) incorrecta"));
}

}  // namespace
