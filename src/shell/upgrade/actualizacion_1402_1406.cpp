// Version steps 1402 to 1406.
#include "shell/upgrade/actualizacion_pasos.h"

namespace Actualizacion {

namespace {

// Names in the order in which textoControl lists its values: the two lists match by position, so a
// column added or moved here needs the same change there.
const QStringList kColumnasM00ERR = {QStringLiteral("Id"),
                                     QStringLiteral("FERRCODERR"),
                                     QStringLiteral("FERRSUBCOD"),
                                     QStringLiteral("FERRNOMBRE"),
                                     QStringLiteral("FERRNOMSUB"),
                                     QStringLiteral("Usuario"),
                                     QStringLiteral("Fecha_Modificacion")};

}  // namespace

// A check text of M00ERR as the steps insert or replace it: the whole row, without writer's stamp.
Error textoControl(Contexto& c, int id, int codigo, int subcodigo, const QString& nombre, const QVariant& nombreSub)
{
    // The id and both codes go in as text, 2010 as "2010". A message may run on from nombre into
    // nombreSub, as "gestión de residuos" and " de poda." do; one of the halves then carries the
    // joining space, which must be kept when a text is edited. The two empty QVariant values fill
    // Usuario and Fecha_Modificacion.
    return c.fila(QStringLiteral("M00ERR"), kColumnasM00ERR,
                  {QString::number(id), QString::number(codigo), QString::number(subcodigo), nombre, nombreSub,
                   QVariant(), QVariant()});
}

const QList<Reconstruccion>& ReconstruccionesPaso1402()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid. Each entry names a table, its columns with their types, and how many columns
    // from the front form the key: 4 for M00962, which is all of them, and 1 for the other two,
    // which is ID. A column inserted ahead of those would therefore change the key.
    static const QList<Reconstruccion> tablas = [] {
        const QString texto = QStringLiteral("TEXT");
        const QString numerico = QStringLiteral("NUMERIC");
        const QString real = QStringLiteral("REAL");
        // A row of M00962 is its parcel; those of M00963 and M00API are known by their ID.
        return QList<Reconstruccion>{
            {QStringLiteral("M00962"),
             {{QStringLiteral("COD_PROV"), texto},
              {QStringLiteral("COD_MUN"), texto},
              {QStringLiteral("COD_POLIG"), numerico},
              {QStringLiteral("COD_PARC"), numerico}},
             4},
            {QStringLiteral("M00963"),
             {{QStringLiteral("ID"), {}},
              {QStringLiteral("COD_PROV"), texto},
              {QStringLiteral("COD_MUN"), texto},
              {QStringLiteral("COD_POLIG"), numerico},
              {QStringLiteral("COD_PARC"), numerico},
              {QStringLiteral("COD_REC"), numerico},
              {QStringLiteral("SUP_SEM"), real}},
             1},
            {QStringLiteral("M00API"),
             {{QStringLiteral("ID"), {}},
              {QStringLiteral("CIF"), texto},
              {QStringLiteral("TIPO"), numerico},
              {QStringLiteral("NOMBRE"), texto}},
             1},
        };
    }();
    return tablas;
}

Error Paso1402(Contexto& c)
{
    // The tables are rebuilt before the indices are made. An Error that tests true is a failure
    // and ends the step at once; what the calls before it did is not undone here.
    for (const Reconstruccion& r : ReconstruccionesPaso1402())
        if (Error e = c.reconstruye(r.tabla, r.columnas, r.claves)) return e;

    // Unique keys, every column descending.
    const QList<QPair<QString, QStringList>> indices = {
        {QStringLiteral("PAC"), {"FPACCIFNIF", "FPACCODSOL", "FPACNUMIMP", "FPACNUMPA", "FPACNUMPAC"}},
        {QStringLiteral("PAG"), {"FPAGCIFNIF", "FPAGCODSOL", "FPAGNUMIMP", "FPAGNUMPA"}},
        {QStringLiteral("PCA"), {"FPCACIFNIF", "FPCACODPRV", "FPCACODMUN", "FPCAPOLIGO", "FPCAPARCE", "FPCARECINT"}},
        {QStringLiteral("DEC"), {"FDECCIFNIF", "FDECCODSOL"}},
        {QStringLiteral("DE1"), {"FDE1CIFNIF", "FDE1CODSOL"}},
        {QStringLiteral("DE2"), {"FDE2CIFNIF", "FDE2CODSOL"}},
        {QStringLiteral("DE3"), {"FDE3CIFNIF", "FDE3CODSOL"}},
        {QStringLiteral("ASR"), {"FASRCIFNIF", "FASRCODSOL"}},
        {QStringLiteral("CLC"), {"FCLCCIFNIF", "FCLCCODSOL", "FCLCNUMIMP", "FCLCNUMPA"}},
        {QStringLiteral("DLC"), {"FDLCCIFNIF", "FDLCCODSOL", "FDLCCODDOC"}},
    };
    // For the suffix DEC this gives CREATE UNIQUE INDEX IF NOT EXISTS IndiceDEC ON D00DEC
    // (FDECCIFNIF DESC, FDECCODSOL DESC). Creating it fails while two rows share the whole key,
    // and an index that already bears the name is left as it is, even with other columns.
    for (const auto& [sufijo, columnas] : indices) {
        QStringList desc;
        for (const QString& col : columnas) desc << col + QStringLiteral(" DESC");
        const QString nombre = QStringLiteral("Indice") + sufijo;
        if (Error e = c.creaIndice(nombre, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") + nombre +
                                               QStringLiteral(" ON D00") + sufijo + QStringLiteral(" (") +
                                               desc.join(QStringLiteral(", ")) + QLatin1Char(')')))
            return e;
    }
    return {};
}

// Fifteen names and fifteen values, paired by position. The codes are text so that leading zeros
// survive, as in 004 and 02, while 700.0, 1.2 and 900.0 go in as numbers; FMUNCODCMA and the
// writer's two columns get no value.
Error Paso1403(Contexto& c)
{
    // A municipality of the region that the shipped table lacked.
    return c.fila(QStringLiteral("M00MUN"),
                  {QStringLiteral("Id"), QStringLiteral("FMUNCODPRV"), QStringLiteral("FMUNCODMUN"),
                   QStringLiteral("FMUNNOMBRE"), QStringLiteral("FMUNCODCOM"), QStringLiteral("FMUNCP"),
                   QStringLiteral("FMUNCATAST"), QStringLiteral("FMUNDESFAV"), QStringLiteral("FMUNTIPZON"),
                   QStringLiteral("FMUNCODCMA"), QStringLiteral("FMUNPLUVIO"), QStringLiteral("FMUNCARGAN"),
                   QStringLiteral("FMUNRTOOLI"), QStringLiteral("Usuario"), QStringLiteral("Fecha_Modificacion")},
                  {10000, QStringLiteral("50"), QStringLiteral("004"), QStringLiteral("VALDEHOYOS DE ZARCEDA"),
                   QStringLiteral("02"), QStringLiteral("50040"), QStringLiteral("031"), QStringLiteral("S"),
                   QStringLiteral("M"), QVariant(), 700.0, 1.2, 900.0, QVariant(), QVariant()});
}

// The calls run in turn and the first failure returns, leaving the later ones undone; the last
// call's Error is the step's own result.
Error Paso1404(Contexto& c)
{
    if (Error e = c.copiaTablaIncidencias(QStringLiteral("M00847"))) return e;
    // Every variety of crops 059 and 060 is allowed on the SIGPAC uses PA, PR and PS.
    if (Error e = c.cambia(QStringLiteral("M00VAR"), {{QStringLiteral("FVARUSOSIG"), QStringLiteral("PA-PR-PS")}},
                           QStringLiteral("FVARCODPRD = '059' OR FVARCODPRD = '060'")))
        return e;
    // DEFAULT 0 lets rows that give no value for the column read 0 instead of NULL; the same holds
    // for FDECANTREP below.
    if (Error e =
            c.añadeColumna(QStringLiteral("D00DEC"), QStringLiteral("FDECCAMREP"), QStringLiteral("NUMERIC DEFAULT 0")))
        return e;
    if (Error e =
            c.añadeColumna(QStringLiteral("D00DEC"), QStringLiteral("FDECANTREP"), QStringLiteral("NUMERIC DEFAULT 0")))
        return e;
    if (Error e = textoControl(c, 2010, 266, 7, QStringLiteral("Parcelas con ayudas en tierras de abandono."),
                               QStringLiteral("Solicita ayuda en recintos con la incidencia 117 en el SigPac.")))
        return e;
    // Here the first half ends in the joining space; in the text for 2012 the space leads the
    // second half.
    if (Error e = textoControl(c, 2011, 847, 0,
                               QStringLiteral("Recinto declarado sólo por su expte. que no cumple con el fomento de "),
                               QStringLiteral("beneficio agroambiental en el sector de los frutos cascara")))
        return e;
    return textoControl(c, 2012, 131, 0,
                        QStringLiteral("Ha solicitado ayuda G y no ha indicado la gestión de residuos"),
                        QStringLiteral(" de poda."));
}

Error Paso1405(Contexto& c)
{
    // The aid-line combination of the letter S alone.
    if (Error e = c.fila(QStringLiteral("M00CPA"), {QStringLiteral("Id"), QStringLiteral("FCPALINAYU")},
                         {113, QStringLiteral("S")}))
        return e;

    // The imports of applications and incidence sheets from another database read these two views together, under
    // the first one's column names: both have 19 columns, matching position by position.
    const QString solicitante = QStringLiteral(
        "RTrim(RTrim(D00SOL.FSOLAPELL1)) || ' ' || RTrim(RTrim(D00SOL.FSOLAPELL2) || ' ' || RTrim(D00SOL.FSOLNOMBRE))");
    // The applicant expression gives "A B C" for surnames A and B and the name C, and serves again
    // in ORDER BY so that rows sort by what they show; a NULL in one of the three makes the whole
    // NULL. The INNER JOIN keeps only applicants with a row in D00DEC, while the LEFT JOINs keep
    // an application that has no row in the other tables, with NULL in their columns.
    if (Error e = c.creaVista(
            QStringLiteral("Importar solicitudes de base de datos"),
            QStringLiteral("CREATE VIEW IF NOT EXISTS \"Importar solicitudes de base de datos\" AS SELECT "
                           "D00SOL.FSOLCIFNIF AS \"CIF/NIF\", ") +
                solicitante +
                QStringLiteral(
                    " AS Solicitante, D00DEC.FDECCODSOL AS Numero, 'S' AS Tipo, 0 AS Existe, "
                    "D00SOL.FSOLCODENT AS \"Codigo entidad\", D00DE2.FDE2ESTPAC AS Estado, D00DE1.FDE1SUPERFI AS "
                    "Superficie, D00DE1.FDE1GANADE AS Ganaderia, D00DEC.FDECSOLPAC, D00DEC.FDECSOLAMB, "
                    "D00DE1.FDE1CONIC AS IC, D00DE1.FDE1SOLOCAL AS \"Solo CAL\", D00DE1.FDE1MODIFI AS Modificacion, "
                    "D00DE1.FDE1COMREM AS \"Solo REM\", D00IMP.FIMPPRODEC, D00SOL.FSOLCODPRV, D00DE2.FDE2DC, "
                    "D00DE2.FDE2REMPAC AS NumRem "
                    "FROM D00SOL INNER JOIN D00DEC ON D00SOL.FSOLCIFNIF = D00DEC.FDECCIFNIF "
                    "LEFT JOIN D00DE1 ON D00DEC.FDECCODSOL = D00DE1.FDE1CODSOL AND D00DEC.FDECCIFNIF = D00DE1.FDE1CIFNIF "
                    "LEFT JOIN D00DE2 ON D00DEC.FDECCODSOL = D00DE2.FDE2CODSOL AND D00DEC.FDECCIFNIF = D00DE2.FDE2CIFNIF "
                    "LEFT JOIN D00DE3 ON D00DEC.FDECCODSOL = D00DE3.FDE3CODSOL AND D00DEC.FDECCIFNIF = D00DE3.FDE3CIFNIF "
                    "LEFT JOIN D00PGR ON D00DEC.FDECCODSOL = D00PGR.FPGRCODSOL AND D00DEC.FDECCIFNIF = D00PGR.FPGRCIFNIF "
                    "LEFT JOIN D00IMP ON D00DEC.FDECCIFNIF = D00IMP.FIMPCIFNIF AND D00DEC.FDECCODSOL = D00IMP.FIMPCODSOL "
                    "WHERE D00SOL.FSOLCIFNIF IS NOT NULL ORDER BY ") +
                solicitante + QStringLiteral(", D00DEC.FDECCODSOL")))
        return e;
    // Where a sheet has nothing for a column of the first view, 0 or '' holds its place, so a
    // column added to one view needs one at the same position in the other. Tipo, 'I' here and 'S'
    // there, tells the rows apart once read together. TipFic turns '01' into PAC and '02' into IC;
    // other values, NULL included, give ''. As with the first view, IF NOT EXISTS keeps a view
    // already there, so a changed text has no effect until that one is dropped.
    return c.creaVista(
        QStringLiteral("Importar incidencias de base de datos"),
        QStringLiteral("CREATE VIEW IF NOT EXISTS \"Importar incidencias de base de datos\" AS SELECT "
                       "D00SOL.FSOLCIFNIF, ") +
            solicitante +
            QStringLiteral(
                " AS Solicitante, D00FIC.FFICNUMERO AS Numero, 'I' AS Tipo, 0 AS Existe, D00SOL.FSOLCODENT, "
                "D00FIC.FFICESTADO, 0 AS Superficie, 0 AS Ganaderia, 0 AS pac, 0 AS amb, 0 AS IC, 0 AS \"Solo Cal\", "
                "0 AS \"Modificación\", 0 AS \"Solo REM\", D00FIC.FFICPROFIC, '' AS Provincia2, "
                "CASE WHEN D00FIC.FFICTIPFIC = '01' THEN 'PAC' WHEN D00FIC.FFICTIPFIC = '02' THEN 'IC' ELSE '' END "
                "AS TipFic, D00FIC.FFICNUMREM AS NumRem "
                "FROM D00SOL INNER JOIN D00FIC ON D00SOL.FSOLCIFNIF = D00FIC.FFICCIFNIF ORDER BY ") +
            solicitante + QStringLiteral(", D00FIC.FFICNUMERO"));
}

Error Paso1406(Contexto& c)
{
    if (Error e =
            c.añadeColumna(QStringLiteral("D00VN0"), QStringLiteral("FVN0VULMAX"), QStringLiteral("NUMERIC DEFAULT 0")))
        return e;
    // Nut-producer organisations: four that are gone, two new ones, and 1999 for the others.
    for (int registro : {3101, 3102, 3103, 3104}) {
        // The number is bound to the ?, with one DELETE for each of the four.
        if (Error e = c.ejecuta(QStringLiteral("DELETE FROM M00PHF WHERE FPHFNUMREG = ?"), {registro})) return e;
    }
    // Shared by the two rows below, whose values must keep this order.
    const QStringList columnas = {QStringLiteral("Id"), QStringLiteral("FPHFNUMREG"), QStringLiteral("FPHFNOMBRE"),
                                  QStringLiteral("FPHFCIFNIF")};
    if (Error e = c.fila(QStringLiteral("M00PHF"), columnas,
                         {64, 3004, QStringLiteral("OPFH NOGALES DE SALVADA S.COOP."), QStringLiteral("F37001047")}))
        return e;
    if (Error e =
            c.fila(QStringLiteral("M00PHF"), columnas,
                   {65, 3005, QStringLiteral("OPFH FRUTOS SECOS DE ZARCEDA S.A.T."), QStringLiteral("F50001056")}))
        return e;
    // This row is picked by its Id because the registration number is the very thing that changes:
    // row 62 ends up with 1999 whatever it held.
    if (Error e = c.cambia(QStringLiteral("M00PHF"), {{QStringLiteral("FPHFNUMREG"), 1999}}, QStringLiteral("Id = 62")))
        return e;
    // Check 1093 has code 31 and subcode 80; its sentence breaks after "que ", whose space joins
    // it to "mantienen".
    return textoControl(c, 1093, 31, 80,
                        QStringLiteral("Solicita ayuda para compensar desventajas específicas que afectan a los "
                                       "agricultores que "),
                        QStringLiteral("mantienen vacas nodrizas (Art. 68), debe tener parcelas con ayuda O."));
}

}  // namespace Actualizacion
