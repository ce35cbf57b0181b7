/*
 * Detects whether an application's parcels changed in the database after the window read them. Lee
 * fingerprints each parcel row together with its lines and keeps the SHA-1 results by form and
 * number. Comprueba later recomputes one parcel and CompruebaTodas the whole application, both
 * answering with FilaCambiada on a difference. Renueva moves a parcel's entry to its new key and
 * fingerprint, so that later checks compare with that state.
 */
#include "declaration/lectura_declaracion.h"

#include <QCryptographicHash>
#include <QDataStream>

#include "shell/db/cclasedatosado.h"

namespace Declaracion {

namespace {

// Numbers that renumbering rewrites and the writer's stamps: what a parcel holds does not change with them.
bool sinContenido(const QString& columna)
{
    // The form columns FPAGNUMIMP and FPACNUMIMP are not listed, so moving a parcel to another
    // form does change its fingerprint. As the queries select every column, a column added to
    // either table counts as content unless it is named here.
    static const QStringList fuera = {
        QStringLiteral("USUARIO"),    QStringLiteral("FECHA_MODIFICACION"), QStringLiteral("BLOQUEO"),
        QStringLiteral("FPAGNUMPA"),  QStringLiteral("FPAGNUMORD"),         QStringLiteral("FPACNUMPA"),
        QStringLiteral("FPACNUMPAC"), QStringLiteral("FPACNUMORD"),
    };
    return fuera.contains(columna.toUpper());
}

// A line's Id changes whenever its parcel is saved (the lines are written again); the parcel's Id stays, and tells
// one parcel from another that took its number.
void anade(QCryptographicHash& h, const RowList& filas, int fila, bool conId)
{
    // QDataStream writes each string with its length, so neighbouring texts cannot run together:
    // "AB", "C" and "A", "BC" give different bytes.
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    for (int c = 0; c < filas.columnCount(); ++c) {
        const QString& columna = filas.columns().at(c);
        if (sinContenido(columna) || (!conId && columna.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0))
            continue;
        s << columna.toUpper() << filas.value(fila, c);
    }
    h.addData(bytes);
}

int entero(const RowList& filas, int fila, const QString& columna)
{
    return filas.value(fila, filas.columnIndex(columna)).toInt();
}

const QString kParcelas = QStringLiteral("SELECT * FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=?");
const QString kLineas = QStringLiteral("SELECT * FROM D00PAC WHERE FPACCIFNIF=? AND FPACCODSOL=?");
const QString kParcela = QStringLiteral(" AND FPAGNUMIMP=? AND FPAGNUMPA=?");
const QString kLineasParcela = QStringLiteral(" AND FPACNUMIMP=? AND FPACNUMPA=?");
const QString kOrdenLineas = QStringLiteral(" ORDER BY FPACNUMIMP, FPACNUMPA, FPACNUMPAC");

// Firmas of the parcels listed, their lines taken from `lineas` (in key and line order).
QHash<QPair<int, int>, QByteArray> firmas(const RowList& parcelas, const RowList& lineas)
{
    QHash<QPair<int, int>, QList<int>> porParcela;
    for (int i = 0; i < lineas.rowCount(); ++i)
        porParcela[{entero(lineas, i, QStringLiteral("FPACNUMIMP")), entero(lineas, i, QStringLiteral("FPACNUMPA"))}]
            .append(i);
    QHash<QPair<int, int>, QByteArray> r;
    for (int i = 0; i < parcelas.rowCount(); ++i) {
        const QPair<int, int> clave{entero(parcelas, i, QStringLiteral("FPAGNUMIMP")),
                                    entero(parcelas, i, QStringLiteral("FPAGNUMPA"))};
        // A parcel without lines is hashed from its row alone. The result is 20 bytes even then,
        // which leaves the empty array free to mean "no such parcel".
        QCryptographicHash h(QCryptographicHash::Sha1);
        anade(h, parcelas, i, true);
        for (int l : porParcela.value(clave)) anade(h, lineas, l, false);
        r.insert(clave, h.result());
    }
    return r;
}

// Every parcel of the application as the database holds it now.
QHash<QPair<int, int>, QByteArray> todas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& e)
{
    const RowList parcelas = datos.LeerLista(kParcelas, {cifNif, solicitud}, e);
    if (e) return {};
    const RowList lineas = datos.LeerLista(kLineas + kOrdenLineas, {cifNif, solicitud}, e);
    if (e) return {};
    return firmas(parcelas, lineas);
}

}  // namespace

// A failed read leaves the earlier fingerprints in place.
Error LecturaDeclaracion::Lee(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    Error e;
    auto leidas = todas(datos, cifNif, solicitud, e);
    if (e) return e;
    parcelas_ = std::move(leidas);
    return {};
}

// Comparing the whole tables also catches parcels added or deleted since the read.
Error LecturaDeclaracion::CompruebaTodas(cClaseDatosADO& datos, const QString& cifNif, int solicitud) const
{
    Error e;
    const auto actuales = todas(datos, cifNif, solicitud, e);
    if (e) return e;
    return actuales == parcelas_ ? Error{} : datos.FilaCambiada();
}

// An empty result means either a failed read or a parcel that does not exist, so callers must look
// at `error` first.
QByteArray LecturaDeclaracion::Firma(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso,
                                     int numero, Error& error)
{
    const QVariantList clave{cifNif, solicitud, impreso, numero};
    const RowList parcela = datos.LeerLista(kParcelas + kParcela, clave, error);
    if (error || parcela.isEmpty()) return {};
    const RowList lineas = datos.LeerLista(kLineas + kLineasParcela + kOrdenLineas, clave, error);
    if (error) return {};
    return firmas(parcela, lineas).value({impreso, numero});
}

Error LecturaDeclaracion::Comprueba(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso,
                                    int numero, bool nueva) const
{
    Error e;
    const QByteArray actual = Firma(datos, cifNif, solicitud, impreso, numero, e);
    if (e) return e;
    // A new parcel expects the empty fingerprint: if its number has been taken meanwhile, `actual`
    // holds 20 bytes and the check refuses.
    const QByteArray leida = nueva ? QByteArray() : parcelas_.value({impreso, numero});
    // An existing parcel the window never read is no more its own than a changed one.
    if ((!nueva && leida.isEmpty()) || actual != leida) return datos.FilaCambiada();
    return {};
}

void LecturaDeclaracion::Renueva(int impresoAntes, int numeroAntes, int impreso, int numero, const QByteArray& firma)
{
    // Removal comes first because both keys may be the same; the other way round would drop the
    // entry just inserted. An empty `firma` only forgets the parcel.
    parcelas_.remove({impresoAntes, numeroAntes});
    if (!firma.isEmpty()) parcelas_.insert({impreso, numero}, firma);
}

}  // namespace Declaracion
