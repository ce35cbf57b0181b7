/*
 * Exercises the handling of an applicant's enclosures: reading SIGPAC data for a location, the
 * rule for the CAP and revision coefficients, copying a parcel from SIGPAC, deleting, and laying
 * out the grid row. The fixture supplies the application database, a SIGPAC database and a
 * prompter whose answers are set beforehand and whose messages are logged. Tests that change data
 * check the stored D00PCA rows as well as the return value, and clear the log where earlier
 * messages would blur the comparison.
 */
#include "applicants/recintos.h"
#include "registro_fixture.h"

using namespace Solicitantes;

namespace {

// Builds an enclosure in province 03, municipality 005 with use TA, so that a test states only
// what it varies. The defaults are a CAP of 100 and no revision coefficient.
Recinto recinto(int pol, qint64 par, int rec, double sup, double cap = 100, double autoev = 0)
{
    Recinto r;
    r.provincia = QStringLiteral("03");
    r.municipio = QStringLiteral("005");
    r.poligono = pol;
    r.parcela = par;
    r.recinto = rec;
    r.superficie = sup;
    r.cap = cap;
    r.coeficienteRevision = autoev;
    r.codigoUso = QStringLiteral("TA");
    return r;
}

const QString kCif = QStringLiteral("12345678Z");

}  // namespace

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class RecintosTab : public RegistroTest {};

TEST_F(RecintosTab, SigpacDataOfALocation)
{
    Error e;
    const DatosSigpac olivar = LeeDatosSigpac(*sigpac, datos, "03", "005", 2, 20, 1, e);
    ASSERT_FALSE(e);
    EXPECT_TRUE(olivar.encontrado);
    EXPECT_DOUBLE_EQ(olivar.superficie, 1.0);
    EXPECT_DOUBLE_EQ(olivar.supEle, 0.95);
    EXPECT_EQ(olivar.codUso, "OV");
    EXPECT_EQ(olivar.nombreUso, "OLIVAR");
    EXPECT_EQ(olivar.coeReg, 20);
    EXPECT_EQ(olivar.numAlm, 12);
    EXPECT_EQ(olivar.numPis, 3);
    EXPECT_EQ(olivar.numNog, 5);
    EXPECT_EQ(olivar.numCas, 2);

    // An enclosure without area shows nothing; a location SIGPAC lacks is not found.
    const DatosSigpac sinArea = LeeDatosSigpac(*sigpac, datos, "03", "005", 1, 10, 3, e);
    EXPECT_TRUE(sinArea.encontrado);
    EXPECT_EQ(sinArea.superficie, 0);
    EXPECT_TRUE(sinArea.codUso.isEmpty());
    // A location that SIGPAC lacks is a normal answer and not an error: encontrado is false and e
    // stays unset. Callers have to check both.
    EXPECT_FALSE(LeeDatosSigpac(*sigpac, datos, "03", "005", 9, 10, 1, e).encontrado);
    EXPECT_FALSE(e);
}

TEST_F(RecintosTab, CoefficientRule)
{
    using M = MomentoCoeficientes;
    // Each case starts from a CAP of 75, a revision coefficient of 40 and a SIGPAC CAP of 60. In
    // the expected results 75 and 40 therefore mean left as it was, and 60 means taken from
    // SIGPAC. The last two flags say whether each field can be edited.
    struct Caso {
        const char* provincia;
        const char* uso;
        bool alegacion;
        M momento;
        double cap, autoev;  // result
        bool capOn, autoevOn;
    } casos[] = {
        // In the region CAP follows SIGPAC (60) unless an allegation is presented.
        {"03", "TA", false, M::Sigpac, 60, 40, false, false},
        {"03", "TA", true, M::Sigpac, 75, 40, true, true},
        // Pasture uses take a revision coefficient, 100 when the enclosure box is left.
        {"03", "PS", false, M::SalirRecinto, 60, 100, false, true},
        // Other uses lose it when the allegation is withdrawn.
        {"03", "TA", false, M::ClickAlegacion, 60, 0, false, false},
        // Showing a stored enclosure changes no value.
        {"03", "TA", false, M::Mostrar, 75, 40, false, false},
        // Outside the region both are free, and emptied when the enclosure box is left.
        {"52", "TA", false, M::Sigpac, 75, 40, true, true},
        {"52", "TA", false, M::SalirRecinto, 0, 0, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.provincia) + " " + c.uso + " " + std::to_string(static_cast<int>(c.momento)));
        const Coeficientes r = ReglaCoeficientes(QString::fromLatin1(c.provincia), QString::fromLatin1(c.uso),
                                                 c.alegacion, 75, 40, 60, c.momento);
        EXPECT_EQ(r.cap, c.cap);
        EXPECT_EQ(r.autoev, c.autoev);
        EXPECT_EQ(r.capHabilitado, c.capOn);
        EXPECT_EQ(r.autoevHabilitado, c.autoevOn);
        // The declared CAP has to follow from the coefficients after the rule has changed them,
        // not from the 75 and 40 passed in.
        EXPECT_DOUBLE_EQ(r.capDeclarado, CapDeclarado(c.cap, c.autoev));
    }
    EXPECT_DOUBLE_EQ(CapDeclarado(75, 55), 41);  // 0.4125 rounded to 0.41
    EXPECT_DOUBLE_EQ(CapDeclarado(75, 100), 75);
}

TEST_F(RecintosTab, CopyOfAWholeParcelFromSigpac)
{
    // Enclosure number 0 asks for the whole parcel, here parcel 10 of polygon 1.
    Recinto parcela = recinto(1, 10, 0, 0);
    p.answers = {Answer::No};
    Error e;
    // The result is the number of enclosures stored, so a refusal gives 0 and leaves the table
    // empty.
    EXPECT_EQ(RecuperarRecintos(datos, p, sigpac.get(), kCif, parcela, e), 0);
    EXPECT_EQ(p.texts(), QStringList{"¿Desea recuperar todos los recintos de la parcela?"});
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00PCA"), 0);

    p.answers = {Answer::Yes};
    EXPECT_EQ(RecuperarRecintos(datos, p, sigpac.get(), kCif, parcela, e), 2);  // enclosure 3 has no area
    ASSERT_FALSE(e);
    // Each group reads enclosure, order number, area, CAP, revision coefficient and use. Order
    // numbers start at 1, and the pasture enclosure (PS) gets a revision coefficient of 100 while
    // the TA one gets 0. The inner query sorts the rows because group_concat promises no order by
    // itself.
    EXPECT_EQ(t.scalar("SELECT group_concat(FPCARECINT || ':' || FPCANUMORD || ':' || FPCASUPCAT || ':' || FPCACAP || "
                       "':' || FPCACOEAUT || ':' || FPCACODUSO, ' ') FROM (SELECT * FROM D00PCA ORDER BY FPCARECINT)")
                  .toString(),
              "1:1:2.35:100:0:TA 2:2:1.5:60:100:PS");

    // A parcel that already has an enclosure of the applicant is left alone; so is any parcel without SIGPAC.
    p.log.clear();
    EXPECT_EQ(RecuperarRecintos(datos, p, sigpac.get(), kCif, parcela, e), 0);
    // Another parcel is used here, so the absent SIGPAC database is what stops the copy and not
    // the enclosures stored above.
    EXPECT_EQ(RecuperarRecintos(datos, p, nullptr, kCif, recinto(2, 20, 0, 0), e), 0);
    EXPECT_TRUE(p.log.isEmpty());
}

TEST_F(RecintosTab, DeleteRefusedWhileDeclared)
{
    solicitante(kCif, "PÉREZ");
    Recinto uno = recinto(1, 10, 1, 2), dos = recinto(1, 10, 2, 1.5);
    ASSERT_TRUE(GuardarRecinto(datos, p, kCif, uno, nullptr).guardado);
    ASSERT_TRUE(GuardarRecinto(datos, p, kCif, dos, nullptr).guardado);
    // Application 2 declares only enclosure 1, which leaves enclosure 2 free to be deleted.
    solicitud(kCif, 2, 0);
    lineaDeclaracion(kCif, 2, 1, "03", "005", 1, 10, 1, 2);
    // Messages from the saves above are dropped, so that the log holds only what the deletion
    // says.
    p.log.clear();

    Error e;
    EXPECT_FALSE(BorrarRecinto(datos, p, kCif, recinto(1, 10, 1, 0), e));
    EXPECT_EQ(p.texts(), QStringList{"No se puede borrar la parcela catastral porque interviene en la declaración de "
                                     "superficies de la solicitud nº 2"});
    EXPECT_EQ(p.log.first().icon, Icon::Critical);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00PCA"), 2);

    // The area passed is 0 although 1.5 was stored: the enclosure is found by its location, and
    // its other values need not match.
    EXPECT_TRUE(BorrarRecinto(datos, p, kCif, recinto(1, 10, 2, 0), e));
    EXPECT_FALSE(e);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00PCA"), 1);
}

TEST_F(RecintosTab, GridRowOfASavedEnclosure)
{
    Recinto r = recinto(1, 10, 2, 1.5, 60, 100);
    r.alegacion = true;
    r.castanos = 3;
    Error e;
    const QString comarca = ComarcaCatastral(datos, "03", "005", e);
    EXPECT_EQ(comarca, "LLANOS DE ALTAVERA");
    const QVariantList fila = FilaRecinto(r, 7, "VILLANUEVA DE ALTAVERA", "ALTAVERA", comarca);
    // The grid reads the row by position, so a column added or moved in FilaRecinto shifts all the
    // later ones. The positions checked include the order number at 0, the enclosure at 5, the
    // area at 6, the allegation as 1 at 15 and the chestnut trees at 16.
    ASSERT_EQ(fila.size(), 19);
    EXPECT_EQ(fila.at(0).toInt(), 7);
    EXPECT_EQ(fila.at(5).toInt(), 2);
    EXPECT_EQ(fila.at(6).toDouble(), 1.5);
    EXPECT_EQ(fila.at(9).toString(), "005");
    EXPECT_EQ(fila.at(15).toInt(), 1);
    EXPECT_EQ(fila.at(16).toInt(), 3);
    EXPECT_EQ(fila.at(17).toDouble(), 60);
}
