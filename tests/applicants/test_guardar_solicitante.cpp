/*
 * Exercises the saving of an applicant against a real SQLite database, from the checks on the
 * record to the writes, the questions to the clerk and the undoing of a failed save. A test puts
 * rows in with raw SQL, reads one with carga into a record and its state, changes the record and
 * saves it, then looks at the result, the prompter's log and the tables. The prompter keeps
 * messages in log and failures in errors, and answers questions from answers. The state ties a
 * record to the row it was read from, so the read has to come before the change and the save.
 */
#include <functional>

#include "applicants/comprobaciones_solicitante.h"
#include "applicants/guardar_solicitante.h"
#include "solicitantes_fixture.h"
#include "support/solicitudes_impresion.h"

using namespace Solicitantes;

namespace {

// Messages are compared whole, so their line breaks count as much as their words.
const QString kCrLf = QStringLiteral("\r\n");

// One row of the table of invalid records: cambia breaks a valid record or its context, mensaje
// and campo are what the save must then give, and nombre only labels a failure in the test output.
struct Caso {
    const char* nombre;
    std::function<void(DatosSolicitante&, Contexto&)> cambia;
    QString mensaje;
    QString campo;
    // Rows that leave this out start from persona(); the ones about companies set it to start from
    // empresa().
    bool empresa = false;
};

// Builds the message for a missing field from its label as the clerk sees it: "Nombre" gives "El
// campo Nombre es obligatorio. Debe rellenarlo".
QString obligatorio(const QString& etiqueta)
{
    return QStringLiteral("El campo ") + etiqueta + QStringLiteral(" es obligatorio. Debe rellenarlo");
}

}  // namespace

using GuardarSolicitante_ = SolicitantesTest;

// Each record breaks the rules in one or more places; the save stops at the first in its order, says why, names
// the field to focus and writes nothing.
TEST_F(GuardarSolicitante_, InvalidRecordsGiveTheFirstFailingMessageAndFieldInOrder)
{
    // This stored applicant is the other party in the two duplicate cases: one takes its CIF/NIF,
    // the other its internal number INT-7. Without it both records would be valid and would be
    // saved.
    insertaSolicitante(50, QStringLiteral("11111111H"), QStringLiteral("INT-7"));
    // The first control digit covers bank and branch, the second the account. For 0001 0002 the
    // weighted sum is 1*10 + 2*6 = 22, a multiple of 11, so the first digit is 0; for account
    // 0000000001 the sum is 6, so the second is 11 - 6 = 5. Changing 05 to 15 breaks just the
    // first, hence a message about bank and branch alone. The two closing line breaks belong to
    // it.
    const QString cuentaMal = QStringLiteral("Número de cuenta incorrecto.") + kCrLf +
                              QStringLiteral("Banco y sucursal no cumplen el algoritmo.") + kCrLf + kCrLf;
    // Rows with a single fault pin the message and the field; rows with two faults pin the order
    // of the checks. The NIF letter comes from the number modulo 23: 12345678 leaves 14, which is
    // Z, so 12345678A is refused. A new check in the save needs a row here, with a second fault if
    // its place in the order matters.
    const QList<Caso> casos = {
        {"province unknown", [](auto& d, auto&) { d.provincia = QStringLiteral("99"); },
         QStringLiteral("Código inexistente"), Campo::Provincia},
        {"municipality unknown, before the CIF/NIF",
         [](auto& d, auto&) {
             // Two faults at once: the empty CIF/NIF would also be refused, so getting Municipio
             // back shows that unknown codes are looked for before missing fields.
             d.municipio = QStringLiteral("7");
             d.cifNif.clear();
         },
         QStringLiteral("Código inexistente"), Campo::Municipio},
        {"bank unknown", [](auto& d, auto&) { d.banco = QStringLiteral("9999"); }, QStringLiteral("Código inexistente"),
         Campo::Banco},
        {"CIF/NIF empty", [](auto& d, auto&) { d.cifNif.clear(); }, obligatorio(QStringLiteral("CIF/NIF")),
         Campo::CifNif},
        {"CIF/NIF wrong letter", [](auto& d, auto&) { d.cifNif = QStringLiteral("12345678A"); },
         QStringLiteral("NIF (12345678A) no parece correcto, debido a:\r\n* No cumplir el algoritmo."), Campo::CifNif},
        {"CIF/NIF of another applicant", [](auto& d, auto&) { d.cifNif = QStringLiteral("11111111H"); },
         QStringLiteral("Ese CIF/NIF ya existe"), Campo::CifNif},
        {"first surname", [](auto& d, auto&) { d.apellido1.clear(); }, obligatorio(QStringLiteral("Primer apellido")),
         Campo::Apellido1},
        {"company name", [](auto& d, auto&) { d.apellido1.clear(); }, obligatorio(QStringLiteral("Razón Social")),
         Campo::Apellido1, true},
        {"name of a person", [](auto& d, auto&) { d.nombre.clear(); }, obligatorio(QStringLiteral("Nombre")),
         Campo::Nombre},
        {"address before telephone",
         [](auto& d, auto&) {
             // The one-digit telephone is wrong as well; the address has to be reported first.
             d.direccion.clear();
             d.telefono = QStringLiteral("1");
         },
         obligatorio(QStringLiteral("Dirección")), Campo::Direccion},
        {"province empty",
         [](auto& d, auto&) {
             // Both codes are emptied together. The expected message is the one for a missing
             // field and not "Código inexistente", so an empty code passes the earlier lookup and
             // is caught here.
             d.provincia.clear();
             d.municipio.clear();
         },
         obligatorio(QStringLiteral("Provincia")), Campo::Provincia},
        {"postal code empty", [](auto& d, auto&) { d.codigoPostal.clear(); },
         obligatorio(QStringLiteral("Código Postal")), Campo::CodigoPostal},
        {"postal code of another province", [](auto& d, auto&) { d.codigoPostal = QStringLiteral("28001"); },
         QStringLiteral("Error 11: El código postal no corresponde a la provincia."), Campo::CodigoPostal},
        {"postal code of four digits", [](auto& d, auto&) { d.codigoPostal = QStringLiteral("0310"); },
         QStringLiteral("Error 11: El código postal no corresponde a la provincia."), Campo::CodigoPostal},
        {"telephone empty", [](auto& d, auto&) { d.telefono.clear(); }, obligatorio(QStringLiteral("Teléfono")),
         Campo::Telefono},
        {"telephone of 8 digits before the sex",
         [](auto& d, auto&) {
             // Eight digits, one short of the nine asked for. The missing sex is a fault of its
             // own in a later row, so this one fixes that the telephone goes first.
             d.telefono = QStringLiteral("91234567");
             d.sexo = 0;
         },
         QStringLiteral("El teléfono debe tener 9 dígitos"), Campo::Telefono},
        {"branch missing", [](auto& d, auto&) { d.sucursal.clear(); }, obligatorio(QStringLiteral("Sucursal")),
         Campo::Sucursal},
        {"account missing", [](auto& d, auto&) { d.cuenta.clear(); }, obligatorio(QStringLiteral("Nº cuenta")),
         Campo::Cuenta},
        {"control digits wrong", [](auto& d, auto&) { d.digitoControl = QStringLiteral("15"); }, cuentaMal,
         Campo::Banco},
        {"entity office empty",
         [](auto& d, auto& c) {
             // The entity office is asked for when the context says the user is a collaborating
             // entity, so the row changes the context too. With the fixed part filled and the
             // office empty, the clerk is told to select a value.
             c.entidadColaboradora = true;
             d.entidadFija = QStringLiteral("21000");
             d.entidad.clear();
         },
         QStringLiteral("Debe seleccionar un valor"), Campo::Entidad},
        {"entity office unknown",
         [](auto& d, auto& c) {
             // Here both parts are filled but the pair is unknown, which gives another message on
             // the same field as the empty office.
             c.entidadColaboradora = true;
             d.entidadFija = QStringLiteral("20399");
             d.entidad = QStringLiteral("0001");
         },
         QStringLiteral("Código de entidad incorrecto"), Campo::Entidad},
        {"internal number required", [](auto&, auto& c) { c.numeroInterno = true; },
         QStringLiteral("El campo   es obligatorio. Debe rellenarlo"), Campo::NumeroInterno},
        {"regime without spouse", [](auto& d, auto&) { d.regimen = 1; }, obligatorio(QStringLiteral("NIF")),
         Campo::NifConyuge},
        {"person without sex", [](auto& d, auto&) { d.sexo = 0; },
         QStringLiteral("Debe indicar el sexo del solicitante."), Campo::Sexo},
        {"spouse without name",
         [](auto& d, auto&) {
             // Zero modulo 23 is 0, whose letter is T, so this NIF is valid and the missing name
             // is the fault that gets reported.
             d.nifConyuge = QStringLiteral("00000000T");
             d.apellido1Conyuge = QStringLiteral("RUIZ");
         },
         obligatorio(QStringLiteral("Nombre")), Campo::NombreConyuge},
        {"spouse without regime",
         [](auto& d, auto&) {
             // The spouse is now complete, which leaves the regime as the missing part. The row
             // with a regime and no spouse covers the opposite case: either one demands the other.
             d.nifConyuge = QStringLiteral("00000000T");
             d.apellido1Conyuge = QStringLiteral("RUIZ");
             d.nombreConyuge = QStringLiteral("EVA");
         },
         obligatorio(QStringLiteral("Tipo")), Campo::Regimen},
        {"spouse NIF wrong", [](auto& d, auto&) { d.nifConyuge = QStringLiteral("00000000A"); },
         QStringLiteral("NIF (00000000A) no parece correcto, debido a:\r\n* No cumplir el algoritmo."),
         Campo::NifConyuge},
        {"internal number of another", [](auto& d, auto&) { d.numeroInterno = QStringLiteral("INT-7"); },
         QStringLiteral("El solicitante 11111111H ANA GARCÍA LÓPEZ\r\nya tiene ese número interno"),
         Campo::NumeroInterno},
        {"company without representative", [](auto& d, auto&) { d.nifRepresentante.clear(); },
         obligatorio(QStringLiteral("CIF/NIF")), Campo::NifRepresentante, true},
        {"company without type", [](auto& d, auto&) { d.tipoSociedad = 0; },
         obligatorio(QStringLiteral("Tipo de Sociedad")), Campo::TipoSociedad, true},
        {"company without members", [](auto& d, auto&) { d.numeroSocios = 0; },
         QStringLiteral("Debe indicar el número de socios."), Campo::NumeroSocios, true},
        {"representative without sex, also of a company",
         [](auto& d, auto&) {
             // B12345674 is a valid company code: 2+4+6 = 12, the doubled digits 1, 3, 5 and 7
             // give 2+6+1+5 = 14, and 26 needs 4 more to reach a ten. A company as representative
             // is thus still asked for a sex on the form, even though 0 is what gets stored for
             // it.
             d.nifRepresentante = QStringLiteral("B12345674");
             d.sexoRepresentante = 0;
         },
         QStringLiteral("Debe indicar el sexo del conyuge."), Campo::SexoRepresentante},
        {"representative NIF wrong", [](auto& d, auto&) { d.nifRepresentante = QStringLiteral("11111111A"); },
         QStringLiteral("NIF (11111111A) no parece correcto, debido a:\r\n* No cumplir el algoritmo."),
         Campo::NifRepresentante, true},
        {"representative person without name", [](auto& d, auto&) { d.nombreRepresentante.clear(); },
         obligatorio(QStringLiteral("Nombre")), Campo::NombreRepresentante, true},
        {"representative company without name",
         [](auto& d, auto&) {
             // For a representative that is a company the first surname field holds the company
             // name, so the label in the message changes to "Razón Social" while the field to
             // focus stays the same.
             d.nifRepresentante = QStringLiteral("A58818501");
             d.apellido1Representante.clear();
         },
         obligatorio(QStringLiteral("Razón Social")), Campo::Apellido1Representante, true},
        {"representative is the applicant",
         [](auto& d, auto&) {
             // The code is copied from the applicant, so it is valid by itself. Sex, surname and
             // name are filled in to leave the coincidence as the one fault.
             d.nifRepresentante = d.cifNif;
             d.sexoRepresentante = 1;
             d.apellido1Representante = QStringLiteral("X");
             d.nombreRepresentante = QStringLiteral("Y");
         },
         QStringLiteral("El CIF/NIF del solicitante no puede coincidir\r\ncon el CIF/NIF del representante legal."),
         Campo::NifRepresentante},
    };
    // Taken after the stored applicant was inserted and before the loop, so a row written by any
    // case shows up as a difference.
    const qint64 filas = cuenta(QStringLiteral("SELECT count(*) FROM D00SOL"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The prompter is shared by the cases; without this, first() below would return the
        // message of an earlier one.
        p.log.clear();
        // The record and the context are fresh copies, so what a case changes, such as the
        // collaborating entity flag, does not reach the next.
        DatosSolicitante d = caso.empresa ? empresa() : persona();
        Contexto c = contexto;
        // A default state stands for an applicant not stored yet, so a record that slipped through
        // the checks would be inserted and change the row count.
        EstadoSolicitante s;
        caso.cambia(d, c);
        const ResultadoGuardar r = GuardarSolicitante(datos, p, d, s, c);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.campo, caso.campo);
        // Must stop the test here, as first() may not be called on an empty list.
        ASSERT_FALSE(p.log.isEmpty());
        EXPECT_EQ(p.log.first().text, caso.mensaje);
        // More than one entry would mean that the save went on after the first fault; the last
        // text then shows which check spoke too.
        EXPECT_EQ(p.log.size(), 1) << p.log.last().text.toStdString();
        // A refused record is a message to the clerk and not an error, so nothing may land in
        // errors.
        EXPECT_TRUE(p.errors.isEmpty());
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL")), filas);
    }
}

// Saves a valid person with a default state, checks the columns one by one, then reads the row
// back through the normal route. The direct queries catch what a write and a read that are wrong
// in the same way would hide.
TEST_F(GuardarSolicitante_, ANewApplicantIsInsertedLockedWithItsBankAndReadsBackEqual)
{
    DatosSolicitante d = persona();
    EstadoSolicitante s;
    const ResultadoGuardar r = GuardarSolicitante(datos, p, d, s, contexto);
    ASSERT_TRUE(r.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(r.tieneDerechos);  // a new applicant asks for A1
    EXPECT_TRUE(p.log.isEmpty()) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(s.nuevo);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF='12345678Z'")).toString(),
              QStringLiteral("0001"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT FSOLERRDIR FROM D00SOL WHERE FSOLCIFNIF='12345678Z'")), 0);
    // The second entitlement option is left NULL rather than 0 by this save, which differs from an
    // option that was written as not chosen.
    EXPECT_TRUE(t.scalar(QStringLiteral("SELECT FSOLDERPAR FROM D00SOL")).isNull());
    // Dates go into the table as year, month, day text.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FSOLFECNAC FROM D00SOL")).toString(), QStringLiteral("1970-03-05"));
    // One comparison covers the four parts of the account: 0001, 0002, 05 and 0000000001. In SQL a
    // NULL part makes the whole joined text NULL, so a missing column fails it too.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FBSOCODBAN || FBSOCODSUC || FBSODIGCON || FBSOCUENTA FROM D00BSO "
                                      "WHERE FBSOCIFNIF='12345678Z'"))
                  .toString(),
              QStringLiteral("0001000205") + QStringLiteral("0000000001"));

    // Read into empty objects, so that the comparison covers what was stored and nothing left over
    // from the save.
    DatosSolicitante leido;
    EstadoSolicitante sl;
    carga(QStringLiteral("12345678Z"), leido, sl);
    DatosSolicitante esperado = d;
    esperado.opciones.a1 = true;
    EXPECT_EQ(leido, esperado);
    // Id and stamp in the state after the save have to equal those of a fresh read; that is what
    // lets the caller save again without reading first.
    EXPECT_EQ(sl.id, s.id);
    EXPECT_EQ(sl.sello, s.sello);
}

// Saves a company twice with one state: the first call inserts and refreshes the state, the second
// has to find the same row through it and update it.
TEST_F(GuardarSolicitante_, AStoredCompanyIsUpdatedAndReadsBackEqual)
{
    DatosSolicitante d = empresa();
    EstadoSolicitante s;
    ASSERT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado)
        << p.texts().join(QStringLiteral(" | ")).toStdString();

    d.apellido1 = QStringLiteral("AGRÍCOLA DEL NORTE SL");
    d.tipoSociedad = 8;
    d.numeroSocios = 12;
    d.atp = true;
    d.nifRepresentante = QStringLiteral("A58818501");  // a company represents it: its sex is stored as 0
    d.apellido1Representante = QStringLiteral("GESTORA SA");
    // This and the name below are filled on purpose: a company has neither, and the save has to
    // drop them instead of storing them.
    d.apellido2Representante = QStringLiteral("QUEDA");
    d.nombreRepresentante = QStringLiteral("VACÍO");
    // A second valid account. For 2071 0150 the weighted sum is 75, which leaves 9 modulo 11, so
    // the first digit is 2; for 1234567890 it is 280, which leaves 5, so the second is 6.
    d.banco = QStringLiteral("2071");
    d.sucursal = QStringLiteral("0150");
    d.digitoControl = QStringLiteral("26");
    d.cuenta = QStringLiteral("1234567890");
    // Drops anything the first save logged, since the number of messages of the second is checked
    // below.
    p.log.clear();
    const ResultadoGuardar r = GuardarSolicitante(datos, p, d, s, contexto);
    ASSERT_TRUE(r.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    // The name changed: the clerk is told, and the save goes on.
    ASSERT_EQ(p.log.size(), 1);
    EXPECT_EQ(p.log[0].text, QStringLiteral("Se ha modificado el nombre del titular del expediente, compruebe que el "
                                            "NIF consignado se corresponde con el mismo."));
    EXPECT_EQ(p.log[0].icon, Icon::Information);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT FSOLTRATAMRL FROM D00SOL")), 0);
    // The new account replaces the old one in its row; a second row for the same applicant would
    // make this 2.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO")), 1);

    DatosSolicitante leido;
    EstadoSolicitante sl;
    carga(d.cifNif, leido, sl);
    DatosSolicitante esperado = d;
    esperado.opciones.a1 = true;
    esperado.apellido2Representante.clear();  // a company representative has no second surname or name
    esperado.nombreRepresentante.clear();
    esperado.sexoRepresentante = 1;  // shown as chosen, stored as 0 for a company
    // Setting both sides to 1 takes this field out of the comparison; the stored 0 was checked
    // directly above.
    leido.sexoRepresentante = 1;
    EXPECT_EQ(leido, esperado);
    EXPECT_TRUE(sl.esCif);
    EXPECT_TRUE(sl.representanteCif);
}

// A failure in the middle of the save (here on the bank row, after the dependants moved and the applicant row was
// written) leaves the applicant, its bank row and every dependant exactly as they were.
TEST_F(GuardarSolicitante_, AFailureOnTheBankRowUndoesTheWholeSave)
{
    // The applicant gets a bank row, a parcel and an entitlement, so that the save has work done
    // in several tables by the time it fails.
    insertaSolicitante(10, QStringLiteral("11111111H"));
    t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
                          "(11, '11111111H', '0001', '0002', '05', '0000000001')"));
    t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                          "FPCARECINT) VALUES (12, '11111111H', '03', '021', 1, 2, 3)"));
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERCIFNIF, FDERID) VALUES (13, '11111111H', 'DPU000000000001')"));
    // Fires when an update sets the bank code, and so leaves the inserts above alone. RAISE(ABORT)
    // undoes the failing statement but keeps the transaction open with its earlier changes, so
    // putting the other tables back is left to the save itself.
    t.exec(QStringLiteral(
        "CREATE TRIGGER falla BEFORE UPDATE OF FBSOCODBAN ON D00BSO BEGIN SELECT RAISE(ABORT, 'disco lleno'); "
        "END"));
    // Takes a picture of the four tables as text, to compare before and after. The modification
    // date is part of it, so even a touched stamp shows. Joining with a NULL gives NULL, and
    // group_concat skips those, so a column added here has to be filled in the rows above.
    auto foto = [&] {
        QStringList out;
        for (const char* sql :
             {"SELECT group_concat(FSOLCIFNIF || FSOLDIRECC || Fecha_Modificacion || Bloqueo) FROM "
              "D00SOL",
              "SELECT group_concat(FBSOCIFNIF || FBSOCODBAN || FBSOCUENTA) FROM D00BSO",
              "SELECT group_concat(FPCACIFNIF) FROM D00PCA", "SELECT group_concat(FDERCIFNIF) FROM D00DER"})
            out << t.scalar(QString::fromLatin1(sql)).toString();
        return out;
    };
    const QStringList antes = foto();

    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    // The new CIF/NIF makes the save move the dependants, and the new account below makes it reach
    // the bank row, where the trigger stops it.
    d.cifNif = QStringLiteral("00000000T");
    d.direccion = QStringLiteral("C/ Nueva 3");
    d.banco = QStringLiteral("2071");
    d.sucursal = QStringLiteral("0150");
    d.digitoControl = QStringLiteral("26");
    d.cuenta = QStringLiteral("1234567890");
    const ResultadoGuardar r = GuardarSolicitante(datos, p, d, s, contexto);
    EXPECT_FALSE(r.guardado);
    // Unlike a refused record, a database failure goes to errors, with the database's own text
    // kept in the description.
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].description.contains(QStringLiteral("disco lleno")));
    EXPECT_EQ(p.errors[0].module, kVentana);
    EXPECT_EQ(p.errors[0].procedure, QStringLiteral("Guardar"));
    EXPECT_EQ(foto(), antes);
    // A transaction left open would hide behind a matching picture and take in the next save, so
    // the level is checked on its own.
    EXPECT_EQ(datos.nivelTransaccion(), 0);
    // The state still describes the stored row: once the fault is gone the same save goes through.
    EXPECT_EQ(s.cifNifGuardado, QStringLiteral("11111111H"));
    t.exec(QStringLiteral("DROP TRIGGER falla"));
    p.errors.clear();
    ASSERT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado);
    // The joined value shows in one go that the bank row now belongs to the new CIF/NIF and holds
    // the new bank.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FBSOCIFNIF || FBSOCODBAN FROM D00BSO")).toString(),
              QStringLiteral("00000000T2071"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER WHERE FDERCIFNIF='00000000T'")), 1);
}

TEST_F(GuardarSolicitante_, AChangedCifNifMovesEveryDependant)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    // Tables that refer to an applicant by CIF/NIF, each with its column. A table that has to
    // follow a change of CIF/NIF is covered by this test only once its pair is here.
    const QList<QPair<QString, QString>> dependientes = {
        {"D00BSO", "FBSOCIFNIF"}, {"D00PCA", "FPCACIFNIF"}, {"D00PAC", "FPACCIFNIF"}, {"D00EXP", "FEXPCIFNIF"},
        {"D00DPG", "FDPGCIFNIF"}, {"D00CRO", "FCROCIFNIF"}, {"D00TRC", "FTRCCIFNIF"}, {"D00DEC", "FDECCIFNIF"},
        {"D00DE1", "FDE1CIFNIF"}, {"D00DE2", "FDE2CIFNIF"}, {"D00NOT", "FNOTCIFNIF"}, {"D00FIC", "FFICCIFNIF"},
        {"D00DER", "FDERCIFNIF"}, {"D00DAX", "FDAXCIFNIF"}, {"D00R38", "FR38CIFNIF"}, {"D00AIN", "FAINCIFNIF"},
    };
    // Table and column names cannot be bound as SQL parameters, so they are put into the text;
    // just the key is given, as the other columns play no part in the move.
    for (const auto& [tabla, columna] : dependientes)
        t.exec(QStringLiteral("INSERT INTO %1 (Id, %2) VALUES (99, '11111111H')").arg(tabla, columna));
    // The loop left the bank row without an account. A valid one is filled in before the record is
    // read, since empty bank data would bring up a question in the middle of the save.
    t.exec(QStringLiteral("UPDATE D00BSO SET FBSOCODBAN='0001', FBSOCODSUC='0002', FBSODIGCON='05', "
                          "FBSOCUENTA='0000000001'"));

    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    d.cifNif = QStringLiteral("00000000T");
    d.telefono = QStringLiteral("912345678");
    ASSERT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado)
        << p.texts().join(QStringLiteral(" | ")).toStdString();
    for (const auto& [tabla, columna] : dependientes) {
        SCOPED_TRACE(tabla.toStdString());
        // Both counts are needed: one row under the new code shows that it arrived, none under the
        // old one that it was moved and not copied.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2='00000000T'").arg(tabla, columna)), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2='11111111H'").arg(tabla, columna)), 0);
    }
    // The Id is still 10, so the applicant's row was updated in place rather than deleted and
    // inserted again.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF='00000000T' AND Id=10")), 1);
    EXPECT_EQ(s.cifNifGuardado, QStringLiteral("00000000T"));
}

TEST_F(GuardarSolicitante_, ACifNifChangedToAnotherApplicantsIsRefusedAndNothingMoves)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    insertaSolicitante(20, QStringLiteral("00000000T"));
    // Both applicants own a parcel, so moving the first one's would mix it with the other's; the
    // count below has to stay at 1.
    t.exec(QStringLiteral("INSERT INTO D00PCA (FPCACIFNIF) VALUES ('11111111H'), ('00000000T')"));
    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    d.cifNif = QStringLiteral("00000000T");
    const ResultadoGuardar r = GuardarSolicitante(datos, p, d, s, contexto);
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(r.campo, Campo::CifNif);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Ese CIF/NIF ya existe")});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCACIFNIF='11111111H'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF='11111111H'")), 1);
}

// The database refuses a second row with one CIF/NIF too: should another workstation take the code between the
// check and the write, the whole save is undone.
TEST_F(GuardarSolicitante_, TheUniqueKeyBacksTheCheckUp)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    t.exec(QStringLiteral("INSERT INTO D00PCA (FPCACIFNIF) VALUES ('11111111H')"));
    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    d.cifNif = QStringLiteral("00000000T");
    // The check runs on its own here, while 00000000T is still free. In its result guardado means
    // that no rule failed; nothing has been written yet.
    ResultadoGuardar r = CompruebaSolicitante(datos, p, d, s, contexto);
    ASSERT_TRUE(r.guardado);
    insertaSolicitante(20, QStringLiteral("00000000T"));
    r = GuardarSolicitante(datos, p, d, s, contexto);
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCACIFNIF='11111111H'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF='11111111H'")), 1);
}

// Emptying the account is allowed but has to be confirmed. A refusal keeps the stored bank row, a
// yes removes it.
TEST_F(GuardarSolicitante_, EmptyBankDataAreConfirmedAndThenDeleteTheStoredBankRow)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN) VALUES (11, '11111111H', '0001')"));
    // Application 3 in state 2 makes the control code warning appear beside the one about the
    // empty bank data, so the two are seen joined in one question.
    t.exec(QStringLiteral("INSERT INTO D00DE2 (FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES ('11111111H', 3, 2)"));
    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    // All four parts are emptied together: with the bank still filled, a missing branch or account
    // is refused as a missing field and no question is asked.
    d.banco.clear();
    d.sucursal.clear();
    d.digitoControl.clear();
    d.cuenta.clear();
    // The order of the parts is fixed: the empty bank data, then the control code, in the singular
    // for one application, then the question itself.
    const QString pregunta = QStringLiteral("Ha dejado los datos bancarios en blanco.\r\n\r\n") +
                             QStringLiteral("Si modifica los datos del solicitante, el dígito de control de la "
                                            "solicitud nº 3\r\nno le coincidirá con el de la remesa\r\ny su solicitud "
                                            "PAC puede perder el carácter de COLABORADORA.\r\n\r\n") +
                             QStringLiteral("¿Desea guardar los datos?");
    // No and Cancel have the same effect: the save is given up and the bank row stays. The record
    // and the state remain good for the next attempt.
    for (Answer no : {Answer::No, Answer::Cancel}) {
        p.log.clear();
        p.answers = {no};
        EXPECT_FALSE(GuardarSolicitante(datos, p, d, s, contexto).guardado);
        ASSERT_EQ(p.log.size(), 1);
        EXPECT_EQ(p.log[0].text, pregunta);
        EXPECT_EQ(p.log[0].icon, Icon::Question);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO")), 1);
    }
    // The same record and state as in the refused attempts are saved now, without another read.
    p.answers = {Answer::Yes};
    EXPECT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO")), 0);
}

// The applicant's data go into the code of his applications' blocks: a change is confirmed first when one of them
// is closed or remitted (the agency then holds its code), and each such one is named.
TEST_F(GuardarSolicitante_, TheControlCodeWarningNamesAClosedOrRemittedApplication)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    // Stored without bank data: the question always warns of that first.
    const QString banco = QStringLiteral("Ha dejado los datos bancarios en blanco.\r\n\r\n");
    const QString aviso = QStringLiteral("Si modifica los datos del solicitante, el dígito de control de las "
                                         "solicitudes nº 2 y 3\r\nno les coincidirá con el de la remesa\r\ny sus "
                                         "solicitudes PAC pueden perder el carácter de COLABORADORA.\r\n\r\n");
    const QString pregunta = QStringLiteral("¿Desea guardar los datos?");
    // State 1 brings no warning, while 2, 3 and 4 bring the same one. The question itself comes in
    // every case, because the bank data are empty.
    const struct {
        int estado;
        QString dicho;
    } casos[] = {{1, banco + pregunta},
                 {2, banco + aviso + pregunta},
                 {3, banco + aviso + pregunta},
                 {4, banco + aviso + pregunta}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        // The cases share one database, so the applications of the case before have to go first.
        t.exec(QStringLiteral("DELETE FROM D00DE2"));
        // Applications 3 and 2 take the state of the case, while 1 stays in state 0 and must not
        // be named. They are inserted as 3, 1, 2 and the warning has to say "2 y 3", so the
        // numbers come out sorted and not in the order of insertion.
        t.exec(QStringLiteral("INSERT INTO D00DE2 (FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES ('11111111H', 3, ?), "
                              "('11111111H', 1, 0), ('11111111H', 2, ?)"),
               {c.estado, c.estado});
        // Read again for each case, because the save of the case before has written the row.
        DatosSolicitante d;
        EstadoSolicitante s;
        carga(QStringLiteral("11111111H"), d, s);
        d.direccion = QStringLiteral("C/ NUEVA, 1");
        p.log.clear();
        p.answers = {Answer::Yes};
        EXPECT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado);
        EXPECT_EQ(p.texts(), QStringList{c.dicho});
    }
}

// An allegation (a modification application) closed by its final print carries a control code the applicant's data go
// into as much as an ordinary application: it is named too, as an allegation, beside every closed application.
TEST(GuardarSolicitanteAlegaciones, TheControlCodeWarningNamesEveryClosedApplicationAndAllegation)
{
    const QString pregunta = QStringLiteral("¿Desea guardar los datos?");
    // The wording follows the list. One closed application gives "no le" and "su solicitud",
    // several give "no les" and "sus solicitudes". Ordinary applications are named before
    // allegations, so closing 1 to 4 gives "1 y 4" and then "2 y 3" instead of one run of numbers.
    const struct {
        QList<int> cerradas;  // of kPersona's applications: 1 and 4 ordinary, 2 and 3 allegations
        QString aviso;
    } casos[] = {
        {{1},
         QStringLiteral("Si modifica los datos del solicitante, el dígito de control de la solicitud nº 1\r\nno le "
                        "coincidirá con el de la remesa\r\ny su solicitud PAC puede perder el carácter de "
                        "COLABORADORA.\r\n\r\n")},
        {{2},
         QStringLiteral("Si modifica los datos del solicitante, el dígito de control de la alegación nº 2\r\nno le "
                        "coincidirá con el de la remesa\r\ny su solicitud PAC puede perder el carácter de "
                        "COLABORADORA.\r\n\r\n")},
        {{1, 2},
         QStringLiteral("Si modifica los datos del solicitante, el dígito de control de la solicitud nº 1 y de la "
                        "alegación nº 2\r\nno les coincidirá con el de la remesa\r\ny sus solicitudes PAC pueden "
                        "perder el carácter de COLABORADORA.\r\n\r\n")},
        {{1, 2, 3, 4},
         QStringLiteral("Si modifica los datos del solicitante, el dígito de control de las solicitudes nº 1 y 4 y de "
                        "las alegaciones nº 2 y 3\r\nno les coincidirá con el de la remesa\r\ny sus solicitudes PAC "
                        "pueden perder el carácter de COLABORADORA.\r\n\r\n")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        // A new office for each case, so that applications closed in one are open again in the
        // next.
        OficinaImpresion o;
        Solicitudes::CabeceraSolicitud alegacion =
            OficinaImpresion::cabecera(OficinaImpresion::kPersona, 3, {"FDECPUNICO"});
        // This mark is what makes application 3 an allegation; 4, saved next without it, is an
        // ordinary one. Applications 1 and 2 are not created here, they come with the office.
        alegacion.modificacion = true;
        ASSERT_TRUE(o.guardaSolicitud(alegacion)) << o.prompter.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(OficinaImpresion::kPersona, 4, {"FDECPUNICO"})))
            << o.prompter.texts().join(QLatin1Char('|')).toStdString();
        // Closes just the applications of the case, so the open ones have to be missing from the
        // warning. A fatal assertion inside a helper ends only the helper, and this macro makes it
        // stop the test as well.
        for (const int solicitud : c.cerradas)
            ASSERT_NO_FATAL_FAILURE(o.cierra(OficinaImpresion::kPersona, solicitud, 4321, QStringLiteral("1450")));
        Error e;
        // Makes the applicant's row the current one: LeerSolicitante below gets no key and depends
        // on this read having come first.
        ASSERT_TRUE(o.datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF=?"),
                                     {OficinaImpresion::kPersona}, e));
        DatosSolicitante d;
        EstadoSolicitante s;
        // The return value is an error, so false means that the record was read.
        ASSERT_FALSE(LeerSolicitante(o.datos, o.contexto, d, s));
        d.direccion = QStringLiteral("C/ NUEVA, 1");
        o.prompter.log.clear();
        o.prompter.answers = {Answer::Yes};
        EXPECT_TRUE(GuardarSolicitante(o.datos, o.prompter, d, s, o.contexto).guardado);
        // No line about empty bank data is expected, which sets this applicant apart from the one
        // in the test before.
        EXPECT_EQ(o.prompter.texts(), QStringList{c.aviso + pregunta});
    }
}

// The number is checked against other applicants when it changes, which lets old duplicates be
// saved while new ones are refused.
TEST_F(GuardarSolicitante_, InternalNumbersAreOwnedByOneApplicant)
{
    insertaSolicitante(10, QStringLiteral("11111111H"), QStringLiteral("N1"));
    insertaSolicitante(20, QStringLiteral("00000000T"), QStringLiteral("N1"));  // an old duplicate
    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("00000000T"), d, s);
    d.telefono = QStringLiteral("912345678");
    // Its own unchanged number passes although another applicant holds it too.
    EXPECT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado)
        << p.texts().join(QStringLiteral(" | ")).toStdString();
    insertaSolicitante(30, QStringLiteral("B12345674"), QStringLiteral("N2"));
    // From N1 to N2 is a change, so the owner of N2 is looked up and named in the message. The
    // state comes from the save just made.
    d.numeroInterno = QStringLiteral("N2");
    p.log.clear();
    const ResultadoGuardar r = GuardarSolicitante(datos, p, d, s, contexto);
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(r.campo, Campo::NumeroInterno);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("El solicitante B12345674 ANA GARCÍA LÓPEZ\r\nya tiene ese "
                                                    "número interno")});
}

TEST_F(GuardarSolicitante_, ARowChangedElsewhereSinceItWasReadIsNotOverwritten)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    // Plays another workstation: the row gets a new address and a new modification date after
    // carga, so the state in s no longer matches what is stored.
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLDIRECC='Otra', Fecha_Modificacion='02/04/2013 09:00:00'"));
    d.telefono = QStringLiteral("912345678");
    EXPECT_FALSE(GuardarSolicitante(datos, p, d, s, contexto).guardado);
    ASSERT_EQ(p.errors.size(), 1);
    // The number tells this apart from other database failures, and the address below shows that
    // the other user's change survived.
    EXPECT_EQ(p.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FSOLDIRECC FROM D00SOL")).toString(), QStringLiteral("Otra"));
}

// The save succeeds and the notice follows it. The list of codes it is looked up in has to come
// from the template, since the table was dropped from the incidences database.
TEST_F(GuardarSolicitante_, AnApplicantInASpecialSituationIsToldAfterTheSave)
{
    // The incidences database lacks M00AFE: it is taken from the template first.
    const QString plantilla = t.folder() + QStringLiteral("/plantilla.mdb");
    {
        // The inner block closes both databases before the save needs to open them.
        SqliteDatabase db;
        ASSERT_FALSE(db.open(plantilla, SqliteDatabase::Mode::Create));
        // The list holds two codes, of which 12345678Z is the one persona() uses; 11111111H is
        // left out for the negative check at the end.
        ASSERT_FALSE(db.execScript(QStringLiteral("CREATE TABLE M00AFE (CifNif TEXT); INSERT INTO M00AFE VALUES "
                                                  "('00000000T'), ('12345678Z')")));
        SqliteDatabase inc;
        ASSERT_FALSE(inc.open(contexto.incidencias));
        ASSERT_FALSE(inc.exec(QStringLiteral("DROP TABLE M00AFE")));
    }
    contexto.plantillaAfectados = plantilla;
    DatosSolicitante d = persona();
    EstadoSolicitante s;
    ASSERT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado);
    // Prints the text of every error, so that a failed copy of the table explains itself in the
    // test output.
    for (const Error& e : p.errors) ADD_FAILURE() << e.description.toStdString();
    ASSERT_EQ(p.log.size(), 1);
    EXPECT_EQ(p.log[0].icon, Icon::Information);
    EXPECT_TRUE(p.log[0].text.startsWith(QStringLiteral("Agricultor identificado en alguna de las situaciones "
                                                        "especiales establecidas en el 'Programa de "
                                                        "reestructuración pública para minimizar el riesgo de "
                                                        "abandono  actividad agrícola como consecuencia")));
    EXPECT_TRUE(p.log[0].text.endsWith(QStringLiteral("Plan de Medidas para la mejora del SIGPAC.")));
    // Asks for a code that is not in the list once the table is in place: the answer has to be a
    // plain no, without an error.
    EXPECT_FALSE(EsAfectado(p, QStringLiteral("11111111H"), contexto));
    EXPECT_TRUE(p.errors.isEmpty());
}

TEST_F(GuardarSolicitante_, OptionsNeedA1OrA2AndNoOptionOffersToDeleteTheEntitlements)
{
    insertaSolicitante(10, QStringLiteral("11111111H"));
    t.exec(QStringLiteral("INSERT INTO D00DER (FDERCIFNIF, FDERID) VALUES ('11111111H', 'DPU000000000001')"));
    DatosSolicitante d;
    EstadoSolicitante s;
    carga(QStringLiteral("11111111H"), d, s);
    // B1 alone is an option without the entitlement request it depends on, so the save is refused.
    d.opciones.a1 = false;
    d.opciones.b1 = true;
    EXPECT_FALSE(GuardarOpcionesDerechos(datos, p, d, s).guardado);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Debe marcar que solicita A1 ó A2.")});
    EXPECT_EQ(p.log[0].icon, Icon::None);

    d.opciones.a2 = true;
    ResultadoGuardar r = GuardarOpcionesDerechos(datos, p, d, s);
    ASSERT_TRUE(r.guardado);
    EXPECT_TRUE(r.tieneDerechos);
    // The columns are joined in order: A1 is 0, A2 is 1, B1 is 1 and the last two are 0. The full
    // five characters also show that none of them is NULL.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FSOLDERTOD || FSOLDERPAR || FSOLTODUGM || FSOLTODSUP || FSOLPARSUP "
                                      "FROM D00SOL"))
                  .toString(),
              QStringLiteral("01100"));
    // The data tab saved afterwards is not refused by the options' own write.
    d.telefono = QStringLiteral("912345678");
    EXPECT_TRUE(GuardarSolicitante(datos, p, d, s, contexto).guardado);

    // A1 was already unset above, so now no option is marked, while the applicant still has an
    // entitlement stored.
    d.opciones.a2 = d.opciones.b1 = false;
    const QString pregunta =
        QStringLiteral("Si tiene derechos declarados y guarda sin activar ninguna casilla borrara los derechos RPU");
    Error e;
    p.log.clear();
    p.answers = {Answer::Cancel};
    // True means stop: the clerk cancelled, so the caller must not go on with the save and the
    // entitlement stays.
    EXPECT_TRUE(CompruebaOpcionesDerechos(datos, p, d.cifNif, d.opciones, e));
    EXPECT_EQ(p.texts(), QStringList{pregunta});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER")), 1);
    // The question deletes: Enter (its default answer) keeps them.
    p.answers = {};
    EXPECT_TRUE(CompruebaOpcionesDerechos(datos, p, d.cifNif, d.opciones, e));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER")), 1);
    // Ok deletes the entitlements within the check itself, before any options are written. The
    // return value is then false, and the empty error tells that the deletion did not fail.
    p.answers = {Answer::Ok};
    EXPECT_FALSE(CompruebaOpcionesDerechos(datos, p, d.cifNif, d.opciones, e));
    EXPECT_FALSE(e);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER")), 0);
}
