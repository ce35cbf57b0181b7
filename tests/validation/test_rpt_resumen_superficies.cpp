/*
 * These tests run two printed reports over rows seeded in the test database and read the resulting
 * document back by control name. A test seeds its rows through the fixture, builds the report over
 * datos and passes it to ejecuta, which sets the applicant and application before run(). The
 * values of a control come back as one entry per detail band, so an empty string in an expected
 * list means a band that printed that control blank, while an empty list means no band at all.
 * Drawn rules are counted with lineas, and two of the tests also look for key texts in the text of
 * the PDF.
 */
#include <gtest/gtest.h>

#include "resumen_superficies_fixture.h"
#include "support/report_pdf.h"
#include "validation/rpterroressuperficie.h"
#include "validation/rptresumenimportessuprpu.h"

namespace {

class InformesResumenSup : public ::testing::Test, public ResumenSuperficiesFixture {
protected:
    // A template, so that both report classes can be run the same way: it needs only the three Let
    // members and run(). The three must be set first, because the titles and the choice of rows
    // depend on them.
    template <class Informe>
    ReportDocument ejecuta(Informe& r)
    {
        r.LetCifNif = kCif;
        r.LetNombreSolicitante = QStringLiteral("PEREZ GIL JUAN");
        r.LetSolicitud = kSol;
        return r.run();
    }
    // How many lines a control of that name drew on a page.
    static int lineas(const ReportDocument& doc, int pagina, const QString& nombre)
    {
        // Pages count from 1 here, as in doc.value, while the vector counts from 0. The caller
        // must pass a page between 1 and pageCount(), which is why the tests assert the page count
        // before reading a page.
        int n = 0;
        for (const PageItem& i : doc.pages[size_t(pagina - 1)].items)
            if (i.name == nombre && i.kind == PageItem::Kind::Line) ++n;
        return n;
    }
};

TEST_F(InformesResumenSup, TheFindingsListingBlanksContinuationCodesAndMissingLocations)
{
    // Seeded out of order on purpose: the 204 finding goes in first with number 2, the 31 finding
    // later with number 1. The listing must follow the number, so 31 prints before 204.
    hallazgo(204, 2, 0, QStringLiteral("Recinto declarado por otro solicitante. "), QStringLiteral("03"),
             QStringLiteral("005"), 7, 120, 3, 1, 4);
    // Same code and number as the row above but order 1, which makes it a continuation: its text
    // prints on a line of its own, with the code left blank.
    hallazgo(204, 2, 1, QStringLiteral("Solicitante: 22222222J"));
    hallazgo(31, 1, 0, QStringLiteral("Falta la declaración de derechos."));
    // The trailing "G" gives this finding another type than the others, and the listing must leave
    // it out. Three of the four seeded rows are therefore expected below.
    hallazgo(1015, 3, 0, QStringLiteral("De ganadería"), {}, {}, 0, 0, 0, 0, 0, QStringLiteral("G"));
    rptErroresSuperficie r(datos);
    const ReportDocument doc = ejecuta(r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo2")), QStringLiteral("Listado de Errores de Superficie"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo3")), QStringLiteral("Solicitante:11111111H PEREZ GIL JUAN"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblNumSolicitud")), QStringLiteral("Nº solicitud: 1"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCriterio")),
              (QStringList{QStringLiteral("31"), QStringLiteral("204"), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDescripcion")),
              (QStringList{QStringLiteral("Falta la declaración de derechos."),
                           QStringLiteral("Recinto declarado por otro solicitante. "),
                           QStringLiteral("Solicitante: 22222222J")}));
    const QStringList vacias{QString(), QString(), QString()};
    // The first element names std::pair so that the element type of the list can be deduced; the
    // bare braces after it then convert to that type.
    for (const auto& [campo, valor] : {std::pair{"txtProvincia", "03"},
                                       {"txtMunicipio", "005"},
                                       {"txtPoligono", "7"},
                                       {"txtParcela", "120"},
                                       {"txtRecinto", "3"},
                                       {"txtImpreso", "1"},
                                       {"txtNumPar", "4"}}) {
        // Only the middle line, index 1, has a location, as it is the first line of the 204
        // finding. The 31 finding and the continuation were seeded without one and must print
        // blanks, not zeros.
        QStringList esperado = vacias;
        esperado[1] = QLatin1String(valor);
        EXPECT_EQ(doc.values(1, QLatin1String(campo)), esperado) << campo;
    }
    const QString texto = TextoPdf(doc, QStringLiteral("rptErroresSuperficie"));
    for (const char* t : {"Listado de Errores de Superficie", "Criterio", "Descripción", "Políg.", "Nº Par.",
                          "Recinto declarado por otro solicitante.", "Página:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // Confirms in the PDF text too that the type G finding was not printed.
    EXPECT_FALSE(texto.contains(QStringLiteral("De ganadería")));
}

TEST_F(InformesResumenSup, AnApplicationWithoutFindingsPrintsHeaderAndFooterOnly)
{
    // The application does have a finding, but of type G, so the listing ends up empty through its
    // type filter and not because the table has no rows.
    hallazgo(31, 1, 0, QStringLiteral("De otro tipo"), {}, {}, 0, 0, 0, 0, 0, QStringLiteral("G"));
    rptErroresSuperficie r(datos);
    const ReportDocument doc = ejecuta(r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtDescripcion")).isEmpty());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCriterio")), QStringLiteral("Criterio"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblPagina")), QStringLiteral("Página:"));
}

TEST_F(InformesResumenSup, TheLongerListSetsTheBandsAndTheClosingRulesComeUnderBothBoxes)
{
    // The first argument decides the order of the bands, not the order of insertion: the rows
    // seeded with 1 come first, then those with 2, then the one with 3. The areas thus print as
    // 1,50, 1,50, 4,25, blank and 5,75.
    areaRPU(2, QStringLiteral("P"), QStringLiteral("001"), 4.25);
    areaRPU(2, QStringLiteral("R"), QStringLiteral("002"), 0, {}, QStringLiteral("020"));
    areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 1.5);
    areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 1.5, QStringLiteral("RT"));
    areaRPU(3, QStringLiteral("S"), QStringLiteral("002"), 5.75, QStringLiteral("TT"));
    // Used, with 5 ha, an amount of 1500 and 85 percent. The next one is unused and all zeros: its
    // area and amount print blank, but its percentage still prints as 0.
    derechoUsado(1, 2, 5, 1500, 0, 1, 85);
    derechoUsado(2, 1, 0, 0, QVariant(), 0, 0);
    // Sets just two of the four header amounts. The two left alone must print as 0,00, and 1700.5
    // as 1.700,50, with a point for thousands and a comma for decimals.
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPUNOR = 1500, FDE3IMPRPU = 1700.5"));
    rptResumenImportesSupRPU r(datos);
    const ReportDocument doc = ejecuta(r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo2")),
              QStringLiteral("Resumen de Importes justificados en Derechos de Pago Único"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo3")), QStringLiteral("Solicitante: 11111111H PEREZ GIL JUAN"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblNumSolicitud")), QStringLiteral("Nº solicitud: 1"));
    EXPECT_EQ((QStringList{doc.value(1, QStringLiteral("txtImpRet")), doc.value(1, QStringLiteral("txtImpNor")),
                           doc.value(1, QStringLiteral("txtImpEsp")), doc.value(1, QStringLiteral("txtImpTot"))}),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("1.500,00"), QStringLiteral("0,00"),
                           QStringLiteral("1.700,50")}));
    // Five bands: the areas in their order, regime P without its letter, totals captioned, no zero area.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSR")),
              (QStringList{QStringLiteral("S"), QString(), QString(), QStringLiteral("R"), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtMunicipio")),
              (QStringList{QStringLiteral("VILLANUEVA DE ALTAVERA"), QStringLiteral("Justifica RETIRADA"),
                           QStringLiteral("VILLANUEVA DE ALTAVERA"), QStringLiteral("CASTRILLO DE ALTAVERA"),
                           QStringLiteral("Derechos Totales")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCultivo")),
              (QStringList{QStringLiteral("RETIRADA DE TIERRAS"), QString(), QStringLiteral("TRIGO BLANDO"),
                           QStringLiteral("CEBADA"), QString()}));
    // The fourth band is the area seeded with 0; it keeps its band, municipality and crop, and
    // only the figure is blank.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSuperficie")),
              (QStringList{QStringLiteral("1,50"), QStringLiteral("1,50"), QStringLiteral("4,25"), QString(),
                           QStringLiteral("5,75")}));
    // The entitlements fill the first two bands; their zero area and amount print nothing.
    EXPECT_EQ(
        doc.values(1, QStringLiteral("txtDerecho")),
        (QStringList{QStringLiteral("ES03DER0001"), QStringLiteral("ES03DER0002"), QString(), QString(), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTipo")),
              (QStringList{QStringLiteral("NORMAL"), QStringLiteral("RETIRADA"), QString(), QString(), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSupDerecho")),
              (QStringList{QStringLiteral("5,00"), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtImporte")),
              (QStringList{QStringLiteral("1.500,00"), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtUsado")),
              (QStringList{QStringLiteral("Si"), QStringLiteral("No"), QString(), QString(), QString()}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCobra")),
              (QStringList{QStringLiteral("85"), QStringLiteral("0"), QString(), QString(), QString()}));
    // Both boxes keep their rules down to the last band, closed there once each.
    EXPECT_EQ(lineas(doc, 1, QStringLiteral("linIzq0")), 5);
    // Five rules although there are only two entitlements: the right box goes on through the bands
    // where it has nothing to print.
    EXPECT_EQ(lineas(doc, 1, QStringLiteral("linDer6")), 5);
    EXPECT_EQ(lineas(doc, 1, QStringLiteral("linCierreIzq")), 1);
    EXPECT_EQ(lineas(doc, 1, QStringLiteral("linCierreDer")), 1);

    const QString texto = TextoPdf(doc, QStringLiteral("rptResumenImportesSupRPU"));
    for (const char* t :
         {"Resumen de Importes justificados en Derechos de Pago Único", "Imp:", "Retirada:", "Especiales:", "CULTIVO",
          "MUNICIPIO", "DERECHO", "COBRA%", "Justifica RETIRADA", "ES03DER0001", "1.700,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

TEST_F(InformesResumenSup, AnEmptyListLeavesItsBoxWithoutRules)
{
    // Says which of the two lists is filled in a pass; the other stays empty.
    struct Caso {
        bool areas, derechos;
    };
    for (const Caso c : {Caso{true, false}, Caso{false, true}}) {
        SCOPED_TRACE(c.areas);
        // Both passes share one database. Without these deletes the second pass would still hold
        // the two areas of the first, and its left box would be drawn.
        t.exec(QStringLiteral("DELETE FROM T00RIP"));
        t.exec(QStringLiteral("DELETE FROM T00RDU"));
        t.exec(QStringLiteral("DELETE FROM D00DER"));
        if (c.areas) {
            areaRPU(2, QStringLiteral("S"), QStringLiteral("001"), 4);
            areaRPU(2, QStringLiteral("S"), QStringLiteral("001"), 4, QStringLiteral("NT"));
        } else {
            derechoUsado(1, 2, 5, 1500, 0, 1, 85);
            derechoUsado(2, 2, 5, 1500, 0, 1, 85);
            derechoUsado(3, 2, 5, 1500, 0, 1, 85);
        }
        rptResumenImportesSupRPU r(datos);
        const ReportDocument doc = ejecuta(r);
        // Two areas or three entitlements are seeded, and the different counts show which list set
        // the number of bands.
        const int bandas = c.areas ? 2 : 3;
        // txtSR belongs to the areas but is present in every band, blank or not, so its count
        // gives the number of bands even when there are no areas.
        EXPECT_EQ(doc.values(1, QStringLiteral("txtSR")).size(), bandas);
        EXPECT_EQ(lineas(doc, 1, QStringLiteral("linIzq0")), c.areas ? bandas : 0);
        EXPECT_EQ(lineas(doc, 1, QStringLiteral("linCierreIzq")), c.areas ? 1 : 0);
        EXPECT_EQ(lineas(doc, 1, QStringLiteral("linDer0")), c.derechos ? bandas : 0);
        EXPECT_EQ(lineas(doc, 1, QStringLiteral("linCierreDer")), c.derechos ? 1 : 0);
        // An empty amount prints zero.
        EXPECT_EQ(doc.value(1, QStringLiteral("txtImpTot")), QStringLiteral("0,00"));
    }
}

// With no areas and no entitlements the report still gives its one page with the column headings,
// but no detail band.
TEST_F(InformesResumenSup, NeitherListGivesNoBand)
{
    rptResumenImportesSupRPU r(datos);
    const ReportDocument doc = ejecuta(r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtSR")).isEmpty());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblDerecho")), QStringLiteral("DERECHO"));
}

}  // namespace
