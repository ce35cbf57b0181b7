/*
 * Builds an SQLite file shaped like one campaign's database and fills it with the rows a test
 * gives. The column lists drive it: the constructor creates the file, passes each list through
 * creaTabla(), which keeps the columns of the chosen campaign, and runs the joined result as one
 * script. Rows then go in through inserta(), one per call. Failures are reported as non-fatal
 * gtest expectations, so a test runs on after one and may report more that follow from it.
 */
#include "support/campaign_db.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Funciones::Campana;

// Columns of each table: "NAME TYPE", those of one file only marked by the file.
struct ColumnaCampana {
    // Goes into CREATE TABLE as written, so it must be a valid SQLite column definition.
    const char* definicion;
    int soloEn;  // 0 both files, 1 present, 2 previous
};

// Columns marked 1 and 2 do not exist in the other file: a row that names SOL_IC2 fails on the
// previous campaign's file, and one that names SOL_IC_ZM fails on the present one's.
const ColumnaCampana kSolic[] = {
    {"CIFNIF TEXT", 0},
    {"SOL_CAS TEXT", 0},
    {"SOL_SF TEXT", 0},
    {"SOL_VN TEXT", 0},
    {"SOL_IC2 TEXT", 1},
    {"SOL_IC_ZM TEXT", 2},
    {"SOL_IC_ZD TEXT", 2},
    {"SOL_AL TEXT", 0},
    {"SOL_PA_AL TEXT", 0},
    {"SOL_PA_CV_CAL TEXT", 0},
    {"SOL_PA_VN TEXT", 0},
    {"SOL_PA_AZU TEXT", 0},
    {"SOL_REM TEXT", 0},
    {"SOL_PU TEXT", 0},
    {"SOL_ROTSEC TEXT", 0},
    {"SOL_CALLEG TEXT", 0},
    {"SOL_CALTAB TEXT", 0},
    {"SOL_AGRO_FC TEXT", 2},
    {"SOL_OVPCAL TEXT", 0},
    {"SOL_OVPCAR TEXT", 1},
    {"SOL_OV_COMP TEXT", 2},
    {"SOL_CAP_COMP TEXT", 2},
    {"SOL_LACVUL TEXT", 0},
    {"SOL_LACCAL TEXT", 0},
    {"SOL_MEDF TEXT", 0},
    {"SOL_SM1A TEXT", 0},
    {"SOL_SM1B TEXT", 0},
    {"SOL_SM2 TEXT", 0},
    {"SOL_SM3 TEXT", 0},
    {"SOL_SM4 TEXT", 0},
    {"SOL_SM5 TEXT", 0},
    {"SOL_SM7 TEXT", 0},
    {"SOL_SM9A TEXT", 0},
    {"SOL_SM9B TEXT", 0},
    {"SOL_SM12 TEXT", 0},
    {"SOL_SM13 TEXT", 0},
    {"SOL_SM14 TEXT", 0},
    {"SOL_SM16 TEXT", 0},
    {"SOL_PA14 TEXT", 1},
    {"SOL_PSM14 TEXT", 2},
    {"SUBROGA_MEDAGRO_SUBM TEXT", 1},
    {"SUBROGA_FOR TEXT", 1},
    {"SOL_FOR2080 TEXT", 0},
    {"SOL_FOR1257 TEXT", 0},
    {"SOL_FOR1698 TEXT", 0},
    // The applicant's own data, read when a new applicant is keyed in.
    {"APELLIDO1 TEXT", 2},
    {"APELLIDO2 TEXT", 2},
    {"NOMBRE TEXT", 2},
    {"TRATAMIENTO INTEGER", 2},
    {"DIRECCION TEXT", 2},
    {"TELEFONO TEXT", 2},
    {"TELEF_MOVIL TEXT", 2},
    {"MAIL TEXT", 2},
    {"COD_PROV TEXT", 2},
    {"COD_MUN TEXT", 2},
    {"COD_POSTAL TEXT", 2},
    {"FEC_NAC TEXT", 2},
    {"ATP INTEGER", 2},
    {"AA_TIPO_TERC INTEGER", 2},
    {"AA_NUM_SOCIOS INTEGER", 2},
    {"CIFNIF_RL TEXT", 2},
    {"APELLIDO1_RL TEXT", 2},
    {"APELLIDO2_RL TEXT", 2},
    {"NOM_RL TEXT", 2},
    {"SEXO_RL INTEGER", 2},
    {"CIFNIF_CON TEXT", 2},
    {"APELLIDO1_CON TEXT", 2},
    {"APELLIDO2_CON TEXT", 2},
    {"NOMBRE_CON TEXT", 2},
    {"REGMAT INTEGER", 2},
    {"COD_BANCO TEXT", 2},
    {"COD_SUCUR TEXT", 2},
    {"DIG_CONTROL TEXT", 2},
    {"NUM_CUENTA TEXT", 2},
};

const ColumnaCampana kParcelas[] = {
    {"CIFNIF TEXT", 0},
    {"IMPRESO INTEGER", 0},
    {"ID_PARC_AGR INTEGER", 0},
    {"PROD_CULTIVO TEXT", 0},
    {"VAR_CULTIVO TEXT", 0},
    {"SUP_PA REAL", 0},
    {"SEC_REG TEXT", 0},
    {"PASTOS_COMUN TEXT", 0},
    {"AA_LINEA1 TEXT", 0},
    {"AA_LINEA2 TEXT", 0},
    {"AA_ZMZD TEXT", 2},
    {"OL_APARCERIA TEXT", 0},
    {"SOL_AYUDAS TEXT", 0},
    {"ANCHURA_METROS REAL", 0},
    {"MED_PDR TEXT", 0},
    {"SEMILLA TEXT", 0},
    {"METODO_IMPLANTACION TEXT", 0},
    {"METODO_ELIMINACION TEXT", 0},
    {"GEST_PODA INTEGER", 2},
};

const ColumnaCampana kRecintos[] = {
    {"CIFNIF TEXT", 0},         {"IMPRESO INTEGER", 0},     {"ID_PARC_AGR INTEGER", 0}, {"COD_PROV TEXT", 0},
    {"COD_MUN TEXT", 0},        {"COD_POLIG INTEGER", 0},   {"COD_PARC INTEGER", 0},    {"RECINTO INTEGER", 0},
    {"SUP_DEC REAL", 0},        {"SUP_CATAS REAL", 0},      {"CAS_NUM_ALM INTEGER", 0}, {"CAS_NUM_PIS INTEGER", 0},
    {"CAS_NUM_ALG INTEGER", 0}, {"CAS_NUM_NOG INTEGER", 0}, {"CAS_NUM_AVE INTEGER", 0}, {"SUP_SUB REAL", 1},
    {"NIF_SUB TEXT", 1},
};

// Every column is marked 2, so creaTabla() gives nothing for the present campaign and that file
// has no such table. A call to explotacion() on it fails the test.
const ColumnaCampana kExplot[] = {
    {"CIFNIF TEXT", 2},   {"COD_EXPLO TEXT", 2}, {"FINCA TEXT", 2},
    {"COD_PROV TEXT", 2}, {"COD_MUN TEXT", 2},   {"TIPO_EXPLOTACION INTEGER", 2},
};

// Gives two statements, the table and its index, for a script. The array is taken by reference so
// that its length N is deduced and the loop covers the whole list. The columns named in indice
// must be among those kept for the campaign, or the index cannot be created.
template <std::size_t N>
QString creaTabla(const QString& tabla, const ColumnaCampana (&columnas)[N], Campana campana, const char* indice)
{
    // Anything other than Campana::Actual counts as the previous campaign. The numbers are those
    // of soloEn.
    const int propia = campana == Campana::Actual ? 1 : 2;
    QStringList defs;
    for (const ColumnaCampana& c : columnas)
        if (c.soloEn == 0 || c.soloEn == propia) defs << QLatin1String(c.definicion);
    // SQLite does not accept a table without columns, so a list with nothing for this campaign
    // adds no text to the script.
    if (defs.isEmpty()) return {};
    return QStringLiteral("CREATE TABLE %1 (%2); CREATE INDEX %1_Clave ON %1 (%3);")
        .arg(tabla, defs.join(QStringLiteral(", ")), QLatin1String(indice));
}

}  // namespace

CampaignDb::CampaignDb(const QString& folder, Funciones::Campana campana)
    : campana_(campana), path_(Funciones::RutaCampana(folder, campana))
{
    using namespace Funciones;
    // A constructor cannot use gtest's ASSERT macros, which return from the function, so a failed
    // open is only noted and the script below is still tried.
    const Error e = db_.open(path_, SqliteDatabase::Mode::Create);
    EXPECT_FALSE(e) << e.description.toStdString();
    // The wider indexes still begin with CIFNIF, so a search by applicant alone can use them as
    // well. They are not unique: a test may insert several rows with the same key.
    exec(creaTabla(TablaCampana(kCampanaSolicitudes), kSolic, campana, "CIFNIF") +
         creaTabla(TablaCampana(kCampanaParcelas), kParcelas, campana, "CIFNIF, IMPRESO, ID_PARC_AGR") +
         creaTabla(TablaCampana(kCampanaRecintos), kRecintos, campana, "CIFNIF, IMPRESO, ID_PARC_AGR") +
         creaTabla(TablaCampana(kCampanaExplotaciones), kExplot, campana, "CIFNIF"));
}

void CampaignDb::exec(const QString& sql)
{
    const Error e = db_.execScript(sql);
    EXPECT_FALSE(e) << sql.toStdString() << ": " << e.description.toStdString();
}

// The values are bound to parameters, while the column names go into the SQL as given. CIFNIF and
// SUP_PA give "(CIFNIF,SUP_PA) VALUES (?,?)" with two parameters. An empty map makes a statement
// SQLite rejects, and so does a column this campaign's file lacks; both fail the test with the SQL
// shown.
void CampaignDb::inserta(const QString& sufijo, const QVariantMap& valores)
{
    QStringList columnas, marcas;
    QVariantList params;
    // The map runs in key order, not in the order the test wrote. Names, marks and values are
    // added in the same pass, so each value stays with its column.
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        columnas << it.key();
        marcas << QStringLiteral("?");
        params << it.value();
    }
    const QString sql = QStringLiteral("INSERT INTO ") + Funciones::TablaCampana(sufijo) + QStringLiteral(" (") +
                        columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) +
                        QLatin1Char(')');
    const Error e = db_.exec(sql, params);
    EXPECT_FALSE(e) << sql.toStdString() << ": " << e.description.toStdString();
}
