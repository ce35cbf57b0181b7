#include "validation/recorrido.h"

#include <cmath>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sigpac.h"
#include "shell/session/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

double RedondeaPar(double valor, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    // The scaled value is first rounded to six decimals, so that a stored 4.995 (4.99499999...) still counts as a
    // half.
    const double escalado = std::round(valor * escala * 1e6) / 1e6;
    return std::nearbyint(escalado) / escala;
}

void SacaSinUbicacion(Ejecucion& run, long codigo, int subcodigo, const QString& texto2, const QString& texto3)
{
    Hallazgo h;
    h.codigo = codigo;
    h.subcodigo = subcodigo;
    h.texto2 = texto2;
    h.texto3 = texto3;
    SacaError(run, h);
}

QVariant Valor(const RowList& filas, int fila, const char* columna)
{
    return filas.value(fila, filas.columnIndex(QLatin1String(columna)));
}

QString Texto(const RowList& filas, int fila, const char* columna) { return Values::asText(Valor(filas, fila, columna)); }

RecintoRef RecintoDeFila(const RowList& filas, int fila)
{
    return {Texto(filas, fila, "FPACCODPRV"), Texto(filas, fila, "FPACCODMUN"),
            Values::asInteger(Valor(filas, fila, "FPACPOLIGO")), Values::asInteger(Valor(filas, fila, "FPACPARCE")),
            Values::asInteger(Valor(filas, fila, "FPACRECINT"))};
}

Hallazgo HallazgoEnRecinto(long codigo, const RecintoRef& r, int subcodigo)
{
    Hallazgo h;
    h.codigo = codigo;
    h.subcodigo = subcodigo;
    h.n1 = r.provincia.toDouble();
    h.n2 = r.municipio.toDouble();
    h.n3 = static_cast<double>(r.poligono);
    h.n4 = static_cast<double>(r.parcela);
    h.n5 = r.recinto;
    return h;
}

QList<std::pair<int, int>> GruposConsecutivos(const RowList& filas, const std::function<QString(int)>& clave)
{
    QList<std::pair<int, int>> grupos;
    int i = 0;
    while (i < filas.rowCount()) {
        const QString k = clave(i);
        int j = i + 1;
        while (j < filas.rowCount() && clave(j) == k) ++j;
        grupos.append({i, j});
        i = j;
    }
    return grupos;
}

QString ClaveRecinto(const RowList& filas, int fila)
{
    const RecintoRef r = RecintoDeFila(filas, fila);
    return QStringLiteral("%1|%2|%3|%4|%5").arg(r.provincia, r.municipio).arg(r.poligono).arg(r.parcela).arg(r.recinto);
}

QString ClaveParcela(const RowList& filas, int fila)
{
    return Texto(filas, fila, "FPAGNUMIMP") + QLatin1Char('|') + Texto(filas, fila, "FPAGNUMPA");
}

bool LeeSigpac(Ejecucion& run, const RecintoRef& r, Error& error)
{
    if (!run.sigpac) return false;
    return run.sigpac->LeerFila(Funciones::TablaSigpac(), Funciones::CondicionRecintoSigpac(),
                                Funciones::ClaveRecintoSigpac(r.provincia, r.municipio, static_cast<int>(r.poligono),
                                                              r.parcela, static_cast<int>(r.recinto)),
                                error);
}

QVariant CampoSigpac(Ejecucion& run, const char* campo)
{
    return run.sigpac->Campo(Funciones::TablaSigpac(), QLatin1String(campo));
}

QString UsoSigpac(Ejecucion& run) { return Values::asText(CampoSigpac(run, "FSIGCODUSO")).trimmed(); }

long FaltaEnSigpac(cClaseDatosDAO& sigpac, const RecintoRef& r, RecintoRef& lugar, Error& error)
{
    error = {};
    if (!Settings::esProvinciaRegion(r.provincia)) return 0;
    const QString tabla = Funciones::TablaSigpac();
    const QString codMun = Funciones::CodMunSigpac(r.provincia, r.municipio);
    const auto hay = [&](const QString& condicion, const QVariantList& valores) {
        return !sigpac
                    .LeerLista(QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") + condicion +
                                   QStringLiteral(" LIMIT 1"),
                               valores, error)
                    .isEmpty();
    };
    long codigo = 208;
    lugar = r;
    if (!hay(QStringLiteral("FSIGCODMUN = ? AND FSIGPOLIGO = ?"), {codMun, r.poligono})) {
        codigo = 202;
        lugar.parcela = lugar.recinto = 0;
    } else if (!error && !hay(QStringLiteral("FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ?"),
                              {codMun, r.poligono, r.parcela})) {
        codigo = 203;
        lugar.recinto = 0;
    }
    return error ? 0 : codigo;
}

double SuperficieSigpac(Ejecucion& run)
{
    return Funciones::Redondea(Values::asNumber(CampoSigpac(run, "FSIGSUPTOT")) / 100.0, 2);
}

}  // namespace ResumenSuperficies
