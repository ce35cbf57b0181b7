/*
 * Shared helpers for the checks that walk row sets: reading cells, grouping adjacent rows by
 * enclosure or parcel, building findings and querying the SIGPAC table. Line order and crop
 * catalogues are read on first use and kept in the Ejecucion, and a failed read leaves them unset
 * so that the next call tries again. The SIGPAC field readers work on the row that LeeSigpac
 * loaded last, so that call has to come first and succeed.
 */
#include "validation/recorrido.h"

#include <cmath>
#include <functional>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sigpac.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

// Halves go to the even neighbour under the default rounding mode. With two decimals 4.995 scales
// to 499.5 and gives 5.00, while 4.985 scales to 498.5 and gives 4.98.
double RedondeaPar(double valor, int decimales)
{
    const double escala = Funciones::PotenciaDiez(decimales);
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

// Three answers, as LIKE has in SQL: no value for a null, else true or false. A null that is still
// typed as text counts as an empty text and gives false. letra has to be an upper-case A to Z,
// since the lower-case form is computed from it.
std::optional<bool> TieneComoLike(const QVariant& v, char letra)
{
    if (!v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString)) return std::nullopt;
    if (v.typeId() != QMetaType::QString) return false;  // a number's text has no letters
    const QChar mayuscula = QLatin1Char(letra), minuscula = QLatin1Char(char(letra - 'A' + 'a'));
    for (const QChar c : *static_cast<const QString*>(v.constData()))
        if (c == mayuscula || c == minuscula) return true;
    return false;
}

// Searches the column by name on each call; loops over many rows do better with positions found
// beforehand, as ColumnasRecinto does.
QVariant Valor(const RowList& filas, int fila, const char* columna)
{
    return filas.value(fila, filas.columnIndex(QLatin1String(columna)));
}

QString Texto(const RowList& filas, int fila, const char* columna)
{
    return Values::asText(Valor(filas, fila, columna));
}

ColumnasRecinto::ColumnasRecinto(const RowList& filas)
    : provincia(filas.columnIndex(QLatin1String("FPACCODPRV"))),
      municipio(filas.columnIndex(QLatin1String("FPACCODMUN"))),
      poligono(filas.columnIndex(QLatin1String("FPACPOLIGO"))),
      parcela(filas.columnIndex(QLatin1String("FPACPARCE"))),
      recinto(filas.columnIndex(QLatin1String("FPACRECINT")))
{
}

RecintoRef RecintoDeFila(const RowList& filas, int fila, const ColumnasRecinto& c)
{
    return {Values::asText(filas.value(fila, c.provincia)), Values::asText(filas.value(fila, c.municipio)),
            Values::asInteger(filas.value(fila, c.poligono)), Values::asInteger(filas.value(fila, c.parcela)),
            Values::asInteger(filas.value(fila, c.recinto))};
}

RecintoRef RecintoDeFila(const RowList& filas, int fila) { return RecintoDeFila(filas, fila, ColumnasRecinto(filas)); }

namespace {
bool numeros(const QVariant& a, const QVariant& b, const QVariant& c, NumerosLinea& n)
{
    // The type test is what allows the direct casts below. On false, n is left as it was.
    for (const QVariant* v : {&a, &b, &c})
        if (v->typeId() != QMetaType::LongLong) return false;
    n = {*static_cast<const qlonglong*>(a.constData()), *static_cast<const qlonglong*>(b.constData()),
         *static_cast<const qlonglong*>(c.constData())};
    return true;
}
}  // namespace

// Maps the three numbers of a line to its rowid. A null result with e clear means that the rows
// were read but the numbers cannot serve as a key, because one is not an integer or a triple
// repeats.
const QHash<NumerosLinea, qint64>* OrdenLineas(Ejecucion& run, Error& e)
{
    e = {};
    // Asks whether the flag has been set at all, not whether it is true: a false from an earlier
    // read also counts as read, and the query is not repeated.
    if (!run.ordenLineasLeido) {
        const RowList filas = run.datos.LeerLista(QStringLiteral("SELECT FPACNUMIMP, FPACNUMPA, FPACNUMPAC, rowid "
                                                                 "FROM D00PAC WHERE FPACCIFNIF = ? AND FPACCODSOL = ?"),
                                                  {run.cifNif, run.solicitud}, e);
        if (e) return nullptr;
        run.ordenLineas.clear();
        bool propias = true;
        for (const QVariantList& f : filas.rows()) {
            NumerosLinea n;
            // Once one row fails, propias stays false and no more are added; the partly filled map
            // is never handed out.
            propias = propias && numeros(f[0], f[1], f[2], n) && !run.ordenLineas.contains(n);
            if (propias) run.ordenLineas.insert(n, f[3].toLongLong());
        }
        run.ordenLineasLeido = propias;
    }
    return *run.ordenLineasLeido ? &run.ordenLineas : nullptr;
}

// No value covers a failed read, unusable keys, a number that is not an integer and a line that is
// absent; only e tells the first from the others.
std::optional<qint64> OrdenLinea(Ejecucion& run, const QVariant& impreso, const QVariant& parcela,
                                 const QVariant& linea, Error& e)
{
    const QHash<NumerosLinea, qint64>* orden = OrdenLineas(run, e);
    NumerosLinea n;
    if (!orden || !numeros(impreso, parcela, linea, n)) return std::nullopt;
    const auto it = orden->constFind(n);
    if (it == orden->constEnd()) return std::nullopt;
    return *it;
}

const Ejecucion::Catalogos* CatalogosCultivo(Ejecucion& run, Error& e)
{
    e = {};
    if (run.catalogos) return &*run.catalogos;
    Ejecucion::Catalogos c;
    // Only texts join: the columns are texts, and a null joins nothing.
    const RowList variedades = run.datos.LeerLista(QStringLiteral("SELECT FVARCODPRD, FVARCODIGO FROM M00VAR"), e);
    if (e) return nullptr;
    // Counts rows per crop and variety, so a repeated pair gives 2 and a caller can reproduce the
    // row count of a join.
    for (const QVariantList& f : variedades.rows())
        if (f[0].typeId() == QMetaType::QString && f[1].typeId() == QMetaType::QString)
            ++c.variedades[{f[0].toString(), f[1].toString()}];
    const RowList cultivos = run.datos.LeerLista(
        QStringLiteral("SELECT FPRDCODIGO, FPRDLINAYU, FPRDCEREAL, FPRDOLEAGI FROM M00PRD ORDER BY rowid"), e);
    if (e) return nullptr;
    for (const QVariantList& f : cultivos.rows())
        if (f[0].typeId() == QMetaType::QString) c.cultivos[f[0].toString()].append({f[1], f[2], f[3]});
    // Stored only after both reads succeed, so a half-filled catalogue is never kept.
    run.catalogos = std::move(c);
    return &*run.catalogos;
}

// A pair that is absent, null or not text gives 0.
int VariedadesDe(const Ejecucion::Catalogos& c, const QVariant& cultivo, const QVariant& variedad)
{
    if (cultivo.typeId() != QMetaType::QString || variedad.typeId() != QMetaType::QString) return 0;
    return c.variedades.value({cultivo.toString(), variedad.toString()});
}

namespace {
// A code's number: its digits read directly when it is only a few (as codes are), else as QString reads it.
double numeroCodigo(const QString& codigo)
{
    if (codigo.isEmpty() || codigo.size() > 15) return codigo.toDouble();
    qint64 n = 0;
    for (const QChar c : codigo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return codigo.toDouble();
        n = n * 10 + (c.unicode() - '0');
    }
    return static_cast<double>(n);
}
}  // namespace

Hallazgo HallazgoEnRecinto(long codigo, const RecintoRef& r, int subcodigo)
{
    Hallazgo h;
    h.codigo = codigo;
    h.subcodigo = subcodigo;
    h.n1 = numeroCodigo(r.provincia);
    h.n2 = numeroCodigo(r.municipio);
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
    // Each pair is a first row and the row after the last: keys A, A, B give {0,2} and {2,3}.
    // Equal keys that are not adjacent form separate groups, so the rows have to come sorted.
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
    const ColumnasRecinto c(filas);
    return grupos<RecintoRef>(filas, [&](int i) { return RecintoDeFila(filas, i, c); });
}

QList<std::pair<int, int>> GruposPorParcela(const RowList& filas)
{
    const int imp = filas.columnIndex(QLatin1String("FPAGNUMIMP"));
    const int pa = filas.columnIndex(QLatin1String("FPAGNUMPA"));
    // Two numbers are the same text exactly when they are the same number: only other values are written out.
    const auto mismoTexto = [](const QVariant& a, const QVariant& b) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
        // Mixed types compare as texts, so the number 5 and the text "5" fall in the same group.
        return Values::asText(a) == Values::asText(b);
    };
    QList<std::pair<int, int>> lista;
    const int n = filas.rowCount();
    int desde = 0;
    // Goes one step past the last row, which closes the final group without extra code; with no
    // rows the loop does not run and the list is empty.
    for (int i = 1; i <= n; ++i) {
        if (i < n && mismoTexto(filas.value(i, imp), filas.value(desde, imp)) &&
            mismoTexto(filas.value(i, pa), filas.value(desde, pa)))
            continue;
        lista.append({desde, i});
        desde = i;
    }
    return lista;
}

bool LeeSigpac(Ejecucion& run, const RecintoRef& r, Error& error)
{
    // Without a SIGPAC database the answer is false and error is left untouched, just as for a row
    // not found.
    if (!run.sigpac) return false;
    return run.sigpac->LeerFila(Funciones::TablaSigpac(), Funciones::CondicionRecintoSigpac(),
                                Funciones::ClaveRecintoSigpac(r.provincia, r.municipio, static_cast<int>(r.poligono),
                                                              r.parcela, static_cast<int>(r.recinto)),
                                error);
}

// Needs an open SIGPAC database and a row already loaded by LeeSigpac.
QVariant CampoSigpac(Ejecucion& run, const char* campo)
{
    return run.sigpac->Campo(Funciones::TablaSigpac(), QLatin1String(campo));
}

QString UsoSigpac(Ejecucion& run) { return Values::asText(CampoSigpac(run, "FSIGCODUSO")).trimmed(); }

// Tells how much of the reference is missing: 202 for the polygon, 203 for the parcel, 208 when
// both are there. The enclosure itself is not queried, so 208 assumes that the caller has already
// failed to find it. The parts of lugar below the missing level are set to 0. A province outside
// the region gives 0 and leaves lugar alone.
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
    // A failed query also looks like "not found", so the code is dropped here and the caller has
    // to test error to tell this 0 from the one above.
    return error ? 0 : codigo;
}

// The stored figure is divided by 100 before rounding: 12345 gives 123.45.
double SuperficieSigpac(Ejecucion& run)
{
    return Funciones::Redondea(Values::asNumber(CampoSigpac(run, "FSIGSUPTOT")) / 100.0, 2);
}

}  // namespace ResumenSuperficies
