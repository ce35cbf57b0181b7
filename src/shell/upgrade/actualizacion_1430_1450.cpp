// Version steps 1430 to 1450.
#include <QHash>
#include <cmath>
#include <sqlite3.h>

#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/text/interaction.h"
#include "shell/db/sqlite.h"
#include "shell/upgrade/funciones_actualizar.h"

namespace Actualizacion {

namespace {

// A key value as SQL compares it: texts as they are, numbers by value.
QString parteClave(const QVariant& v)
{
    // The leading letter keeps types apart: the number 5 gives "n5" and the text 5 gives "t5", so
    // they don't match. An integer 5 and a real 5.0 both give "n5".
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return QStringLiteral("n") + QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Below 1e15 a whole double converts to qint64 without loss or overflow. Other values are
        // written with 17 digits, enough to keep two different doubles from sharing a text.
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QStringLiteral("n") + QString::number(qint64(d));
        return QStringLiteral("n") + QString::number(d, 'g', 17);
    }
    default: return QStringLiteral("t") + v.toString();
    }
}

// A whole number as the old engine converted one (halves to even); null gives 0.
qint64 entero(const QVariant& v)
{
    if (v.isNull()) return 0;
    // nearbyint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
    // std::round would give 3 for the first. A text that isn't a number converts to 0.
    return static_cast<qint64>(std::nearbyint(v.toDouble()));
}

// What one enclosure passes on to its history lines: FPCACAP and FPCACOEAUT as whole numbers and
// FPACSUPSOL as a real. They end up in FHPCCAP, FHPCCOEAUT and FHPCSUPSOL.
struct Historico {
    qint64 cap = 0;
    qint64 coeficiente = 0;
    double superficie = 0;
};

// The printed-history lines take the pasture coefficient, the other coefficient and the requested area of the
// current declaration line of their enclosure; where an enclosure has several lines, the last one read prevails.
Error conviertePasados(Contexto& c)
{
    SqliteDatabase& db = c.db();
    ProgressSink& progreso = c.progreso();
    progreso.setText(QStringLiteral("Actualizando históricos..."));

    Error e;
    // Counts the rows of the same join that is read further down. The two joins must stay alike,
    // or the progress bar would stop short of its range or run past it.
    const int lineas =
        db.scalar(QStringLiteral("SELECT count(*) FROM D00PCA INNER JOIN D00PAC ON (FPCACIFNIF = FPACCIFNIF "
                                 "AND FPCACODPRV = FPACCODPRV AND FPCACODMUN = FPACCODMUN AND "
                                 "FPCAPOLIGO = FPACPOLIGO AND FPCAPARCE = FPACPARCE AND FPCARECINT = "
                                 "FPACRECINT)"),
                  {}, &e)
            .toInt();
    if (e) return e;
    const int historicos = db.scalar(QStringLiteral("SELECT count(*) FROM D00HPC"), {}, &e).toInt();
    if (e) return e;
    progreso.setRange(0, lineas + historicos);
    int hecho = 0;

    // The current lines are gathered in memory first, so that each history line needs one look-up
    // by key instead of a query of its own.
    QHash<QString, Historico> porRecinto;
    SqliteStatement st = db.prepare(
        QStringLiteral("SELECT FPCACAP, FPCACOEAUT, FPACSUPSOL, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                       "FPCAPARCE, FPCARECINT FROM D00PCA INNER JOIN D00PAC ON (FPCACIFNIF = FPACCIFNIF AND "
                       "FPCACODPRV = FPACCODPRV AND FPCACODMUN = FPACCODMUN AND FPCAPOLIGO = FPACPOLIGO AND "
                       "FPCAPARCE = FPACPARCE AND FPCARECINT = FPACRECINT) ORDER BY FPCACIFNIF"),
        &e);
    if (e) return e;
    // A code other than a row or the end is turned into an error and returned. As this loop only
    // reads, a failure here leaves the history as it was.
    for (;;) {
        const int rc = st.step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return db.errorFor(rc);
        // The join compares the six key columns with =, which doesn't match nulls, so nula is a
        // second guard. It matters because parteClave would write a null like an empty text.
        bool nula = false;
        QString clave;
        for (int i = 3; i <= 8; ++i) {
            const QVariant v = st.column(i);
            nula = nula || v.isNull();
            // The separator closes each part, so 1 followed by 23 and 12 followed by 3 give
            // different keys.
            clave += parteClave(v) + QChar(0x1f);
        }
        if (!nula) {
            const QVariant area = st.column(2);
            // insert replaces an earlier entry with the same key, which is how the last line read
            // prevails. A null area counts as 0.
            porRecinto.insert(clave,
                              {entero(st.column(0)), entero(st.column(1)), area.isNull() ? 0.0 : area.toDouble()});
        }
        progreso.setValue(++hecho);
    }

    SqliteStatement historico = db.prepare(
        QStringLiteral("SELECT rowid, FHPCCIFNIF, FHPCCODPRV, FHPCCODMUN, FHPCPOLIGO, FHPCPARCE, FHPCRECINT, FHPCCAP, "
                       "FHPCCOEAUT, FHPCSUPSOL FROM D00HPC"),
        &e);
    if (e) return e;
    SqliteStatement cambio =
        db.prepare(QStringLiteral("UPDATE D00HPC SET FHPCCAP = ?, FHPCCOEAUT = ?, FHPCSUPSOL = ? WHERE rowid = ?"), &e);
    if (e) return e;
    for (;;) {
        const int rc = historico.step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return db.errorFor(rc);
        QString clave;
        // The parts must come in the same order as in the first loop: holder, province,
        // municipality, polygon, parcel and enclosure. A different order or separator would leave
        // history lines without a match.
        for (int i = 1; i <= 6; ++i) clave += parteClave(historico.column(i)) + QChar(0x1f);
        const auto it = porRecinto.constFind(clave);
        // A history line without a current declaration line is left alone and keeps what its three
        // columns hold.
        if (it != porRecinto.constEnd()) {
            const Historico& h = *it;
            const bool igual = historico.column(7) == QVariant(h.cap) &&
                               historico.column(8) == QVariant(h.coeficiente) && !historico.column(9).isNull() &&
                               historico.column(9).toDouble() == h.superficie;
            if (!igual) {
                // The statement is prepared once and must be reset before new values can be bound.
                // It changes just the row that historico has read, found by rowid, and leaves the
                // rowid alone, so the scan keeps its place.
                cambio.reset();
                if ((e = cambio.bindAll({h.cap, h.coeficiente, h.superficie, historico.column(0)}))) return e;
                if ((e = cambio.execute())) return e;
            }
        }
        progreso.setValue(++hecho);
    }
    return {};
}

}  // namespace

Error Paso1430(Contexto& c)
{
    struct Nueva {
        int id;
        const char* codigo;
        const char* nombre;
    };
    // Twelve varieties of crop 080, with ids 4567 to 4578 and codes 070 to 081, that share profile
    // B. The cotton variety after the loop takes the next id, 4579.
    static const Nueva arroces[] = {
        {4567, "070", "BREZZA"}, {4568, "071", "CASTRORE"}, {4569, "072", "CORIMBO"}, {4570, "073", "ECCO 63"},
        {4571, "074", "ERMES"},  {4572, "075", "FENICE"},   {4573, "076", "MEDEA"},   {4574, "077", "NEVE"},
        {4575, "078", "PROTEO"}, {4576, "079", "TETI"},     {4577, "080", "VASCO"},   {4578, "081", "WANG"},
    };
    for (const Nueva& v : arroces) {
        if (Error e = variedad(c, v.id, QStringLiteral("080"), QString::fromLatin1(v.codigo),
                               QString::fromLatin1(v.nombre), Perfil::B))
            return e;
    }
    if (Error e =
            variedad(c, 4579, QStringLiteral("081"), QStringLiteral("005"), QStringLiteral("INTERCOTT 701"), Perfil::C))
        return e;
    // The three columns are added before conviertePasados runs, because its SELECT and UPDATE name
    // them. History lines already stored start with 0 in them.
    if (Error e =
            c.añadeColumna(QStringLiteral("D00HPC"), QStringLiteral("FHPCCAP"), QStringLiteral("INTEGER DEFAULT 0")))
        return e;
    if (Error e =
            c.añadeColumna(QStringLiteral("D00HPC"), QStringLiteral("FHPCCOEAUT"), QStringLiteral("INTEGER DEFAULT 0")))
        return e;
    if (Error e =
            c.añadeColumna(QStringLiteral("D00HPC"), QStringLiteral("FHPCSUPSOL"), QStringLiteral("REAL DEFAULT 0")))
        return e;
    return conviertePasados(c);
}

Error Paso1440(Contexto& c)
{
    // The diagnostic incidences table with its present columns; one that already has them keeps its rows.
    static const QList<Columna> columnas = {
        {"FINCNUMVAL", "INT"},  {"fIncNumDia", "INT"},    {"fIncCifNif", "TEXT"}, {"CD_CER", "TEXT"},
        {"DS_ENTIDAD", "TEXT"}, {"NU_IDPROV", "REAL"},    {"NU_EXPTE", "REAL"},   {"CD_CIF", "TEXT"},
        {"CD_DNI", "TEXT"},     {"CD_NIF", "TEXT"},       {"CD_BANCO", "REAL"},   {"CD_SUCURSA", "REAL"},
        {"CD_CRITERI", "REAL"}, {"FH_VALID", "TEXT"},     {"CD_NUMPAC", "INT"},   {"NU_IDPARC", "INT"},
        {"CD_PROVINC", "TEXT"}, {"CD_MUNICIP", "TEXT"},   {"CD_POLIGON", "INT"},  {"CD_PARCELA", "INT"},
        {"CD_RECINTO", "INT"},  {"CD_CULTIVO", "REAL"},   {"CD_VARIEDA", "REAL"}, {"CD_SOL_AYU", "TEXT"},
        {"CD_SECREG", "TEXT"},  {"NU_SUPDEC", "REAL"},    {"NU_SUP_1", "REAL"},   {"NU_SUP_2", "REAL"},
        {"NU_SUP_3", "REAL"},   {"NU_CVD_1", "REAL"},     {"NU_CVD_2", "REAL"},   {"NU_CVD_3", "REAL"},
        {"NU_CVD_4", "REAL"},   {"NU_CVD_5", "REAL"},     {"NU_CVD_6", "REAL"},   {"NU_CVD_7", "REAL"},
        {"TX_CVD_1", "TEXT"},   {"TX_CVD_2", "TEXT"},     {"TX_CVD_3", "TEXT"},   {"TX_CVD_4", "TEXT"},
        {"TX_CVD_5", "TEXT"},   {"FINCVISTA", "NUMERIC"}, {"FH_CVD_1", "TEXT"},   {"FH_CVD_2", "TEXT"},
        {"FINCPRIVAL", "REAL"}, {"FINCULTVAL", "REAL"},   {"FINCVALDES", "REAL"}, {"LG_ACEPTAD", "TEXT"},
        {"FH_ACEPTAD", "DATE"}, {"LG_VISTO", "TEXT"},     {"FH_VISTO", "DATE"},
    };
    // The table passes if its columns agree in number, order, name and type, ignoring case. A
    // single difference means it is dropped with its rows and created anew. A missing table has no
    // columns and so takes the same path, which is why the DROP says IF EXISTS.
    if (!c.tieneColumnas(QStringLiteral("D00INC"), columnas)) {
        QStringList definiciones;
        for (const Columna& col : columnas) {
            // FH_VALID is the one column given a default clause. tieneColumnas doesn't look at
            // defaults, so this has no bearing on the check above.
            definiciones << col.nombre + QLatin1Char(' ') + col.tipo +
                                (col.nombre == QLatin1String("FH_VALID") ? QStringLiteral(" DEFAULT NULL") : QString());
        }
        if (Error e = c.ejecuta(QStringLiteral("DROP TABLE IF EXISTS D00INC"))) return e;
        if (Error e = c.ejecuta(QStringLiteral("CREATE TABLE D00INC (") + definiciones.join(QStringLiteral(", ")) +
                                QLatin1Char(')')))
            return e;
    }
    // Descriptions keyed by the incidence number: two numbers share one Id.
    const QStringList campos = {
        QStringLiteral("FVALNUMINC"), QStringLiteral("Id"),         QStringLiteral("FVALDESCRI"),
        QStringLiteral("FVALCVD"),    QStringLiteral("FVALEFPAGO"), QStringLiteral("FVALINCDES"),
        QStringLiteral("FVALEFEPAG"), QStringLiteral("Usuario"),    QStringLiteral("Fecha_Modificacion")};
    // FVALNUMINC leads the column list, so it serves as the key. With Id in its place, the second
    // of the two numbers that share one would overwrite the first. Existing descriptions are
    // brought to these values and missing ones are added.
    for (const DescripcionIncidencia& d : DescripcionesIncidencias()) {
        if (Error e = c.fila(QStringLiteral("M00VAL"), campos,
                             {QString::number(d.numero), QString::number(d.id), QString::fromUtf8(d.descripcion),
                              QString::fromUtf8(d.variables), QString::fromUtf8(d.efecto), QString::fromUtf8(d.tipo),
                              QStringLiteral("0"), QVariant(), QVariant()}))
            return e;
    }
    return {};
}

// The first condition takes '000' from crops outside the list: crop 003 with '000' stays, while
// crop 001 with '000' gets the mark. The other two conditions each name one crop and one variety.
// A second run matches nothing, since the codes it looks for have been replaced. A null crop code
// isn't matched either.
Error Paso1441(Contexto& c)
{
    // Parcels of crops without varieties take the mark "...".
    return c.ejecuta(QStringLiteral(
        "UPDATE D00PAG SET FPAGCODVAR = '...' "
        "WHERE (FPAGCODPRD NOT IN ('003','040','041','042','043','059','060','063','080','081','082','083','086','095',"
        "'097','102','103','113','117','122','210','237') AND FPAGCODVAR = '000') "
        "OR (FPAGCODPRD = '036' AND FPAGCODVAR = '036') OR (FPAGCODPRD='123' AND FPAGCODVAR='120')"));
}

// The whole step lies in the script, so whether it can be repeated depends on the statements
// there.
Error Paso1450(Contexto& c) { return c.script(QStringLiteral("\\Surcanov1450_script.sql")); }

}  // namespace Actualizacion
