/*
 * Turns query rows into the fixed-format record lines of an application's block. EscribeFilas runs
 * a query, finds the layout of the record type and, row by row, lets the caller's function set
 * values before LineasRegistro writes the line. Where each field's value comes from is worked out
 * once per layout and set of columns and then kept, so a line only has to fetch values. Those
 * caches are keyed by address, which is why layouts must outlive them.
 */
#include "remittance/bloque.h"

#include <QPair>
#include <QSet>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/text_file.h"

namespace Remesar {

namespace {

// The key fields of the records, in the order of ClaveRemesa.
const QString kCamposClave[] = {QStringLiteral("ProvinciaDec"), QStringLiteral("NumExpediente"),
                                QStringLiteral("NifLetraIni"),  QStringLiteral("NifCuerpo"),
                                QStringLiteral("NifLetraFin"),  QStringLiteral("EntidadBloque")};

// The numbers follow kCamposClave. A further key field has to be added there, here and in the loop
// limit of 6 in origenesDe.
const QString& valorClave(const ClaveRemesa& c, int i)
{
    switch (i) {
    case 0: return c.provinciaDec;
    case 1: return c.numExpediente;
    case 2: return c.nifLetraIni;
    case 3: return c.nifCuerpo;
    case 4: return c.nifLetraFin;
    default: return c.entidadBloque;
    }
}

bool esLetraInicial(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QChar(0x00D1);  // upper case only, Ñ included
}

}  // namespace

// "B12345678" gives "B", "12345678" and a blank; "12345678Z" gives a blank, "12345678" and "Z".
// With a letter at both ends only the first is split off: "X1234567L" gives "X", "1234567L" and a
// blank.
QString ParteNifRemesa(const QVariant& valor, int parte)
{
    const QString v = Funciones::NuloACadena(valor);
    if (v.isEmpty()) return parte == 2 ? QStringLiteral("00000000") : QStringLiteral(" ");
    const bool letra = esLetraInicial(v.at(0));
    switch (parte) {
    case 1: return letra ? v.left(1) : QStringLiteral(" ");
    case 2: return letra ? v.mid(1) : v.left(8);
    default: return letra ? QStringLiteral(" ") : v.right(1);
    }
}

// Leaves provinciaDec empty; the caller has to fill it in before the key is used.
ClaveRemesa ClaveRemesa::de(const QString& cifNif, const QVariant& numExpediente, const QVariant& codigoEntidad)
{
    ClaveRemesa c;
    c.numExpediente = Funciones::RellenaCeros(numExpediente, 7);
    c.nifLetraIni = ParteNifRemesa(cifNif, 1);
    c.nifCuerpo = ParteNifRemesa(cifNif, 2);
    c.nifLetraFin = ParteNifRemesa(cifNif, 3);
    c.entidadBloque = Funciones::RellenaEspacios(codigoEntidad, 9) + QStringLiteral("0000");
    return c;
}

namespace {

// The position of each field that takes a value among the layout's fields that do: made once per layout (those of
// the record tables, which live as long as the program).
const QHash<QString, int>& posicionesDe(const RecordLayout& layout)
{
    static QHash<const RecordLayout*, QHash<QString, int>> cache;
    auto it = cache.find(&layout);
    if (it == cache.end()) {
        QHash<QString, int> p;
        // Constant fields take no number: a constant followed by A and B gives A 0 and B 1. With
        // all names different these are the indexes of the origins list, which skips constants
        // too.
        for (const FixedRecord::Field& f : layout.fields)
            if (f.constant.isNull()) p.insert(f.name, int(p.size()));
        it = cache.insert(&layout, p);
    }
    return *it;
}

}  // namespace

std::shared_ptr<const LineasRegistro::Origenes> LineasRegistro::origenesDe(const RecordLayout& layout,
                                                                           const RowList* filas)
{
    // Kept by layout and by the columns' header, which the list of origins holds alive so that no other header takes
    // its address; the record tables live as long as the program.
    struct Hechos {
        std::shared_ptr<const RowHeader> cabecera;
        std::shared_ptr<const Origenes> origenes;
    };
    // One cache per thread, so it needs no lock. Without a query the header part of the key is
    // null, which gives the layout an entry of its own.
    thread_local QHash<QPair<const RecordLayout*, const RowHeader*>, Hechos> hechos;
    const std::shared_ptr<const RowHeader> cabecera = filas ? filas->header() : nullptr;
    const auto clave = qMakePair(&layout, cabecera.get());
    if (const auto it = hechos.constFind(clave); it != hechos.cend()) return it->origenes;
    // Keeps the cache from growing without limit. Writers already at work are unaffected, as each
    // holds its own shared pointer to its origins.
    if (hechos.size() > 512) hechos.clear();

    auto o = std::make_shared<Origenes>();
    QSet<QString> nombres;
    for (int p = 0; p < layout.fields.size(); ++p) nombres.insert(layout.fields[p].name);
    // A repeated name makes the set smaller than the list, and values then go by name instead of
    // by position.
    o->distintos = nombres.size() == layout.fields.size();
    for (int p = 0; p < layout.fields.size(); ++p) {
        const FixedRecord::Field& f = layout.fields[p];
        if (!f.constant.isNull()) continue;
        // Derivado is the starting point and stays if no source is found below. That is no error
        // yet, because the value may still be set with pon for each line.
        Origen d{&f, Fuente::Derivado, -1, 0, p};
        // Key fields are matched first, so the block's key wins over a query column of the same
        // name.
        for (int i = 0; i < 6; ++i)
            if (f.name == kCamposClave[i]) {
                d.fuente = Fuente::Clave;
                d.indice = i;
            }
        if (d.fuente == Fuente::Derivado && filas) {
            // "CIF/2" is read as part 2 of column "CIF". A slash followed by something other than
            // a number leaves the field as Derivado.
            const qsizetype barra = f.name.indexOf(QLatin1Char('/'));
            bool numero = false;
            const int parte = barra > 0 ? f.name.mid(barra + 1).toInt(&numero) : 0;
            if (barra > 0 && numero) {
                d.indice = filas->columnIndex(f.name.left(barra));
                d.parte = parte;
                if (d.indice >= 0) d.fuente = Fuente::Parte;
            } else if (barra < 0) {
                d.indice = filas->columnIndex(f.name);
                if (d.indice >= 0) d.fuente = Fuente::Columna;
            }
        }
        o->lista.append(d);
    }
    hechos.insert(clave, {cabecera, o});
    return o;
}

// Keeps a reference to the layout and a pointer to the rows without owning them, so both must
// outlive this object.
LineasRegistro::LineasRegistro(const RecordLayout& layout, const RowList* filas)
    : layout_(layout), filas_(filas), origenes_(origenesDe(layout, filas)), porNombre_(posicionesDe(layout))
{
    const qsizetype n = origenes_->lista.size();
    derivados_.resize(n);
    puestos_.fill(false, n);
    if (origenes_->distintos)
        porCampo_.resize(layout.fields.size());
    else
        valores_.reserve(n);
}

// Cannot return an error, so a name without an origin, a constant field's included, is remembered
// for escribe to report. It is not cleared afterwards, so each later escribe on this object fails
// as well.
void LineasRegistro::pon(const QString& campo, const QVariant& valor)
{
    const int i = porNombre_.value(campo, -1);
    if (i < 0) {
        ajeno_ = campo;
        return;
    }
    derivados_[i] = valor;
    puestos_[i] = true;
}

Error LineasRegistro::escribe(Bloque& b, int fila)
{
    if (!ajeno_.isEmpty())
        return Error::make(ErrorNumber::ItemNotFound,
                           QStringLiteral("El registro %1 no tiene el campo %2").arg(layout_.type(), ajeno_));
    const bool posicional = origenes_->distintos;
    const auto pone = [&](const Origen& o, const QVariant& v) {
        // The position counts constants and the origin's index does not: after one leading
        // constant, origin 0 goes to position 1.
        if (posicional)
            porCampo_[o.posicion] = v;
        else
            valores_.append(o.campo->name, v);
    };
    if (!posicional) valores_.clear();
    const QList<Origen>& origenes = origenes_->lista;
    for (int i = 0; i < origenes.size(); ++i) {
        const Origen& o = origenes[i];
        // A set value comes before any other source, even when it is Null, because the flag and
        // not the value decides. Clearing the flag makes the next line need its own pon.
        if (puestos_[i]) {
            pone(o, derivados_[i]);
            puestos_[i] = false;
            continue;
        }
        switch (o.fuente) {
        case Fuente::Clave: pone(o, valorClave(b.clave, o.indice)); break;
        // filas_ is not null here or in the next case: origenesDe gives these two sources only
        // when there are rows.
        case Fuente::Parte: pone(o, ParteNifRemesa(filas_->value(fila, o.indice), o.parte)); break;
        case Fuente::Columna: pone(o, filas_->value(fila, o.indice)); break;
        case Fuente::Derivado:
            return Error::make(ErrorNumber::ItemNotFound,
                               QStringLiteral("El campo %1 del registro %2 no está en la consulta")
                                   .arg(o.campo->name, layout_.type()));
        }
    }
    if (posicional) return FixedRecord::writeFields(b.fichero, layout_, porCampo_);
    return FixedRecord::write(b.fichero, layout_, valores_);
}

RowList Consulta(Bloque& b, const QString& nombre, Error& error, bool soloCifNif)
{
    b.datos.ParamQuery(QStringLiteral("[CIFNIF]"), b.cifNif);
    if (!soloCifNif) b.datos.ParamQuery(QStringLiteral("[SOLICITUD]"), b.solicitud);
    return b.datos.EjecutaQuery(nombre, error);
}

// Stops at the first error and returns it; lines written for earlier rows are not taken back.
Error EscribeFilas(Bloque& b, const QString& tipo, const QString& consulta, Filas cuales, const Deriva& deriva,
                   bool soloCifNif)
{
    Error e;
    const RowList filas = Consulta(b, consulta, e, soloCifNif);
    if (e) return e;
    const RecordLayout* layout = Funciones::oRegistrosRemesa().find(tipo);
    if (!layout) return Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Registro %1 sin descripción").arg(tipo));
    LineasRegistro linea(*layout, &filas);
    // An empty result gives no lines and no error, also with Filas::Primera, where the minimum of
    // 1 and 0 is 0.
    const int n = cuales == Filas::Primera ? std::min(1, filas.rowCount()) : filas.rowCount();
    for (int i = 0; i < n; ++i) {
        // Values set with pon before returning false stay set for the next line written, so a
        // function should decide to skip a row before setting any.
        if (deriva && !deriva(filas, i, linea)) continue;
        if ((e = linea.escribe(b, i))) return e;
    }
    return {};
}

}  // namespace Remesar
