#pragma once

#include <QString>
#include <QVariant>

#include "schemes/guardar_complementaria.h"

// frmRemolachaAzucarera: whether the applicant of a complementary sugar-beet application hands in a copy of the
// collective and of the individual beet contract (D00DE1.FDE1REMCOL, FDE1REMIND).
namespace Complementarias {

struct DatosRemolacha {
    bool colectivo = false;
    bool individual = false;
    QVariant sello;  // of the header row as read
};

bool LeeRemolacha(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosRemolacha& d, Error& error);
// The two flags exactly as given, through the frame; the application reopens when it declares beet ("082"). The
// header row's stamp in d is renewed once the save went through.
Guardado GuardaRemolacha(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                         DatosRemolacha& d);

}  // namespace Complementarias
