/*
 * Tests how an applicant's data are brought back from the agency's databases: personal data,
 * enclosures and holdings. Recuperacion extends Oficina with three more databases, built as files
 * in the test's folder and then opened through cClaseDatosDAO. Each test scripts the user's
 * answers, calls one recovery function, and compares the questions asked with the data obtained.
 * Personal data arrive in the struct d, while enclosures and holdings are written straight to the
 * application database and read back with a query.
 */
#include <gtest/gtest.h>

#include "applicants/applicants_support.h"
#include "applicants/recuperar_datos.h"
#include "applicants/solicitante.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/schema.h"

namespace {

// The agency's databases beside the application database, opened as the main window hands them over.
struct Recuperacion : Oficina {
    // These initialisers call abre, which needs the folder of t. That works because the Oficina
    // base is complete before any member here is initialised.
    std::unique_ptr<cClaseDatosDAO> anteriores = abre(QStringLiteral("DatosAnteriores"));
    std::unique_ptr<cClaseDatosDAO> remolacha = abre(QStringLiteral("DatosRemAzu"));
    std::unique_ptr<cClaseDatosDAO> sigpac = std::make_unique<cClaseDatosDAO>();
    Solicitantes::DatosSolicitante d;
    Solicitantes::EstadoSolicitante estado;

    Recuperacion()
    {
        t.exec(QStringLiteral("INSERT INTO M00BAN (FBANCODIGO, FBANNOMBRE) VALUES ('0030', 'BANCO TREINTA')"));
        // Incidencias.mdb is created in the same folder as the other files; the enclosures test
        // adds to it the location whose change the agency lists.
        EXPECT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"),
                                           QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"))));
        const QString path = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        SqliteDatabase s;
        EXPECT_FALSE(s.open(path, SqliteDatabase::Mode::Create));
        EXPECT_FALSE(s.execScript(QStringLiteral(
            "CREATE TABLE SigPac2013 (fSigCodMun TEXT, fSigPoligo INTEGER, fSigParce INTEGER, fSigRecint INTEGER, "
            "FSIGSUPTOT REAL, FSIGCAP INTEGER, FSIGCODUSO TEXT, FSIGNUMALM INTEGER, FSIGNUMPIS INTEGER, FSIGNUMALG "
            "INTEGER, FSIGNUMAVE INTEGER, FSIGNUMNOG INTEGER, FSIGCAST INTEGER, CAMBIO INTEGER);"
            "INSERT INTO SigPac2013 VALUES ('03005', 1, 10, 1, 155, 80, 'TA', 0, 0, 0, 0, 0, 0, 0);"
            "INSERT INTO SigPac2013 VALUES ('03005', 1, 12, 3, 390.456, 95, 'PA', 12, 1, 2, 3, 4, 5, 0);")));
        // The file is closed before it is opened again through openFile, and the new connection is
        // then moved into sigpac, which owns it from there on.
        s.close();
        SqliteDatabase db;
        EXPECT_FALSE(cClaseDatosDAO::openFile(path, true, db));
        sigpac->Conexion(std::move(db));
    }

    // Builds a database file from the fixture script of the same name and returns it opened. The
    // writing connection and the script live in an inner block, so both are gone before the file
    // is opened a second time.
    std::unique_ptr<cClaseDatosDAO> abre(const QString& nombre)
    {
        const QString path = QDir(t.folder()).filePath(nombre + QStringLiteral(".mdb"));
        {
            SqliteDatabase db;
            EXPECT_FALSE(db.open(path, SqliteDatabase::Mode::Create));
            QFile script(fixture(nombre + QStringLiteral(".sql")));
            EXPECT_TRUE(script.open(QIODevice::ReadOnly));
            EXPECT_FALSE(db.execScript(QString::fromUtf8(script.readAll())));
        }
        auto dao = std::make_unique<cClaseDatosDAO>();
        SqliteDatabase db;
        EXPECT_FALSE(cClaseDatosDAO::openFile(path, true, db));
        dao->Conexion(std::move(db));
        return dao;
    }

    bool personales(const QString& cif, bool esCif = false)
    {
        // A fresh d for each call keeps values from an earlier recovery out of the next check. In
        // estado only esCif is set; the rest carries over between calls on the same object.
        d = Solicitantes::DatosSolicitante();
        d.cifNif = cif;
        estado.esCif = esCif;
        return RecuperarDatos::DatosPersonales(*datos, remolacha.get(), anteriores.get(), prompter, d, estado);
    }
};

}  // namespace

TEST(RecuperarDatos, SugarBeetProducersAreOfferedFirstThenThePreviousCampaign)
{
    Recuperacion o;
    // Answers are used up one per question. A single Yes accepts the first offer, and the one text
    // in the log shows that the previous campaign was then not offered.
    o.prompter.answers = {Answer::Yes};
    ASSERT_TRUE(o.personales(QStringLiteral("12345678Z")));
    EXPECT_EQ(o.prompter.texts(),
              QStringList{
                  QStringLiteral("¿Se han encontrado datos para este solicitante del año 2013, desea recuperarlos?")});
    EXPECT_EQ(o.d.apellido1, QStringLiteral("PÉREZ"));  // left-trimmed
    EXPECT_EQ(o.d.sexo, 2);                             // "M"
    EXPECT_EQ(o.d.sexoRepresentante, 0);                // any other letter
    EXPECT_EQ(o.d.direccion, QStringLiteral("CAMINO DEL RÍO"));
    EXPECT_EQ(o.d.codigoPostal, QStringLiteral("03002"));
    EXPECT_EQ(o.d.banco, QStringLiteral("0030"));
    EXPECT_EQ(o.d.sucursal, QStringLiteral("0007"));
    EXPECT_EQ(o.d.digitoControl, QStringLiteral("01"));
    EXPECT_EQ(o.d.cuenta, QStringLiteral("0000000099"));

    // Refused: the previous campaign is offered, and taken.
    o.prompter.log.clear();
    // The third text in the log is a notice and needs no answer. It closes the recovery from the
    // previous campaign; accepting the sugar beet data above ended without one.
    o.prompter.answers = {Answer::No, Answer::Yes};
    ASSERT_TRUE(o.personales(QStringLiteral("12345678Z")));
    EXPECT_EQ(
        o.prompter.texts(),
        (QStringList{QStringLiteral("¿Se han encontrado datos para este solicitante del año 2013, desea recuperarlos?"),
                     QStringLiteral("¿Desea recuperar los datos personales del PAC 2012?"),
                     QStringLiteral("Datos personales del CIF/NIF 12345678Z recuperados")}));
    EXPECT_EQ(o.d.sexo, 2);  // TRATAMIENTO as the list index
    EXPECT_EQ(o.d.provincia, QStringLiteral("03"));
    EXPECT_EQ(o.d.municipio, QStringLiteral("001"));
    EXPECT_EQ(o.d.codigoPostal, QStringLiteral("03100"));  // "3100" gets its zero
    EXPECT_TRUE(o.d.atp);
    EXPECT_EQ(o.d.nifConyuge, QStringLiteral("11111111H"));
    EXPECT_EQ(o.d.nombreConyuge, QStringLiteral("LUIS"));
    EXPECT_EQ(o.d.regimen, 1);
    EXPECT_EQ(o.d.email, QStringLiteral("ana@correo.es"));
    EXPECT_EQ(o.d.fechaNacimiento, QStringLiteral("02/05/1970"));
    EXPECT_EQ(o.d.banco, QStringLiteral("0001"));
    EXPECT_EQ(o.d.sucursal, QStringLiteral("0012"));
    EXPECT_EQ(o.d.cuenta, QStringLiteral("0000000123"));
    EXPECT_TRUE(o.prompter.errors.isEmpty());

    // Both refused: nothing taken.
    o.prompter.answers = {Answer::No, Answer::No};
    // Since d is blank at the start of each call, an empty surname here means that neither refused
    // source wrote anything.
    EXPECT_FALSE(o.personales(QStringLiteral("12345678Z")));
    EXPECT_TRUE(o.d.apellido1.isEmpty());
}

TEST(RecuperarDatos, CompanyTypesAfterTheFourthMoveOneUpAndTheRepresentativeIsLaidOut)
{
    Recuperacion o;
    o.prompter.answers = {Answer::Yes};
    // The second argument marks the applicant as a company, which decides how the personal fields
    // are filled.
    ASSERT_TRUE(o.personales(QStringLiteral("B09000001"), true));
    EXPECT_EQ(o.d.tipoSociedad, 6);
    EXPECT_EQ(o.d.numeroSocios, 4);
    EXPECT_EQ(o.d.sexo, 0);  // not for a company
    // The representative is a person even though the applicant is a company, so this sex is kept
    // while the applicant's own stays 0.
    EXPECT_EQ(o.d.sexoRepresentante, 1);
    EXPECT_EQ(o.d.nifRepresentante, QStringLiteral("87654321X"));
    EXPECT_EQ(o.d.apellido2Representante, QStringLiteral("RUIZ"));
    // The representative's identifier 87654321X starts with a digit, so it is a person's NIF and
    // not a company's CIF.
    EXPECT_FALSE(o.estado.representanteCif);
    EXPECT_FALSE(o.d.atp);
}

TEST(RecuperarDatos, EnclosuresTakeTheSigpacAreaUnlessTheAgencyListsTheirChange)
{
    Recuperacion o;
    o.solicitante(QStringLiteral("12345678Z"));
    // Already declared: left alone.
    o.t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                       "FPCARECINT, FPCANUMORD, FPCASUPCAT) VALUES (1, '12345678Z', '03', '005', 1, 11, 2, 4, 7)"));
    {
        // The block closes this connection before the recovery runs. The row names polygon 1,
        // parcel 10, enclosure 1, which is also in SIGPAC with a different area, so the choice
        // between the two areas becomes visible.
        SqliteDatabase inc;
        ASSERT_FALSE(inc.open(QDir(o.t.folder()).filePath(QStringLiteral("Incidencias.mdb"))));
        ASSERT_FALSE(inc.exec(QStringLiteral("INSERT INTO ConvSigPac (PROV_A, MUN_A, POL_A, PARC_A, RECINTO_A) VALUES "
                                             "('03', '005', 1, 10, 1)")));
    }
    o.prompter.answers = {Answer::Yes};
    int recargas = 0;
    ASSERT_TRUE(RecuperarDatos::Recintos(*o.datos, o.anteriores.get(), o.sigpac.get(), QStringLiteral("12345678Z"),
                                         o.prompter, [&] { ++recargas; }));
    // The reload callback runs once for the whole recovery, not once for each enclosure added.
    EXPECT_EQ(recargas, 1);
    EXPECT_EQ(o.prompter.texts(),
              (QStringList{
                  QStringLiteral("¿Desea recuperar los recintos SIGPAC correspondientes a las parcelas de PAC 2012?"),
                  QStringLiteral("Recintos SIGPAC del CIF/NIF 12345678Z recuperados")}));
    Error e;
    const RowList filas = o.datos->LeerLista(
        QStringLiteral("SELECT FPCAPARCE, FPCANUMORD, FPCASUPCAT, FPCACAP, FPCACOEAUT, FPCACODUSO, FPCANUMALM, "
                       "FPCANUMCAS, FPCAALESIG FROM D00PCA WHERE FPCACIFNIF='12345678Z' ORDER BY FPCANUMORD"),
        e);
    // One enclosure was stored already and three are new. New order numbers continue from the
    // stored 4, so the next rows get 5 and 6. SIGPAC areas are in ares: 390.456 is 3.90456
    // hectares, stored as 3.9. For parcel 10 SIGPAC has 155, which would give 1.55, so the 1.5
    // found shows that the agency's area was kept.
    ASSERT_EQ(filas.rowCount(), 4);
    // Listed as changed: the agency's area; SIGPAC's details still come in.
    EXPECT_EQ(filas.rows()[1], (QVariantList{10, 5, 1.5, 80, 0, QStringLiteral("TA"), 0, 0, 0}));
    // In SIGPAC: its area in ares as hectares, its use, coefficients and trees.
    EXPECT_EQ(filas.rows()[2], (QVariantList{12, 6, 3.9, 95, 100, QStringLiteral("PA"), 12, 5, 0}));
    // In neither: the agency's area.
    EXPECT_EQ(filas.rows()[3][0], 40);
    // Parcel 40 has no row in the SIGPAC table made above, so the only area available is the one
    // in the previous campaign.
    EXPECT_EQ(filas.rows()[3][2], 4.5);
    EXPECT_TRUE(o.prompter.errors.isEmpty());

    // Nothing for an applicant the agency does not list.
    o.prompter.log.clear();
    // The call returns false before asking anything, as the empty log shows. The reload callback
    // is optional and is left out here.
    EXPECT_FALSE(RecuperarDatos::Recintos(*o.datos, o.anteriores.get(), o.sigpac.get(), QStringLiteral("00000001R"),
                                          o.prompter));
    EXPECT_TRUE(o.prompter.log.isEmpty());
}

TEST(RecuperarDatos, HoldingsAreNumberedByTheirPlaceAndRegionalCodesMadeNational)
{
    Recuperacion o;
    o.solicitante(QStringLiteral("12345678Z"));
    o.prompter.answers = {Answer::No};
    // A refusal returns false and must leave D00EXP empty, which the acceptance below depends on
    // for its row count and numbering.
    EXPECT_FALSE(RecuperarDatos::Explotaciones(*o.datos, o.anteriores.get(), QStringLiteral("12345678Z"), o.prompter));
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00EXP")), 0);

    o.prompter.log.clear();
    o.prompter.answers = {Answer::Yes};
    int recargas = 0;
    ASSERT_TRUE(RecuperarDatos::Explotaciones(*o.datos, o.anteriores.get(), QStringLiteral("12345678Z"), o.prompter,
                                              [&] { ++recargas; }));
    EXPECT_EQ(recargas, 1);
    EXPECT_EQ(o.prompter.texts(), (QStringList{QStringLiteral("¿Desea recuperar las explotaciones del PAC 2012?"),
                                               QStringLiteral("Explotaciones del CIF/NIF 12345678Z recuperadas")}));
    Error e;
    const RowList filas = o.datos->LeerLista(
        QStringLiteral("SELECT FEXPNUMORD, FEXPCODEXP, FEXPPARAJE, FEXPCODPRV, FEXPCODMUN, FEXPTIPEXP, FEXPCENUGM, "
                       "FEXPCOMLEC FROM D00EXP ORDER BY FEXPNUMORD"),
        e);
    // Two rows remain although the order numbers reach 3, so numbers may have gaps and cannot be
    // used as a count. The stored codes are national ones: ES, the province 03, the municipality
    // 001 and seven digits, as in ES 03 001 0000123, which agrees with the province and
    // municipality columns.
    ASSERT_EQ(filas.rowCount(), 2);
    // By farm name descending: ZARZAL, OTRA (the same code: left out, its number skipped), then the unnamed one.
    EXPECT_EQ(filas.rows()[0], (QVariantList{1, QStringLiteral("ES030010000001"), QStringLiteral("ZARZAL"),
                                             QStringLiteral("03"), QStringLiteral("001"), 2, 0.0, 0}));
    EXPECT_EQ(filas.rows()[1], (QVariantList{3, QStringLiteral("ES030010000123"), QString(), QStringLiteral("03"),
                                             QStringLiteral("001"), 4, 0.0, 0}));
    EXPECT_TRUE(o.prompter.errors.isEmpty());
}
