#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

#include "validation/ejecucion.h"
#include "validation/saca_error.h"

namespace ResumenSuperficies {

// The single field checks of an enclosure line: true when the value fails. A list that is empty does not restrict.
bool Error101(const QVariant& cultivo, const QSet<ClaveTexto>& productosListados);
bool Error102(const QVariant& variedad, const QSet<ClaveTexto>& variedadesDelCultivo);
bool Error105(const QVariant& lineasAyuda, const QString& cultivo, const QSet<ClaveTexto>& combinaciones);
bool Error106(const QVariant& provincia);
bool Error107(const QVariant& municipio);
bool Error108(const QVariant& poligono);
bool Error109(const QVariant& parcela);
bool Error110(const QVariant& recinto);
bool Error111(int impreso, double sembrada);
bool Error112(int impreso, double superficieSigpac);
bool Error113(const QVariant& superficieParcela);
bool Error114(const QString& cultivo, const QVariant& secanoRegadio);

// Nut crops, whose aid lines are limited to the nut letters.
bool EsFrutoCascara(const QString& cultivo);

// Checks 101 to 113 on the line, writing their findings (101, 102, 105 and 113 once per parcel); true when one
// was written. A line without crop, sown area or SIGPAC area to test is reported and its remaining checks skipped.
bool ValidacionesPantalla(Ejecucion& run, const LineaResumen& linea);
// Check 114 on the line.
void Errores114(Ejecucion& run, const LineaResumen& linea);

// A finding located at the line's enclosure; with conParcela also at its parcel and form.
Hallazgo HallazgoRecinto(long codigo, const LineaResumen& l, bool conParcela);

}  // namespace ResumenSuperficies
