/*
 * Builds test applications in a database, exports them to a remittance file and reads that file
 * back as lines. A test adds an applicant with solicitante, then an application with solicitud,
 * adjusts its header rows with pon or paginas and adds detail rows with fila or filaSolicitud;
 * completa does all of this in one call. exporta then writes to the file at ruta, and lineas,
 * lineasDe and tipos read it from disk afresh on each call. Database and file are shared by the
 * whole test, so rows and exported blocks build up until vacia clears the file. Linea is separate:
 * it builds the fixed-column text that an exported line is compared with.
 */
#pragma once

#include <QDir>
#include <QFile>

#include "applications/solicitud.h"
#include "remittance/remesar.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/text_file.h"

// A database of the real schema with the user's parameter table and an empty remittance file beside it. Rows are
// made as the program makes them: the data object's empty row of the table (InicializaTabla), the values given, and
// its insert; applications through InsertaSolicitudNueva.
class RemesaFixture : public AdoFixture {
public:
    // Default applicant of the helpers that take a CIF/NIF, except solicitante, which must be
    // given one. Rows that belong together must use the same value, since it is half of an
    // application's key.
    inline static const QString kCif = QStringLiteral("12345678Z");
    // The other half of the key. A test with several applicants can give each of them application
    // 1, because the pair is what tells them apart.
    static constexpr int kSol = 1;
    using Valores = QList<std::pair<QString, QVariant>>;

    // Progress target that exporta wraps anew for each export.
    NullProgress barra;
    // ruta is carpeta and nombre joined. Exportar takes the whole path while CalculaDC takes
    // folder and name apart, so the three must keep naming the same file.
    QString carpeta, nombre, ruta;

    RemesaFixture()
    {
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor. A failure here is recorded and the setup carries on.
        EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        carpeta = t.folder();
        // The compiler joins the two adjacent literals into one name, REM103010001000103.ANE. The
        // digits after REM begin with 103010001, the same value that solicitante puts in
        // FSOLCODENT.
        nombre = QStringLiteral("REM1030100010001"
                                "03.ANE");
        ruta = QDir(carpeta).filePath(nombre);
        // An export adds its block after whatever the file already holds, so each test has to
        // start from an empty file. A test that exports the same application twice and compares
        // the lines must call vacia in between.
        vacia();
    }

    // Empties the remittance file.
    void vacia() { EXPECT_FALSE(TextFile::writeLines(ruta, {})); }

    // A row of the table: its empty row, then the values.
    void fila(const QString& tabla, const Valores& valores)
    {
        // ASSERT leaves only this method when it fails: the failure is recorded, but the caller
        // goes on to its next row. One bad table can therefore cause later failures, and the first
        // message is the one to read.
        ASSERT_FALSE(datos.InicializaTabla(tabla)) << tabla.toStdString();
        // Values are set in list order, so when a column appears twice the later one wins.
        // solicitante relies on this to let a caller replace its defaults.
        for (const auto& [campo, valor] : valores) datos.Campo(tabla, campo, valor);
        // The error is kept in a variable so that its description can be printed with the table
        // name when the insert fails.
        const Error e = datos.Nuevo(tabla, true);
        ASSERT_FALSE(e) << tabla.toStdString() << ": " << e.description.toStdString();
    }
    // A row of an application's table, keyed by its CIF/NIF and number columns.
    void filaSolicitud(const char* tabla, const Valores& valores, const QString& cif = kCif, int sol = kSol)
    {
        // Column names carry the table's name without its first three characters, after an F:
        // D00PAG gives FPAG, so the key columns are FPAGCIFNIF and FPAGCODSOL. It fits only tables
        // that have both columns; those keyed by applicant alone, such as D00DER, go through fila
        // with their CIF/NIF column written out.
        const QString pre = QStringLiteral("F") + QLatin1String(tabla).mid(3);
        fila(QLatin1String(tabla),
             Valores{{pre + QStringLiteral("CIFNIF"), cif}, {pre + QStringLiteral("CODSOL"), sol}} + valores);
    }

    // The application's page of form 7 with a parcel on it and the parcel's enclosure line.
    void parcelaSiete()
    {
        // This is an UPDATE of the D00IMP row, so solicitud must have run for the default
        // applicant and application. Without that row the statement would match nothing, which SQL
        // does not treat as an error.
        paginas({{"FIMPNREM", 1}});
        // Page 1 of form 7. The D00PAC row below repeats FPACNUMIMP 7 and FPACNUMPA 1 to land on
        // this page, so the two pairs must change together.
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 7},
                                 {"FPAGNUMPA", 1},
                                 {"FPAGCODPRD", QStringLiteral("082")},
                                 {"FPAGCODVAR", QStringLiteral("000")},
                                 {"FPAGLINAYU", QStringLiteral("V")}});
        // The location (03, 005, 7, 123, 4) is the one completa gives its own parcel on form 1;
        // only the form number sets the two rows apart, so both methods can be used on the same
        // application.
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 7},
                                 {"FPACNUMPA", 1},
                                 {"FPACNUMPAC", 1},
                                 {"FPACCODPRV", QStringLiteral("03")},
                                 {"FPACCODMUN", QStringLiteral("005")},
                                 {"FPACPOLIGO", 7},
                                 {"FPACPARCE", 123},
                                 {"FPACRECINT", 4}});
    }

    // Inserts the applicant's row only. solicitud does not add it, so tests call this first for
    // each new CIF/NIF.
    void solicitante(const QString& cif, const Valores& valores = {})
    {
        // The defaults come before valores, so fila writes the caller's values over them.
        // completa, for example, replaces the surname APELLIDO this way and leaves FSOLCODENT as
        // it is here.
        fila(QStringLiteral("D00SOL"), Valores{{QStringLiteral("FSOLCIFNIF"), cif},
                                               {QStringLiteral("FSOLAPELL1"), QStringLiteral("APELLIDO")},
                                               {QStringLiteral("FSOLCODENT"), QStringLiteral("103010001")}} +
                                           valores);
    }
    // An application with its six header rows, province of declaration "03".
    void solicitud(const QString& cif = kCif, int sol = kSol)
    {
        // Order matters in these three steps: the data object is filled with the new application's
        // key, the province is set on it, and only then are the rows inserted from it. A value set
        // on the data object after the insert would not be in the inserted row.
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, cif, sol));
        datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"), QStringLiteral("03"));
        ASSERT_FALSE(Solicitudes::InsertaSolicitudNueva(datos, QDate(2013, 4, 1)));
    }
    // Sets values of an application's row.
    void pon(const char* tabla, const Valores& valores, const QString& cif = kCif, int sol = kSol)
    {
        // Same prefix rule as in filaSolicitud: D00DE1 gives FDE1.
        const QString pre = QStringLiteral("F") + QLatin1String(tabla).mid(3);
        QStringList asignaciones;
        QVariantList v;
        // Column names go into the SQL text and values are bound, so both lists must grow in step:
        // the nth assignment takes the nth value.
        for (const auto& [campo, valor] : valores) {
            asignaciones << campo + QStringLiteral(" = ?");
            v << valor;
        }
        // The key goes last because its two placeholders stand in the WHERE clause, after those of
        // the SET clause.
        v << cif << sol;
        // For D00IMP with FIMPMUNDEC = 001 this gives UPDATE D00IMP SET FIMPMUNDEC = ? WHERE
        // FIMPCIFNIF = ? AND FIMPCODSOL = ?, bound to 001, the CIF/NIF and the number. An empty
        // valores would leave SET with nothing after it, which is not valid SQL, so pass at least
        // one value. The change is made in the table, not through datos.
        t.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3CIFNIF = ? AND %3CODSOL = ?")
                   .arg(QLatin1String(tabla), asignaciones.join(QStringLiteral(", ")), pre),
               v);
    }
    // Sets page counts on the application's D00IMP row. They are plain columns that nothing here
    // derives from the detail rows, so a test that adds pages must set the matching count itself.
    void paginas(const Valores& cuentas, const QString& cif = kCif, int sol = kSol)
    {
        pon("D00IMP", cuentas, cif, sol);
    }

    // The applicant 12345678Z with one application that holds a row of every record (one PC1 parcel; no sugar beet).
    void completa()
    {
        // Decodes the literals as UTF-8, which the accented names need, and keeps codes such as 03
        // or 0001 as text so that their leading zeros survive.
        const auto S = [](const char* s) { return QString::fromUtf8(s); };
        solicitante(kCif, {{"FSOLAPELL1", S("GARCÍA")},
                           {"FSOLAPELL2", S("PÉREZ")},
                           {"FSOLNOMBRE", S("JUAN")},
                           {"FSOLTRATAM", 1},
                           {"FSOLDIRECC", S("CALLE MAYOR 1")},
                           {"FSOLTELEFO", S("976123456")},
                           {"FSOLEMAIL", S("juan@correo.es")},
                           {"FSOLMOVIL", S("600111222")},
                           {"FSOLCODPOS", S("3001")},
                           {"FSOLCODPRV", S("03")},
                           {"FSOLCODMUN", S("001")},
                           {"FSOLNUMEXP", S("4321")},
                           {"FSOLNIFCON", S("87654321X")},
                           {"FSOLAP1CON", S("LÓPEZ")},
                           {"FSOLAP2CON", S("RUIZ")},
                           {"FSOLNOMCON", S("ANA")},
                           {"FSOLTRATAMRL", 2},
                           {"FSOLREGMAT", 1},
                           {"FSOLFECNAC", S("1960-05-17")},
                           {"FSOLDERTOD", 1},
                           {"FSOLTODSUP", 1},
                           {"FSOLUGMPRF", 12.35},
                           {"FSOLNUMSOC", 3},
                           {"FSOLTIPSOC", 12},
                           {"FSOLATP", 1}});
        // Keyed by the applicant alone, with no application number, hence fila and not
        // filaSolicitud. D00DER, D00EXP and D00PCA below are the same.
        fila(QStringLiteral("D00BSO"), {{"FBSOCIFNIF", kCif},
                                        {"FBSOCODBAN", S("2100")},
                                        {"FBSOCODSUC", S("0001")},
                                        {"FBSODIGCON", S("12")},
                                        {"FBSOCUENTA", S("1234567890")}});
        // Must come before the pon calls that follow: they update the six header rows inserted
        // here (D00DEC, D00DE1, D00DE2, D00DE3, D00ASR and D00IMP). Using filaSolicitud for one of
        // those tables would try to insert a second row with the same key.
        solicitud();
        pon("D00DEC", {{"FDECPUNICO", 1},
                       {"FDECSOLPAC", 1},
                       {"FDECSOLAMB", 1},
                       {"FDECFOTCIF", 1},
                       {"FDECSOLS1A", 1},
                       {"FDECANTCIF", 1},
                       {"FDECCAMFOT", 2011},
                       {"FDECRES204", 1},
                       {"FDECDCDG", 42},
                       {"FDECPAGCAR", 1},
                       {"FDECDOCPLA", 1},
                       {"FDECAPI", 1},
                       {"FDECDESOTR", S("OTRO")}});
        pon("D00DE1", {{"FDE1FECIMP", S("2013-04-15")},
                       {"FDE1CONIC", 1},
                       {"FDE1NOMOPC", S("OPFH NUEZ")},
                       {"FDE1CIFOPC", S("F03000001")},
                       {"FDE1ENTTAB", 2},
                       {"FDE1APATAB", 7},
                       {"FDE1CIFAPA", S("G03123456")},
                       {"FDE1LEGTIP", 3},
                       {"FDE1LEGNIF", S("11111111H")}});
        pon("D00DE2",
            {{"FDE2NUMVER", S("1450")}, {"FDE2FECVER", S("010213")}, {"FDE2VERIMP", S("1450")}, {"FDE2DCIMP", 12345}});
        pon("D00DE3", {{"FDE3TIPPRD", S("P")}, {"FDE3IMPRPU", 1234.567}});
        // 0.29 has no exact binary form: as a double, 0.29 * 100 is 28.999999999999996, which
        // truncates to 28 but rounds to 29. Keep a value like this one, since a round figure would
        // not tell the two apart.
        pon("D00ASR", {{"FASRRPUTOT", 3.5}, {"FASRRPUSEC", 3.5}, {"FASRAMBTOT", 0.29}, {"FASROTRREG", 12.34}});
        // Completes the place of declaration, whose province 03 was set by solicitud.
        pon("D00IMP", {{"FIMPMUNDEC", S("001")}});
        // Counts written by hand to go with the rows inserted below; FIMPNLISTC is 2, for
        // instance, beside two D00DLC rows. FIMPNREM is left out here and set by parcelaSiete.
        paginas({{"FIMPNDG", 1},
                 {"FIMPNDER", 1},
                 {"FIMPNDERDE", 1},
                 {"FIMPNRAS", 1},
                 {"FIMPNPAC1", 1},
                 {"FIMPNCER", 1},
                 {"FIMPNSFO", 1},
                 {"FIMPNPGR", 1},
                 {"FIMPNVN0", 1},
                 {"FIMPNOVCAL", 1},
                 {"FIMPNLAC", 1},
                 {"FIMPNICR", 1},
                 {"FIMPNGANA", 1},
                 {"FIMPNSUB", 1},
                 {"FIMPNDOC", 1},
                 {"FIMPNCOM", 1},
                 {"FIMPNAUT", 1},
                 {"FIMPNLISTC", 2}});
        // Entitlements, livestock, area lines and the smaller schemes.
        fila(QStringLiteral("D00DER"), {{"FDERCIFNIF", kCif},
                                        {"FDERNUMORD", 1},
                                        {"FDERID", S("ES031234567")},
                                        {"FDERNUMDER", 1},
                                        {"FDERORIGEN", S("01")},
                                        {"FDERTIPDER", 2},
                                        {"FDERIMPORT", 250.5},
                                        {"FDERSUPERF", 1.25},
                                        {"FDERCMAORI", S("01")},
                                        {"FDERJUSSUP", 1},
                                        {"FDERTIPAUX", 3}});
        filaSolicitud("D00PGR",
                      {{"FPGRLISSOC", 1}, {"FPGRCEBCIF", S("B03111111")}, {"FPGRCODCAU", S("01")}, {"FPGRLIBREG", 1}});
        // The code in FEXPCODEXP is repeated in the D00DPG, D00RPG, D00SM1, D00RAZ and D00EX4 rows
        // below. Change it in all of them or they no longer name the same entry.
        fila(QStringLiteral("D00EXP"), {{"FEXPCIFNIF", kCif},
                                        {"FEXPNUMORD", 1},
                                        {"FEXPCODEXP", S("ES030010000001")},
                                        {"FEXPCODPRV", S("03")},
                                        {"FEXPCODMUN", S("001")},
                                        {"FEXPTIPEXP", 3}});
        filaSolicitud("D00DPG", {{"FDPGNUMORD", 1}, {"FDPGCODEXP", S("ES030010000001")}, {"FDPGORDEXP", 1}});
        filaSolicitud("D00PRO", {{"FPRONUMORD", 1}, {"FPRODNIPRO", S("22222222J")}});
        // Names the parcel twice: by form 1, page 1, parcel 1, and by its location. Both must
        // agree with the D00PAC row further down.
        filaSolicitud("D00RPG", {{"FRPGCODEXP", S("ES030010000001")},
                                 {"FRPGNUMIMP", 1},
                                 {"FRPGNUMPA", 1},
                                 {"FRPGNUMPAC", 1},
                                 {"FRPGCODPRV", S("03")},
                                 {"FRPGCODMUN", S("005")},
                                 {"FRPGPOLIGO", 7},
                                 {"FRPGPARCE", 123},
                                 {"FRPGRECINT", 4},
                                 {"FRPGSUPDEC", 2.5}});
        filaSolicitud("D00VN0", {{"FVN0VENDIR", 1}, {"FVN0NUMMAX", 1}});
        filaSolicitud("D00OVC", {{"FOVCCERLEC", 1},
                                 {"FOVCRAZAGR", S("ASOCIACIÓN OVINA")},
                                 {"FOVCCIFAGR", S("G03222222")},
                                 {"FOVCDIRAGR", S("PLAZA 2")},
                                 {"FOVCTELAGR", S("976000000")},
                                 {"FOVCCPOAGR", S("3002")},
                                 {"FOVCLIBREG", 1}});
        filaSolicitud("D00LAC", {{"FLACMAXCAL", 1}});
        filaSolicitud("D00GAN", {{"FGANTRHSM4", 1}});
        filaSolicitud("D00SM1", {{"FSM1NUMORD", 1}, {"FSM1CODEXP", S("ES030010000001")}});
        filaSolicitud(
            "D00RAZ",
            {{"FRAZNUMORD", 1}, {"FRAZESPECI", S("01")}, {"FRAZRAZA", S("001")}, {"FRAZCODEXP", S("ES030010000001")}});
        filaSolicitud("D00EX4", {{"FEX4NUMORD", 1}, {"FEX4ESPECI", S("02")}, {"FEX4CODEXP", S("ES030010000001")}});
        // The same location as in D00PAC, but held once per applicant, so it carries no form or
        // page number.
        fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCif},
                                        {"FPCACODPRV", S("03")},
                                        {"FPCACODMUN", S("005")},
                                        {"FPCAPOLIGO", 7},
                                        {"FPCAPARCE", 123},
                                        {"FPCARECINT", 4},
                                        {"FPCANUMORD", 1},
                                        {"FPCASUPCAT", 4.0},
                                        {"FPCACAP", 100},
                                        {"FPCACOEAUT", 5},
                                        {"FPCAALESIG", 1},
                                        {"FPCANUMALM", 30}});
        // The page that the D00PAC, D00DCE, D00TAF and D00CLC rows refer to by form 1 and page 1.
        // Its area of 3.5 equals the FPACSUPSEM of its single parcel.
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 1},
                                 {"FPAGNUMPA", 1},
                                 {"FPAGNUMORD", 1},
                                 {"FPAGCODPRD", S("001")},
                                 {"FPAGCODVAR", S("...")},
                                 {"FPAGSUPPA", 3.5},
                                 {"FPAGSECREG", S("S")},
                                 {"FPAGLINAYU", S("AR")},
                                 {"FPAGAMB1", S("1A")},
                                 {"FPAGZMZD", S("ZM")},
                                 {"FPAGANCHUR", 1},
                                 {"FPAGFORNEX", S("123")}});
        // FPACNIFSUB is the CIF/NIF of the D00TSU row below, and D00SM2 uses it too; the three
        // have to stay equal to speak of one person.
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 1},
                                 {"FPACNUMPA", 1},
                                 {"FPACNUMPAC", 1},
                                 {"FPACNUMORD", 1},
                                 {"FPACCODPRV", S("03")},
                                 {"FPACCODMUN", S("005")},
                                 {"FPACPOLIGO", 7},
                                 {"FPACPARCE", 123},
                                 {"FPACRECINT", 4},
                                 {"FPACSUPSEM", 3.5},
                                 {"FPACSUPSOL", 3.25},
                                 {"FPACNUMALM", 12},
                                 {"FPACNIFSUB", S("33333333P")},
                                 {"FPACSUPSUB", 0.5}});
        // FDCEEXPFOR repeats the 123 given as FPAGFORNEX on the same page.
        filaSolicitud("D00DCE", {{"FDCENUMIMP", 1},
                                 {"FDCENUMPA", 1},
                                 {"FDCEEXPFOR", S("123")},
                                 {"FDCEREPMAR", 1},
                                 {"FDCEAPORCA", 2},
                                 {"FDCEOTROS", S("DESBROCE")}});
        filaSolicitud("D00TSF", {{"FTSFNIFSUB", S("44444444A")},
                                 {"FTSFAPELL1", S("SANZ")},
                                 {"FTSFNUMEXP", S("77")},
                                 {"FTSFMOTSUB", S("01")},
                                 {"FTSFDETMOT", S("01")},
                                 {"FTSFSUBTOT", 1},
                                 {"FTSFNUMORD", 1}});
        // Ties page 1 of form 1 to the D00TSF row above through the same number, 77, and the same
        // CIF/NIF.
        filaSolicitud("D00TAF", {{"FTAFNUMIMP", 1},
                                 {"FTAFNUMPA", 1},
                                 {"FTAFEXPSFO", S("77")},
                                 {"FTAFNIFSFO", S("44444444A")},
                                 {"FTAFSUPSFO", 1.5}});
        filaSolicitud("D00CRQ", {{"FCRQNUMIMP", 1},
                                 {"FCRQPARCE", 1},
                                 {"FCRQPOLIGO", 1},
                                 {"FCRQORDEN", 1},
                                 {"FCRQUTM_X", 712345.67},
                                 {"FCRQUTM_Y", 4401234.0}});
        filaSolicitud("D00ICR", {{"FICRDOMICI", S("CORTIJO ALTO")},
                                 {"FICRCODPRV", S("03")},
                                 {"FICRCODMUN", S("001")},
                                 {"FICRJOVAGR", 1},
                                 {"FICREXPCOO", 1},
                                 {"FICRRAZCOO", S("COOP")},
                                 {"FICRCIFCOO", S("F03999999")},
                                 {"FICRCUOCOO", 25.5},
                                 {"FICRCUOSAT", 28.99},
                                 {"FICROTROS", 1},
                                 {"FICRDESDOC", S("ESCRITURA")}});
        filaSolicitud("D00TSU", {{"FTSUNIFSUB", S("33333333P")},
                                 {"FTSUAPELL1", S("MARTÍN")},
                                 {"FTSUNOMBRE", S("EVA")},
                                 {"FTSUCESSUB", 1},
                                 {"FTSUSUBPAR", 1},
                                 {"FTSUNUMORD", 1}});
        filaSolicitud("D00SM2", {{"FSM2NUMORD", 1},
                                 {"FSM2ESPECI", S("01")},
                                 {"FSM2RAZA", S("002")},
                                 {"FSM2UGMSUB", 1.2},
                                 {"FSM2NIFSUB", S("33333333P")}});
        filaSolicitud("D00SM4", {{"FSM4NUMORD", 1}, {"FSM4ESPECI", S("03")}, {"FSM4UGMSUB", 0.75}});
        filaSolicitud("D00CTR", {{"FCTRNUMORD", 1},
                                 {"FCTRCODCMA", S("01")},
                                 {"FCTRFECREG", S("2013-02-01")},
                                 {"FCTRNUMREG", S("R-1")},
                                 {"FCTRCODPRD", S("083")},
                                 {"FCTRCODVAR", S("001")},
                                 {"FCTRKILOS", 1500}});
        filaSolicitud("D00DAP",
                      {{"FDAPCIFAPI", S("F03555555")}, {"FDAPTIPO", S("3")}, {"FDAPRAZSOC", S("API OLIVAR")}});
        filaSolicitud("D00CTA", {{"FCTANUMORD", 1},
                                 {"FCTATIPCONT", 2},
                                 {"FCTARAZPRA", S("PRODUCTOR")},
                                 {"FCTACIFPRA", S("55555555K")},
                                 {"FCTARAZAZU", S("AZUCARERA")},
                                 {"FCTAFACAZU", S("FÁBRICA")},
                                 {"FCTACONTAZU", S("C-9")}});
        filaSolicitud("D00AUT", {{"FAUTNUMORD", 1},
                                 {"FAUTNIFSOC", S("66666666Q")},
                                 {"FAUTAPE1SOC", S("SOCIO")},
                                 {"FAUTNOMBRE", S("LUIS")}});
        // Two rows of one application told apart by FDLCCODDOC, one with its mark set and one
        // without, so both cases are present.
        filaSolicitud("D00DLC", {{"FDLCCODDOC", 1}, {"FDLCMARCA", 1}});
        filaSolicitud("D00DLC", {{"FDLCCODDOC", 2}, {"FDLCMARCA", 0}});
        filaSolicitud("D00CLC", {{"FCLCNUMIMP", 1}, {"FCLCNUMPA", 1}, {"FCLCMARCA", S("S")}});
        // Points at the parcel of form 1, page 1 by its location. The control code test looks up
        // the block's ERR, ALE and ADI lines by type in order to remove, repeat or edit them, so
        // completa has to keep giving rows for them.
        filaSolicitud("D00ERR", {{"FERRCODERR", 2445},
                                 {"FERRSUBCOD", 1},
                                 {"FERRNUMERO", 1},
                                 {"FERRTIPERR", S("S")},
                                 {"FERRCODPRV", S("03")},
                                 {"FERRCODMUN", S("005")},
                                 {"FERRPOLIGO", 7},
                                 {"FERRPARCE", 123},
                                 {"FERRRECINT", 4},
                                 {"FERRNUMIMP", 1},
                                 {"FERRNUMPA", 1}});
        filaSolicitud("D00ALE", {{"FALETIPO", 97}, {"FALETEXTO", S("ALEGO LO QUE SIGUE")}});
        filaSolicitud(
            "D00ADI",
            {{"FADIFECCON", S("2013-05-02")}, {"FADIIMPFIR", 1}, {"FADIANO1", S("2012")}, {"FADIMESES1", S("ENERO")}});
        filaSolicitud("D00R38", {{"FR38CODPRV", S("03")},
                                 {"FR38CODMUN", S("011")},
                                 {"FR38POLIGO", 2},
                                 {"FR38PARCE", 9},
                                 {"FR38RECINT", 1},
                                 {"FR38SUPRED", 0.75},
                                 {"FR38CAUSA", 1},
                                 {"FR38NIFTIT", S("B03777777")},
                                 {"FR38OBSERV", S("VENDIDA")}});
    }

    // Returns what Exportar returns and asserts nothing itself, so the caller must check it. Each
    // call adds a block at the end of the file; the file size taken just before the call is
    // therefore the position where the new block starts, which is how the control code tests find
    // it.
    bool exporta(const QString& cif = kCif, int sol = kSol, bool modificacion = false)
    {
        // A new progress object for each call, so that repeated exports in one test share no
        // progress state.
        Remesar::BarraProgreso progreso{barra, 0, 100};
        return Remesar::Exportar(datos, prompter, cif, sol, ruta, progreso, modificacion);
    }

    // Gives the lines of the whole file, not just the last block; after several exports the blocks
    // follow one another, each opened by its line with an asterisk.
    QStringList lineas() const
    {
        QStringList l;
        // EXPECT because a fatal assertion cannot be used in a method that returns a value. If the
        // read fails, the failure is recorded and the list is returned as it stands.
        EXPECT_FALSE(TextFile::readLines(ruta, l));
        return l;
    }
    // The file's lines of one record type.
    QStringList lineasDe(const QString& tipo) const
    {
        // The match is a case-sensitive prefix and covers every block in the file, so empty the
        // file first when only one application's lines are wanted.
        QStringList out;
        for (const QString& l : lineas())
            if (l.startsWith(tipo)) out << l;
        return out;
    }
    // The record types of the file's lines, in order ("*" for a block's first line).
    QStringList tipos() const
    {
        // Only the first three characters of a record are kept: a CIF/NIF line followed by a DER
        // record gives "*", "DER". The asterisk case keeps the applicant's number out of the
        // expected list.
        QStringList out;
        for (const QString& l : lineas()) out << (l.startsWith(QLatin1Char('*')) ? QStringLiteral("*") : l.left(3));
        return out;
    }
};

// A line of blanks with values placed at their columns, for lines expected as the record tables give them.
class Linea {
public:
    // The length is fixed here; en then writes over blanks and does not insert, as long as the
    // value fits.
    explicit Linea(int longitud) : s_(longitud, QLatin1Char(' ')) {}
    // Columns count from 1, as in the record tables, so columna must be at least 1. Returning the
    // object lets calls be chained, and a later call overwrites an earlier one where they overlap.
    Linea& en(int columna, const QString& valor)
    {
        // Replaces as many characters as valor has, which keeps the length: column 4 with a
        // two-character value fills indexes 3 and 4. A value that runs past the end makes the line
        // longer, so the comparison with the exported line would then fail on length.
        s_.replace(columna - 1, valor.size(), valor);
        return *this;
    }
    // The type and the common key at 4-28.
    Linea& clave(const char* tipo, const QString& clave) { return en(1, QLatin1String(tipo)).en(4, clave); }
    // The trailer: a blank and six zeros.
    Linea& cola(int columna) { return en(columna, QStringLiteral(" 000000")); }
    // Implicit, so that a chained expression can stand directly where a QString is expected, such
    // as an element of a QStringList.
    operator QString() const { return s_; }
    // The same text by name, for places where no conversion takes place by itself, such as an auto
    // variable or a template argument.
    QString texto() const { return s_; }

private:
    QString s_;
};
