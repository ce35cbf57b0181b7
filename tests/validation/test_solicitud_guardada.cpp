#include <gtest/gtest.h>

#include <QRegularExpression>

#include "validation/resumen_superficies_vista.h"
#include "validacion_fixture.h"

namespace {

// Validation runs over an application saved by the application window.
class ValidaGuardada : public ::testing::Test, public ValidacionFixture {
protected:
    QString tipoGuardado() { return t.scalar(QStringLiteral("SELECT FDE3TIPPRD FROM D00DE3")).toString(); }
    // The type S findings, each with its texts.
    QStringList hallazgos()
    {
        return textos(QStringLiteral("SELECT FERRCODERR, FERRSUBCOD, FERRNOMBRE FROM D00ERR WHERE FERRTIPERR = 'S' "
                                     "ORDER BY FERRNUMERO, FERRNUMORD"));
    }
};

// The gateway hands the run the stored producer type; the run keeps it whether or not the application declares
// parcels (a livestock-only one declares none).
TEST_F(ValidaGuardada, TheProducerTypeHandedToTheRunIsKeptOnEveryPath)
{
    guardaSolicitud({QStringLiteral("FDECPRIVNO")});
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'P'"));
    QString tipo = tipoGuardado();
    EXPECT_TRUE(valida(&tipo));
    EXPECT_EQ(tipoGuardado(), QStringLiteral("P"));

    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'G'"));
    tipo = tipoGuardado();
    EXPECT_TRUE(valida(&tipo));
    EXPECT_EQ(tipoGuardado(), QStringLiteral("G"));
}

// The area summary window, opened from a declaration window, validates the application with its stored type.
TEST_F(ValidaGuardada, TheAreaSummaryWindowHandsTheStoredProducerType)
{
    guardaSolicitud({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECALGODO")});
    for (const bool conParcelas : {false, true}) {
        SCOPED_TRACE(conParcelas);
        if (conParcelas) {
            parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
            lineaSimple(1, 1, 1);
        }
        t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'O'"));
        ::Validacion::ContenidoResumenSup contenido;
        ASSERT_FALSE(::Validacion::CargaResumenSuperficies(datos, prompter, nullptr, nullptr, kCif, kSol, contenido));
        EXPECT_FALSE(contenido.errores.filas == 0);  // the run went through: 31/5 at least
        EXPECT_EQ(tipoGuardado(), QStringLiteral("O"));
    }
}

// A line asks for sub-measure 5, which the header does not mark: control 31 marks it and the check of its
// integrated-production group sees it in the same run, so the second run finds what the first found.
TEST_F(ValidaGuardada, TheSameApplicationValidatedTwiceGivesTheSameFindings)
{
    guardaSolicitud({QStringLiteral("FDECALGODO")});
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGAMB1 = 'S5'"));
    lineaSimple(1, 1, 1);
    ASSERT_EQ(t.scalar(QStringLiteral("SELECT FDECSOLSM5 FROM D00DEC")).toInt(), 0);
    ASSERT_TRUE(valida());
    const QStringList primera = hallazgos();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDECSOLSM5 FROM D00DEC")).toInt(), 1);
    EXPECT_TRUE(primera.filter(QRegularExpression(QStringLiteral("^73000\\|0\\|.*SM5"))).size() == 1)
        << primera.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(valida());
    EXPECT_EQ(hallazgos(), primera);
    // The check follows control 31 in the run.
    const QStringList todos = codigos();
    const qsizetype ultimo31 = todos.lastIndexOf(QRegularExpression(QStringLiteral("31/.*")));
    ASSERT_GE(ultimo31, 0);  // cotton asked without cotton lines
    EXPECT_GT(todos.indexOf(QRegularExpression(QStringLiteral("73000/.*"))), ultimo31);
}

}  // namespace
