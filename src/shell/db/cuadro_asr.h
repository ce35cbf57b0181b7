#pragma once

#include <QString>

class DataAccess;

// Shared by the declaration, its validation and the imports that fill parcels.
namespace Funciones {

// The ASR list of a parcel: the summary rows its aid-line letters feed, read from the crop row buffered in
// `tabla` (column "f" + sufijo + "AAyud" + letter), then 6 with an agri-environmental measure, 15 in zone ZD and
// 14 in zone ZM, joined by "-". A letter whose column is missing or empty adds nothing.
QString CuadroASR(const DataAccess& datos, const QString& tabla, const QString& sufijo, const QString& lineasAyuda,
                  bool medida, bool zonaZM, bool zonaZD);

}  // namespace Funciones
