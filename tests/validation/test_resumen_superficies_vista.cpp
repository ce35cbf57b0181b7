/*
 * Checks how the query rows behind the area summary become grid rows, and how the whole summary is
 * loaded. The first tests feed hand-made RowList data straight to the conversion functions and
 * compare cell texts and style names. The CargaResumen tests go through CargaResumenSuperficies on
 * a database filled by the fixture: a closed application must show its stored results, an open one
 * is validated first and shows the new ones. The last two look at the progress calls made on the
 * way and at what remains when a read fails half way.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "resumen_superficies_fixture.h"
#include "shell/db/rowlist.h"
#include "shell/text/spanish_text.h"
#include "validation/resumen_superficies_vista.h"

namespace {

using namespace Validacion;

// A row of a grid's rows as its cells' texts joined by "|".
QString filaVista(const FilasResumen& f, int fila, const QStringList& columnas)
{
    QStringList celdas;
    for (const QString& c : columnas) {
        // A null cell becomes "·" while an empty text stays empty, so the expected strings tell
        // the two apart: "a||·" is a text, an empty text and a null.
        const QVariant v = f.valor(fila, c);
        celdas << (v.isNull() ? QStringLiteral("·") : SpanishText::valueText(v));
    }
    return celdas.join(QLatin1Char('|'));
}

// The values of consulta are matched to the column names by position, so their order must stay
// that of the RowList built in the test.
struct CasoRPU {
    QVariantList consulta;  // FRIPTIPO, S/R, FRIPTOTAL, Cultivo, Municipio, Superficie
    const char* mostrada;   // S/R|Cultivo|Municipio|Superficie, "·" for an empty cell
    const char* estilo;
};

TEST(VistaResumenSuperficies, SinglePaymentRowsTakeTheirStyleTotalsTheirCaptionAndZeroAreasNothing)
{
    // With an ordinary FRIPTOTAL the type picks the style: 1 gives Retirada, 2 gives Normales. RT,
    // NT and TT blank S/R and Cultivo, even though the query fills them, and put their caption in
    // Municipio. The last two cases are the fallback: an unknown total code XT or a type 0 keeps
    // its cells and gets the style Total. An area of 0 becomes a null cell in detail and total
    // rows alike.
    const CasoRPU casos[] = {
        {{1, "S", "025", "RETIRADA DE TIERRAS", "VILLANUEVA", 2.5}, "S|RETIRADA DE TIERRAS|VILLANUEVA|2,5", "Retirada"},
        {{2, "R", "001", "TRIGO BLANDO", "VILLANUEVA", 0.0}, "R|TRIGO BLANDO|VILLANUEVA|·", "Normales"},
        {{2, "S", "001", QVariant(), "VILLANUEVA", 1.0}, "S|·|VILLANUEVA|1", "Normales"},
        {{1, "A", "RT", "CEBADA", QVariant(), 3.0}, "·|·|Justifica RETIRADA|3", "Total Retirada"},
        {{2, "A", "NT", "CEBADA", QVariant(), 4.0}, "·|·|Justifica NORMALES|4", "Total Normales"},
        {{3, "A", "TT", "CEBADA", QVariant(), 0.0}, "·|·|Derechos Totales|·", "Total Normales"},
        {{3, "S", "XT", "CEBADA", "VILLANUEVA", 5.0}, "S|CEBADA|VILLANUEVA|5", "Total"},
        {{0, "S", "001", "TRIGO BLANDO", "VILLANUEVA", 5.0}, "S|TRIGO BLANDO|VILLANUEVA|5", "Total"},
    };
    QList<QVariantList> filas;
    for (const CasoRPU& c : casos) filas << c.consulta;
    const FilasResumen f =
        FilasImporteRPU(RowList({QStringLiteral("FRIPTIPO"), QStringLiteral("S/R"), QStringLiteral("FRIPTOTAL"),
                                 QStringLiteral("Cultivo"), QStringLiteral("Municipio"), QStringLiteral("Superficie")},
                                filas));
    // These two must stop the test, since the loop below uses f.filas to index both casos and
    // estilos.
    ASSERT_EQ(f.filas, int(std::size(casos)));
    ASSERT_EQ(f.estilos.size(), f.filas);
    for (int i = 0; i < f.filas; ++i) {
        SCOPED_TRACE(i);
        // The grid calls its column SR, although the query calls it S/R.
        EXPECT_EQ(filaVista(f, i,
                            {QStringLiteral("SR"), QStringLiteral("Cultivo"), QStringLiteral("Municipio"),
                             QStringLiteral("Superficie")}),
                  QString::fromUtf8(casos[i].mostrada));
        EXPECT_EQ(f.estilos[i], QString::fromUtf8(casos[i].estilo));
    }
}

TEST(VistaResumenSuperficies, AUsedEntitlementOfTheThreeTypesIsPaintedNormales)
{
    // Both conditions are needed for Normales: Usado must read "si" in whatever case, and the type
    // must be 1, 2 or 3. Type 4, type 0 and a null type with "Si" all stay Normal, as does type 1
    // with "No".
    const struct {
        QVariant tipo;
        const char* usado;
        const char* estilo;
    } casos[] = {{1, "Si", "Normales"}, {2, "si", "Normales"},        {3, "SI", "Normales"}, {4, "Si", "Normal"},
                 {1, "No", "Normal"},   {QVariant(), "Si", "Normal"}, {0, "Si", "Normal"}};
    QList<QVariantList> filas;
    for (const auto& c : casos)
        filas << QVariantList{QStringLiteral("ES1"),        c.tipo, QStringLiteral("NORMAL"), 1.0, 0.0, 0.0,
                              QString::fromLatin1(c.usado), 100.0};
    const FilasResumen f = FilasDerechosUsados(
        RowList({QStringLiteral("FDERID"), QStringLiteral("FTDECODIGO"), QStringLiteral("FTDENOMBRE"),
                 QStringLiteral("FDERSUPERF"), QStringLiteral("FRDUIMPORT"), QStringLiteral("FDERJUSSUP"),
                 QStringLiteral("Usado"), QStringLiteral("FRDUPROPOR")},
                filas));
    // Guards the loop, which indexes casos by the number of styles.
    ASSERT_EQ(f.estilos.size(), int(std::size(casos)));
    for (int i = 0; i < f.estilos.size(); ++i) EXPECT_EQ(f.estilos[i], QLatin1String(casos[i].estilo)) << i;
    // The grid shows the zero amounts of an entitlement as they are.
    EXPECT_EQ(f.valor(0, QStringLiteral("Importe")), QVariant(0.0));
}

TEST(VistaResumenSuperficies, AMissingAmountShowsZero)
{
    // Null and empty text both count as zero. -2.125 is exact in binary, so it is a true tie: it
    // must round away from zero to -2,13, where rounding half to even would give -2,12. The
    // integer 3700 checks that whole numbers also get two decimals.
    const std::pair<QVariant, const char*> casos[] = {{QVariant(), "0,00"}, {QString(), "0,00"}, {0.0, "0,00"},
                                                      {1234.5, "1.234,50"}, {3700, "3.700,00"},  {-2.125, "-2,13"}};
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(TextoImporteResumen(valor), QLatin1String(texto)) << valor.toString().toStdString();
}

class CargaResumen : public ::testing::Test, public ResumenSuperficiesFixture {
protected:
    // The last validation of a closed application: a finding without location, one with a continuation row, a
    // finding of another type, set-aside and normal areas with their totals and one area of 0.
    void resultadosGuardados()
    {
        // The trailing space of the text is deliberate: the expected row keeps it, so the loading
        // must not trim descriptions.
        hallazgo(204, 2, 0, QStringLiteral("Recinto declarado por otro solicitante. "), QStringLiteral("03"),
                 QStringLiteral("005"), 7, 120, 3, 1, 4);
        // Same finding as above with 1 as third argument, which makes it the continuation: its row
        // shows no criterion, only the text.
        hallazgo(204, 2, 1, QStringLiteral("Solicitante: 22222222J"));
        hallazgo(31, 1, 0, QStringLiteral("Falta la declaración de derechos."));
        // Type "G" keeps this finding out of the grid, yet it still counts among the four rows of
        // D00ERR.
        hallazgo(1015, 3, 0, QStringLiteral("De ganadería"), {}, {}, 0, 0, 0, 0, 0, QStringLiteral("G"));
        // The type 2 areas go in before those of type 1, so the expected order 1, 2, 3 can't come
        // from the order of insertion. The totals agree with the details: 1.5 for type 1, 4.25 for
        // type 2 and 5.75 for both.
        areaRPU(2, QStringLiteral("S"), QStringLiteral("001"), 4.25);
        areaRPU(2, QStringLiteral("R"), QStringLiteral("002"), 0, {}, QStringLiteral("020"));
        areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 1.5);
        areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 1.5, QStringLiteral("RT"));
        areaRPU(2, QStringLiteral("S"), QStringLiteral("002"), 4.25, QStringLiteral("NT"));
        areaRPU(3, QStringLiteral("S"), QStringLiteral("002"), 5.75, QStringLiteral("TT"));
        // This one has 0 as fifth argument, like the fourth entitlement, but is shown: that 0
        // hides only the special type 3.
        derechoUsado(1, 2, 5, 1500, 0, 1, 85);
        derechoUsado(2, 1, 2, 0, QVariant(), 0, 0);
        derechoUsado(3, 3, 1, 900, 1, 1, 100);
        derechoUsado(4, 3, 1, 900, 0, 1, 100);  // special and not justifying: not shown
        // The total is left NULL beside parts of 1500 and 900, so a test can see whether it is
        // read as stored or added up.
        t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPURET = 0, FDE3IMPRPUNOR = 1500, FDE3IMPRPUESP = 900, "
                              "FDE3IMPRPU = NULL"));
        cierra();
    }
    QStringList filas(const FilasResumen& f, const QStringList& columnas)
    {
        QStringList out;
        for (int i = 0; i < f.filas; ++i) out << filaVista(f, i, columnas);
        return out;
    }
    // With a pointer the caller receives the error and judges it; without one, an error fails the
    // test. The content is returned in both cases, so a partial load can be inspected. The check
    // is an EXPECT because the ASSERT macros need a function returning void.
    ContenidoResumenSup carga(Error* error = nullptr)
    {
        ContenidoResumenSup c;
        const Error e = CargaResumenSuperficies(datos, prompter, &progreso, sigpac.get(), kCif, kSol, c);
        if (error)
            *error = e;
        else
            EXPECT_FALSE(e) << e.description.toStdString();
        return c;
    }
    // The order here is the order of the cells in the expected strings.
    const QStringList kColumnasErrores{
        QStringLiteral("Criterio"),  QStringLiteral("Descripcion"), QStringLiteral("Provincia"),
        QStringLiteral("Municipio"), QStringLiteral("Poligono"),    QStringLiteral("Parcela"),
        QStringLiteral("Recinto"),   QStringLiteral("Impreso"),     QStringLiteral("NumPar")};
    const QStringList kColumnasRPU{QStringLiteral("SR"), QStringLiteral("Cultivo"), QStringLiteral("Municipio"),
                                   QStringLiteral("Superficie")};
};

TEST_F(CargaResumen, AClosedApplicationShowsItsLastValidation)
{
    resultadosGuardados();
    const ContenidoResumenSup c = carga();
    // Criterion 31 comes before 204 although it was stored later, and the continuation stays right
    // under its finding. Without a location, Provincia and Municipio are empty texts, while the
    // numbers are nulls.
    EXPECT_EQ(filas(c.errores, kColumnasErrores),
              (QStringList{QStringLiteral("31|Falta la declaración de derechos.|||·|·|·|·|·"),
                           QStringLiteral("204|Recinto declarado por otro solicitante. |03|005|7|120|3|1|4"),
                           QStringLiteral("·|Solicitante: 22222222J|||·|·|·|·|·")}));
    // The findings carry no styles at all, unlike the other two grids, which have one for each
    // row.
    EXPECT_TRUE(c.errores.estilos.isEmpty());
    // A total follows the details of its type, and the row with area 0 is kept with an empty cell.
    EXPECT_EQ(
        filas(c.importeRPU, kColumnasRPU),
        (QStringList{QStringLiteral("S|RETIRADA DE TIERRAS|VILLANUEVA DE ALTAVERA|1,5"),
                     QStringLiteral("·|·|Justifica RETIRADA|1,5"),
                     QStringLiteral("S|TRIGO BLANDO|VILLANUEVA DE ALTAVERA|4,25"),
                     QStringLiteral("R|CEBADA|CASTRILLO DE ALTAVERA|·"), QStringLiteral("·|·|Justifica NORMALES|4,25"),
                     QStringLiteral("·|·|Derechos Totales|5,75")}));
    EXPECT_EQ(c.importeRPU.estilos, (QStringList{QStringLiteral("Retirada"), QStringLiteral("Total Retirada"),
                                                 QStringLiteral("Normales"), QStringLiteral("Normales"),
                                                 QStringLiteral("Total Normales"), QStringLiteral("Total Normales")}));
    QStringList derechos =
        filas(c.derechosUsados, {QStringLiteral("Derecho"), QStringLiteral("Tipo"), QStringLiteral("Importe"),
                                 QStringLiteral("Usado"), QStringLiteral("Cobra")});
    EXPECT_EQ(derechos, (QStringList{QStringLiteral("ES03DER0001|NORMAL|1500|Si|85"),
                                     QStringLiteral("ES03DER0002|RETIRADA|0|No|0"),
                                     QStringLiteral("ES03DER0003|ESPECIAL|900|Si|100")}));
    EXPECT_EQ(c.derechosUsados.estilos,
              (QStringList{QStringLiteral("Normales"), QStringLiteral("Normal"), QStringLiteral("Normales")}));
    // The total shows 0,00 and not 2.400,00: the stored NULL is shown as zero, and the parts are
    // not added up.
    EXPECT_EQ((QStringList{c.retirada, c.normales, c.especiales, c.total, c.provisional}),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("1.500,00"), QStringLiteral("900,00"),
                           QStringLiteral("0,00"), QStringLiteral("0,00")}));
    // The run did not validate: the stored results are untouched.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00ERR")).toInt(), 4);
}

TEST_F(CargaResumen, AnOpenApplicationIsValidatedFirstAndShowsItsSinglePayment)
{
    // 12.5 ha for the single payment, entitlements of 1000 EUR / 5 ha and 3000 EUR / 10 ha, a special one that does
    // not justify area, and a provisional amount of 200.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("AU"), 12.5);
    lineaSimple(1, 1, 1, 12.5);
    // The two normal entitlements cover 15 ha, more than the 12.5 declared, so one of them can
    // only be used in part.
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, FDERIMPORT, "
                          "FDERJUSSUP) VALUES (900, 1, ?, 'ID1', 1, 5, 1000, 0), (901, 2, ?, 'ID2', 1, 10, 3000, 0), "
                          "(902, 3, ?, 'ID3', 3, 2, 5000, NULL)"),
           {kCif, kCif, kCif});
    t.exec(QStringLiteral("INSERT INTO M00IAD (CDN, FIADPROV) VALUES (?, 200)"), {kCif});
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    // Results of an earlier validation go.
    areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 9);
    // A text of its own lets the last check recognise the old finding; the old 9 ha area would
    // show up as an extra Retirada row.
    hallazgo(31, 1, 0, QStringLiteral("Antiguo"));

    const ContenidoResumenSup c = carga();
    EXPECT_EQ(
        filas(c.importeRPU, kColumnasRPU),
        (QStringList{QStringLiteral("S|TRIGO BLANDO|VILLANUEVA DE ALTAVERA|12,5"),
                     QStringLiteral("·|·|Justifica NORMALES|12,5"), QStringLiteral("·|·|Derechos Totales|12,5")}));
    EXPECT_EQ(c.importeRPU.estilos, (QStringList{QStringLiteral("Normales"), QStringLiteral("Total Normales"),
                                                 QStringLiteral("Total Normales")}));
    QStringList derechos =
        filas(c.derechosUsados, {QStringLiteral("Derecho"), QStringLiteral("Superficie"), QStringLiteral("Importe"),
                                 QStringLiteral("Usado"), QStringLiteral("Cobra")});
    // Sorted because the order of the entitlements is not what this test fixes.
    derechos.sort();
    // ID2, at 300 EUR a hectare, is used whole for 10 ha. The remaining 2.5 ha fall to ID1, half
    // of its 5 ha, hence 50 per cent and 500 of its 1000 EUR. ID3 gets no row.
    EXPECT_EQ(derechos, (QStringList{QStringLiteral("ID1|5|500|Si|50"), QStringLiteral("ID2|10|3000|Si|100")}));
    // 3000 + 500 gives 3.500,00 in normales, and the provisional 200 is added on top for a total
    // of 3.700,00.
    EXPECT_EQ((QStringList{c.retirada, c.normales, c.especiales, c.total, c.provisional}),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("3.500,00"), QStringLiteral("0,00"),
                           QStringLiteral("3.700,00"), QStringLiteral("200,00")}));
    // The findings are the run's own.
    EXPECT_EQ(c.errores.filas, t.scalar(QStringLiteral("SELECT count(*) FROM D00ERR WHERE FERRTIPERR = 'S'")).toInt());
    EXPECT_FALSE(c.errores.campos[1].contains(QStringLiteral("Antiguo")));
}

// The bar as the loading leaves it.
class BarraGrabada : public ProgressSink {
public:
    QStringList textos;
    QList<std::pair<int, int>> rangos;
    // Holds only the latest value; -1 means that setValue was not called.
    int valor = -1;
    void setRange(int a, int b) override { rangos << std::pair{a, b}; }
    void setValue(int v) override { valor = v; }
    void setText(const QString& t) override { textos << t; }
    // The loading is never told to stop, so it runs to its end.
    bool cancelled() const override { return false; }
};

TEST_F(CargaResumen, TheBarStartsAtSevenStepsAndEndsFull)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("AU"), 2);
    lineaSimple(1, 1, 1, 2);
    BarraGrabada barra;
    ContenidoResumenSup c;
    // The null in place of sigpac checks that the loading also succeeds without it.
    ASSERT_FALSE(CargaResumenSuperficies(datos, prompter, &barra, nullptr, kCif, kSol, c));
    ASSERT_FALSE(barra.rangos.isEmpty());
    EXPECT_EQ(barra.rangos.first(), (std::pair{0, 7}));
    // The range may change after the first 0 to 7, so full means the upper end of the last one
    // set.
    EXPECT_EQ(barra.valor, barra.rangos.last().second);
    EXPECT_EQ(barra.textos.first(), QString());
    EXPECT_EQ(barra.textos.last(), QString());
    const qsizetype errores = barra.textos.indexOf(QStringLiteral("Cargando errores"));
    // indexOf gives -1 for a missing text, and the comparison below would then pass for whatever
    // position the second text has.
    ASSERT_GE(errores, 0);
    EXPECT_GT(barra.textos.indexOf(QStringLiteral("Cargando resumen de importes RPU")), errores);
}

TEST_F(CargaResumen, AFailedReadStopsTheLoadingWithWhatWasReadBefore)
{
    resultadosGuardados();
    // Without this table the read of the used entitlements fails, after findings, areas and
    // amounts have been loaded.
    t.exec(QStringLiteral("DROP TABLE T00RDU"));
    Error e;
    const ContenidoResumenSup c = carga(&e);
    EXPECT_TRUE(e);
    // Three rows are two findings plus one continuation; the one of type "G" is left out as in a
    // complete load.
    EXPECT_EQ(c.errores.filas, 3);
    EXPECT_EQ(c.importeRPU.filas, 6);
    // The amounts are already filled in at the failure, so their read must stay ahead of the
    // entitlements.
    EXPECT_EQ(c.normales, QStringLiteral("1.500,00"));
    EXPECT_EQ(c.derechosUsados.filas, 0);
}

}  // namespace
