/*
 * Loads and stores the pulses designation, which has no table of its own but lives in fields of
 * the application's header row. Saving and deleting share escribeLegumbres and differ only in the
 * values written and in the question or check run first. The stamp read by LeeLegumbres has to
 * travel with the data to the next write, which renews it on success.
 */
#include "schemes/legumbres.h"

#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kLegumbresTipo = QStringLiteral("FDE1LEGTIP");
const QString kLegumbresCif = QStringLiteral("FDE1LEGNIF");
const QString kLegumbresRazon = QStringLiteral("FDE1LEGRAZ");

Guardado escribeLegumbres(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                          QVariant& sello, const QVariantMap& valores, const std::function<bool()>& comprueba)
{
    // EscribeDE1 gets this copy, so after a refusal or a failed write the caller still holds the
    // stamp it came with and can try again.
    QVariant nuevo = sello;
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, comprueba,
                                         [&] { return EscribeDE1(datos, cifNif, solicitud, nuevo, valores); });
    if (g.guardado) sello = nuevo;
    return g;
}

}  // namespace

bool LeeLegumbres(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosLegumbres& d, Error& error)
{
    CabeceraDE1 fila;
    d = {};
    if (!LeeDE1(datos, cifNif, solicitud, {kLegumbresTipo, kLegumbresCif, kLegumbresRazon}, fila, error)) return false;
    d.tipo = int(Values::asInteger(fila.valores.value(kLegumbresTipo)));
    d.cif = Values::asText(fila.valores.value(kLegumbresCif));
    d.razon = Values::asText(fila.valores.value(kLegumbresRazon));
    d.sello = fila.sello;
    return true;
}

// "2 - Denominaciones..." gives 2, while "<<Seleccione valor>>" and an empty text give 0 because
// toInt fails on them. One character is read, so this holds for kinds up to 9.
int TipoDenominacion(const QString& texto) { return texto.left(1).toInt(); }

bool BorrableLegumbres(const DatosLegumbres& guardados) { return !guardados.cif.isEmpty(); }

Guardado GuardaLegumbres(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                         DatosLegumbres& d, const std::function<bool()>& comprueba)
{
    // The values are taken from d before comprueba runs, so comprueba cannot alter what is
    // written.
    return escribeLegumbres(datos, prompter, cifNif, solicitud, d.sello,
                            {{kLegumbresTipo, d.tipo}, {kLegumbresCif, d.cif}, {kLegumbresRazon, d.razon}}, comprueba);
}

Guardado BorraLegumbres(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                        QVariant& sello)
{
    // The header row stays and its three fields are blanked. Only the stamp is handed back: the
    // caller clears its own DatosLegumbres.
    return escribeLegumbres(datos, prompter, cifNif, solicitud, sello,
                            {{kLegumbresTipo, 0}, {kLegumbresCif, QString()}, {kLegumbresRazon, QString()}},
                            [&] { return ConfirmaBorrarDatos(prompter); });
}

}  // namespace Complementarias
