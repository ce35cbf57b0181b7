/*
 * Builds the applicant list and the cells of a single row of it. FiltroUsuario gives the value for
 * the query's one placeholder, and CargaListaSolicitantes runs the query and turns its rows into
 * an array indexed by field first. FilaListaSolicitante makes the same leading cells from values
 * already in memory, so its order and its way of joining names have to stay in step with the
 * query.
 */
#include "applicants/lista_solicitantes.h"

#include "shell/db/cclasedatosado.h"

namespace Solicitantes {

namespace {

// An empty middle part leaves two blanks between the others, as the query's own joining does:
// "Ruiz", "" and "Ana" give "Ruiz  Ana".
QString joined(const QString& a, const QString& b, const QString& c)
{
    return (a.trimmed() + QLatin1Char(' ') + b.trimmed() + QLatin1Char(' ') + c.trimmed()).trimmed();
}

}  // namespace

QString FiltroUsuario(const QString& tipoUsuario, const QString& codigoUsuario)
{
    return tipoUsuario == QLatin1String("S") ? QStringLiteral("%") : codigoUsuario;
}

// The column order is the one ColumnaLista numbers, so both change together. ESPANOL has to exist
// as a collation on the connection, or the statement fails.
QString ConsultaListaSolicitantes()
{
    // Null parts count as empty texts when the names are joined.
    return QStringLiteral(
        "SELECT D00SOL.FSOLCIFNIF AS [CIF/NIF], "
        "RTrim(RTrim(ifnull(FSOLAPELL1, '')) || ' ' || RTrim(ifnull(FSOLAPELL2, '')) || ' ' || "
        "RTrim(ifnull(FSOLNOMBRE, ''))) AS Solicitante, "
        "D00SOL.FSOLNUMEXP, M00MUN.FMUNNOMBRE AS Municipio, M00PRV.FPRVNOMBRE AS Provincia, "
        "M00BAN.FBANNOMBRE AS Banco, "
        "RTrim(RTrim(ifnull(FSOLAP1CON, '')) || ' ' || RTrim(ifnull(FSOLAP2CON, '')) || ' ' || "
        "RTrim(ifnull(FSOLNOMCON, ''))) AS Cónyuge, "
        "(SELECT Count(*) FROM D00DEC WHERE D00DEC.FDECCIFNIF = D00SOL.FSOLCIFNIF) AS [Nº de solicitudes] "
        "FROM D00SOL "
        "LEFT JOIN D00BSO ON D00BSO.FBSOCIFNIF = D00SOL.FSOLCIFNIF "
        "LEFT JOIN M00BAN ON M00BAN.FBANCODIGO = D00BSO.FBSOCODBAN "
        "LEFT JOIN M00MUN ON M00MUN.FMUNCODPRV = D00SOL.FSOLCODPRV AND M00MUN.FMUNCODMUN = D00SOL.FSOLCODMUN "
        "LEFT JOIN M00PRV ON M00PRV.FPRVCODPRV = D00SOL.FSOLCODPRV "
        "WHERE D00SOL.Usuario LIKE ? "
        "ORDER BY RTrim(RTrim(ifnull(FSOLAPELL1, '')) || ' ' || RTrim(ifnull(FSOLAPELL2, '')) || ' ' || "
        "RTrim(ifnull(FSOLNOMBRE, ''))) COLLATE ESPANOL");
}

Error CargaListaSolicitantes(cClaseDatosADO& datos, const QString& filtroUsuario, Funciones::RowArray& lista,
                             int& filas, int& columnas)
{
    Error e;
    const RowList list = datos.LeerLista(ConsultaListaSolicitantes(), {filtroUsuario}, e);
    // Returning before the output arguments are touched leaves the caller's previous list and
    // counts intact after a failed read.
    if (e) return e;
    const int rows = list.rowCount();
    const int cols = list.columnCount();
    Funciones::RowArray out;
    // Without rows the array stays empty although columnas still gets the column count, so filas
    // has to be checked before indexing a field.
    if (rows > 0) {
        out.resize(cols);
        for (auto& field : out) field.reserve(rows);
        // Rows are transposed: the municipality of the third row ends up in out[3][2].
        for (const QVariantList& row : list.rows())
            for (int c = 0; c < cols; ++c) out[c].append(row.value(c));
    }
    lista = std::move(out);
    filas = rows;
    columnas = cols;
    return {};
}

QVariantList FilaListaSolicitante(const CeldasSolicitante& c)
{
    return {
        c.cifNif,
        joined(c.apellido1, c.apellido2, c.nombre),
        c.numeroExpediente,
        c.municipio,
        c.provincia,
        c.banco,
        joined(c.apellido1Representante, c.apellido2Representante, c.nombreRepresentante),
    };
}

}  // namespace Solicitantes
