#include <gtest/gtest.h>

#include "applicants/fichas_solicitante.h"
#include "declaration/datos_forestacion.h"
#include "livestock/guardar_ganaderas.h"
#include "livestock/profesionales.h"
#include "livestock/recintos_pgr.h"
#include "printing/forms/formulario_bloques.h"
#include "printing/forms/rptsub.h"
#include "printing/forms/registro_formularios.h"
#include "printing/propiedades_formulario.h"
#include "shell/db/rowlist.h"
#include "shell/text/funciones_texto.h"
#include "schemes/autorizacion.h"
#include "schemes/icr.h"
#include "schemes/subrogacion_forestacion.h"
#include "printing/forms/rptayudas.h"
#include "validation/cuadro_asr.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

namespace {

// A valid NIF of eight digits and its letter.
QString nifBloques(int n)
{
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + QLatin1Char(letras[n % 23]);
}

QStringList llenosBloques(QStringList v)
{
    v.removeAll(QString());
    return v;
}

class FormulariosBloques : public ::testing::Test, public OficinaImpresion {
protected:
    Ganaderia::Solicitud s{kGanadero, 1, kHoy};
    QString comunidad = QStringLiteral("03");
    QString cebadero;  // the community fattening unit's CIF
    int lineasPgr = 0;

    static QString codigoExp(int n) { return QStringLiteral("ES03001%1").arg(n, 7, 10, QLatin1Char('0')); }

    // A holding of the livestock applicant, as the applicant window saves it, and its line on the application's
    // premium form, as the livestock window saves it.
    void explotacionPgr(int n, int tipo)
    {
        Solicitantes::Explotacion x;
        x.codigo = codigoExp(n);
        x.paraje = QStringLiteral("PARAJE %1").arg(n);
        x.provincia = QStringLiteral("03");
        x.municipio = QStringLiteral("001");
        x.superficie = 10;
        x.tipo = tipo;
        const Solicitantes::ResultadoFicha r = Solicitantes::GuardarExplotacion(datos, prompter, kGanadero, x);
        ASSERT_TRUE(r.guardado) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        const Ganaderia::Formulario cab{{QStringLiteral("FPGRCODCAU"), comunidad},
                                        {QStringLiteral("FPGRCEBCIF"), cebadero}};
        ++lineasPgr;
        const Ganaderia::Guardado g =
            Ganaderia::GuardaPGR(datos, prompter, s, cab, true, lineasPgr == 1, lineasPgr,
                                 Ganaderia::LineaPGR{x.codigo, int(r.orden), lineasPgr}, true);
        ASSERT_TRUE(g.ok) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    void explotaciones(int desde, int n, int tipo)
    {
        for (int i = 0; i < n; ++i) explotacionPgr(desde + i, tipo);
    }
    void socios(int n)
    {
        QStringList l;
        for (int i = 1; i <= n; ++i) l << nifBloques(50000000 + i);
        ASSERT_TRUE(Ganaderia::GuardaProfesionales(datos, prompter, kGanadero, 1, l, kHoy).guardado);
    }
    // n enclosures of pasture parcels (five lines a parcel), all assigned to the holding; the first of area primera.
    void recintosPgr(const QString& codExp, int n, double primera = 1)
    {
        for (int p = 0; p * 5 < n; ++p) {
            QList<LineaParcela> lineas;
            for (int i = p * 5; i < std::min(n, p * 5 + 5); ++i) {
                const double usada = i == 0 ? primera : 1;
                lineas << LineaParcela{recinto(9, 100 + p, i + 1, usada + 1), usada};
            }
            ASSERT_TRUE(
                guardaParcela(kGanadero, 1, 1, p + 1, QStringLiteral("101"), QString(), lineas, QStringLiteral("R")));
        }
        Error e;
        std::vector<Ganaderia::RecintoPGR> filas = Ganaderia::RecintosDeExplotacion(datos, kGanadero, 1, codExp, e);
        ASSERT_FALSE(e);
        ASSERT_EQ(int(filas.size()), n);
        for (Ganaderia::RecintoPGR& r : filas) r.marcado = true;
        ASSERT_TRUE(Ganaderia::GuardaRecintos(datos, prompter, kGanadero, 1, codExp, filas, kHoy).guardado);
    }
    ReportDocument impreso(const char* informe, int paginasPgr)
    {
        paginas(kGanadero, 1, {{QStringLiteral("FIMPNPGR"), paginasPgr}});
        return FormularioImpreso(datos, QLatin1String(informe), kGanadero, 1, true);
    }
};

}  // namespace

TEST(PaginasBloques, PagesOfALengthAtSoManyAPage)
{
    EXPECT_EQ(PaginasDe(0, 5), 0);
    EXPECT_EQ(PaginasDe(5, 5), 1);
    EXPECT_EQ(PaginasDe(6, 5), 2);
    EXPECT_EQ(PaginasDe(21, 20), 2);
}

TEST_F(FormulariosBloques, PgrFullSheetOfFiveFiveAndFourWithMixedHoldingsInBothLists)
{
    explotaciones(100, 5, 3);
    socios(4);
    const ReportDocument doc = impreso("rptPGR", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("PGR-Anverso"));
    const QStringList codigos = doc.values(1, QStringLiteral("txtExpCodExp"));
    ASSERT_EQ(codigos.size(), 10);
    for (int i = 0; i < 5; ++i) {
        const QString c = QStringLiteral("E  S  0  3  0  0  1  0  0  0  0  1  0  %1").arg(i);
        EXPECT_EQ(codigos[i], c) << "bovine " << i;
        EXPECT_EQ(codigos[i + 5], c) << "sheep and goat " << i;
    }
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpCodPrv")), QStringList(10, QStringLiteral("0    3")));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpCodMun")), QStringList(10, QStringLiteral("0    0    1")));
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("txtMunNombre"))).size(), 10);
    const QStringList dni = doc.values(1, QStringLiteral("txtProDNI"));
    ASSERT_EQ(dni.size(), 4);
    EXPECT_EQ(llenosBloques(dni).size(), 4);
    EXPECT_EQ(dni[0], QStringLiteral("5    0    0    0    0    0    0    1"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtProNif"))[0], nifBloques(50000001).right(1));
    // One heading per kind on the sheet, one community line.
    EXPECT_EQ(doc.values(1, QStringLiteral("lblOvinoCaprino")).size(), 1);
    EXPECT_EQ(doc.values(1, QStringLiteral("lblDeclara")).size(), 1);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCCAA")), QStringList{QStringLiteral("03 - BALDESCA")});
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
    const QString texto = TextoPdf(doc, QStringLiteral("rptPGR"));
    EXPECT_TRUE(texto.contains(QStringLiteral("DATOS RESUMEN DE GANADERÍA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("03 - BALDESCA")));
}

TEST_F(FormulariosBloques, PgrThreeBovineAndSixPartnersTwoSheetsWithHeadingsAndCommunityOnEach)
{
    explotaciones(200, 3, 1);
    socios(6);
    const ReportDocument doc = impreso("rptPGR", 2);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString n;
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("txtExpCodExp"))).size(), 3);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpCodExp")).size(), 10);
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("txtProDNI"))).size(), 4);
    EXPECT_EQ(llenosBloques(doc.values(2, QStringLiteral("txtExpCodExp"))), QStringList());
    EXPECT_EQ(doc.values(2, QStringLiteral("txtProDNI")).mid(2), (QStringList{n, n}));
    EXPECT_EQ(llenosBloques(doc.values(2, QStringLiteral("txtProDNI"))).size(), 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        EXPECT_EQ(doc.values(p, QStringLiteral("lblOvinoCaprino")).size(), 1);
        EXPECT_EQ(doc.values(p, QStringLiteral("lblDeclara")).size(), 1);
        EXPECT_EQ(doc.values(p, QStringLiteral("txtCCAA")), QStringList{QStringLiteral("03 - BALDESCA")});
        EXPECT_EQ(doc.value(p, QStringLiteral("txtSolNombre")), QStringLiteral("GARCÍA LÓPEZ LUIS"));
    }
}

TEST_F(FormulariosBloques, PgrCommunityWithoutANamePrintsAnEmptyLine)
{
    comunidad = QStringLiteral("99");
    explotaciones(300, 1, 1);
    const ReportDocument doc = impreso("rptPGR", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCCAA")), QStringList{QString()});
}

TEST_F(FormulariosBloques, PgrReverseOfTwentyOneEnclosuresTwoSheetsAgainstTheFrontsTotal)
{
    explotacionPgr(400, 1);
    recintosPgr(codigoExp(400), 21, 12.5);
    const ReportDocument doc = impreso("rptPGRRev", 2);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.title, QStringLiteral("PGR-Reverso"));
    const QStringList sup = doc.values(1, QStringLiteral("fldSup"));
    ASSERT_EQ(sup.size(), 20);
    EXPECT_EQ(sup[0], QStringLiteral("12,5"));
    EXPECT_EQ(sup[1], QStringLiteral("1"));
    EXPECT_EQ(doc.values(1, QStringLiteral("fldOvi"))[0], codigoExp(400));
    EXPECT_EQ(doc.values(1, QStringLiteral("fldOviCap"))[0], QString());
    const QStringList segunda = doc.values(2, QStringLiteral("fldRec"));
    ASSERT_EQ(segunda.size(), 20);
    EXPECT_EQ(llenosBloques(segunda).size(), 1);
    EXPECT_EQ(segunda[0], QStringLiteral("21"));
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
    }
}

TEST_F(FormulariosBloques, PgrReverseWithoutEnclosuresStillCarriesItsDeclarations)
{
    cebadero = kEmpresa;
    explotacionPgr(450, 1);
    const ReportDocument doc = impreso("rptPGRRev", 1);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtCebCif")), QStringLiteral("B"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtCebDNI")), QStringLiteral("1    2    3    4    5    6    7    4"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("GARCÍA LÓPEZ LUIS"));
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("fldRec"))), QStringList());
}

TEST_F(FormulariosBloques, PgrEachSidePrintsTheSheetsItsOwnListsNeed)
{
    explotaciones(500, 2, 1);
    recintosPgr(codigoExp(500), 25);
    const ReportDocument anverso = impreso("rptPGR", 2);
    ASSERT_EQ(anverso.pageCount(), 1);
    EXPECT_EQ(anverso.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(anverso.value(1, QStringLiteral("txtTotImp")), QStringLiteral("2"));
    const ReportDocument reverso = impreso("rptPGRRev", 2);
    ASSERT_EQ(reverso.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(reverso.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(reverso.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
    }
    EXPECT_EQ(llenosBloques(reverso.values(2, QStringLiteral("fldRec"))).size(), 5);
    const QString texto = TextoPdf(reverso, QStringLiteral("rptPGRRev"));
    EXPECT_TRUE(texto.contains(QStringLiteral("2. RESPECTO AL IMPRESO PGR-ANVERSO."))) << texto.toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// SUB and SUB-FOR

namespace {

class FormulariosSubrogacion : public FormulariosBloques {
protected:
    // A previous holder of the company's agri-environment commitments, as the subrogation window saves it.
    void titular(const QString& nif, const QString& apellido, bool total)
    {
        Complementarias::DatosSubrogacion d;
        d.titular = {nif, apellido, QStringLiteral("RUIZ"), QStringLiteral("PEDRO")};
        d.marcas.insert(QStringLiteral("FTSUCVESUB"), true);
        d.marcas.insert(total ? Complementarias::kTotalTSU : Complementarias::kParcialTSU, true);
        QString campo;
        ASSERT_TRUE(Complementarias::GuardaSubrogacion(datos, prompter, kEmpresa, 1, QString(), d, campo).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    // n enclosures of one parcel under a subrogable measure, each with 0.5 ha taken over from the holder.
    void recintosSubrogados(int parcela, const QString& nif, int n)
    {
        QList<LineaParcela> lineas;
        QList<Subrogada> subrogadas;
        for (int i = 1; i <= n; ++i) {
            lineas << LineaParcela{recinto(7, parcela, i, 2), 1.5};
            subrogadas << Subrogada{nif, 0.5};
        }
        ASSERT_TRUE(guardaParcela(kEmpresa, 1, 1, parcela, QStringLiteral("101"), QString(), lineas, QString(),
                                  QStringLiteral("21"), subrogadas));
    }
    // A species line of sub-measure 4 with UGM taken over from the holder, as the livestock window saves it.
    void especieSubrogada(const QString& nif, double ugm)
    {
        const QVariantMap celdas{{QStringLiteral("Especie"), QStringLiteral("BOVINO")},
                                 {QStringLiteral("CodEsp"), QStringLiteral("01")},
                                 {QStringLiteral("UGMSUB"), ugm},
                                 {QStringLiteral("NifSub"), nif}};
        const Ganaderia::Solicitud sol{kEmpresa, 1, kHoy};
        ASSERT_TRUE(Ganaderia::GuardaLinea(datos, prompter, sol, Ganaderia::kSubrogSM4, celdas, true, false).ok)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    ReportDocument sub(int total)
    {
        paginas(kEmpresa, 1, {{QStringLiteral("FIMPNSUB"), total}});
        return FormularioImpreso(datos, QStringLiteral("rptSUB"), kEmpresa, 1, true);
    }

    // A previous holder of afforestation commitments with a file, as the afforestation subrogation window saves
    // it, and n parcels of that file, as the parcel's afforestation dialog adds them.
    void expediente(const QString& nif, const QString& exp, int n, int primera = 1)
    {
        Complementarias::DatosForestacion d;
        Error e;
        if (!Complementarias::LeeForestacion(datos, kEmpresa, 1, nif, exp, d, e)) {
            d.titular = {nif, QStringLiteral("SANZ"), QStringLiteral("GIL"), QStringLiteral("ROSA")};
            d.expediente = exp;
            d.motivo = QStringLiteral("02");
            d.detalle = QStringLiteral("04");
            d.marcas.insert(Complementarias::kParcialTSF, true);
            d.marcas.insert(QStringLiteral("FTSFTESDEC"), true);
            QString campo;
            ASSERT_TRUE(Complementarias::GuardaForestacion(datos, prompter, kEmpresa, 1, QString(), QString(), d, campo)
                            .guardado)
                << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        }
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(
                Declaracion::AgregaSubrogacion(datos, prompter, {kEmpresa, 1, 4, primera + i}, {nif, exp, 1.25}))
                << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    ReportDocument subFor(int total, bool borrador = true)
    {
        paginas(kEmpresa, 1, {{QStringLiteral("FIMPNSFO"), total}});
        if (!borrador) cierra(kEmpresa, 1, 427, QStringLiteral("1320"));
        return FormularioImpreso(datos, QStringLiteral("rptSUBFOR"), kEmpresa, 1, borrador);
    }
};

}  // namespace

TEST(SuperficieSubrogada, ZeroPrintsAnEmptyBoxElseTwoDecimals)
{
    EXPECT_EQ(rptSUB::SuperficieSubrogada(0), QString());
    EXPECT_EQ(rptSUB::SuperficieSubrogada(QVariant()), QString());
    EXPECT_EQ(rptSUB::SuperficieSubrogada(12.5), QStringLiteral("12,50"));
}

TEST_F(FormulariosSubrogacion, SubHolderOfSixEnclosuresAndOneSpeciesLineTwoSheetsWithItsFootOnBoth)
{
    const QString nif = nifBloques(60000001);
    titular(nif, QStringLiteral("TORRES"), true);
    recintosSubrogados(1, nif, 6);
    especieSubrogada(nif, 2.5);
    const ReportDocument doc = sub(2);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString n;
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPACRECINT")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPAGSupSub")), QStringList(4, QStringLiteral("0,50")));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPAGAmb1")), QStringList(4, QStringLiteral("21")));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtRAZNomRaz")), (QStringList{n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtESPNomEsp")), (QStringList{"BOVINO", n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtESPUGMSub")), (QStringList{"2,50", n, n, n}));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtPACRECINT")), (QStringList{"5", "6", n, n}));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtRAZNomRaz")), (QStringList{n, n}));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtESPNomEsp")), (QStringList{n, n, n, n}));
    for (int p = 1; p <= 2; ++p) {
        // One heading per livestock kind.
        EXPECT_EQ(doc.values(p, QStringLiteral("lblCambioTitular")).size(), 2);
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTSUNomSub")), QStringLiteral("TORRES RUIZ PEDRO"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTSUNifSub")), nif.right(1));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTSUCveSub")), QStringLiteral("X"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtSubTot")), QStringLiteral("X"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
    }
    TextoPdf(doc, QStringLiteral("rptSUB"));
}

TEST_F(FormulariosSubrogacion, SubTwoHoldersTwoSheetsEachWithItsOwnFootAndMarkAndNoThird)
{
    const QString a = nifBloques(60000002), b = nifBloques(60000003);
    titular(a, QStringLiteral("ALONSO"), true);
    titular(b, QStringLiteral("BLANCO"), false);
    recintosSubrogados(1, a, 1);
    recintosSubrogados(2, b, 1);
    const ReportDocument doc = sub(2);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTSUNomSub")), QStringLiteral("ALONSO RUIZ PEDRO"));
    EXPECT_EQ(doc.value(2, QStringLiteral("txtTSUNomSub")), QStringLiteral("BLANCO RUIZ PEDRO"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPAgNumPA"))[0], QStringLiteral("1"));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtPAgNumPA"))[0], QStringLiteral("2"));
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("txtPAgNumPA"))).size(), 1);
    EXPECT_EQ(llenosBloques(doc.values(2, QStringLiteral("txtPAgNumPA"))).size(), 1);
    // The total or partial mark is each sheet's holder's.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSubTot")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSubPar")), QString());
    EXPECT_EQ(doc.value(2, QStringLiteral("txtSubTot")), QString());
    EXPECT_EQ(doc.value(2, QStringLiteral("txtSubPar")), QStringLiteral("X"));
}

TEST_F(FormulariosSubrogacion, SubForFiveParcelsOfOneFileOneSheet)
{
    const QString nif = nifBloques(70000001);
    expediente(nif, QStringLiteral("FOR-12"), 5);
    const ReportDocument doc = subFor(1, false);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("SUB-FOR"));
    const QString n;
    // Line 1: four parcels; line 2: one and three empty slots; lines 3 and 4 empty.
    EXPECT_EQ(doc.values(1, QStringLiteral("NumPar1")), (QStringList{"1", "5", n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("NumPar2")), (QStringList{"2", n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("NumPar4")), (QStringList{"4", n, n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("SupSub1"))[0], QStringLiteral("1,25"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtExpFor")), QStringLiteral("FOR-12"));
    // The reason and detail codes print their last character.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtMotSub")), QStringLiteral("2"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDetMot")), QStringLiteral("4"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNombreTit")), QStringLiteral("ROSA SANZ GIL"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTSUTesDec")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSubPar")), QStringLiteral("X"));
    // The control-code box, the file-number boxes and the date line, as on every form.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("00427/1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("9 0 2 1 0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieDia")), QStringLiteral("15"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMes")), QStringLiteral("ABRIL"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    TextoPdf(doc, QStringLiteral("rptSUBFOR"));
}

TEST_F(FormulariosSubrogacion, SubForTwoFilesOfOneHolderOnSeparateSheets)
{
    const QString nif = nifBloques(70000002);
    expediente(nif, QStringLiteral("12"), 1, 1);
    expediente(nif, QStringLiteral("123"), 2, 11);
    const ReportDocument doc = subFor(2);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList expedientes{doc.value(1, QStringLiteral("txtExpFor")), doc.value(2, QStringLiteral("txtExpFor"))};
    EXPECT_EQ(expedientes, (QStringList{QStringLiteral("12"), QStringLiteral("123")}));
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("NumPar1"))).size(), 1);
    EXPECT_EQ(llenosBloques(doc.values(2, QStringLiteral("NumPar1"))).size(), 1);
    EXPECT_EQ(llenosBloques(doc.values(2, QStringLiteral("NumPar2"))).size(), 1);
}

TEST_F(FormulariosSubrogacion, SubForSeventeenParcelsOfOneFileTwoSheetsWithHeadAndFoot)
{
    const QString nif = nifBloques(70000003);
    expediente(nif, QStringLiteral("77"), 17);
    const ReportDocument doc = subFor(2);
    ASSERT_EQ(doc.pageCount(), 2);
    int parcelas[2] = {0, 0};
    for (int p = 1; p <= 2; ++p) {
        for (int i = 1; i <= 4; ++i)
            parcelas[p - 1] += int(llenosBloques(doc.values(p, QStringLiteral("NumPar%1").arg(i))).size());
        EXPECT_EQ(doc.value(p, QStringLiteral("txtExpFor")), QStringLiteral("77"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNombreTit")), QStringLiteral("ROSA SANZ GIL"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
    }
    EXPECT_EQ(parcelas[0], 16);
    EXPECT_EQ(parcelas[1], 1);
}

// ---------------------------------------------------------------------------------------------------------------
// VN, LAC, OVICAP and GAN-1698

namespace {

class FormulariosPrimas : public FormulariosBloques {
protected:
    // A single-row form of the livestock window, as it saves it.
    void formulario(Ganaderia::Pestana p, const Ganaderia::Formulario& f)
    {
        ASSERT_TRUE(Ganaderia::GuardaFormulario(datos, prompter, s, p, f, Ganaderia::MarcasGanaderas()).ok)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    void linea(Ganaderia::Pestana p, const QVariantMap& celdas)
    {
        ASSERT_TRUE(Ganaderia::GuardaLinea(datos, prompter, s, p, celdas, true, false).ok)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    void razas(int n)
    {
        for (int i = 0; i < n; ++i)
            linea(Ganaderia::kRazas, {{QStringLiteral("Especie"), QStringLiteral("BOVINO")},
                                      {QStringLiteral("CodEsp"), QStringLiteral("01")},
                                      {QStringLiteral("Raza"), QStringLiteral("MERIDANA")},
                                      {QStringLiteral("CodRaz"), QStringLiteral("001")},
                                      {QStringLiteral("CodExp"), codigoExp(600 + i)}});
    }
    void ecologicas(int n)
    {
        for (int i = 0; i < n; ++i)
            linea(Ganaderia::kSM4, {{QStringLiteral("Especie"), QStringLiteral("OVINO")},
                                    {QStringLiteral("CodEsp"), QStringLiteral("02")},
                                    {QStringLiteral("CodExp"), codigoExp(700 + i)}});
    }
    void apicultura(int n)
    {
        for (int i = 0; i < n; ++i)
            linea(Ganaderia::kSM1, {{QStringLiteral("Código Explotación"), codigoExp(800 + i)}});
    }
    ReportDocument impresoGan(const char* informe, int gana = 1)
    {
        paginas(kGanadero, 1, {{QStringLiteral("FIMPNGANA"), gana}});
        return FormularioImpreso(datos, QLatin1String(informe), kGanadero, 1, true);
    }
};

}  // namespace

TEST_F(FormulariosPrimas, VnWithoutMilkSoldMarksOnlyTheNoSaleBox)
{
    explotacionPgr(900, 1);
    formulario(Ganaderia::kVN, {{QStringLiteral("FVN0VENLEC"), false},
                                {QStringLiteral("FVN0NOUSAD"), true},
                                {QStringLiteral("FVN0DOCNOU"), true}});
    const ReportDocument doc = impresoGan("rptVN");
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVN0Venlec")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVN0Venlec2")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVN0VenDir")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVN0NoUsaD")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVn0DocNou")), QStringLiteral("X"));
    TextoPdf(doc, QStringLiteral("rptVN"));
}

TEST_F(FormulariosPrimas, VnWithoutItsRowStillPrintsItsHeadAndDateLine)
{
    const ReportDocument doc = impresoGan("rptVN");
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("GARCÍA LÓPEZ LUIS"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMes")), QStringLiteral("ABRIL"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVN0Venlec")), QString());
}

TEST_F(FormulariosPrimas, LacPrintsTheApplicantsMunicipalityWhateverPlaceTheCallerGave)
{
    formulario(Ganaderia::kLAC, {{QStringLiteral("FLACMAXDES"), true}, {QStringLiteral("FLACCEROFI"), true}});
    PropiedadesFormulario p;
    ASSERT_FALSE(LeePropiedadesFormulario(datos, kGanadero, 1, true, p));
    p.municipio = QStringLiteral("OTRO SITIO");
    std::unique_ptr<FormularioOficial> f = CreaFormulario(QStringLiteral("rptLAC"), datos);
    f->asigna(p);
    const ReportDocument doc = f->run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMun")), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtMaxAni1")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtMaxAni2")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPreCer")), QStringLiteral("X"));
    TextoPdf(doc, QStringLiteral("rptLAC"));
}

TEST_F(FormulariosPrimas, LacAndOvicapWithoutTheirRowPrintOnlyTheirFixedTexts)
{
    for (const char* informe : {"rptLAC", "rptOVICAP"}) {
        const ReportDocument doc = impresoGan(informe);
        ASSERT_EQ(doc.pageCount(), 1) << informe;
        EXPECT_EQ(doc.values(1, QStringLiteral("lblTitulo")).size(), 1) << informe;
        EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QString()) << informe;
        EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMes")), QString()) << informe;
    }
}

TEST_F(FormulariosPrimas, OvicapLeavesTheFormParameterAtTwo)
{
    formulario(Ganaderia::kOVICAP, {{QStringLiteral("FOVCMAXDES"), true},
                                    {QStringLiteral("FOVCRAZAGR"), QStringLiteral("COOPERATIVA OVINA")},
                                    {QStringLiteral("FOVCCIFAGR"), kEmpresa},
                                    {QStringLiteral("FOVCDIRAGR"), QStringLiteral("C/ REAL, 3")},
                                    {QStringLiteral("FOVCCPOAGR"), QStringLiteral("03010")}});
    datos.ParamQuery(QStringLiteral("[Impreso]"), 7);
    const ReportDocument doc = impresoGan("rptOVICAP");
    ASSERT_EQ(doc.pageCount(), 1);
    Error e;
    const RowList impreso = datos.LeerLista(QStringLiteral("SELECT Impreso FROM TABPARAMS0001"), e);
    ASSERT_FALSE(e);
    EXPECT_EQ(impreso.value(0, 0).toInt(), 2);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtOVCMAXDES")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtOVCMAXCAL")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtAsoCif")), QStringLiteral("B"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDireccion")), QStringLiteral("C/ REAL, 3 - 03010"));
    TextoPdf(doc, QStringLiteral("rptOVICAP"));
}

TEST_F(FormulariosPrimas, Gan1698ThreeBreedsAndTenSubMeasureFourLinesTwoSheets)
{
    razas(3);
    ecologicas(10);
    formulario(Ganaderia::kSM4, {{QStringLiteral("FGANTRHSM4"), true}});
    const ReportDocument doc = impresoGan("rptGAN1698", 2);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.title, QStringLiteral("GAN 1698"));
    EXPECT_DOUBLE_EQ(doc.marginLeft, 200);
    EXPECT_DOUBLE_EQ(doc.marginTop, 200);
    const QStringList especies1 = doc.values(1, QStringLiteral("TxtEspecie"));
    ASSERT_EQ(especies1.size(), 8);
    EXPECT_EQ(llenosBloques(especies1), QStringList(3, QStringLiteral("BOVINO")));
    EXPECT_EQ(llenosBloques(doc.values(1, QStringLiteral("TxtRazaEspecie"))).size(), 8);
    EXPECT_EQ(llenosBloques(doc.values(2, QStringLiteral("TxtEspecie"))), QStringList());
    EXPECT_EQ(doc.values(2, QStringLiteral("TxtEspecie")).size(), 8);
    const QStringList especies2 = doc.values(2, QStringLiteral("TxtRazaEspecie"));
    ASSERT_EQ(especies2.size(), 8);
    EXPECT_EQ(llenosBloques(especies2).size(), 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(doc.values(p, QStringLiteral("lblSubmedida")).size(), 2);
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtGNATRHSM4")), QStringLiteral("X"));
        // Without a sub-measure 1 holding the code box is empty.
        EXPECT_EQ(doc.value(p, QStringLiteral("txtSM1CODEXP")), QString());
    }
    TextoPdf(doc, QStringLiteral("rptGAN1698"));
}

TEST_F(FormulariosPrimas, Gan1698EachSubMeasureOneHoldingOnASheetOfItsOwn)
{
    apicultura(2);
    const ReportDocument doc = impresoGan("rptGAN1698", 2);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSM1CODEXP")), QStringLiteral("E  S  0  3  0  0  1  0  0  0  0  8  0  0"));
    EXPECT_EQ(doc.value(2, QStringLiteral("txtSM1CODEXP")), QStringLiteral("E  S  0  3  0  0  1  0  0  0  0  8  0  1"));
}

// ---------------------------------------------------------------------------------------------------------------
// ICR, AUT and RAS

namespace {

class FormulariosAyudas : public ::testing::Test, public OficinaImpresion {
protected:
    // The allowance form of the person's application, as its window saves it.
    void icr(bool individual, double cuotaSat)
    {
        Complementarias::FilaSolicitud fila;
        ASSERT_FALSE(Complementarias::LeeICR(datos, kPersona, 1, fila));
        const QVariantMap v{{QStringLiteral("FICREXPIND"), individual},
                            {QStringLiteral("FICREXPPRI"), true},
                            {QStringLiteral("FICRREGPRO"), true},
                            {QStringLiteral("FICREXPSAT"), true},
                            {QStringLiteral("FICRRAZSAT"), QStringLiteral("SAT LA VEGA")},
                            {QStringLiteral("FICRCIFSAT"), kEmpresa},
                            {Complementarias::kCuotaSAT, cuotaSat},
                            {QStringLiteral("FICREXPCOO"), false},
                            {Complementarias::kCuotaCooperativa, 0},
                            {QStringLiteral("FICRDOMICI"), QStringLiteral("C/ MAYOR, 1")},
                            {QStringLiteral("FICRCODPRV"), QStringLiteral("03")},
                            {QStringLiteral("FICRCODMUN"), QStringLiteral("001")},
                            {QStringLiteral("FICRCERCON"), true}};
        for (auto it = v.begin(); it != v.end(); ++it) fila.valores.insert(it.key(), it.value());
        const auto comprueba = [&] {
            QString campo;
            Error e;
            return Complementarias::CompruebaICR(datos, prompter, fila, campo, e) && !e;
        };
        ASSERT_TRUE(Complementarias::GuardaICR(datos, prompter, kPersona, 1, fila, comprueba).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    // n members of the person's application, as the partners' window saves them.
    void socios(int n)
    {
        for (int i = ++socios_; i < socios_ + n; ++i) {
            Complementarias::Socio socio{nifBloques(40000000 + i),
                                         QStringLiteral("SOCIO%1").arg(i, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("GIL"), QStringLiteral("JUAN")};
            Complementarias::CampoSocio fallo;
            ASSERT_TRUE(Complementarias::GuardaSocio(
                            datos, prompter, kPersona, 1, socio, QString(), true, [] { return true; }, fallo)
                            .guardado)
                << prompter.texts().join(QStringLiteral(" | ")).toStdString();
        }
        socios_ += n - 1;
    }
    int socios_ = 0;
    ReportDocument impreso(const char* informe, int aut = 1)
    {
        paginas(kPersona, 1, {{QStringLiteral("FIMPNAUT"), aut}});
        return FormularioImpreso(datos, QLatin1String(informe), kPersona, 1, true);
    }
};

}  // namespace

TEST_F(FormulariosAyudas, IcrMarksNoForANonIndividualHoldingAndPrintsSharesWithTwoDecimals)
{
    icr(false, 12.5);
    const ReportDocument doc = impreso("rptICR");
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("ZMZD"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRExpIndSI")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRExpIndNO")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRExpPriSI")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRExpPriNO")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRCuoSAT")), QStringLiteral("12,50"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRCuoCoo")), QString());
    // The CIF's parts with three blanks.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRCifSAT")), QStringLiteral("B"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRDniSAT")), Funciones::Espaciar(kEmpresa.mid(1), 3));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCampanaRenta1")), QStringLiteral("2011"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtICRCerCon")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolFecNac")), QStringLiteral("05/03/1970"));
    TextoPdf(doc, QStringLiteral("rptICR"));
}

TEST_F(FormulariosAyudas, AutNineteenMembersOneSheetTwentyTwoFortyFiveThree)
{
    const struct {
        int socios;
        int hojas;
    } casos[] = {{19, 1}, {1, 2}, {25, 3}};
    int total = 0;
    for (const auto& c : casos) {
        socios(c.socios);
        total += c.socios;
        const ReportDocument doc = impreso("rptAUT", c.hojas);
        ASSERT_EQ(doc.pageCount(), c.hojas) << total;
        const QStringList ultima = doc.values(c.hojas, QStringLiteral("txtautnomape"));
        ASSERT_EQ(ultima.size(), rptAUT::kLineas);
        EXPECT_EQ(llenosBloques(ultima).size(), total - (c.hojas - 1) * rptAUT::kLineas) << total;
        for (int p = 1; p <= c.hojas; ++p) {
            EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
            EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QString::number(c.hojas));
            // The date line is in the head, with the applicant's municipality.
            EXPECT_EQ(doc.value(p, QStringLiteral("txtDecPieMun")), QStringLiteral("VILLANUEVA DE ALTAVERA"));
        }
        if (total == 20) {
            EXPECT_EQ(ultima[0], QStringLiteral("JUAN SOCIO20 GIL"));
            EXPECT_EQ(doc.values(2, QStringLiteral("txtautnif"))[0], nifBloques(40000020).right(1));
        }
        if (total == 45) TextoPdf(doc, QStringLiteral("rptAUT"));
    }
}

TEST_F(FormulariosAyudas, RasPrintsPlainAreasAndZeroForAMissingOne)
{
    // The row the application's save creates has no areas yet: each prints 0, and no error is raised.
    ReportDocument doc = impreso("rptRAS");
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtZM")), QStringLiteral("0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPunico")), QStringLiteral("0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNoAyu")), QStringLiteral("0"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // No control-code box.
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtDecDC")).isEmpty());

    Error e;
    ASSERT_TRUE(
        datos.LeerFila(QStringLiteral("D00ASR"), QStringLiteral("FASRCIFNIF=? AND FASRCODSOL=?"), {kPersona, 1}, e));
    ResumenSuperficies::CuadroASR cuadro{};
    cuadro[1] = {2.25, 1.25};
    cuadro[2] = {3.5, 0};
    cuadro[15] = {1.1, 0};
    ResumenSuperficies::ActualizaASR(datos, prompter, cuadro);
    doc = impreso("rptRAS");
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPunico")), QStringLiteral("3,5"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtAyuFru")), QStringLiteral("3,5"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtZD")), QStringLiteral("1,1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtZM")), QStringLiteral("0"));
    TextoPdf(doc, QStringLiteral("rptRAS"));
}
