/*
 * Tests the run that prints certificates of presentation for applications and error-review sheets,
 * from the query that lists the documents to the text on paper. A test stores documents with
 * remitida or ficha, reads the list back with filas, and hands the rows to imprime, which calls
 * ImprimirCertificados with a scripted prompter and a fake printer. The outcome is then read from
 * the returned counts, the prompter's log, the dumps the printer received and the database.
 * Answers must be queued before the run that uses them, and the printer's counters carry over
 * between runs within one test.
 */
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <gtest/gtest.h>

#include "printing/certificados_presentacion.h"
#include "printing/rptcertificadopresentacion.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db_snapshot.h"
#include "shell/report/report_export.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/presence.h"
#include "support/fake_printer_choice.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

namespace {

// The printing office whose remitted applications and sheets got their file numbers and dates as the agency's
// answer files write them, with its capture post; the data object's clock stands on 5 March 2013.
//  kPersona "PÉREZ GIL ANA", file 4711, applications 1 and 2; kEmpresa "AGRÍCOLA DEL SUR SL", file 90210;
//  kGanadero "GARCÍA LÓPEZ LUIS", without file number.
class CertificadosPresentacion : public ::testing::Test, public OficinaImpresion {
protected:
    // Its fields script a cancelled dialog, a failing attempt or an output file, and collect what
    // was printed. Googletest builds a new fixture for each test, so these settings do not leak
    // into the next one.
    FakePrinterChoice impresora;
    NullProgress progreso;

    CertificadosPresentacion()
    {
        // The certificate's signing date comes from this clock, so it has to be fixed for the text
        // to be comparable: 5 March 2013 prints as "05", "marzo" and "2013".
        datos.setClock([] { return QDateTime(QDate(2013, 3, 5), QTime(9, 30)); });
        // The saves above left their applicants locked, as the applicant window does while it edits them.
        for (const QString& cif : {kPersona, kGanadero, kRemolacha, kEmpresa})
            EXPECT_TRUE(Funciones::DesbloquearSolicitante(datos, cif));
        // The capture post supplies the name and the responsible person printed on the
        // certificate. Without this row a run prints nothing, so it belongs to the common setup.
        fila(QStringLiteral("M00ENT"), {{"FENTCODIGO", QStringLiteral("103010001")},
                                        {"FENTNOMBRE", QStringLiteral("COOPERATIVA DEL VALLE")},
                                        {"FENTRESPON", QStringLiteral("ANA RESPONSABLE RUIZ")}});
    }

    // A row as the program inserts one: the table's empty row, the values, the insert.
    void fila(const QString& tabla, const QList<std::pair<const char*, QVariant>>& valores)
    {
        // The database calls return an error that tests as true, hence ASSERT_FALSE for success. A
        // failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // without the row and may report further failures.
        ASSERT_FALSE(datos.InicializaTabla(tabla));
        for (const auto& [campo, valor] : valores) datos.Campo(tabla, QLatin1String(campo), valor);
        ASSERT_FALSE(datos.Nuevo(tabla, true));
    }
    // Closed with its code, then remitted in that state and entered on that date (none when empty).
    void remitida(const QString& cif, int sol, int estado, const QString& fecha, int dc = 427)
    {
        // The application has to be closed before its state and date are written: the UPDATE
        // changes an existing row and sets the final state over whatever closing stored. An empty
        // fecha is bound as a null QVariant, so the column becomes NULL instead of an empty
        // string.
        cierra(cif, sol, dc, QStringLiteral("1450"));
        t.exec(
            QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ?, FDE2FECPAC = ? WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
            {estado, fecha.isEmpty() ? QVariant() : QVariant(fecha), cif, sol});
    }
    // Stores a sheet with control code 00815. The registration date is a QVariant so that a test
    // can pass a date with time, a date alone or a null for a sheet that has no registration date.
    void ficha(const QString& cif, int numero, int estado, const QVariant& registro)
    {
        fila(QStringLiteral("D00FIC"), {{"FFICCIFNIF", cif},
                                        {"FFICNUMERO", numero},
                                        {"FFICNUMVAL", 1},
                                        {"FFICESTADO", estado},
                                        {"FFICDC", QStringLiteral("00815")},
                                        {"FFICTIPFIC", QStringLiteral("01")},
                                        {"FFICFECREG", registro}});
    }
    // The list as the window reads it: CIF/NIF and number of each row.
    QStringList lista(Impresion::CertificadoDe tipo)
    {
        // An entry reads like "12345678Z/1", which lets a test compare the whole list, its order
        // and its duplicates with a single EXPECT_EQ.
        QStringList out;
        for (const Impresion::FilaCertificado& f : filas(tipo))
            out << f.cifNif + QLatin1Char('/') + f.numero.toString();
        return out;
    }
    // Runs the query the program builds for this kind of document and turns the result into the
    // rows that ImprimirCertificados takes.
    QList<Impresion::FilaCertificado> filas(Impresion::CertificadoDe tipo)
    {
        QString consulta = Impresion::ConsultaCertificados(tipo);
        // The array is indexed by column first and row second, so the row count is the size of the
        // first column. The isEmpty() test must come before first(), which may not be called on an
        // empty list.
        Funciones::RowArray a;
        EXPECT_FALSE(Funciones::CargaDatosArray(datos, consulta, a));
        QList<Impresion::FilaCertificado> out;
        for (int f = 0; !a.isEmpty() && f < a.first().size(); ++f)
            out.append({a[Impresion::kCerCifNif][f].toString(), a[Impresion::kCerSolicitante][f].toString(),
                        a[Impresion::kCerNumero][f], a[Impresion::kCerDC][f], a[Impresion::kCerExpediente][f],
                        a[Impresion::kCerFecha][f]});
        // The list orders by name alone: one applicant's documents by number here.
        std::stable_sort(out.begin(), out.end(),
                         [](const Impresion::FilaCertificado& x, const Impresion::FilaCertificado& y) {
                             return x.cifNif == y.cifNif && x.numero.toInt() < y.numero.toInt();
                         });
        return out;
    }
    // The braces build the run's context from the fixture's own database, prompter, progress and
    // printer, so a test can script them before the call and inspect them after it.
    Impresion::ResultadoCertificados imprime(Impresion::CertificadoDe tipo, const QList<Impresion::FilaCertificado>& f)
    {
        return Impresion::ImprimirCertificados({datos, prompter, progreso, impresora}, tipo, f);
    }
    // Gets a control's printed text out of a report dump, where a line has the form "control:
    // text". The ": " is part of the match, so a name that merely begins with the control's name
    // is not taken for it. Text spread over several lines is joined with spaces, and a control
    // that is absent gives an empty string.
    static QString valor(const QString& dump, const QString& control)
    {
        QStringList v;
        for (const QString& l : dump.split(QLatin1Char('\n')))
            if (l.startsWith(control + QStringLiteral(": "))) v << l.mid(control.size() + 2);
        return v.join(QLatin1Char(' '));
    }
};

TEST_F(CertificadosPresentacion, OnlyRemittedDocumentsWithTheirFileNumberAndDateAreListedOncePerDocument)
{
    // States 3 and 4 both count as remitted, so both applications of this applicant belong in the
    // list.
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    remitida(kPersona, 2, 4, QStringLiteral("2013-05-04 11:00:00"));
    remitida(kGanadero, 1, 3, QStringLiteral("2013-05-03 10:20:00"));  // no file number
    const QStringList dos{kPersona + QStringLiteral("/1"), kPersona + QStringLiteral("/2")};
    // The company's application: without a presentation date, then in states short of remitted.
    remitida(kEmpresa, 1, 4, {});
    // Two conditions are at work here: the farmer's application has a date but no file number, and
    // the company's has a file number but no date. Either gap keeps a document out.
    EXPECT_EQ(lista(Impresion::CertificadoDe::Solicitudes), dos);
    // Now the company has a date and a file number, so its state alone is what excludes it. The
    // state is streamed into the message to tell which of the three values failed.
    for (int estado : {0, 1, 2}) {
        t.exec(
            QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ?, FDE2FECPAC = '2013-05-03 10:20:00' WHERE FDE2CIFNIF = ?"),
            {estado, kEmpresa});
        EXPECT_EQ(lista(Impresion::CertificadoDe::Solicitudes), dos) << estado;
    }
    // The date written by the loop is still there, so changing the state to 4 completes the
    // conditions and the list grows from two rows to three.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 4 WHERE FDE2CIFNIF = ?"), {kEmpresa});
    EXPECT_EQ(lista(Impresion::CertificadoDe::Solicitudes).size(), 3);

    // The sheets follow the same rules. Sheets 1 and 2 qualify, with and without a time in the
    // date; sheet 3 has no date and sheet 4 is in state 2, so the expected list is again numbers 1
    // and 2.
    ficha(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    ficha(kPersona, 2, 4, QStringLiteral("2013-05-03"));
    ficha(kPersona, 3, 4, QVariant());
    ficha(kPersona, 4, 2, QStringLiteral("2013-05-03"));
    EXPECT_EQ(lista(Impresion::CertificadoDe::Fichas), dos);
}

TEST_F(CertificadosPresentacion, TheQuestionCountsTheSelectedRows)
{
    // Verb and noun both change with the count: "Se ha seleccionado 1 solicitud" against "Se han
    // seleccionado 2 solicitudes".
    EXPECT_EQ(Impresion::PreguntaCertificados(1),
              QStringLiteral("Se ha seleccionado 1 solicitud para imprimir certificados de presentación."));
    EXPECT_EQ(Impresion::PreguntaCertificados(2),
              QStringLiteral("Se han seleccionado 2 solicitudes para imprimir certificados de presentación."));
}

TEST_F(CertificadosPresentacion, EachRowGetsItsCertificateOnThePrinterChosenOnce)
{
    // The two codes differ in length on purpose: 427 must be padded to 00427, while 12345 already
    // has five digits and must stay as it is.
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"), 427);
    remitida(kPersona, 2, 4, QStringLiteral("2013-05-04 11:00:00"), 12345);
    const QList<Impresion::FilaCertificado> f = filas(Impresion::CertificadoDe::Solicitudes);
    // The size is asserted, not merely expected, because a wrong list would make the later counts
    // and indexes meaningless.
    ASSERT_EQ(f.size(), 2);
    const Impresion::ResultadoCertificados r = imprime(Impresion::CertificadoDe::Solicitudes, f);
    // No answer was queued, so this also shows that the prompter's default reply lets the run go
    // ahead.
    EXPECT_TRUE(r.confirmada);
    EXPECT_EQ(r.impresos, 2);
    EXPECT_EQ(prompter.texts(), QStringList{Impresion::PreguntaCertificados(2)});
    // One dialog for two certificates: the chosen printer is kept for the whole run, and the loop
    // below checks that both documents carry it in their settings.
    EXPECT_EQ(impresora.dialogs, 1);
    ASSERT_EQ(impresora.received.size(), 2u);
    for (const auto& d : impresora.received) {
        EXPECT_EQ(d.pages, 1);
        EXPECT_EQ(d.settings.printer, impresora.printer);
    }
    const QString d = impresora.received[0].dump;
    // Two dates are told apart here. The presentation date, 3 May 2013, comes from the application
    // and prints as 03/05/2013; the signing date comes from the fixture's clock and prints as 05,
    // marzo, 2013. The responsible person from the capture post appears twice, in the opening text
    // and under the signature fields.
    const struct {
        const char* control;
        const char* texto;
    } casos[] = {{"lblTitulo", "CERTIFICADO DE PRESENTACIÓN DE SOLICITUD"},
                 {"txtEntRespon", "ANA RESPONSABLE RUIZ"},
                 {"txtEntNombre", "COOPERATIVA DEL VALLE"},
                 {"txtde2fecpac", "03/05/2013"},
                 {"txtsolnombre", "PÉREZ GIL ANA"},
                 {"txtsolcifnif", "12345678Z"},
                 {"txtde2dc", "00427"},
                 {"txtsolnumexp", "4711"},
                 {"lblRegistro", "el Registro Oficial del Velmar de Meridania la solicitud de ayuda a nombre de"},
                 {"fldDia", "05"},
                 {"fldMes", "marzo"},
                 {"fldAno", "2013"},
                 {"fldNombreResponsable", "ANA RESPONSABLE RUIZ"}};
    for (const auto& c : casos)
        EXPECT_EQ(valor(d, QLatin1String(c.control)), QString::fromUtf8(c.texto)) << c.control << "\n"
                                                                                  << d.toStdString();
    // The second certificate must show its own application's code and date, which would fail if
    // values of the first one were kept between documents.
    EXPECT_EQ(valor(impresora.received[1].dump, QStringLiteral("txtde2dc")), QStringLiteral("12345"));
    EXPECT_EQ(valor(impresora.received[1].dump, QStringLiteral("txtde2fecpac")), QStringLiteral("04/05/2013"));
}

TEST_F(CertificadosPresentacion, TheSheetsCertificateNamesTheSheetAndItsRegistrationDateWithoutTime)
{
    // One registration date carries a time and the other does not, so both stored forms pass
    // through the whole run.
    ficha(kPersona, 1, 4, QStringLiteral("2013-05-03 10:20:00"));
    ficha(kEmpresa, 1, 3, QStringLiteral("2013-05-04"));
    // Printed to a file: one PDF for the run, a page per certificate.
    impresora.file = t.folder() + QStringLiteral("/certificados.pdf");
    // The file must be set on the printer before this call. The count is of certificates, so it is
    // 2 although they share one PDF.
    ASSERT_EQ(imprime(Impresion::CertificadoDe::Fichas, filas(Impresion::CertificadoDe::Fichas)).impresos, 2);
    QProcess p;
    // The last argument "-" sends the text to standard output, where it is read below. The test
    // needs the pdftotext program: if it cannot be started, waitForFinished returns false and the
    // assertion stops the test.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), impresora.file, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // pdftotext ends a page with a form feed, so splitting on it gives one entry per page.
    // SkipEmptyParts drops the empty piece after the last form feed, which would otherwise count
    // as a third page.
    const QStringList paginas =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    // simplified() turns line breaks and repeated spaces into single spaces, so the sentence is
    // found wherever the lines wrap on the page.
    EXPECT_TRUE(paginas.join(QString()).simplified().contains(
        QStringLiteral("la ficha de revisión de errores a nombre de PÉREZ GIL ANA con CIF/NIF 12345678Z, con el dígito "
                       "de control 00815, y el número de expediente 4711.")))
        << paginas.join(QString()).toStdString();
    // Keeps a copy of the PDF for viewing when the environment variable names a folder. The old
    // copy is removed first because QFile::copy does not overwrite an existing file.
    if (const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS"); !carpeta.isEmpty()) {
        QFile::remove(carpeta + QStringLiteral("/rptCertificadoPresentacionFicha.pdf"));
        QFile::copy(impresora.file, carpeta + QStringLiteral("/rptCertificadoPresentacionFicha.pdf"));
    }
    // The list orders by name: the company's sheet first.
    const QString d = impresora.received.at(1).dump;
    EXPECT_EQ(valor(d, QStringLiteral("txtsolcifnif")), kPersona);
    EXPECT_EQ(valor(d, QStringLiteral("lblTitulo")),
              QStringLiteral("CERTIFICADO DE PRESENTACIÓN DE FICHA DE REVISIÓN DE ERRORES"));
    EXPECT_EQ(valor(d, QStringLiteral("txtde2fecpac")), QStringLiteral("03/05/2013"));
    EXPECT_EQ(valor(d, QStringLiteral("txtde2dc")), QStringLiteral("00815"));
    EXPECT_EQ(valor(d, QStringLiteral("lblExpediente")), QStringLiteral(", y el número de expediente"));
    EXPECT_TRUE(valor(d, QStringLiteral("lblRegistro"))
                    .endsWith(QStringLiteral("la ficha de revisión de errores a nombre de")));
}

TEST_F(CertificadosPresentacion, TheTitleIsTahomaTheRestArialAndTheRegistryComesFromTheSetting)
{
    // The setting has to be in place before the report runs. The other tests see the default
    // registry name, so the value is removed as soon as run() is done and before the first ASSERT,
    // which could otherwise leave the test early with the setting still stored.
    QSettings().setValue(QStringLiteral("Impresos/RegistroCertificados"),
                         QStringLiteral("Registro General de la Oficina"));
    rptCertificadoPresentacion r;
    // The report is filled directly, without a database or a print run. No kind of document is
    // given, and the text then speaks of an application, "la solicitud de ayuda".
    r.asigna({QStringLiteral("ANA"), QStringLiteral("OFICINA"), QStringLiteral("03/05/2013"), QStringLiteral("GARCÍA"),
              kPersona, QStringLiteral("00427"), QStringLiteral("4321"), QDate(2013, 3, 5)});
    const ReportDocument doc = r.run();
    QSettings().remove(QStringLiteral("Impresos/RegistroCertificados"));
    ASSERT_EQ(doc.pageCount(), 1);
    // values() counts pages from 1, whereas doc.pages below is a container indexed from 0; both
    // refer to the same single page.
    EXPECT_EQ(doc.values(1, QStringLiteral("lblRegistro")).join(QLatin1Char(' ')),
              QStringLiteral("el Registro General de la Oficina la solicitud de ayuda a nombre de"));
    int textos = 0, logos = 0;
    for (const PageItem& i : doc.pages[0].items) {
        // A logo counts only when it has an image index of 0 or more, so an image control that
        // found no picture makes the check for exactly one logo fail.
        if (i.kind == PageItem::Kind::Image && i.name == QLatin1String("imgLogoVelmar") && i.image >= 0) ++logos;
        if (i.kind != PageItem::Kind::Text) continue;
        ++textos;
        EXPECT_EQ(doc.styles[size_t(i.style)].font.name,
                  i.name == QLatin1String("lblTitulo") ? QStringLiteral("Tahoma") : QStringLiteral("Arial"))
            << i.name.toStdString();
    }
    // Guards the font check above: with few or no text items on the page, the loop would pass
    // without having verified much.
    EXPECT_GT(textos, 20);
    EXPECT_EQ(logos, 1);
    // The running text reads as one sentence on paper.
    const QString texto = TextoPdf(doc, QStringLiteral("rptCertificadoPresentacion")).simplified();
    EXPECT_TRUE(
        texto.contains(QStringLiteral("certifica que, con fecha 03/05/2013, se presentó en el Registro General de "
                                      "la Oficina la solicitud de ayuda a nombre de GARCÍA con CIF/NIF 12345678Z, "
                                      "con el dígito de control 00427, a la que se le ha asignado el número de "
                                      "expediente 4321.")))
        << texto.toStdString();
}

TEST_F(CertificadosPresentacion, CancellingTheQuestionOrThePrinterDialogPrintsNothing)
{
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    // Cancelling the question must end the run before the printer dialog opens, which the zero
    // dialog count confirms.
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(
        imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes)).confirmada);
    EXPECT_EQ(impresora.dialogs, 0);
    // The queued Cancel was used up by the first run, so the question is now accepted and the run
    // reaches the printer dialog. Cancelling there also reports confirmada as false.
    impresora.cancel = true;
    const Impresion::ResultadoCertificados r =
        imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes));
    EXPECT_FALSE(r.confirmada);
    EXPECT_EQ(r.impresos, 0);
    EXPECT_EQ(impresora.dialogs, 1);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL")).toString(), QString());
}

TEST_F(CertificadosPresentacion, WithoutTheCapturePostTheRunSaysSoOnceAndPrintsNothing)
{
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    remitida(kPersona, 2, 3, QStringLiteral("2013-05-03 10:20:00"));
    // The post is removed after the applications are stored, so the list still has two rows and
    // the run fails for this reason alone.
    t.exec(QStringLiteral("DELETE FROM M00ENT"));
    const Impresion::ResultadoCertificados r =
        imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes));
    EXPECT_EQ(r.impresos, 0);
    // The message comes after the question and appears once for two rows. The dialog count of 0
    // below shows that the post is looked up before a printer is asked for.
    EXPECT_EQ(prompter.texts(), (QStringList{Impresion::PreguntaCertificados(2), Impresion::kSinPuestoCaptura}));
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(impresora.dialogs, 0);
}

TEST_F(CertificadosPresentacion, ALockedApplicantIsAskedForAndCancelStillPrintsHisCertificate)
{
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    // The variable is not read again, but it must stay alive: it holds the presence of user 0002
    // for the rest of the test, alongside the lock written in the next statement.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    // Ok accepts the run, Retry tries the lock again and Cancel gives up on it. The lock question
    // therefore appears twice in the log, and the certificate is printed even so, because a lock
    // does not stop the printing.
    prompter.answers = {Answer::Ok, Answer::Retry, Answer::Cancel};
    EXPECT_EQ(imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes)).impresos, 1);
    const QString pregunta = QStringLiteral("El solicitante 12345678Z 'PÉREZ GIL ANA' está actualmente bloqueado por "
                                            "otro usuario.\r¿Desea intentarlo de nuevo?");
    EXPECT_EQ(prompter.texts(), (QStringList{Impresion::PreguntaCertificados(1), pregunta, pregunta}));
    EXPECT_EQ(prompter.log.value(1).icon, Icon::Question);
    ASSERT_EQ(impresora.received.size(), 1u);
    // The other user's lock stays.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QStringLiteral("0002"));
}

TEST_F(CertificadosPresentacion, AFailingPrinterIsAskedAboutRetryPrintsAgainAndCancelEndsTheRun)
{
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    remitida(kPersona, 2, 3, QStringLiteral("2013-05-03 10:20:00"));
    const QString error = QStringLiteral("Se ha producido un error al imprimir. Compruebe su impresora, por favor.");
    // The first print attempt fails. Retry repeats the same certificate, so both rows end up
    // printed with a single error message between them.
    impresora.failOn = 1;
    prompter.answers = {Answer::Ok, Answer::Retry};
    EXPECT_EQ(imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes)).impresos, 2);
    EXPECT_EQ(prompter.texts(), (QStringList{Impresion::PreguntaCertificados(2), error}));
    EXPECT_EQ(impresora.received.size(), 2u);

    // The fake's attempt counter has to go back to 0 for failOn = 1 to hit again; the received
    // documents and the log are emptied so that the checks see the second run alone.
    impresora.received.clear();
    impresora.attempts = 0;
    prompter.log.clear();
    prompter.answers = {Answer::Ok, Answer::Cancel};
    // Cancel stops the whole run, not just the failing row: nothing is printed, and the log holds
    // one error message, so the second row was not attempted.
    EXPECT_EQ(imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes)).impresos, 0);
    EXPECT_EQ(prompter.texts(), (QStringList{Impresion::PreguntaCertificados(2), error}));
    EXPECT_TRUE(impresora.received.empty());
    // An aborted run must release its locks too. ifnull makes a NULL lock and an empty one count
    // alike as unlocked.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00SOL WHERE ifnull(Bloqueo, '') <> ''")).toInt(), 0);
}

TEST_F(CertificadosPresentacion, ARunChangesNothingButTheLocksOwnStamp)
{
    remitida(kPersona, 1, 3, QStringLiteral("2013-05-03 10:20:00"));
    remitida(kEmpresa, 1, 4, QStringLiteral("2013-05-03 10:20:00"));
    ficha(kEmpresa, 1, 3, QStringLiteral("2013-05-03"));
    // Every column of the applicants but the stamp, the lock read as empty when cleared.
    const QString columnas = t.scalar(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('D00SOL') WHERE "
                                                     "name NOT IN ('Usuario', 'Fecha_Modificacion', 'Bloqueo')"))
                                 .toString();
    const QString solicitantes = QStringLiteral("SELECT rowid, ") + columnas +
                                 QStringLiteral(", ifnull(Bloqueo, '') FROM D00SOL ORDER BY rowid");
    // Both snapshots are taken after the setup, so they hold the state just before printing.
    // D00SOL is compared apart because locking an applicant stamps its user and modification date.
    // Ordering by rowid makes the two row lists comparable one to one.
    const QStringList antes = DbSnapshot::everything(t.db(), {QStringLiteral("D00SOL")});
    const QStringList solAntes = DbSnapshot::rows(t.db(), solicitantes);
    // Both kinds of document are printed before the comparison, since the two use different source
    // tables: two applications, then one sheet.
    ASSERT_EQ(imprime(Impresion::CertificadoDe::Solicitudes, filas(Impresion::CertificadoDe::Solicitudes)).impresos, 2);
    ASSERT_EQ(imprime(Impresion::CertificadoDe::Fichas, filas(Impresion::CertificadoDe::Fichas)).impresos, 1);
    EXPECT_EQ(DbSnapshot::everything(t.db(), {QStringLiteral("D00SOL")}), antes);
    EXPECT_EQ(DbSnapshot::rows(t.db(), solicitantes), solAntes);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00SOL WHERE ifnull(Bloqueo, '') <> ''")).toInt(), 0);
}

TEST_F(CertificadosPresentacion, StoredDatesAndCodesPrintInTheirCertificateForm)
{
    // The stored date may have ISO form with or without a time, or be in day/month/year form
    // already; the three print alike. A null date gives an empty text.
    const struct {
        QVariant guardada;
        const char* impresa;
    } fechas[] = {{QStringLiteral("2013-05-03 10:20:00"), "03/05/2013"},
                  {QStringLiteral("2013-05-03"), "03/05/2013"},
                  {QStringLiteral("03/05/2013 10:20:00"), "03/05/2013"},
                  {QVariant(), ""}};
    for (const auto& c : fechas) EXPECT_EQ(Impresion::FechaPresentacion(c.guardada), QLatin1String(c.impresa));
    // Codes are padded with zeros to five digits whether they arrive as a number or as text. A
    // null stays empty instead of turning into 00000.
    EXPECT_EQ(Impresion::DigitoControl(427), QStringLiteral("00427"));
    EXPECT_EQ(Impresion::DigitoControl(QStringLiteral("815")), QStringLiteral("00815"));
    EXPECT_EQ(Impresion::DigitoControl(QVariant()), QString());
    // Printing is enabled from one selected row on, while notes need exactly one: with two rows
    // selected, imprimir stays on and notas goes off.
    const struct {
        int n;
        bool imprimir, notas;
    } herramientas[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    for (const auto& c : herramientas) {
        EXPECT_EQ(Impresion::EstadoHerramientas(c.n).imprimir, c.imprimir) << c.n;
        EXPECT_EQ(Impresion::EstadoHerramientas(c.n).notas, c.notas) << c.n;
    }
}

}  // namespace
