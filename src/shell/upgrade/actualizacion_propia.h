#pragma once

#include <QList>
#include <QString>

#include "shell/text/error.h"

namespace Actualizacion {

class Contexto;

// One step of the program's own list: run on a database whose level (M00NIV) is below `nivel`, in a transaction of
// its own that also records the level. Like the version steps it changes only what the database lacks. Its name is
// what the upgrade's window shows while it runs.
struct PasoPropio {
    int nivel;
    Error (*ejecuta)(Contexto&);
    QString nombre;
};

// In the order they run; levels numbered from 1 without gaps. The template is built at the last one's level.
const QList<PasoPropio>& PasosPropios();

// What the error log says of a sheet stored before whose province the upgrade could not put right: neither its
// applicant's file number nor his own province names a row of the province table.
QString SinProvinciaFichaAnterior(const QString& cifNif, int numero, const QString& provincia);

// The table of the kinds of remittance whose numbering a restore could not keep, as the template declares it: made
// by the level step, and by a restore into a database of an earlier level.
inline constexpr char kCreaNumeracionesPerdidas[] = "CREATE TABLE IF NOT EXISTS M00NNC (\n    FNNCCLASE TEXT\n)";

}  // namespace Actualizacion
