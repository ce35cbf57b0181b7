#include "livestock/errores_ganaderia.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace ResumenGanaderas {

namespace {
const QString kTablaErrores = QStringLiteral("D00ERR");
}  // namespace

Error EscritorErrores::inserta(const QString& cifNif, int solicitud, long codigo, int subcodigo, int orden,
                               const QString& texto)
{
    if (Error e = datos_.InicializaTabla(kTablaErrores)) return e;
    const auto campo = [&](const char* nombre, const QVariant& valor) {
        datos_.Campo(kTablaErrores, QLatin1String(nombre), valor);
    };
    campo("FERRCIFNIF", cifNif);
    campo("FERRCODSOL", solicitud);
    campo("FERRCODERR", qlonglong(codigo));
    campo("FERRSUBCOD", subcodigo);
    campo("FERRNUMERO", numero_++);
    campo("FERRNUMORD", orden);
    campo("FERRTIPERR", kTipoErrorGanaderia);
    campo("FERRCODPRV", QString());
    campo("FERRCODMUN", QString());
    campo("FERRPOLIGO", 0);
    campo("FERRPARCE", 0);
    campo("FERRRECINT", 0);
    campo("FERRNUMIDE", QString());
    campo("FERRNUMIMP", 0);
    campo("FERRNUMPA", 0);
    campo("FERRNOMBRE", texto);
    return datos_.Nuevo(kTablaErrores, false);
}

void EscritorErrores::SacaError(const QString& cifNif, int solicitud, long codigo, int subcodigo, const QString& extra)
{
    QString texto;
    Error e = TextoCatalogo(datos_, codigo, subcodigo, texto);
    // A finding and its extra text go in together, so that no main row is left without the text it announces.
    if (!e)
        e = datos_.EnTransaccion([&]() -> Error {
            if (Error f = inserta(cifNif, solicitud, codigo, subcodigo, 0, texto)) return f;
            if (extra.isEmpty()) return {};
            return inserta(cifNif, solicitud, codigo, subcodigo, 1, extra);
        });
    if (e) prompter_.reportError(e.at(QStringLiteral("ResumenGanaderas"), QStringLiteral("SacaError")));
}

}  // namespace ResumenGanaderas
