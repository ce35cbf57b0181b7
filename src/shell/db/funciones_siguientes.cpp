/*
 * Works out the next number for a new row as the highest stored one plus 1, and answers two
 * smaller questions on expired documents and field type names. Most numbers come from named
 * queries: the function writes the parameters into the data object, then nextFrom runs the query
 * and reads its first cell. One nextFrom leaves the reporting of a failure to EjecutaQuery, the
 * other hands it back to the caller. Parcel numbers of a form are read with bound values instead.
 */
#include "shell/db/funciones_siguientes.h"

#include "shell/db/cclasedatosado.h"

namespace Funciones {

namespace {
// A failed query and one without rows both give 1; a caller that must tell them apart needs the
// overload with error.
long nextFrom(cClaseDatosADO& datos, const QString& query)
{
    const std::optional<RowList> list = datos.EjecutaQuery(query);
    if (!list || list->isEmpty()) return 1;
    const QVariant highest = list->value(0, 0);
    // A maximum taken over no rows comes back as one row holding Null, so the empty-list test
    // alone would not catch that case.
    if (highest.isNull()) return 1;
    return static_cast<long>(highest.toLongLong()) + 1;
}

// The 0 given on failure cannot be mistaken for a first number, which is 1. A highest value of 7
// gives 8.
long nextFrom(cClaseDatosADO& datos, const QString& query, Error& error)
{
    const RowList list = datos.EjecutaQuery(query, error);
    if (error) return 0;
    const QVariant highest = list.isEmpty() ? QVariant() : list.value(0, 0);
    return highest.isNull() ? 1 : static_cast<long>(highest.toLongLong()) + 1;
}
}  // namespace

long SiguienteParcelaCatastral(cClaseDatosADO& datos, const QString& cifNif)
{
    // The parameter has to be written before nextFrom runs the query, which takes its values from
    // the data object and not from arguments.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    return nextFrom(datos, QStringLiteral("[Siguiente parcela catastral]"));
}

long SiguienteCrotal(cClaseDatosADO& datos, const QString& cifNif)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    return nextFrom(datos, QStringLiteral("[Siguiente crotal]"));
}

long SiguienteCrotal(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    return nextFrom(datos, QStringLiteral("[Siguiente crotal]"), error);
}

long SiguienteParcelaCatastral(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    return nextFrom(datos, QStringLiteral("[Siguiente parcela catastral]"), error);
}

long SiguienteOrdenExplotacion(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    return nextFrom(datos, QStringLiteral("[Siguiente Orden Explotacion]"), error);
}

long SiguienteParcelaAgricola(cClaseDatosADO& datos, const QString& cifNif, const QVariant& solicitud)
{
    // Both parameters are written on each call, so that no value left by an earlier query for
    // another application is used.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    return nextFrom(datos, QStringLiteral("[Siguiente parcela agricola]"));
}

long SiguienteParcelaAgricolaCatastral(cClaseDatosADO& datos, const QString& cifNif, const QVariant& solicitud)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    return nextFrom(datos, QStringLiteral("[Siguiente parcela agricola-catastral]"));
}

// Nothing is reserved: until the new row is stored, a second call gives the same number.
int SiguienteNumeroPA(cClaseDatosADO& datos, int impreso, const QString& cifNif, int solicitud, bool modificacion)
{
    QString sql =
        QStringLiteral("select max(fPAgNumPA) from d00PAg where fPAgCifNif=? and fPAgCodSol=? and fPAgNumImp=?");
    // In a modification, stored numbers 12 and 1503 give 1504; with 12 alone the maximum is Null
    // and the result is 1501.
    if (modificacion) sql += QStringLiteral(" and fPAgNumPA>1500");
    const int none = modificacion ? 1501 : 1;
    Error e;
    const RowList list = datos.LeerLista(sql, {cifNif, solicitud, impreso}, e);
    // A read error is not passed on; the result is then the first number of the range.
    if (e || list.isEmpty()) return none;
    const QVariant highest = list.value(0, 0);
    if (highest.isNull()) return none;
    return highest.toInt() + 1;
}

bool DniCaducado(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    error = {};
    const std::optional<RowList> list = datos.EjecutaQuery(QStringLiteral("[Consulta M00CAD]"));
    if (!list) {
        // This form of EjecutaQuery returns no Error, only an empty optional, so one is made here
        // to let the caller tell a failed read from an unlisted document.
        error = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Consulta: [Consulta M00CAD]"),
                            QStringLiteral("Funciones"), QStringLiteral("DniCaducado"));
        return false;
    }
    const int column = list->columnIndex(QStringLiteral("FCADCIFNIF"));
    if (column < 0) return false;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->value(r, column).toString() == cifNif) return true;
    return false;
}

// The name cannot be turned back into its number, because 200 and 202 share one, as do 201 and
// 203. A number without a name, such as 8, gives "8".
QString NombreTipoDato(int tipo)
{
    switch (tipo) {
    case 2: return QStringLiteral("Entero corto");
    case 3: return QStringLiteral("Entero Largo");
    case 4: return QStringLiteral("Single");
    case 5: return QStringLiteral("Double");
    case 6: return QStringLiteral("Currency");
    case 7: return QStringLiteral("Fecha / Hora");
    case 11: return QStringLiteral("Si / No");
    case 17: return QStringLiteral("Byte");
    case 72: return QStringLiteral("Id de replica");
    case 131: return QStringLiteral("Decimal");
    case 200:
    case 202: return QStringLiteral("Texto");
    case 201:
    case 203: return QStringLiteral("Memo");
    case 205: return QStringLiteral("Objeto OLE - campo binario");
    default: return QString::number(tipo);
    }
}

}  // namespace Funciones
