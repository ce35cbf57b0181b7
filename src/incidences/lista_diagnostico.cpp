/*
 * Loads the applicant's enclosures and incidences as column-first arrays (field, then row) that a
 * grid can show without knowing the order in which the queries give their fields. Column tables
 * pair each grid column with a query column, and both loaders pass through them by name. A row of
 * the enclosure list becomes a record that narrows the incidence query when the request is by
 * enclosure. The incidence loader then reads the sheet's own lines and computes two marks per row
 * from them and from the validation numbers. Query parameters are set before the named query that
 * uses them is run.
 */
#include "incidences/lista_diagnostico.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"

namespace Incidencias {

namespace {

bool sinValorDiagnostico(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

// The list's query columns mapped to the list's columns by name: the queries do not all give them in one order.
Funciones::RowArray columnasPorNombre(const RowList& lista, const QList<int>& origen)
{
    // The result has one list per entry of origen, each as long as the query has rows. An index
    // below 0 still gives a full list of null values, so callers can assign to any row of a column
    // that the query does not supply.
    Funciones::RowArray a;
    for (int c : origen) {
        QVariantList campo;
        campo.reserve(lista.rowCount());
        for (const QVariantList& r : lista.rows()) campo << (c < 0 ? QVariant() : r.value(c));
        a.append(campo);
    }
    return a;
}

}  // namespace

const QList<ColumnaRecinto>& ColumnasRecintos()
{
    // The order is a contract with RecintoDeFila, which reads these columns by position 0 to 6.
    // Moving an entry here without changing it there would put, say, the parcel into the polygon.
    static const QList<ColumnaRecinto> c{
        {"NUMPAC", "CD_NUMPAC", false},  {"ID_PAG", "NU_IDPARC", true},     {"COD_PROV", "CD_PROVINC", true},
        {"COD_MUN", "CD_MUNICIP", true}, {"COD_POLIG", "CD_POLIGON", true}, {"COD_PARC", "CD_PARCELA", true},
        {"RECINTO", "CD_RECINTO", true},
    };
    return c;
}

Error CargaRecintos(cClaseDatosADO& datos, const QString& cifNif, Funciones::RowArray& filas, int& numFilas)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    Error e;
    const RowList lista = datos.EjecutaQuery(QStringLiteral("[Incidencias (Recintos afectados)]"), e);
    // On a failed query filas and numFilas keep what the caller had in them.
    if (e) return e;
    QList<int> origen;
    for (const ColumnaRecinto& c : ColumnasRecintos()) origen << lista.columnIndex(QLatin1String(c.columna));
    filas = columnasPorNombre(lista, origen);
    numFilas = lista.rowCount();
    return {};
}

RecintoDiagnostico RecintoDeFila(const Funciones::RowArray& filas, int fila)
{
    RecintoDiagnostico r;
    // A negative row, or an array that was never loaded and so has fewer than seven columns, gives
    // a record with empty fields. A row past the end gives the same, since value() returns a null
    // QVariant there.
    if (fila < 0 || filas.size() < ColumnasRecintos().size()) return r;
    auto v = [&](int c) { return filas.at(c).value(fila); };
    r.impreso = v(0);
    r.pa = v(1);
    r.provincia = v(2).toString();
    r.municipio = v(3).toString();
    r.poligono = v(4);
    r.parcela = v(5);
    r.recinto = v(6);
    return r;
}

const QList<ColumnaDiagnostico>& ColumnasDiagnostico()
{
    // Positions must follow ColDiagnostico and the number of entries must stay at
    // kNumColumnasDiagnostico (36), because the marks and the visibility rule address columns by
    // index. Some keys differ from their source: fIncNumVal is filled from FINCPRIVAL and
    // fIncNumero from fIncNumDia.
    static const QList<ColumnaDiagnostico> c{
        {"Solucionar", "Solucionar", nullptr},
        {"Tratada", "Ya tratada", nullptr},
        {"fIncNumVal", "Valid. Inicial", "FINCPRIVAL"},
        {"fIncUltVal", "Valid. Última", "FINCULTVAL"},
        {"fIncValDes", "Valid. Desaparece", "FINCVALDES"},
        {"fIncNumero", "Nº orden", "fIncNumDia"},
        {"fIncCifNif", "fIncCifNif", "fIncCifNif"},
        {"ID_PROV", "ID_PROV", "NU_IDPROV"},
        {"CD_CRITERIO", "CRITERIO", "CD_CRITERI"},
        {"FH_VALID", "FECHA", "FH_VALID"},
        {"CD_NUMPAC", "NUMPAC", "CD_NUMPAC"},
        {"NU_IDPARC", "ID_PAG", "NU_IDPARC"},
        {"CD_PROVINCIA", "COD_PROV", "CD_PROVINC"},
        {"CD_MUNICIPIO", "COD_MUN", "CD_MUNICIP"},
        {"CD_POLIGONO", "COD_POLIG", "CD_POLIGON"},
        {"CD_PARCELA", "COD_PARC", "CD_PARCELA"},
        {"CD_RECINTO", "RECINTO", "CD_RECINTO"},
        {"CD_CULTIVO", "CULTIVO", "CD_CULTIVO"},
        {"CD_SOL_AYUDAS", "SOL_ AYUDAS", "CD_SOL_AYU"},
        {"NU_SUPDEC", "SUP_DEC", "NU_SUPDEC"},
        {"NU_SUP_1", "SUP_1", "NU_SUP_1"},
        {"NU_SUP_2", "SUP_2", "NU_SUP_2"},
        {"NU_SUP_3", "SUP_3", "NU_SUP_3"},
        {"CD_SECREG", "SEC_REG", "CD_SECREG"},
        {"TX_CVD_2", "SR_1", "TX_CVD_2"},
        {"NU_CVD_4", "COMARCA", "NU_CVD_4"},
        {"TX_CVD_3", "CODIGO_1", "TX_CVD_3"},
        {"NU_CVD_5", "CODIGO_2", "NU_CVD_5"},
        {"NU_CVD_7", "TIPO_PROD", "NU_CVD_7"},
        {"TX_CVD_4", "RESERVA", "TX_CVD_4"},
        {"LG_ACEPTADO", "ACEPTADO", "LG_ACEPTAD"},
        {"TX_CVD_5", "RESERVA_1", "TX_CVD_5"},
        {"FH_CVD_1", "FECHA_1", "FH_CVD_1"},
        {"FH_CVD_2", "FECHA_2", "FH_CVD_2"},
        {"TX_CVD_1", "DER_TIPO", "TX_CVD_1"},
        {"NU_CVD_6", "CODIGO_3", "NU_CVD_6"},
    };
    return c;
}

QString ConsultaDiagnostico(ModoDiagnostico modo, FiltroDiagnostico filtro)
{
    // The pieces must give a stored query's name to the letter, spaces and capitals included:
    // Recintos with NoTratadas gives "[Incidencias (Incidencias por recintos - No tratadas)]".
    const QString grupo =
        modo == ModoDiagnostico::Generales ? QStringLiteral("Generales") : QStringLiteral("Incidencias por recintos");
    QString tipo;
    switch (filtro) {
    case FiltroDiagnostico::Todas: tipo = QStringLiteral("Todas"); break;
    case FiltroDiagnostico::Tratadas: tipo = QStringLiteral("Ya tratadas"); break;
    case FiltroDiagnostico::NoTratadas: tipo = QStringLiteral("No tratadas"); break;
    case FiltroDiagnostico::EfectoPago: tipo = QStringLiteral("Efecto Pago"); break;
    case FiltroDiagnostico::SinEfectoPago: tipo = QStringLiteral("Sin Efecto Pago"); break;
    }
    return QStringLiteral("[Incidencias (") + grupo + QStringLiteral(" - ") + tipo + QStringLiteral(")]");
}

bool Solucionada(const QVariant& valDes, const QVariant& ultVal)
{
    // Without a disappearance the incidence is still open, whatever its last validation. Otherwise
    // the numbers decide: gone in 5 and last seen in 5 or 4 counts as solved, gone in 3 and last
    // seen in 4 does not, as it came back later.
    if (sinValorDiagnostico(valDes)) return false;
    return valDes.toDouble() >= Funciones::NuloACeroDoble(ultVal);
}

Error IncidenciasEnFicha(cClaseDatosADO& datos, const QString& cifNif, int numFic, QSet<QPair<qint64, qint64>>& lineas)
{
    Error e;
    // The three tables hold the sheet's lines by kind, and UNION merges them without repeats. ?1
    // and ?2 are numbered, so the two values given serve all three SELECTs.
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FFIANUMVAL, FFIANUMDIA FROM D00FIA WHERE FFIACIFNIF = ?1 AND FFIANUMERO = ?2 "
                       "UNION SELECT FFIGNUMVAL, FFIGNUMDIA FROM D00FIG WHERE FFIGCIFNIF = ?1 AND FFIGNUMERO = ?2 "
                       "UNION SELECT FFIONUMVAL, FFIONUMDIA FROM D00FIO WHERE FFIOCIFNIF = ?1 AND FFIONUMERO = ?2"),
        {cifNif, numFic}, e);
    if (e) return e;
    // Cleared only after the read succeeded, so on failure the caller's set stays as it was.
    lineas.clear();
    for (const QVariantList& r : l.rows()) lineas.insert({r.value(0).toLongLong(), r.value(1).toLongLong()});
    return {};
}

Error CargaDiagnostico(cClaseDatosADO& datos, const PeticionDiagnostico& p, Funciones::RowArray& filas, int& numFilas)
{
    // "Todas" is any validation: an empty text, which every incidence query takes as such.
    TabParams::Parameters params{{QStringLiteral("[CIFNIF]"), p.cifNif},
                                 {QStringLiteral("[NumVal]"), p.validacion.isEmpty()
                                                                  ? QVariant(QStringLiteral(""))
                                                                  : QVariant(p.validacion.toLongLong())}};
    // Only the enclosure queries receive these seven extra parameters; in Generales mode p.recinto
    // is ignored. The numeric fields go through NuloACeroDoble, so that the query compares them as
    // numbers.
    if (p.modo == ModoDiagnostico::Recintos) {
        const RecintoDiagnostico& r = p.recinto;
        // Province and municipality are compared as the text the diagnostic keeps ("03", "045").
        params.append({QStringLiteral("[Impreso]"), Funciones::NuloACeroDoble(r.impreso)});
        params.append({QStringLiteral("[PA]"), Funciones::NuloACeroDoble(r.pa)});
        params.append({QStringLiteral("[Provincia]"), r.provincia});
        params.append({QStringLiteral("[Municipio]"), r.municipio});
        params.append({QStringLiteral("[Poligono]"), Funciones::NuloACeroDoble(r.poligono)});
        params.append({QStringLiteral("[Parcela]"), Funciones::NuloACeroDoble(r.parcela)});
        params.append({QStringLiteral("[Recinto]"), Funciones::NuloACeroDoble(r.recinto)});
    }
    datos.ParamQuery(params);
    Error e;
    const RowList lista = datos.EjecutaQuery(ConsultaDiagnostico(p.modo, p.filtro), e);
    if (e) return e;
    QSet<QPair<qint64, qint64>> enFicha;
    // One read of the sheet's lines serves every row below, instead of a query for each incidence.
    if ((e = IncidenciasEnFicha(datos, p.cifNif, p.numFic, enFicha))) return e;

    // The two marks have no query column and get -1, which makes columnasPorNombre give them null
    // columns of full length for the loop below to fill.
    QList<int> origen;
    for (const ColumnaDiagnostico& c : ColumnasDiagnostico())
        origen << (c.columna ? lista.columnIndex(QLatin1String(c.columna)) : -1);
    Funciones::RowArray a = columnasPorNombre(lista, origen);
    for (int r = 0; r < lista.rowCount(); ++r) {
        // The pair must be in the order IncidenciasEnFicha builds: validation first, running
        // number second. Both sides are converted to qint64, so a number matches whether a query
        // returned it as text or as an integer.
        const qint64 numVal = a[kColDiagNumVal][r].toLongLong(), numDia = a[kColDiagNumero][r].toLongLong();
        a[kColSolucionar][r] = enFicha.contains({numVal, numDia}) ? 1 : 0;
        a[kColTratada][r] = Solucionada(a[kColDiagValDes][r], a[kColDiagUltVal][r]) ? 1 : 0;
    }
    // The output is assigned only here, after both reads succeeded and all rows are marked; an
    // earlier return leaves the previous list and its count together.
    filas = a;
    numFilas = lista.rowCount();
    return {};
}

QList<bool> ColumnasConValor(const Funciones::RowArray& filas, int numFilas)
{
    QList<bool> visibles;
    if (numFilas <= 0) return visibles;
    for (int c = 0; c < kNumColumnasDiagnostico; ++c) {
        // Columns 0 to 6 do not depend on the data: all are shown except the CIF/NIF, at index 6.
        // From index 7 on, the search stops at the first row with a value. A zero counts as a
        // value, since its text is "0" and not empty.
        if (c < kColDiagIdProv) {
            visibles << (c != kColDiagCifNif);
            continue;
        }
        bool hay = false;
        for (int r = 0; r < numFilas && !hay; ++r) hay = !sinValorDiagnostico(filas.value(c).value(r));
        visibles << hay;
    }
    return visibles;
}

}  // namespace Incidencias
