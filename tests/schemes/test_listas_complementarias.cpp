// The integrated production groups, the partners' authorisation and the incidence answers without windows: their
// checks, what their saves and deletes write and stamp, and what another user's delete does to them.
#include <gtest/gtest.h>

#include "shell/db/solicitud_cerrada.h"
#include "schemes/agrupaciones_api.h"
#include "schemes/autorizacion.h"
#include "schemes/lineas_fixture.h"
#include "schemes/respuestas_incidencias.h"
#include "shell/db/funciones_codigos.h"

using namespace Complementarias;

namespace {

using ListasTest = LineasFixture;

// Leaves the last two members empty. The id is null until a save fills it, which marks the line as
// new.
LineaAPI lineaApi(const QString& cif, const QString& razon, const QString& tipo) { return {cif, razon, tipo, {}, {}}; }

TEST_F(ListasTest, TheKnownGroupsListInStoredOrderWithTheOthersEntryLast)
{
    Error e;
    const QList<Agrupacion> l = LeeAgrupaciones(datos, e);
    ASSERT_FALSE(e);
    // Fatal, because first(), last() and at(1) below need the entries to exist.
    ASSERT_GT(l.size(), 3);
    EXPECT_EQ(TextoAgrupacion(l.first()), QStringLiteral("001:API ARROZ 01 DE MERIDANIA S.COOP.  "));
    EXPECT_TRUE(EsAgrupacionNoListada(TextoAgrupacion(l.last())));
    EXPECT_FALSE(EsAgrupacionNoListada(TextoAgrupacion(l.first())));
    EXPECT_EQ(PosicionAgrupacion(l, QStringLiteral("F09000027")), 1);
    EXPECT_EQ(l.at(1).tipo, 3);
    // A CIF that is not in the list leads to the last position, the entry for groups not listed,
    // and not to -1.
    EXPECT_EQ(PosicionAgrupacion(l, QStringLiteral("B12345674")), l.size() - 1);
}

TEST(AgrupacionesAPI, TheGroupsCifIsACompanysCode)
{
    const struct {
        const char* cif;
        const char* mensaje;
    } casos[] = {
        {"F03000015", ""}, {"", ""}, {"12345678Z", "NIF"}, {"F03000016", "CIF incorrecto"}, {"XYZ", "CIF incorrecto"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cif);
        FakePrompter p;
        // The first character of an empty message is the terminating zero, so !*c.mensaje is true
        // exactly for the accepted codes.
        EXPECT_EQ(CompruebaCifAgrupacion(QLatin1String(c.cif), p), !*c.mensaje);
        // NIF in the table is a marker and not the message: it stands for kNIFNoCIF, given to a
        // valid personal code where a company's is wanted.
        const QString esperado =
            QLatin1String(c.mensaje) == QLatin1String("NIF") ? Funciones::kNIFNoCIF : QLatin1String(c.mensaje);
        EXPECT_EQ(p.texts(), esperado.isEmpty() ? QStringList{} : QStringList{esperado});
        if (!p.log.isEmpty()) {
            EXPECT_EQ(p.log[0].icon, Icon::Critical);
        }
    }
}

TEST_F(ListasTest, AGroupAndTypeIsStoredOncePerApplication)
{
    const QString lineas = QStringLiteral("SELECT FDAPCIFAPI || '|' || FDAPRAZSOC || '|' || FDAPTIPO FROM D00DAP WHERE "
                                          "FDAPCIFNIF=? AND FDAPCODSOL=? ORDER BY FDAPCIFAPI, FDAPTIPO");
    estado(kPersona, kAPI, 1);
    LineaAPI a = lineaApi(QStringLiteral("F03000015"), QStringLiteral("API ARROZ 01"), QStringLiteral("2"));
    ASSERT_TRUE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, a, {}).guardado);
    // The save puts the new row's id into the line; later saves use it to tell an update from an
    // insert.
    EXPECT_FALSE(a.id.isNull());
    EXPECT_EQ(sello(kPersona, kAPI), QStringLiteral("0|2013-05-20"));
    // The same group with type 3 is accepted beside type 2: CIF and type together must be unique,
    // while the name plays no part.
    LineaAPI b = lineaApi(QStringLiteral("F03000015"), QStringLiteral("OTRA"), QStringLiteral("3"));
    ASSERT_TRUE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, b, {}).guardado);
    // The same group and type in another application is another line.
    LineaAPI enOtra = lineaApi(QStringLiteral("F03000015"), QStringLiteral("API ARROZ 01"), QStringLiteral("2"));
    ASSERT_TRUE(GuardaLineaAPI(datos, prompter, kPersona, kCascara, enOtra, {}).guardado);
    EXPECT_TRUE(prompter.log.isEmpty());

    // A second new line of the same group and type; a stored line changed into another's group and type.
    estado(kPersona, kAPI, 1);
    const QStringList antes = todo();
    LineaAPI repetida = lineaApi(QStringLiteral("F03000015"), QStringLiteral("REPETIDA"), QStringLiteral("2"));
    EXPECT_FALSE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, repetida, {}).guardado);
    // A copy of b, with its id. Changing the type to 2 makes it collide with line a, so the check
    // has to cover updates as well as new lines. b itself keeps type 3 for the update further
    // down.
    LineaAPI cambiada = b;
    cambiada.tipo = QStringLiteral("2");
    EXPECT_FALSE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, cambiada, {}).guardado);
    EXPECT_EQ(prompter.texts(), (QStringList{kLineaRegistrada, kLineaRegistrada}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_TRUE(prompter.errors.isEmpty());
    // The state was set to 1 before the snapshot, so a refused save that still stamped the
    // application would show here too.
    EXPECT_EQ(todo(), antes);

    // A stored line updated in place.
    b.razon = QStringLiteral("OLIVAR NUEVO");
    ASSERT_TRUE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, b, {}).guardado);
    // Two lines and not three: b carried its id, so its row was updated in place.
    EXPECT_EQ(filas(lineas, {kPersona, kAPI}), (QStringList{"F03000015|API ARROZ 01|2", "F03000015|OLIVAR NUEVO|3"}));
}

TEST_F(ListasTest, ADuplicateKeyRaisedByTheInsertIsNoSuccessfulSave)
{
    // A key of the database's own that the read does not know of: the insert raises the duplicate-key error.
    LineaAPI a = lineaApi(QStringLiteral("F03000015"), QStringLiteral("GRUPO"), QStringLiteral("2"));
    ASSERT_TRUE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, a, {}).guardado);
    t.exec(QStringLiteral("CREATE UNIQUE INDEX plantado ON D00DAP (FDAPCIFNIF, FDAPCODSOL, FDAPRAZSOC)"));
    estado(kPersona, kAPI, 1);
    const QStringList antes = todo();
    // Differs from the first line in CIF and type, so the window's own search finds no duplicate;
    // the equal name then breaks the planted index during the insert.
    LineaAPI b = lineaApi(QStringLiteral("F09000027"), QStringLiteral("GRUPO"), QStringLiteral("3"));
    const Guardado g = GuardaLineaAPI(datos, prompter, kPersona, kAPI, b, {});
    EXPECT_FALSE(g.guardado);
    // The duplicate-key error is turned into the message for a line already registered and does
    // not reach the caller as an error.
    EXPECT_FALSE(g.error);
    EXPECT_EQ(prompter.texts(), QStringList{kLineaRegistrada});
    // Without an id the line still counts as new, so a corrected second attempt inserts it and
    // does not look for a row that was never stored.
    EXPECT_TRUE(b.id.isNull());
    EXPECT_EQ(todo(), antes);
}

TEST_F(ListasTest, DeletingALineAsksThenStampsAndALineGoneIsTold)
{
    LineaAPI a = lineaApi(QStringLiteral("F03000015"), QStringLiteral("GRUPO"), QStringLiteral("2"));
    ASSERT_TRUE(GuardaLineaAPI(datos, prompter, kPersona, kAPI, a, {}).guardado);
    // Starts as true to show that a refused delete sets it to false and does not merely leave it
    // alone.
    bool borrada = true;
    // Handed to the delete as its question, so the frame can put it after the closed test: with a
    // closed application it is never called.
    const auto si = [this] { return ConfirmaBorrarRegistro(prompter); };

    // Closed: refused before the question.
    estado(kPersona, kAPI, 2);
    QStringList antes = todo();
    EXPECT_FALSE(BorraLineaAPI(datos, prompter, kPersona, kAPI, a.cif, a.tipo, si, borrada).guardado);
    // The list must keep the line, since it is still stored.
    EXPECT_FALSE(borrada);
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), antes);

    // No: nothing; Yes: deleted and stamped.
    estado(kPersona, kAPI, 1);
    antes = todo();
    prompter.log.clear();
    prompter.answers = {Answer::No};
    EXPECT_FALSE(BorraLineaAPI(datos, prompter, kPersona, kAPI, a.cif, a.tipo, si, borrada).guardado);
    EXPECT_FALSE(borrada);
    EXPECT_EQ(prompter.texts(), QStringList{kBorrarRegistro});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(todo(), antes);
    prompter.answers = {Answer::Yes};
    // a.cif and a.tipo identify the row within the application, the same pair that has to be
    // unique when saving.
    EXPECT_TRUE(BorraLineaAPI(datos, prompter, kPersona, kAPI, a.cif, a.tipo, si, borrada).guardado);
    EXPECT_TRUE(borrada);
    EXPECT_TRUE(filas(QStringLiteral("SELECT 1 FROM D00DAP")).isEmpty());
    EXPECT_EQ(sello(kPersona, kAPI), QStringLiteral("0|2013-05-20"));

    // Already gone: told, nothing written, the line out of the list all the same.
    estado(kPersona, kAPI, 1);
    antes = todo();
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(BorraLineaAPI(datos, prompter, kPersona, kAPI, a.cif, a.tipo, si, borrada).guardado);
    // borrada says that the line is no longer stored, not that this call deleted it. A caller has
    // to take the line out of its list by this flag and not by guardado, which is false here.
    EXPECT_TRUE(borrada);
    EXPECT_EQ(prompter.texts(), (QStringList{kBorrarRegistro, kBorradoPorOtro}));
    // Entry 0 is the question; the notice that the line has gone follows it as plain information,
    // not as a warning.
    EXPECT_EQ(prompter.log[1].icon, Icon::Information);
    EXPECT_EQ(todo(), antes);
}

TEST(AutorizacionSocios, ThePartnersCodeDecidesTheNameFieldsAndTheSaveChecksThem)
{
    EXPECT_EQ(ClaseDeSocio(QString()), ClaseSocio::Vacio);
    EXPECT_EQ(ClaseDeSocio(QStringLiteral("B12345674")), ClaseSocio::Cif);
    // The letter of a personal code follows from the number modulo 23: 12345678 leaves 14, which
    // gives Z. The A in the table below is therefore refused.
    EXPECT_EQ(ClaseDeSocio(QStringLiteral("12345678Z")), ClaseSocio::Nif);
    EXPECT_EQ(EtiquetaApellido1(ClaseSocio::Cif), QStringLiteral("Razón Social:"));
    EXPECT_EQ(EtiquetaApellido1(ClaseSocio::Nif), QStringLiteral("Primer apellido:"));
    const struct {
        Socio s;
        CampoSocio fallo;
        // Empty with a fallo other than Ninguno means that the wording is left open; the last
        // check of the loop still demands that something was said.
        QString mensaje;
    } casos[] = {
        {{"", "RUIZ", "", "ANA"}, CampoSocio::Nif, QStringLiteral("El campo CIF/NIF es obligatorio. Debe rellenarlo")},
        {{"12345678A", "RUIZ", "", "ANA"}, CampoSocio::Nif, QString()},
        {{"B12345674", "", "", ""},
         CampoSocio::Apellido1,
         QStringLiteral("El campo Razón social es obligatorio. Debe rellenarlo")},
        {{"12345678Z", "RUIZ", "GIL", ""},
         CampoSocio::Nombre,
         QStringLiteral("El campo Nombre es obligatorio. Debe rellenarlo")},
        {{"12345678Z", "", "", "ANA"}, CampoSocio::Ninguno, QString()},
        {{"B12345674", "SOCIEDAD", "", ""}, CampoSocio::Ninguno, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.s.nif.toStdString());
        FakePrompter p;
        EXPECT_EQ(CompruebaSocio(p, c.s), c.fallo);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(p.texts(), QStringList{c.mensaje});
        }
        // Ties message and result together: no refusal without a word, and no message for an
        // accepted partner.
        EXPECT_EQ(p.log.isEmpty(), c.fallo == CampoSocio::Ninguno);
    }
}

TEST_F(ListasTest, PartnersAreNumberedFromTheHighestStoredAndFoundByTheirFormerCode)
{
    const QString socios = QStringLiteral("SELECT FAUTNUMORD || '|' || FAUTNIFSOC || '|' || FAUTAPE1SOC || '|' || "
                                          "FAUTNOMBRE FROM D00AUT WHERE FAUTCIFNIF=? AND FAUTCODSOL=? ORDER BY "
                                          "FAUTNUMORD");
    CampoSocio fallo;
    // Saves a new partner: there is no former code, and the true marks the row as new. Surnames
    // and names go through fromUtf8 because they contain accented letters, which QLatin1String
    // would garble.
    const auto nuevo = [&](const char* nif, const char* apellido, const char* nombre) {
        const Socio s{QLatin1String(nif), QString::fromUtf8(apellido), QString(), QString::fromUtf8(nombre)};
        return GuardaSocio(datos, prompter, kEmpresa, 1, s, QString(), true, {}, fallo).guardado;
    };
    estado(kEmpresa, 1, 1);
    ASSERT_TRUE(nuevo("12345678Z", "PÉREZ", "ANA"));
    EXPECT_EQ(sello(kEmpresa, 1), QStringLiteral("0|2013-05-20"));
    ASSERT_TRUE(nuevo("00000000T", "RUIZ", "EVA"));
    ASSERT_TRUE(nuevo("B12345674", "SOCIEDAD", ""));
    bool borrada = false;
    // With an empty function as the question the delete goes ahead without asking.
    ASSERT_TRUE(BorraSocio(datos, prompter, kEmpresa, 1, QStringLiteral("00000000T"), {}, borrada).guardado);
    // Rows 1 and 3 are left after the delete, so the new partner gets 3 + 1 = 4. The gap at 2 is
    // not filled; counting the rows instead would give 3 again and clash with the company.
    ASSERT_TRUE(nuevo("11111111H", "GARCÍA", "LUIS"));
    EXPECT_EQ(filas(socios, {kEmpresa, 1}),
              (QStringList{"1|12345678Z|PÉREZ|ANA", "3|B12345674|SOCIEDAD|", "4|11111111H|GARCÍA|LUIS"}));

    // A changed code updates the row stored under the former one.
    const Socio cambiado{QStringLiteral("22222222J"), QStringLiteral("PÉREZ"), QStringLiteral("SANZ"),
                         QStringLiteral("ANA")};
    ASSERT_TRUE(
        GuardaSocio(datos, prompter, kEmpresa, 1, cambiado, QStringLiteral("12345678Z"), false, {}, fallo).guardado);
    // The row keeps its number 1, so it was changed in place and not deleted and inserted again.
    EXPECT_EQ(filas(socios, {kEmpresa, 1}).first(), QStringLiteral("1|22222222J|PÉREZ|ANA"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(ListasTest, APartnerDeletedByAnotherUserIsFoundInItsOwnApplicationOnly)
{
    CampoSocio fallo;
    const Socio s{QStringLiteral("12345678Z"), QStringLiteral("PÉREZ"), QString(), QStringLiteral("ANA")};
    ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, 1, s, QString(), true, {}, fallo).guardado);
    // The same partner in two applications of one company: from here on, a search by code without
    // the application number would find the wrong row.
    ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, kEmpresaOtra, s, QString(), true, {}, fallo).guardado);
    Error e;
    EXPECT_TRUE(ExisteSocio(datos, kEmpresa, kEmpresaOtra, s.nif, e));

    // Another workstation deletes the second application's line.
    auto otro = otroPuesto();
    bool borrada = false;
    ASSERT_TRUE(BorraSocio(*otro, prompter, kEmpresa, kEmpresaOtra, s.nif, {}, borrada).guardado);
    // datos sees the other workstation's delete at once, as ExisteSocio asks the database.
    EXPECT_FALSE(ExisteSocio(datos, kEmpresa, kEmpresaOtra, s.nif, e));
    EXPECT_TRUE(ExisteSocio(datos, kEmpresa, 1, s.nif, e));
    EXPECT_FALSE(e);

    // Saving it as stored: told, nothing written, the first application's line untouched.
    estado(kEmpresa, kEmpresaOtra, 1);
    const QStringList antes = todo();
    // Keeps the code and changes the surname, so the row is looked up under s.nif in the second
    // application, where it no longer exists.
    Socio cambiado = s;
    cambiado.apellido1 = QStringLiteral("LÓPEZ");
    const Guardado g = GuardaSocio(datos, prompter, kEmpresa, kEmpresaOtra, cambiado, s.nif, false, {}, fallo);
    EXPECT_FALSE(g.guardado);
    // A row gone is told to the user like a refusal and is not reported as an error, and the save
    // does not insert it again.
    EXPECT_FALSE(g.error);
    EXPECT_EQ(prompter.texts(), QStringList{kBorradoPorOtro});
    EXPECT_EQ(todo(), antes);

    // Deleting it: told, the line out of the list.
    prompter.log.clear();
    EXPECT_FALSE(BorraSocio(datos, prompter, kEmpresa, kEmpresaOtra, s.nif, {}, borrada).guardado);
    // True although this call deleted nothing, as with the group lines: the list has to drop the
    // partner.
    EXPECT_TRUE(borrada);
    EXPECT_EQ(prompter.texts(), QStringList{kBorradoPorOtro});
    EXPECT_EQ(todo(), antes);
}

TEST_F(ListasTest, TheAuthorisationsSaveAndDeleteAreRefusedOnAClosedApplication)
{
    CampoSocio fallo;
    const Socio s{QStringLiteral("12345678Z"), QStringLiteral("PÉREZ"), QString(), QStringLiteral("ANA")};
    ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, 1, s, QString(), true, {}, fallo).guardado);
    for (int cerrado : {2, 3, 4}) {
        estado(kEmpresa, 1, cerrado);
        const QStringList antes = todo();
        prompter.log.clear();
        // Set to true in each round so that the refused delete has to reset it.
        bool borrada = true;
        // The partner is already stored, yet the one message is that of the closed application:
        // the closed test comes before the look at the row.
        EXPECT_FALSE(GuardaSocio(datos, prompter, kEmpresa, 1, s, QString(), true, {}, fallo).guardado);
        EXPECT_FALSE(BorraSocio(
                         datos, prompter, kEmpresa, 1, s.nif, [] { return true; }, borrada)
                         .guardado);
        EXPECT_FALSE(borrada);
        EXPECT_EQ(prompter.texts(), (QStringList{Funciones::kDeclaracionCerrada, Funciones::kDeclaracionCerrada}));
        EXPECT_EQ(todo(), antes);
    }
    EXPECT_EQ(TextoRegistrosSocios(3), QStringLiteral(" 3 registros"));
}

TEST_F(ListasTest, AnAnswerIsSavedOnItsOwnLineInAnyStateAndALineGoneIsWrittenNowhere)
{
    const QString respuestas = QStringLiteral("SELECT FAINNUMDIA || '|' || FAINPREDOC || '|' || FAINPROPU || '|' || "
                                              "FAINACEPTA FROM D00AIN WHERE FAINCIFNIF=? AND FAINNUMERO=? ORDER BY "
                                              "FAINNUMDIA");
    ASSERT_EQ(filas(respuestas, {kGanadero, kAlegacion}), (QStringList{"1|0||0", "2|0||0"}));
    estado(kGanadero, kAlegacion, 3);
    // State 3 is one in which the other windows refuse to write. The text is kept to compare state
    // and date after the save.
    const QString antesSello = sello(kGanadero, kAlegacion);
    Error e;
    QList<QVariantList> lineas = LeeRespuestas(datos, kGanadero, kAlegacion, e);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[1].value(kResIncidencia).toString(), QStringLiteral("102"));
    // Changes the second line through the column constants. The whole row goes back to the save,
    // which finds the stored line by the values it was read with.
    lineas[1][kResDocumento] = 1;
    lineas[1][kResPropuesta] = QStringLiteral("150");
    ASSERT_FALSE(GuardaRespuesta(datos, kGanadero, kAlegacion, lineas[1]));
    // The first line keeps its empty answer: the save writes to the one line it was given and not
    // to all lines of the application.
    EXPECT_EQ(filas(respuestas, {kGanadero, kAlegacion}), (QStringList{"1|0||0", "2|1|150|0"}));
    // Answers stamp nothing.
    EXPECT_EQ(sello(kGanadero, kAlegacion), antesSello);

    // Deleted by another user since it was read.
    t.exec(QStringLiteral("DELETE FROM D00AIN WHERE FAINNUMDIA=1"));
    const QStringList antes = todo();
    // lineas[0] was read before the delete, so it still describes a line that no longer exists.
    lineas[0][kResPropuesta] = QStringLiteral("X");
    // This save has no prompter, so a missing row comes back as an Error with the number RowGone,
    // and telling the user is left to the caller.
    EXPECT_EQ(GuardaRespuesta(datos, kGanadero, kAlegacion, lineas[0]).number, ErrorNumber::RowGone);
    EXPECT_EQ(todo(), antes);
}

}  // namespace
