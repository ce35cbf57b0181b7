#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

#include "shell/text/error.h"

class cClaseDatosADO;

// The declared area of an application per aid regime, from the parcel rows the declaration window shows (each
// row's "Cuadro ASR" value names the regime rows it counts for). It is a consultation: the stored summary of the
// validation counts pasture differently and is not this.
namespace Declaracion {

inline constexpr int kFilasASR = 16;

// One row of the declaration window's parcel grid, read through the grid's column keys.
struct FilaParcelaASR {
    double sembrada = 0;
    QString lineasAyuda;
    QString cuadroASR;
    QString secReg;
    int impreso = 0;
    int parcela = 0;
    QString cultivo;
};

// The grid's rows (values in the order of its column keys) as parcel rows. The parcel number, crop and form are
// keyed "Nº Parcela Ag", "Código Cultivo" and "Impreso" in the Windows-style grid, "Nº PA", "CP" and "IMP" in the
// MS-DOS-style one.
QList<FilaParcelaASR> FilasParcelasASR(const QStringList& claves, const QList<QVariantList>& matriz, bool msdos);

// Regime rows of a "Cuadro ASR" value ("1-6-14"); 0 and what is not a row number are left out.
QList<int> NumerosCuadroASR(const QString& cuadro);

struct ResumenASR {
    std::array<double, kFilasASR> filas{};
    std::array<bool, kFilasASR> usadas{};  // a parcel counted for the row
    double total = 0;
};

// A pasture parcel (crop "059" or "060") asking for aid with U or O counts its requested area.
bool PastoConSolicitada(const FilaParcelaASR& fila);
// Sum of the requested areas of a parcel's enclosure lines.
[[nodiscard]] Error SolicitadaParcela(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso,
                                      int parcela, double& solicitada);

// The summary of the window: every row counts its area (the sown one, or the requested one of a pasture parcel
// with U or O, once per parcel) in the total and in each regime row it names.
[[nodiscard]] Error CalculaResumenASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                      const QList<FilaParcelaASR>& filas, ResumenASR& resumen);
// The printed list: dry-land rows only ("S"), sown area, regime rows 1 to 15; row 16 repeats row 5 when the
// application has cotton payment (FDECPAGALG).
ResumenASR ResumenListadoASR(const QList<FilaParcelaASR>& filas, bool pagoAlgodon);
// FDECPAGALG of the application; false when its row is missing.
[[nodiscard]] Error PagoAlgodon(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool& pago);

// Captions of the sixteen rows as the window shows them.
const QStringList& TitulosASR();
// A row's sum as shown ("###,##0.00"), nothing when no parcel counts for it.
QString TextoFilaASR(const ResumenASR& resumen, int fila);
QString TextoTotalASR(const ResumenASR& resumen);

}  // namespace Declaracion
