#include "shell/report/emblem.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace Emblem {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;
// The stars stand on a circle whose radius is a third of the height; each star's points lie on a circle of an
// eighteenth of the height.
constexpr double kCircle = kHeight / 3.0;
constexpr double kStar = kHeight / 18.0;

QPolygonF star(QPointF centre)
{
    // Inner radius of a regular five-pointed star.
    const double inner = kStar * std::sin(std::numbers::pi / 10) / std::sin(7 * std::numbers::pi / 10);
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;  // the first point straight up
        const double r = i % 2 == 0 ? kStar : inner;
        points << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return points;
}

}  // namespace

QPointF starCentre(int k)
{
    const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 6;
    return QPointF(kWidth / 2.0 + kCircle * std::cos(angle), kHeight / 2.0 + kCircle * std::sin(angle));
}

const QImage& picture()
{
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        img.fill(QColor(0x00, 0x33, 0x99));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xcc, 0x00));
        for (int k = 0; k < 12; ++k) p.drawPolygon(star(starCentre(k)));
        return img;
    }();
    return image;
}

}  // namespace Emblem
