/*
 * Decides whether one candidate read from an import source can be copied, answering with a Spanish
 * phrase that says why not. ComprobacionValores::motivo checks the CIF/NIF, then the rows to be
 * copied from each table, and last the province against the local table. An empty answer means
 * acceptance only if error is clear as well, because a failed read also returns empty. Column
 * types and province codes are kept after their first successful read, so one object can check
 * many candidates cheaply but does not notice later changes to them.
 */
#include "import/valores_origen.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

#include "remittance/escritores_superficies.h"
#include "shell/db/dataaccess.h"
#include "shell/db/sqlite.h"
#include "shell/text/fixed_record.h"
#include "shell/text/registros_remesa.h"

#include <sqlite3.h>

namespace Importar {

namespace {

// How the fixed-width fields a column is written in take it, by the column's name in upper case: a number field, or
// the digits of a coordinate.
struct CampoNumericoRemesa {
    FixedRecord::Field campo;
    bool coordenada = false;  // its digits without the separator, the count of decimals in a field of its own
};

// Keyed by upper-case column name, with a list as value because several records may write the same
// column; a value then has to fit every one of them. The table is built on first use and shared
// afterwards.
const QHash<QString, QList<CampoNumericoRemesa>>& camposNumericosRemesa()
{
    static const QHash<QString, QList<CampoNumericoRemesa>> porColumna = [] {
        QHash<QString, QList<CampoNumericoRemesa>> out;
        const QString decimales = QStringLiteral("/decimales");
        const auto anade = [&](const std::vector<RecordLayout>& registros) {
            for (const RecordLayout& r : registros)
                for (const FixedRecord::Field& f : r.fields) {
                    // The numeric kinds are tested first; another field counts as a coordinate
                    // only if its record also has a field of the same name plus "/decimales".
                    if (f.kind == FixedRecord::Kind::Integer || f.kind == FixedRecord::Kind::Decimal)
                        out[f.name.toUpper()].append({f, false});
                    else if (r.field(f.name + decimales))
                        out[f.name.toUpper()].append({f, true});
                }
        };
        anade(Funciones::oRegistrosRemesa().all());
        anade(Funciones::oRegistrosFicha().all());
        return out;
    }();
    return porColumna;
}

bool esColumnaProvincia(const QString& columna)
{
    // The suffix covers names such as FSOLCODPRV; the other two province columns do not end that
    // way and are named in full.
    return columna.endsWith(QLatin1String("CODPRV")) || columna == QLatin1String("FIMPPRODEC") ||
           columna == QLatin1String("FFICPROFIC");
}

// Where a candidate's province is: its declaration's (a sheet's) when not blank, else its applicant's, as the
// pre-load shows it.
struct ColumnaProvincia {
    const char* tabla;
    const char* columna;
};
// Order matters: motivo takes the first entry that is not blank, so the applicant's province goes
// second.
constexpr std::array<ColumnaProvincia, 2> kProvinciaSolicitud{{{"D00IMP", "FIMPPRODEC"}, {"D00SOL", "FSOLCODPRV"}}};
constexpr std::array<ColumnaProvincia, 2> kProvinciaFicha{{{"D00FIC", "FFICPROFIC"}, {"D00SOL", "FSOLCODPRV"}}};

// The limit of 128 keeps out letters such as Ñ, which isLetterOrNumber alone would accept.
bool esLetraODigitoCif(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

QString textoValorOrigen(const QVariant& v)
{
    // Fifteen significant digits hide binary rounding in the message: the sum of 0.1 and 0.2 reads
    // 0.3.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

bool sonDigitos(const QString& t)
{
    // True for empty text, so callers that need digits must check the size too. Only 0 to 9 count,
    // not the digits of other scripts.
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool dosDigitosProvincia(const QString& p) { return p.size() == 2 && sonDigitos(p); }

// Whether the writer writes the value whole in the field: what it writes, as it writes it.
bool cabeEnCampo(const QVariant& v, double d, const CampoNumericoRemesa& c)
{
    // A coordinate is judged by its digits as the remittance code splits them: they must fit the
    // field's width, and the count of decimals must stay within two digits. A sign left among the
    // digits fails the test.
    if (c.coordenada) {
        QString digitos;
        int decimales = 0;
        Remesar::DigitosCoordenada(v, digitos, decimales);
        return sonDigitos(digitos) && digitos.size() <= c.campo.width && decimales < 100;
    }
    return FixedRecord::holdsNumber(c.campo, d);
}

// Why the value cannot stand in a number column written in those fields; empty when it can. Blank text is no value,
// as Null is.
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
    // Text such as "nan" or "inf" converts without failing, so it has to be stopped here.
    if (!std::isfinite(d)) return QStringLiteral("que no es un número");
    // A column that no record writes as a number has an empty list here, and any finite number
    // passes.
    for (const CampoNumericoRemesa& c : campos)
        if (!cabeEnCampo(v, d, c)) return QStringLiteral("que no cabe en su campo del fichero de remesa");
    return {};
}

}  // namespace

QString FalloCifNif(const QString& cifNif)
{
    if (cifNif.isEmpty()) return QStringLiteral("no tiene CIF/NIF");
    // Characters are checked before length, so "B-12345678", ten characters long, is reported for
    // its hyphen.
    if (!std::all_of(cifNif.begin(), cifNif.end(), esLetraODigitoCif))
        return QStringLiteral("el CIF/NIF «%1» tiene caracteres que no son letras ni dígitos").arg(cifNif);
    if (cifNif.size() > 9) return QStringLiteral("el CIF/NIF «%1» tiene más de 9 caracteres").arg(cifNif);
    return {};
}

QString ComprobacionValores::motivo(const QList<TablaImportada>& tablas, LectorOrigen& lector, const QString& cifNif,
                                    int n, bool incidencia, Error& error)
{
    error = {};
    // Checked before any read, so a bad CIF/NIF costs no query on the source.
    if (const QString m = FalloCifNif(cifNif); !m.isEmpty()) return m;
    QList<TablaImportada> todas = tablas;
    if (!incidencia) todas += TablasTrabajo();
    const std::array<ColumnaProvincia, 2>& dondeProvincia = incidencia ? kProvinciaFicha : kProvinciaSolicitud;
    std::array<QString, 2> provincias;
    for (const TablaImportada& t : todas) {
        if (incidencia ? !t.incidencia : !t.solicitud) continue;
        FilasOrigen f;
        if ((error = lector.filas(t, cifNif, n, incidencia, f))) return {};
        // Only the rows that would be copied are judged; a bad value in another row of the source
        // does not hold the candidate back.
        const QList<int> filas = FilasACopiar(t, f, n, incidencia);
        for (const int i : filas) {
            const QString m = motivoFila(t, f.columnas, f.filas.at(i), error);
            if (error || !m.isEmpty()) return m;
        }
        for (std::size_t k = 0; k < dondeProvincia.size(); ++k) {
            // The province comes from the first row to be copied; a table with none leaves its
            // entry blank, and the next place in the order is used.
            if (filas.isEmpty() || t.tabla != QLatin1String(dondeProvincia[k].tabla)) continue;
            if (const int c = IndiceColumna(f.columnas, QLatin1String(dondeProvincia[k].columna)); c >= 0)
                provincias[k] = f.filas.at(filas.first()).value(c).toString().trimmed();
        }
    }
    // The province names a row of the local province table: print and remittance runs are named after it.
    for (std::size_t k = 0; k < dondeProvincia.size(); ++k) {
        // The first province that is not blank settles the matter: with "28" in the declaration
        // and "99" in the applicant, only "28" is looked up.
        if (provincias[k].isEmpty()) continue;
        const bool existe = existeProvincia(provincias[k], error);
        if (error || existe) return {};
        return QStringLiteral("%1 de %2 tiene «%3», que no es una provincia de la tabla de provincias")
            .arg(QLatin1String(dondeProvincia[k].columna), QLatin1String(dondeProvincia[k].tabla), provincias[k]);
    }
    return QStringLiteral("no tiene provincia");
}

bool ComprobacionValores::existeProvincia(const QString& codigo, Error& error)
{
    error = {};
    // The flag is set only after a complete read, so a failed query is tried again at the next
    // call, while an empty table is not read over and over.
    if (!provinciasLeidas_) {
        const RowList r = datos_.LeerLista(QStringLiteral("SELECT FPRVCODPRV FROM M00PRV"), error);
        if (error) return false;
        for (const QVariantList& fila : r.rows()) provincias_.insert(fila.value(0).toString());
        provinciasLeidas_ = true;
    }
    return provincias_.contains(codigo);
}

QString ComprobacionValores::motivoFila(const TablaImportada& t, const QStringList& columnas, const QVariantList& fila,
                                        Error& error)
{
    // The number columns come from the local table's declared types, not from the source's, and
    // are read once per table.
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
        // The loop also ends when a step fails; only SQLITE_DONE means that the column list is
        // complete. Returning on error before the insert keeps a partial list out of numericas_.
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
        // QList::value gives a null QVariant when the row is shorter than the column list, and
        // null passes both checks below.
        const QVariant& v = fila.value(c);
        QString por;
        // Tested before the number types, so a province is held to its two-digit form even in a
        // numeric column: "05" passes, "5" does not.
        if (esColumnaProvincia(columna)) {
            if (!v.isNull() && !v.toString().isEmpty() && !dosDigitosProvincia(v.toString()))
                por = QStringLiteral("que no es una provincia de dos dígitos");
        } else if (tipos->value(columna)) {
            por = motivoValorNumerico(v, camposNumericosRemesa().value(columna));
        }
        // The first bad column ends the check; its name is shown as the source spells it, not in
        // upper case.
        if (!por.isEmpty())
            return QStringLiteral("%1 de %2 tiene «%3», %4").arg(columnas.at(c), t.tabla, textoValorOrigen(v), por);
    }
    return {};
}

}  // namespace Importar
