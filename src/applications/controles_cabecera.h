#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "applications/guardar_solicitud.h"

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

}  // namespace Solicitudes
