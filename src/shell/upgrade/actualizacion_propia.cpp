// The program's own upgrade steps: changes made to the template after the release whose version the database
// carries in M00ENT.FENTVERSION. Their level is kept in M00NIV, so that FENTVERSION, which the agency's files carry,
// never moves.
#include "shell/upgrade/actualizacion_propia.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include "shell/db/funciones_solicitud.h"
#include "shell/db/sqlite.h"
#include "shell/db/tabparams.h"
#include "shell/session/registro_error.h"
#include "shell/text/funciones_fichas.h"
#include "shell/text/interaction.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"
#include "shell/upgrade/actualizacion_pasos.h"

namespace Actualizacion {

namespace {

// Indexes of the per-application rows that the amounts are computed from and written to.
Error indicesDeImportes(Contexto& c)
{
    const QList<QPair<QString, QString>> indices = {
        {QStringLiteral("D00GAN_Solicitud"),
         QStringLiteral("CREATE INDEX D00GAN_Solicitud ON D00GAN (FGANCIFNIF, FGANCODSOL)")},
        {QStringLiteral("D00ICR_Solicitud"),
         QStringLiteral("CREATE INDEX D00ICR_Solicitud ON D00ICR (FICRCIFNIF, FICRCODSOL)")},
        {QStringLiteral("T00RIP_Solicitud"),
         QStringLiteral("CREATE INDEX T00RIP_Solicitud ON T00RIP (FRIPCIFNIF, FRIPCODSOL)")},
        {QStringLiteral("T00REI_Solicitud"),
         QStringLiteral("CREATE INDEX T00REI_Solicitud ON T00REI (FREICIFNIF, FREICODSOL)")},
        {QStringLiteral("T00RDU_Solicitud"),
         QStringLiteral("CREATE INDEX T00RDU_Solicitud ON T00RDU (FRDUCIFNIF, FRDUCODSOL)")},
        {QStringLiteral("M00IAD_CDN"), QStringLiteral("CREATE INDEX M00IAD_CDN ON M00IAD (CDN)")},
    };
    for (const auto& [nombre, sql] : indices)
        if (Error e = c.creaIndice(nombre, sql)) return e;
    return {};
}

// The livestock forms stored a true flag as -1; every other writer stores 1.
Error marcasGanaderas(Contexto& c)
{
    const QList<QPair<QString, QStringList>> marcas = {
        {QStringLiteral("D00PGR"), {QStringLiteral("FPGRLISSOC")}},
        {QStringLiteral("D00VN0"),
         {QStringLiteral("FVN0VENLEC"), QStringLiteral("FVN0NOUSAD"), QStringLiteral("FVN0DOCNOU"),
          QStringLiteral("FVN0VENDIR"), QStringLiteral("FVN0VENCOM"), QStringLiteral("FVN0NUMMAX"),
          QStringLiteral("FVN0VULMAX")}},
        {QStringLiteral("D00GAN"), {QStringLiteral("FGANTRHSM4")}},
        {QStringLiteral("D00OVC"),
         {QStringLiteral("FOVCCERLEC"), QStringLiteral("FOVCMAXCAL"), QStringLiteral("FOVCLIBACT"),
          QStringLiteral("FOVCMAXDES"), QStringLiteral("FOVCCAPMAX"), QStringLiteral("FOVCLIBREG")}},
        {QStringLiteral("D00LAC"),
         {QStringLiteral("FLACCEROFI"), QStringLiteral("FLACMAXCAL"), QStringLiteral("FLACMAXDES")}},
    };
    for (const auto& [tabla, columnas] : marcas)
        for (const QString& columna : columnas)
            if (Error e = c.cambia(tabla, {{columna, 1}}, columna + QStringLiteral(" = -1"))) return e;
    return {};
}

// A line number of a livestock form is unique within its application. A line that repeats an earlier line's number
// (a save of another workstation without the applicant's lock) keeps its data and takes the next number after the
// application's highest, in the order the lines were written.
Error lineasGanaderasUnicas(Contexto& c)
{
    for (const char* codigo : {"DPG", "SM1", "RAZ", "EX4", "SM2", "SM4"}) {
        const QString t = QStringLiteral("D00") + QLatin1String(codigo);
        const QString f = QLatin1Char('F') + QLatin1String(codigo);
        const QString cif = f + QStringLiteral("CIFNIF"), sol = f + QStringLiteral("CODSOL"),
                      num = f + QStringLiteral("NUMORD");
        const QString clave = QStringLiteral("%1 IS NOT NULL AND %2 IS NOT NULL AND %3 IS NOT NULL").arg(cif, sol, num);
        QVariantList repetidas;
        {
            Error e;
            SqliteStatement st = c.db().prepare(
                QStringLiteral("SELECT rowid FROM %1 WHERE %2 AND rowid NOT IN (SELECT min(rowid) FROM %1 WHERE %2 "
                               "GROUP BY %3, %4, %5) ORDER BY rowid")
                    .arg(t, clave, cif, sol, num),
                &e);
            if (e) return e;
            int rc;
            while ((rc = st.step()) == SQLITE_ROW) repetidas << st.column(0);
            if (rc != SQLITE_DONE) return c.db().errorFor(rc);
        }
        for (const QVariant& fila : repetidas)
            if (Error e = c.ejecuta(QStringLiteral("UPDATE %1 SET %4 = (SELECT max(b.%4) FROM %1 b WHERE b.%2 = %1.%2 "
                                                   "AND b.%3 = %1.%3) + 1 WHERE rowid = ?")
                                        .arg(t, cif, sol, num),
                                    {fila}))
                return e;
        if (Error e =
                c.creaIndice(t + QStringLiteral("_Linea"),
                             QStringLiteral("CREATE UNIQUE INDEX %1_Linea ON %1 (%2, %3, %4)").arg(t, cif, sol, num)))
            return e;
    }
    return {};
}

// The variety "000" for the products that keep it in the agency's campaign files and the graphic delimiter's file,
// so that their parcels find it: named as the product, with the values of the product's first variety.
Error variedadesCero(Contexto& c)
{
    static const char* const productos[] = {"003", "020", "040", "041", "042", "043", "052", "055", "059",
                                            "060", "061", "063", "064", "065", "066", "073", "074", "077",
                                            "078", "080", "081", "082", "083", "086", "090", "095", "097",
                                            "100", "102", "103", "113", "117", "122", "210", "237"};
    const QString valores = QStringLiteral(
        "FVARISM1, FVARISM3, FVARISM4, FVARISM5, FVARISM7, FVARISM9, FVARIS9A, FVARISM12, FVARISM13, FVARISM14, "
        "FVARISMPV, FVARISM16, FVARIMED21, FVARISM2, FVARISM6, FVARISM8, FVARISM10, FVARIZM, FVARIZD, FVARUSOSIG, "
        "FVARLINAYU, FVARISM11, FVARISM15");
    for (const char* producto : productos) {
        const QString codigo = QLatin1String(producto);
        Error e;
        const bool falta =
            c.db().scalar(QStringLiteral("SELECT count(*) FROM M00PRD WHERE FPRDCODIGO = ?"), {codigo}, &e).toInt() >
                0 &&
            !e &&
            c.db().scalar(QStringLiteral("SELECT count(*) FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = '000'"),
                          {codigo}, &e)
                    .toInt() == 0;
        if (e) return e;
        if (!falta) continue;
        if ((e = c.ejecuta(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE, ") + valores +
                               QStringLiteral(") SELECT (SELECT coalesce(max(Id), 0) + 1 FROM M00VAR), P.FPRDCODIGO, "
                                              "'000', P.FPRDNOMBRE, ") +
                               valores +
                               QStringLiteral(" FROM M00PRD P LEFT JOIN (SELECT * FROM M00VAR WHERE FVARCODPRD = ? "
                                              "ORDER BY Id LIMIT 1) ON 1 WHERE P.FPRDCODIGO = ? LIMIT 1"),
                           {codigo, codigo})))
            return e;
    }
    return {};
}

// Entry dates of remitted applications typed as d/m/y are stored as dates: yyyy-mm-dd, read as the window's date
// check reads them (two-digit years in 1930-2029). Dates already stored as dates and texts that are none stay.
Error fechasDePresentacion(Contexto& c)
{
    Error e;
    SqliteStatement filas =
        c.db().prepare(QStringLiteral("SELECT Id, FDE2FECPAC FROM D00DE2 WHERE FDE2FECPAC LIKE '%/%'"), &e);
    if (e) return e;
    QList<QPair<QVariant, QString>> cambios;
    int rc = SQLITE_ROW;
    while ((rc = filas.step()) == SQLITE_ROW) {
        const QDate d = SpanishText::parseDate(filas.column(1).toString());
        if (d.isValid()) cambios.append({filas.column(0), d.toString(Qt::ISODate)});
    }
    if (rc != SQLITE_DONE) return c.db().errorFor(rc);
    filas = SqliteStatement();
    for (const auto& [id, fecha] : cambios)
        if ((e = c.ejecuta(QStringLiteral("UPDATE D00DE2 SET FDE2FECPAC = ? WHERE Id = ?"), {fecha, id}))) return e;
    return {};
}

// The other communities, which the look-ups of a community of origin offer (the region's own is left out there).
Error otrasComunidades(Contexto& c)
{
    static const char* const comunidades[][2] = {
        {"02", "ALBERANIA"}, {"03", "BALDESCA"},  {"04", "CASTRELIA"}, {"05", "DUMANCIA"}, {"06", "ESTREMIA"},
        {"07", "FONDARA"},   {"08", "GALVENTIA"}, {"09", "HORNALIA"},  {"10", "ISTRAVIA"}, {"11", "LORMANCIA"},
        {"12", "MONDELIA"},  {"13", "NAVERIA"},   {"14", "OSMARIA"},   {"15", "PERDANIA"}, {"16", "RIVANCIA"},
        {"17", "SOLVARIA"},  {"18", "TREMANIA"},  {"19", "VELDANIA"},
    };
    for (const auto& [codigo, nombre] : comunidades)
        if (Error e =
                c.filaSiFalta(QStringLiteral("M00CMA"), {QStringLiteral("FCMACODIGO"), QStringLiteral("FCMANOMBRE")},
                              {QLatin1String(codigo), QLatin1String(nombre)}))
            return e;
    return {};
}

// Indexes of the per-application rows that an application's remittance block is written from and checked against.
Error indicesDeRemesa(Contexto& c)
{
    for (const char* codigo : {"IMP", "PGR", "VN0", "ERR", "ALE", "ADI", "PRO", "RPG", "OVC", "LAC", "CRQ", "CRS",
                               "CTR", "DAP", "CTA", "R38", "TSU", "TSF", "AUT"}) {
        const QString tabla = QStringLiteral("D00") + QLatin1String(codigo);
        const QString f = QLatin1Char('F') + QLatin1String(codigo);
        if (Error e =
                c.creaIndice(tabla + QStringLiteral("_Solicitud"),
                             QStringLiteral("CREATE INDEX %1_Solicitud ON %1 (%2CIFNIF, %2CODSOL)").arg(tabla, f)))
            return e;
    }
    return {};
}

// The mark of a remittance of incomplete applications (false for every remittance recorded before it), and the index
// through which a remittance rebuilds each applicant's history of delivered documents.
Error remesaEspecial(Contexto& c)
{
    if (Error e =
            c.añadeColumna(QStringLiteral("D00REM"), QStringLiteral("FREMESPECI"), QStringLiteral("INTEGER DEFAULT 0")))
        return e;
    return c.creaIndice(QStringLiteral("D00HLC_CifNif"),
                        QStringLiteral("CREATE INDEX D00HLC_CifNif ON D00HLC (FHLCCIFNIF)"));
}

// Each user's view of that name, as the template writes it now.
Error reescribeVista(Contexto& c, const QString& vista)
{
    Error e;
    SqliteStatement tablas = c.db().prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'TABPARAMS%'"), &e);
    if (e) return e;
    QStringList usuarios;
    int rc = SQLITE_ROW;
    while ((rc = tablas.step()) == SQLITE_ROW) {
        const QString usuario = tablas.column(0).toString().mid(9);
        if (TabParams::isValidUserCode(usuario)) usuarios << usuario;
    }
    if (rc != SQLITE_DONE) return c.db().errorFor(rc);
    tablas = SqliteStatement();
    for (const QString& usuario : usuarios) {
        const QString nombre = vista + usuario;
        QString sql;
        for (const TabParams::View& v : TabParams::views(usuario))
            if (v.name == nombre) sql = v.statement;
        if (sql.isEmpty()) return Error::make(SQLITE_ERROR, QStringLiteral("Falta la vista ") + nombre);
        const QVariant actual = c.db().scalar(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"), {nombre}, &e);
        if (e) return e;
        if (actual.isValid() && actual.toString() == sql) continue;
        if (actual.isValid() && (e = c.ejecuta(QStringLiteral("DROP VIEW \"%1\"").arg(nombre)))) return e;
        if ((e = c.ejecuta(sql))) return e;
    }
    return {};
}

// The view of the other applicants' lines on the enclosures of control 204 picks each applicant's latest
// application with area by the applicant's own rows: the former text grouped every application of the office for
// every line of the office (minutes in an office of thousands of applicants). Same rows, same order.
Error vistaControl204(Contexto& c) { return reescribeVista(c, QStringLiteral("PAC para control 204 (2)")); }

// Indexes of the office listings: each applicant's latest remittance (the applications of 5 ha or less, and those
// still waiting for a complementary remittance) read from the index alone, and a remittance found by its number.
Error indicesDeListadosOficina(Contexto& c)
{
    if (Error e = c.creaIndice(QStringLiteral("D00DE2_Remesa"),
                               QStringLiteral("CREATE INDEX D00DE2_Remesa ON D00DE2 (FDE2CIFNIF, FDE2REMPAC)")))
        return e;
    return c.creaIndice(QStringLiteral("D00REM_Codigo"),
                        QStringLiteral("CREATE INDEX D00REM_Codigo ON D00REM (FREMCODIGO)"));
}

// The declaration window's enclosures are the applicant's, found through the applicant's index: the former view
// grouped every enclosure of the office before it kept the applicant's (seconds in an office of thousands of
// applications, each time a parcel is shown). Same rows, same order.
Error vistaRecintosDeclaracion(Contexto& c)
{
    return reescribeVista(c, QStringLiteral("Parcelas Agricolas Catastrales Totales"));
}

// The table in which a remittance run records the copy it gives a target under a temporary name, as the template
// declares it, so that the tidy-up removes only the copies of this database's own runs.
Error copiasDeRemesa(Contexto& c)
{
    return c.ejecuta(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS M00CTM (\n    FCTMCLASE TEXT,\n    FCTMNUMERO INTEGER,\n    FCTMFECEMI TEXT\n)"));
}

// The database file whose run recorded a copy of a remittance: a copy of the file carries the record, and must not
// take the copy for its own. Rows recorded before name none: no database removes their copies.
Error baseDeLasCopias(Contexto& c)
{
    return c.añadeColumna(QStringLiteral("M00CTM"), QStringLiteral("FCTMRUTABD"), QStringLiteral("TEXT"));
}

// The table in which a remittance run records the numbers it passed over, as the template declares it: without it
// every such number reads as a remittance this database does not know, which may have sent its blocks again.
Error numerosPasados(Contexto& c)
{
    return c.ejecuta(
        QStringLiteral("CREATE TABLE IF NOT EXISTS M00NPA (\n    FNPACLASE TEXT,\n    FNPANUMERO INTEGER,\n"
                       "    FNPACODENT TEXT\n)"));
}

// What a number passed over carried, read by the run that passed it over (rows recorded before carry none, and read
// as unknown), and the kinds whose numbering a restore could not keep.
Error numerosDesconocidos(Contexto& c)
{
    if (Error e = c.añadeColumna(QStringLiteral("M00NPA"), QStringLiteral("FNPABLOQUES"), QStringLiteral("TEXT")))
        return e;
    return c.ejecuta(QString(kCreaNumeracionesPerdidas));
}

// Parcel lines that the MS-DOS-style window saved with the variety "..." for a crop whose only variety is another
// code: every query joins a line to its variety, so the grid, the checks and the agency's file never saw them. A
// line of an open application whose variety its crop does not have takes the crop's only variety, as a save gives
// it now (a crop's "000" beside its "..." is no second variety). A prepared application is opened again, as a save
// of its line would, since its check and page counts were made without the line. Lines of a closed application stay
// as its control code covers them; a crop with a choice of varieties leaves the clerk to choose at the next save.
Error variedadUnicaDeLineas(Contexto& c)
{
    // The crops whose variety table holds one code, with that code. One pass over the lines for all of them: a
    // statement per crop read every line of the office again. Whether a line's crop has its variety is looked up in
    // one list of the crops' varieties, read once: the table has no index by crop and variety, and a search of it for
    // each line read all of it. Nulls are kept out of the list, so that a line without a variety finds none, as the
    // search found none.
    const QString unicas = QStringLiteral(
        "WITH unicas (cultivo, variedad) AS (SELECT v.FVARCODPRD, max(v.FVARCODIGO) FROM M00VAR v WHERE "
        "ifnull(v.FVARCODIGO, '') <> '000' OR NOT EXISTS (SELECT 1 FROM M00VAR s WHERE s.FVARCODPRD = v.FVARCODPRD "
        "AND s.FVARCODIGO = '...') GROUP BY v.FVARCODPRD HAVING count(DISTINCT v.FVARCODIGO) = 1 AND "
        "count(v.FVARCODIGO) = count(*) AND max(v.FVARCODIGO) <> '') ");
    const QString perdidas = QStringLiteral(
        "D00PAG.FPAGCODPRD IN (SELECT cultivo FROM unicas) AND NOT (D00PAG.FPAGCODVAR IS NOT NULL AND "
        "(D00PAG.FPAGCODPRD, D00PAG.FPAGCODVAR) IN (SELECT FVARCODPRD, FVARCODIGO FROM M00VAR WHERE FVARCODPRD IS NOT "
        "NULL AND FVARCODIGO IS NOT NULL)) AND NOT EXISTS (SELECT 1 FROM D00DE2 WHERE FDE2CIFNIF = D00PAG.FPAGCIFNIF "
        "AND FDE2CODSOL = D00PAG.FPAGCODSOL AND FDE2ESTPAC >= ?)");
    using Funciones::EstadoSolicitud;
    const int cerrada = int(EstadoSolicitud::Cerrada);
    if (Error e = c.ejecuta(unicas +
                                QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ? WHERE FDE2ESTPAC = ? AND "
                                               "EXISTS (SELECT 1 FROM D00PAG WHERE FPAGCIFNIF = "
                                               "D00DE2.FDE2CIFNIF AND FPAGCODSOL = D00DE2.FDE2CODSOL AND ") +
                                perdidas + QLatin1Char(')'),
                            {int(EstadoSolicitud::Abierta), int(EstadoSolicitud::ListaParaImprimir), cerrada}))
        return e;
    return c.ejecuta(unicas +
                         QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = (SELECT variedad FROM unicas WHERE cultivo = "
                                        "D00PAG.FPAGCODPRD) WHERE ") +
                         perdidas,
                     {cerrada});
}

// The named queries and per-user views of one applicant or application find the applicant's rows through an index
// before anything else: the former texts scanned a whole table of the office (or built an index of it) each time they
// ran, so that every validation, print or archive run of an office grew with the square of its size. Same rows,
// same order. The indexes of the tables that had none by applicant, and of the lines of every applicant on one
// SIGPAC enclosure; each user's rewritten views as the template writes them.
Error consultasDelSolicitante(Contexto& c)
{
    static const char* const indices[][2] = {
        {"D00PAC_Sigpac",
         "CREATE INDEX D00PAC_Sigpac ON D00PAC (FPACPARCE, FPACPOLIGO, FPACRECINT, FPACCODMUN, FPACCODPRV)"},
        {"D00INC_CifNif", "CREATE INDEX D00INC_CifNif ON D00INC (fIncCifNif)"},
        {"D00FIC_Ficha", "CREATE INDEX D00FIC_Ficha ON D00FIC (FFICCIFNIF, FFICNUMERO)"},
        {"D00FIA_Ficha", "CREATE INDEX D00FIA_Ficha ON D00FIA (FFIACIFNIF, FFIANUMERO)"},
        {"D00FIP_Ficha", "CREATE INDEX D00FIP_Ficha ON D00FIP (FFIPCIFNIF, FFIPNUMERO)"},
        {"D00FIG_Ficha", "CREATE INDEX D00FIG_Ficha ON D00FIG (FFIGCIFNIF, FFIGNUMERO)"},
        {"D00FIO_Ficha", "CREATE INDEX D00FIO_Ficha ON D00FIO (FFIOCIFNIF, FFIONUMERO)"},
        {"D00BAJ_CifNif", "CREATE INDEX D00BAJ_CifNif ON D00BAJ (FBAJCIFNIF)"},
        {"D00BAC_CifNif", "CREATE INDEX D00BAC_CifNif ON D00BAC (FBACCIFNIF)"},
        {"D00TRA_CifNif", "CREATE INDEX D00TRA_CifNif ON D00TRA (FTRACIFNIF)"},
        {"D00TRE_CifNif", "CREATE INDEX D00TRE_CifNif ON D00TRE (FTRECIFNIF)"},
        {"D00TRC_CifNif", "CREATE INDEX D00TRC_CifNif ON D00TRC (FTRCCIFNIF)"},
        {"D00HPA_Solicitud", "CREATE INDEX D00HPA_Solicitud ON D00HPA (FHPACIFNIF, FHPACODSOL)"},
        {"D00HPC_Solicitud", "CREATE INDEX D00HPC_Solicitud ON D00HPC (FHPCCIFNIF, FHPCCODSOL)"},
        {"D00CNL_CifNif", "CREATE INDEX D00CNL_CifNif ON D00CNL (FCNLCIFNIF)"},
        {"D00ALD_Solicitud", "CREATE INDEX D00ALD_Solicitud ON D00ALD (FALDCIFNIF, FALDCODSOL)"},
        {"D00AIN_Solicitud", "CREATE INDEX D00AIN_Solicitud ON D00AIN (FAINCIFNIF, FAINNUMERO)"},
        {"T00REM_Solicitud", "CREATE INDEX T00REM_Solicitud ON T00REM (FREMCIFNIF, FREMCODSOL)"},
        {"T00REC_Solicitud", "CREATE INDEX T00REC_Solicitud ON T00REC (FRECCIFNIF, FRECCODSOL)"},
        {"T00RMA_Solicitud", "CREATE INDEX T00RMA_Solicitud ON T00RMA (FRMACIFNIF, FRMACODSOL)"},
    };
    for (const auto& [nombre, sql] : indices)
        if (Error e = c.creaIndice(QLatin1String(nombre), QLatin1String(sql))) return e;
    for (const char* vista : {"Crotales que ya son baja", "PAC para control 204 (1)", "PAC para control 204 (2)",
                              "Superficie usada agricola completar DOS"})
        if (Error e = reescribeVista(c, QLatin1String(vista))) return e;
    return {};
}

// A livestock holding named by its code in an application's rows is found by that code among the applicant's: the
// sub-measure 1 lines read every holding of the applicant for each line.
Error indiceExplotaciones(Contexto& c)
{
    return c.creaIndice(QStringLiteral("D00EXP_Codigo"),
                        QStringLiteral("CREATE INDEX D00EXP_Codigo ON D00EXP (FEXPCIFNIF, FEXPCODEXP)"));
}

// Incidence sheets as a save and a new sheet store them now, so that a sheet stored before is sent as the same sheet
// stored today. A proposal of a crop whose variety table holds one row takes that row's code where it holds "..."
// (the grid offered no choice, and the agency's file got "000", no variety of the crop). A sheet's province that is not
// two digits (a file number's first digit "9" or "0", kept as it was) takes the two digits of a province row that a
// new sheet takes; a sheet that gives none is left as it is and named in the error log.
Error fichasComoHoy(Contexto& c)
{
    // The reference tables read once: the crops of one variety row, and the province codes. Every list is read
    // whole before any row is written.
    SqliteDatabase& db = c.db();
    Error e;
    QHash<QString, QString> unica;
    for (const QVariantList& f : db.rows(QStringLiteral("SELECT FVARCODPRD, max(FVARCODIGO) FROM M00VAR GROUP BY "
                                                        "FVARCODPRD HAVING count(*) = 1 AND max(FVARCODIGO) <> '...'"),
                                         {}, &e))
        unica.insert(f[0].toString(), f[1].toString());
    if (e) return e;
    const QList<QVariantList> propuestas =
        db.rows(QStringLiteral("SELECT rowid, FFIPCODPRD FROM D00FIP WHERE FFIPCODVAR = '...'"), {}, &e);
    if (e) return e;
    QSet<QString> provincias;
    for (const QVariantList& f : db.rows(QStringLiteral("SELECT FPRVCODPRV FROM M00PRV"), {}, &e))
        provincias.insert(f[0].toString());
    if (e) return e;
    const QList<QVariantList> fichas =
        db.rows(QStringLiteral("SELECT rowid, FFICCIFNIF, FFICNUMERO, FFICPROFIC FROM D00FIC WHERE "
                               "NOT (ifnull(FFICPROFIC, '') GLOB '[0-9][0-9]') ORDER BY rowid"),
                {}, &e);
    if (e) return e;
    // Each row's statements are too short for the beat of a long statement: the bar moves row by row, so that the
    // window repaints through thousands of sheets.
    ProgressSink& barra = c.progreso();
    barra.setRange(0, int(propuestas.size() + fichas.size()));
    int hechas = 0;

    for (const QVariantList& f : propuestas) {
        barra.setValue(hechas++);
        const QString codigo = unica.value(f[1].toString());
        if (codigo.isEmpty()) continue;
        if ((e = c.ejecuta(QStringLiteral("UPDATE D00FIP SET FFIPCODVAR = ? WHERE rowid = ?"), {codigo, f[0]})))
            return e;
    }

    const QStringList region = Settings::provinciasRegion();
    for (const QVariantList& ficha : fichas) {
        barra.setValue(hechas++);
        const QVariant cif = ficha[1];
        const QVariant expediente = db.scalar(
            QStringLiteral("SELECT NU_EXPTE FROM D00INC WHERE fIncCifNif = ? ORDER BY rowid LIMIT 1"), {cif}, &e);
        if (e) return e;
        const QVariant solicitante =
            db.scalar(QStringLiteral("SELECT FSOLCODPRV FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}, &e);
        if (e) return e;
        const QString provincia = Funciones::ProvinciaFicha(
            expediente, solicitante, region, [&](const QString& codigo) { return provincias.contains(codigo); });
        if (provincia.isEmpty()) {
            tRegistroError r;
            r.sModulo = QStringLiteral("Funciones.bas");
            r.sProcedimiento = QStringLiteral("ActualizarBD");
            r.sDescripcion = SinProvinciaFichaAnterior(cif.toString(), ficha[2].toInt(), ficha[3].toString());
            ErrorReport::record(r, QString());
            continue;
        }
        if ((e = c.ejecuta(QStringLiteral("UPDATE D00FIC SET FFICPROFIC = ? WHERE rowid = ?"), {provincia, ficha[0]})))
            return e;
    }
    return {};
}

}  // namespace

QString SinProvinciaFichaAnterior(const QString& cifNif, int numero, const QString& provincia)
{
    return QStringLiteral("La ficha %1 del solicitante %2 conserva su provincia \"%3\": ni su número de expediente ni "
                          "la provincia de su domicilio corresponden a una provincia de la tabla de provincias.")
        .arg(numero)
        .arg(cifNif, provincia);
}

const QList<PasoPropio>& PasosPropios()
{
    static const QList<PasoPropio> lista = {
        {1, indicesDeImportes, QStringLiteral("Índices de los importes")},
        {2, marcasGanaderas, QStringLiteral("Marcas de los impresos ganaderos")},
        {3, lineasGanaderasUnicas, QStringLiteral("Números de línea de los impresos ganaderos")},
        {4, fechasDePresentacion, QStringLiteral("Fechas de presentación")},
        {5, variedadesCero, QStringLiteral("Variedades 000 de los productos")},
        {6, otrasComunidades, QStringLiteral("Otras comunidades autónomas")},
        {7, indicesDeRemesa, QStringLiteral("Índices de las remesas")},
        {8, remesaEspecial, QStringLiteral("Remesas especiales")},
        {9, vistaControl204, QStringLiteral("Consulta del control 204")},
        {10, indicesDeListadosOficina, QStringLiteral("Índices de los listados de la oficina")},
        {11, vistaRecintosDeclaracion, QStringLiteral("Recintos de la declaración de superficies")},
        {12, copiasDeRemesa, QStringLiteral("Copias de las remesas")},
        {13, variedadUnicaDeLineas, QStringLiteral("Variedad de las líneas de cultivos de una sola variedad")},
        {14, consultasDelSolicitante, QStringLiteral("Consultas de cada solicitante")},
        {15, baseDeLasCopias, QStringLiteral("Base de datos de las copias de las remesas")},
        {16, indiceExplotaciones, QStringLiteral("Índice de las explotaciones")},
        {17, fichasComoHoy, QStringLiteral("Variedad y provincia de las fichas de incidencias")},
        {18, numerosPasados, QStringLiteral("Números de remesa saltados")},
        {19, numerosDesconocidos, QStringLiteral("Remesas de números saltados")},
    };
    return lista;
}

}  // namespace Actualizacion
