/*
 * Settles where the files of a remittance go and checks what is kept or erased there.
 * FuncionesDisco::DetectaUnidad takes the chosen folder and a probe that tells its kind of medium
 * and whether it can be written to; a fixed or network disk gets a numbered subfolder, a removable
 * one is emptied and used itself, and the rest are refused. The folders are real ones in a
 * temporary directory, while the test probe supplies the medium and the system error. The second
 * suite goes through all of Remesar::ProcesoRemesar on a removable medium.
 */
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
    // Makes the folders on the way too, so a name may hold a path. A failed ASSERT in here ends
    // the helper only, and the test that called it goes on.
    void fichero(const QString& nombre)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta(nombre)).absolutePath()));
        ASSERT_FALSE(TextFile::writeLines(ruta(nombre), {QStringLiteral("x")}));
    }
    // Leaves the result in the destino member, which lives on between calls, so a test reads it
    // right after the call it belongs to.
    bool detecta(const QString& carpeta, int numero = 12)
    {
        return FuncionesDisco::DetectaUnidad(carpeta, false, numero, sonda, prompter, progreso, destino);
    }
};

// The number is filled to three digits: 12 gives Remesa.012, 7 gives Remesa.007. The second call,
// with a slash at the end of the path, reaches the same folder and must leave REM.ANE in it, since
// on a fixed disk nothing is erased. No question is asked at any point, and a network disk is
// treated the same way.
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
    // One refusal per row: the folder asked for, the medium and the errno the probe reports, with
    // 0 for a folder that can be written to.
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
        // The log gathers the texts of earlier calls, so it is cleared for each row to be compared
        // by itself.
        prompter.log.clear();
        sonda.soporte = c.soporte;
        sonda.error = c.error;
        EXPECT_FALSE(detecta(c.destino));
        EXPECT_EQ(prompter.texts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_TRUE(prompter.errors.isEmpty());
        // A refusal must come before the subfolder is made; otherwise an empty Remesa.012 would
        // stay behind.
        EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("Remesa.012"))));
    }
    // Another error of the system goes to the error window.
    sonda.soporte = FuncionesDisco::Soporte::Fijo;
    // EIO is none of the three errors with a message of their own, so it is reported as an error
    // with the module and procedure it came from.
    sonda.error = EIO;
    EXPECT_FALSE(detecta(dir.path()));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("FuncionesDisco"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("DetectaUnidad"));
}

// The same folder goes through three states: full and refused, full and accepted, and holding
// nothing but a folder. The file beside it, al_lado.txt, marks the limit of the erasing.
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
    // On a removable medium the chosen folder itself is the destination, with no Remesa.012 inside
    // it.
    EXPECT_EQ(destino.carpeta, remesas);
    EXPECT_TRUE(destino.extraible);
    // The filter counts hidden entries as content and leaves out "." and "..", without which no
    // folder would count as empty.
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

// This one runs the real probe. pruebaEscritura gives 0 when a file could be written and the errno
// otherwise, ENOENT for a folder that does not exist. The kind of medium depends on the machine
// that runs the test, so only the kinds that would refuse a temporary folder are ruled out.
TEST_F(DestinoRemesa, TheSystemsProbeWritesItsOwnTemporaryFileAndLeavesNothing)
{
    const FuncionesDisco::SondaSoporte& s = FuncionesDisco::SondaSistema();
    EXPECT_EQ(s.pruebaEscritura(dir.path()), 0);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(s.pruebaEscritura(ruta(QStringLiteral("no_esta"))), ENOENT);
    EXPECT_NE(s.tipo(dir.path()), FuncionesDisco::Soporte::Optico);
    EXPECT_NE(s.tipo(dir.path()), FuncionesDisco::Soporte::Desconocido);
}

// The function returns an error that counts as false when all went well. Making a folder that is
// already there is no error, so the call can be repeated; an empty path is one.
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
    // The destination lies one level below the temporary directory, so that there is room beside
    // it for a file the erasing must not reach.
    const QString carpeta = QDir(destino.path()).filePath(QStringLiteral("usb"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_FALSE(TextFile::writeLines(QDir(carpeta).filePath(QStringLiteral("vieja.ANE")), {QStringLiteral("x")}));
    ASSERT_FALSE(
        TextFile::writeLines(QDir(destino.path()).filePath(QStringLiteral("al_lado.txt")), {QStringLiteral("x")}));
    // Ok answers the notice of how many applications were chosen, Yes the question about erasing.
    prompter.answers = {Answer::Ok, Answer::Yes};
    Remesar::ServiciosRemesa s = servicios();
    ASSERT_TRUE(Remesar::ProcesoRemesar(s, {persona1()}, {false, carpeta, false}, false).registrada);
    // The listing must be exactly the new file: vieja.ANE is gone and the remittance lies directly
    // in the chosen folder.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{fichero()});
    EXPECT_TRUE(QFileInfo::exists(QDir(destino.path()).filePath(QStringLiteral("al_lado.txt"))));
    // State 3 is the one of a remittance sent as files, as against the 4 of a telematic one.
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 3);
    // A disk target prints the certificate too.
    EXPECT_EQ(impresora.received.size(), 2u);
}

// The medium holds remittance 12 of this office (sent before a restore set the counter back), a sheet remittance of
// the office, a folder holding another of its remittances, another office's remittance and other files. The run
// passes 12 over and says so before the erase's question; the question names the office's files it leaves, and only
// the rest is erased.
TEST_F(RemesaExtraible, TheOfficesRemittancesOnTheMediumAreToldBeforeTheQuestionAndLeft)
{
    ASSERT_GE(cierra(kPersona), 0);
    sonda.soporte = FuncionesDisco::Soporte::Extraible;
    // The files differ in what decides their fate: number 12 of this office at the top, a sheet
    // remittance numbered 7, number 11 inside a folder, and number 12 of entity 103010002. The
    // three text files belong to no remittance.
    const QString usb = QDir(destino.path()).filePath(QStringLiteral("usb"));
    const QString doce = fichero(12);
    const QString fichas = Remesar::NombreFichero(Remesar::kNumeracionFichas, kEntidad, 7, QStringLiteral("03"));
    const QString enCarpeta = QStringLiteral("enviadas/") + fichero(11);
    const QString deOtraOficina =
        Remesar::NombreFichero(Remesar::kNumeracionSolicitudes, QStringLiteral("103010002"), 12, QStringLiteral("03"));
    for (const QString& nombre : {doce, fichas, enCarpeta, deOtraOficina, QStringLiteral("vieja.txt"),
                                  QStringLiteral("enviadas/nota.txt"), QStringLiteral("otra/nota.txt")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QDir(usb).filePath(nombre)).absolutePath()));
        // Each file holds its own name as its only line, so a later read can tell whether it was
        // written over.
        ASSERT_FALSE(TextFile::writeLines(QDir(usb).filePath(nombre), {nombre}));
    }
    prompter.answers = {Answer::Ok, Answer::Yes};
    Remesar::ServiciosRemesa s = servicios();

    const Remesar::ResultadoRemesa r = Remesar::ProcesoRemesar(s, {persona1()}, {false, usb, false}, false);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // 12 is taken by a file on the medium, so the run moves on to 13. The other office's file with
    // the same number 12 does not matter here and is erased with the rest.
    EXPECT_EQ(r.numero, 13);
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                           Remesar::MensajeNumeroOcupado(QDir(usb).filePath(doce), 12, 13),
                           QStringLiteral("El disco de ") + usb +
                               QStringLiteral(" contiene información. El proceso de remesa ELIMINARÁ el contenido.\n"
                                              "Se dejarán en él estos ficheros de remesas de esta oficina:\n") +
                               QStringList({fichas, doce, enCarpeta}).join(QLatin1Char('\n')) +
                               QStringLiteral("\n¿Desea continuar con la remesa?"),
                           QStringLiteral("Remesa finalizada")}));
    // What must remain is the three files of the office and the new one. The list is sorted
    // because the comparison with the listing of the medium goes by order as well as by name.
    QStringList quedan{doce, fichas, enCarpeta, fichero(13)};
    quedan.sort();
    EXPECT_EQ(ficheros(usb), quedan);
    // The old remittance 12 still holds the line given to it above: it was left alone, not written
    // again.
    EXPECT_EQ(lineas(QDir(usb).filePath(doce)), QStringList{doce});
    EXPECT_EQ(bloques(QDir(usb).filePath(fichero(13))), QStringList{kPersona});
}

}  // namespace
