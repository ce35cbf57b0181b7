#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "remittance/fichas_remesa.h"
#include "remittance/lista_remesar_incidencias.h"
#include "remittance/remesar_incidencias.h"
#include "remittance/rptcertificadoremesaincidencias.h"
#include "remittance/rptlistadoremesaincidencias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db_snapshot.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"
#include "shell/text/text_file.h"
#include "support/report_pdf.h"

using Remesar::IncidenciaRemesa;
using RemesarIncidencias::FichaRemesa;

namespace {

const QString kAna = QStringLiteral("PÉREZ GIL ANA");
const QString kLuis = QStringLiteral("GARCÍA LÓPEZ LUIS");
const QString kEva = QStringLiteral("MARTÍN ROJO EVA");

// Three applicants with a closed PAC sheet each; a fourth with an IC incidence. The first applicant has a second
// incidence, of another value, for a second sheet.
class RemesarFichas : public ::testing::Test, public OficinaFichas {
protected:
    void SetUp() override
    {
        FicheroDiagnostico::Registro otroValor = incidencia(kPersona, 5, 1964);
        otroValor.insert(QStringLiteral("TX_CVD_1"), QStringLiteral("OTRO VALOR"));
        importaDiagnostico({incidencia(kPersona, 1, 1964), incidencia(kGanadero, 2, 1964), incidencia(kOtra, 3, 1964),
                            incidencia(kRemolacha, 4, 4001), otroValor});
        ASSERT_EQ(ficha(kPersona, 1, kAna), 1);
        ASSERT_EQ(ficha(kGanadero, 2, kLuis), 1);
        ASSERT_EQ(ficha(kOtra, 3, kEva), 1);
    }
    static FichaRemesa ana() { return sel(kPersona, kAna); }
    static FichaRemesa luis() { return sel(kGanadero, kLuis); }
    static FichaRemesa eva() { return sel(kOtra, kEva); }

    // What the recording may change.
    QStringList estado()
    {
        return filas(QStringLiteral("SELECT * FROM D00FIC ORDER BY Id")) +
               filas(QStringLiteral("SELECT * FROM D00RFI")) + filas(QStringLiteral("SELECT * FROM M00ENT"));
    }
    int remesasFichas() { return t.scalar(QStringLiteral("SELECT count(*) FROM D00RFI")).toInt(); }
    int contador() { return t.scalar(QStringLiteral("SELECT FENTREMINC FROM M00ENT")).toInt(); }
    QString carpetaRemesaFichas(int n = 7) const { return carpetaRemesa(n); }
    QString ordenFichas() const { return ordenFichero(); }
};

TEST_F(RemesarFichas, SheetsAreWrittenInNameOrderCopiedAndRecordedInOneRemittance)
{
    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), eva(), luis()});

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 7);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(ficheroFichas(), QStringLiteral("FIC1030100010007"
                                              "03.ANE"));
    const QString copiado = QDir(carpetaRemesaFichas()).filePath(ficheroFichas());
    ASSERT_TRUE(QFileInfo::exists(copiado));
    EXPECT_EQ(lineas(copiado), lineas(trabajoFichas()));
    EXPECT_EQ(bloques(copiado), QStringList({kGanadero, kOtra, kPersona}));
    // The list file in the data folder: the last eleven characters of the file's path per sheet.
    EXPECT_EQ(lineas(ordenFichas()), QStringList(3, QStringLiteral("10007"
                                                                   "03.ANE")));

    // Each block carries its own code, which the check with comparison accepts and the sheet keeps.
    ASSERT_EQ(r.remesadas.size(), 3);
    for (const RemesarIncidencias::FichaRemesada& f : r.remesadas) {
        SCOPED_TRACE(f.cifNif.toStdString());
        QString mensaje;
        EXPECT_TRUE(RemesarIncidencias::ComprobarRemesaIncidencias(datos, prompter, f.cifNif, copiado, mensaje, true,
                                                                   carpetaRemesaFichas(), ficheroFichas()))
            << mensaje.toStdString();
        EXPECT_EQ(fic(f.cifNif, "FFICESTADO").toInt(), 3);
        EXPECT_EQ(fic(f.cifNif, "FFICNUMREM").toInt(), 7);
        EXPECT_EQ(fic(f.cifNif, "FFICFECREM").toString(), QStringLiteral("2013-04-15 10:00:00"));
        EXPECT_EQ(fic(f.cifNif, "FFICFECVER").toString(), QStringLiteral("010213"));
        EXPECT_EQ(fic(f.cifNif, "FFICNUMVER").toString(), Product::versionNumber());
        EXPECT_EQ(fic(f.cifNif, "FFICDC").toString(), QStringLiteral("%1").arg(f.codigo, 5, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT FRFICODIGO, FRFICODENT, FRFIFECEMI, FRFICODUSU, FRFIIDREG FROM D00RFI")),
              QStringList({QStringLiteral("i:7|t:103010001|t:2013-04-15 10:00:00|t:0001|t:")}));
    EXPECT_EQ(contador(), 7);
    EXPECT_EQ(bloqueos(), QStringList());
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se han seleccionado 3 fichas para remesar"),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(impresora.dialogs, 1);
    ASSERT_EQ(impresora.received.size(), 2u);
    EXPECT_EQ(impresora.received[0].title, QStringLiteral("Certificado de remesa de fichas de incidencias"));
    EXPECT_TRUE(impresora.received[1].title.startsWith(QStringLiteral("Listado de remesa de fichas de incidencias")));
    EXPECT_EQ(progreso.maximo, 3 + 4);
    EXPECT_EQ(progreso.valor, progreso.maximo);
    EXPECT_TRUE(progreso.textos.contains(kLuis));
    EXPECT_TRUE(
        progreso.textos.contains(QStringLiteral("Copiando fichero ") + ficheroFichas() + QStringLiteral("...")));
    EXPECT_TRUE(progreso.textos.contains(QStringLiteral("Copiando REMESA.TXT...")));
    EXPECT_EQ(ventanasIncidencias, 0);
}

// An applicant's sheets of different content in one run: each block is coded, patched and checked at its own place
// in the file, whatever the blocks before it.
TEST_F(RemesarFichas, EverySheetOfAnApplicantGoesInOneRunUnderItsOwnCode)
{
    ASSERT_EQ(ficha(kPersona, 5, kAna), 2);
    const FichaRemesa ana2 = sel(kPersona, kAna, 2);
    const struct {
        const char* caso;
        QList<FichaRemesa> seleccion;
        QStringList bloques;
    } casos[] = {
        {"two sheets of one applicant", {ana2, ana()}, {kPersona, kPersona}},
        {"three sheets of two applicants, chosen interleaved", {ana(), luis(), ana2}, {kGanadero, kPersona, kPersona}},
    };
    int n = 7;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prompter.log.clear();
        const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas(c.seleccion);

        ASSERT_TRUE(r.registrada);
        EXPECT_EQ(r.numero, n);
        QStringList hallazgos;
        for (const IncidenciaRemesa& i : r.incidencias) hallazgos << i.texto;
        EXPECT_EQ(hallazgos, QStringList());
        EXPECT_TRUE(mostradas.isEmpty());
        EXPECT_TRUE(prompter.errors.isEmpty());
        EXPECT_EQ(prompter.texts(), QStringList({RemesarIncidencias::ConfirmacionRemesaFichas(int(c.seleccion.size())),
                                                 QStringLiteral("Remesa finalizada")}));
        const QString copiado = QDir(carpetaRemesaFichas(n)).filePath(ficheroFichas(n));
        ASSERT_EQ(bloques(copiado), c.bloques);

        // Each block, read at its own offset, passes the check with its code, which its sheet keeps.
        QByteArray bytes;
        {
            QFile f(copiado);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        QList<qint64> inicios;
        qint64 desde = 0;
        for (const QByteArray& l : bytes.split('\n')) {
            if (l.startsWith('*')) inicios << desde;
            desde += l.size() + 1;
        }
        ASSERT_EQ(inicios.size(), c.bloques.size());
        ASSERT_EQ(r.remesadas.size(), c.bloques.size());
        const QStringList cabeceras = lineas(copiado).filter(QRegularExpression(QStringLiteral("^FIC")));
        for (qsizetype b = 0; b < inicios.size(); ++b) {
            const RemesarIncidencias::FichaRemesada& f = r.remesadas[b];
            SCOPED_TRACE(f.numero);
            EXPECT_EQ(f.cifNif, c.bloques[b]);
            const QString codigo = QStringLiteral("%1").arg(f.codigo, 5, 10, QLatin1Char('0'));
            EXPECT_EQ(cabeceras[b].mid(591, 5), codigo);
            EXPECT_EQ(fic(f.cifNif, "FFICDC", f.numero).toString(), codigo);
            EXPECT_EQ(fic(f.cifNif, "FFICNUMREM", f.numero).toInt(), n);
            QString mensaje;
            EXPECT_TRUE(RemesarIncidencias::ComprobarRemesaIncidencias(datos, prompter, f.cifNif, copiado, mensaje,
                                                                       true, carpetaRemesaFichas(n), ficheroFichas(n),
                                                                       inicios[b]))
                << mensaje.toStdString();
        }
        EXPECT_NE(fic(kPersona, "FFICDC", 1), fic(kPersona, "FFICDC", 2));
        EXPECT_TRUE(bloqueos().isEmpty());
        ++n;
    }
}

TEST_F(RemesarFichas, TheQuestionCountsTheSheets)
{
    EXPECT_EQ(RemesarIncidencias::ConfirmacionRemesaFichas(1),
              QStringLiteral("Se ha seleccionado 1 ficha para remesar"));
    EXPECT_EQ(RemesarIncidencias::ConfirmacionRemesaFichas(2),
              QStringLiteral("Se han seleccionado 2 fichas para remesar"));
    // Cancel ends the run before anything.
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(remesaFichas({ana()}).registrada);
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 ficha para remesar")}));
    EXPECT_EQ(impresora.dialogs, 0);
    EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());
    EXPECT_EQ(fic(kPersona, "FFICESTADO").toInt(), 2);
}

TEST_F(RemesarFichas, TwoRunsTakeConsecutiveNumbersAndWorkingFolders)
{
    ASSERT_TRUE(remesaFichas({ana()}).registrada);
    const RemesarIncidencias::ResultadoRemesaFichas segunda = remesaFichas({luis()});
    ASSERT_TRUE(segunda.registrada);
    EXPECT_EQ(segunda.numero, 8);
    for (const int n : {7, 8}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(QFileInfo::exists(trabajoFichas(n)));
        EXPECT_TRUE(QFileInfo::exists(QDir(carpetaRemesaFichas(n)).filePath(ficheroFichas(n))));
    }
    EXPECT_EQ(QFileInfo(trabajoFichas(8)).dir().dirName(), QStringLiteral("RemesaInc8"));
    EXPECT_EQ(lineas(ordenFichas()), QStringList({QStringLiteral("10008"
                                                                 "03.ANE")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FRFICODIGO FROM D00RFI ORDER BY FRFICODIGO")),
              QStringList({QStringLiteral("i:7"), QStringLiteral("i:8")}));
    EXPECT_EQ(contador(), 8);
    EXPECT_EQ(fic(kPersona, "FFICNUMREM").toInt(), 7);
    EXPECT_EQ(fic(kGanadero, "FFICNUMREM").toInt(), 8);
}

// A sheet whose file number names no province of the region takes its applicant's: its remittance file is named
// with two digits and its header record begins with them.
TEST_F(RemesarFichas, ASheetOutsideTheRegionsFileNumbersIsRemittedUnderItsApplicantsProvince)
{
    t.exec(QStringLiteral("UPDATE D00INC SET NU_EXPTE = 900001 WHERE fIncCifNif = ?"), {kPersona});
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCODPRV = '09' WHERE FSOLCIFNIF = ?"), {kPersona});
    ASSERT_EQ(ficha(kPersona, 1, kAna), 2);
    EXPECT_EQ(fic(kPersona, "FFICPROFIC", 2).toString(), QStringLiteral("09"));
    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({sel(kPersona, kAna, 2)});
    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QString nombre = RemesarIncidencias::NombreFicheroRemesaFichas(kEntidad, 7, QStringLiteral("09"));
    EXPECT_EQ(nombre, QStringLiteral("FIC1030100010007"
                                     "09.ANE"));
    const QString copiado = QDir(carpetaRemesaFichas()).filePath(nombre);
    ASSERT_TRUE(QFileInfo::exists(copiado));
    const QStringList registros = lineas(copiado).filter(QRegularExpression(QStringLiteral("^FIC")));
    ASSERT_EQ(registros.size(), 1);
    EXPECT_EQ(registros[0].mid(7, 2), QStringLiteral("09"));
    EXPECT_EQ(lineas(ordenFichas()), QStringList({QStringLiteral("10007"
                                                                 "09.ANE")}));
}

TEST_F(RemesarFichas, ARunWhereEverySheetFailsRecordsPrintsAndLeavesNothing)
{
    for (const QString& cif : {kPersona, kGanadero}) entidadIncorrecta(cif);
    for (const bool telematica : {false, true}) {
        SCOPED_TRACE(telematica);
        ASSERT_TRUE(QDir().mkpath(envio));
        const QString anterior = QDir(envio).filePath(QStringLiteral("FIC1030100010006"
                                                                     "03.ANE"));
        ASSERT_FALSE(TextFile::writeLines(anterior, {QStringLiteral("ANTERIOR")}));
        const QStringList antes = estado();
        prompter.answers = {Answer::Ok, Answer::Yes, Answer::Yes};

        const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), luis()}, telematica);

        EXPECT_FALSE(r.registrada);
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(remesasFichas(), 0);
        EXPECT_EQ(contador(), 6);
        EXPECT_TRUE(impresora.received.empty());
        EXPECT_FALSE(QFileInfo::exists(ordenFichas()));
        EXPECT_FALSE(QFileInfo::exists(carpetaRemesaFichas()));
        EXPECT_EQ(QDir(envio).entryList(QDir::Files), QStringList({QFileInfo(anterior).fileName()}));
        EXPECT_EQ(lineas(anterior), QStringList({QStringLiteral("ANTERIOR")}));
        EXPECT_TRUE(bloques(trabajoFichas()).isEmpty());
        const QList<IncidenciaRemesa> esperadas{
            {kGanadero, QStringLiteral("Código de entidad incorrecto (103000001)"), 1},
            {kPersona, QStringLiteral("Código de entidad incorrecto (103000001)"), 1}};
        EXPECT_EQ(r.incidencias, esperadas);
        EXPECT_EQ(mostradas, esperadas);
        EXPECT_EQ(prompter.texts(),
                  QStringList(
                      {QStringLiteral("Se han seleccionado 2 fichas para remesar"),
                       QStringLiteral("Existe algún error en la ficha 1 de GARCÍA LÓPEZ LUIS.\n¿Desea continuar "
                                      "con la remesa?"),
                       QStringLiteral("Existe algún error en la ficha 1 de PÉREZ GIL ANA.\n¿Desea continuar con "
                                      "la remesa?"),
                       QStringLiteral("Se han producido errores en la remesa"), QStringLiteral("Remesa finalizada")}));
        EXPECT_TRUE(bloqueos().isEmpty());
        // The run reached its end with nothing to record: its bar is full all the same.
        EXPECT_EQ(progreso.maximo, 2 + 4);
        EXPECT_EQ(progreso.valor, progreso.maximo);
        prompter.log.clear();
    }
}

// A counter set back by a restored database gives again a number whose file is in the send folder: the run takes the
// next, says so, and the counter follows; the file stays as it was.
TEST_F(RemesarFichas, ANumberWhoseFileIsAtTheTargetIsPassedOver)
{
    const QString siete = QDir(envio).filePath(ficheroFichas(7));
    ASSERT_TRUE(QDir().mkpath(envio));
    ASSERT_FALSE(TextFile::writeLines(siete, {QStringLiteral("anterior")}));

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 8);
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 ficha para remesar"),
                           Remesar::MensajeNumeroOcupado(siete, 7, 8), QStringLiteral("Remesa finalizada")}));
    EXPECT_EQ(lineas(siete), QStringList{QStringLiteral("anterior")});
    EXPECT_EQ(bloques(QDir(envio).filePath(ficheroFichas(8))), QStringList{kPersona});
    EXPECT_EQ(contador(), 8);
    EXPECT_EQ(fic(kPersona, "FFICNUMREM").toInt(), 8);
}

// Sheet remittance 7 went to a disk folder typed at this workstation; the counter is then set back, as the restore of
// an earlier backup sets it. A telematic run finds 7's file in the sheets' working folder of that number, takes 8 and
// says so, naming it as the working copy it is: the frame looks wherever a file of the number can be, for either
// kind.
TEST_F(RemesarFichas, ANumberSentThroughAnotherTargetIsPassedOverToo)
{
    ASSERT_EQ(remesaFichas({ana()}).numero, 7);
    contadorFichas(6);
    prompter.log.clear();

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({luis()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 8);
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 ficha para remesar"),
                           Remesar::MensajeCopiaTrabajo(trabajoFichas(7), 7, 8), QStringLiteral("Remesa finalizada")}));
    // The workstation's working copy, which may have gone out, is no file at the target.
    EXPECT_EQ(prompter.texts().value(1),
              QStringLiteral("En la carpeta de trabajo de este equipo queda el fichero ") +
                  QDir::toNativeSeparators(trabajoFichas(7)) +
                  QStringLiteral(": es la copia de trabajo de la remesa 7, que dejó un proceso de remesa anterior o "
                                 "la versión anterior del programa y que pudo enviarse. No se sustituirá, y el número "
                                 "7 se salta una vez para no enviar dos remesas con él.\nEsta remesa tomará el número "
                                 "8."));
    EXPECT_EQ(prompter.log.value(1).icon, Icon::Warning);
    EXPECT_FALSE(QFileInfo::exists(QDir(envio).filePath(ficheroFichas(7))));
    EXPECT_EQ(bloques(QDir(envio).filePath(ficheroFichas(8))), QStringList{kGanadero});
    EXPECT_EQ(bloques(QDir(carpetaRemesaFichas(7)).filePath(ficheroFichas(7))), QStringList{kPersona});
    EXPECT_EQ(contador(), 8);
}

// The print dialog knows each run by its kind and the number it takes, and proposes the run's PDF under that name:
// one run's listing never meets another's. A number passed over (the counter set back, as a restore of an earlier
// backup sets it) names the run by the one it takes.
TEST_F(RemesarFichas, EachRunProposesAPdfNamedByItsKindAndNumber)
{
    for (const QString& cif : {kPersona, kGanadero, kOtra}) ASSERT_GE(cierra(cif), 0);
    QStringList propuestos;
    const auto propuesto = [&](int numero) {
        EXPECT_EQ(impresora.received.size(), 2u);
        impresora.received.clear();
        return QString::number(numero) + QStringLiteral(": ") + PrinterChoice::fileName(impresora.document);
    };
    propuestos << propuesto(remesa({persona1()}).numero);
    propuestos << propuesto(remesa({ganadero1()}).numero);
    OficinaRemesa::contador(12);
    propuestos << propuesto(remesa({otra1()}).numero);
    propuestos << propuesto(remesaFichas({ana()}).numero);
    propuestos << propuesto(remesaFichas({luis()}).numero);

    EXPECT_EQ(propuestos, QStringList({QStringLiteral("12: Remesa 12.pdf"), QStringLiteral("13: Remesa 13.pdf"),
                                       QStringLiteral("14: Remesa 14.pdf"), QStringLiteral("7: Remesa de fichas 7.pdf"),
                                       QStringLiteral("8: Remesa de fichas 8.pdf")}));
    EXPECT_EQ(impresora.dialogs, 5);
}

// A file of the run's number comes to the target while the print dialog is open (another database of the office
// sent that number meanwhile): the run goes on to the next number, the PDF the dialog proposed takes the name of the
// number the run takes, and every number passed over is told in one message, before the dialog and after it.
TEST_F(RemesarFichas, ANumberTakenWhileThePrintDialogIsOpenIsPassedOverAndThePdfNamedAfterTheNumberTaken)
{
    ASSERT_GE(cierra(kPersona), 0);
    struct Clase {
        const char* documento;
        std::function<QString(int)> fichero;
        std::function<int()> remesa;
        int primero;  // the counter + 1
    };
    const QList<Clase> clases = {
        {"Remesa", fichero, [&] { return remesa({persona1()}, true).numero; }, 14},
        {"Remesa de fichas", ficheroFichas, [&] { return remesaFichas({ana()}, true).numero; }, 7},
    };
    OficinaRemesa::contador(13);
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.documento);
        const int n = c.primero;
        QTemporaryDir pdfs;
        const auto pdf = [&](int numero) {
            return PrinterChoice::fileName(QString::fromUtf8(c.documento) + QLatin1Char(' ') + QString::number(numero));
        };
        const auto enEnvio = [&](int numero) { return QDir(envio).filePath(c.fichero(numero)); };
        ASSERT_TRUE(QDir().mkpath(envio));
        ASSERT_FALSE(TextFile::writeLines(enEnvio(n), {QStringLiteral("antes")}));
        impresora.file = QDir(pdfs.path()).filePath(pdf(n + 1));
        impresora.whileOpen = [&] { ASSERT_FALSE(TextFile::writeLines(enEnvio(n + 1), {QStringLiteral("durante")})); };
        prompter.log.clear();

        const int numero = c.remesa();

        impresora.whileOpen = {};
        EXPECT_EQ(numero, n + 2);
        EXPECT_EQ(impresora.document, QString::fromUtf8(c.documento) + QLatin1Char(' ') + QString::number(n + 1));
        EXPECT_EQ(ficheros(pdfs.path()), QStringList{pdf(n + 2)});
        EXPECT_EQ(prompter.texts().value(1),
                  Remesar::MensajeNumerosPasados({{n, enEnvio(n)}, {n + 1, enEnvio(n + 1)}}, n + 2));
        EXPECT_EQ(prompter.texts().value(1),
                  QStringLiteral("Ya está en el destino el fichero ") + QDir::toNativeSeparators(enEnvio(n)) +
                      QStringLiteral(" de la remesa ") + QString::number(n) +
                      QStringLiteral(", que no se sustituirá.\nYa está en el destino el fichero ") +
                      QDir::toNativeSeparators(enEnvio(n + 1)) + QStringLiteral(" de la remesa ") +
                      QString::number(n + 1) +
                      QStringLiteral(", que no se sustituirá.\nEsta remesa tomará el número ") +
                      QString::number(n + 2) + QLatin1Char('.'));
        EXPECT_EQ(prompter.texts().size(), 3) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lineas(enEnvio(n + 1)), QStringList{QStringLiteral("durante")});
        EXPECT_EQ(bloques(enEnvio(n + 2)), QStringList{kPersona});
    }
}

// Applications and sheets number their remittances apart, and a fixed disk gives both kinds the folder of the number:
// a sheet run that records nothing leaves there the application remittance of its number.
TEST_F(RemesarFichas, ARunThatRecordsNothingLeavesTheOtherKindsRemittanceInItsNumberedFolder)
{
    entidadIncorrecta(kPersona);
    const QString solicitudes = QDir(carpetaRemesaFichas()).filePath(fichero(7));
    ASSERT_TRUE(QDir().mkpath(carpetaRemesaFichas()));
    ASSERT_FALSE(TextFile::writeLines(solicitudes, {QStringLiteral("REMESA 7")}));
    prompter.answers = {Answer::Ok, Answer::Yes};

    EXPECT_FALSE(remesaFichas({ana()}).registrada);

    EXPECT_EQ(remesasFichas(), 0);
    EXPECT_EQ(ficheros(destino.path()), QStringList{QStringLiteral("Remesa.007/") + fichero(7)});
    EXPECT_EQ(lineas(solicitudes), QStringList{QStringLiteral("REMESA 7")});
}

TEST_F(RemesarFichas, AFailedSheetIsCutOutAndYesGoesOnWhileNoCompletesWithTheSheetsThatPassed)
{
    entidadIncorrecta(kOtra);
    const QStringList otraAntes = filas(QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ?"), {kOtra});
    const struct {
        Answer respuesta;
        QStringList remitidas;
    } casos[] = {{Answer::Yes, {kGanadero, kPersona}}, {Answer::No, {kGanadero}}};
    int n = 7;
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.respuesta));
        prompter.answers = {Answer::Ok, c.respuesta};
        const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), eva(), luis()});
        ASSERT_TRUE(r.registrada);
        EXPECT_EQ(r.numero, n);
        EXPECT_EQ(bloques(QDir(carpetaRemesaFichas(n)).filePath(ficheroFichas(n))), c.remitidas);
        for (const QString& cif : c.remitidas) EXPECT_EQ(fic(cif, "FFICNUMREM").toInt(), n);
        EXPECT_EQ(filas(QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ?"), {kOtra}), otraAntes);
        EXPECT_EQ(r.incidencias,
                  QList<IncidenciaRemesa>({{kOtra, QStringLiteral("Código de entidad incorrecto (103000001)"), 1}}));
        EXPECT_TRUE(prompter.texts().contains(
            QStringLiteral("Existe algún error en la ficha 1 de MARTÍN ROJO EVA.\n¿Desea continuar con la remesa?")));
        EXPECT_EQ(contador(), n);
        EXPECT_TRUE(bloqueos().isEmpty());
        prompter.log.clear();
        ++n;
    }
    // The sheet that passed alone was still remitted in the first run.
    EXPECT_EQ(fic(kPersona, "FFICNUMREM").toInt(), 7);
}

TEST_F(RemesarFichas, ASheetSavedAgainSinceTheListWasReadIsNotSent)
{
    // Another workstation's save of its details opens it again.
    Incidencias::FichaEnCurso f;
    f.cifNif = kOtra;
    f.numero = 1;
    ASSERT_EQ(Incidencias::GuardaDetalles(datos, prompter, f, QStringLiteral("OTRA ALEGACIÓN"), QString()),
              Incidencias::ResultadoGuardar::Guardado);
    const QStringList otraAntes = filas(QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ?"), {kOtra});
    prompter.answers = {Answer::Ok, Answer::Yes};

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), eva(), luis()});

    ASSERT_TRUE(r.registrada);
    EXPECT_EQ(bloques(QDir(carpetaRemesaFichas()).filePath(ficheroFichas())), QStringList({kGanadero, kPersona}));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ?"), {kOtra}), otraAntes);
    EXPECT_EQ(r.incidencias,
              QList<IncidenciaRemesa>(
                  {{kOtra, QStringLiteral("Ficha 1 no remesada porque no está impresa definitivamente"), 1}}));
    EXPECT_TRUE(bloqueos().isEmpty());
}

// The code printed is the code sent. Luis's sheet is remitted; then Eva's and Luis's applicants take another entity
// code, which their blocks carry. The run holds both back without a question, each named with both codes and what
// to do, their rows as they were, and sends Ana's. Printed again in final mode, each keeps its state and carries
// the code its data give (the remitted one's clerk told that the agency holds the other), and the next run sends
// them with it.
TEST_F(RemesarFichas, ASheetWhoseBlockGivesAnotherCodeIsHeldBackUntilPrintedAgain)
{
    ASSERT_TRUE(remesaFichas({luis()}).registrada);
    const QStringList deEva = {kOtra, kEva, QStringLiteral("2")};
    const QStringList deLuis = {kGanadero, kLuis, QStringLiteral("3")};
    QMap<QString, QString> impreso;
    QMap<QString, QStringList> antes;
    for (const QStringList& f : {deEva, deLuis}) {
        impreso[f[0]] = fic(f[0], "FFICDC").toString();
        cambiaSolicitante(f[0], [](Solicitantes::DatosSolicitante& d) {
            d.entidadFija = QStringLiteral("103100001");
            d.entidad.clear();
        });
        Funciones::DesbloquearSolicitante(datos, f[0]);
        antes[f[0]] = filas(QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ?"), {f[0]});
    }
    prompter.log.clear();

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), eva(), luis()});

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 8);
    EXPECT_EQ(bloques(QDir(carpetaRemesaFichas(8)).filePath(ficheroFichas(8))), QStringList{kPersona});
    EXPECT_EQ(prompter.texts(), QStringList({RemesarIncidencias::ConfirmacionRemesaFichas(3),
                                             QStringLiteral("Se han producido errores en la remesa"),
                                             QStringLiteral("Remesa finalizada")}));
    EXPECT_TRUE(bloqueos().isEmpty());
    for (const QStringList& f : {deEva, deLuis})
        EXPECT_EQ(filas(QStringLiteral("SELECT * FROM D00FIC WHERE FFICCIFNIF = ?"), {f[0]}), antes[f[0]])
            << f[1].toStdString();

    // Printed again in final mode: the forms carry the code of the data as they stand now. Named in the order the
    // run wrote them: Luis's name comes first.
    QList<IncidenciaRemesa> esperadas;
    for (const QStringList& f : {deLuis, deEva}) {
        SCOPED_TRACE(f[1].toStdString());
        prompter.log.clear();
        QString dc;
        ASSERT_EQ(Incidencias::CierraFicha(datos, prompter, f[0], 1, f[1], carpetaImpresion.path(), dc),
                  Incidencias::ResultadoCierreFicha::Cerrada);
        EXPECT_NE(dc, impreso[f[0]]);
        EXPECT_EQ(fic(f[0], "FFICESTADO || '|' || FFICDC").toString(), f[2] + QLatin1Char('|') + dc);
        const QStringList dicho =
            f[2] == QLatin1String("3")
                ? QStringList{QStringLiteral("La ficha 1 de %1 (%2) ya está remesada con el dígito de control %3, que "
                                             "es el que tiene el organismo pagador.\r\nSus impresos llevan ahora el "
                                             "%4: debe remesarla de nuevo.")
                                  .arg(f[1], f[0], impreso[f[0]], dc)}
                : QStringList{};
        EXPECT_EQ(prompter.texts(), dicho);
        esperadas.append(
            {f[0],
             QStringLiteral("Ficha 1 no remesada porque el dígito de control de sus datos (%1) no es el de "
                            "sus impresos (%2): imprímala de nuevo en definitiva")
                 .arg(dc, impreso[f[0]]),
             1});
        impreso[f[0]] = dc;
    }
    EXPECT_EQ(r.incidencias, esperadas);
    EXPECT_EQ(mostradas, esperadas);

    prompter.log.clear();
    const RemesarIncidencias::ResultadoRemesaFichas otra = remesaFichas({eva(), luis()});
    ASSERT_TRUE(otra.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(otra.numero, 9);
    EXPECT_TRUE(otra.incidencias.isEmpty());
    const QStringList cabeceras = lineas(QDir(carpetaRemesaFichas(9)).filePath(ficheroFichas(9)))
                                      .filter(QRegularExpression(QStringLiteral("^FIC")));
    ASSERT_EQ(cabeceras.size(), 2);
    EXPECT_EQ(cabeceras[0].mid(591, 5), impreso[kGanadero]);
    EXPECT_EQ(cabeceras[1].mid(591, 5), impreso[kOtra]);
    for (const QStringList& f : {deEva, deLuis}) {
        SCOPED_TRACE(f[1].toStdString());
        EXPECT_EQ(fic(f[0], "FFICESTADO || '|' || FFICDC || '|' || FFICNUMREM").toString(),
                  QStringLiteral("3|%1|9").arg(impreso[f[0]]));
    }
}

TEST_F(RemesarFichas, TheSheetsThatPassedKeepTheirApplicantsLockedUntilTheRecording)
{
    cClaseDatosADO otro;
    otroPuesto(otro);
    int copiados = 0;
    bool tomado = true;
    // The first sheet (Luis) passed; the second (Eva) is being written.
    alCopiarElSegundo(copiados, [&] { tomado = Funciones::BloquearSolicitante(otro, prompter, kGanadero, true); });

    ASSERT_TRUE(remesaFichas({ana(), eva(), luis()}).registrada);

    EXPECT_EQ(copiados, 3);
    EXPECT_FALSE(tomado);
    EXPECT_TRUE(bloqueos().isEmpty());
    EXPECT_TRUE(Funciones::BloquearSolicitante(otro, prompter, kGanadero, true));
}

TEST_F(RemesarFichas, ARecordingThatFailsAfterTheCopyLeavesNothingAtTheTargetAndNoLock)
{
    t.exec(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00RFI BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    for (const bool telematica : {false, true}) {
        SCOPED_TRACE(telematica);
        const QStringList antes = estado();
        prompter.errors.clear();

        const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), luis()}, telematica);

        EXPECT_FALSE(r.registrada);
        EXPECT_TRUE(r.remesadas.isEmpty());
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(bloqueos().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(carpetaRemesaFichas()));
        EXPECT_FALSE(QFileInfo::exists(QDir(envio).filePath(ficheroFichas())));
        // The working file stays for a look.
        EXPECT_EQ(bloques(trabajoFichas()), QStringList({kGanadero, kPersona}));
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmRemesarIncidencias"));
        EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ProcesoRemesar"));
        EXPECT_TRUE(impresora.received.empty());
        EXPECT_FALSE(prompter.texts().contains(QStringLiteral("Remesa finalizada")));
        // Stopped by the error: the bar stays at the two sheets written, short of its end.
        EXPECT_EQ(progreso.maximo, 2 + 4);
        EXPECT_EQ(progreso.valor, 2);
        prompter.log.clear();
    }
}

TEST_F(RemesarFichas, ALockedApplicantIsAskedForAndItsSheetSkipped)
{
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = ?"), {kGanadero});
    prompter.answers = {Answer::Ok, Answer::Yes, Answer::No};

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana(), luis()});

    ASSERT_TRUE(r.registrada);
    EXPECT_EQ(
        prompter.texts().mid(1, 2),
        QStringList(2, QStringLiteral("Solicitante 11111111H actualmente bloqueado.\n¿Desea intentarlo de nuevo?")));
    EXPECT_EQ(r.incidencias,
              QList<IncidenciaRemesa>({{kGanadero,
                                        QStringLiteral("Ficha 1 no remesada porque el solicitante estaba bloqueado por "
                                                       "otro usuario"),
                                        1}}));
    EXPECT_EQ(fic(kGanadero, "FFICESTADO").toInt(), 2);
    EXPECT_EQ(fic(kPersona, "FFICESTADO").toInt(), 3);
    EXPECT_EQ(bloqueo(kGanadero), QStringLiteral("0002"));
}

TEST_F(RemesarFichas, ATelematicRunMarksStateFourInTheSendFolderAndPrintsBothPapers)
{
    ASSERT_FALSE(QFileInfo::exists(envio));
    ASSERT_TRUE(remesaFichas({ana()}, true).registrada);
    EXPECT_TRUE(QFileInfo::exists(QDir(envio).filePath(ficheroFichas())));
    EXPECT_FALSE(QFileInfo::exists(carpetaRemesaFichas()));
    EXPECT_EQ(fic(kPersona, "FFICESTADO").toInt(), 4);
    EXPECT_EQ(impresora.received.size(), 2u);
}

TEST_F(RemesarFichas, ThePapersNameTheFirstAndLastSheetAndTickTheFirstSheetsType)
{
    // An IC sheet of a fourth applicant.
    ASSERT_EQ(ficha(kRemolacha, 4, QStringLiteral("MUÑOZ LÓPEZ JOSÉ")), 1);
    EXPECT_EQ(fic(kRemolacha, "FFICTIPFIC").toString(), QStringLiteral("02"));
    ASSERT_TRUE(remesaFichas({ana(), luis()}).registrada);
    ASSERT_TRUE(remesaFichas({sel(kRemolacha, QStringLiteral("MUÑOZ LÓPEZ JOSÉ"))}).registrada);
    ASSERT_EQ(impresora.received.size(), 4u);
    const QString& certificado = impresora.received[0].dump;
    for (const char* l : {"lblCampana: Campaña 2013\n", "txtTipoPAC: [ X ] PAC\n", "txtTipoIC: [   ] IC\n",
                          "txtResponsable: MARÍA SANZ ORTIZ\n",
                          "txtResponsableDe: responsable de la entidad OFICINA DEL LLANO  ( 103010001 )\n",
                          "txtPrimeraOrden: 1\n", "txtPrimeraNombre: GARCÍA LÓPEZ LUIS\n", "txtPrimeraCif2: 11111111\n",
                          "txtUltimaNombre: PÉREZ GIL ANA\n", "txtNumeroFichas: 2\n",
                          "txtCodigoEntidad: 103010001 / 7\n", "txtDia: 15\n", "txtMes: ABRIL\n", "txtAnio: 2013\n"})
        EXPECT_TRUE(certificado.contains(QString::fromUtf8(l))) << l << certificado.toStdString();
    EXPECT_TRUE(certificado.contains(QStringLiteral("txtPrimeraDC: ") + fic(kGanadero, "FFICDC").toString()));
    EXPECT_FALSE(certificado.contains(QStringLiteral("txtUltimaOrden")));
    const QString& listado = impresora.received[1].dump;
    for (const QString& l :
         {QStringLiteral("lblPAC: [ X ] PAC\n"), QStringLiteral("lblIC: [   ] IC\n"),
          QStringLiteral("txtNombre: GARCÍA LÓPEZ LUIS\n"), QStringLiteral("txtOrden: 2\n"),
          QStringLiteral("txtFechaPie: 15 de ABRIL de 2013\n"), QStringLiteral("txtFirmante: MARÍA SANZ ORTIZ\n"),
          QStringLiteral("txtFechaLarga: ") + SpanishText::longDate(kHoy) + QLatin1Char('\n'),
          QStringLiteral("lblTitulo3: Relación de fichas remesadas con el número de remesa 7\n")})
        EXPECT_TRUE(listado.contains(l)) << l.toStdString() << listado.toStdString();
    EXPECT_TRUE(impresora.received[2].dump.contains(QStringLiteral("txtTipoIC: [ X ] IC\n")));
    EXPECT_TRUE(impresora.received[3].dump.contains(QStringLiteral("lblPAC: [   ] PAC\n")));

    // The pages as printed, years plain.
    rptCertificadoRemesaIncidencias certificadoPdf(datos);
    certificadoPdf.LetNumRem = 7;
    certificadoPdf.fecha = kHoy;
    const QString textoCertificado = TextoPdf(certificadoPdf.run(), QStringLiteral("rptCertificadoRemesaIncidencias"));
    for (const char* t : {"CERTIFICADO DE REMESA", "Campaña 2013", "GARCÍA LÓPEZ LUIS", "PÉREZ GIL ANA",
                          "y termina con:", "ABRIL", "2013"})
        EXPECT_TRUE(textoCertificado.contains(QString::fromUtf8(t))) << t;
    rptListadoRemesaIncidencias listadoPdf(datos);
    listadoPdf.LetRemesa = 7;
    listadoPdf.fecha = kHoy;
    const QString textoListado = TextoPdf(listadoPdf.run(), QStringLiteral("rptListadoRemesaIncidencias"));
    EXPECT_TRUE(textoListado.contains(QStringLiteral("15 de ABRIL de 2013")));
    EXPECT_FALSE(textoListado.contains(QStringLiteral("2.013")));
}

// A telematic run killed as its recording commits, or once it has committed (the parameter), then the next run: the
// killed run's number is never given again, and passed over when it was not recorded.
class RemesaFichasMatada : public RemesarFichas, public ::testing::WithParamInterface<OficinaRemesa::Muerte> {};

TEST_P(RemesaFichasMatada, TheNextRunLeavesTheSendFolderHoldingExactlyTheRecordedRemittances)
{
    const bool trasCommit = GetParam() == Muerte::Confirmada;
    ASSERT_TRUE(remesaMatada("D00RFI", GetParam(), [&](Remesar::ServiciosRemesa& s) {
        (void)RemesarIncidencias::ProcesoRemesarFichas(s, {ana()}, {true, destino.path(), false});
    }));
    EXPECT_EQ(temporales(envio, ficheroFichas(7)).size(), 1);
    EXPECT_EQ(contador(), trasCommit ? 7 : 6);
    EXPECT_EQ(ficheros(QFileInfo(trabajoFichas(7)).path()), QStringList{ficheroFichas(7)});
    prompter.log.clear();

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({luis()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 8);
    QStringList dicho{QStringLiteral("Se ha seleccionado 1 ficha para remesar")};
    if (!trasCommit) dicho << Remesar::MensajeCopiaTrabajo(trabajoFichas(7), 7, 8);
    EXPECT_EQ(prompter.texts(), dicho << QStringLiteral("Remesa finalizada"));
    EXPECT_EQ(ficheros(envio),
              trasCommit ? QStringList({ficheroFichas(7), ficheroFichas(8)}) : QStringList{ficheroFichas(8)});
    EXPECT_EQ(bloques(QDir(envio).filePath(ficheroFichas(8))), QStringList{kGanadero});
    EXPECT_EQ(bloques(trabajoFichas(7)), QStringList{kPersona});
    EXPECT_EQ(remesasFichas(), trasCommit ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Muertes, RemesaFichasMatada,
                         ::testing::Values(OficinaRemesa::Muerte::AlConfirmar, OficinaRemesa::Muerte::Confirmada));

// A copy of sheet remittance 7 that a killed run of a copy of this database's file left in the send folder, once
// another workstation recorded sheet remittance 7 here: the sheets' table tells it as one that must not be sent.
TEST_F(RemesarFichas, ACopyUnderANumberRecordedForAnotherRemittanceIsToldAsOneNotToSend)
{
    QTemporaryDir otraBase;
    const QString copiaBase = QDir(otraBase.path()).filePath(QFileInfo(t.path()).fileName());
    ASSERT_TRUE(QFile::copy(t.path(), copiaBase));
    ASSERT_TRUE(remesaMatada(
        "D00RFI", Muerte::AlConfirmar,
        [&](Remesar::ServiciosRemesa& s) {
            (void)RemesarIncidencias::ProcesoRemesarFichas(s, {ana()}, {true, destino.path(), false});
        },
        copiaBase));
    ASSERT_EQ(temporales(envio, ficheroFichas(7)).size(), 1);
    const QString copia = QDir(envio).filePath(temporales(envio, ficheroFichas(7)).value(0));
    ASSERT_EQ(enOtroPuesto([&](Remesar::ServiciosRemesa& otro) {
                  return RemesarIncidencias::ProcesoRemesarFichas(otro, {luis()}, {true, {}, false});
              }).numero,
              7);
    ASSERT_EQ(remesasFichas(), 1);
    prompter.log.clear();

    ASSERT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

    EXPECT_EQ(prompter.texts(),
              QStringList{avisoNoEnviar({lineaNoEnviar(copia, 7, QStringLiteral("2013-04-15 10:00:00"))})});
    EXPECT_TRUE(QFileInfo::exists(copia));
}

// A copy named as earlier releases named them, without its run's moment, under sheet remittance 7, which this
// database records: told as remittance 7, to be given its final name, only when it carries the sheets recorded under
// 7, each applicant with its code; another remittance's sheets under 7 are told as a copy that must not be sent.
TEST_F(RemesarFichas, ACopyWithoutItsMomentIsToldToRenameOnlyWhenItCarriesTheRemittanceRecordedUnderItsNumber)
{
    QTemporaryDir agencia;
    const auto enviada = [&](int n) {
        const QString recogida = QDir(agencia.path()).filePath(ficheroFichas(n));
        EXPECT_TRUE(QFile::rename(QDir(envio).filePath(ficheroFichas(n)), recogida));
        return bytes(recogida);
    };
    ASSERT_EQ(remesaFichas({ana()}, true).numero, 7);
    const QByteArray siete = enviada(7);
    ASSERT_EQ(remesaFichas({luis()}, true).numero, 8);
    const QByteArray ocho = enviada(8);
    const QString emision = t.scalar(QStringLiteral("SELECT FRFIFECEMI FROM D00RFI WHERE FRFICODIGO = 7")).toString();
    const QString copia = QDir(envio).filePath(ficheroFichas(7) + QStringLiteral(".tmp"));
    for (const bool suya : {true, false}) {
        SCOPED_TRACE(suya ? "its own sheets" : "another remittance's sheets");
        Settings::setCopiasAvisadas({});
        escribe(copia, suya ? siete : ocho);
        prompter.log.clear();

        EXPECT_FALSE(Remesar::RecuperaCopias(datos, sesion, prompter, {}));

        EXPECT_EQ(prompter.texts(), QStringList{suya ? avisoPorEnviar({lineaPorEnviar(copia, 7, emision)})
                                                     : avisoNoEnviar({lineaNoEnviar(copia, 7, emision)})});
        EXPECT_EQ(bytes(copia), suya ? siete : ocho);
    }
}

// Workstation A's sheet run 15 recorded Luis's and Eva's sheets, and its copy was left under its temporary name as
// the release before left it; workstation B then sent Eva's sheet again as sheet remittance 16. The copy holds the
// only sending of Luis's sheet: A's next run tells it as sheet remittance 15, to be given its final name, naming
// Eva's block sent again since, never as one not to send or to delete. It is left as it is.
TEST_F(RemesarFichas, ACopyHoldingASheetsOnlySendingIsToldToBeSentWhateverWasSentAgainSince)
{
    contadorFichas(14);
    const RemesarIncidencias::ResultadoRemesaFichas quince = remesaFichas({luis(), eva()}, true);
    ASSERT_TRUE(quince.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(quince.numero, 15);
    const QString copia = QDir(envio).filePath(ficheroFichas(15) + QStringLiteral(".tmp"));
    ASSERT_TRUE(QFile::rename(QDir(envio).filePath(ficheroFichas(15)), copia));
    const QByteArray dejada = bytes(copia);
    ASSERT_EQ(bloques(copia), QStringList({kGanadero, kOtra}));
    const QString emision = t.scalar(QStringLiteral("SELECT FRFIFECEMI FROM D00RFI WHERE FRFICODIGO = 15")).toString();
    ASSERT_EQ(enOtroPuesto([&](Remesar::ServiciosRemesa& otro) {
                  return RemesarIncidencias::ProcesoRemesarFichas(otro, {eva()}, {true, {}, false});
              }).numero,
              16);
    ASSERT_EQ(fic(kOtra, "FFICNUMREM").toInt(), 16);
    ASSERT_EQ(fic(kGanadero, "FFICNUMREM").toInt(), 15);
    prompter.log.clear();

    const RemesarIncidencias::ResultadoRemesaFichas r = remesaFichas({ana()}, true);

    ASSERT_TRUE(r.registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.numero, 17);
    EXPECT_EQ(
        prompter.texts(),
        QStringList({avisoPorEnviar({lineaPorEnviar(copia, 15, emision, {kOtra + QStringLiteral(" (remesa 16)")},
                                                    Remesar::kNumeracionFichas)}),
                     QStringLiteral("Se ha seleccionado 1 ficha para remesar"), QStringLiteral("Remesa finalizada")}));
    EXPECT_FALSE(prompter.texts().value(0).contains(QStringLiteral("no debe enviarse")));
    EXPECT_EQ(bytes(copia), dejada);
}

// Workstation A's sheet run 15 recorded Luis's and Eva's sheets, and its copy was left under its temporary name as
// the release before left it. Other workstations then sent none, one or both of the sheets again; or the office
// restored a backup taken after run 15 once only Eva's had gone again in 16. As for applications: not to be sent,
// and one that may be deleted, once every sheet of it went out again; otherwise told to be sent, the sheets sent
// again since to be remitted again after it, and after the restore, which leaves 16 unknown, both sheets. Left as it
// is.
struct ReenvioFichas {
    const char* que;
    QList<QList<int>> reenvios;  // each later run's sheets: 0 Luis's, 1 Eva's
    bool restaurada;             // a backup taken after run 15 restored once they went
    std::function<QStringList(const QString& copia, const QString& emision)> dicho;
};
void PrintTo(const ReenvioFichas& r, std::ostream* os) { *os << r.que; }

class CopiaFichasReenviada : public RemesarFichas, public ::testing::WithParamInterface<ReenvioFichas> {};

TEST_P(CopiaFichasReenviada, IsToldToBeSentOnlyWhileItHoldsASendingOfItsOwn)
{
    const ReenvioFichas& caso = GetParam();
    contadorFichas(14);
    const QList<FichaRemesa> fichas = {luis(), eva()};
    ASSERT_EQ(remesaFichas(fichas, true).numero, 15) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QString copia = QDir(envio).filePath(ficheroFichas(15) + QStringLiteral(".tmp"));
    ASSERT_TRUE(QFile::rename(QDir(envio).filePath(ficheroFichas(15)), copia));
    const QByteArray dejada = bytes(copia);
    const QString emision = t.scalar(QStringLiteral("SELECT FRFIFECEMI FROM D00RFI WHERE FRFICODIGO = 15")).toString();
    QTemporaryDir copias;
    const QString zip = caso.restaurada ? respalda(copias.path()) : QString();

    ASSERT_NO_FATAL_FAILURE(
        reenviaYRecupera(fichas, caso.reenvios, 15, zip,
                         [](Remesar::ServiciosRemesa& otro, const auto& seleccion) {
                             return RemesarIncidencias::ProcesoRemesarFichas(otro, seleccion, {true, {}, false});
                         },
                         {}));

    EXPECT_EQ(prompter.texts(), caso.dicho(copia, emision));
    EXPECT_EQ(ficheros(envio), QStringList{QFileInfo(copia).fileName()});
    EXPECT_EQ(bytes(copia), dejada);
}

QString enRemesa16(const QString& cif) { return cif + QStringLiteral(" (remesa 16)"); }
INSTANTIATE_TEST_SUITE_P(
    Reenvios, CopiaFichasReenviada,
    ::testing::Values(
        ReenvioFichas{"nothing sent again",
                      {},
                      false,
                      [](const QString& copia, const QString& emision) {
                          return QStringList{
                              OficinaRemesa::avisoPorEnviar({OficinaRemesa::lineaPorEnviar(copia, 15, emision)})};
                      }},
        ReenvioFichas{"Eva's sheet sent again in 16",
                      {{1}},
                      false,
                      [](const QString& copia, const QString& emision) {
                          return QStringList{OficinaRemesa::avisoPorEnviar({OficinaRemesa::lineaPorEnviar(
                              copia, 15, emision, {enRemesa16(OficinaRemesa::kOtra)}, Remesar::kNumeracionFichas)})};
                      }},
        ReenvioFichas{"both sheets sent again in 16",
                      {{0, 1}},
                      false,
                      [](const QString& copia, const QString&) {
                          return QStringList{OficinaRemesa::avisoReenviadas({OficinaRemesa::lineaReenviada(
                              copia, 15, {enRemesa16(OficinaRemesa::kGanadero), enRemesa16(OficinaRemesa::kOtra)})})};
                      }},
        ReenvioFichas{"Eva's sheet sent again in 16, then a backup taken before it restored",
                      {{1}},
                      true,
                      [](const QString& copia, const QString& emision) {
                          const QStringList ambos{OficinaRemesa::kGanadero, OficinaRemesa::kOtra};
                          return QStringList{OficinaRemesa::avisoPorEnviar({OficinaRemesa::lineaPorEnviar(
                              copia, 15, emision, {}, Remesar::kNumeracionFichas, ambos)})};
                      }}));

// ---- The selection's rules

QList<RemesarIncidencias::FilaRemesarFicha> filasFichas(int n)
{
    QList<RemesarIncidencias::FilaRemesarFicha> l;
    for (int i = 0; i < n; ++i)
        l.append(
            {QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("ALTAVERA"), QStringLiteral("PAC")});
    return l;
}

QList<int> primeras(int n, int desde = 0)
{
    QList<int> l;
    for (int i = desde; i < desde + n; ++i) l << i;
    return l;
}

TEST(SeleccionFichas, OneSheetBeyondTwoHundredIsTakenOutAgainWithItsWarning)
{
    FakePrompter prompter;
    const auto filas = filasFichas(260);
    const QList<int> queda = RemesarIncidencias::CompruebaSeleccionFichas(filas, primeras(201), 200, prompter);
    EXPECT_EQ(queda, primeras(200));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No se pueden remesar más de 200 fichas a la vez")});
}

TEST(SeleccionFichas, OneGestureFarBeyondTwoHundredKeepsTheFirstTwoHundredAsTheGridShowsThem)
{
    FakePrompter prompter;
    const auto filas = filasFichas(300);
    // The grid sorted backwards; rows 20-279 selected at once, the current row 279.
    QList<int> orden;
    for (int i = 299; i >= 0; --i) orden << i;
    const QList<int> queda =
        RemesarIncidencias::CompruebaSeleccionFichas(filas, primeras(260, 20), 279, prompter, orden);
    QList<int> esperadas;
    for (int i = 278; i > 78; --i) esperadas << i;
    EXPECT_EQ(queda, esperadas);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No se pueden remesar más de 200 fichas a la vez")});
}

TEST(SeleccionFichas, EachRuleDropsTheLaterSheetOfAClashAndWarnsOnce)
{
    const struct {
        const char* aviso;
        RemesarIncidencias::FilaRemesarFicha segunda;
    } casos[] = {
        {"No puede remesar varias fichas de un mismo solicitante",
         {QStringLiteral("00000000A"), QStringLiteral("ALTAVERA"), QStringLiteral("PAC")}},
        {"No puede remesar fichas de distintas provincias",
         {QStringLiteral("00000009A"), QStringLiteral("SIERRA"), QStringLiteral("PAC")}},
        {"No puede remesar fichas de distintos tipos",
         {QStringLiteral("00000009A"), QStringLiteral("ALTAVERA"), QStringLiteral("IC")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        FakePrompter prompter;
        auto filas = filasFichas(3);
        filas[2] = c.segunda;
        // Rows 0 and 1 selected, then 2 added (the current row).
        EXPECT_EQ(RemesarIncidencias::CompruebaSeleccionFichas(filas, {0, 1, 2}, 2, prompter), QList<int>({0, 1}));
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.aviso)});
    }
    FakePrompter prompter;
    EXPECT_EQ(RemesarIncidencias::CompruebaSeleccionFichas(filasFichas(3), {0, 1, 2}, 2, prompter),
              QList<int>({0, 1, 2}));
    EXPECT_TRUE(prompter.log.isEmpty());
}

}  // namespace
