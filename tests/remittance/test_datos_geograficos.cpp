/*
 * Exports the enclosures of D00PCA to a ZIP archive and reads the archive back to check it.
 * Remesar::ExportarDatosGeograficos asks before it starts, writes a text file of fixed-width lines
 * into a folder named after the capture post's code, packs that file and removes it. The fixture
 * saves the post first, since folder, text file and archive all take their names from its code.
 * The probe says what kind of medium the destination is, and the prompter gives the answer and
 * records the texts.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include "oficina_remesa.h"
#include "remittance/datos_geograficos.h"
#include "remesa_fixture.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/cp1252.h"
#include "shell/text/system_errors.h"
#include "support/unidad_prueba.h"

namespace {

// What an archive holds: each member's name and bytes.
QList<std::pair<QString, QByteArray>> miembros(const QString& archivo)
{
    QList<std::pair<QString, QByteArray>> out;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    // An archive that cannot be opened gives an empty list, which the tests catch by asking for
    // exactly one member.
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        // st.size is the size of the member once unpacked, which is what zip_fread delivers, so
        // one read into a buffer of that size can take it whole.
        QByteArray datos(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, datos.data(), st.size);
            zip_fclose(f);
        }
        // A member that would not open is still listed, with zero bytes as its content, so the
        // count of members stays right.
        out.append({QString::fromUtf8(st.name), datos});
    }
    // The archive was only read, so it is closed without writing anything back.
    zip_discard(za);
    return out;
}

class DatosGeograficos : public ::testing::Test, public RemesaFixture {
protected:
    QTemporaryDir destino;
    SondaPrueba sonda;
    NullProgress progreso;

    DatosGeograficos()
    {
        Funciones::PuestoCaptura puesto;
        puesto.codigo = QStringLiteral("103010001");
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_FALSE(Funciones::GuardaPuestoCaptura(datos, puesto));
    }
    // Province and municipality are stored as "3" and "5", without their zeros, so the exported 03
    // and 005 show that the export fills them in. The area is in hectares.
    void recinto(const QString& cif, int poligono, int parcela, int recinto, double superficie)
    {
        fila(QStringLiteral("D00PCA"), {{QStringLiteral("FPCACIFNIF"), cif},
                                        {QStringLiteral("FPCACODPRV"), QStringLiteral("3")},
                                        {QStringLiteral("FPCACODMUN"), QStringLiteral("5")},
                                        {QStringLiteral("FPCAPOLIGO"), poligono},
                                        {QStringLiteral("FPCAPARCE"), parcela},
                                        {QStringLiteral("FPCARECINT"), recinto},
                                        {QStringLiteral("FPCANUMORD"), 1},
                                        {QStringLiteral("FPCASUPCAT"), superficie}});
    }
    QString carpeta() const { return QDir(destino.path()).filePath(QStringLiteral("DatosGeograficos103010001")); }
    QString archivo() const { return QDir(carpeta()).filePath(QStringLiteral("103010001.ZIP")); }
    bool exporta()
    {
        // The answers are set again for each export, so a test can export twice and have the
        // question accepted both times.
        prompter.answers = {Answer::Yes};
        return Remesar::ExportarDatosGeograficos(datos, destino.path(), sonda, prompter, progreso);
    }
};

TEST_F(DatosGeograficos, EachEnclosureIsOneLineOfItsCodesAndAreaInOrderOfCifNif)
{
    recinto(QStringLiteral("12345678Z"), 7, 123, 4, 0.29);
    recinto(QStringLiteral("1234567L"), 12, 3, 1, 2.5);
    recinto(QStringLiteral("B12345674"), 1234, 123456, 2, 1.125);
    ASSERT_TRUE(exporta()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral(" Este proceso puede durar varios minutos. ¿ Desea continuar ?"),
                           QStringLiteral("El fichero se ha creado con éxito.")}));
    const auto m = miembros(archivo());
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].first, QStringLiteral("103010001.txt"));
    // CIF/NIF, province, municipality, polygon, parcel, enclosure, hundredths of a hectare; longer codes cut.
    EXPECT_EQ(Cp1252::decode(m[0].second), QStringLiteral("12345678Z03005007001230000400000029\r\n"
                                                          "01234567L03005012000030000100000250\r\n"
                                                          "B1234567403005123123450000200000113\r\n"));
    EXPECT_FALSE(QFileInfo::exists(QDir(carpeta()).filePath(QStringLiteral("103010001.txt"))));
}

// In floating point 0.29 times 100 falls just under 29, so cutting off the decimals would write
// 28. The area is the last of the fields and starts after 9+2+3+3+5+5 = 27 characters.
TEST_F(DatosGeograficos, AnAreaOfTwentyNineHundredthsIsWrittenWhole)
{
    recinto(QStringLiteral("12345678Z"), 7, 123, 4, 0.29);
    ASSERT_TRUE(exporta());
    const auto m = miembros(archivo());
    ASSERT_EQ(m.size(), 1);
    const QString linea = Cp1252::decode(m[0].second).trimmed();
    EXPECT_EQ(linea.size(), 35);
    EXPECT_EQ(linea.mid(27, 8), QStringLiteral("00000029"));
}

// The folder of the first export is used again. otro.txt, put there between the two exports, must
// be neither packed nor deleted, and the two line breaks show that the archive was made anew from
// both enclosures instead of being added to.
TEST_F(DatosGeograficos, ASecondExportReplacesTheArchiveWhichHoldsTheTextFileOnly)
{
    recinto(QStringLiteral("12345678Z"), 7, 123, 4, 1);
    ASSERT_TRUE(exporta());
    ASSERT_FALSE(TextFile::writeLines(QDir(carpeta()).filePath(QStringLiteral("otro.txt")), {QStringLiteral("x")}));
    recinto(QStringLiteral("22222222J"), 1, 1, 1, 3);
    ASSERT_TRUE(exporta());
    const auto m = miembros(archivo());
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].first, QStringLiteral("103010001.txt"));
    EXPECT_EQ(m[0].second.count('\n'), 2);
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({QStringLiteral("103010001.ZIP"), QStringLiteral("otro.txt")}));
}

// No enclosures is not an error: the export succeeds, gives its usual notice and packs a text file
// of zero bytes.
TEST_F(DatosGeograficos, WithoutEnclosuresTheArchiveHoldsTheEmptyFile)
{
    ASSERT_TRUE(exporta());
    const auto m = miembros(archivo());
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].second.isEmpty());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("El fichero se ha creado con éxito."));
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using DatosGeograficosEnUnidad = DatosGeograficos;

// A drive that fills under the export is told by its class, and nothing of the export is left on it.
TEST_F(DatosGeograficosEnUnidad, AnExportTheDriveCutsShortIsToldAsSuchAndLeavesNoTextFileBehind)
{
    recinto(QStringLiteral("12345678Z"), 7, 123, 4, 0.29);
    // The drive has only 256 KB, which makes it quick to fill. Where it cannot be mounted the test
    // is skipped with the reason.
    UnidadPequena unidad(256 * 1024);
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    const QString exportacion = QDir(unidad.carpeta()).filePath(QStringLiteral("DatosGeograficos103010001"));
    // The drive has to be full before the export starts, so that writing the text file is what
    // fails.
    unidad.llena();
    prompter.answers = {Answer::Yes};

    EXPECT_FALSE(Remesar::ExportarDatosGeograficos(datos, unidad.carpeta(), sonda, prompter, progreso));

    ASSERT_EQ(prompter.errors.size(), 1);
    const QString dicho = prompter.errors[0].description;
    const QString texto = QDir(exportacion).filePath(QStringLiteral("103010001.txt"));
    // The sentence for a full drive is built with the path of the text file, so this also proves
    // which file the failure is told about. The detail in brackets after it is left open.
    EXPECT_TRUE(dicho.startsWith(SystemError::sentence(SystemError::Kind::Full, texto) + QStringLiteral(" (")))
        << dicho.toStdString();
    // Hidden files are listed too, so a leftover that a plain listing passes over would also show.
    EXPECT_EQ(QDir(exportacion).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DatosGeograficos, ARemovableOrOpticalDestinationOrADeclinedQuestionWritesNothing)
{
    recinto(QStringLiteral("12345678Z"), 7, 123, 4, 1);
    // Both media are refused although the answer waiting is Yes, and the destination stays empty:
    // not even the export folder is made.
    for (FuncionesDisco::Soporte s : {FuncionesDisco::Soporte::Extraible, FuncionesDisco::Soporte::Optico}) {
        prompter.log.clear();
        sonda.soporte = s;
        EXPECT_FALSE(exporta());
        EXPECT_EQ(prompter.texts().last(), QStringLiteral("No se puede remesar en el dispositivo ") + destino.path());
        EXPECT_TRUE(QDir(destino.path()).isEmpty());
    }
    sonda.soporte = FuncionesDisco::Soporte::Fijo;
    prompter.log.clear();
    prompter.answers = {Answer::No};
    EXPECT_FALSE(Remesar::ExportarDatosGeograficos(datos, destino.path(), sonda, prompter, progreso));
    // One entry is the question alone: after No there is no further notice.
    EXPECT_EQ(prompter.log.size(), 1);
    prompter.log.clear();
    // With no destination the message about choosing a file is the only text, so the question is
    // not reached.
    EXPECT_FALSE(Remesar::ExportarDatosGeograficos(datos, QString(), sonda, prompter, progreso));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe seleccionar un fichero.")});
    EXPECT_TRUE(QDir(destino.path()).isEmpty());
}

}  // namespace
