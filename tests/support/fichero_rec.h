#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/fixed_record.h"

// Writes graphic-delimiter files for tests: records from values by the import's own layouts, and the header with
// the check values the import computes.
namespace FicheroRec {

// A REC line of one enclosure line: form, parcel, product, variety and the line's area in hundredths; enclosure
// 03-005 1/20/1 and every aid flag "N" unless extra says otherwise (by the layout's field names).
QString rec(int impreso, int parcela, const QString& producto, const QString& variedad, qlonglong centesimas,
            const FixedRecord::Values& extra = {});
// Any record of a layout.
QString linea(const FixedRecord::Layout& layout, const FixedRecord::Values& valores);
// The header for the records, check values computed for the CIF/NIF; the records follow it.
QStringList conCabecera(const QString& cifNif, const QStringList& registros, bool soloForestacion = false);
// "<carpeta>/<cifNif>.rec", Windows-1252 with CR LF; its path.
QString escribe(const QString& carpeta, const QString& cifNif, const QStringList& lineas);

}  // namespace FicheroRec
