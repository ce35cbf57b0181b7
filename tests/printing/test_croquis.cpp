/*
 * Tests which parcels of an application need a plan, and how the marks on those plans are saved
 * and read back. A test creates an application, registers enclosures and stores parcels with sown
 * areas, then calls croquis, which loads the application and runs CalculaCroquis. The result is
 * compared as short text, where "N 1-2" means mark N, form 1, parcel 2, and an empty text means no
 * plan. Areas are measured against the registered enclosures until abreSigpac supplies a SIGPAC
 * database, which then takes precedence for the enclosures it holds.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "applications/importa_delimitador.h"
#include "printing/croquis.h"
#include "printing/paginas_fixture.h"
#include "shell/db/cclasedatosdao.h"
#include "support/fichero_rec.h"

using Impresion::Croquis;

namespace {

// Plans of applications of kPersona; crop 020 (dry peas, letters A and O, no variety) by default.
class PlanCroquis : public PaginasFixture {
protected:
    const QString cif = OficinaImpresion::kPersona;
    // Null until abreSigpac is called. croquis passes the raw pointer on, and a null one makes the
    // calculation use the registered areas.
    std::shared_ptr<cClaseDatosDAO> sigpac;

    static Parcela guisantes(const QString& lineas = QStringLiteral("A"))
    {
        Parcela p;
        p.producto = QStringLiteral("020");
        p.lineas = lineas;
        return p;
    }
    QList<Croquis> croquis(int sol)
    {
        // The application is loaded into the data object before the calculation, and loaded afresh
        // on each call, so parcels saved since the last call are taken into account.
        EXPECT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, sol));
        QList<Croquis> l;
        const Error e = Impresion::CalculaCroquis(datos, sigpac.get(), prompter, cif, sol, l);
        EXPECT_FALSE(e) << e.description.toStdString();
        return l;
    }
    // Joins the plans in the order they were returned, so the tests check the order as well as the
    // content.
    static QString texto(const QList<Croquis>& l)
    {
        QStringList t;
        for (const Croquis& c : l) t << QStringLiteral("%1 %2-%3").arg(c.marca).arg(c.impreso).arg(c.parcela);
        return t.join(QLatin1Char(','));
    }
    // The campaign's SIGPAC enclosures of polygon 1 of the applicant's municipality: (parcel, enclosure, hundredths).
    void abreSigpac(const QList<std::tuple<int, int, int>>& recintos)
    {
        const QString ruta = QDir(o.t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        // The earlier connection is dropped before the file is deleted, as a test may call this
        // helper more than once with different areas. It also means that sigpac stays null if an
        // assertion further down leaves the helper early.
        sigpac.reset();
        QFile::remove(ruta);
        {
            // The inner block closes the writing connection before the finished file is opened
            // again for the calculation.
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
            ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, "
                                                "FSIGPARCE INTEGER, FSIGRECINT INTEGER, FSIGCODUSO TEXT, FSIGSUPTOT "
                                                "INTEGER)")));
            for (const auto& [parcela, recinto, superficie] : recintos)
                ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO SigPac2013 VALUES ('03005', 1, ?, ?, 'TA', ?)"),
                                     {parcela, recinto, superficie}));
        }
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, db));
        sigpac = std::make_shared<cClaseDatosDAO>();
        sigpac->Conexion(std::move(db));
    }
};

}  // namespace

TEST_F(PlanCroquis, AParcelThatDoesNotCoverItsEnclosuresNeedsAPlan)
{
    struct Caso {
        const char* nombre;
        Parcela p;
        double sembrada;
        // With 120 here and 1 ha sown, the parcel falls 0.20 ha short of the enclosure, although
        // it covers the registered area completely.
        int sigpac;  // the enclosure's SIGPAC area in hundredths; its registered area is 1 ha
        bool plan;
    };
    Parcela forestacion = guisantes(QStringLiteral("Q"));
    forestacion.impreso = 5;
    forestacion.producto = QStringLiteral("400");
    forestacion.variedad = QStringLiteral("001");
    // The four exceptions below (afforestation, common pasture, share-cropping, aid letter R) are
    // given a SIGPAC area of 120, which would call for a plan by area alone. Their empty result
    // therefore comes from the exception itself.
    Parcela comunal = guisantes(QStringLiteral("O"));
    comunal.pastosComun = true;
    comunal.producto = QStringLiteral("059");
    comunal.variedad = QStringLiteral("000");
    Parcela aparceria = guisantes();
    aparceria.aparce = true;
    Parcela conR = guisantes();
    conR.producto = QStringLiteral("101");
    conR.lineas = QStringLiteral("R");
    // Copied from conR, so the measure is the one difference between the two cases: it takes the
    // exception for letter R away and the plan is needed again.
    Parcela conMedida = conR;
    conMedida.medida1 = QStringLiteral("12");
    const QList<Caso> casos{{"whole enclosure", guisantes(), 1, 100, false},
                            {"part of it", guisantes(), 0.6, 100, true},
                            {"SIGPAC's area larger", guisantes(), 1, 120, true},
                            {"afforestation", forestacion, 1, 120, false},
                            {"common pasture", comunal, 1, 120, false},
                            {"share-cropped", aparceria, 1, 120, false},
                            {"aid letter R", conR, 1, 120, false},
                            {"aid letter R with a measure", conMedida, 1, 120, true}};
    // Case k uses parcel 800 + k, and its enclosure must be in the SIGPAC file before the loop
    // starts. Own enclosures and own applications keep the sown areas of one case out of the next.
    QList<std::tuple<int, int, int>> recintos;
    for (int k = 0; k < casos.size(); ++k) recintos.append({800 + k, 1, casos[k].sigpac});
    abreSigpac(recintos);
    for (int k = 0; k < casos.size(); ++k) {
        const Caso& c = casos[k];
        SCOPED_TRACE(c.nombre);
        const int sol = nueva(cif, {"FDECPUNICO", "FDECFOR1", "FDECSOLAMB", "FDECSOLS12"});
        recinto(cif, 800 + k, 1);
        ASSERT_TRUE(parcela(cif, sol, c.p, {Linea{800 + k, 1, c.sembrada}}));
        EXPECT_EQ(texto(croquis(sol)), c.plan ? QStringLiteral("N %1-1").arg(c.p.impreso) : QString());
    }
}

TEST_F(PlanCroquis, AnEnclosureSplitUnderOneCombinationOfAidLettersIsComplete)
{
    // The two parcels sow 0.6 and 0.4 ha, together the full hectare. With letter A on both, the
    // sum counts as complete and no plan is needed. With A and O, each combination is summed
    // alone, neither reaches 1 ha, and both parcels need a plan.
    for (const bool mismas : {true, false}) {
        SCOPED_TRACE(mismas);
        const int sol = nueva(cif, {"FDECPUNICO"});
        const qint64 sig = mismas ? 810 : 811;
        recinto(cif, sig, 1);
        ASSERT_TRUE(parcela(cif, sol, guisantes(QStringLiteral("A")), {Linea{sig, 1, 0.6}}));
        ASSERT_TRUE(
            parcela(cif, sol, guisantes(mismas ? QStringLiteral("A") : QStringLiteral("O")), {Linea{sig, 1, 0.4}}));
        EXPECT_EQ(texto(croquis(sol)), mismas ? QString() : QStringLiteral("N 1-1,N 1-2"));
    }
}

TEST_F(PlanCroquis, SigpacAreasDecideWhenSigpacIsGivenAndRegisteredOnesWithout)
{
    const int sol = nueva(cif, {"FDECPUNICO"});
    recinto(cif, 820, 1);
    recinto(cif, 820, 2);
    // Parcel 1 sows 0.6 ha of enclosure 1 and parcel 2 sows 1 ha of enclosure 2, so the source of
    // the areas decides which of them falls short.
    ASSERT_TRUE(parcela(cif, sol, guisantes(), {Linea{820, 1, 0.6}}));
    ASSERT_TRUE(parcela(cif, sol, guisantes(), {Linea{820, 2, 1}}));
    // Registered areas: 1 ha each; SIGPAC's: 0.60 and 1.25 ha.
    EXPECT_EQ(texto(croquis(sol)), QStringLiteral("N 1-1"));
    // The result flips: 0.6 ha now fills an enclosure of 0.60 ha, while 1 ha no longer fills one
    // of 1.25 ha.
    abreSigpac({{820, 1, 60}, {820, 2, 125}});
    EXPECT_EQ(texto(croquis(sol)), QStringLiteral("N 1-2"));
    // An enclosure SIGPAC does not hold keeps its registered area.
    abreSigpac({{820, 2, 100}});
    EXPECT_EQ(texto(croquis(sol)), QStringLiteral("N 1-1"));
}

TEST_F(PlanCroquis, AnUnchangedDelimiterApplicationNeedsPlansOnlyWhenItsAfforestationWasDelimitedAlone)
{
    // The delimiter's declaration of part of an enclosure.
    recinto(cif, 20, 1);
    const int delimitada = nueva(cif, {"FDECPUNICO"});
    // One S or N per aid line, 16 in all, with the first one set. The record below declares 60
    // hundredths, so by area this parcel would need a plan.
    FixedRecord::Values a{{QStringLiteral("LINEAS"), QStringLiteral("S") + QString(15, QLatin1Char('N'))}};
    const QString ruta = FicheroRec::escribe(
        o.t.folder(), cif,
        FicheroRec::conCabecera(cif, {FicheroRec::rec(1, 1, QStringLiteral("020"), QStringLiteral("..."), 60, a)}));
    ASSERT_TRUE(Solicitudes::ImportaDelimitador(datos, prompter, nullptr, nullptr, ruta, o.t.folder(), cif, delimitada))
        << textos();
    // The import leaves its own entries in the prompter's log; clearing them keeps later output to
    // what follows.
    prompter.log.clear();
    EXPECT_EQ(texto(croquis(delimitada)), QString());
    // Changed after its import, it does.
    recinto(cif, 21, 1);
    // Saving a parcel in an imported application asks for confirmation, so the answer is queued
    // first. The new parcel covers its enclosure; the plan that appears is for the imported one,
    // which loses its exemption once the application has changed.
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(parcela(cif, delimitada, guisantes(), {Linea{21, 1, 1}}));
    EXPECT_EQ(texto(croquis(delimitada)), QStringLiteral("N 1-1"));

    // Only the afforestation delimited: the other parcels need their plans.
    const int forestal = nueva(cif, {"FDECPUNICO", "FDECFOR1"});
    recinto(cif, 22, 1);
    ASSERT_TRUE(parcela(cif, forestal, guisantes(), {Linea{22, 1, 0.5}}));
    // Here the ninth of the 16 flags is set, and the record points to parcel 23, apart from the
    // half-sown parcel 22 stored above.
    FixedRecord::Values q{
        {QStringLiteral("LINEAS"), QString(8, QLatin1Char('N')) + QStringLiteral("S") + QString(7, QLatin1Char('N'))},
        {QStringLiteral("PARCELASIG"), 23}};
    const QString soloForestal = FicheroRec::escribe(
        o.t.folder(), cif,
        FicheroRec::conCabecera(cif, {FicheroRec::rec(5, 1, QStringLiteral("400"), QStringLiteral("001"), 100, q)},
                                true));
    ASSERT_TRUE(
        Solicitudes::ImportaDelimitador(datos, prompter, nullptr, nullptr, soloForestal, o.t.folder(), cif, forestal))
        << textos();
    prompter.log.clear();
    // The two checks after this read the application loaded in the data object, so it has to be
    // loaded first. They establish that it is an unchanged delimiter application, which leaves the
    // afforestation-only import as the reason why parcel 1 still needs its plan.
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, forestal));
    ASSERT_TRUE(Impresion::EsSolicitudDelimitador(datos, prompter));
    ASSERT_FALSE(Impresion::CambioEnSolicitudDelimitador(datos, prompter));
    EXPECT_EQ(texto(croquis(forestal)), QStringLiteral("N 1-1"));
}

TEST_F(PlanCroquis, SavedMarksAreShownAgainAndNewPlansStartAtN)
{
    const int sol = nueva(cif, {"FDECPUNICO"});
    // Three enclosures but two parcels at first; the third is sown later, so that a new plan joins
    // plans that already have saved marks.
    for (int i = 1; i <= 3; ++i) recinto(cif, 830, i);
    for (int i = 1; i <= 2; ++i) ASSERT_TRUE(parcela(cif, sol, guisantes(), {Linea{830, i, 0.5}}));
    QList<Croquis> l = croquis(sol);
    ASSERT_EQ(l.size(), 2);
    l[0].marca = QStringLiteral("E");
    l[1].marca = QStringLiteral("S");
    ASSERT_FALSE(Impresion::GuardaCroquis(datos, cif, sol, l));
    // S is the mark that counts as presented: this list holds E and S and gives true, while the
    // list of E and N further down gives false.
    EXPECT_TRUE(Impresion::HayCroquisPresentado(l));
    ASSERT_TRUE(parcela(cif, sol, guisantes(), {Linea{830, 3, 0.5}}));
    // The calculation starts from the areas again but takes over the marks saved for parcels 1 and
    // 2; parcel 3 has none saved and gets N.
    EXPECT_EQ(texto(croquis(sol)), QStringLiteral("E 1-1,S 1-2,N 1-3"));
    EXPECT_FALSE(Impresion::HayCroquisPresentado({{QStringLiteral("E"), 1, 1}, {QStringLiteral("N"), 1, 3}}));
    // The rewrite leaves exactly the listed plans.
    ASSERT_FALSE(Impresion::GuardaCroquis(datos, cif, sol, {{QStringLiteral("N"), 1, 3}}));
    // An entry is the parcel number followed by its mark. Had the rewrite merely added or updated
    // rows, 1E and 2S would still be in the result beside 3N.
    EXPECT_EQ(
        o.t.scalar(QStringLiteral("SELECT group_concat(FCLCNUMPA || FCLCMARCA) FROM D00CLC WHERE FCLCCIFNIF = ? AND "
                                  "FCLCCODSOL = ?"),
                   {cif, sol})
            .toString(),
        QStringLiteral("3N"));
}

TEST_F(PlanCroquis, EnclosureSumsAreTheFirstRowsOfTheCatalogueQuery)
{
    const int sol = nueva(cif, {"FDECPUNICO"});
    recinto(cif, 840, 1);
    // Letter O adds up to 0.3 + 0.4 = 0.7 ha and letter A to 0.2 ha, so the same enclosure has two
    // sums and the lookup has to settle on one of them.
    ASSERT_TRUE(parcela(cif, sol, guisantes(QStringLiteral("O")), {Linea{840, 1, 0.3}}));
    ASSERT_TRUE(parcela(cif, sol, guisantes(QStringLiteral("A")), {Linea{840, 1, 0.2}}));
    ASSERT_TRUE(parcela(cif, sol, guisantes(QStringLiteral("O")), {Linea{840, 1, 0.4}}));
    Impresion::SumasRecintos sumas;
    // Reads the sums of the whole application at once; busca then answers for a single enclosure,
    // where the catalogue query has to be run with its seven parameters each time.
    ASSERT_FALSE(sumas.Lee(datos, cif, sol));
    for (const auto& [prv, mun, pol, par, rec] : {std::tuple{"03", "005", 1, 840, 1}}) {
        datos.ParamQuery(QStringLiteral("CIFNIF"), cif);
        datos.ParamQuery(QStringLiteral("Solicitud"), sol);
        datos.ParamQuery(QStringLiteral("Provincia"), QLatin1String(prv));
        datos.ParamQuery(QStringLiteral("Municipio"), QLatin1String(mun));
        datos.ParamQuery(QStringLiteral("Poligono"), pol);
        datos.ParamQuery(QStringLiteral("Parcela"), par);
        datos.ParamQuery(QStringLiteral("Recinto"), rec);
        Error e;
        const RowList q = datos.EjecutaQuery(QStringLiteral("[Suma Superficie Recinto]"), e);
        ASSERT_FALSE(e);
        // Two rows, one per combination of aid letters, confirm that there is a choice to make;
        // with one row the comparison below would prove little.
        ASSERT_EQ(q.rowCount(), 2);
        const Impresion::SumasRecintos::Suma* s = sumas.busca(QLatin1String(prv), QLatin1String(mun), pol, par, rec);
        // busca returns a pointer that is null when nothing is found, so it is checked before the
        // sum and the letters are read through it.
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(s->suma, Values::asNumber(q.value(0, q.columnIndex(QStringLiteral("Suma")))));
        EXPECT_EQ(s->lineasAyuda, Values::asText(q.value(0, q.columnIndex(QStringLiteral("FPAGLINAYU")))));
    }
    // No parcel sows enclosure 2, so it has no sum and the lookup gives null instead of a sum of
    // zero.
    EXPECT_FALSE(sumas.busca(QStringLiteral("03"), QStringLiteral("005"), 1, 840, 2));
}
