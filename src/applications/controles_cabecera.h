#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "applications/cabecera_solicitud.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The header controls of the application window and the columns they stand for, kept apart from the widgets.
namespace Solicitudes {

// One check box of pages 1 to 4 and its D00DEC mark.
struct ControlMarca {
    const char* control;
    const char* columna;
    int pagina;
};

// Every mark check box of pages 1 to 4; the arrays appear as name(index).
const QList<ControlMarca>& ControlesMarcas();

// One documentation mark of page 2 with its year combo and their columns.
struct Documentacion {
    const char* marca;  // check box
    const char* columnaMarca;
    const char* combo;
    const char* columnaAnio;
    bool copia;  // cboCopia: only the last year
};
// The six documentation marks in their order.
const QList<Documentacion>& Documentaciones();

// The entries of a documentation year combo; cboCopia only offers the last year.
QStringList EntradasAnio(bool copia);
// Index of a stored year in its combo; Null or a year the combo does not offer gives the blank entry.
int IndiceAnio(const QVariant& anio, bool copia);
// The value the save stores for a combo entry: its numeric text, 0 for the blank entry.
int AnioDeIndice(int indice, bool copia);

// lblTipprd for FDE3TIPPRD.
QString TextoTipoProductor(const QVariant& tipo);

// The empty header of a new application: every mark off but the single-application admission default, every
// year blank, no texts, no change flags. Pending deletions are kept: only the save consumes them.
void LimpiaDatosSolicitud(CabeceraSolicitud& cabecera, bool admitido);

// Loads the header of an application from its D00DEC, D00DE1, D00DE2 and D00DE3 rows. When one of the four is
// missing the header is cleared as LimpiaDatosSolicitud does and left in new mode. The change flags are cleared
// either way; an error of the reads is returned and leaves the header as it was.
[[nodiscard]] Error CargaDatosSolicitudes(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool admitido,
                                          CabeceraSolicitud& cabecera);

}  // namespace Solicitudes
