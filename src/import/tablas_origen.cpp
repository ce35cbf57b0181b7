/*
 * Works out which tables an import takes and which rows of each source table are to be copied.
 * TablasImportacion reads the list from M00IMP, keeps the tables that suit the kind of import and
 * gives each a family; TablasTrabajo builds a fixed list of work tables without asking the
 * database. FilasACopiar then chooses rows by that family and returns their indexes in source
 * order, writing nothing itself.
 */
#include "import/tablas_origen.h"

#include <QHash>
#include <QRegularExpression>

#include "shell/db/cclasedatosado.h"

namespace Importar {

namespace {

// Families fixed by the code of the table; every other listed table is a per-number table.
FamiliaTabla familiaTablaImportada(const QString& codigo, QStringList& clave)
{
    static const QStringList unaFila = {QStringLiteral("SOL"), QStringLiteral("BSO"), QStringLiteral("CBN"),
                                        QStringLiteral("CNL"), QStringLiteral("DPE"), QStringLiteral("NOT")};
    // Applicant rows with a key of their own; the document history by its document code, so that every delivered
    // document arrives.
    static const QHash<QString, QStringList> claves = {
        {QStringLiteral("CRO"), {QStringLiteral("NUMIDE")}},
        {QStringLiteral("EXP"), {QStringLiteral("CODEXP"), QStringLiteral("NUMORD")}},
        {QStringLiteral("PCA"),
         {QStringLiteral("CODPRV"), QStringLiteral("CODMUN"), QStringLiteral("POLIGO"), QStringLiteral("PARCE"),
          QStringLiteral("RECINT")}},
        {QStringLiteral("BAJ"), {QStringLiteral("NUMCOM")}},
        {QStringLiteral("TRA"), {QStringLiteral("NUMCOM")}},
        {QStringLiteral("BAC"), {QStringLiteral("NUMCOM"), QStringLiteral("NUMORD")}},
        {QStringLiteral("TRC"), {QStringLiteral("NUMCOM"), QStringLiteral("NUMORD")}},
        {QStringLiteral("TRE"), {QStringLiteral("NUMCOM"), QStringLiteral("NUMORD")}},
        {QStringLiteral("DER"), {QStringLiteral("ID")}},
        {QStringLiteral("DAX"), {QStringLiteral("ID")}},
        {QStringLiteral("HLC"), {QStringLiteral("CODDOC")}},
    };
    // Emptied first, so that only the Clave family leaves columns in it.
    clave.clear();
    if (codigo == QLatin1String("REM") || codigo == QLatin1String("RES")) return FamiliaTabla::NoCopiada;
    if (unaFila.contains(codigo)) return FamiliaTabla::Solicitante;
    const auto it = claves.constFind(codigo);
    if (it != claves.constEnd()) {
        // The key columns get their full names here: EXP gives FEXPCODEXP and FEXPNUMORD.
        for (const QString& c : *it) clave << QLatin1Char('F') + codigo + c;
        return FamiliaTabla::Clave;
    }
    return FamiliaTabla::Numero;
}

// A null must be ruled out first, since it converts to 0 and would match an application numbered
// 0.
bool esNumero(const QVariant& v, int n) { return !v.isNull() && v.toLongLong() == n; }

}  // namespace

int IndiceColumna(const QStringList& columnas, const QString& nombre)
{
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An empty result means there is nothing to copy, whether for lack of rows or of a column the
// family needs; the two are not told apart.
QList<int> FilasACopiar(const TablaImportada& t, const FilasOrigen& f, int n, bool incidencia)
{
    QList<int> out;
    switch (t.familia) {
    case FamiliaTabla::NoCopiada: break;
    case FamiliaTabla::Solicitante:
        // Only the first row is taken, however many the source gives.
        if (!f.filas.isEmpty()) out << 0;
        break;
    case FamiliaTabla::Clave:
        // A source without a key column matches nothing.
        for (const QString& c : t.clave)
            if (IndiceColumna(f.columnas, c) < 0) return {};
        // Takes all the rows, whatever their number; n plays no part in this family.
        for (int i = 0; i < f.filas.size(); ++i) out << i;
        break;
    case FamiliaTabla::Numero: {
        const int p = IndiceColumna(f.columnas, t.columnaNumero(incidencia));
        if (p < 0) break;
        // A row too short to reach column p gives a null value and is left out.
        for (int i = 0; i < f.filas.size(); ++i)
            if (esNumero(f.filas.at(i).value(p), n)) out << i;
        break;
    }
    }
    return out;
}

QString TablaImportada::columnaNumero(bool incidencia) const
{
    // AIN has one column name for both cases. Otherwise the name follows the code: REC gives
    // FRECCODSOL for an application and FRECNUMERO for an incidence.
    if (codigo == QLatin1String("AIN")) return QStringLiteral("FAINNUMERO");
    return QLatin1Char('F') + codigo + (incidencia ? QStringLiteral("NUMERO") : QStringLiteral("CODSOL"));
}

QList<TablaImportada> TablasTrabajo()
{
    QList<TablaImportada> out;
    for (const char* c : {"REC", "REI", "REM", "RER"}) {
        TablaImportada t;
        t.codigo = QLatin1String(c);
        t.tabla = QStringLiteral("T00") + t.codigo;
        // Set directly and not through familiaTablaImportada, which would answer NoCopiada for
        // REM: T00REM is copied by number although D00REM is not copied.
        t.familia = FamiliaTabla::Numero;
        t.solicitud = true;
        out << t;
    }
    return out;
}

QList<TablaImportada> TablasImportacion(cClaseDatosADO& datos, TipoImportacionBD tipo, Error& error)
{
    // The code becomes part of table and column names, so it must pass this pattern before any
    // name is built from it.
    static const QRegularExpression codigoValido(QStringLiteral("^[A-Za-z0-9]{3}$"));
    QList<TablaImportada> out;
    const RowList lista = datos.LeerLista(
        QStringLiteral("SELECT FIMPTABLA, fImpSol, fImpInc FROM M00IMP ORDER BY upper(FIMPTABLA)"), error);
    if (error) return {};
    for (const QVariantList& fila : lista.rows()) {
        TablaImportada t;
        // Upper-cased because the families are compared in upper case: "exp" would otherwise fall
        // to the per-number family instead of Clave.
        t.codigo = fila.value(0).toString().toUpper();
        // Only a 1 counts as yes; a null reads as 0 and so as no.
        t.solicitud = fila.value(1).toInt() == 1;
        t.incidencia = fila.value(2).toInt() == 1;
        if (!codigoValido.match(t.codigo).hasMatch()) continue;  // only names of the program's tables
        if (tipo == TipoImportacionBD::Solicitudes && !t.solicitud) continue;
        if (tipo == TipoImportacionBD::Incidencias && !t.incidencia) continue;
        // Todas takes a table marked for either use, so only one marked for neither is dropped.
        if (tipo == TipoImportacionBD::Todas && !t.solicitud && !t.incidencia) continue;
        t.tabla = QStringLiteral("D00") + t.codigo;
        t.familia = familiaTablaImportada(t.codigo, t.clave);
        out << t;
    }
    return out;
}

}  // namespace Importar
