#pragma once

#include <QString>

#include "shell/text/error.h"

// Readers of the area declaration records of a remittance block: PC1-PC5, PC7, RAS, CER, PCE, CRQ, CRS, P17, P31
// and SOL.
namespace Importar {

class LineaRemesa;
struct EstadoBloque;

// A parcel line of forms 1-5: at a parcel's first line its D00PAG row (aid letters in their stored order, the ASR
// list of the crop, the variety rule), then the applicant's enclosure (created with his next order number when he
// lacks it, its SIGPAC data updated) and the line's D00PAC row. Parcel and line rows replace those of the same key.
[[nodiscard]] Error ImportaPar(EstadoBloque& b, const LineaRemesa& l);
// A parcel line of form 7 (complementary sugar beet): letters "V", "000" no variety for any crop.
[[nodiscard]] Error ImportaREM(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaRAS(EstadoBloque& b, const LineaRemesa& l);
// Accepted; nothing is stored.
[[nodiscard]] Error ImportaCER(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaPCE(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaCRQ(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaCRS(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaP17(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaP31(EstadoBloque& b, const LineaRemesa& l);
// The measures, methods and width of a parcel the block declared; a parcel it lacks is passed over.
[[nodiscard]] Error ImportaSOL(EstadoBloque& b, const LineaRemesa& l);

// An enclosure of the applicant as a parcel line names it.
struct Recinto {
    QString provincia, municipio;
    qint64 poligono = 0, parcela = 0, recinto = 0;
};

// The applicant's enclosure in the D00PCA buffer: the stored row, or a new one with its key and his next order
// number. True when it is stored.
bool LeeRecinto(EstadoBloque& b, const Recinto& r, Error& e);

// The aid letters of a parcel line: those of the columns ("Linea" + letter) marked "S", in their stored order.
QString LetrasAyuda(const LineaRemesa& l, const char* columnas);

// The parcel's ASR list from its crop row and aid letters (box 6 with seis), kept for the run by crop, letters and
// flags.
QString CuadroImportado(EstadoBloque& b, const QString& cultivo, const QString& letras, bool seis, const QString& zona,
                        Error& e);

// The variety stored for a crop and the file's code: "..." for blanks, and for "000" where that is no variety of
// the crop (always, with sinCero).
QString VariedadImportada(const QString& cultivo, const QString& variedad, bool sinCero);

}  // namespace Importar
