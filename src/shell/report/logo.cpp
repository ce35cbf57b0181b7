/*
 * Draws the program's logo in code and keeps it as one shared image. The scene is painted back to
 * front inside a rounded clip: sky, sun, field, furrows. The outline and the product name follow
 * once the clip is off.
 */
#include "shell/report/logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "shell/text/product.h"
#include "shell/report/report_render.h"

namespace Logo {

const QImage& picture()
{
    static const QImage image = [] {
        // 1600 x 855 twips in the listing header: the same proportions at 200 dots per inch.
        QImage img(444, 237, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; white also shows at the rounded corners and behind
        // the name.
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // A field seen from above: furrows running to the horizon under a low sun.
        const QRectF field(8, 8, 428, 150);
        QPainterPath clip;
        clip.addRoundedRect(field, 18, 18);
        p.setClipPath(clip);
        QLinearGradient sky(field.topLeft(), field.bottomLeft());
        sky.setColorAt(0, QColor(0xd8, 0xec, 0xf6));
        sky.setColorAt(1, QColor(0xfd, 0xf3, 0xd6));
        p.fillRect(field, sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0xb1, 0x34));
        p.drawEllipse(QPointF(330, 70), 26, 26);
        const double horizon = 78;
        p.fillRect(QRectF(field.left(), horizon, field.width(), field.bottom() - horizon), QColor(0x5b, 0x8c, 0x2a));
        p.setPen(QPen(QColor(0x3d, 0x62, 0x1b), 5));
        // The lines fan out from the middle, 6 pixels apart at the horizon and 56 at the bottom.
        // The last ends at x = 670, and the clip cuts it at the field's edge.
        for (int i = -8; i <= 8; ++i) {
            const double x = 222 + i * 56;
            p.drawLine(QPointF(222 + i * 6, horizon), QPointF(x, field.bottom()));
        }
        // Otherwise the clip would cut away the outer half of the outline's pen.
        p.setClipping(false);
        p.setPen(QPen(QColor(0x3d, 0x62, 0x1b), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(field, 18, 18);
        QFont f = ReportRender::font(ReportFont{QStringLiteral("Arial"), 10, true});
        f.setPixelSize(56);
        p.setFont(f);
        p.setPen(QColor(0x3d, 0x62, 0x1b));
        p.drawText(QRectF(0, 160, img.width(), 77), Qt::AlignCenter, Product::name());
        return img;
    }();
    return image;
}

}  // namespace Logo
