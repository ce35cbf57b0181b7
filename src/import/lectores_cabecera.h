#pragma once

#include "shell/text/error.h"

class cClaseDatosADO;

// Readers of the applicant and header records of a remittance block: DG0, DG7, DER, DED, COM, CTA and AUT.
namespace Importar {

class LineaRemesa;
struct EstadoBloque;

// DG0: the applicant updated or inserted, the bank account updated, inserted or deleted ("0000"), and the new
// application's six header rows inserted (closed, with code and print date, when the run imports "Cerradas"), with
// one general data page unless it is a modification; a modification ("M", MarcaModificacion) takes a copy of the
// parcels of the application it replaces.
[[nodiscard]] Error ImportaDG(EstadoBloque& b, const LineaRemesa& l);
// DG7: a complementary sugar-beet application of an applicant who exists.
[[nodiscard]] Error ImportaDG7(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaDER(EstadoBloque& b, const LineaRemesa& l);
// An entitlement the applicant lacks; one he holds (its identifier without trailing blanks) changes nothing.
[[nodiscard]] Error ImportaDED(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaCOM(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaCTA(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaAUT(EstadoBloque& b, const LineaRemesa& l);

// The parcel rows (and, whatever they are, the parcel history rows) of application `origen` copied under `destino`.
[[nodiscard]] Error CopiaParcelasModificacion(cClaseDatosADO& datos, const QString& cifNif, int origen, int destino);

}  // namespace Importar
