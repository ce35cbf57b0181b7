/*
 * Copies an application to a new number, as a plain copy or as an allegation, deletes one, and
 * answers the lookups on the applicant that go with this. CopiaSolicitud does its writing in one
 * transaction: header rows first, since the row adjusters note there which parts the application
 * has, then the detail tables those notes call for, and for an allegation the incidence rows at
 * the end. Copied rows pass through copiaFilas, which reads them under the old number and inserts
 * them under the new one. Failures travel up as Error, and CopiaSolicitud is the one that shows
 * them to the user.
 */
#include "applications/copia_solicitud.h"

#include "applications/solicitud.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/text/interaction.h"

namespace Solicitudes {

namespace {

// The only tables CopiaTablaSolicitud copies.
const QStringList kTablasCopiables = {
    QStringLiteral("R38"), QStringLiteral("CLC"), QStringLiteral("PAG"), QStringLiteral("PAC"), QStringLiteral("HPA"),
    QStringLiteral("HPC"), QStringLiteral("CRQ"), QStringLiteral("CRS"), QStringLiteral("CTR"), QStringLiteral("CTA"),
    QStringLiteral("DPG"), QStringLiteral("PRO"), QStringLiteral("RPG"), QStringLiteral("GAN"), QStringLiteral("RAZ"),
    QStringLiteral("AUT"), QStringLiteral("TSU"), QStringLiteral("DAP"), QStringLiteral("SM4"), QStringLiteral("EX4"),
    QStringLiteral("SM1"), QStringLiteral("SM2"),
};
// Columns the data object sets itself on every insert.
const QStringList kColumnasPropias = {QStringLiteral("Id"), QStringLiteral("Usuario"),
                                      QStringLiteral("Fecha_Modificacion"), QStringLiteral("Bloqueo")};

// False can also come from a failed read, so look at error before taking it as not listed.
bool listado(cClaseDatosADO& datos, const QString& sql, const QString& cifNif, Error& error)
{
    return !datos.LeerLista(sql, {cifNif}, error).isEmpty();
}

QString pre(const QString& codigo) { return QLatin1Char('F') + codigo; }

// Inserts a copy of the rows of D00 + codigo that meet the filter, under number `destino`; `ajusta` may change each
// row buffer before it goes in.
template <typename Ajuste>
Error copiaFilas(cClaseDatosADO& datos, const QString& codigo, const QString& cifNif, int origen, int destino,
                 const QString& filtro, Ajuste&& ajusta)
{
    // The code and filtro go into the SQL as text, because names cannot be bound; the key values
    // are bound. filtro has to begin with " AND ", as it is put right after the key condition.
    const QString tabla = QStringLiteral("D00") + codigo;
    Error e;
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + pre(codigo) +
                            QStringLiteral("CIFNIF=? AND ") + pre(codigo) + QStringLiteral("CODSOL=?") + filtro,
                        {cifNif, origen}, e);
    if (e) return e;
    for (const QVariantList& fila : filas.rows()) {
        if ((e = datos.InicializaTabla(tabla))) return e;
        // Copies by column name, so a column added to the table is copied without a change here.
        // The data object's own columns are left out because it fills them in on insert.
        for (int c = 0; c < filas.columnCount(); ++c)
            if (!kColumnasPropias.contains(filas.columnName(c), Qt::CaseInsensitive))
                datos.Campo(tabla, filas.columnName(c), fila.value(c));
        // Has to follow the loop, which has just put the old number in this field. ajusta comes
        // after both, so it sees the copied values and its changes are what Nuevo inserts.
        datos.Campo(tabla, pre(codigo) + QStringLiteral("CODSOL"), destino);
        ajusta(tabla);
        if ((e = datos.Nuevo(tabla, false))) return e;
    }
    return {};
}

Error copiaSinCambios(cClaseDatosADO& datos, const QString& codigo, const QString& cifNif, int origen, int destino,
                      const QString& filtro = {})
{
    return copiaFilas(datos, codigo, cifNif, origen, destino, filtro, [](const QString&) {});
}

}  // namespace

bool EnListaRemolacha(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    return listado(datos, QStringLiteral("SELECT 1 FROM M00SRA WHERE CifNif=? LIMIT 1"), cifNif, error);
}

bool AdmitidoPagoUnico(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    return listado(datos, QStringLiteral("SELECT 1 FROM M00ADM WHERE fAdmCifNif=? LIMIT 1"), cifNif, error);
}

// The inner join leaves out an application that lacks its D00DE2 row. The second field of each
// entry tells whether the area is other than 0: 12.5 gives true, 0 or Null gives false.
QList<OrigenCopia> SolicitudesParaCopiar(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT FDE1CODSOL, FDE1SUPERFI, FDE2ESTPAC FROM D00DE1 INNER JOIN D00DE2 ON "
                       "FDE1CIFNIF=FDE2CIFNIF AND FDE1CODSOL=FDE2CODSOL WHERE FDE1CIFNIF=? ORDER BY FDE1CODSOL"),
        {cifNif}, error);
    QList<OrigenCopia> l;
    for (const QVariantList& f : filas.rows())
        l.append({f.value(0).toInt(), f.value(1).toDouble() != 0, Funciones::EstadoSolicitud(f.value(2).toInt())});
    return l;
}

// Runs the incidences query for the applicant and writes one D00AIN row under numero for each row
// it returns. With no incidences it succeeds and writes nothing. The query runs before the
// transaction is opened here, so its failure returns before a row is written.
Error InsertaAlegaciones(cClaseDatosADO& datos, const QString& cifNif, int numero)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[NumVal]"), QVariant());
    // The caller reports a failure (once): the query is run without the data object's own report.
    Error fallo;
    const RowList incidencias = datos.EjecutaQuery(QStringLiteral("[Incidencias (Generales - Todas)]"), fallo);
    if (fallo) return fallo;
    const QString ain = QStringLiteral("D00AIN");
    return datos.EnTransaccion([&]() -> Error {
        // Numbers the rows from 1 within this call: three incidences get 1, 2 and 3, in query
        // order.
        int dia = 0;
        Error e;
        for (const QVariantList& fila : incidencias.rows()) {
            const QVariant criterio = fila.value(incidencias.columnIndex(QStringLiteral("CD_CRITERI")));
            if ((e = datos.InicializaTabla(ain))) return e;
            datos.Campo(ain, QStringLiteral("FAINCIFNIF"), cifNif);
            datos.Campo(ain, QStringLiteral("FAINNUMERO"), numero);
            datos.Campo(ain, QStringLiteral("FAINNUMVAL"),
                        fila.value(incidencias.columnIndex(QStringLiteral("FINCULTVAL"))));
            datos.Campo(ain, QStringLiteral("FAININCIDE"), criterio);
            datos.Campo(ain, QStringLiteral("FAINNUMDIA"), ++dia);
            for (int n = 1; n <= 3; ++n) {
                // M00INC gives, for this criterion and the slot Valor1, Valor2 or Valor3, the name
                // of the query column that holds the value. The value is then taken from that
                // column of the incidence row.
                const RowList conv =
                    datos.LeerLista(QStringLiteral("SELECT FINCCAMDBF FROM M00INC WHERE FINCCODIGO=? AND FINCCAMMDB=?"),
                                    {criterio, QStringLiteral("Valor%1").arg(n)}, e);
                if (e) return e;
                // Without a conversion row the index is -1 and the slot is stored as an empty
                // text; a criterion may well use fewer than three slots.
                const int col = conv.isEmpty() ? -1 : incidencias.columnIndex(conv.value(0, 0).toString());
                datos.Campo(ain, QStringLiteral("FAINVALOR%1").arg(n),
                            col < 0 ? QVariant(QString()) : QVariant(fila.value(col).toString()));
            }
            datos.Campo(ain, QStringLiteral("FAINPREDOC"), false);
            datos.Campo(ain, QStringLiteral("FAINPROPU"), QString());
            datos.Campo(ain, QStringLiteral("FAINACEPTA"), false);
            if ((e = datos.Nuevo(ain, false))) return e;
        }
        return e;
    });
}

// The code becomes part of the table and column names, so it is checked against the list before
// SQL is built from it. The check ignores case and the copy uses upper case: "pag" copies D00PAG.
// Tables outside the list, such as D00PGR, are copied by CopiaSolicitud directly through the
// helpers above.
Error CopiaTablaSolicitud(cClaseDatosADO& datos, const QString& codigo, const QString& cifNif, int origen, int destino)
{
    if (!kTablasCopiables.contains(codigo, Qt::CaseInsensitive))
        return Error::make(0, QStringLiteral("D00") + codigo)
            .at(QStringLiteral("frmSolicitudes"), QStringLiteral("CopiaTablaSolicitud"));
    Error e = copiaSinCambios(datos, codigo.toUpper(), cifNif, origen, destino);
    if (e) e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("CopiaTablaSolicitud"));
    return e;
}

// Writes to each parcel of destino the criteria that D00INC holds for it under the highest
// FINCNUMVAL. The parcels are read from D00PAG under the new number, so their rows must have been
// copied before.
Error AsignaCriteriosAlegaEnParcelas(cClaseDatosADO& datos, const QString& cifNif, int destino)
{
    Error e;
    const RowList maximo = datos.LeerLista(QStringLiteral("SELECT Max(FINCNUMVAL) FROM D00INC"), e);
    // Max over an empty table gives one row holding Null, so the value is tested as well as the
    // row count. Without a number there is nothing to look up and the parcels stay as copied.
    if (e || maximo.isEmpty() || maximo.value(0, 0).isNull())
        return e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("AsignaCriteriosAlegaEnParcelas"));
    const RowList parcelas =
        datos.LeerLista(QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=?"),
                        {cifNif, destino}, e);
    for (const QVariantList& p : parcelas.rows()) {
        // Catches a failed read of the parcels as well as an error from the previous parcel, so no
        // more updates are made after a failure.
        if (e) break;
        const RowList criterios = datos.LeerLista(
            QStringLiteral("SELECT DISTINCT CD_CRITERI FROM D00INC WHERE fIncCifNif=? AND FINCNUMVAL=? AND "
                           "CD_NUMPAC=? AND NU_IDPARC=?"),
            {cifNif, maximo.value(0, 0), p.value(0), p.value(1)}, e);
        // A parcel without criteria keeps the FPAGCRITERI that came with the copy. On an error,
        // the jump leads to the test at the top of the loop, or to the return if this was the last
        // parcel.
        if (e || criterios.isEmpty()) continue;
        // Criteria 12 and 15 are stored in one field as "12,15"; DISTINCT in the query keeps a
        // repeated criterion from appearing twice.
        QStringList lista;
        for (const QVariantList& c : criterios.rows()) lista << c.value(0).toString();
        e = datos.Ejecutar(QStringLiteral("UPDATE D00PAG SET FPAGCRITERI=? WHERE FPAGCIFNIF=? AND FPAGCODSOL=? AND "
                                          "FPAGNUMIMP=? AND FPAGNUMPA=?"),
                           false, {lista.join(QLatin1Char(',')), cifNif, destino, p.value(0), p.value(1)});
    }
    return e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("AsignaCriteriosAlegaEnParcelas"));
}

// Gives the new number, or 0 after telling the user that the copy failed. The rows of origen are
// only read, and hoy becomes the FDE2FECMOD of the new application. With alegacion the copy is
// marked as a modification and takes a different set of tables.
int CopiaSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int origen, bool alegacion,
                   const QDate& hoy)
{
    // Set by the adjusters while the D00DEC and D00DE1 rows are copied, and read further down to
    // choose the tables, so those two copies have to stay ahead of the detail tables.
    bool amb = false, area = false, ganado = false;
    int destino = 0;
    auto copia = [&]() -> Error {
        Error e;
        // The number is taken where the rows are written, so another workstation cannot take it too.
        destino = SiguienteSolicitud(datos, cifNif, e);
        if (e) return e;
        // The header rows, the copy starting afresh.
        if ((e = copiaFilas(datos, QStringLiteral("DEC"), cifNif, origen, destino, {}, [&](const QString& t) {
                 // Cleared before amb is read, so an allegation copy ends up with amb false.
                 if (alegacion) datos.Campo(t, QStringLiteral("FDECSOLAMB"), false);
                 amb = datos.Campo(t, QStringLiteral("FDECSOLAMB")).toDouble() != 0;
                 datos.Campo(t, QStringLiteral("FDECDCDG"), QVariant());
                 datos.Campo(t, QStringLiteral("FDECDCDGF"), QVariant());
             })))
            return e;
        if ((e = copiaFilas(datos, QStringLiteral("DE1"), cifNif, origen, destino, {}, [&](const QString& t) {
                 // Read from the copied values, which are not changed here, so they tell what the
                 // original has. An FDE1SUPERFI of 0 leaves out PAG, PAC and the tables that go
                 // with them; an FDE1GANADE of 0 leaves out those under ganado.
                 area = datos.Campo(t, QStringLiteral("FDE1SUPERFI")).toDouble() != 0;
                 ganado = datos.Campo(t, QStringLiteral("FDE1GANADE")).toDouble() != 0;
                 datos.Campo(t, QStringLiteral("FDE1FECIMP"), QVariant());
                 if (!alegacion) return;
                 datos.Campo(t, QStringLiteral("FDE1MODIFI"), true);
                 datos.Campo(t, QStringLiteral("FDE1CONIC"), false);
                 datos.Campo(t, QStringLiteral("FDE1SOLMEJ"), QVariant());
                 datos.Campo(t, QStringLiteral("FDE1LMEJSIN"), QVariant());
             })))
            return e;
        if ((e = copiaFilas(datos, QStringLiteral("DE2"), cifNif, origen, destino, {}, [&](const QString& t) {
                 // Emptied so that the copy does not carry these over from the original, among
                 // them FDE2FECPAC, which the header loads as the presentation date.
                 for (const char* c : {"FDE2FECPAC", "FDE2SOLIXE", "FDE2IDREG", "FDE2DC", "FDE2DCIMP", "FDE2NUMVER",
                                       "FDE2FECVER", "FDE2VERIMP", "FDE2FECENT"})
                     datos.Campo(t, QLatin1String(c), QVariant());
                 datos.Campo(t, QStringLiteral("FDE2FECMOD"), hoy.toString(Qt::ISODate));
                 datos.Campo(t, QStringLiteral("FDE2REMPAC"), 0);
                 datos.Campo(t, QStringLiteral("FDE2REMORI"), 0);
                 // The copy starts open whatever the state of the original, and FDE2SOLORI keeps
                 // the number it was copied from.
                 datos.Campo(t, QStringLiteral("FDE2ESTPAC"), int(Funciones::EstadoSolicitud::Abierta));
                 datos.Campo(t, QStringLiteral("FDE2SOLORI"), origen);
             })))
            return e;
        // The expected amounts start as a new application's (0, no production type); the observations go with
        // the copy.
        if ((e = copiaFilas(datos, QStringLiteral("DE3"), cifNif, origen, destino, {},
                            [&](const QString& t) {
                                for (const char* c :
                                     {"FDE3IMPSUP", "FDE3IMPVCN", "FDE3IMPIC",     "FDE3IMPORT",    "FDE3IMPM13",
                                      "FDE3IMPTAM", "FDE3IMPRPU", "FDE3IMPRPURET", "FDE3IMPRPUNOR", "FDE3IMPRPUESP",
                                      "FDE3IMP1A",  "FDE3IMP1B",  "FDE3IMP9A",     "FDE3IMPS2",     "FDE3IMPS3",
                                      "FDE3IMPS4",  "FDE3IMPS5",  "FDE3IMPS7",     "FDE3IMPS9",     "FDE3IMPS12",
                                      "FDE3IMPS13", "FDE3IMPSR",  "FDE3IMPOYC"})
                                    datos.Campo(t, QLatin1String(c), 0.0);
                                datos.Campo(t, QStringLiteral("FDE3TIPPRD"), QString());
                            })) ||
            (e = copiaSinCambios(datos, QStringLiteral("ASR"), cifNif, origen, destino)))
            return e;
        // The print data start as a new application's.
        const QString imp = QStringLiteral("D00IMP");
        if ((e = datos.InicializaTabla(imp))) return e;
        datos.Campo(imp, QStringLiteral("FIMPCIFNIF"), cifNif);
        datos.Campo(imp, QStringLiteral("FIMPCODSOL"), destino);
        if ((e = datos.Nuevo(imp, false))) return e;
        // An allegation leaves out document 99 and takes just the allegation text of type 98, the
        // IC one. A plain copy takes the application's rows of both tables whole.
        if ((e = copiaSinCambios(datos, QStringLiteral("DLC"), cifNif, origen, destino,
                                 alegacion ? QStringLiteral(" AND FDLCCODDOC<>99") : QString())) ||
            (e = copiaSinCambios(datos, QStringLiteral("ALE"), cifNif, origen, destino,
                                 alegacion ? QStringLiteral(" AND FALETIPO=98") : QString())))
            return e;
        QStringList tablas = {QStringLiteral("R38"), QStringLiteral("CLC")};
        if (area) {
            tablas << QStringLiteral("PAG") << QStringLiteral("PAC");
            if (alegacion)
                tablas << QStringLiteral("HPA") << QStringLiteral("HPC");
            else
                tablas << QStringLiteral("CRQ") << QStringLiteral("CRS") << QStringLiteral("CTR")
                       << QStringLiteral("CTA");
        }
        for (const QString& t : tablas)
            if ((e = CopiaTablaSolicitud(datos, t, cifNif, origen, destino))) return e;
        // Runs after the loop because it updates the D00PAG rows just copied; without area there
        // are none to update.
        if (area && alegacion && (e = AsignaCriteriosAlegaEnParcelas(datos, cifNif, destino))) return e;
        // Emptied because the second loop would otherwise insert the first group of tables again.
        tablas.clear();
        if (ganado) {
            if ((e = copiaSinCambios(datos, QStringLiteral("PGR"), cifNif, origen, destino))) return e;
            tablas << QStringLiteral("DPG");
            for (const char* c : {"VN0", "LAC", "OVC"})
                if ((e = copiaSinCambios(datos, QLatin1String(c), cifNif, origen, destino))) return e;
            tablas << QStringLiteral("PRO") << QStringLiteral("RPG");
        }
        for (const QString& t : tablas)
            if ((e = CopiaTablaSolicitud(datos, t, cifNif, origen, destino))) return e;
        if ((e = copiaSinCambios(datos, QStringLiteral("ICR"), cifNif, origen, destino))) return e;
        if (amb && !alegacion)
            for (const char* c : {"GAN", "RAZ", "AUT", "TSU", "DAP", "SM4", "EX4", "SM1", "SM2"})
                if ((e = CopiaTablaSolicitud(datos, QLatin1String(c), cifNif, origen, destino))) return e;
        // The incidence rows are numbered with destino, and their error becomes the result of the
        // whole copy, so an allegation is not created when they cannot be written.
        if (alegacion) return InsertaAlegaciones(datos, cifNif, destino);
        return {};
    };
    Error e = datos.EnTransaccion(copia);
    // destino may already hold a number when a later step fails, so it is returned only on
    // success.
    if (!e) return destino;
    prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("CopiaSolicitud")));
    prompter.message(QStringLiteral("No se ha podido realizar la copia de la solicitud"), Icon::Critical);
    return 0;
}

// Runs its steps in one transaction and stops at the first that fails, returning that error. An
// application whose header row is no longer there gives RowGone before a delete is tried.
Error BorraSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return datos.EnTransaccion([&]() -> Error {
        const QVariantList k{cifNif, solicitud};
        const QString dec = QStringLiteral("D00DEC");
        Error e;
        // The header row goes through the data object, which tells an application another workstation deleted.
        if (!datos.LeerFila(dec, QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"), k, e))
            return e ? e : Error::make(ErrorNumber::RowGone, kTextoFilaBorrada);
        // The header row goes first, and the short circuit skips the cascade when it could not be
        // deleted. The cascade works from the key values in k, so it does not need the row to
        // exist still.
        if ((e = datos.Borrar(dec, false)) || (e = Funciones::BorrarEnCascada(datos, dec, k))) return e;
        // The shared cascade takes the allegation rows only with the whole applicant: these are numbered apart.
        if ((e = Funciones::BorrarDeTabla(datos, QStringLiteral("D00AIN"),
                                          QStringLiteral("FAINCIFNIF=? AND FAINNUMERO=?"), k)))
            return e;
        // Read after the deletion, so the application just deleted is not counted. With
        // applications 1 and 2, deleting 2 leaves 1 and D00SOL is not touched; deleting 1
        // afterwards finds none left and sets fsolyadg to 0.
        const RowList quedan =
            datos.LeerLista(QStringLiteral("SELECT FDECCODSOL FROM D00DEC WHERE FDECCIFNIF=?"), {cifNif}, e);
        if (e || !quedan.isEmpty()) return e;
        return datos.Ejecutar(QStringLiteral("UPDATE D00SOL SET fsolyadg=0 WHERE FSOLCIFNIF=?"), false, {cifNif});
    });
}

}  // namespace Solicitudes
