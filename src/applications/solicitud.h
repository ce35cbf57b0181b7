#pragma once

#include <QDate>
#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

// The header rows of one application (D00DEC, D00DE1, D00DE2, D00DE3) with its companions D00ASR and D00IMP, as they
// sit in the data object's row buffers, and the numbering of an applicant's applications.
namespace Solicitudes {

// The applicant's highest application number + 1; 1 when he has none. 0 with the error set when the read fails.
// A number that is to be written is taken inside the transaction that inserts the application.
int SiguienteSolicitud(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// The marks that follow from the others.
struct MarcasDerivadas {
    bool pac = false;          // FDECSOLPAC: some aid of the single application
    bool superficies = false;  // FDE1SUPERFI: areas are declared
    bool ganaderia = false;    // FDE1GANADE: livestock aid
    bool conIC = false;        // FDE1CONIC: a natural-handicap allowance row D00ICR exists
};

// Recomputes the derived marks from the buffered D00DEC row and sets them in the D00DEC and D00DE1 buffers.
[[nodiscard]] Error CalculaMarcasDerivadas(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                           MarcasDerivadas* marcas = nullptr);

// The state a new application is inserted in: open, or the one its buffered D00DE2 row holds (an imported
// application that comes in closed).
enum class EstadoNueva { Abierta, ComoEsta };

// Inserts the six buffered rows of a new application (prepared by Funciones::InicializaDatosSolicitud) in the order
// D00DEC, D00DE1, D00DE2, D00DE3, D00ASR, D00IMP, open (state 0, unless estado keeps the buffered one) and changed on
// the given day. One transaction (joining the caller's): a failure leaves none of them.
[[nodiscard]] Error InsertaSolicitudNueva(cClaseDatosADO& datos, const QDate& hoy = QDate::currentDate(),
                                          EstadoNueva estado = EstadoNueva::Abierta);

}  // namespace Solicitudes
