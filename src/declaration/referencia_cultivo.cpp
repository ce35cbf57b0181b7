/*
 * Decides which variety a parcel of a crop carries and which table row describes that crop.
 * LeeVariedadesCultivo loads the varieties, the VariedadesCultivo methods answer from that list
 * without further reads, and LeeReferenciaCultivo uses them to pick between the M00PRD and the
 * M00VAR row.
 */
#include "declaration/referencia_cultivo.h"

#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

// The variety the agency's files give a crop declared without one.
const QString kVariedadCero = QStringLiteral("000");

// The crop's codes as a parcel may carry them, "000" beside "..." counted as "...".
QStringList distintas(const QList<QPair<QString, QString>>& filas)
{
    QStringList codigos;
    for (const auto& f : filas)
        if (!codigos.contains(f.first)) codigos << f.first;
    // Codes "..." and "000" together leave only "...", so there is no choice to make; "000"
    // without "..." stays as a code of its own.
    if (codigos.contains(kSinVariedad)) codigos.removeAll(kVariedadCero);
    return codigos;
}

}  // namespace

bool VariedadesCultivo::aElegir() const { return distintas(filas).size() > 1; }

QString VariedadesCultivo::unica() const
{
    const QStringList codigos = distintas(filas);
    if (codigos.size() > 1) return {};
    return codigos.isEmpty() ? kSinVariedad : codigos.first();
}

QString VariedadesCultivo::DeParcela(const QString& dada) const
{
    const QString v = dada.trimmed();
    return v.isEmpty() ? unica() : v;
}

QString VariedadesCultivo::Guardada(const QString& dada) const
{
    // The result is never empty: "..." also stands in when the crop has several varieties and none
    // was given.
    const QString v = DeParcela(dada);
    return v.isEmpty() ? kSinVariedad : Funciones::RellenaCerosTexto(v, 3);
}

QString VariedadesCultivo::nombre(const QString& codigo) const
{
    for (const auto& [c, n] : filas)
        if (c == codigo) return n;
    return {};
}

Error LeeVariedadesCultivo(cClaseDatosADO& datos, const QString& producto, VariedadesCultivo& v)
{
    v = {};
    Error error;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FVARCODIGO, FVARNOMBRE FROM M00VAR WHERE FVARCODPRD=? ORDER BY Id"), {producto}, error);
    if (error) return error;
    for (int i = 0; i < l.rowCount(); ++i)
        v.filas.append({Values::asText(l.value(i, 0)), Values::asText(l.value(i, 1))});
    // Taken while the rows are still in Id order; after the sort it would be the first by name,
    // and conVariedades() would judge by another row.
    if (!v.filas.isEmpty()) v.primera = v.filas.first().first;
    std::stable_sort(v.filas.begin(), v.filas.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return {};
}

QVariant ReferenciaCultivo::valor(const QString& sufijo) const
{
    return fila.value((deVariedad ? QStringLiteral("FVAR") : QStringLiteral("FPRD")) + sufijo);
}

ReferenciaCultivo LeeReferenciaCultivo(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                                       Error& error)
{
    ReferenciaCultivo r;
    // The product's row is set first and replaced only at the very end, so each earlier return
    // leaves it as the reference.
    r.fila = datos.LeerLista(QStringLiteral("SELECT * FROM M00PRD WHERE FPRDCODIGO=?"), {producto}, error);
    if (error) return r;
    r.producto = !r.fila.isEmpty();
    error = LeeVariedadesCultivo(datos, producto, r.variedades);
    if (error) return r;
    const QString codigo = r.variedades.DeParcela(variedad);
    if (!r.variedades.conVariedades() || codigo.isEmpty()) return r;
    // Read into a separate list so that a variety without a row doesn't wipe out the product's.
    RowList var = datos.LeerLista(QStringLiteral("SELECT * FROM M00VAR WHERE FVARCODPRD=? AND FVARCODIGO=?"),
                                  {producto, codigo}, error);
    if (error || var.isEmpty()) return r;
    r.fila = var;
    r.deVariedad = true;
    return r;
}

}  // namespace Declaracion
