/*
 * Checks loading an applicant into the form's data, the adjustments between company and person,
 * the check made on each field, and the context taken from global settings. Two suite names are
 * aliases of one fixture, which provides the database t, the data access object datos, the
 * prompter p and the context. Loading fills a DatosSolicitante, an EstadoSolicitante and a lock
 * that the caller then holds. The field checks work on that same data: they may correct it, they
 * report through the prompter, and they return false when the focus has to stay.
 */
#include "applicants/comprobaciones_solicitante.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "solicitantes_fixture.h"

using namespace Solicitantes;

using CargaSolicitante = SolicitantesTest;

TEST_F(CargaSolicitante, LoadingLocksTheApplicantAndShowsACompanyWithoutPersonalFields)
{
    // The row holds values that do not belong to a company, such as a sex, a spouse and a marriage
    // regime, so that the load has something to leave out. FSOLNIFCON and FSOLAP1CON are the
    // representative, here itself a company, and FSOLNIFCO2 and FSOLAP1CO2 are the spouse.
    t.exec(QStringLiteral(
        "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLTRATAM, FSOLTIPSOC, FSOLNUMSOC, "
        "FSOLAGREXC, FSOLATP, FSOLNIFCON, FSOLAP1CON, FSOLTRATAMRL, FSOLNIFCO2, FSOLAP1CO2, FSOLREGMAT, FSOLCODENT, "
        "FSOLFECNAC, FSOLDERPAR, FSOLUGMPRF, FSOLERRDIR, Usuario, Fecha_Modificacion, Bloqueo) VALUES (7, "
        "'B12345674', 'AGRÍCOLA SL', 'RESTO', 'VIEJO', 2, 8, 4, 1, 0, 'A58818501', 'GESTORA SA', NULL, '00000000T', "
        "'RUIZ', 2, '210010150', NULL, 1, 12.5, 1, '0001', '01/04/2013 10:00:00', '0002')"));
    // With this flag the entity code is split into a fixed part and an editable one: 210010150
    // becomes 21001 and 0150. Without it the whole code stays in the fixed part, as the next test
    // shows.
    contexto.entidadColaboradora = true;
    DatosSolicitante d;
    EstadoSolicitante s;
    // 0002 is not connected: his lock is taken over, and the caller owns it.
    BloqueoSolicitante bloqueo;
    ASSERT_TRUE(CargaDatosSolicitantes(datos, p, QStringLiteral("B12345674"), contexto, d, s, bloqueo));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo.tomado());
    EXPECT_FALSE(s.nuevo);
    EXPECT_TRUE(s.esCif);
    EXPECT_TRUE(s.representanteCif);
    // The stamp is the stored modification time exactly as read, which ties the loaded data to
    // that version of the row.
    EXPECT_EQ(s.sello, t.scalar(QStringLiteral("SELECT Fecha_Modificacion FROM D00SOL")));
    EXPECT_EQ(d.tipoSociedad, 8);
    EXPECT_EQ(d.numeroSocios, 4);
    EXPECT_TRUE(d.agrarioExclusivo);
    EXPECT_EQ(d.sexo, 0);
    EXPECT_EQ(d.sexoRepresentante, 0);
    EXPECT_TRUE(d.nifConyuge.isEmpty() && d.apellido1Conyuge.isEmpty());
    EXPECT_EQ(d.regimen, 0);
    // Hidden for a company, the second surname and name still hold what is stored until a save empties them.
    EXPECT_EQ(d.apellido2, QStringLiteral("RESTO"));
    EXPECT_EQ(d.entidadFija, QStringLiteral("21001"));
    EXPECT_EQ(d.entidad, QStringLiteral("0150"));
    EXPECT_TRUE(d.fechaNacimiento.isEmpty());
    // The stored FSOLDERPAR is 1 and selects a2, not a1.
    EXPECT_TRUE(d.opciones.a2);
    EXPECT_FALSE(d.opciones.a1);
    EXPECT_TRUE(d.opciones.alguna());
    EXPECT_EQ(d.ugmReferencia, 12.5);
    EXPECT_TRUE(d.errorDireccion);
    // No bank row: the bank fields are empty.
    EXPECT_TRUE(d.banco.isEmpty() && d.sucursal.isEmpty() && d.digitoControl.isEmpty() && d.cuenta.isEmpty());
    // Releasing the lock empties Bloqueo in the row, so the applicant is free again for other
    // users.
    bloqueo.suelta();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString());
}

TEST_F(CargaSolicitante, APersonHasNoCompanyTypeAndItsBankRowIsShown)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    // A company type is forced onto a person to show that the load ignores it and gives 0. The
    // update needs no condition because the table holds a single applicant.
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLTIPSOC=3, FSOLREGMAT=2, FSOLFECNAC='1970-03-05'"));
    t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
                          "(11, '11111111H', '0001', '0002', '05', '0000000001')"));
    DatosSolicitante d;
    EstadoSolicitante s;
    BloqueoSolicitante bloqueo;
    ASSERT_TRUE(CargaDatosSolicitantes(datos, p, QStringLiteral("11111111H"), contexto, d, s, bloqueo));
    EXPECT_FALSE(s.esCif);
    EXPECT_EQ(d.tipoSociedad, 0);
    EXPECT_EQ(d.sexo, 2);
    EXPECT_EQ(d.regimen, 2);
    // Stored as 1970-03-05 and shown with the day first.
    EXPECT_EQ(d.fechaNacimiento, QStringLiteral("05/03/1970"));
    // The four parts are joined so that one comparison checks both their values and their leading
    // zeros.
    EXPECT_EQ(d.banco + d.sucursal + d.digitoControl + d.cuenta, QStringLiteral("00010002050000000001"));
    EXPECT_EQ(d.entidadFija, QStringLiteral("103000001"));
    EXPECT_TRUE(d.entidad.isEmpty());
    // The surname as stored is kept in the state, apart from the copy in d that the form can
    // change.
    EXPECT_EQ(s.apellido1Guardado.toString(), QStringLiteral("GARCÍA"));
}

TEST_F(CargaSolicitante, AnApplicantLockedByAConnectedUserIsNotLoaded)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo='0002'"));
    Error e;
    // User 0002 counts as connected while this object is held, so it has to live until the end of
    // the test. The first test has the same lock without this presence, and there the lock is
    // taken over.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), &e);
    ASSERT_FALSE(e);
    // The struct starts filled, so the comparison with persona() below proves that a refused load
    // touches none of its fields.
    DatosSolicitante d = persona();
    EstadoSolicitante s;
    BloqueoSolicitante bloqueo;
    EXPECT_FALSE(CargaDatosSolicitantes(datos, p, QStringLiteral("11111111H"), contexto, d, s, bloqueo));
    EXPECT_FALSE(bloqueo.tomado());
    EXPECT_EQ(d, persona());
    EXPECT_TRUE(s.nuevo);
    EXPECT_EQ(p.log.size(), 1);
    // The lock still belongs to the other user: a refused load must not overwrite it.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QStringLiteral("0002"));
}

TEST_F(CargaSolicitante, ANewApplicantStartsEmptyWithTheCapturePostsEntity)
{
    contexto.entidadColaboradora = true;
    contexto.codigoEntidad = QStringLiteral("210010150");
    EstadoSolicitante s;
    // Both flags are set to the opposite of what a new applicant needs, so the checks below fail
    // unless the function resets them.
    s.nuevo = false;
    s.esCif = true;
    const DatosSolicitante d = LimpiaDatosSolicitante(contexto, s);
    EXPECT_TRUE(s.nuevo);
    EXPECT_FALSE(s.esCif);
    EXPECT_TRUE(d.cifNif.isEmpty());
    EXPECT_EQ(d.entidadFija, QStringLiteral("21001"));
    EXPECT_EQ(d.entidad, QStringLiteral("0150"));
    EXPECT_EQ(d.numeroSocios, 0);
    EXPECT_FALSE(d.opciones.alguna());
}

TEST_F(CargaSolicitante, NameFieldsAdaptToACompanyOrAPerson)
{
    DatosSolicitante d = empresa();
    d.apellido2 = QStringLiteral("X");
    d.nombre = QStringLiteral("Y");
    // The call does two things: it returns how the name fields should look, and it empties in d
    // the second surname and the name, which a company does not have.
    AjusteNombre a = AjustaDatosPersonales(d, true);
    EXPECT_EQ(a.etiqueta, QStringLiteral("Razón Social:"));
    EXPECT_EQ(a.longitud, 70);
    EXPECT_FALSE(a.restoVisible);
    EXPECT_TRUE(d.apellido2.isEmpty() && d.nombre.isEmpty());
    // Going back to a person makes the fields visible again and shortens the first one from 70 to
    // 30, but the values emptied above are not restored.
    a = AjustaDatosPersonales(d, false);
    EXPECT_EQ(a.etiqueta, QStringLiteral("Primer apellido:"));
    EXPECT_EQ(a.longitud, 30);
    EXPECT_TRUE(a.restoVisible);

    // The representative's name fields follow the same rule with shorter limits, 40 for a company
    // and 25 for a person.
    a = AjustaDatosRepresentante(d, true);
    EXPECT_EQ(a.longitud, 40);
    EXPECT_TRUE(d.apellido2Representante.isEmpty() && d.nombreRepresentante.isEmpty());
    EXPECT_EQ(AjustaDatosRepresentante(d, false).longitud, 25);
    // Without a NIF there is no representative to name, so the name fields are disabled.
    d.nifRepresentante.clear();
    a = AjustaDatosRepresentante(d, false);
    EXPECT_FALSE(a.primeroHabilitado);
    EXPECT_FALSE(a.restoHabilitado);

    EXPECT_TRUE(AdmiteAgrarioExclusivo(1));
    EXPECT_TRUE(AdmiteAgrarioExclusivo(8));
    EXPECT_FALSE(AdmiteAgrarioExclusivo(2));
    EXPECT_EQ(TiposSociedad().size(), 12);
    EXPECT_EQ(TiposSociedad().at(8), QStringLiteral("SOCIEDAD LABORAL"));
    EXPECT_EQ(RegimenesMatrimoniales().size(), 7);
    // The position in the list is the value kept in sexo: 0 is the blank entry used when there is
    // no sex to show, and 2 is MUJER. Reordering the list would change the meaning of stored
    // values.
    EXPECT_EQ(Sexos(), (QStringList{QStringLiteral(" "), QStringLiteral("VARON"), QStringLiteral("MUJER")}));
}

using ValidaCampo = SolicitantesTest;

TEST_F(ValidaCampo, FieldChecksSayWhyTheFocusStays)
{
    // This applicant owns the internal number N1, which a later case tries to reuse.
    insertaSolicitante(10, QStringLiteral("11111111H"), QStringLiteral("N1"));
    DatosSolicitante d = persona();
    EstadoSolicitante nuevo;

    // The check is a function and not a result, so that it runs inside the loop, after the log has
    // been cleared. It returns true when the focus may leave the field.
    struct Caso {
        const char* nombre;
        std::function<bool()> comprueba;
        QString mensaje;  // empty: passes silently
        Icon icono = Icon::Critical;
    };
    // The lambdas share d by reference and change it, so the cases depend on their order: the
    // postal code case without province still has the 03100 set by the one before. The birth dates
    // are compared with a day passed in, 1 April 2013, and not with the clock; that day itself
    // passes, the following one is refused, and 31/02/1970 is refused because it does not exist.
    const QList<Caso> casos = {
        {"telephone of 8",
         [&] {
             d.telefono = QStringLiteral("91234567");
             return ValidaTelefono(p, d);
         },
         QStringLiteral("El teléfono debe tener 9 dígitos")},
        {"telephone empty",
         [&] {
             d.telefono.clear();
             return ValidaTelefono(p, d);
         },
         {}},
        {"postal code of another province",
         [&] {
             // The first two digits of a Spanish postal code are the province, so 03100 cannot
             // belong to province 09. With the province empty there is nothing to compare, and the
             // next case passes.
             d.provincia = QStringLiteral("09");
             d.codigoPostal = QStringLiteral("03100");
             return ValidaCodigoPostal(datos, p, d);
         },
         QStringLiteral("Error 11: El código postal no corresponde a la provincia.")},
        {"postal code without province",
         [&] {
             d.provincia.clear();
             return ValidaCodigoPostal(datos, p, d);
         },
         {}},
        {"birth date in the future",
         [&] { return ValidaFechaNacimiento(p, QStringLiteral("02/04/2013"), QDate(2013, 4, 1)); },
         QStringLiteral("Fecha incorrecta"), Icon::Warning},
        {"birth date not a date",
         [&] { return ValidaFechaNacimiento(p, QStringLiteral("31/02/1970"), QDate(2013, 4, 1)); },
         QStringLiteral("Fecha incorrecta"), Icon::Warning},
        {"birth date today",
         [&] { return ValidaFechaNacimiento(p, QStringLiteral("01/04/2013"), QDate(2013, 4, 1)); },
         {}},
        {"internal number of another, new applicant",
         [&] {
             // The state is that of a new applicant, so the stored owner of N1 counts as somebody
             // else and is named in the message.
             d.numeroInterno = QStringLiteral("N1");
             return ValidaNumeroInterno(datos, p, d, nuevo);
         },
         QStringLiteral("El solicitante 11111111H ANA GARCÍA LÓPEZ\r\nya tiene ese número interno")},
        {"entity office unknown",
         [&] {
             d.entidadFija = QStringLiteral("20399");
             d.entidad = QStringLiteral("0001");
             return ValidaEntidad(datos, p, d);
         },
         QStringLiteral("Código de entidad incorrecto")},
        {"entity office empty",
         [&] {
             d.entidad.clear();
             d.entidadFija.clear();
             return ValidaEntidad(datos, p, d);
         },
         {}},
        {"representative NIF wrong",
         [&] {
             // The letter of a NIF comes from the number modulo 23. For 11111111 the remainder is
             // 18, which gives H, so A is wrong.
             d.nifRepresentante = QStringLiteral("11111111A");
             return ValidaNifRepresentante(p, d, nuevo);
         },
         QStringLiteral("NIF (11111111A) no parece correcto, debido a:\r\n* No cumplir el algoritmo.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        p.log.clear();
        // An empty message means that the check must return true and stay silent; otherwise it
        // must return false with exactly one message.
        EXPECT_EQ(c.comprueba(), c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(p.log.isEmpty());
        } else {
            ASSERT_EQ(p.log.size(), 1);
            EXPECT_EQ(p.log[0].text, c.mensaje);
            EXPECT_EQ(p.log[0].icon, c.icono);
        }
    }
    // Messages to the user go to the log; this separate list must stay empty through all the
    // cases.
    EXPECT_TRUE(p.errors.isEmpty());

    // A stored applicant keeps its own number.
    DatosSolicitante suyo;
    EstadoSolicitante guardado;
    // The applicant is loaded as a stored one, so finding its own N1 in the table is no conflict.
    carga(QStringLiteral("11111111H"), suyo, guardado);
    EXPECT_TRUE(ValidaNumeroInterno(datos, p, suyo, guardado));
}

TEST_F(ValidaCampo, ProvinceAndMunicipalityArePaddedLookedUpAndGiveThePostalCode)
{
    DatosSolicitante d = persona();
    // Codes are typed without their zeros and padded by the checks, the province to two digits and
    // the municipality to three. The postal code needs both in their padded form, so it appears
    // only after the second check.
    d.provincia = QStringLiteral("3");
    d.municipio = QStringLiteral("1");
    d.codigoPostal.clear();
    QString nombre;
    ASSERT_TRUE(ValidaProvincia(datos, p, d, &nombre));
    EXPECT_EQ(d.provincia, QStringLiteral("03"));
    EXPECT_EQ(nombre, QStringLiteral("ALTAMIRA"));
    // The municipality is not padded yet, so no postal code is found for it.
    EXPECT_TRUE(d.codigoPostal.isEmpty());
    ASSERT_TRUE(ValidaMunicipio(datos, p, d, &nombre));
    EXPECT_EQ(d.municipio, QStringLiteral("001"));
    EXPECT_EQ(nombre, QStringLiteral("ARENAL"));
    EXPECT_EQ(d.codigoPostal, QStringLiteral("03100"));
    // A postal code already typed stays.
    d.codigoPostal = QStringLiteral("03999");
    // The pointer for the name is optional, and here the check runs without it.
    ASSERT_TRUE(ValidaMunicipio(datos, p, d));
    EXPECT_EQ(d.codigoPostal, QStringLiteral("03999"));

    // The code exists, but in another province: the lookup uses both codes, and d still has
    // province 03.
    d.municipio = QStringLiteral("004");  // of province 09
    EXPECT_FALSE(ValidaMunicipio(datos, p, d));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Código inexistente")});
    d.municipio.clear();
    // The name is filled beforehand so that its emptying can be seen. An empty municipality passes
    // the check, and the name of the previous one must not stay on screen.
    nombre = QStringLiteral("ARENAL");
    EXPECT_TRUE(ValidaMunicipio(datos, p, d, &nombre));
    EXPECT_TRUE(nombre.isEmpty());
}

TEST_F(ValidaCampo, TheAccountMayBeAcceptedWithItsErrorsWhenLeavingTheField)
{
    DatosSolicitante d = persona();
    EXPECT_TRUE(ValidaCuenta(p, d));
    EXPECT_TRUE(p.log.isEmpty());
    // Only the account number changes, so the control digits that were right for persona() no
    // longer match.
    d.cuenta = QStringLiteral("0000000002");
    const QString mensaje =
        QStringLiteral("Código de cuenta incorrecto.\r\nNúmero de cuenta no cumple el algoritmo.\r\n\r\n");
    // The same wrong account is checked twice and the answer alone decides: Cancel keeps the
    // focus, and Ok accepts the account with its error.
    p.answers = {Answer::Cancel, Answer::Ok};
    EXPECT_FALSE(ValidaCuenta(p, d));
    EXPECT_TRUE(ValidaCuenta(p, d));
    ASSERT_EQ(p.log.size(), 2);
    EXPECT_EQ(p.log[0].text, mensaje);
    EXPECT_TRUE(p.log[0].question);
}

TEST_F(ValidaCampo, TheCifNifOfANewApplicantMustBeFreeAndMayBringItsDataBack)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    // This identifier is in M00CAD, which makes the check below show the notice about renewing the
    // DNI.
    t.exec(QStringLiteral("INSERT INTO M00CAD (FCADCIFNIF) VALUES ('00000000T')"));
    int recuperaciones = 0;
    // Stands in for the recovery of old data. It counts its calls and returns false, which means
    // that nothing was recovered.
    auto recuperar = [&] {
        ++recuperaciones;
        return false;
    };

    DatosSolicitante d = persona();
    EstadoSolicitante s;
    d.cifNif = QStringLiteral("11111111H");
    EXPECT_FALSE(ValidaCifNif(datos, p, d, s, recuperar));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Ese CIF/NIF ya existe")});
    EXPECT_EQ(p.log[0].icon, Icon::Warning);
    // The duplicate is detected first, so no recovery is offered for an identifier that cannot be
    // used.
    EXPECT_EQ(recuperaciones, 0);

    p.log.clear();
    d.cifNif = QStringLiteral("00000000T");
    // The notice only informs: the check still passes, and the recovery has been tried once.
    EXPECT_TRUE(ValidaCifNif(datos, p, d, s, recuperar));
    EXPECT_EQ(recuperaciones, 1);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Se ruega verificar que el DNI introducido está en vigor. En caso "
                                                    "contrario, debe ser renovado para percibir los pagos.")});
    EXPECT_EQ(p.log[0].icon, Icon::Information);

    // A new company: nothing recovered, so no members and no type; no spouse, no second surname or name.
    p.log.clear();
    d.cifNif = QStringLiteral("B12345674");
    // These values are set so that their removal can be seen; each of them must be gone after the
    // check.
    d.numeroSocios = 5;
    d.tipoSociedad = 2;
    d.nifConyuge = QStringLiteral("00000000T");
    d.regimen = 1;
    EXPECT_TRUE(ValidaCifNif(datos, p, d, s, recuperar));
    EXPECT_TRUE(s.esCif);
    EXPECT_EQ(d.numeroSocios, 0);
    EXPECT_EQ(d.tipoSociedad, 0);
    EXPECT_TRUE(d.nifConyuge.isEmpty());
    EXPECT_EQ(d.regimen, 0);
    EXPECT_TRUE(d.apellido2.isEmpty() && d.nombre.isEmpty());
    EXPECT_TRUE(p.log.isEmpty());

    // A stored company keeps its type and members; a wrong code keeps the focus with the validator's message.
    DatosSolicitante e = empresa();
    EstadoSolicitante guardado;
    guardado.nuevo = false;
    // No recovery function is passed for a stored applicant, and the type and members already in e
    // must survive.
    EXPECT_TRUE(ValidaCifNif(datos, p, e, guardado));
    EXPECT_EQ(e.tipoSociedad, 1);
    EXPECT_EQ(e.numeroSocios, 3);
    // The control digit worked out from 1234567 is 4, so the same CIF ending in 0 is refused.
    e.cifNif = QStringLiteral("B12345670");
    EXPECT_FALSE(ValidaCifNif(datos, p, e, guardado));
    EXPECT_EQ(p.log.size(), 1);
}

TEST(ContextoSolicitantes, ComesFromTheCapturePostTheSessionAndTheDatabaseInUse)
{
    // The test overwrites global settings that other tests in the same process may read, so it
    // keeps their values and puts them back at the end. The checks in between are EXPECT and not
    // ASSERT: a failing ASSERT would leave the function early and skip the restoring.
    const QString ruta = Funciones::sRutaBD;
    const QString entidad = Funciones::sCodigoEntidad;
    const bool colaboradora = Funciones::bEntidadColaboradora;
    const bool numero = Sesion.bNumeroInterno;
    Funciones::sRutaBD = QStringLiteral("/datos/oficina/SURCANO.DB3");
    Funciones::sCodigoEntidad = QStringLiteral("210010150");
    Funciones::bEntidadColaboradora = true;
    Sesion.bNumeroInterno = true;
    const Contexto c = ContextoActual();
    EXPECT_EQ(c.codigoEntidad, QStringLiteral("210010150"));
    EXPECT_TRUE(c.entidadColaboradora);
    EXPECT_TRUE(c.numeroInterno);
    // The path is the folder of the database in use with the file name replaced, so changing
    // sRutaBD also moves the incidences file.
    EXPECT_EQ(c.incidencias, QStringLiteral("/datos/oficina/Incidencias.mdb"));
    // Only the end of the path is compared, because its folder is not set by this test.
    EXPECT_TRUE(c.plantillaAfectados.endsWith(QStringLiteral("/Surcanov1410.mdb")));
    Funciones::sRutaBD = ruta;
    Funciones::sCodigoEntidad = entidad;
    Funciones::bEntidadColaboradora = colaboradora;
    Sesion.bNumeroInterno = numero;
}
