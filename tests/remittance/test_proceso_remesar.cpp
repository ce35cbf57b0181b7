#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "oficina_remesa.h"
#include "remittance/rptcertificadoremesa.h"
#include "remittance/rptlistadoremesa.h"
#include "support/passwords_test.h"
#include "support/report_pdf.h"
#include "support/unidad_prueba.h"
#include "applicants/guardar_solicitante.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/logon.h"
#include "shell/text/cp1252.h"
#include "shell/text/product.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"

using Remesar::IncidenciaRemesa;

namespace {

class ProcesoRemesar : public ::testing::Test, public OficinaRemesa {
protected:
    // What the recording may change, taken before and after a run that records nothing, and the records of copies.
    QStringList estado() { return estado(t.db()); }
    static QStringList estado(SqliteDatabase& db)
    {
        QStringList out;
        for (const char* sql : {"SELECT * FROM D00DE2 ORDER BY Id", "SELECT * FROM D00REM", "SELECT * FROM M00ENT",
                                "SELECT * FROM D00HLC ORDER BY Id", "SELECT * FROM M00CTM"})
            out += DbSnapshot::rows(db, QString::fromLatin1(sql));
        return out;
    }
    const FakePrinterChoice::Received* documento(const QString& nombre)
    {
        for (const auto& r : impresora.received)
            if (r.title.startsWith(nombre)) return &r;
        return nullptr;
    }
    // Luis's and Eva's applications closed and sent as run 15, whose copy stays under its temporary name as the
    // release before left it: its path, what it holds and the remittance's emission moment.
    void dejaCopia15(QString& copia, QByteArray& dejada, QString& emision)
    {
        contador(14);
        for (const QString& cif : {kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
        ASSERT_EQ(remesa({ganadero1(), otra1()}, true).numero, 15)
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        copia = QDir(envio).filePath(fichero(15) + QStringLiteral(".tmp"));
        ASSERT_TRUE(QFile::rename(QDir(envio).filePath(fichero(15)), copia));
        dejada = bytes(copia);
        emision = t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM WHERE FREMCODIGO = 15")).toString();
    }
};

TEST_F(ProcesoRemesar, ARemittanceToAFixedDiskIsCopiedIntoItsNumberedFolderAndRecorded)
{
    const long codigoPersona = cierra(kPersona);
    const long codigoGanadero = cierra(kGanadero);
    ASSERT_GE(codigoPersona, 0);
    ASSERT_GE(codigoGanadero, 0);
    // A folder of that number left by an earlier attempt is used again.
    ASSERT_TRUE(QDir().mkpath(carpetaRemesa()));
    ASSERT_FALSE(
        TextFile::writeLines(QDir(carpetaRemesa()).filePath(QStringLiteral("nota.txt")), {QStringLiteral("x")}));

    const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()});

    EXPECT_TRUE(r.registrada);
    EXPECT_EQ(r.numero, 12);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(fichero(), QStringLiteral("REM10301000100120"
                                        "3.ANE"));
    const QString copiado = QDir(carpetaRemesa()).filePath(fichero());
    ASSERT_TRUE(QFileInfo::exists(copiado));
    EXPECT_TRUE(QFileInfo::exists(QDir(carpetaRemesa()).filePath(QStringLiteral("nota.txt"))));
    EXPECT_EQ(lineas(copiado), lineas(trabajoRemesa()));
    // In the order of the applicants' names.
    EXPECT_EQ(bloques(copiado), QStringList({kGanadero, kPersona}));
    EXPECT_EQ(lineas(ordenFichero()), QStringList({QStringLiteral("001203.ANE"), QStringLiteral("001203.ANE")}));

    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 12);
    EXPECT_EQ(filas(QStringLiteral("SELECT FREMCODIGO, FREMCODENT, FREMFECEMI, FREMCODUSU, FREMINTER, FREMIMPORT, "
                                   "FREMESPECI FROM D00REM")),
              QStringList({QStringLiteral("i:12|t:103010001|t:2013-04-15 10:00:00|t:0001|i:0|i:0|i:0")}));
    // The copy's record went once it had its final name.
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM M00CTM")), QStringList());
    ASSERT_EQ(r.remesadas.size(), 2);
    for (const Remesar::SolicitudRemesada& s : r.remesadas) {
        SCOPED_TRACE(s.cifNif.toStdString());
        EXPECT_EQ(de2(s.cifNif, "FDE2ESTPAC").toInt(), 3);
        EXPECT_EQ(de2(s.cifNif, "FDE2REMPAC").toInt(), 12);
        EXPECT_EQ(de2(s.cifNif, "FDE2FECVER").toString(), QStringLiteral("010213"));
        EXPECT_EQ(de2(s.cifNif, "FDE2NUMVER").toString(), Product::versionNumber());
        EXPECT_EQ(de2(s.cifNif, "FDE2DC").toLongLong(), s.codigo);
        // Sent with the code their final print gave them.
        EXPECT_EQ(s.codigo, s.cifNif == kPersona ? codigoPersona : codigoGanadero);
    }
    EXPECT_EQ(Product::versionNumber(),
              QStringLiteral("%1%2%3").arg(Product::kMajor).arg(Product::kMinor).arg(Product::kRevision));
    EXPECT_EQ(bloqueos(), QStringList());
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se han seleccionado 2 solicitudes para remesar"),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(impresora.dialogs, 1);
    ASSERT_EQ(impresora.received.size(), 2u);
    EXPECT_EQ(impresora.received[0].title, QStringLiteral("Certificado de remesa"));
    EXPECT_TRUE(impresora.received[1].title.startsWith(QStringLiteral("Listado de remesa")));
    EXPECT_EQ(ventanasIncidencias, 0);
    EXPECT_EQ(progreso.maximo, Remesar::AvanceBloque(false) * 2 + 2);
    EXPECT_EQ(progreso.valor, progreso.maximo);
}

TEST_F(ProcesoRemesar, ASpecialRemittanceIsRecordedAsSpecialAndSaysSoOnItsPapers)
{
    ASSERT_GE(cierra(kPersona), 0);
    const Remesar::ResultadoRemesa r = remesa({persona1()}, false, true);
    ASSERT_TRUE(r.registrada);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FREMESPECI FROM D00REM WHERE FREMCODIGO = 12")).toInt(), 1);
    const auto* certificado = documento(QStringLiteral("Certificado"));
    const auto* listado = documento(QStringLiteral("Listado"));
    ASSERT_TRUE(certificado && listado);
    EXPECT_TRUE(certificado->dump.contains(QStringLiteral("lblSubtitulo: Remesa de solicitudes incompletas\n")));
    EXPECT_TRUE(
        listado->dump.contains(QStringLiteral("lblTitulo2: Listado de remesa (Remesa de solicitudes incompletas)\n")));
    // One application is the first and the last, both with order number 1.
    for (const char* linea :
         {"txtPrimeraOrden: 1\n", "txtUltimaOrden: 1\n", "txtPrimeraNombre: PÉREZ GIL ANA\n",
          "txtUltimaNombre: PÉREZ GIL ANA\n", "txtMarcaDisco: X\n", "txtResponsable: MARÍA SANZ ORTIZ\n"})
        EXPECT_TRUE(certificado->dump.contains(QString::fromUtf8(linea))) << linea;
    EXPECT_TRUE(listado->dump.contains(QStringLiteral("txtOrden: 1\n")));
    // Years print plainly.
    EXPECT_TRUE(listado->dump.contains(QStringLiteral("txtFechaPie: 15 de ABRIL de 2013\n")))
        << listado->dump.toStdString();
    EXPECT_TRUE(listado->dump.contains(QStringLiteral("lblDisco: [ X ] Remesa en disco como soporte magnético\n")));

    // The pages as printed.
    rptCertificadoRemesa certificadoPdf(datos);
    certificadoPdf.LetNumRem = 12;
    certificadoPdf.LetEspecial = true;
    certificadoPdf.fecha = kHoy;
    const QString textoCertificado = TextoPdf(certificadoPdf.run(), QStringLiteral("rptCertificadoRemesa"));
    for (const char* t :
         {"CERTIFICADO DE REMESA", "Remesa de solicitudes incompletas", "responsable de la entidad OFICINA",
          "PÉREZ GIL ANA", "y termina con:", "Fecha de Expedición", "15", "ABRIL", "2013"})
        EXPECT_TRUE(textoCertificado.contains(QString::fromUtf8(t))) << t;
    rptListadoRemesa listadoPdf(datos);
    listadoPdf.LetRemesa = 12;
    listadoPdf.LetEspecial = true;
    listadoPdf.fecha = kHoy;
    const QString textoListado = TextoPdf(listadoPdf.run(), QStringLiteral("rptListadoRemesa"));
    EXPECT_TRUE(textoListado.contains(QStringLiteral("15 de ABRIL de 2013")));
    EXPECT_FALSE(textoListado.contains(QStringLiteral("2.013")));
}

TEST_F(ProcesoRemesar, ATelematicRunMarksStateFourCreatesTheSendFolderAndPrintsOnlyTheListing)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_FALSE(QFileInfo::exists(envio));
    const Remesar::ResultadoRemesa r = remesa({persona1()}, true);
    ASSERT_TRUE(r.registrada);
    EXPECT_TRUE(QFileInfo::exists(QDir(envio).filePath(fichero())));
    EXPECT_FALSE(QFileInfo::exists(carpetaRemesa()));
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 4);
    ASSERT_EQ(impresora.received.size(), 1u);
    const QString& listado = impresora.received[0].dump;
    EXPECT_TRUE(listado.contains(QStringLiteral("lblEnvio: [ X ] Remesa a través de envío electrónico de ficheros\n")));
    EXPECT_TRUE(listado.contains(QStringLiteral("lblDisco: [   ] Remesa en disco como soporte magnético\n")));
    EXPECT_EQ(progreso.maximo, Remesar::AvanceBloque(false) + 2 + 1 + 2);
    EXPECT_EQ(progreso.valor, progreso.maximo);
}

// Without a send folder a telematic run says where to set it before anything: no question, no printer, no error
// window, and nothing changes.
TEST_F(ProcesoRemesar, ATelematicRunWithoutASendFolderSaysWhereToSetItBeforeAnything)
{
    ASSERT_GE(cierra(kPersona), 0);
    const QStringList antes = estado();
    for (const QString& carpeta : {QString(), QStringLiteral("  ")}) {
        SCOPED_TRACE(carpeta.toStdString());
        sesion.sDirEnvio = carpeta;
        prompter.log.clear();
        EXPECT_FALSE(remesa({persona1()}, true).registrada);
        EXPECT_EQ(prompter.texts(), QStringList{FuncionesDisco::kSinCarpetaEnvio});
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
        EXPECT_EQ(impresora.dialogs, 0);
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());
    }
}

TEST_F(ProcesoRemesar, TheSecondOfThreeFailingItsCheckIsLeftOutAndUnlockedAtOnce)
{
    for (const QString& cif : {kPersona, kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
    entidadIncorrecta(kOtra);
    const QStringList otraAntes = filas(QStringLiteral("SELECT * FROM D00DE2 WHERE FDE2CIFNIF = ?"), {kOtra});
    QString bloqueoOtra = QStringLiteral("?"), bloqueoGanadero;
    int copiados = 0;
    alCopiarElSegundo(copiados, [&] {
        bloqueoOtra = bloqueo(kOtra);
        bloqueoGanadero = bloqueo(kGanadero);
    });
    prompter.answers = {Answer::Ok, Answer::Yes};

    const Remesar::ResultadoRemesa r = remesa({persona1(), otra1(), ganadero1()});

    ASSERT_TRUE(r.registrada);
    EXPECT_EQ(bloques(trabajoRemesa()), QStringList({kGanadero, kPersona}));
    EXPECT_EQ(bloques(QDir(carpetaRemesa()).filePath(fichero())), QStringList({kGanadero, kPersona}));
    for (const QString& cif : {kGanadero, kPersona}) {
        EXPECT_EQ(de2(cif, "FDE2ESTPAC").toInt(), 3);
        EXPECT_EQ(de2(cif, "FDE2REMPAC").toInt(), 12);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM D00DE2 WHERE FDE2CIFNIF = ?"), {kOtra}), otraAntes);
    EXPECT_EQ(bloqueoOtra, QString());
    EXPECT_EQ(bloqueoGanadero, QStringLiteral("0001"));
    const QList<IncidenciaRemesa> esperadas{{kOtra, QStringLiteral("Código de entidad incorrecto (103000001)"), 1},
                                            {kOtra, QStringLiteral("Error de coherencia"), 1}};
    EXPECT_EQ(r.incidencias, esperadas);
    EXPECT_EQ(mostradas, esperadas);
    EXPECT_EQ(
        prompter.texts(),
        QStringList({QStringLiteral("Se han seleccionado 3 solicitudes para remesar"),
                     QStringLiteral("Existe algún error en la solicititud 1 de MARTÍN ROJO EVA.\n¿Desea continuar "
                                    "con la remesa?"),
                     QStringLiteral("Se han producido errores en la remesa"), QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(lineas(ordenFichero()).size(), 2);
    EXPECT_TRUE(bloqueos().isEmpty());
}

TEST_F(ProcesoRemesar, NoAfterTheFirstPassedCompletesTheRemittanceWithIt)
{
    for (const QString& cif : {kPersona, kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
    entidadIncorrecta(kOtra);
    prompter.answers = {Answer::Ok, Answer::No};
    const Remesar::ResultadoRemesa r = remesa({persona1(), otra1(), ganadero1()});
    ASSERT_TRUE(r.registrada);
    EXPECT_EQ(bloques(QDir(carpetaRemesa()).filePath(fichero())), QStringList({kGanadero}));
    EXPECT_EQ(de2(kGanadero, "FDE2ESTPAC").toInt(), 3);
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 2);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00REM")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 12);
    ASSERT_NE(documento(QStringLiteral("Listado")), nullptr);
    EXPECT_TRUE(documento(QStringLiteral("Listado"))->dump.contains(QStringLiteral("txtNombre: GARCÍA LÓPEZ LUIS\n")));
    EXPECT_FALSE(documento(QStringLiteral("Listado"))->dump.contains(QStringLiteral("PÉREZ")));
    EXPECT_TRUE(bloqueos().isEmpty());
}

TEST_F(ProcesoRemesar, ARunWhereEveryApplicationFailsRecordsAndLeavesNothing)
{
    for (const QString& cif : {kPersona, kGanadero}) {
        ASSERT_GE(cierra(cif), 0);
        entidadIncorrecta(cif);
    }
    for (const bool telematica : {false, true}) {
        SCOPED_TRACE(telematica);
        ASSERT_TRUE(QDir().mkpath(envio));
        const QString anterior = QDir(envio).filePath(QStringLiteral("REM1030100010011"
                                                                     "03.ANE"));
        ASSERT_FALSE(TextFile::writeLines(anterior, {QStringLiteral("ANTERIOR")}));
        const QStringList antes = estado();
        prompter.answers = {Answer::Ok, Answer::Yes, Answer::Yes};

        const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()}, telematica);

        EXPECT_FALSE(r.registrada);
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00REM")).toInt(), 0);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 11);
        EXPECT_FALSE(QFileInfo::exists(ordenFichero()));
        EXPECT_FALSE(QFileInfo::exists(carpetaRemesa()));
        EXPECT_EQ(QDir(envio).entryList(QDir::Files), QStringList({QFileInfo(anterior).fileName()}));
        EXPECT_EQ(lineas(anterior), QStringList({QStringLiteral("ANTERIOR")}));
        EXPECT_TRUE(impresora.received.empty());
        EXPECT_EQ(r.incidencias.size(), 4);
        EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Remesa finalizada")));
        EXPECT_TRUE(bloqueos().isEmpty());
        // The run reached its end with nothing to record: its bar is full all the same.
        EXPECT_GT(progreso.maximo, 0);
        EXPECT_EQ(progreso.valor, progreso.maximo);
        prompter.log.clear();
    }
}

TEST_F(ProcesoRemesar, ACopyThatFailsRecordsNothingAndReleasesEveryLock)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    // A folder where the copy should go (under its temporary name): the copy cannot replace it, and it stays.
    const QString carpeta = QDir(carpetaRemesa()).filePath(temporal(fichero(), datos.ahora()));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QStringList antes = estado();

    const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()});

    EXPECT_FALSE(r.registrada);
    EXPECT_TRUE(r.remesadas.isEmpty());
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(bloqueos().isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmRemesarPAC"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ProcesoRemesar"));
    EXPECT_EQ(bloques(trabajoRemesa()), QStringList({kGanadero, kPersona}));
    EXPECT_FALSE(QFileInfo::exists(ordenFichero()));
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using ProcesoRemesarEnUnidad = ProcesoRemesar;

// The remittance's drive filled, or its folder went away while the run copied its file: told by the class of what
// happened, naming the place, once; nothing recorded, no number spent, every lock given back.
TEST_F(ProcesoRemesarEnUnidad, ATargetThatFilledOrWentAwayIsToldAsSuchAndNothingIsRecorded)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    const QStringList antes = estado();
    for (const bool llena : {true, false}) {
        SCOPED_TRACE(llena ? "lleno" : "carpeta borrada");
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString numerada = QDir(unidad.carpeta()).filePath(QStringLiteral("Remesa.012"));
        if (llena) unidad.llena();
        progreso.alTexto = [&](const QString& texto) {
            if (!llena && texto == QStringLiteral("Copiando REMESA.ANE...")) QDir(numerada).removeRecursively();
        };
        prompter.errors.clear();
        prompter.log.clear();
        impresora.dialogs = 0;
        Remesar::ServiciosRemesa s{
            datos, sesion, prompter, progreso, impresora, FuncionesDisco::SondaSistema(), {}, carpetaDatos.path(),
            copias};

        const Remesar::ResultadoRemesa r =
            Remesar::ProcesoRemesar(s, {persona1(), ganadero1()}, {false, unidad.carpeta(), false}, false);

        EXPECT_FALSE(r.registrada);
        EXPECT_EQ(estado(), antes);
        ASSERT_EQ(prompter.errors.size(), 1);
        const QString dicho = prompter.errors[0].description;
        if (llena) {
            EXPECT_EQ(dicho.toStdString(),
                      (SystemError::sentence(SystemError::Kind::Full, unidad.carpeta()) + QStringLiteral(" (") +
                       QString::fromLocal8Bit(std::strerror(ENOSPC)) + QLatin1Char(')'))
                          .toStdString());
            // Told before the print dialog, which a run that cannot go never opens.
            EXPECT_EQ(impresora.dialogs, 0);
        } else {
            const QString copia = QDir(numerada).filePath(temporal(fichero(), datos.ahora()));
            EXPECT_TRUE(dicho.startsWith(SystemError::sentence(SystemError::Kind::Gone, copia) + QStringLiteral(" (")))
                << dicho.toStdString();
        }
        EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Remesa finalizada")));
        progreso.alTexto = {};
    }
}

// The database's drive filled: the first applicant's lock cannot be written. The run asks nothing, records no
// applicant as locked by another user, tells the failure once with what it did not do, and records nothing.
TEST_F(ProcesoRemesarEnUnidad, ALockThatCannotBeWrittenStopsTheRunWithoutAskingAndRecordsNothing)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    const QString ruta = QDir(unidad.carpeta()).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), ruta));
    ASSERT_FALSE(AbreBaseDatosEn(datos, ruta));
    const QStringList antes = estado(datos.Conexion());
    unidad.llena();
    prompter.answers = {Answer::Ok, Answer::Yes, Answer::Yes, Answer::Yes};

    const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()});

    EXPECT_FALSE(r.registrada);
    EXPECT_TRUE(r.incidencias.isEmpty());
    EXPECT_EQ(estado(datos.Conexion()), antes);
    EXPECT_EQ(DbSnapshot::rows(datos.Conexion(), QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL WHERE Bloqueo <> ''")),
              QStringList());
    for (const auto& l : prompter.log)
        EXPECT_FALSE(l.text.contains(QStringLiteral("bloqueado"))) << l.text.toStdString();
    ASSERT_EQ(prompter.errors.size(), 1);
    const QString dicho = prompter.errors[0].description;
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se ha podido bloquear al solicitante ") + kGanadero +
                                 QStringLiteral(". ") + Sqlite::kDiscoLleno + QStringLiteral(" (")))
        << dicho.toStdString();
    // What the clerk reads after the failure.
    EXPECT_TRUE(dicho.endsWith(QStringLiteral("\nLa remesa se ha detenido: no se ha remesado nada ni se ha gastado "
                                              "ningún número de remesa. Cuando se haya resuelto el problema, vuelva a "
                                              "hacerla.")))
        << dicho.toStdString();
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("BloquearSolicitante"));
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Remesa finalizada")));
    EXPECT_FALSE(QFileInfo::exists(QDir(carpetaRemesa()).filePath(fichero())));
}

// A folder, or a file, takes the final name while the run copies its file (after the run found the name free).
class NombreFinalTomado : public ProcesoRemesar, public ::testing::WithParamInterface<bool> {};

TEST_P(NombreFinalTomado, LeavesTheRemittanceRecordedUnderItsTemporaryNameSaysWhyAndTheTidyUpNamesItOnceFree)
{
    const bool carpeta = GetParam();
    ASSERT_GE(cierra(kPersona), 0);
    const QString final = QDir(carpetaRemesa()).filePath(fichero());
    progreso.alTexto = [&](const QString& texto) {
        if (texto != QStringLiteral("Copiando REMESA.ANE...")) return;
        if (carpeta) {
            EXPECT_TRUE(QDir().mkpath(final));
        } else {
            EXPECT_FALSE(TextFile::writeLines(final, {QStringLiteral("anterior")}));
        }
    };

    EXPECT_TRUE(remesa({persona1()}).registrada);

    progreso.alTexto = {};
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 12);
    // Never replaced: the copy keeps the name that the recording's moment gives it.
    EXPECT_EQ(QFileInfo(final).isDir(), carpeta);
    if (!carpeta) {
        EXPECT_EQ(lineas(final), QStringList{QStringLiteral("anterior")});
    }
    const QString temporal = QDir(carpetaRemesa())
                                 .filePath(Remesar::NombreTemporal(
                                     fichero(), t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM")).toString()));
    QStringList esperados{QFileInfo(temporal).fileName()};
    if (!carpeta) esperados.prepend(fichero());
    EXPECT_EQ(ficheros(carpetaRemesa()), esperados);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                             Remesar::MensajeSinNombreFinal(12, temporal, final, EEXIST)}));
    EXPECT_EQ(prompter.log.last().icon, Icon::Warning);
    // Named, with the reason.
    EXPECT_TRUE(prompter.texts().last().contains(QDir::toNativeSeparators(temporal)));
    EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("ya hay un fichero o carpeta con ese nombre")));
    EXPECT_EQ(impresora.received.size(), 2u);
    EXPECT_TRUE(bloqueos().isEmpty());

    // The next tidy-up tells it while the name is taken, and gives it the name once it is free.
    prompter.log.clear();
    EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {destino.path()}));
    EXPECT_EQ(prompter.texts(),
              QStringList{avisoSinArreglar({linea(temporal, Remesar::kCopiaNoRenombrada + fichero() +
                                                                QStringLiteral(" (ya hay un fichero o carpeta con ese "
                                                                               "nombre)"))})});
    EXPECT_TRUE(carpeta ? QDir(final).removeRecursively() : QFile::remove(final));
    prompter.log.clear();
    EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {destino.path()}));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(ficheros(carpetaRemesa()), QStringList{fichero()});
    EXPECT_EQ(bloques(final), QStringList{kPersona});
    EXPECT_TRUE(marcaLibre());
}

INSTANTIATE_TEST_SUITE_P(CarpetaOFichero, NombreFinalTomado, ::testing::Bool());

// The run's copy is gone when it should take its final name (removed by hand, or by anything but this run): the
// remittance stays recorded, and the run says that its file is missing and that the working file, which holds it,
// is to be copied to the target; the copy's record goes. A copy that another program's tidy-up gave its final name
// meanwhile is where the run would have put it.
class CopiaDesaparecida : public ProcesoRemesar, public ::testing::WithParamInterface<bool> {};

TEST_P(CopiaDesaparecida, IsToldMissingWithTheWorkingFileToSendUnlessItHasItsFinalName)
{
    const bool renombrada = GetParam();
    ASSERT_GE(cierra(kPersona), 0);
    QString temporal;
    copias.alRenombrar = [&](const QString& origen) {
        temporal = origen;
        EXPECT_TRUE(renombrada ? QFile::rename(origen, QDir(carpetaRemesa()).filePath(fichero()))
                               : QFile::remove(origen));
    };

    EXPECT_TRUE(remesa({persona1()}).registrada);

    copias.alRenombrar = {};
    EXPECT_EQ(filas(QStringLiteral("SELECT FREMCODIGO FROM D00REM")), QStringList{QStringLiteral("i:12")});
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM M00CTM")), QStringList());
    EXPECT_EQ(impresora.received.size(), 2u);
    EXPECT_TRUE(bloqueos().isEmpty());
    if (renombrada) {
        EXPECT_EQ(ficheros(destino.path()), QStringList{QStringLiteral("Remesa.012/") + fichero()});
        EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                                 QStringLiteral("Remesa finalizada")}));
        return;
    }
    EXPECT_TRUE(ficheros(destino.path()).isEmpty()) << ficheros(destino.path()).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                           Remesar::MensajeCopiaDesaparecida(12, temporal, trabajoRemesa(), carpetaRemesa())}));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("La remesa 12 queda registrada, pero su fichero falta en el destino: la copia ") +
                  QDir::toNativeSeparators(temporal) +
                  QStringLiteral(" desapareció antes de tomar su nombre.\nPara enviarla, copie ") +
                  QDir::toNativeSeparators(trabajoRemesa()) + QStringLiteral(" en ") +
                  QDir::toNativeSeparators(carpetaRemesa()) + QLatin1Char('.'));
    EXPECT_EQ(prompter.log.last().icon, Icon::Warning);
    // What the clerk is told to copy is the remittance as recorded.
    EXPECT_EQ(QFileInfo(trabajoRemesa()).fileName(), fichero());
    EXPECT_EQ(bloques(trabajoRemesa()), QStringList{kPersona});
}

INSTANTIATE_TEST_SUITE_P(BorradaORenombrada, CopiaDesaparecida, ::testing::Bool());

// Files of final names already at the target (a restored database set its counter back): remittance 12's, and a
// folder of remittance 13's name for another province. The run takes 14, says so once naming 12, 13 and 14, and
// the counter follows; what was at the target stays as it was. 12 and 13 are recorded as passed over, each with what
// its file carried: 12's applicant, and nothing known of the folder's.
class NombreFinalExistente : public ProcesoRemesar, public ::testing::WithParamInterface<bool> {};

TEST_P(NombreFinalExistente, TheRunTakesTheFirstNumberWhoseFileIsNotThereAndSaysSo)
{
    const bool telematica = GetParam();
    ASSERT_GE(cierra(kPersona), 0);
    const auto carpeta = [&](int n) { return telematica ? envio : carpetaRemesa(n); };
    const QString doce = QDir(carpeta(12)).filePath(fichero(12));
    const QString trece = QDir(carpeta(13)).filePath(Remesar::NombreFicheroRemesa(kEntidad, 13, QStringLiteral("05")));
    ASSERT_TRUE(QDir().mkpath(trece));
    ASSERT_TRUE(QDir().mkpath(carpeta(12)));
    ASSERT_FALSE(TextFile::writeLines(doce, {QStringLiteral("*99999999R"), QStringLiteral("anterior")}));
    const QStringList antes = ficheros(destino.path());

    const Remesar::ResultadoRemesa r = remesa({persona1()}, telematica);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 14);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                             Remesar::MensajeNumerosPasados({{12, doce}, {13, trece}}, 14),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(prompter.texts().value(1),
              QStringLiteral("Ya está en el destino el fichero ") + QDir::toNativeSeparators(doce) +
                  QStringLiteral(" de la remesa 12, que no se sustituirá.\nYa está en el destino el fichero ") +
                  QDir::toNativeSeparators(trece) +
                  QStringLiteral(" de la remesa 13, que no se sustituirá.\nEsta remesa tomará el número 14."));
    EXPECT_EQ(prompter.log.value(1).icon, Icon::Warning);
    EXPECT_EQ(lineas(doce), QStringList({QStringLiteral("*99999999R"), QStringLiteral("anterior")}));
    EXPECT_TRUE(QFileInfo(trece).isDir());
    QStringList despues =
        antes + QStringList{QDir(destino.path()).relativeFilePath(QDir(carpeta(14)).filePath(fichero(14)))};
    despues.sort();
    EXPECT_EQ(ficheros(destino.path()), despues);
    EXPECT_EQ(bloques(QDir(carpeta(14)).filePath(fichero(14))), QStringList{kPersona});
    EXPECT_EQ(bloques(trabajoRemesa(14)), QStringList{kPersona});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 14);
    EXPECT_EQ(filas(QStringLiteral("SELECT FREMCODIGO FROM D00REM")), QStringList{QStringLiteral("i:14")});
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM M00NPA ORDER BY FNPANUMERO")),
              QStringList({QStringLiteral("t:REM|i:12|t:") + kEntidad + QStringLiteral("|t:99999999R"),
                           QStringLiteral("t:REM|i:13|t:") + kEntidad + QStringLiteral("|NULL")}));
    EXPECT_EQ(de2(kPersona, "FDE2REMPAC").toInt(), 14);
    EXPECT_TRUE(marcaLibre());
}

INSTANTIATE_TEST_SUITE_P(Telematica, NombreFinalExistente, ::testing::Bool());

// A restore that could not read the database it replaced marked the numbering as lost: another workstation may have
// sent numbers past the counter (11). The run takes its number past every file and copy of the office where the
// office's runs write, another user's send folder among them, not the first free one (12); it records what each
// number passed over carried (the copy under a temporary name, unread, stays unknown), and the numbering is the
// office's again.
TEST_F(ProcesoRemesar, ARunAfterTheNumberingWasLostTakesItsNumberPastEveryFileOfTheOffice)
{
    ASSERT_GE(cierra(kPersona), 0);
    const QString suya = QDir(destino.path()).filePath(QStringLiteral("envio/otro"));
    t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, FUSUDIRENV) VALUES "
                          "(101, '0002', 'OTRO', '', 'S', ?)"),
           {suya});
    t.exec(QStringLiteral("INSERT INTO M00NNC (FNNCCLASE) VALUES ('REM'), ('FIC')"));
    ASSERT_TRUE(QDir().mkpath(suya));
    const QString catorce = QDir(suya).filePath(fichero(14));
    const QString dieciseis = QDir(suya).filePath(temporal(fichero(16), QDateTime(QDate(2013, 4, 14), QTime(9, 0))));
    ASSERT_FALSE(TextFile::writeLines(catorce, {QStringLiteral("*99999999R")}));
    ASSERT_FALSE(TextFile::writeLines(dieciseis, {QStringLiteral("*88888888Y")}));

    const Remesar::ResultadoRemesa r = remesa({persona1()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 17);
    EXPECT_EQ(prompter.texts().value(1), Remesar::MensajeNumerosPasados({{14, catorce}, {16, dieciseis}}, 17));
    EXPECT_EQ(filas(QStringLiteral("SELECT FNPANUMERO, FNPABLOQUES FROM M00NPA ORDER BY 1")),
              QStringList({QStringLiteral("i:14|t:99999999R"), QStringLiteral("i:16|NULL")}));
    // The other kind's numbering is still lost until a run of it records.
    EXPECT_EQ(filas(QStringLiteral("SELECT FNNCCLASE FROM M00NNC")), QStringList{QStringLiteral("t:FIC")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 17);

    // The next run takes the next number.
    ASSERT_GE(cierra(kGanadero), 0);
    EXPECT_EQ(remesa({ganadero1()}, true).numero, 18);
}

// A file that takes the run's final name after the run chose its number (another database of the office wrote it
// meanwhile) is never replaced: the run stops before it writes anything at the target, and records nothing.
TEST_F(ProcesoRemesar, AFinalNameTakenAfterTheNumberWasChosenStopsTheRunBeforeItsCopy)
{
    ASSERT_GE(cierra(kPersona), 0);
    const QStringList antes = estado();
    for (const bool telematica : {false, true}) {
        SCOPED_TRACE(telematica ? "telemática" : "disco");
        const QString carpeta = telematica ? envio : carpetaRemesa();
        const QString final = QDir(carpeta).filePath(fichero());
        // As the run reads the province its file is named from: after the number was chosen.
        struct Plantado {
            QString final;
            bool hecho = false;
        } plantado{final};
        sqlite3_trace_v2(
            datos.Conexion().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* p, void* st, void*) {
                auto* planta = static_cast<Plantado*>(p);
                if (planta->hecho || !QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(st)))
                                          .startsWith("SELECT FIMPPRODEC FROM D00IMP"))
                    return 0;
                planta->hecho = QDir().mkpath(QFileInfo(planta->final).path()) &&
                                !TextFile::writeLines(planta->final, {QStringLiteral("anterior")});
                return 0;
            },
            &plantado);
        prompter.log.clear();

        const Remesar::ResultadoRemesa r = remesa({persona1()}, telematica);

        sqlite3_trace_v2(datos.Conexion().handle(), 0, nullptr, nullptr);
        ASSERT_TRUE(plantado.hecho);
        EXPECT_FALSE(r.registrada);
        EXPECT_EQ(prompter.texts(),
                  QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                               QStringLiteral("El fichero ") + QDir::toNativeSeparators(final) +
                                   QStringLiteral(" ya existe en el destino de la remesa.\nNo se sustituirá: "
                                                  "retírelo antes de remesar.")}));
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
        EXPECT_EQ(ficheros(carpeta), QStringList{fichero()});
        EXPECT_EQ(lineas(final), QStringList{QStringLiteral("anterior")});
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(bloqueos().isEmpty());
        EXPECT_TRUE(impresora.received.empty());
        EXPECT_TRUE(marcaLibre());
    }
}

TEST_F(ProcesoRemesar, AProvinceThatIsNotDigitsNamesNoFileAndRecordsNothing)
{
    ASSERT_GE(cierra(kPersona), 0);
    t.exec(QStringLiteral("UPDATE D00IMP SET FIMPPRODEC = '../x' WHERE FIMPCIFNIF = ?"), {kPersona});
    const QStringList antes = estado();

    const Remesar::ResultadoRemesa r = remesa({persona1()});

    EXPECT_FALSE(r.registrada);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].description,
              QStringLiteral(
                  "El nombre de fichero «REM1030100010012../x.ANE» no es válido: sólo puede tener letras y dígitos"));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(bloqueos().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPac"))));
    EXPECT_FALSE(QFileInfo::exists(carpetaRemesa()));
}

TEST_F(ProcesoRemesar, TheBlocksThatPassedKeepTheirApplicantsLockedUntilTheRecording)
{
    for (const QString& cif : {kPersona, kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
    cClaseDatosADO otro;
    otroPuesto(otro);
    int copiados = 0;
    bool tomado = true;
    alCopiarElSegundo(copiados, [&] { tomado = Funciones::BloquearSolicitante(otro, prompter, kGanadero, true); });

    ASSERT_TRUE(remesa({persona1(), otra1(), ganadero1()}).registrada);

    EXPECT_EQ(copiados, 3);
    EXPECT_FALSE(tomado);
    EXPECT_TRUE(bloqueos().isEmpty());
    EXPECT_TRUE(Funciones::BloquearSolicitante(otro, prompter, kGanadero, true));
}

TEST_F(ProcesoRemesar, ARecordingThatFailsAfterTheCopyLeavesNothingAtTheTargetAndKeepsTheWorkingFile)
{
    // A fixed disk's numbered folder made by the run, one that an earlier attempt left holding a file, and the
    // telematic send folder.
    for (const int caso : {0, 1, 2}) {
        SCOPED_TRACE(caso);
        const bool telematica = caso == 2;
        for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
        t.exec(QStringLiteral(
            "CREATE TRIGGER falla BEFORE INSERT ON D00REM BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        // What an earlier attempt left in the numbered folder is not the run's to delete.
        const QString nota = QDir(carpetaRemesa()).filePath(QStringLiteral("nota.txt"));
        if (caso == 1) {
            ASSERT_TRUE(QDir().mkpath(carpetaRemesa()));
            ASSERT_FALSE(TextFile::writeLines(nota, {QStringLiteral("x")}));
        }
        const QStringList antes = estado();
        prompter.errors.clear();
        prompter.log.clear();
        int alCopiar = -1;
        progreso.alTexto = [&](const QString& texto) {
            if (texto == QStringLiteral("Copiando REMESA.ANE...")) alCopiar = progreso.valor;
        };

        const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()}, telematica);

        EXPECT_FALSE(r.registrada);
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(bloqueos().isEmpty());
        // Stopped by the error: the bar stays where the blocks left it, short of its end.
        EXPECT_GT(alCopiar, 0);
        EXPECT_EQ(progreso.valor, alCopiar);
        EXPECT_LT(progreso.valor, progreso.maximo);
        EXPECT_FALSE(QFileInfo::exists(QDir(carpetaRemesa()).filePath(fichero())));
        EXPECT_EQ(QFileInfo::exists(nota), caso == 1);
        EXPECT_EQ(QFileInfo::exists(carpetaRemesa()), caso == 1);
        // No copy of any name stays at the target.
        EXPECT_EQ(ficheros(destino.path()),
                  caso == 1 ? QStringList{QStringLiteral("Remesa.012/nota.txt")} : QStringList());
        QDir(carpetaRemesa()).removeRecursively();
        EXPECT_FALSE(QFileInfo::exists(QDir(envio).filePath(fichero())));
        EXPECT_EQ(bloques(trabajoRemesa()), QStringList({kGanadero, kPersona}));
        // What the earlier cases' working files hold went nowhere: the number is taken again, without a word, and
        // those files are kept beside the new one.
        const QDir trabajo = QFileInfo(trabajoRemesa()).dir();
        const QStringList apartados = trabajo.entryList({fichero() + QStringLiteral(".*.noregistrada")}, QDir::Files);
        EXPECT_EQ(apartados.size(), caso);
        for (const QString& a : apartados)
            EXPECT_EQ(bloques(trabajo.filePath(a)), QStringList({kGanadero, kPersona})) << a.toStdString();
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Se han seleccionado 2 solicitudes para remesar")});
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ProcesoRemesar"));
        EXPECT_TRUE(impresora.received.empty());
        t.exec(QStringLiteral("DROP TRIGGER falla"));
    }
}

// A working file is set aside under the moment it was last written; a data folder copied back with its file times
// can bring back one whose set-aside name is taken already. The run keeps it under a free name beside the other,
// overwrites nothing, and goes on.
TEST_F(ProcesoRemesar, AWorkingFileWhoseSetAsideNameIsTakenIsKeptUnderAFreeOne)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    const QDir trabajo = QFileInfo(trabajoRemesa()).dir();
    const auto apartados = [&] { return trabajo.entryList({fichero() + QStringLiteral(".*.noregistrada")}); };
    const auto conHora = [](const QString& ruta, const QDateTime& hora) {
        QFile f(ruta);
        return f.open(QIODevice::ReadWrite) && f.setFileTime(hora, QFileDevice::FileModificationTime);
    };
    QTemporaryDir copiaDatos;
    const QString guardado = QDir(copiaDatos.path()).filePath(fichero());
    const QDateTime hora(QDate(2013, 4, 14), QTime(18, 30, 5, 250));

    // Two runs of 12 stop before their recording; the data folder was copied between them.
    t.exec(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00REM BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    ASSERT_FALSE(remesa({persona1()}).registrada);
    ASSERT_TRUE(conHora(trabajoRemesa(), hora));
    ASSERT_TRUE(QFile::copy(trabajoRemesa(), guardado));
    ASSERT_FALSE(remesa({ganadero1()}).registrada);
    const QString tomado = trabajoRemesa() + QStringLiteral(".20130414183005250.noregistrada");
    ASSERT_EQ(apartados(), QStringList{QFileInfo(tomado).fileName()});
    const QStringList primero = lineas(tomado);
    // Copied back with its file times, the first run's working file is back beside the copy set aside under its name.
    ASSERT_TRUE(QFile::remove(trabajoRemesa()) && QFile::copy(guardado, trabajoRemesa()));
    ASSERT_TRUE(conHora(trabajoRemesa(), hora));
    t.exec(QStringLiteral("DROP TRIGGER falla"));
    prompter.errors.clear();
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()});

    ASSERT_TRUE(r.registrada) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(r.numero, 12);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se han seleccionado 2 solicitudes para remesar"),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(bloques(QDir(carpetaRemesa()).filePath(fichero())), QStringList({kGanadero, kPersona}));
    const QString libre = trabajoRemesa() + QStringLiteral(".20130414183005250.2.noregistrada");
    EXPECT_EQ(apartados(), QStringList({QFileInfo(libre).fileName(), QFileInfo(tomado).fileName()}));
    EXPECT_EQ(lineas(tomado), primero);
    EXPECT_EQ(lineas(libre), lineas(guardado));
    EXPECT_EQ(bloques(libre), QStringList{kPersona});
}

// A working file set aside takes the first name that nothing has. A file or a link, whether it points to a file or
// nowhere, has its name: a link is never followed nor written through, and everything stays as it was.
TEST_F(ProcesoRemesar, AWorkingFileSetAsideTakesTheFirstNameThatNoFileOrLinkHas)
{
    ASSERT_GE(cierra(kPersona), 0);
    const QDateTime hora(QDate(2013, 4, 14), QTime(18, 30, 5, 250));
    const auto apartado = [&](int n) {
        return trabajoRemesa() + QStringLiteral(".20130414183005250") +
               (n > 1 ? QLatin1Char('.') + QString::number(n) : QString()) + QStringLiteral(".noregistrada");
    };
    QTemporaryDir fuera;
    const QString apuntado = QDir(fuera.path()).filePath(QStringLiteral("apuntado.txt"));
    const QString ninguno = QDir(fuera.path()).filePath(QStringLiteral("ninguno.txt"));
    ASSERT_FALSE(TextFile::writeLines(apuntado, {QStringLiteral("fuera")}));
    // What has each name before the free one: a file (empty) or a link to where it points.
    struct Caso {
        const char* que;
        QStringList tomados;
        int libre;
    };
    const QList<Caso> casos = {
        {"two files", {QString(), QString()}, 3},
        {"a link to nowhere", {ninguno}, 2},
        {"a link to a file", {apuntado}, 2},
        {"a file and a link to nowhere", {QString(), ninguno}, 3},
    };
    t.exec(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00REM BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(QDir(QFileInfo(trabajoRemesa()).path()).removeRecursively());
        // A run that stopped before its recording left its working file.
        ASSERT_FALSE(remesa({persona1()}).registrada);
        QFile trabajo(trabajoRemesa());
        ASSERT_TRUE(trabajo.open(QIODevice::ReadWrite) && trabajo.setFileTime(hora, QFileDevice::FileModificationTime));
        trabajo.close();
        const QStringList dejado = lineas(trabajoRemesa());
        for (int i = 0; i < c.tomados.size(); ++i) {
            if (c.tomados[i].isEmpty()) {
                ASSERT_FALSE(TextFile::writeLines(apartado(i + 1), {QStringLiteral("tomado")}));
            } else {
                ASSERT_TRUE(QFile::link(c.tomados[i], apartado(i + 1)));
            }
        }
        prompter.errors.clear();

        EXPECT_FALSE(remesa({persona1()}).registrada);

        // It stopped at its recording once more, not before.
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors[0].description.contains(QStringLiteral("disco lleno")))
            << prompter.errors[0].description.toStdString();
        EXPECT_EQ(lineas(apartado(c.libre)), dejado);
        for (int i = 0; i < c.tomados.size(); ++i) {
            if (c.tomados[i].isEmpty()) {
                EXPECT_EQ(lineas(apartado(i + 1)), QStringList{QStringLiteral("tomado")});
            } else {
                EXPECT_EQ(QFileInfo(apartado(i + 1)).symLinkTarget(), c.tomados[i]);
            }
        }
        EXPECT_EQ(lineas(apuntado), QStringList{QStringLiteral("fuera")});
        EXPECT_FALSE(QFileInfo::exists(ninguno));
    }
    t.exec(QStringLiteral("DROP TRIGGER falla"));
}

TEST_F(ProcesoRemesar, TheRecordingChangesOnlyTheMarksAndTheCommonColumnsOfTheApplication)
{
    ASSERT_GE(cierra(kPersona), 0);
    const auto columnas = [&] {
        SqliteStatement st =
            t.db().prepare(QStringLiteral("SELECT * FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = 1"));
        EXPECT_FALSE(st.bindAll({kPersona}));
        QMap<QString, QString> out;
        if (st.step() == SQLITE_ROW)
            for (int i = 0; i < st.columnCount(); ++i)
                out.insert(st.columnName(i), DbSnapshot::valueText(st.column(i)));
        return out;
    };
    const QMap<QString, QString> antes = columnas();
    ASSERT_TRUE(remesa({persona1()}).registrada);
    const QMap<QString, QString> despues = columnas();
    QStringList cambiadas;
    for (auto it = antes.begin(); it != antes.end(); ++it)
        if (despues.value(it.key()) != it.value()) cambiadas << it.key();
    const QStringList permitidas{"FDE2ESTPAC", "FDE2REMPAC", "FDE2FECVER",         "FDE2NUMVER",
                                 "FDE2DC",     "Usuario",    "Fecha_Modificacion", "Bloqueo"};
    for (const QString& c : cambiadas) EXPECT_TRUE(permitidas.contains(c)) << c.toStdString();
    EXPECT_TRUE(cambiadas.contains(QStringLiteral("FDE2ESTPAC")));
    EXPECT_TRUE(cambiadas.contains(QStringLiteral("FDE2REMPAC")));
}

TEST_F(ProcesoRemesar, TheHistoryOfDeliveredDocumentsIsRebuiltOnlyForAGeneralDataPageOutsideAModification)
{
    const auto documentos = [&](const QString& cif, int sol) {
        for (int doc : {5, 98, 99})
            fila(QStringLiteral("D00DLC"),
                 {{"FDLCCIFNIF", cif}, {"FDLCCODSOL", sol}, {"FDLCCODDOC", doc}, {"FDLCMARCA", 1}});
        fila(QStringLiteral("D00HLC"), {{"FHLCCIFNIF", cif}, {"FHLCCODDOC", 7}});
    };
    const auto historia = [&](const QString& cif) {
        return filas(QStringLiteral("SELECT FHLCCODDOC FROM D00HLC WHERE FHLCCIFNIF = ? ORDER BY Id"), {cif});
    };
    const struct {
        const char* caso;
        QString cif;
        int sol;
        bool modificacion;
        QStringList despues;
    } casos[] = {
        {"general data page", kPersona, 1, false, {QStringLiteral("i:5")}},
        {"no general data page", kRemolacha, 1, false, {QStringLiteral("i:7")}},
        {"a modification", kPersona, 2, true, {QStringLiteral("i:7")}},
    };
    parcelaRemolacha();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        t.exec(QStringLiteral("DELETE FROM D00HLC"));
        t.exec(QStringLiteral("DELETE FROM D00DLC"));
        documentos(c.cif, c.sol);
        const long impreso = cierra(c.cif, c.sol, c.modificacion);
        ASSERT_GE(impreso, 0);
        contador(11);
        t.exec(QStringLiteral("DELETE FROM D00REM"));
        const Remesar::ResultadoRemesa r = remesa({sel(c.cif, QStringLiteral("X"), c.sol, c.modificacion)});
        ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
        // Sent with the code its final print gave it.
        ASSERT_EQ(r.remesadas.size(), 1);
        EXPECT_EQ(r.remesadas[0].codigo, impreso);
        EXPECT_EQ(historia(c.cif), c.despues);
        QDir(carpetaRemesa()).removeRecursively();
    }
}

// The bar of a run gives each application what a block of the run's kind can advance (a selection never mixes
// ordinary applications and modifications).
TEST_F(ProcesoRemesar, TheBarGivesEachApplicationTheAdvanceOfABlockOfTheRunsKind)
{
    for (const bool modificacion : {false, true}) {
        SCOPED_TRACE(modificacion);
        const int sol = modificacion ? 2 : 1;
        ASSERT_GE(cierra(kPersona, sol, modificacion), 0);
        ASSERT_TRUE(remesa({sel(kPersona, QStringLiteral("PÉREZ GIL ANA"), sol, modificacion)}).registrada)
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(progreso.maximo, Remesar::AvanceBloque(modificacion) + 2);
    }
}

TEST_F(ProcesoRemesar, TheFileIsUpperCaseWithEachBlocksCodeInItsColumns)
{
    parcelaRemolacha();
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kRemolacha), 0);
    const Remesar::ResultadoRemesa r = remesa({persona1(), remolacha1()});
    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QStringList l = lineas(QDir(carpetaRemesa()).filePath(fichero()));
    ASSERT_FALSE(l.isEmpty());
    for (const QString& linea : l) EXPECT_EQ(linea, Cp1252::toUpper(linea));
    const auto codigo = [&](const QString& cif) {
        return QStringLiteral("%1").arg(de2(cif, "FDE2DC").toLongLong(), 5, 10, QLatin1Char('0'));
    };
    int dg0 = 0, dg7 = 0;
    for (const QString& linea : l) {
        if (linea.startsWith(QStringLiteral("DG0"))) {
            ++dg0;
            EXPECT_EQ(linea.mid(839, 5), codigo(kPersona));
        } else if (linea.startsWith(QStringLiteral("DG7"))) {
            ++dg7;
            EXPECT_EQ(linea.mid(337, 5), codigo(kRemolacha));
        }
    }
    EXPECT_EQ(dg0, 1);
    EXPECT_EQ(dg7, 1);
    for (const Remesar::SolicitudRemesada& s : r.remesadas) EXPECT_EQ(de2(s.cifNif, "FDE2DC").toLongLong(), s.codigo);
}

TEST_F(ProcesoRemesar, ALockedApplicantIsAskedForAndSkippedWithItsIncidence)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kGanadero), 0);
    // Another connected user holds the first applicant.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = ?"), {kGanadero});
    prompter.answers = {Answer::Ok, Answer::Yes, Answer::No};

    const Remesar::ResultadoRemesa r = remesa({persona1(), ganadero1()});

    ASSERT_TRUE(r.registrada);
    EXPECT_EQ(
        prompter.texts().mid(1, 2),
        QStringList(2, QStringLiteral("Solicitante 11111111H actualmente bloqueado.\n¿Desea intentarlo de nuevo?")));
    EXPECT_EQ(r.incidencias, QList<IncidenciaRemesa>(
                                 {{kGanadero,
                                   QStringLiteral("Solicitud no remesada porque el solicitante estaba bloqueado por "
                                                  "otro usuario"),
                                   1}}));
    EXPECT_EQ(de2(kGanadero, "FDE2ESTPAC").toInt(), 2);
    EXPECT_EQ(bloqueo(kGanadero), QStringLiteral("0002"));
}

TEST_F(ProcesoRemesar, APrinterThatFailsAfterTheRecordingLeavesTheRemittanceRecorded)
{
    ASSERT_GE(cierra(kPersona), 0);
    impresora.failOn = 1;
    prompter.answers = {Answer::Ok, Answer::Cancel};
    ASSERT_TRUE(remesa({persona1()}).registrada);
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("Se ha producido un error al imprimir. Compruebe su impresora, por favor.")));
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 3);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 12);
    // The certificate was given up; the listing still printed.
    ASSERT_EQ(impresora.received.size(), 1u);
    EXPECT_TRUE(impresora.received[0].title.startsWith(QStringLiteral("Listado de remesa")));
    EXPECT_TRUE(bloqueos().isEmpty());
}

TEST_F(ProcesoRemesar, ABusyMarkOrACancelledQuestionOrPrinterEndsTheRunBeforeAnything)
{
    ASSERT_GE(cierra(kPersona), 0);
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(remesa({persona1()}).registrada);
    EXPECT_EQ(impresora.dialogs, 0);
    impresora.cancel = true;
    EXPECT_FALSE(remesa({persona1()}).registrada);
    EXPECT_EQ(impresora.dialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(carpetaRemesa()));
    EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 2);

    // Another workstation's exclusive process: refused before the question.
    tSesion otra;
    ASSERT_TRUE(Funciones::InicioProcesoExclusivo(datos, otra, prompter));
    prompter.log.clear();
    impresora.cancel = false;
    EXPECT_FALSE(remesa({persona1()}).registrada);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No se puede continuar debido a que hay algún otro usuario "
                                                           "realizando un proceso exclusivo.")});
    EXPECT_EQ(impresora.dialogs, 1);
    Funciones::LiberaMarcaExclusiva(otra);
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 2);
}

TEST_F(ProcesoRemesar, TheListingDatesTheRemittanceWithTheYearOfTheDayItIsMade)
{
    ASSERT_GE(cierra(kPersona), 0);
    datos.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); });
    ASSERT_TRUE(remesa({persona1()}).registrada);
    const auto* listado = documento(QStringLiteral("Listado"));
    ASSERT_TRUE(listado);
    EXPECT_TRUE(
        listado->dump.contains(QString::fromUtf8("lblCondiciones: por la Entidad Colaboradora OFICINA DEL LLANO  "
                                                 "103010001 el día 15 de DICIEMBRE de 2026\n")))
        << listado->dump.toStdString();
}

TEST_F(ProcesoRemesar, TheHistoryCaptionShowsFromTheRecordingsStartUntilItCommitsOrRollsBack)
{
    const QString historico = QString::fromUtf8("Actualizando histórico listado comprobación...");
    ASSERT_GE(cierra(kPersona), 0);
    for (const bool falla : {true, false}) {
        SCOPED_TRACE(falla);
        if (falla)
            t.exec(QStringLiteral(
                "CREATE TRIGGER falla BEFORE INSERT ON D00REM BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        // Each caption, and whether the recording's transaction was open when it showed.
        QList<std::pair<QString, bool>> vistas;
        progreso.alTexto = [&](const QString& texto) { vistas.append({texto, datos.nivelTransaccion() > 0}); };

        EXPECT_EQ(remesa({persona1()}).registrada, !falla);

        progreso.alTexto = {};
        const auto i = std::find_if(vistas.begin(), vistas.end(), [&](const auto& v) { return v.first == historico; });
        ASSERT_NE(i, vistas.end());
        EXPECT_TRUE(i->second);
        // Shown after the copy, and the next caption, the first after it, only once the transaction has ended.
        ASSERT_NE(i, vistas.begin());
        EXPECT_EQ((i - 1)->first, QStringLiteral("Copiando REMESA.ANE..."));
        EXPECT_FALSE((i - 1)->second);
        ASSERT_NE(i + 1, vistas.end());
        EXPECT_FALSE((i + 1)->second);
        if (falla) t.exec(QStringLiteral("DROP TRIGGER falla"));
    }
}

// A run killed as its recording commits or once it has committed (telematic target or not), then the next run.
// Either way its working file counts as one that may have gone out: the number is never given again, and at worst
// passed over.
class RemesaMatada : public ProcesoRemesar,
                     public ::testing::WithParamInterface<std::tuple<bool, OficinaRemesa::Muerte>> {};

TEST_P(RemesaMatada, TheNextRunLeavesTheTargetHoldingExactlyTheRecordedRemittances)
{
    const auto [telematica, cuando] = GetParam();
    const bool trasCommit = cuando == Muerte::Confirmada;
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    // Where the runs put their files, with two files of final names that no run's start touches: an earlier
    // remittance's and one numbered above the counter.
    const QString raiz = telematica ? envio : destino.path();
    const auto copia = [&](int n) { return QDir(telematica ? envio : carpetaRemesa(n)).filePath(fichero(n)); };
    ASSERT_TRUE(QDir().mkpath(raiz));
    for (const int n : {11, 20})
        ASSERT_FALSE(TextFile::writeLines(QDir(raiz).filePath(fichero(n)), {QString::number(n)}));

    ASSERT_TRUE(remesaMatada("D00REM", cuando, [&](Remesar::ServiciosRemesa& s) {
        (void)Remesar::ProcesoRemesar(s, {persona1()}, {telematica, destino.path(), false}, false);
    }));
    // Killed with its copy under the temporary name, recorded or not, and its working file without its marker.
    EXPECT_EQ(temporales(QFileInfo(copia(12)).path(), fichero(12)).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(copia(12)));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), trasCommit ? 12 : 11);
    EXPECT_EQ(ficheros(QFileInfo(trabajoRemesa(12)).path()), QStringList{fichero(12)});
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesa({ganadero1()}, telematica);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 13);
    QStringList dicho{QStringLiteral("Se ha seleccionado 1 solicitud para remesar")};
    // Not recorded: its copy is removed, and its number passed over.
    if (!trasCommit) dicho << Remesar::MensajeCopiaTrabajo(trabajoRemesa(12), 12, 13);
    EXPECT_EQ(prompter.texts(), dicho << QStringLiteral("Remesa finalizada"));
    QStringList esperados{fichero(11), fichero(20), QDir(raiz).relativeFilePath(copia(13))};
    if (trasCommit) esperados << QDir(raiz).relativeFilePath(copia(12));
    esperados.sort();
    EXPECT_EQ(ficheros(raiz), esperados);
    if (trasCommit) {
        EXPECT_EQ(bloques(copia(12)), QStringList{kPersona});
    }
    EXPECT_EQ(bloques(copia(13)), QStringList{kGanadero});
    EXPECT_EQ(bloques(trabajoRemesa(12)), QStringList{kPersona});
    for (const int n : {11, 20}) EXPECT_EQ(lineas(QDir(raiz).filePath(fichero(n))), QStringList{QString::number(n)});
    EXPECT_EQ(filas(QStringLiteral("SELECT FREMCODIGO FROM D00REM ORDER BY 1")),
              trasCommit ? QStringList({QStringLiteral("i:12"), QStringLiteral("i:13")})
                         : QStringList{QStringLiteral("i:13")});
}

INSTANTIATE_TEST_SUITE_P(TelematicaYMuerte, RemesaMatada,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(OficinaRemesa::Muerte::AlConfirmar,
                                                                                 OficinaRemesa::Muerte::Confirmada)));

// A telematic run killed once its recording committed, before its copy took its final name. The database is then
// set back (copied back from before the run), the clerk gives the copy its final name by hand and the sending picks
// it up. The working file of 12 is all the office keeps of what went out: the next run takes 13, says why, and
// leaves that file as it was.
TEST_F(ProcesoRemesar, ASentRemittancesNumberIsNotGivenAgainWhenTheDatabaseIsSetBack)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    QTemporaryDir copia, agencia;
    const QString antes = QDir(copia.path()).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QFile::copy(t.path(), antes));
    ASSERT_TRUE(remesaMatada("D00REM", Muerte::Confirmada, [&](Remesar::ServiciosRemesa& s) {
        (void)Remesar::ProcesoRemesar(s, {persona1()}, {true, destino.path(), false}, false);
    }));
    datos.Conexion(SqliteDatabase());
    t.db().close();
    ASSERT_TRUE(QFile::remove(t.path()));
    ASSERT_TRUE(QFile::copy(antes, t.path()));
    ASSERT_TRUE(ConectaComoVentanas(datos, t.path(), t.folder(), prompter));
    ASSERT_EQ(temporales(envio, fichero(12)).size(), 1);
    ASSERT_TRUE(QFile::rename(QDir(envio).filePath(temporales(envio, fichero(12)).value(0)),
                              QDir(agencia.path()).filePath(fichero(12))));
    const QString trabajo = QFileInfo(trabajoRemesa(12)).path();
    const QStringList doce = lineas(trabajoRemesa(12));
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesa({ganadero1()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 13);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                             Remesar::MensajeCopiaTrabajo(trabajoRemesa(12), 12, 13),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(ficheros(trabajo), QStringList{fichero(12)});
    EXPECT_EQ(lineas(trabajoRemesa(12)), doce);
    EXPECT_EQ(bloques(trabajoRemesa(12)), QStringList{kPersona});
    EXPECT_EQ(ficheros(envio), QStringList{fichero(13)});
    EXPECT_EQ(bloques(QDir(envio).filePath(fichero(13))), QStringList{kGanadero});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 13);
    // The working file went out with Ana's block: 12 is no number passed over that carried none of them.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00NPA")).toInt(), 0);
}

// A marker beside the working file of a recorded remittance, of either kind (as runs that removed it after their
// recording left it when they were stopped in between), is removed by the next run's tidy-up, whether the run has
// anything to send or not, and by the log-on's; a marker whose number is not recorded stays.
TEST_F(ProcesoRemesar, TheTidyUpsRemoveTheMarkersOfRecordedRemittancesOnly)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    ASSERT_TRUE(remesa({persona1()}).registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QString fichas = Remesar::NombreFichero(Remesar::kNumeracionFichas, kEntidad, 7, QStringLiteral("03"));
    fila(QStringLiteral("D00RFI"), {{"FRFICODIGO", 7},
                                    {"FRFICODENT", kEntidad},
                                    {"FRFIFECEMI", Remesar::TextoEmision(datos.ahora())},
                                    {"FRFICODUSU", sesion.sCodigoUsuario}});
    const QString solicitudes = trabajoRemesa(12);
    const QString inc = QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPac/RemesaInc7/") + fichas);
    const QString sinRegistrar =
        QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPac/Remesa20/") + fichero(20));
    for (const QString& f : {inc, sinRegistrar}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(f).path()));
        ASSERT_TRUE(QFile::copy(solicitudes, f));
    }
    const auto marca = [](const QString& f) { return f + QStringLiteral(".pendiente"); };
    enum class Por { RunWithNothingSelected, RunThatSends, LogOn };
    for (const Por por : {Por::RunWithNothingSelected, Por::LogOn, Por::RunThatSends}) {
        SCOPED_TRACE(int(por));
        for (const QString& f : {solicitudes, inc, sinRegistrar}) ASSERT_FALSE(TextFile::writeLines(marca(f), {}));

        switch (por) {
        case Por::RunWithNothingSelected: EXPECT_FALSE(remesa({}).registrada); break;
        case Por::RunThatSends: EXPECT_TRUE(remesa({ganadero1()}).registrada); break;
        case Por::LogOn: EXPECT_FALSE(Remesar::QuitaMarcasRegistradas(datos, carpetaDatos.path())); break;
        }

        EXPECT_FALSE(QFileInfo::exists(marca(solicitudes)));
        EXPECT_FALSE(QFileInfo::exists(marca(inc)));
        EXPECT_TRUE(QFileInfo::exists(marca(sinRegistrar)));
        EXPECT_EQ(bloques(solicitudes), QStringList{kPersona});
        EXPECT_TRUE(prompter.errors.isEmpty());
    }
}

TEST_F(ProcesoRemesar, ARunKilledAsItGivesBackItsFirstLockHasGivenItsCopyItsFinalName)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_TRUE(remesaMatada("D00REM", Muerte::SentenciaSiguiente, [&](Remesar::ServiciosRemesa& s) {
        (void)Remesar::ProcesoRemesar(s, {persona1()}, {true, destino.path(), false}, false);
    }));
    EXPECT_EQ(ficheros(envio), QStringList{fichero(12)});
    // Killed before the lock was given back: the log-on clears it.
    EXPECT_EQ(bloqueos(), QStringList{QStringLiteral("t:") + kPersona});
}

// What comes after a run that was killed once its recording committed, before its copy took its final name, with
// nothing left to send.
enum class Siguiente { NadaSeleccionado, PreguntaCancelada, MarcaDeOtroPuesto };
class TrasRemesaMatada : public ProcesoRemesar, public ::testing::WithParamInterface<Siguiente> {};

TEST_P(TrasRemesaMatada, TheNextRunPutsRightTheTargetBeforeAnythingElseUnlessAnotherWorkstationHoldsTheMark)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_TRUE(remesaMatada("D00REM", Muerte::Confirmada, [&](Remesar::ServiciosRemesa& s) {
        (void)Remesar::ProcesoRemesar(s, {persona1()}, {false, destino.path(), false}, false);
    }));
    // Besides, an earlier remittance and a copy numbered above the counter that a run of this database left
    // unrecorded.
    ASSERT_FALSE(TextFile::writeLines(QDir(destino.path()).filePath(fichero(11)), {QStringLiteral("11")}));
    const QString sinRegistrar = copiaAnotada(20, datos.ahora());
    ASSERT_FALSE(TextFile::writeLines(QDir(destino.path()).filePath(sinRegistrar), {QStringLiteral("20")}));
    const QString numerada = QStringLiteral("Remesa.012/") + fichero(12);
    const QStringList dejados = ficheros(destino.path());
    ASSERT_EQ(dejados,
              QStringList({fichero(11), sinRegistrar,
                           QStringLiteral("Remesa.012/") + temporales(carpetaRemesa(), fichero(12)).value(0)}));
    prompter.log.clear();

    tSesion otra;
    switch (GetParam()) {
    case Siguiente::NadaSeleccionado: EXPECT_FALSE(remesa({}).registrada); break;
    case Siguiente::PreguntaCancelada:
        prompter.answers = {Answer::Cancel};
        EXPECT_FALSE(remesa({ganadero1()}).registrada);
        break;
    case Siguiente::MarcaDeOtroPuesto:
        ASSERT_TRUE(Funciones::InicioProcesoExclusivo(datos, otra, prompter));
        EXPECT_FALSE(remesa({}).registrada);
        break;
    }

    if (GetParam() == Siguiente::MarcaDeOtroPuesto) {
        // Left for later without a word.
        EXPECT_EQ(ficheros(destino.path()), dejados);
        EXPECT_TRUE(prompter.log.isEmpty());
        return;
    }
    EXPECT_EQ(ficheros(destino.path()), QStringList({fichero(11), numerada}));
    EXPECT_EQ(bloques(QDir(destino.path()).filePath(numerada)), QStringList{kPersona});
    EXPECT_EQ(lineas(QDir(destino.path()).filePath(fichero(11))), QStringList{QStringLiteral("11")});
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(marcaLibre());
    EXPECT_EQ(impresora.dialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(Siguientes, TrasRemesaMatada,
                         ::testing::Values(Siguiente::NadaSeleccionado, Siguiente::PreguntaCancelada,
                                           Siguiente::MarcaDeOtroPuesto));

// A run killed before its recording leaves its copy in this workstation's send folder; another workstation, whose
// runs never look there, records the same number to its disk. The copy was never recorded: the putting right here
// removes it rather than give it the name that the sending picks up.
TEST_F(ProcesoRemesar, ACopyWhoseRunDidNotRecordIsRemovedThoughItsNumberWasRecordedElsewhere)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    ASSERT_TRUE(remesaMatada("D00REM", Muerte::AlConfirmar, [&](Remesar::ServiciosRemesa& s) {
        (void)Remesar::ProcesoRemesar(s, {persona1()}, {true, destino.path(), false}, false);
    }));
    ASSERT_EQ(temporales(envio, fichero(12)).size(), 1);

    ASSERT_TRUE(enOtroPuesto([&](Remesar::ServiciosRemesa& otro) {
                    return Remesar::ProcesoRemesar(otro, {ganadero1()}, {false, destino.path(), false}, false);
                }).registrada)
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(t.scalar(QStringLiteral("SELECT FENTNENVIO FROM M00ENT")).toInt(), 12);
    ASSERT_EQ(temporales(envio, fichero(12)).size(), 1);

    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

    EXPECT_TRUE(ficheros(envio).isEmpty()) << ficheros(envio).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bloques(QDir(carpetaRemesa()).filePath(fichero(12))), QStringList{kGanadero});
    EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), 2);
}

// A copy that the earlier version left, without its run's moment, is told and left as it is: one that carries the
// remittance recorded under its number as that remittance, which the clerk is to send; one under a number past the
// office's numbering as a run that stopped before its recording, not to be sent.
TEST_F(ProcesoRemesar, ACopyTheEarlierVersionLeftIsToldAndLeftAsItIs)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_TRUE(remesa({persona1()}, true).registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QString final = QDir(envio).filePath(fichero(12));
    const QString recogida = final + QStringLiteral(".tmp");
    const QString otra = QDir(envio).filePath(fichero(13) + QStringLiteral(".tmp"));
    ASSERT_TRUE(QFile::rename(final, recogida));
    ASSERT_FALSE(TextFile::writeLines(otra, {QStringLiteral("x")}));
    const QStringList antes = ficheros(envio);
    prompter.log.clear();

    EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

    EXPECT_EQ(ficheros(envio), antes);
    EXPECT_EQ(bloques(recogida), QStringList{kPersona});
    const QString emision = t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM WHERE FREMCODIGO = 12")).toString();
    EXPECT_EQ(prompter.texts(), QStringList({avisoPorEnviar({lineaPorEnviar(recogida, 12, emision)}),
                                             avisoNoEnviarPor({linea(otra, Remesar::MotivoNoRegistrada(13))},
                                                              {Remesar::kQueHacerCopiasNoRegistradas})}));
    // What the clerk reads.
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("Estas copias de remesas las dejó la versión anterior del programa, y el organismo "
                             "pagador debe recibirlas: quite de su nombre lo que sigue a «.ANE» para que el envío las "
                             "recoja, y no las borre. Cada una se avisa una sola vez.\n") +
                  QDir::toNativeSeparators(recogida) +
                  QStringLiteral(": es la remesa 12, que esta base de datos tiene registrada como emitida el "
                                 "15/04/2013 a las 10:00:00."));
    EXPECT_EQ(prompter.texts().value(1),
              QStringLiteral("Estas copias de remesas no deben enviarse:\n") + QDir::toNativeSeparators(otra) +
                  QStringLiteral(": lleva el número 13, que esta base de datos no ha dado a ninguna remesa.\n\nUna "
                                 "copia con un número que esta base de datos no ha dado a ninguna remesa es la de un "
                                 "envío que se detuvo antes de registrarse, y no debe enviarse. Puede borrarla.\n\n"
                                 "Cada copia se avisa una sola vez."));
    EXPECT_TRUE(marcaLibre());
}

// A copy named as earlier releases named them, without its run's moment, under a number this database records (its
// final file went out): only one that carries every block still recorded under the number, each application's
// applicant with its code, and whose other blocks were recorded since under a higher number, is told as that
// remittance, to be given its final name. Any other would reach the agency as a second remittance of the number, and
// is told as one that must not be sent; never as one to delete while it holds a block of an applicant recorded under
// the number. Each is left as it is.
TEST_F(ProcesoRemesar, ACopyWithoutItsMomentIsToldToRenameOnlyWhenItCarriesTheRemittanceRecordedUnderItsNumber)
{
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    QTemporaryDir agencia;
    const auto enviada = [&](int n) {
        const QString recogida = QDir(agencia.path()).filePath(fichero(n));
        EXPECT_TRUE(QFile::rename(QDir(envio).filePath(fichero(n)), recogida));
        return bytes(recogida);
    };
    ASSERT_TRUE(remesa({persona1()}, true).registrada);
    const QByteArray doce = enviada(12);
    ASSERT_TRUE(remesa({ganadero1()}, true).registrada);
    const QByteArray trece = enviada(13);
    ASSERT_TRUE(doce.endsWith('\n'));
    const auto emision = [&](int n) {
        return t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM WHERE FREMCODIGO = ?"), {n}).toString();
    };
    // 12's block under another code, in every line that keeps one.
    const QByteArray otro = QByteArray::number((de2(kPersona, "FDE2DC").toInt() + 1) % 100000).rightJustified(5, '0');
    QList<QByteArray> lineasOtro = doce.split('\n');
    for (QByteArray& l : lineasOtro)
        if (const RecordLayout* r = Funciones::oRegistrosRemesa().find(QString::fromLatin1(l.left(3)));
            r && r->controlCodeAt())
            l.replace(*r->controlCodeAt() - 1, 5, otro);
    const QByteArray otroCodigo = lineasOtro.join('\n');
    ASSERT_NE(otroCodigo, doce);
    const auto copia = [&](int n) { return QDir(envio).filePath(fichero(n) + QStringLiteral(".tmp")); };
    struct Caso {
        const char* que;
        int numero;  // the copy's
        QByteArray contenido;
        QString dicho;
    };
    const QList<Caso> casos = {
        {"the block recorded under 12", 12, doce, avisoPorEnviar({lineaPorEnviar(copia(12), 12, emision(12))})},
        {"another remittance's block", 12, trece, avisoNoEnviar({lineaNoEnviar(copia(12), 12, emision(12))})},
        {"the applicant recorded under 12 with another code", 12, otroCodigo,
         avisoNoEnviarNiBorrar({lineaNoEnviarNiBorrar(copia(12), 12, emision(12), {kPersona})})},
        {"the block recorded under 12 and one recorded since under 13", 12, doce + trece,
         avisoPorEnviar({lineaPorEnviar(copia(12), 12, emision(12), {kGanadero + QStringLiteral(" (remesa 13)")})})},
        {"the block recorded under 13 and one recorded before it under 12", 13, trece + doce,
         avisoNoEnviarNiBorrar({lineaNoEnviarNiBorrar(copia(13), 13, emision(13), {kGanadero})})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Settings::setCopiasAvisadas({});
        escribe(copia(c.numero), c.contenido);
        prompter.log.clear();

        EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

        EXPECT_EQ(prompter.texts(), QStringList{c.dicho});
        EXPECT_EQ(ficheros(envio), QStringList{QFileInfo(copia(c.numero)).fileName()});
        EXPECT_EQ(bytes(copia(c.numero)), c.contenido);
        QFile::remove(copia(c.numero));
    }
}

// Workstation A's run 15 recorded Luis and Eva, and its copy was left under its temporary name as the release before
// left it; workstation B, whose runs never look at A's send folder, then sent Eva again as remittance 16. The copy
// holds Luis's only sending: A's next run tells it as remittance 15, to be given its final name, naming Eva's block
// sent again since, never as one not to send or to delete. It is left as it is, and told again only once Eva's
// sending changes what is said of it.
TEST_F(ProcesoRemesar, ACopyHoldingAnApplicationsOnlySendingIsToldToBeSentWhateverWasSentAgainSince)
{
    contador(14);
    for (const QString& cif : {kPersona, kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
    const Remesar::ResultadoRemesa quince = remesa({ganadero1(), otra1()}, true);
    ASSERT_TRUE(quince.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(quince.numero, 15);
    const QString copia = QDir(envio).filePath(fichero(15) + QStringLiteral(".tmp"));
    ASSERT_TRUE(QFile::rename(QDir(envio).filePath(fichero(15)), copia));
    const QByteArray dejada = bytes(copia);
    ASSERT_EQ(bloques(copia), QStringList({kGanadero, kOtra}));
    const QString emision = t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM WHERE FREMCODIGO = 15")).toString();
    // Told once as remittance 15 before anything was sent again.
    prompter.log.clear();
    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
    EXPECT_EQ(prompter.texts(), QStringList{avisoPorEnviar({lineaPorEnviar(copia, 15, emision)})});

    const Remesar::ResultadoRemesa dieciseis = enOtroPuesto([&](Remesar::ServiciosRemesa& otro) {
        return Remesar::ProcesoRemesar(otro, {otra1()}, {true, {}, false}, false);
    });
    ASSERT_EQ(dieciseis.numero, 16) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(de2(kOtra, "FDE2REMPAC").toInt(), 16);
    ASSERT_EQ(de2(kGanadero, "FDE2REMPAC").toInt(), 15);
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesa({persona1()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 17);
    EXPECT_EQ(
        prompter.texts(),
        QStringList({avisoPorEnviar({lineaPorEnviar(copia, 15, emision, {kOtra + QStringLiteral(" (remesa 16)")})}),
                     QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                     QStringLiteral("Remesa finalizada")}));
    // What the clerk reads.
    const QString dicho = prompter.texts().value(0);
    EXPECT_TRUE(dicho.contains(
        QStringLiteral(": es la remesa 15, que esta base de datos tiene registrada como emitida el 15/04/2013 a las "
                       "10:00:00; después se enviaron de nuevo, con un número mayor, los bloques de 33333333P (remesa "
                       "16); una vez enviada, vuelva a remesar las solicitudes de 33333333P, para que el organismo "
                       "pagador reciba sus datos más recientes después de los de esta copia.")))
        << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("no debe enviarse"))) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("bórrela"))) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("Puede borrarla"))) << dicho.toStdString();
    EXPECT_EQ(bytes(copia), dejada);
    // Told once.
    prompter.log.clear();
    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bytes(copia), dejada);
}

// Workstation A's run 15 recorded Luis and Eva, and its copy was left under its temporary name as the release before
// left it. Other workstations, whose runs never look at A's send folder, then sent none, one or both of them again;
// or the office restored a backup taken after run 15 once both had gone again in 16, which the restored database
// does not record. The copy is told not to be sent, and that it may be deleted, naming the later remittances, only
// where every block of it went out again; otherwise it is told to be sent, naming those sent again since to be
// remitted again after it, and every applicant of it where the database cannot know what went out since. It is
// always left as it is.
struct Reenvio {
    const char* que;
    QList<QList<int>> reenvios;  // each later run's applications: 0 Luis's, 1 Eva's
    bool restaurada;             // a backup taken after run 15 restored once they went
    std::function<QStringList(const QString& copia, const QString& emision)> dicho;
    const char* leido;  // of what the clerk reads, when given
};
void PrintTo(const Reenvio& r, std::ostream* os) { *os << r.que; }

class CopiaReenviada : public ProcesoRemesar, public ::testing::WithParamInterface<Reenvio> {};

TEST_P(CopiaReenviada, IsToldToBeSentOnlyWhileItHoldsASendingOfItsOwn)
{
    const Reenvio& caso = GetParam();
    QString copia, emision;
    QByteArray dejada;
    ASSERT_NO_FATAL_FAILURE(dejaCopia15(copia, dejada, emision));
    const QList<Remesar::SolicitudRemesa> solicitudes = {ganadero1(), otra1()};
    QTemporaryDir copias;
    const QString zip = caso.restaurada ? respalda(copias.path()) : QString();

    ASSERT_NO_FATAL_FAILURE(
        reenviaYRecupera(solicitudes, caso.reenvios, 15, zip,
                         [](Remesar::ServiciosRemesa& otro, const auto& seleccion) {
                             return Remesar::ProcesoRemesar(otro, seleccion, {true, {}, false}, false);
                         },
                         {}));

    EXPECT_EQ(prompter.texts(), caso.dicho(copia, emision));
    if (caso.leido) {
        EXPECT_TRUE(prompter.texts().join(QStringLiteral("|")).contains(QString::fromUtf8(caso.leido)))
            << prompter.texts().join(QStringLiteral("|")).toStdString();
    }
    EXPECT_EQ(ficheros(envio), QStringList{QFileInfo(copia).fileName()});
    EXPECT_EQ(bytes(copia), dejada);
}

QString luisEn16() { return OficinaRemesa::kGanadero + QStringLiteral(" (remesa 16)"); }
INSTANTIATE_TEST_SUITE_P(
    Reenvios, CopiaReenviada,
    ::testing::Values(
        Reenvio{"nothing sent again",
                {},
                false,
                [](const QString& copia, const QString& emision) {
                    return QStringList{
                        OficinaRemesa::avisoPorEnviar({OficinaRemesa::lineaPorEnviar(copia, 15, emision)})};
                },
                nullptr},
        Reenvio{"Eva sent again in 16",
                {{1}},
                false,
                [](const QString& copia, const QString& emision) {
                    return QStringList{OficinaRemesa::avisoPorEnviar({OficinaRemesa::lineaPorEnviar(
                        copia, 15, emision, {OficinaRemesa::kOtra + QStringLiteral(" (remesa 16)")})})};
                },
                "; después se enviaron de nuevo, con un número mayor, los bloques de 33333333P (remesa 16); una vez "
                "enviada, vuelva a remesar las solicitudes de 33333333P, para que el organismo pagador reciba sus "
                "datos más recientes después de los de esta copia."},
        Reenvio{"both sent again in 16",
                {{0, 1}},
                false,
                [](const QString& copia, const QString&) {
                    return QStringList{OficinaRemesa::avisoReenviadas({OficinaRemesa::lineaReenviada(
                        copia, 15, {luisEn16(), OficinaRemesa::kOtra + QStringLiteral(" (remesa 16)")})})};
                },
                ": lleva el número 15, pero todos sus bloques se enviaron de nuevo después, con un número mayor: "
                "11111111H (remesa 16), 33333333P (remesa 16).\n\nUna copia cuyos bloques se enviaron todos de nuevo "
                "con un número mayor no debe enviarse: el organismo pagador los recibiría dos veces, los antiguos "
                "después de los nuevos. Puede borrarla.\n\nCada copia se avisa una sola vez."},
        Reenvio{"Luis sent again in 17 and Eva in 16",
                {{1}, {0}},
                false,
                [](const QString& copia, const QString&) {
                    return QStringList{OficinaRemesa::avisoReenviadas(
                        {OficinaRemesa::lineaReenviada(copia, 15,
                                                       {OficinaRemesa::kOtra + QStringLiteral(" (remesa 16)"),
                                                        OficinaRemesa::kGanadero + QStringLiteral(" (remesa 17)")})})};
                },
                nullptr},
        Reenvio{"both sent again in 16, then a backup taken before it restored",
                {{0, 1}},
                true,
                [](const QString& copia, const QString& emision) {
                    const QStringList ambos{OficinaRemesa::kGanadero, OficinaRemesa::kOtra};
                    return QStringList{OficinaRemesa::avisoPorEnviar({OficinaRemesa::lineaPorEnviar(
                        copia, 15, emision, {}, Remesar::kNumeracionSolicitudes, ambos)})};
                },
                ": es la remesa 15, que esta base de datos tiene registrada como emitida el 15/04/2013 a las "
                "10:00:00; una vez enviada, vuelva a remesar las solicitudes de 11111111H, 33333333P, para que el "
                "organismo pagador reciba sus datos más recientes después de los de esta copia."}));

// Run 15 recorded Luis and Eva, and its copy was left as the release before left it; a backup taken then was restored
// once another workstation had sent Eva again in 16. Nothing is asked: the database cannot know what 16 carried, so
// the copy is told to be sent with both to be remitted again after it, once; the next log-on tells nothing.
TEST_F(ProcesoRemesar, ACopyWhoseLaterNumbersAreNotRecordedIsToldToBeSentWithEveryApplicantOnce)
{
    QString copia, emision;
    QByteArray dejada;
    ASSERT_NO_FATAL_FAILURE(dejaCopia15(copia, dejada, emision));
    const QList<Remesar::SolicitudRemesa> solicitudes = {ganadero1(), otra1()};
    QTemporaryDir copias;
    const QString zip = respalda(copias.path());
    const QStringList ambos{kGanadero, kOtra};

    ASSERT_NO_FATAL_FAILURE(
        reenviaYRecupera(solicitudes, {{1}}, 15, zip,
                         [](Remesar::ServiciosRemesa& otro, const auto& seleccion) {
                             return Remesar::ProcesoRemesar(otro, seleccion, {true, {}, false}, false);
                         },
                         {}));
    EXPECT_EQ(prompter.texts(), QStringList{avisoPorEnviar(
                                    {lineaPorEnviar(copia, 15, emision, {}, Remesar::kNumeracionSolicitudes, ambos)})});

    prompter.log.clear();
    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ficheros(envio), QStringList{QFileInfo(copia).fileName()});
    EXPECT_EQ(bytes(copia), dejada);
}

// Run 15 recorded Luis and Eva and its copy was left as the release before left it; a run then passed over 16, a file
// another workstation had sent, and the counter stands at 16. What 16 carried decides: read, both of them (the copy
// may be deleted, naming 16) or only Eva (the copy goes out, Eva to be remitted again); not read, as the release
// before recorded every number it passed over, or as a folder or a copy under a temporary name leaves it, unknown
// (the copy goes out, both to be remitted again).
TEST_F(ProcesoRemesar, ACopyIsJudgedByWhatTheNumbersPassedOverCarried)
{
    QString copia, emision;
    QByteArray dejada;
    ASSERT_NO_FATAL_FAILURE(dejaCopia15(copia, dejada, emision));
    contador(16);
    const QStringList ambos{kGanadero, kOtra};
    const struct {
        const char* que;
        QVariant llevo;  // FNPABLOQUES
        QStringList dicho;
    } casos[] = {
        {"both",
         kGanadero + QStringLiteral("\n") + kOtra,
         {avisoReenviadas({lineaReenviada(
             copia, 15, {kGanadero + QStringLiteral(" (remesa 16)"), kOtra + QStringLiteral(" (remesa 16)")})})}},
        {"Eva only",
         kOtra,
         {avisoPorEnviar({lineaPorEnviar(copia, 15, emision, {kOtra + QStringLiteral(" (remesa 16)")})})}},
        {"not read",
         QVariant(),
         {avisoPorEnviar({lineaPorEnviar(copia, 15, emision, {}, Remesar::kNumeracionSolicitudes, ambos)})}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Settings::setCopiasAvisadas({});
        t.exec(QStringLiteral("DELETE FROM M00NPA"));
        t.exec(
            QStringLiteral("INSERT INTO M00NPA (FNPACLASE, FNPANUMERO, FNPACODENT, FNPABLOQUES) VALUES ('REM', 16, ?, "
                           "?)"),
            {kEntidad, c.llevo});
        prompter.log.clear();

        ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

        EXPECT_EQ(prompter.texts(), c.dicho);
        EXPECT_EQ(bytes(copia), dejada);
    }
}

// What the clerk reads of a copy of one block sent again since.
TEST(MotivoCopia, ACopyOfOneBlockIsToldOfItsBlockAndOneOfSeveralOfAllOfThem)
{
    EXPECT_EQ(Remesar::MotivoReenviada(15, {QStringLiteral("33333333P (remesa 16)")}),
              QStringLiteral("lleva el número 15, pero su bloque se envió de nuevo después, con un número mayor: "
                             "33333333P (remesa 16)"));
    EXPECT_EQ(Remesar::MotivoReenviada(
                  15, {QStringLiteral("33333333P (remesa 16)"), QStringLiteral("11111111H (remesas 17, 18)")}),
              QStringLiteral("lleva el número 15, pero todos sus bloques se enviaron de nuevo después, con un número "
                             "mayor: 33333333P (remesa 16), 11111111H (remesas 17, 18)"));
}

// A run of a copy of this database's file (a backup restored, a training copy), killed before its recording, leaves
// a copy of 12 in the send folder that this database recorded nowhere: told as one the clerk may give its final
// name if its remittance was recorded. Once another workstation, whose runs never look there, records 12 here with
// another moment, the copy is told as one that must not be sent, whether it was told before or not, and it is still
// left as it is.
class CopiaDeOtraRemesa : public ProcesoRemesar, public ::testing::WithParamInterface<bool> {};

TEST_P(CopiaDeOtraRemesa, ACopyUnderANumberRecordedForAnotherRemittanceIsToldAsOneNotToSend)
{
    const bool avisadaAntes = GetParam();
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    QTemporaryDir otraBase;
    const QString copiaBase = QDir(otraBase.path()).filePath(QFileInfo(t.path()).fileName());
    ASSERT_TRUE(QFile::copy(t.path(), copiaBase));
    ASSERT_TRUE(remesaMatada(
        "D00REM", Muerte::AlConfirmar,
        [&](Remesar::ServiciosRemesa& s) {
            (void)Remesar::ProcesoRemesar(s, {persona1()}, {true, destino.path(), false}, false);
        },
        copiaBase));
    ASSERT_EQ(temporales(envio, fichero(12)).size(), 1);
    const QString copia = QDir(envio).filePath(temporales(envio, fichero(12)).value(0));
    const QStringList dejada = lineas(copia);
    prompter.log.clear();
    if (avisadaAntes) {
        ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
        EXPECT_EQ(prompter.texts(),
                  QStringList{avisoAjenas({lineaAjena(copia, Remesar::kDeOtraBaseOVersionAnterior)})});
    }

    const Remesar::ResultadoRemesa doce = enOtroPuesto([&](Remesar::ServiciosRemesa& otro) {
        return Remesar::ProcesoRemesar(otro, {ganadero1()}, {true, {}, false}, false);
    });
    ASSERT_TRUE(doce.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(doce.numero, 12);
    prompter.log.clear();

    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
    EXPECT_EQ(prompter.texts(),
              QStringList{avisoNoEnviar({lineaNoEnviar(copia, 12, QStringLiteral("2013-04-15 10:00:00"))})});
    // What the clerk reads: never that it may be renamed.
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("Estas copias de remesas no deben enviarse:\n") + QDir::toNativeSeparators(copia) +
                  QStringLiteral(": el número 12 ya se dio a otra remesa, que esta base de datos tiene registrada como "
                                 "emitida el 15/04/2013 a las 10:00:00.\n\nUna copia que no debe enviarse lleva el "
                                 "número de otra remesa que ya se registró: si se le quitara lo que sigue a «.ANE», el "
                                 "organismo pagador recibiría dos remesas con ese número. Puede borrarla o guardarla "
                                 "fuera de las carpetas de remesa.\n\nCada copia se avisa una sola vez."));
    EXPECT_EQ(lineas(copia), dejada);
    EXPECT_FALSE(QFileInfo::exists(QDir(envio).filePath(fichero(12))));
    // Told once.
    prompter.log.clear();
    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineas(copia), dejada);
}

INSTANTIATE_TEST_SUITE_P(Avisos, CopiaDeOtraRemesa, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "ToldBefore" : "NotToldBefore");
                         });

// Temporary copies that the putting right leaves alone never make it take the exclusive mark (which refuses other
// workstations' log-ons while held); one that it acts on does.
TEST_F(ProcesoRemesar, OnlyACopyThatThePuttingRightActsOnTakesTheMark)
{
    const QDateTime momento(QDate(2013, 5, 2), QTime(9, 30, 15));
    const QString otraOficina = Remesar::NombreFicheroRemesa(QStringLiteral("103010002"), 12, QStringLiteral("03"));
    struct Caso {
        const char* que;
        QString copia;
        bool anotada;   // a run of this database recorded it
        bool conFinal;  // a file of the copy's final name is there too
        bool actua;
    };
    const QList<Caso> casos = {
        {"another office's", temporal(otraOficina, momento), false, false, false},
        {"number not in digits", temporal(QStringLiteral("REM10301000100x203.ANE"), momento), false, false, false},
        {"another database's, final name taken", temporal(fichero(11), momento), false, true, false},
        {"this database's, final name taken", temporal(fichero(11), momento), true, true, true},
        {"the earlier version's, never recorded", fichero(12) + QStringLiteral(".tmp"), false, false, false},
        {"another database's, never recorded", temporal(fichero(12), momento), false, false, false},
        {"this database's, never recorded", temporal(fichero(12), momento), true, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QDir(envio).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(envio));
        QFile::remove(QDir(t.folder()).filePath(Presence::markFileName()));
        t.exec(QStringLiteral("DELETE FROM M00CTM"));
        ASSERT_FALSE(TextFile::writeLines(QDir(envio).filePath(c.copia), {QStringLiteral("x")}));
        if (c.anotada) {
            ASSERT_EQ(copiaAnotada(c.conFinal ? 11 : 12, momento), c.copia);
        }
        if (c.conFinal) {
            ASSERT_FALSE(TextFile::writeLines(QDir(envio).filePath(fichero(11)), {QStringLiteral("11")}));
        }
        QStringList despues = ficheros(envio);
        if (c.actua) despues.removeOne(c.copia);

        EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

        EXPECT_EQ(marcaTomada(), c.actua);
        EXPECT_EQ(ficheros(envio), despues);
        EXPECT_TRUE(marcaLibre());
    }
}

// Copies in the send folder that cannot be put right: one that no run recorded and that cannot be removed (a file
// of another user in a shared folder), one of a recorded remittance that cannot be renamed (a read-only share) and
// one of a recorded remittance whose final name another file has. A run with applications tells them once, in one
// message, each with its reason, and records its own remittance under its final name.
TEST_F(ProcesoRemesar, CopiesThatCannotBePutRightAreToldOnceAndTheRunRecordsItsRemittance)
{
    for (const QString& cif : {kPersona, kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
    ASSERT_TRUE(remesa({persona1()}, true).registrada);
    ASSERT_TRUE(remesa({ganadero1()}, true).registrada);
    const auto enEnvio = [&](const QString& nombre) { return QDir(envio).filePath(nombre); };
    const QString emision = t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM WHERE FREMCODIGO = 12")).toString();
    ASSERT_EQ(emision, t.scalar(QStringLiteral("SELECT FREMFECEMI FROM D00REM WHERE FREMCODIGO = 13")).toString());
    const QString sinNombre = Remesar::NombreTemporal(fichero(12), emision);
    const QString nombreTomado = Remesar::NombreTemporal(fichero(13), emision);
    const QString sinRegistrar = copiaAnotada(20, datos.ahora());
    ASSERT_TRUE(QFile::rename(enEnvio(fichero(12)), enEnvio(sinNombre)));
    ASSERT_TRUE(QFile::copy(enEnvio(fichero(13)), enEnvio(nombreTomado)));
    ASSERT_FALSE(TextFile::writeLines(enEnvio(sinRegistrar), {QStringLiteral("20")}));
    copias.renombrar.insert(sinNombre, EROFS);
    copias.borrar.insert(sinRegistrar, EACCES);
    const QStringList dejados = ficheros(envio);
    prompter.log.clear();

    const Remesar::ResultadoRemesa r = remesa({otra1()});

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(bloques(QDir(carpetaRemesa(14)).filePath(fichero(14))), QStringList{kOtra});
    EXPECT_EQ(filas(QStringLiteral("SELECT FREMCODIGO FROM D00REM ORDER BY 1")),
              QStringList({QStringLiteral("i:12"), QStringLiteral("i:13"), QStringLiteral("i:14")}));
    const auto fallo = [&](const QString& copia, const QString& que, const char* motivo) {
        return linea(enEnvio(copia), que + QStringLiteral(" (") + QString::fromUtf8(motivo) + QLatin1Char(')'));
    };
    EXPECT_EQ(prompter.texts(),
              QStringList({avisoSinArreglar({fallo(sinNombre, Remesar::kCopiaNoRenombrada + fichero(12),
                                                   "dispositivo de sólo lectura"),
                                             fallo(nombreTomado, Remesar::kCopiaNoRenombrada + fichero(13),
                                                   "ya hay un fichero o carpeta con ese nombre"),
                                             fallo(sinRegistrar, Remesar::kCopiaNoBorrada, "permiso denegado")}),
                           QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                           QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
    EXPECT_EQ(ficheros(envio), dejados);
    EXPECT_TRUE(marcaLibre());
}

// What keeps a copy from its name, or from going, is told in Spanish: by the class of the failure where the program
// has no words of its own for the system's number, never in the system's words.
TEST(MotivoCopia, EveryReasonIsToldInSpanishByItsClass)
{
    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("REM.ANE.tmp"));
    const QString ida = dir.filePath(QStringLiteral("ida/REM.ANE.tmp"));
    const struct {
        int sistema;
        QString ruta;
        const char* motivo;
    } casos[] = {
        {EEXIST, copia, "ya hay un fichero o carpeta con ese nombre"},
        {EROFS, copia, "dispositivo de sólo lectura"},
        {ENODEV, copia, "la carpeta o la unidad no está disponible"},
        {ENOENT, ida, "la carpeta o la unidad no está disponible"},
        {ENOSPC, copia, "el disco está lleno"},
        {EIO, copia, "la unidad ha fallado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        EXPECT_EQ(Remesar::MotivoCopia(c.sistema, c.ruta).toStdString(), c.motivo);
    }
    const QString dicho = Remesar::MensajeSinNombreFinal(12, copia, dir.filePath(QStringLiteral("REM.ANE")), ENODEV);
    EXPECT_TRUE(
        dicho.contains(QStringLiteral("no puede llamarse REM.ANE (la carpeta o la unidad no está disponible).")))
        << dicho.toStdString();
}

// Two databases of one office: its own (A) and a copy of its file (B), on whose users' records the clerk sends from
// the same folder, and whose settings keep the folder he last typed, whichever he opens.
class DosBases : public ProcesoRemesar {
protected:
    QTemporaryDir carpetaB;
    cClaseDatosADO b;

    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, FUSUDIRENV) "
                              "VALUES (200, '0002', 'ANA', ?, 'N', ?)"),
               {Passwords::hashAtLowCost(QStringLiteral("clave")), envio});
        copiaDeA();
    }
    // B is A's file as it is now.
    void copiaDeA()
    {
        const QString rutaB = QDir(carpetaB.path()).filePath(QFileInfo(t.path()).fileName());
        b.Conexion(SqliteDatabase());
        QFile::remove(rutaB);
        ASSERT_TRUE(QFile::copy(t.path(), rutaB));
        conecta(b, rutaB);
    }
    // The clerk's log-on, and its putting right as the log-on window does it.
    void entra(cClaseDatosADO& d)
    {
        tSesion s;
        ASSERT_EQ(Logon::accept(d, s, prompter, QStringLiteral("ANA"), QStringLiteral("clave")),
                  Logon::Result::LoggedOn);
        EXPECT_FALSE(Remesar::RecuperaCopias(d, s, prompter, {}));
    }
    // B's word on a copy of A's run: B holds no record of it, whether A's or another database's is no telling.
    QString avisoDeB(const QString& copia, const QString& de = Remesar::kDeOtraBaseOVersionAnterior) const
    {
        return avisoAjenas({lineaAjena(copia, de)});
    }
    bool marcaDeB() const { return QFileInfo::exists(QDir(carpetaB.path()).filePath(Presence::markFileName())); }
};

// A run of A killed between its copy and its recording, or once its recording committed (before its copy took its
// final name): a log-on to B tells the copy once and leaves it; A's next log-on removes it, or gives it its final
// name.
class DosBasesDeUnaOficina : public DosBases,
                             public ::testing::WithParamInterface<std::tuple<bool, OficinaRemesa::Muerte>> {};

TEST_P(DosBasesDeUnaOficina, OnlyTheDatabaseWhoseRunLeftTheCopyPutsItRight)
{
    const auto [telematica, cuando] = GetParam();
    const bool recogida = cuando == Muerte::Confirmada;
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_TRUE(remesaMatada("D00REM", cuando, [&](Remesar::ServiciosRemesa& s) {
        (void)Remesar::ProcesoRemesar(s, {persona1()}, {telematica, destino.path(), false}, false);
    }));
    const QString carpeta = telematica ? envio : carpetaRemesa();
    const QStringList dejada = temporales(carpeta, fichero());
    ASSERT_EQ(dejada.size(), 1);
    const QString copia = QDir(carpeta).filePath(dejada[0]);
    const QStringList antes = ficheros(destino.path());
    prompter.log.clear();

    entra(b);

    EXPECT_EQ(ficheros(destino.path()), antes);
    EXPECT_EQ(bloques(copia), QStringList{kPersona});
    EXPECT_EQ(prompter.texts(), QStringList{avisoDeB(copia)});
    EXPECT_FALSE(marcaDeB());
    prompter.log.clear();

    entra(datos);

    QStringList despues = antes;
    despues.removeOne(QDir(destino.path()).relativeFilePath(copia));
    if (recogida) despues << QDir(destino.path()).relativeFilePath(QDir(carpeta).filePath(fichero()));
    despues.sort();
    EXPECT_EQ(ficheros(destino.path()), despues);
    if (recogida) {
        EXPECT_EQ(bloques(QDir(carpeta).filePath(fichero())), QStringList{kPersona});
    }
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00CTM")).toInt(), 0);
    EXPECT_TRUE(marcaLibre());
}

// A log-on to B while a run of A is between its copy and its recording leaves the copy: the run gives it its final
// name and ends as ever.
TEST_F(DosBases, ALogOnToTheOtherWhileARunIsBetweenItsCopyAndItsRecordingLeavesTheCopy)
{
    ASSERT_GE(cierra(kPersona), 0);
    QString copia;
    progreso.alTexto = [&](const QString& texto) {
        if (texto != QString::fromUtf8("Actualizando histórico listado comprobación...")) return;
        copia = QDir(envio).filePath(temporales(envio, fichero()).value(0));
        entra(b);
    };

    EXPECT_TRUE(remesa({persona1()}, true).registrada);

    progreso.alTexto = {};
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                             avisoDeB(copia), QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(ficheros(envio), QStringList{fichero()});
    EXPECT_EQ(bloques(QDir(envio).filePath(fichero())), QStringList{kPersona});
    EXPECT_FALSE(marcaDeB());
}

// B is a copy of A's file taken while a run of A stands between the record of its copy and the copy's final name:
// before its recording commits, or after it, before the rename. B holds A's record of the copy, which names A.
// Before the recording, B's log-on tells the copy as A's, naming A, and leaves it to A's run; after it, B records
// the very remittance and gives the copy its final name silently. Either way the run ends as ever.
class CopiaDelFicheroEnCurso : public DosBases, public ::testing::WithParamInterface<bool> {};

TEST_P(CopiaDelFicheroEnCurso, ALogOnToTheCopyLeavesTheRunsCopyUnlessItRecordsItsRemittance)
{
    const bool registrada = GetParam();
    ASSERT_GE(cierra(kPersona), 0);
    QString copia;
    const auto copiaYEntra = [&] {
        if (!copia.isEmpty()) return;
        copia = QDir(envio).filePath(temporales(envio, fichero()).value(0));
        copiaDeA();
        entra(b);
    };
    if (registrada)
        copias.alRenombrar = [&](const QString&) { copiaYEntra(); };
    else
        progreso.alTexto = [&](const QString& texto) {
            if (texto == QString::fromUtf8("Actualizando histórico listado comprobación...")) copiaYEntra();
        };

    EXPECT_TRUE(remesa({persona1()}, true).registrada);

    progreso.alTexto = {};
    copias.alRenombrar = {};
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_EQ(b.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00REM")).toInt(), registrada ? 1 : 0);
    QStringList textos{QStringLiteral("Se ha seleccionado 1 solicitud para remesar")};
    if (!registrada) textos << avisoDeB(copia, Remesar::DeOtraBaseDeDatos(Remesar::BaseDatos(datos)));
    EXPECT_EQ(prompter.texts(), textos << QStringLiteral("Remesa finalizada"));
    EXPECT_EQ(ficheros(envio), QStringList{fichero()});
    EXPECT_EQ(bloques(QDir(envio).filePath(fichero())), QStringList{kPersona});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00CTM")).toInt(), 0);
    EXPECT_EQ(b.Conexion().scalar(QStringLiteral("SELECT count(*) FROM M00CTM")).toInt(), registrada ? 0 : 1);
    EXPECT_EQ(marcaDeB(), registrada);
}

INSTANTIATE_TEST_SUITE_P(AntesODespuesDeRegistrar, CopiaDelFicheroEnCurso, ::testing::Bool());

// The same database reached by another path than its run's: its folder moved, a link at the folder's former place,
// or another name of the very file (as another workstation's mount of the share gives it). A run killed once its
// recording committed left its copy under the temporary name, with a record naming the path the run knew. The next
// log-on gives the copy its final name, silently.
class OtraRuta : public DosBases, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtraRuta, TheRecordedRemittancesCopyTakesItsFinalNameSilently)
{
    const QByteArray como = GetParam();
    ASSERT_GE(cierra(kPersona), 0);
    QTemporaryDir raiz;
    const QString nombre = QFileInfo(t.path()).fileName();
    const QString oficina = QDir(raiz.path()).filePath(QStringLiteral("oficina"));
    const QString movida = QDir(raiz.path()).filePath(QStringLiteral("movida"));
    ASSERT_TRUE(QDir().mkpath(oficina));
    ASSERT_TRUE(QFile::copy(t.path(), QDir(oficina).filePath(nombre)));
    ASSERT_TRUE(remesaMatada(
        "D00REM", Muerte::Confirmada,
        [&](Remesar::ServiciosRemesa& s) {
            (void)Remesar::ProcesoRemesar(s, {persona1()}, {true, destino.path(), false}, false);
        },
        QDir(oficina).filePath(nombre)));
    ASSERT_EQ(temporales(envio, fichero()).size(), 1);
    QString ruta;  // where the database is reached now
    if (como == "moved folder" || como == "link") {
        ASSERT_TRUE(QDir().rename(oficina, movida));
        ruta = QDir(movida).filePath(nombre);
        if (como == "link") {
            ASSERT_TRUE(QFile::link(movida, oficina));
            ruta = QDir(oficina).filePath(nombre);
        }
    } else {
        ASSERT_TRUE(QDir().mkpath(movida));
        ruta = QDir(movida).filePath(nombre);
        ASSERT_EQ(
            ::link(QFile::encodeName(QDir(oficina).filePath(nombre)).constData(), QFile::encodeName(ruta).constData()),
            0);
    }
    cClaseDatosADO d;
    conecta(d, ruta);
    ASSERT_NE(d.Conexion().scalar(QStringLiteral("SELECT FCTMRUTABD FROM M00CTM")).toString(), Remesar::BaseDatos(d));
    prompter.log.clear();

    entra(d);

    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ficheros(envio), QStringList{fichero()});
    EXPECT_EQ(bloques(QDir(envio).filePath(fichero())), QStringList{kPersona});
    EXPECT_EQ(d.Conexion().scalar(QStringLiteral("SELECT count(*) FROM M00CTM")).toInt(), 0);
    EXPECT_EQ(d.Conexion().scalar(QStringLiteral("SELECT FREMCODIGO FROM D00REM")).toInt(), 12);
}

INSTANTIATE_TEST_SUITE_P(CarpetaEnlaceOMontaje, OtraRuta,
                         ::testing::Values("moved folder", "link", "another name of the file"));

// Whose a copy of the office is, as far as each database can know: one that a run of A recorded (B being a copy of
// A's file taken while the record stood), one that no database here recorded (another database's, or one that the
// release before this left: its runs recorded nowhere), and one whose record names no database (the last release's
// records named none: A's own run, or that of the database A is a copy of). Each is told once by each database,
// with what the clerk may do with it, and left as it is, but A's own, which A removes.
TEST_F(DosBases, EachDatabaseTellsOnceWhoseACopyIsAsFarAsItCanKnow)
{
    const QDateTime momento(QDate(2013, 4, 14), QTime(18, 5));
    const QString deA = QDir(envio).filePath(copiaAnotada(20, momento));
    const QString deNadie = QDir(envio).filePath(temporal(fichero(21), momento));
    const QString sinBase = QDir(envio).filePath(temporal(fichero(22), momento));
    // As the last release recorded a copy.
    t.exec(QStringLiteral("INSERT INTO M00CTM (FCTMCLASE, FCTMNUMERO, FCTMFECEMI) VALUES (?, ?, ?)"),
           {QStringLiteral("REM"), 22, Remesar::TextoEmision(momento)});
    ASSERT_TRUE(QDir().mkpath(envio));
    for (const QString& c : {deA, deNadie, sinBase}) ASSERT_FALSE(TextFile::writeLines(c, {QStringLiteral("x")}));
    copiaDeA();
    const QString ambas = Remesar::kDeOtraBaseOVersionAnterior;
    prompter.log.clear();

    entra(b);

    EXPECT_EQ(prompter.texts(),
              QStringList{avisoAjenas({lineaAjena(deA, Remesar::DeOtraBaseDeDatos(Remesar::BaseDatos(datos))),
                                       lineaAjena(deNadie, ambas), lineaAjena(sinBase, ambas)})});
    EXPECT_TRUE(prompter.texts().value(0).contains(QStringLiteral(": hecha por otra base de datos de esta oficina: ") +
                                                   QDir::toNativeSeparators(Remesar::BaseDatos(datos)) +
                                                   QStringLiteral(".\n")));
    EXPECT_EQ(ficheros(envio),
              QStringList({QFileInfo(deA).fileName(), QFileInfo(deNadie).fileName(), QFileInfo(sinBase).fileName()}));
    prompter.log.clear();

    entra(datos);

    EXPECT_EQ(prompter.texts(), QStringList{avisoAjenas({lineaAjena(deNadie, ambas), lineaAjena(sinBase, ambas)})});
    EXPECT_EQ(ficheros(envio), QStringList({QFileInfo(deNadie).fileName(), QFileInfo(sinBase).fileName()}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FCTMNUMERO, FCTMRUTABD FROM M00CTM")),
              QStringList{QStringLiteral("i:22|NULL")});
    prompter.log.clear();

    // Told once: the next log-ons to either say nothing, and leave the copies as they are.
    entra(b);
    entra(datos);

    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ficheros(envio), QStringList({QFileInfo(deNadie).fileName(), QFileInfo(sinBase).fileName()}));
}

INSTANTIATE_TEST_SUITE_P(EnvioOCarpetaEscrita, DosBasesDeUnaOficina,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(OficinaRemesa::Muerte::AlConfirmar,
                                                                                 OficinaRemesa::Muerte::Confirmada)));

// Only a name that a run builds, whole, is a copy of this office: one that differs from it in any part is neither
// touched nor told, though this database recorded a copy of that number and moment.
TEST_F(ProcesoRemesar, ANameThatDiffersFromTheBuiltOneInAnyPartIsNoCopy)
{
    const QDateTime momento(QDate(2026, 12, 16), QTime(7, 0));
    const QString construido = copiaAnotada(12, momento);
    ASSERT_EQ(construido, QStringLiteral("REM103010001001203.ANE.20261216070000.tmp"));
    struct Caso {
        const char* parte;
        const char* nombre;
    };
    // clang-format off
    const Caso casos[] = {
        {"prefix",                "XEM103010001001203.ANE.20261216070000.tmp"},
        {"prefix's letter case",  "rem103010001001203.ANE.20261216070000.tmp"},
        {"office",                "REM103010002001203.ANE.20261216070000.tmp"},
        {"office of 8 digits",    "REM10301000001203.ANE.20261216070000.tmp"},
        {"number of 3 digits",    "REM10301000101203.ANE.20261216070000.tmp"},
        {"number of 5 digits",    "REM1030100010001203.ANE.20261216070000.tmp"},
        {"number not digits",     "REM10301000100x203.ANE.20261216070000.tmp"},
        {"province ñ3",           "REM1030100010012ñ3.ANE.20261216070000.tmp"},
        {"province of 1 digit",   "REM10301000100123.ANE.20261216070000.tmp"},
        {"province of 3 digits",  "REM1030100010012033.ANE.20261216070000.tmp"},
        {".ANE's letter case",    "REM103010001001203.ane.20261216070000.tmp"},
        {"another extension",     "REM103010001001203.TXT.20261216070000.tmp"},
        {"no .ANE",               "REM103010001001203.20261216070000.tmp"},
        {"moment of 13 digits",   "REM103010001001203.ANE.2026121607000.tmp"},
        {"moment of 15 digits",   "REM103010001001203.ANE.202612160700000.tmp"},
        {"moment not a date",     "REM103010001001203.ANE.20261316070000.tmp"},
        {"moment not a time",     "REM103010001001203.ANE.20261216076000.tmp"},
        {".tmp's letter case",    "REM103010001001203.ANE.20261216070000.TMP"},
        {".tmp twice",            "REM103010001001203.ANE.20261216070000.tmp.tmp"},
        {"earlier, province ñ3",  "REM1030100010012ñ3.ANE.tmp"},
    };
    // clang-format on
    ASSERT_TRUE(QDir().mkpath(envio));
    for (const Caso& c : casos)
        ASSERT_FALSE(TextFile::writeLines(QDir(envio).filePath(QString::fromUtf8(c.nombre)), {QStringLiteral("x")}));
    ASSERT_FALSE(TextFile::writeLines(QDir(envio).filePath(construido), {QStringLiteral("x")}));

    EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

    for (const Caso& c : casos)
        EXPECT_TRUE(QFileInfo::exists(QDir(envio).filePath(QString::fromUtf8(c.nombre)))) << c.parte;
    EXPECT_FALSE(QFileInfo::exists(QDir(envio).filePath(construido)));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace

namespace {

class ListadosIncompletas : public ::testing::Test, public OficinaRemesa {
protected:
    QStringList lista(const char* consulta)
    {
        Error e;
        const RowList r = datos.EjecutaQuery(QLatin1String(consulta), e);
        EXPECT_FALSE(e) << e.description.toStdString();
        QStringList out;
        for (int f = 0; f < r.rowCount(); ++f)
            out << r.value(f, 0).toString() + QLatin1Char('/') +
                       r.value(f, r.columnIndex(QStringLiteral("Solicitud"))).toString();
        return out;
    }
    QStringList remesadasIncompletas() { return lista("[Listado de solicitudes complementarias]"); }
    QStringList pendientes() { return lista("[Listado de solicitudes pendientes complementar]"); }
};

TEST_F(ListadosIncompletas, ASpecialRemittanceListsItsApplicationsUntilTheApplicantsNextNormalOne)
{
    ASSERT_TRUE(guardaSolicitud(cabecera(kPersona, 3, {"FDECPUNICO"})));
    paginas(kPersona, 3, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNLISTC"), 1}}, QStringLiteral("03"));
    for (const QString& cif : {kPersona, kGanadero}) ASSERT_GE(cierra(cif), 0);
    ASSERT_GE(cierra(kPersona, 3), 0);
    const QString persona1 = kPersona + QStringLiteral("/1");

    ASSERT_TRUE(remesa({OficinaRemesa::persona1()}, false, true).registrada);  // 12, special
    ASSERT_TRUE(remesa({ganadero1()}).registrada);                             // 13, normal
    EXPECT_EQ(remesadasIncompletas(), QStringList{persona1});
    EXPECT_EQ(pendientes(), QStringList{persona1});

    // The applicant's next normal remittance completes it.
    ASSERT_TRUE(remesa({sel(kPersona, QStringLiteral("PÉREZ GIL ANA"), 3)}).registrada);  // 14, normal
    EXPECT_EQ(remesadasIncompletas(), QStringList{persona1});
    EXPECT_TRUE(pendientes().isEmpty());

    // Sent again in a normal remittance, the application carries its number and leaves both lists.
    ASSERT_TRUE(remesa({OficinaRemesa::persona1()}).registrada);  // 15, normal
    EXPECT_TRUE(remesadasIncompletas().isEmpty());
    EXPECT_TRUE(pendientes().isEmpty());
}

}  // namespace
