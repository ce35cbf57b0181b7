#include "validation/recorrido.h"

#include <cmath>
#include <functional>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sigpac.h"
#include "shell/text/settings.h"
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

QString Texto(const RowList& filas, int fila, const char* columna)
{
    return Values::asText(Valor(filas, fila, columna));
}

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

namespace {

// Runs of adjacent rows whose keys compare equal.
template <class Clave>
QList<std::pair<int, int>> grupos(const RowList& filas, const std::function<Clave(int)>& clave)
{
    QList<std::pair<int, int>> lista;
    const int n = filas.rowCount();
    if (n == 0) return lista;
    Clave actual = clave(0);
    int desde = 0;
    for (int i = 1; i < n; ++i) {
        Clave siguiente = clave(i);
        if (siguiente == actual) continue;
        lista.append({desde, i});
        desde = i;
        actual = std::move(siguiente);
    }
    lista.append({desde, n});
    return lista;
}

}  // namespace

QList<std::pair<int, int>> GruposPorRecinto(const RowList& filas)
{
    const int prv = filas.columnIndex(QLatin1String("FPACCODPRV"));
    const int mun = filas.columnIndex(QLatin1String("FPACCODMUN"));
    const int pol = filas.columnIndex(QLatin1String("FPACPOLIGO"));
    const int par = filas.columnIndex(QLatin1String("FPACPARCE"));
    const int rec = filas.columnIndex(QLatin1String("FPACRECINT"));
    return grupos<RecintoRef>(filas, [&](int i) {
        return RecintoRef{Values::asText(filas.value(i, prv)), Values::asText(filas.value(i, mun)),
                          Values::asInteger(filas.value(i, pol)), Values::asInteger(filas.value(i, par)),
                          Values::asInteger(filas.value(i, rec))};
    });
}

QList<std::pair<int, int>> GruposPorParcela(const RowList& filas)
{
    const int imp = filas.columnIndex(QLatin1String("FPAGNUMIMP"));
    const int pa = filas.columnIndex(QLatin1String("FPAGNUMPA"));
    return grupos<std::pair<QString, QString>>(filas, [&](int i) {
        return std::pair{Values::asText(filas.value(i, imp)), Values::asText(filas.value(i, pa))};
    });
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
