// Version steps 1407 to 1421.
#include "shell/upgrade/actualizacion_pasos.h"

namespace Actualizacion {

namespace {

// Sets each column to its own value at two decimals, on the rows where it is not yet.
Error redondea(Contexto& c, const QString& tabla, const QStringList& columnas)
{
    // The statement touches a row when at least one listed column differs from its rounded value;
    // for instance 1.239 becomes 1.24. IS NOT treats two nulls as equal, so a null column doesn't
    // select its row, and round leaves it null. A second run finds nothing to change. The list
    // must hold at least one column, or SET and WHERE would be empty.
    QStringList asignaciones, distintas;
    for (const QString& col : columnas) {
        // A column named twice enters the statement once. Both lists grow together, so this single
        // test covers both.
        if (asignaciones.contains(col + QStringLiteral(" = round(") + col + QStringLiteral(", 2)"))) continue;
        asignaciones << col + QStringLiteral(" = round(") + col + QStringLiteral(", 2)");
        distintas << col + QStringLiteral(" IS NOT round(") + col + QStringLiteral(", 2)");
    }
    return c.ejecuta(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                     asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                     distintas.join(QStringLiteral(" OR ")));
}

// Step 1409: the names of the integrated-production groups, found by their CIF.
Error nombresGruposProduccionIntegrada(Contexto& c, const QString& filas)
{
    // The groups are updated one by one and the first error ends the loop. A CIF absent from the
    // table changes nothing, because cambia updates rows and doesn't insert them. The table name
    // comes in as a parameter, so the same correction can run on another table with these columns.
    for (const GrupoProduccionIntegrada& g : GruposProduccionIntegrada()) {
        if (Error e = c.cambia(filas, {{QStringLiteral("NOMBRE"), QString::fromUtf8(g.nombre)}},
                               QStringLiteral("CIF = ?"), {QString::fromUtf8(g.cif)}))
            return e;
    }
    return {};
}

// Step 1411: the group that stands for those not listed.
Error grupoNoListado(Contexto& c, const QString& filas)
{
    // The condition compares ID with the text '999'. Where no such row exists the call succeeds
    // without adding one.
    return c.cambia(filas, {{QStringLiteral("TIPO"), 2}, {QStringLiteral("NOMBRE"), QStringLiteral("OTRAS ...")}},
                    QStringLiteral("ID = '999'"));
}

}  // namespace

// Pairs a version step and a table with the correction that step makes there. The entries are the
// very functions that Paso1409 and Paso1411 call, so a change to one of them takes effect in both
// uses. The list is built on the first call and handed out by reference.
const QList<CorreccionReconstruida>& CorreccionesReconstruidas()
{
    static const QList<CorreccionReconstruida> lista = {
        {1409, QStringLiteral("M00API"), nombresGruposProduccionIntegrada},
        {1411, QStringLiteral("M00API"), grupoNoListado},
    };
    return lista;
}

// Builds one variety row of 29 values in column order: four identifying values, nineteen flags,
// two texts from the profile and four nulls. The caller picks a profile instead of spelling out
// the flags.
Error variedad(Contexto& c, int id, const QString& cultivo, const QString& codigo, const QString& nombre, Perfil perfil,
               bool soloSiFalta)
{
    // Positions (from 1) of the flags set to "1", the allowed SIGPAC uses and the aid-line letters of each profile.
    struct Valores {
        QList<int> marcas;
        const char* usos;
        const char* lineas;
    };
    // The entries are picked by the numeric value of Perfil, so their order must follow that of
    // the enumeration. A new profile needs an entry at the matching place.
    static const Valores perfiles[] = {
        {{6, 12, 17, 21, 22, 23}, "TA-TH", "AORU"},
        {{6, 8, 17, 21, 22, 23}, "TA-TH", "RU"},
        {{6, 17, 21, 22, 23}, "TA-TH", "KLRU"},
        {{17, 21, 22, 23}, "TA-TH-IV", "RU"},
    };
    const Valores& p = perfiles[static_cast<int>(perfil)];
    QVariantList valores = {QString::number(id), cultivo, codigo, nombre};
    // Positions count from 1, so position 5 is the fifth value, right after the name. With the
    // second entry, positions 6 and 8 get "1" while 5 and 7 stay null: an unset flag is a null,
    // not "0".
    for (int posicion = 5; posicion <= 23; ++posicion)
        valores << (p.marcas.contains(posicion) ? QVariant(QStringLiteral("1")) : QVariant());
    valores << QString::fromLatin1(p.usos) << QString::fromLatin1(p.lineas) << QVariant() << QVariant() << QVariant()
            << QVariant();
    // The rows are given by position: the table's first 29 columns.
    const QStringList columnas = c.columnas(QStringLiteral("M00VAR")).mid(0, valores.size());
    // mid returns a shorter list when the table has fewer than 29 columns, and the step then stops
    // before writing. Further columns are ignored. The check covers the number of columns, not
    // their names, so the table's column order matters.
    if (columnas.size() != valores.size())
        return Error::make(ErrorNumber::ItemNotFound,
                           QStringLiteral("La tabla M00VAR no tiene las columnas esperadas"));
    // With soloSiFalta a row that already has the key keeps its contents; otherwise its other
    // columns are brought to these values.
    return soloSiFalta ? c.filaSiFalta(QStringLiteral("M00VAR"), columnas, valores)
                       : c.fila(QStringLiteral("M00VAR"), columnas, valores);
}

Error Paso1407(Contexto& c)
{
    if (Error e = c.copiaTablaIncidencias(QStringLiteral("M00AFE"))) return e;
    if (Error e = textoControl(c, 2012, 131, 0,
                               QStringLiteral("Ha solicitado ayuda G y no ha indicado la gestión de residuos"),
                               QStringLiteral(" de poda.")))
        return e;
    if (Error e = redondea(c, QStringLiteral("D00PAG"), {QStringLiteral("FPAGSUPPA")})) return e;
    // One UPDATE rounds the whole list, so a row with several unrounded areas is written once.
    // Columns that were already round get their own value back.
    return redondea(c, QStringLiteral("D00ASR"),
                    {"FASRPROSEC",  "FASRCASSEC", "FASRPATSEC", "FASRSEMSEC", "FASRALGSEC", "FASRALG2SEC",
                     "FASRDESSEC",  "FASRBARSEC", "FASRAMBSEC", "FASROTRSEC", "FASRAZUSEC", "FASRFRTSEC",
                     "FASRRMZSEC",  "FASRCLESEC", "FASRCTASEC", "FASRZMSEC",  "FASRZDSEC",  "FASRFOMCAS",
                     "FASRFRTREG",  "FASRPROREG", "FASRARRREG", "FASRCASREG", "FASRPATREG", "FASRSEMREG",
                     "FASRALG2REG", "FASRDESREG", "FASRFORREG", "FASRAMBREG", "FASROTRREG", "FASRRPUREG",
                     "FASRROTREG",  "FASRCLEREG", "FASRCTAREG", "FASRRETCOP", "FASRAZUREG", "FASRPROTOT",
                     "FASRARRTOT",  "FASRCASTOT", "FASRPATTOT", "FASRSEMTOT", "FASRALGTOT", "FASRALG2TOT",
                     "FASRDESTOT",  "FASRFORTOT", "FASRAMBTOT", "FASROTRTOT", "FASRRPUTOT", "FASRRETTOT",
                     "FASRAZUTOT",  "FASRFRTTOT", "FASRRMZTOT", "FASRROTTOT", "FASRCLETOT", "FASRCTATOT",
                     "FASRZDTOT",   "FASRZMTOT",  "FASRFOMTOT", "FASRALGREG"});
}

Error Paso1408(Contexto& c)
{
    if (Error e = redondea(c, QStringLiteral("D00PCA"), {QStringLiteral("FPCASUPCAT")})) return e;
    return redondea(c, QStringLiteral("D00PAC"),
                    {QStringLiteral("FPACSUPSEM"), QStringLiteral("FPACSUPSUB"), QStringLiteral("FPACSUPSOL")});
}

Error Paso1409(Contexto& c)
{
    if (Error e = nombresGruposProduccionIntegrada(c, QStringLiteral("M00API"))) return e;
    // Each entry holds the crop code, the variety code and the new name, in that order. These
    // varieties are renamed where they exist; one that is missing isn't created here.
    const QList<QStringList> nombres = {
        {"081", "189", "LYDIA"},           {"081", "198", "AMAZONIA"}, {"081", "201", "BEYAZ ALTIN 151"},
        {"081", "202", "BEYAZ ALTIN 320"}, {"081", "207", "ESPERIA"},  {"003", "980", "ADONE"},
    };
    for (const QStringList& n : nombres) {
        // The new name is bound ahead of the two codes, since cambia places the assigned values
        // before the parameters of the condition.
        if (Error e = c.cambia(QStringLiteral("M00VAR"), {{QStringLiteral("FVARNOMBRE"), n[2]}},
                               QStringLiteral("FVARCODPRD = ? AND FVARCODIGO = ?"), {n[0], n[1]}))
            return e;
    }
    struct Nueva {
        int id;
        const char* cultivo;
        const char* codigo;
        const char* nombre;
        Perfil perfil;
    };
    // The ids run on from 4551 to 4565, and Paso1421 and Paso1430 continue with 4566 and 4567. An
    // id used twice would make two varieties compete for one row. Here crop 003 takes profile A,
    // 080 takes B and 081 takes C.
    static const Nueva nuevas[] = {
        {4551, "081", "014", "MISTRAL", Perfil::C},    {4552, "080", "083", "NEMESI CL", Perfil::B},
        {4553, "080", "084", "POLLUCE CL", Perfil::B}, {4554, "003", "027", "ASTERIX", Perfil::A},
        {4555, "003", "028", "CRIVU", Perfil::A},      {4556, "003", "039", "FURIO CAMILLO", Perfil::A},
        {4557, "003", "041", "GROWBAR", Perfil::A},    {4558, "003", "042", "MARAKAS", Perfil::A},
        {4559, "003", "049", "OBELIX", Perfil::A},     {4560, "003", "053", "OVIDIO", Perfil::A},
        {4561, "003", "054", "SANTUR", Perfil::A},     {4562, "003", "055", "TEXUR", Perfil::A},
        {4563, "003", "076", "MARTINUR", Perfil::A},   {4564, "003", "077", "REGUR", Perfil::A},
        {4565, "003", "078", "TUSSUR", Perfil::A},
    };
    for (const Nueva& v : nuevas) {
        if (Error e = variedad(c, v.id, QString::fromLatin1(v.cultivo), QString::fromLatin1(v.codigo),
                               QString::fromLatin1(v.nombre), v.perfil))
            return e;
    }
    // Two check texts, found by their code and sub-code (the rows 282 and 272 of the shipped table).
    if (Error e = c.cambia(
            QStringLiteral("M00ERR"),
            {{QStringLiteral("FERRNOMBRE"),
              QStringLiteral("Superficie declarada de FBªAA de Frutos de Cáscara en la campaña 2013")},
             {QStringLiteral("FERRNOMSUB"),
              QStringLiteral("sumada a la declarada en la campaña 2012 supera la superficie SIGPAC de 2013.")}},
            QStringLiteral("FERRCODERR = 848 AND FERRSUBCOD = 0")))
        return e;
    // FERRNOMBRE and FERRNOMSUB carry one message cut in two, so both halves are changed in the
    // same call.
    return c.cambia(
        QStringLiteral("M00ERR"),
        {{QStringLiteral("FERRNOMBRE"),
          QStringLiteral("Superficie declarada de secano en parcela de frutos cáscara solicitada para beneficio ")},
         {QStringLiteral("FERRNOMSUB"),
          QStringLiteral("agroambiental, es mayor que la superficie de secano en esa parcela SIGPAC.")}},
        QStringLiteral("FERRCODERR = 815 AND FERRSUBCOD = 0"));
}

Error Paso1411(Contexto& c)
{
    if (Error e = c.copiaTablaIncidencias(QStringLiteral("M00ENS"))) return e;
    // Crops no longer incompatible with agri-environment sub-measure 12.
    for (const char* cultivo : {"036", "044", "070", "096", "100", "234"}) {
        if (Error e = c.cambia(QStringLiteral("M00PRD"), {{QStringLiteral("FPRDISM12"), QString()}},
                               QStringLiteral("FPRDCODIGO = ?"), {QString::fromLatin1(cultivo)}))
            return e;
    }
    // The column has to exist before the update below names it. Its default gives existing
    // municipalities 'N', and the update then sets 'S' on those listed.
    if (Error e =
            c.añadeColumna(QStringLiteral("M00MUN"), QStringLiteral("FMUNCOLDES"), QStringLiteral("TEXT DEFAULT 'N'")))
        return e;
    // The script lists the municipalities that border a less-favoured area.
    if (Error e = c.script(QStringLiteral("\\Surcanov1411_script.sql"))) return e;
    // Province and municipality codes are joined into one text and looked up in the work table,
    // which must therefore be filled before this update and dropped after it. Both tables need the
    // codes with the same number of digits, or the joined texts would not match.
    if (Error e = c.cambia(QStringLiteral("M00MUN"), {{QStringLiteral("FMUNCOLDES"), QStringLiteral("S")}},
                           QStringLiteral("(M00MUN.FMUNCODPRV || M00MUN.FMUNCODMUN) IN "
                                          "(SELECT COD_PROV_LIM || COD_MUN_INE_LIM FROM MUN_COL_TOTAL_2013)")))
        return e;
    if (Error e = c.cambia(QStringLiteral("M00LCO"), {{QStringLiteral("FLCOCODERR"), QStringLiteral("2445")}},
                           QStringLiteral("FLCOCODIGO = 51")))
        return e;
    // The older texts of check 2436 go to 2445; 2436 gets one new text, in row 2015.
    if (Error e = c.cambia(QStringLiteral("M00ERR"), {{QStringLiteral("FERRCODERR"), QStringLiteral("2445")}},
                           QStringLiteral("FERRCODERR = 2436 AND Id IS NOT 2015")))
        return e;
    // Id comes first because fila takes its key from the leading columns. If row 2015 exists
    // already, it is changed to these values instead of being inserted again.
    if (Error e = c.fila(QStringLiteral("M00ERR"),
                         {QStringLiteral("Id"), QStringLiteral("FERRCODERR"), QStringLiteral("FERRSUBCOD"),
                          QStringLiteral("FERRNOMBRE"), QStringLiteral("FERRNOMSUB"), QStringLiteral("Usuario"),
                          QStringLiteral("Fecha_Modificacion")},
                         {QStringLiteral("2015"), QStringLiteral("2436"), QStringLiteral("0"),
                          QStringLiteral("Impreso ZMZD, el domicilio de residencia no pertenece a la explotación "
                                         "desfavorecida o no es colindante desfavorecido."),
                          QVariant(), QVariant(), QVariant()}))
        return e;
    if (Error e = grupoNoListado(c, QStringLiteral("M00API"))) return e;
    // The work table goes with the step.
    return c.ejecuta(QStringLiteral("DROP TABLE IF EXISTS MUN_COL_TOTAL_2013"));
}

Error Paso1420(Contexto& c)
{
    // Crop 088 becomes an oilseed.
    return c.cambia(QStringLiteral("M00PRD"), {{QStringLiteral("FPRDOLEAGI"), 1}},
                    QStringLiteral("FPRDCODIGO = '088'"));
}

Error Paso1421(Contexto& c)
{
    // The last argument asks for an insert only if the row is missing, so a row already there
    // under this key keeps its own values. Profile D is the one whose uses include IV.
    return variedad(c, 4566, QStringLiteral("097"), QStringLiteral("999"), QStringLiteral("SIN VARIEDAD"), Perfil::D,
                    true);
}

}  // namespace Actualizacion
