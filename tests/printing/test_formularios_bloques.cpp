#include <gtest/gtest.h>

#include "applicants/fichas_solicitante.h"
#include "livestock/guardar_ganaderas.h"
#include "livestock/profesionales.h"
#include "livestock/recintos_pgr.h"
#include "printing/forms/formulario_bloques.h"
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
        const Ganaderia::Formulario cab{{QStringLiteral("FPGRCODCAU"), comunidad}};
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
            ASSERT_TRUE(guardaParcela(kGanadero, 1, 1, p + 1, QStringLiteral("101"), QString(), lineas,
                                      QStringLiteral("R")));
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
