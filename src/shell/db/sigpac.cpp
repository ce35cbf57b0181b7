#include "shell/db/sigpac.h"

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/value_readers.h"

namespace Funciones {

QString CodMunSigpac(const QString& provincia, const QString& municipio)
{
    return RellenaCerosTexto(provincia.trimmed(), 2) + RellenaCerosTexto(municipio.trimmed(), 3);
}

QString CondicionRecintoSigpac()
{
    return QStringLiteral("FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ? AND FSIGRECINT = ?");
}

QVariantList ClaveRecintoSigpac(const QString& provincia, const QString& municipio, int poligono, qint64 parcela,
                                int recinto)
{
    return {CodMunSigpac(provincia, municipio), poligono, parcela, recinto};
}

bool LeeRecintoSigpac(cClaseDatosDAO& sigpac, const QString& provincia, const QString& municipio, int poligono,
                      qint64 parcela, int recinto, RecintoSigpac& r, Error& error)
{
    error = {};
    r = {};
    const QString tabla = TablaSigpac();
    if (!sigpac.LeerFila(tabla, CondicionRecintoSigpac(),
                         ClaveRecintoSigpac(provincia, municipio, poligono, parcela, recinto), error))
        return false;
    const auto campo = [&](const char* c) { return sigpac.Campo(tabla, QLatin1String(c)); };
    const auto entero = [&](const char* c) { return int(Values::asInteger(campo(c))); };
    r.codMun = Values::asText(campo("FSIGCODMUN"));
    r.poligono = entero("FSIGPOLIGO");
    r.parcela = Values::asInteger(campo("FSIGPARCE"));
    r.recinto = entero("FSIGRECINT");
    r.codUso = Values::asText(campo("FSIGCODUSO")).trimmed();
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
    return true;
}

}  // namespace Funciones
