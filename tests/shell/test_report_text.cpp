#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/report/report_render.h"

namespace {

// One page with a text in a box per alignment, in the listing's font.
ReportDocument pagina(const QString& texto)
{
    ReportDocument doc;
    doc.pages.emplace_back();
    int fila = 0;
    for (Align a : {Align::Left, Align::Center, Align::Right}) {
        ItemStyle s;
        s.font = ReportFont{QStringLiteral("Tahoma"), 8, false};
        s.align = a;
        PageItem item;
        item.rect = QRectF(1500, 1500 + 600 * fila++, 6000, 240);
        item.text = texto;
        item.style = doc.styleIndex(s);
        doc.pages.back().items.push_back(item);
    }
    return doc;
}

// First and last column with ink in the rows of the box, in pixels of 15 twips.
std::pair<int, int> tinta(const QImage& img, const QRectF& box)
{
    int izquierda = img.width(), derecha = -1;
    for (int y = int(box.top() / 15); y <= int(box.bottom() / 15); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
            }
    return {izquierda, derecha};
}

}  // namespace

TEST(ReportText, AlignedTextSitsWhereItsMeasuredWidthSays)
{
    // Windows-1252 characters above Latin-1 (the euro, the quotes, the dash) take the same way as the others.
    const QString texto = QStringLiteral("“Muñoz” — 1.234,00 €");
    const ReportDocument doc = pagina(texto);
    QImage img(800, 1000, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(1.0 / 15, 1.0 / 15);
        ReportRender::drawPage(p, doc, 0);
    }
    const double ancho = ReportRender::metrics(doc.styles[0].font).horizontalAdvance(texto);
    ASSERT_GT(ancho, 1000);
    const auto [i0, d0] = tinta(img, doc.pages[0].items[0].rect);
    const auto [i1, d1] = tinta(img, doc.pages[0].items[1].rect);
    const auto [i2, d2] = tinta(img, doc.pages[0].items[2].rect);
    // Left from the box's left side, right up to its right side, centred between them; the same width each time.
    EXPECT_NEAR(i0, 1500 / 15, 2);
    EXPECT_NEAR(d2, 7500 / 15, 2);
    EXPECT_NEAR((i1 + d1) / 2.0, 4500 / 15.0, 2);
    EXPECT_NEAR(d0 - i0, d2 - i2, 1);
    EXPECT_NEAR(d1 - i1, d2 - i2, 1);
    EXPECT_NEAR(d0 - i0, ancho / 15, 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("texto.pdf"));
    ASSERT_FALSE(ReportRender::writePdf(doc, pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(texto), 3);
}
