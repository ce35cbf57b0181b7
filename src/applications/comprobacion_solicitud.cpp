/*
 * Reads the allegation texts of one application, stores the two query parameters that identify it,
 * and turns raw query values into what the user sees. LeeAlegaciones and ParametrosComprobacion go
 * to the database and pass its error back; the other functions work only on the values given. The
 * parameters have to be written before the error and checking-list queries run, since those take
 * the application from them.
 */
#include "applications/comprobacion_solicitud.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace Solicitudes {

namespace {

QString siglaAlegacion(TipoAlegacion tipo)
{
    switch (tipo) {
    case kAlegacionPAC: return QStringLiteral("PAC");
    case kAlegacionIC: return QStringLiteral("IC");
    case kAlegacionAMB: return QStringLiteral("AMB");
    }
    return {};
}

// Goes by the type the variant holds, not by whether it converts: a text "0" or a double 0.0 is
// not an integer here and stays visible in MuestraErrores.
bool esEnteroError(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

}  // namespace

Error LeeAlegaciones(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Alegaciones& textos)
{
    textos = {};
    Error e;
    const RowList l = datos.LeerLista(QStringLiteral("SELECT FALETIPO, FALETEXTO FROM D00ALE WHERE FALECIFNIF=? AND "
                                                     "FALECODSOL=? AND FALETIPO IN (97, 98, 99) ORDER BY FALETIPO"),
                                      {cifNif, solicitud}, e);
    if (e) return e;
    for (int i = 0; i < l.rowCount(); ++i) {
        const QString texto = Values::asText(l.value(i, 1));
        switch (Values::asInteger(l.value(i, 0))) {
        case kAlegacionPAC: textos.pac = texto; break;
        case kAlegacionIC: textos.ic = texto; break;
        // The query lets only 97, 98 and 99 through, so what is left here is 99, the AMB text.
        default: textos.amb = texto;
        }
    }
    return {};
}

Error ParametrosComprobacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return Funciones::GuardaParametros(datos,
                                       {{QStringLiteral("CIFNIF"), cifNif}, {QStringLiteral("Solicitud"), solicitud}});
}

void MuestraErrores(Funciones::RowArray& filas, int columnaCodigo, int columnaOrden)
{
    const int n = filas.isEmpty() ? 0 : static_cast<int>(filas.first().size());
    for (int r = 0; r < n; ++r) {
        // Read before the cells of the row are blanked. An order column of -1 or past the last
        // field means no row counts as an extra one.
        const bool extra =
            columnaOrden >= 0 && columnaOrden < filas.size() && Values::asInteger(filas[columnaOrden].value(r)) != 0;
        for (int c = 0; c < filas.size(); ++c) {
            QVariant& v = filas[c][r];
            // In integer columns, code 15 with order 0 keeps the code and blanks the order; with
            // order 2 the code is blanked and the 2 stays.
            if ((esEnteroError(v) && v.toLongLong() == 0) || (extra && c == columnaCodigo)) v = QString();
        }
    }
}

QVariant MarcaCroquis(const QVariant& marca)
{
    const QString m = Values::asText(marca);
    if (m == QLatin1String("S")) return QStringLiteral("Sí");
    if (m == QLatin1String("N")) return QStringLiteral("No");
    if (m == QLatin1String("E")) return QStringLiteral("Exento");
    return marca;
}

QString TituloAlegacion(TipoAlegacion tipo, bool editable)
{
    const QString sigla = siglaAlegacion(tipo);
    if (!editable) return QStringLiteral("Alegaciones ") + sigla;
    return QStringLiteral("Introduzca las alegaciones ") + sigla +
           QStringLiteral(" que estime oportunas (max. 255 caracteres)");
}

}  // namespace Solicitudes
