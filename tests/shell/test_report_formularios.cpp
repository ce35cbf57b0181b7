#include <gtest/gtest.h>

#include <QColor>
#include <QLineF>

#include "shell/report/emblem.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/report.h"

namespace {

bool dorado(QRgb c) { return qRed(c) > 200 && qGreen(c) > 160 && qBlue(c) < 80; }
bool azul(QRgb c) { return qRed(c) < 40 && qGreen(c) < 90 && qBlue(c) > 120; }

}  // namespace

TEST(ReportEmblem, TwelveGoldStarsOnACircleOnBlue)
{
    const QImage& img = Emblem::picture();
    ASSERT_EQ(img.size(), QSize(900, 600));
    // The field is blue everywhere but on the stars: the corners, the centre, between two stars.
    for (const QPoint p : {QPoint(5, 5), QPoint(894, 594), QPoint(450, 300), QPoint(450, 160)})
        EXPECT_TRUE(azul(img.pixel(p))) << p.x() << "," << p.y();
    for (int k = 0; k < 12; ++k) {
        const QPointF c = Emblem::starCentre(k);
        // On a circle of a third of the height around the centre, a star every 30 degrees from twelve o'clock.
        EXPECT_NEAR(QLineF(QPointF(450, 300), c).length(), 200, 0.01) << k;
        EXPECT_TRUE(dorado(img.pixel(c.toPoint()))) << "star " << k;
        // Five points: straight up from the centre is gold, straight down ends between two points (blue).
        EXPECT_TRUE(dorado(img.pixel(QPoint(qRound(c.x()), qRound(c.y() - 28))))) << "point of star " << k;
        EXPECT_TRUE(azul(img.pixel(QPoint(qRound(c.x()), qRound(c.y() + 28))))) << "below star " << k;
        // Halfway to the next star is blue.
        const QPointF medio = (c + Emblem::starCentre((k + 1) % 12)) / 2;
        EXPECT_TRUE(azul(img.pixel(medio.toPoint()))) << "after star " << k;
    }
    EXPECT_NEAR(Emblem::starCentre(0).x(), 450, 0.01);
    EXPECT_NEAR(Emblem::starCentre(0).y(), 100, 0.01);
    EXPECT_NEAR(Emblem::starCentre(3).x(), 650, 0.01);
}

TEST(ReportForms, PlaceAndDateLineByControlNameInAnySection)
{
    Report r(QStringLiteral("rptPie"));
    r.pageHeader.addField(QStringLiteral("txtDecPieMun"), 0, 0, 100, 100);
    r.reportFooter.addField(QStringLiteral("txtDecPieDia"), 0, 0, 100, 100).formatted(QStringLiteral("##"));
    r.reportFooter.addField(QStringLiteral("txtDecPieMes"), 0, 0, 100, 100);
    Funciones::RellenaPieDeclaracion(r, QStringLiteral("VILLANUEVA DE ALTAVERA"), QDate(2026, 3, 5));
    EXPECT_EQ(r.pageHeader[QStringLiteral("txtDecPieMun")].text, QStringLiteral("VILLANUEVA DE ALTAVERA"));
    EXPECT_EQ(r.reportFooter[QStringLiteral("txtDecPieDia")].text, QStringLiteral("5"));
    EXPECT_EQ(r.reportFooter[QStringLiteral("txtDecPieMes")].text, QStringLiteral("MARZO"));
    Funciones::RellenaPieDeclaracion(r, QString(), QDate(2013, 12, 31));
    EXPECT_EQ(r.reportFooter[QStringLiteral("txtDecPieDia")].text, QStringLiteral("31"));
    EXPECT_EQ(r.reportFooter[QStringLiteral("txtDecPieMes")].text, QStringLiteral("DICIEMBRE"));
    EXPECT_EQ(r.pageHeader[QStringLiteral("txtDecPieMun")].text, QString());
    // A report without the controls is left as it is.
    Report vacio(QStringLiteral("rptVacio"));
    Funciones::RellenaPieDeclaracion(vacio, QStringLiteral("X"), QDate(2013, 1, 1));
}
