#pragma once

#include <QImage>

namespace Logo {

// The program's logo, drawn once: the picture of the listing headers and of the preview window's icon.
const QImage& picture();

}  // namespace Logo
