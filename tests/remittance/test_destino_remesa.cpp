#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "oficina_remesa.h"
#include "remittance/destino_remesa.h"
#include "shell/text/text_file.h"
#include "support/fake_prompter.h"

namespace {

class DestinoRemesa : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SondaPrueba sonda;
    FakePrompter prompter;
    NullProgress progreso;
    FuncionesDisco::Destino destino;

    QString ruta(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }
    void fichero(const QString& nombre)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta(nombre)).absolutePath()));
        ASSERT_FALSE(TextFile::writeLines(ruta(nombre), {QStringLiteral("x")}));
    }
    bool detecta(const QString& carpeta, int numero = 12)
    {
        return FuncionesDisco::DetectaUnidad(carpeta, false, numero, sonda, prompter, progreso, destino);
    }
};

TEST_F(DestinoRemesa, AFixedDiskFolderGetsTheNumberedSubfolderMadeOnceAndUsedAgain)
{
    ASSERT_TRUE(detecta(dir.path()));
    EXPECT_EQ(destino.carpeta, ruta(QStringLiteral("Remesa.012")));
    EXPECT_FALSE(destino.extraible);
    EXPECT_TRUE(QFileInfo(destino.carpeta).isDir());
    fichero(QStringLiteral("Remesa.012/REM.ANE"));
    ASSERT_TRUE(detecta(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(destino.carpeta, ruta(QStringLiteral("Remesa.012")));
    EXPECT_TRUE(QFileInfo::exists(ruta(QStringLiteral("Remesa.012/REM.ANE"))));
    ASSERT_TRUE(detecta(dir.path(), 7));
    EXPECT_EQ(destino.carpeta, ruta(QStringLiteral("Remesa.007")));
    sonda.soporte = FuncionesDisco::Soporte::Red;
    ASSERT_TRUE(detecta(dir.path(), 123));
    EXPECT_EQ(destino.carpeta, ruta(QStringLiteral("Remesa.123")));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(DestinoRemesa, RefusalsOfTheFolderAndItsMedium)
{
    const QString falta = ruta(QStringLiteral("no/esta"));
    const struct {
        const char* caso;
        QString destino;
        FuncionesDisco::Soporte soporte;
        int error;
        QString mensaje;  // empty: refused without a message
    } casos[] = {
        {"missing folder", falta, FuncionesDisco::Soporte::Fijo, 0,
         QStringLiteral("El directorio ") + falta + QStringLiteral(" no existe")},
        {"optical medium", dir.path(), FuncionesDisco::Soporte::Optico, 0,
         QStringLiteral("No se puede remesar en el dispositivo ") + dir.path()},
        {"permission denied", dir.path(), FuncionesDisco::Soporte::Fijo, EACCES,
         QStringLiteral("Error 53: Permiso denegado.\nNo se puede crear un directorio en ") + dir.path()},
        {"read-only file system", dir.path(), FuncionesDisco::Soporte::Extraible, EROFS,
         QStringLiteral(
             "Error 70: Permiso de escritura denegado sobre dispositivo.\nNo se puede crear un directorio en ") +
             dir.path()},
        {"missing path", dir.path(), FuncionesDisco::Soporte::Red, ENOENT,
         QStringLiteral("Error 76: Ruta de acceso no encontrada \n") + dir.path()},
        {"unknown medium", dir.path(), FuncionesDisco::Soporte::Desconocido, 0, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prompter.log.clear();
        sonda.soporte = c.soporte;
        sonda.error = c.error;
        EXPECT_FALSE(detecta(c.destino));
        EXPECT_EQ(prompter.texts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_TRUE(prompter.errors.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("Remesa.012"))));
    }
    // Another error of the system goes to the error window.
    sonda.soporte = FuncionesDisco::Soporte::Fijo;
    sonda.error = EIO;
    EXPECT_FALSE(detecta(dir.path()));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("FuncionesDisco"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("DetectaUnidad"));
}

TEST_F(DestinoRemesa, ARemovableDestinationIsEmptiedAfterTheQuestionAndNothingAboveItIsTouched)
{
    sonda.soporte = FuncionesDisco::Soporte::Extraible;
    const QString remesas = ruta(QStringLiteral("remesas"));
    fichero(QStringLiteral("al_lado.txt"));
    fichero(QStringLiteral("remesas/vieja.ANE"));
    fichero(QStringLiteral("remesas/sub/otra.txt"));
    const QString pregunta = QStringLiteral("El disco de ") + remesas +
                             QStringLiteral(" contiene información. El proceso de remesa ELIMINARÁ el contenido.\n"
                                            "¿Desea continuar con la remesa?");

    prompter.answers = {Answer::No};
    EXPECT_FALSE(detecta(remesas));
    EXPECT_EQ(prompter.texts(), QStringList{pregunta});
    EXPECT_TRUE(QFileInfo::exists(ruta(QStringLiteral("remesas/vieja.ANE"))));

    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(detecta(remesas));
    EXPECT_EQ(prompter.texts(), QStringList{pregunta});
    EXPECT_EQ(destino.carpeta, remesas);
    EXPECT_TRUE(destino.extraible);
    EXPECT_TRUE(QDir(remesas).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(QFileInfo(remesas).isDir());
    EXPECT_TRUE(QFileInfo::exists(ruta(QStringLiteral("al_lado.txt"))));

    // Only folders: used as it is, without a question.
    prompter.log.clear();
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("remesas/carpeta"))));
    ASSERT_TRUE(detecta(remesas));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(QFileInfo(ruta(QStringLiteral("remesas/carpeta"))).isDir());
}

TEST_F(DestinoRemesa, TheSystemsProbeWritesItsOwnTemporaryFileAndLeavesNothing)
{
    const FuncionesDisco::SondaSoporte& s = FuncionesDisco::SondaSistema();
    EXPECT_EQ(s.pruebaEscritura(dir.path()), 0);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(s.pruebaEscritura(ruta(QStringLiteral("no_esta"))), ENOENT);
    EXPECT_NE(s.tipo(dir.path()), FuncionesDisco::Soporte::Optico);
    EXPECT_NE(s.tipo(dir.path()), FuncionesDisco::Soporte::Desconocido);
}

TEST_F(DestinoRemesa, TheSendFolderIsMadeLevelByLevel)
{
    const QString envio = ruta(QStringLiteral("a/b/c"));
    EXPECT_FALSE(FuncionesDisco::CreaCarpetaEnvio(envio));
    EXPECT_TRUE(QFileInfo(envio).isDir());
    EXPECT_FALSE(FuncionesDisco::CreaCarpetaEnvio(envio));
    EXPECT_TRUE(FuncionesDisco::CreaCarpetaEnvio(QString()));
}

// The whole run on a removable medium: its destination folder emptied and the file copied into it.
class RemesaExtraible : public ::testing::Test, public OficinaRemesa {};

TEST_F(RemesaExtraible, TheFileGoesIntoTheEmptiedDestinationFolder)
{
    ASSERT_GE(cierra(kPersona), 0);
    sonda.soporte = FuncionesDisco::Soporte::Extraible;
    const QString carpeta = QDir(destino.path()).filePath(QStringLiteral("usb"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_FALSE(TextFile::writeLines(QDir(carpeta).filePath(QStringLiteral("vieja.ANE")), {QStringLiteral("x")}));
    ASSERT_FALSE(
        TextFile::writeLines(QDir(destino.path()).filePath(QStringLiteral("al_lado.txt")), {QStringLiteral("x")}));
    prompter.answers = {Answer::Ok, Answer::Yes};
    Remesar::ServiciosRemesa s = servicios();
    ASSERT_TRUE(Remesar::ProcesoRemesar(s, {persona1()}, {false, carpeta, false}, false).registrada);
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{fichero()});
    EXPECT_TRUE(QFileInfo::exists(QDir(destino.path()).filePath(QStringLiteral("al_lado.txt"))));
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 3);
    // A disk target prints the certificate too.
    EXPECT_EQ(impresora.received.size(), 2u);
}

}  // namespace
