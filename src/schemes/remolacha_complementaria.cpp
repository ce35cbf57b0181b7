/*
 * Reads and writes the two beet contract flags in the application's header row. The stamp found by
 * the read travels in the caller's struct to the save, which hands it to the write and gives back
 * the renewed one.
 */
#include "schemes/remolacha_complementaria.h"

#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kRemolachaColectivo = QStringLiteral("FDE1REMCOL");
const QString kRemolachaIndividual = QStringLiteral("FDE1REMIND");

}  // namespace

bool LeeRemolacha(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosRemolacha& d, Error& error)
{
    CabeceraDE1 fila;
    d = {};
    if (!LeeDE1(datos, cifNif, solicitud, {kRemolachaColectivo, kRemolachaIndividual}, fila, error)) return false;
    d.colectivo = Values::asFlag(fila.valores.value(kRemolachaColectivo));
    d.individual = Values::asFlag(fila.valores.value(kRemolachaIndividual));
    d.sello = fila.sello;
    return true;
}

Guardado GuardaRemolacha(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                         DatosRemolacha& d)
{
    // The write works on a copy of the stamp, so a save that is refused or fails leaves the
    // caller's stamp as it was read.
    QVariant sello = d.sello;
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kCultivosRemolacha, {}, [&] {
        return EscribeDE1(datos, cifNif, solicitud, sello,
                          {{kRemolachaIndividual, d.individual ? 1 : 0}, {kRemolachaColectivo, d.colectivo ? 1 : 0}});
    });
    if (g.guardado) d.sello = sello;
    return g;
}

}  // namespace Complementarias
