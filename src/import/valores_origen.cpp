#include "import/valores_origen.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "shell/db/dataaccess.h"
#include "shell/db/sqlite.h"
#include "shell/text/registros_remesa.h"

#include <sqlite3.h>

namespace Importar {

namespace {

// The fixed-width fields a column is written in, by its name in upper case: their widths in digits and their
// decimals.
struct CampoNumericoRemesa {
    int digitos = 0;
    int decimales = 0;
};

const QHash<QString, QList<CampoNumericoRemesa>>& camposNumericosRemesa()
{
    static const QHash<QString, QList<CampoNumericoRemesa>> porColumna = [] {
        QHash<QString, QList<CampoNumericoRemesa>> out;
        const auto anade = [&out](const std::vector<RecordLayout>& registros) {
            for (const RecordLayout& r : registros)
                for (const FixedRecord::Field& f : r.fields)
                    if (f.kind == FixedRecord::Kind::Integer || f.kind == FixedRecord::Kind::Decimal)
                        out[f.name.toUpper()].append({f.width, f.kind == FixedRecord::Kind::Decimal ? f.scale : 0});
        };
        anade(Funciones::oRegistrosRemesa().all());
        anade(Funciones::oRegistrosFicha().all());
        return out;
    }();
    return porColumna;
}

bool esColumnaProvincia(const QString& columna)
{
    return columna.endsWith(QLatin1String("CODPRV")) || columna == QLatin1String("FIMPPRODEC") ||
           columna == QLatin1String("FFICPROFIC");
}

bool esLetraODigitoCif(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

QString textoValorOrigen(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

bool dosDigitosProvincia(const QString& p)
{
    return p.size() == 2 && std::all_of(p.begin(), p.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Why the value cannot stand in a number column written in those fields; empty when it can. Blank text is no value,
// as Null is; the writer rounds to a field's decimals, and a field without decimals takes whole numbers only.
QString motivoValorNumerico(const QVariant& v, const QList<CampoNumericoRemesa>& campos)
{
    if (v.isNull()) return {};
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::LongLong: d = double(v.toLongLong()); break;
    case QMetaType::Double: d = v.toDouble(); break;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        bool ok = false;
        d = t.toDouble(&ok);
        if (!ok) return QStringLiteral("que no es un número");
        break;
    }
    default: return QStringLiteral("que no es un número");
    }
    if (!std::isfinite(d)) return QStringLiteral("que no es un número");
    for (const CampoNumericoRemesa& c : campos) {
        // No field is that wide: what passes can be scaled without overflow.
        const bool cabe = d >= 0 && d < 1e15 && (c.decimales > 0 || d == std::floor(d)) &&
                          std::llround(d * std::pow(10.0, c.decimales)) < std::llround(std::pow(10.0, c.digitos));
        if (!cabe) return QStringLiteral("que no cabe en su campo del fichero de remesa");
    }
    return {};
}

}  // namespace

QString FalloCifNif(const QString& cifNif)
{
    if (cifNif.isEmpty()) return QStringLiteral("no tiene CIF/NIF");
    if (!std::all_of(cifNif.begin(), cifNif.end(), esLetraODigitoCif))
        return QStringLiteral("el CIF/NIF «%1» tiene caracteres que no son letras ni dígitos").arg(cifNif);
    if (cifNif.size() > 9) return QStringLiteral("el CIF/NIF «%1» tiene más de 9 caracteres").arg(cifNif);
    return {};
}

QString ComprobacionValores::motivo(const QList<TablaImportada>& tablas, LectorOrigen& lector, const QString& cifNif,
                                    int n, bool incidencia, Error& error)
{
    error = {};
    if (const QString m = FalloCifNif(cifNif); !m.isEmpty()) return m;
    QList<TablaImportada> todas = tablas;
    if (!incidencia) todas += TablasTrabajo();
    for (const TablaImportada& t : todas) {
        if (incidencia ? !t.incidencia : !t.solicitud) continue;
        FilasOrigen f;
        if ((error = lector.filas(t, cifNif, n, incidencia, f))) return {};
        for (const int i : FilasACopiar(t, f, n, incidencia)) {
            const QString m = motivoFila(t, f.columnas, f.filas.at(i), error);
            if (error || !m.isEmpty()) return m;
        }
    }
    return {};
}

QString ComprobacionValores::motivoFila(const TablaImportada& t, const QStringList& columnas, const QVariantList& fila,
                                        Error& error)
{
    auto tipos = numericas_.find(t.tabla);
    if (tipos == numericas_.end()) {
        QHash<QString, bool> porColumna;
        SqliteStatement st =
            datos_.Conexion().prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), &error);
        if (!error) error = st.bindAll({t.tabla});
        int rc = SQLITE_DONE;
        while (!error && (rc = st.step()) == SQLITE_ROW) {
            const QString tipo = st.column(1).toString().toUpper();
            porColumna.insert(st.column(0).toString().toUpper(), tipo.contains(QLatin1String("INT")) ||
                                                                     tipo.contains(QLatin1String("REAL")) ||
                                                                     tipo == QLatin1String("NUMERIC"));
        }
        if (!error && rc != SQLITE_DONE) error = datos_.Conexion().errorFor(rc);
        if (error) return {};
        tipos = numericas_.insert(t.tabla, porColumna);
    }
    for (int c = 0; c < columnas.size(); ++c) {
        const QString columna = columnas.at(c).toUpper();
        // Not copied: the data object sets them.
        if (columna == QLatin1String("ID") || columna == QLatin1String("FECHA_MODIFICACION") ||
            columna == QLatin1String("USUARIO") || columna == QLatin1String("BLOQUEO"))
            continue;
        const QVariant& v = fila.value(c);
        QString por;
        if (esColumnaProvincia(columna)) {
            if (!v.isNull() && !v.toString().isEmpty() && !dosDigitosProvincia(v.toString()))
                por = QStringLiteral("que no es una provincia de dos dígitos");
        } else if (tipos->value(columna)) {
            por = motivoValorNumerico(v, camposNumericosRemesa().value(columna));
        }
        if (!por.isEmpty())
            return QStringLiteral("%1 de %2 tiene «%3», %4").arg(columnas.at(c), t.tabla, textoValorOrigen(v), por);
    }
    return {};
}

}  // namespace Importar
