#pragma once

#include <QString>

namespace Funciones {

// A parcel's aid-line letters in the order they are stored (A B H G K L M O Q S R U V W X Z), so that equal sets of
// letters compare equal as text. A letter outside that list (the old letters that readers of outside files convert)
// keeps its alphabetical place among them; anything else goes last. Nothing is added or dropped.
QString OrdenaLineasAyuda(const QString& letras);

}  // namespace Funciones
