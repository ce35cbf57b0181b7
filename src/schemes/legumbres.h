#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "schemes/guardar_complementaria.h"

// frmLegumbres: the quality designation under which the applicant's pulses are grown and the body that runs it
// (D00DE1.FDE1LEGTIP, FDE1LEGNIF, FDE1LEGRAZ).
namespace Complementarias {

// The list of kinds, position = kind (0: none chosen).
inline const QStringList kTiposDenominacion{
    QStringLiteral("<<Seleccione valor>>"), QStringLiteral("1 - Agricultura Ecológica"),
    QStringLiteral("2 - Denominaciones Origen Protegidas (DOP)"),
    QStringLiteral("3 - Indicaciones Geográficas Protegidas"), QStringLiteral("4 - Otros")};

struct DatosLegumbres {
    int tipo = 0;  // Null reads as 0
    QString cif;
    QString razon;
    QVariant sello;  // of the header row as read
};

bool LeeLegumbres(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosLegumbres& d, Error& error);
// The kind of a chosen list text: its first character as a number.
int TipoDenominacion(const QString& texto);
// The delete tool is offered while a body's CIF is stored.
bool BorrableLegumbres(const DatosLegumbres& guardados);

// The save through the frame (comprueba: the window's required fields and the CIF's check); every save reopens the
// application. The stamp in d is renewed once the save went through.
Guardado GuardaLegumbres(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                         DatosLegumbres& d, const std::function<bool()>& comprueba);
// The delete after the question: kind 0, CIF and name empty; refused on a closed application and stamped as the
// save is. The stamp is renewed once it went through.
Guardado BorraLegumbres(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                        QVariant& sello);

}  // namespace Complementarias
