#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

namespace Declaracion {

// What a declaration window last read of the application's parcels: for each parcel (form, number) its row and
// its lines as they were, numbers and writers' stamps left out. A save compares it with the database inside its
// transaction, so that a parcel another workstation created, changed, renumbered or deleted meanwhile is refused
// instead of overwritten. The window reads it again with its list, and its own saves renew the parcel they wrote.
class LecturaDeclaracion {
public:
    // Every parcel of the application, in place of what was read before.
    [[nodiscard]] Error Lee(cClaseDatosADO& datos, const QString& cifNif, int solicitud);
    bool Conoce(int impreso, int numero) const { return parcelas_.contains({impreso, numero}); }

    // Inside a save's transaction: the parcel at (impreso, numero) is still absent when the save takes it as new,
    // and as it was read when the save takes it as existing; otherwise the data object's 9001.
    [[nodiscard]] Error Comprueba(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int numero,
                                  bool nueva) const;
    // Inside a renumbering's transaction: the application holds the parcels read, each as it was; otherwise 9001.
    [[nodiscard]] Error CompruebaTodas(cClaseDatosADO& datos, const QString& cifNif, int solicitud) const;

    // The parcel as the database holds it now (empty when there is none), taken inside the writing transaction
    // and kept by Renueva once that transaction has committed.
    static QByteArray Firma(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int numero,
                            Error& error);
    void Renueva(int impresoAntes, int numeroAntes, int impreso, int numero, const QByteArray& firma);

private:
    QHash<QPair<int, int>, QByteArray> parcelas_;
};

}  // namespace Declaracion
