#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// What the afforestation dialog of one parcel shows and writes: the maintenance works of the year (D00DCE, one
// row per parcel and afforestation file) and the afforestation files taken over from other holders (D00TAF, one
// row per parcel and file). Both are written at once, not with the declaration.
namespace Declaracion {

struct ParcelaForestal {
    QString cifNif;
    int solicitud = 0;
    int impreso = 0;
    int parcela = 0;
};

// The task fields of D00DCE with their captions, in the dialog's order ("Otros" not among them).
const QList<QPair<QString, QString>>& LaboresMantenimiento();

struct Mantenimiento {
    QList<int> labores;  // one per task of LaboresMantenimiento, 0 for none
    QString otros;
};

// The row of the parcel and file, when there is one.
bool LeeMantenimiento(cClaseDatosADO& datos, const ParcelaForestal& p, const QString& expediente, Mantenimiento& m,
                      Error& error);
// "Guardar Labores de Mantenimiento": refused when no task is given and "Otros" is empty, and on a closed
// application; otherwise the row updated or inserted. True when written.
bool GuardaMantenimiento(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p, const QString& expediente,
                         const Mantenimiento& m);

struct Subrogacion {
    QString nif;
    QString expediente;
    double superficie = 0;
};

// The holders of the application's subrogation records, after an empty entry (nothing when there is none).
QStringList TitularesForestacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);
// The files of one holder.
QStringList ExpedientesTitular(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nif,
                               Error& error);
// The parcel's files taken over that still match a subrogation record of the application.
QList<Subrogacion> SubrogacionesParcela(cClaseDatosADO& datos, const ParcelaForestal& p, Error& error);

// "Agregar", "Actualizar" (of the row whose file is expedienteFila) and "Borrar" (asked first): their refusals
// told; true when the row was written or deleted. Borrar also answers true when another user deleted it already
// (told), as the grid row goes either way.
bool AgregaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p, const Subrogacion& s);
bool ActualizaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p,
                          const QString& expedienteFila, const Subrogacion& s);
bool BorraSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const ParcelaForestal& p,
                      const QString& expedienteFila);

// The names shown: of a species (M00EFO), of an action character (M00ACT), of a variety of the afforestation crop.
QString NombreEspecie(cClaseDatosADO& datos, const QString& codigo);
QString NombreActuacion(cClaseDatosADO& datos, const QString& codigo);
QString NombreTipoForestacion(cClaseDatosADO& datos, const QString& variedad);

// Species shares "ppphh" as "ppp,hh%" (the whole number), densities as "n Pies/Ha".
QString ParticipacionEspecie(const QString& entrada);
QString DensidadEspecie(const QString& entrada);

}  // namespace Declaracion
