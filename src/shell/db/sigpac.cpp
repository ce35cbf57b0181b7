/*
 * Reads land enclosures from the campaign's SIGPAC table, one by its full key or all those of a
 * parcel, and turns each row into a RecintoSigpac. Both readers build the same padded municipality
 * code for the key and pass their rows to one converter. That converter takes a function from
 * column name to value, so a row in the data object's buffer and a row of a list are read alike.
 */
#include "shell/db/sigpac.h"

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/value_readers.h"

namespace Funciones {

QString CodMunSigpac(const QString& provincia, const QString& municipio)
{
    // Trimmed before padding, because blanks would count towards the width: " 4" has to become
    // "04" to match the stored code.
    return RellenaCerosTexto(provincia.trimmed(), 2) + RellenaCerosTexto(municipio.trimmed(), 3);
}

QString CondicionRecintoSigpac()
{
    return QStringLiteral("FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ? AND FSIGRECINT = ?");
}

QVariantList ClaveRecintoSigpac(const QString& provincia, const QString& municipio, int poligono, qint64 parcela,
                                int recinto)
{
    // The values follow the order of the question marks in CondicionRecintoSigpac, so the two must
    // change together.
    return {CodMunSigpac(provincia, municipio), poligono, parcela, recinto};
}

namespace {

// One enclosure from a field reader (by column name).
template <typename F>
RecintoSigpac recintoDe(F campo)
{
    const auto entero = [&](const char* c) { return int(Values::asInteger(campo(c))); };
    RecintoSigpac r;
    r.codMun = Values::asText(campo("FSIGCODMUN"));
    r.poligono = entero("FSIGPOLIGO");
    // Read without the narrowing to int of the other whole numbers: the parcel is 64 bits wide
    // here and in the key.
    r.parcela = Values::asInteger(campo("FSIGPARCE"));
    r.recinto = entero("FSIGRECINT");
    r.codUso = Values::asText(campo("FSIGCODUSO")).trimmed();
    // A stored 12345 becomes 123.45 hectares.
    r.supTot = Values::asNumber(campo("FSIGSUPTOT")) / 100.0;
    r.supEle = Values::asNumber(campo("FSIGSUPELE")) / 100.0;
    r.coeReg = Values::asNumber(campo("FSIGCOEREG"));
    r.coePas = Values::asNumber(campo("FSIGCOEPAS"));
    r.cap = entero("FSIGCAP");
    r.autoev = entero("FSIGAUTOEV");
    r.numAlm = entero("FSIGNUMALM");
    r.numPis = entero("FSIGNUMPIS");
    r.numAlg = entero("FSIGNUMALG");
    r.numAve = entero("FSIGNUMAVE");
    r.numNog = entero("FSIGNUMNOG");
    r.numCas = entero("FSIGCAST");
    return r;
}

}  // namespace

bool LeeRecintoSigpac(cClaseDatosDAO& sigpac, const QString& provincia, const QString& municipio, int poligono,
                      qint64 parcela, int recinto, RecintoSigpac& r, Error& error)
{
    error = {};
    // Emptied before the read, so a false answer never leaves the values of an earlier enclosure
    // in r.
    r = {};
    const QString tabla = TablaSigpac();
    if (!sigpac.LeerFila(tabla, CondicionRecintoSigpac(),
                         ClaveRecintoSigpac(provincia, municipio, poligono, parcela, recinto), error))
        return false;
    // The fields come from the buffer that LeerFila has just filled, so this must follow a
    // successful read.
    r = recintoDe([&](const char* c) { return sigpac.Campo(tabla, QLatin1String(c)); });
    return true;
}

bool RecintosParcelaSigpac(cClaseDatosDAO& sigpac, const QString& provincia, const QString& municipio, int poligono,
                           qint64 parcela, QList<RecintoSigpac>& recintos, Error& error)
{
    recintos.clear();
    const RowList l = sigpac.LeerLista(QStringLiteral("SELECT * FROM ") + TablaSigpac() +
                                           QStringLiteral(" WHERE FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ? "
                                                          "ORDER BY FSIGCODMUN, FSIGPOLIGO, FSIGPARCE, FSIGRECINT"),
                                       {CodMunSigpac(provincia, municipio), poligono, parcela}, error);
    // Tested before the list, since a failed read and a parcel without enclosures both answer
    // false and differ only in the error.
    if (error) return false;
    for (int i = 0; i < l.rowCount(); ++i)
        recintos.append(recintoDe([&](const char* c) { return l.value(i, l.columnIndex(QLatin1String(c))); }));
    return !recintos.isEmpty();
}

}  // namespace Funciones
