#pragma once

#include <QImage>
#include <QPointF>

// The European Union emblem as the forms print it where they name an emblem: twelve gold five-pointed stars on a
// circle, on a blue field of proportions 3:2.
namespace Emblem {

// Drawn once, 900 x 600 pixels; placed in a box of the same proportions.
const QImage& picture();

// Centre of star k (0-11, clockwise from twelve o'clock) in the picture's pixels.
QPointF starCentre(int k);

}  // namespace Emblem
