/*
 * Works out a sheet's province code from the file number's first digit, falling back on the
 * applicant's own province. Either candidate counts only if it has two characters and the caller's
 * enTabla accepts it.
 */
#include "shell/text/funciones_fichas.h"

#include <cmath>

#include "shell/text/funciones_valores.h"

namespace Funciones {

namespace {

// A whole number stored as a number (or a text of digits) as its digits; other values as their text.
QString digitosExpediente(const QVariant& v)
{
    if (v.isNull()) return {};
    bool ok = false;
    const double n = v.toString().toDouble(&ok);
    // Going through a number drops leading zeros and a zero fraction, so "0312" gives "312"; below
    // 1e15 the double is exact and fits qint64.
    if (ok && n == std::floor(n) && std::abs(n) < 1e15) return QString::number(qint64(n));
    return v.toString().trimmed();
}

}  // namespace

QString ProvinciaExpediente(const QVariant& numExpte, const QStringList& provinciasRegion)
{
    const QString digitos = digitosExpediente(numExpte);
    if (digitos.isEmpty()) return {};
    const int d = digitos.front().digitValue();
    // A first character that is no digit gives -1 and fails the range; 312 picks index 2, if the
    // list is that long.
    if (d >= 1 && d <= 8 && d <= provinciasRegion.size()) return provinciasRegion.at(d - 1);
    return {};
}

QString ProvinciaFicha(const QVariant& numExpte, const QVariant& provinciaSolicitante,
                       const QStringList& provinciasRegion, const std::function<bool(const QString&)>& enTabla)
{
    const auto deLaTabla = [&](const QString& codigo) { return codigo.size() == 2 && enTabla(codigo); };
    const QString expediente = ProvinciaExpediente(numExpte, provinciasRegion);
    if (deLaTabla(expediente)) return expediente;
    const QString propia = NuloACadena(provinciaSolicitante).trimmed();
    return deLaTabla(propia) ? propia : QString();
}

}  // namespace Funciones
