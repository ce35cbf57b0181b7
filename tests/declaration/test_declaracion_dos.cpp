/*
 * These tests check the editor and list of agricultural parcels, from pure rules to database work.
 * The EditorDos group fills a LineaEditor, applies a rule and compares both the returned enabling
 * state and the fields the rule changed in place. The ListaDos group loads the rows of one
 * application through CargaListaDOS and passes them on to deletion, completion, renumbering,
 * calculators and summaries. Rows and editor convert into each other, so column order and codes
 * must agree on both sides. Dialogs and prompts are scripted: their answers are set before the
 * call and what they were given is checked afterwards. A last test reads changed enclosures from
 * an auxiliary database.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "declaration/declaracion_dos.h"
#include "declaration/recintos_cambiados.h"
#include "declaration/rejilla_parcelas.h"
#include "declaration/resumen_asr.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "declaration/dos_fixture.h"
#include "shell/db/sigpac.h"
#include "shell/text/value_readers.h"

using namespace Declaracion;

namespace {

// Codes are 0 for dry land, 1 for irrigated and -1 for no choice. The correction returns the value
// to keep together with the message, so rice entered as 0 comes back as 1 with an error text,
// while -1 is left alone even for rice.
TEST(EditorDos, SecRegCorrectsRiceAndFallow)
{
    struct Caso {
        const char* cultivo;
        int secReg;
        int queda;
        const char* error;
    };
    // Crop 025 is also fallow but may be irrigated, so its 1 stays. An empty crop changes nothing,
    // whichever value is chosen.
    const Caso casos[] = {{"080", 0, 1, "No existe arroz de secano"},
                          {"080", 1, 1, ""},
                          {"020", 1, 0, "No existe barbecho de regadío"},
                          {"028", 1, 0, "No existe barbecho de regadío"},
                          {"029", 0, 0, ""},
                          {"025", 1, 1, ""},
                          {"", 0, 0, ""},
                          {"", 1, 1, ""},
                          {"080", -1, -1, ""}};
    for (const Caso& c : casos) {
        const SecRegCorregido r = CorrigeSecRegDOS(QString::fromLatin1(c.cultivo), c.secReg);
        EXPECT_EQ(r.secReg, c.queda) << c.cultivo << " " << c.secReg;
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.cultivo << " " << c.secReg;
    }
    // The dry-only fallow codes are not a continuous range: 020 to 024, then 028 and 029. The
    // three codes between them must stay out, so a simple range comparison would be wrong.
    for (const char* b : {"020", "021", "022", "023", "024", "028", "029"})
        EXPECT_TRUE(EsBarbechoSoloSecano(QString::fromLatin1(b))) << b;
    for (const char* b : {"025", "026", "027", "030", "001"})
        EXPECT_FALSE(EsBarbechoSoloSecano(QString::fromLatin1(b))) << b;
}

// Parcel area 2.00, the other lines sowing 1.50: 0.50 free, and the proposal is the smaller free area.
TEST(EditorDos, FreeParcelAreaAndSownProposal)
{
    QList<LineaLista> lineas;
    // All three lines belong to form 1, parcel 4, and differ in line number, enclosure and sown
    // area. Together they sow 2.2 ha, more than the 2.0 ha of the parcel.
    for (const double s : {1.0, 0.5, 0.7}) {
        LineaLista l;
        l.impreso = 1;
        l.numero = 4;
        l.linea = lineas.size() + 1;
        l.codMun = QStringLiteral("03001");
        l.poligono = 5;
        l.parcela = 7;
        l.recinto = lineas.size() + 1;
        l.supSem = s;
        lineas.append(l);
    }
    LineaEditor e;
    // Form and number must match those of the listed lines, as they tell which lines share the
    // parcel area with the edited one.
    e.impreso = 1;
    e.numero = 4;
    e.supParcela = 2.0;
    // Editing the third line: it does not count against itself.
    EXPECT_NEAR(LibreParcelaLineas(lineas, 2, e), 0.50, 1e-9);
    // A new line counts every listed line.
    EXPECT_NEAR(LibreParcelaLineas(lineas, -1, e), -0.20, 1e-9);
    EXPECT_DOUBLE_EQ(PropuestaSupSembrada(0.50, 0.80), 0.50);
    EXPECT_DOUBLE_EQ(PropuestaSupSembrada(0.50, 0.30), 0.30);
    EXPECT_DOUBLE_EQ(PropuestaSupSembrada(0.50, 0.50), 0.50);
    // Sowing 0.6 with 0.5 free is refused, while using up exactly the free 0.5 passes.
    EXPECT_EQ(CompruebaSupParcelaDOS(2.0, 0.5, 0.6), QStringLiteral("Superficie agrícola insuficiente"));
    EXPECT_EQ(CompruebaSupParcelaDOS(2.0, 0.5, 0.5), QString());
}

TEST(EditorDos, SubrogatedAreaAboveTheParcelsIsRefused)
{
    const QString mensaje =
        QStringLiteral("La superficie subrogada no puede ser mayor que la superficie sembrada de la parcela agrícola");
    EXPECT_EQ(CompruebaSupSubrogadaDOS(10, 9), mensaje);  // numeric, not "10" < "9" as texts
    // Equal areas are allowed, so a whole parcel can be subrogated.
    EXPECT_EQ(CompruebaSupSubrogadaDOS(9, 9), QString());
    EXPECT_EQ(CompruebaSupSubrogadaDOS(9, 10), QString());
}

// A polygon change keeps the line's enclosure values; an enclosure change takes SIGPAC's again.
TEST(EditorDos, PolygonChangeKeepsEnclosureChangeRetakes)
{
    // Every value differs from what the editor holds at the start, so a value that was wrongly
    // taken or wrongly kept shows up.
    Funciones::RecintoSigpac r;
    r.supTot = 3.25;
    r.cap = 80;
    r.autoev = 90;
    r.numAlm = 4;
    r.numNog = 2;
    r.numCas = 7;
    LineaEditor e;
    e.supCat = 1.5;
    e.pcaCap = 100;
    // The editor remembers which part of the reference was changed last, and TomaValoresSigpac
    // decides by it. CambiaParteRecinto therefore has to be called before the values are taken.
    CambiaParteRecinto(e, ParteRecinto::Poligono);
    EXPECT_FALSE(TomaValoresSigpac(e, r));
    EXPECT_DOUBLE_EQ(e.supCat, 1.5);
    EXPECT_DOUBLE_EQ(e.pcaCap, 100);
    CambiaParteRecinto(e, ParteRecinto::Recinto);
    ASSERT_TRUE(TomaValoresSigpac(e, r));
    EXPECT_DOUBLE_EQ(e.supCat, 3.25);
    EXPECT_EQ(QList<double>({e.pcaCap, e.pcaAutoev}), QList<double>({80, 90}));
    // Almond and walnut counts go to two places, the SIGPAC figures and the line's own trees,
    // while the chestnut count is checked in pcaNumCas.
    EXPECT_EQ(QList<int>({e.pcaArboles.alm, e.pcaArboles.nog, e.pcaNumCas, e.arboles.alm, e.arboles.nog}),
              QList<int>({4, 2, 7, 4, 2}));
    // SIGPAC with area 0 leaves the line untouched.
    LineaEditor vacia;
    // A zero total area makes the call return false before any of the values is copied, though the
    // other fields of the record are still filled.
    r.supTot = 0;
    EXPECT_FALSE(TomaValoresSigpac(vacia, r));
    EXPECT_DOUBLE_EQ(vacia.supCat, 0);
    // The declared coefficient is the product of two percentages: 80 x 90 / 100 = 72.
    EXPECT_DOUBLE_EQ(CapDeclaradoDOS(80, 90), 72);
}

// The declared CAP is the nearest whole percentage, whatever the binary error of the product.
TEST(EditorDos, DeclaredCapIsRoundedToAWholePercentage)
{
    struct Caso {
        double cap, autoev;
        qint64 declarado;
    };
    // In binary, 0.29 x 100 falls just below 29, and cutting off the decimals would give 28; 57
    // and 58 behave alike. True fractions round to the nearest whole: 33 x 33 gives 10.89 and so
    // 11, 99 x 99 gives 98.01 and so 98.
    const Caso casos[] = {{29, 100, 29}, {57, 100, 57}, {58, 100, 58}, {100, 100, 100},
                          {0, 100, 0},   {70, 50, 35},  {33, 33, 11},  {99, 99, 98}};
    for (const Caso& c : casos) EXPECT_EQ(CapDeclaradoDOS(c.cap, c.autoev), c.declarado) << c.cap << " x " << c.autoev;
}

// F9 fills a control from the row written last. The test writes a row from an editor, asks for
// several controls in turn, then checks the row's own codes and turns it back into an editor.
TEST(EditorDos, F9CopiesFromTheLastWrittenLine)
{
    // With no row written yet there is nothing to repeat, and the result is empty rather than a
    // set of blank values.
    EXPECT_TRUE(RepiteUltimaLinea(QStringLiteral("txtParCodPrd"), {}).isEmpty());
    LineaEditor e;
    e.impreso = 1;
    e.numero = 2;
    e.linea = 1;
    e.codPrd = QStringLiteral("001");
    e.provincia = QStringLiteral("03");
    e.municipio = QStringLiteral("014");
    e.poligono = 5;
    e.parcela = 77;
    e.recinto = 3;
    e.supSem = 1.25;
    e.medida1 = QStringLiteral("S7");
    e.medida2 = QStringLiteral("PV");
    e.zmzd = QStringLiteral("ZM");
    e.secReg = 0;
    e.secRegTexto = EntradasSecReg().value(0);
    e.semilla = 1;
    e.semillaTexto = EntradasSemilla().value(1);
    e.pcaCap = 60;
    const QVariantList copia = FilaDesdeEditor(e, 4, QStringLiteral("TRIGO"), {}, {});
    struct Caso {
        const char* control;
        QHash<QString, QVariant> valores;
    };
    // The first measure brings along the second measure, the zone and the 2078/92 aid, since these
    // belong together. An empty variety is still returned, as an empty text, whereas the aid lines
    // are not repeated at all and give an empty result.
    const Caso casos[] = {
        {"txtParCodPrd", {{QStringLiteral("txtParCodPrd"), QStringLiteral("001")}}},
        {"txtParCodPrv", {{QStringLiteral("txtParCodPrv"), QStringLiteral("03")}}},
        {"txtParCodMun", {{QStringLiteral("txtParCodMun"), QStringLiteral("014")}}},
        {"txtParParce", {{QStringLiteral("txtParParce"), qint64(77)}}},
        {"txtParCodVar", {{QStringLiteral("txtParCodVar"), QString()}}},
        {"txtPCACAP", {{QStringLiteral("txtPCACAP"), 60.0}}},
        {"cboParSecReg", {{QStringLiteral("cboParSecReg"), 0}}},
        {"cboParSemilla", {{QStringLiteral("cboParSemilla"), 1}}},
        {"txtParMed1",
         {{QStringLiteral("txtParMed1"), QStringLiteral("S7")},
          {QStringLiteral("txtParMed2"), QStringLiteral("PV")},
          {QStringLiteral("txtParZMZD"), QStringLiteral("ZM")},
          {QStringLiteral("txtAyu2078"), QString()}}},
        {"txtParLinAyu", {}},
    };
    for (const Caso& c : casos) {
        const QHash<QString, QVariant> r = RepiteUltimaLinea(QString::fromLatin1(c.control), copia);
        // Comparing the sizes first catches controls that were filled beyond the expected ones;
        // the loop below would not notice them.
        ASSERT_EQ(r.keys().size(), c.valores.size()) << c.control;
        for (auto it = c.valores.begin(); it != c.valores.end(); ++it)
            EXPECT_EQ(Values::asText(r.value(it.key())), Values::asText(it.value())) << c.control;
    }
    // The written row: requested area and check values.
    EXPECT_EQ(copia.value(ColDOS::Ag), QVariant(1));
    // The row stores province and municipality joined, "03" and "014" giving "03014", and the
    // choices as letters instead of list positions: 0 becomes "S" and seed 1 becomes "R".
    EXPECT_EQ(copia.value(ColDOS::CodMun), QVariant(QStringLiteral("03014")));
    EXPECT_EQ(copia.value(ColDOS::SecReg), QVariant(QStringLiteral("S")));
    EXPECT_EQ(copia.value(ColDOS::Semilla), QVariant(QStringLiteral("R")));
    // A row must have a value for each list column, because later code finds values by column
    // position.
    EXPECT_EQ(copia.size(), ColumnasListaDOS().size());
    // And back into the editor.
    const LineaEditor vuelta = EditorDesdeFila(copia);
    EXPECT_EQ(vuelta.codPrd, e.codPrd);
    EXPECT_EQ(vuelta.semilla, 1);
    EXPECT_EQ(vuelta.secReg, 0);
    EXPECT_EQ(vuelta.municipio, e.municipio);
}

// HabilitaCamposDOS does two things at once: it returns which controls take input and clears the
// editor fields of those that do not. The checks therefore come in pairs, the flag in h and the
// value in e.
TEST(EditorDos, EnablingFollowsCropFormAndAidLines)
{
    LineaEditor e;
    e.codPrd = QStringLiteral("060");
    e.linAyu = QStringLiteral("OU");
    e.impreso = 3;
    e.pastosComun = true;
    e.aparce = true;
    e.arboles.alm = 5;
    // Crop 060 on form 3 with aid line O keeps common pastures and the almond count, but
    // sharecropping is disabled and its tick is removed.
    CamposHabilitados h = HabilitaCamposDOS(e);
    EXPECT_TRUE(h.pastosComun);
    EXPECT_TRUE(e.pastosComun);
    EXPECT_FALSE(h.aparceria);
    EXPECT_FALSE(e.aparce);
    EXPECT_TRUE(h.cascara);
    EXPECT_EQ(e.arboles.alm, 5);
    // The same crop without the O and on form 1 loses the pasture tick, and the five almond trees
    // are reset to 0.
    e.linAyu = QStringLiteral("U");
    e.impreso = 1;
    h = HabilitaCamposDOS(e);
    EXPECT_FALSE(h.pastosComun);
    EXPECT_FALSE(e.pastosComun);
    EXPECT_EQ(e.arboles.alm, 0);
    // For crop 083 the 2078/92 aid, the subrogation NIF and its area are emptied, so no values
    // stay behind in fields the user cannot reach.
    e.codPrd = QStringLiteral("083");
    e.ayu2078 = QStringLiteral("21");
    e.nifSub = QStringLiteral("X");
    e.supSub = 2;
    HabilitaCamposDOS(e);
    EXPECT_EQ(QStringList({e.ayu2078, e.nifSub}), QStringList({QString(), QString()}));
    EXPECT_DOUBLE_EQ(e.supSub, 0);
}

// A change of the aid lines: common pastures with "O" on 059, 060, 063; pruning residues with "G".
TEST(EditorDos, AidLineChangeEnablesPasturesAndPruning)
{
    struct Caso {
        const char* cultivo;
        const char* lineas;
        bool pastos, poda;
    };
    // Letter and crop must both fit for pastures: 001 with "OU" has the letter but not the crop,
    // 060 with "U" the crop but not the letter. For pruning the G is enough in these cases,
    // whatever its place in the string.
    const Caso casos[] = {{"060", "OU", true, false},  {"059", "GO", true, true},  {"063", "O", true, false},
                          {"001", "OU", false, false}, {"104", "GH", false, true}, {"060", "U", false, false},
                          {"060", "", false, false}};
    for (const Caso& c : casos) {
        LineaEditor e;
        e.codPrd = QLatin1String(c.cultivo);
        e.linAyu = QLatin1String(c.lineas);
        e.pastosComun = true;
        e.poda = 2;
        const LineasAyudaHabilitan h = CambiaLineasAyudaDOS(e);
        EXPECT_EQ(h.pastosComun, c.pastos) << c.cultivo << " " << c.lineas;
        EXPECT_EQ(e.pastosComun, c.pastos) << c.cultivo << " " << c.lineas;
        EXPECT_EQ(h.poda, c.poda) << c.cultivo << " " << c.lineas;
        // A disabled pruning choice goes to -1, meaning no entry, because 0 would be a valid
        // position in the list.
        EXPECT_EQ(e.poda, c.poda ? 2 : -1) << c.cultivo << " " << c.lineas;
    }
    // Another crop forgets the variety and the aid lines; another variety the aid lines.
    LineaEditor e;
    e.codPrd = QStringLiteral("081");
    e.codVar = QStringLiteral("003");
    e.linAyu = QStringLiteral("KLU");
    CambiaVariedadDOS(e);
    EXPECT_EQ(QStringList({e.codPrd, e.codVar, e.linAyu}),
              QStringList({QStringLiteral("081"), QStringLiteral("003"), QString()}));
    e.linAyu = QStringLiteral("KLU");
    CambiaCultivoDOS(e);
    EXPECT_EQ(QStringList({e.codPrd, e.codVar, e.linAyu}), QStringList({QStringLiteral("081"), QString(), QString()}));
}

TEST(EditorDos, ToolsFollowTheWindowsState)
{
    // Returns -1 for a tool that is not in the list, so a missing tool cannot pass for a disabled
    // one.
    const auto estado = [](const ToolStates& t, const char* id) {
        int v = -1;
        for (const ToolState& s : t)
            if (s.id == QLatin1String(id)) v = s.enabled;
        return v;
    };
    EstadoDOS s{true, false, false, true};
    // The first argument changes the state passed by reference: after 1 the line counts as
    // changed, after 2 as unchanged. With pending changes, saving is offered while inserting and
    // the ASR summary are blocked; after 2 it is the other way round.
    ToolStates t = EstadoBotonesDOS(1, s);
    EXPECT_TRUE(s.cambiada);
    EXPECT_EQ(estado(t, "ID_Guardar_Cerrar"), 1);
    EXPECT_EQ(estado(t, "ID_Insertarnuevo"), 0);
    EXPECT_EQ(estado(t, "ID_ASR"), 0);
    EXPECT_EQ(estado(t, "ID_Borrar"), 1);
    t = EstadoBotonesDOS(2, s);
    EXPECT_FALSE(s.cambiada);
    EXPECT_EQ(estado(t, "ID_Guardar_Cerrar"), 0);
    EXPECT_EQ(estado(t, "ID_Insertarnuevo"), 1);
    EXPECT_EQ(estado(t, "ID_ASR"), 1);
    // While a new line is being inserted there is no stored row to delete, and a second insertion
    // or the summary is not offered either.
    s.insertando = true;
    t = EstadoBotonesDOS(0, s);
    EXPECT_EQ(estado(t, "ID_Insertarnuevo"), 0);
    EXPECT_EQ(estado(t, "ID_Borrar"), 0);
    EXPECT_EQ(estado(t, "ID_ResumenPAC"), 0);
    // A default state stands for a window without anything to work on, so the tools that need a
    // row are off.
    EstadoDOS vacia;
    t = EstadoBotonesDOS(0, vacia);
    EXPECT_EQ(estado(t, "ID_Borrar"), 0);
    EXPECT_EQ(estado(t, "ID_DistribucionCatastral"), 0);
}

// F4: which list each code field opens, with what parameter, which controls take the picked columns and which field
// must pass its check first.
TEST(EditorDos, LookUpOfEachCodeField)
{
    struct Caso {
        const char* control;
        const char* cultivo;
        const char* provincia;
        const char* lista;
        const char* parametro;
        const char* valor;
        const char* previo;
        const char* controles;
        bool ine;
    };
    // The order in controles is the order of the picked columns. An empty entry holds its place,
    // so that the names after it still line up with their columns. With a known province the
    // municipality list is narrowed to it; without one, the list covers all provinces and also
    // fills in the province.
    const Caso casos[] = {
        {"txtParCodPrv", "", "", "lookProvincias", "", "", "", "txtParCodPrv,lblPrvNombreParcela", false},
        {"txtParCodPrd", "", "", "lookProductos", "", "", "", "txtParCodPrd,lblPrdNombre", false},
        {"txtParCodVar", "081", "", "lookVariedades", "[CodPrd]", "081", "txtParCodPrd",
         "txtParCodVar,lblVarNombre,txtParCodPrd", false},
        {"txtParCodVar", "", "", "lookVariedades (Todos los productos)", "", "", "txtParCodPrd",
         "txtParCodVar,lblVarNombre,txtParCodPrd", false},
        {"txtParCodMun", "", "03", "lookMunicipios", "[PROVINCIA]", "03", "txtParCodPrv",
         ",lblMunNombreParcela,,txtParCodMun", false},
        {"txtParCodMun", "", "", "lookMunicipios (Todas las provincias)", "", "", "txtParCodPrv",
         "txtParCodMun,lblMunNombreParcela,txtParCodPrv", true},
    };
    for (const Caso& c : casos) {
        LineaEditor e;
        e.codPrd = QLatin1String(c.cultivo);
        e.provincia = QLatin1String(c.provincia);
        // The look-up reads crop and province from the editor at the time of the call, so the list
        // follows what has been typed so far.
        const std::optional<BusquedaCampo> b = BusquedaCampoDOS(QLatin1String(c.control), e);
        ASSERT_TRUE(b.has_value()) << c.control;
        EXPECT_EQ(b->lista, QString::fromUtf8(c.lista)) << c.control;
        EXPECT_EQ(b->parametro, QLatin1String(c.parametro)) << c.control;
        EXPECT_EQ(b->valor, QLatin1String(c.valor)) << c.control;
        EXPECT_EQ(b->previo, QLatin1String(c.previo)) << c.control;
        EXPECT_EQ(b->controles.join(QLatin1Char(',')), QLatin1String(c.controles)) << c.control << " " << c.lista;
        EXPECT_EQ(b->municipioIne, c.ine) << c.control;
    }
    // A field without a look-up gives no value, which a caller must tell apart from a look-up with
    // empty parameters.
    for (const char* sin : {"txtParRecinto", "txtParLinAyu", "txtParSupPA"})
        EXPECT_FALSE(BusquedaCampoDOS(QLatin1String(sin), LineaEditor{}).has_value()) << sin;
}

TEST(EditorDos, AgriEnvironmentBoxRefusedOutsideTheRegion)
{
    const QString rechazo =
        QStringLiteral("No se puede solicitar medida agroambiental en una parcela que no es de Meridania");
    EXPECT_EQ(RechazoAgroambientalDOS(QStringLiteral("28")), rechazo);
    EXPECT_EQ(RechazoAgroambientalDOS(QStringLiteral("99")), rechazo);
    // An empty or blank province is not refused, so the box can be ticked before the province is
    // entered.
    for (const char* p : {"03", "50", "", " "}) EXPECT_EQ(RechazoAgroambientalDOS(QLatin1String(p)), QString()) << p;
}

// The box checked enables the measures and, by the sub-measures, the subrogation and the three lists; unchecked
// empties and disables all of them.
TEST(EditorDos, AgriEnvironmentBoxEnablesTheFrame)
{
    struct Caso {
        const char* m1;
        const char* m2;
        bool subrogacion;
        int anchura, implantacion, eliminacion;  // -1: keeps its state
    };
    // Either measure can enable a control: S7 brings subrogation and width in first or second
    // place. PV has effect only beside S4 here, since alone in second place it enables nothing.
    const Caso casos[] = {{"S7", "", true, 1, 1, -1},     {"14", "", false, -1, 1, 1},   {"S4", "PV", false, -1, 1, 1},
                          {"S4", "AT", false, -1, 1, -1}, {"S3", "S7", true, 1, -1, -1}, {"S4", "", false, -1, -1, -1},
                          {"", "PV", false, -1, -1, -1},  {"12", "AV", true, -1, 1, 1}};
    // Folds the three possible results into one number for comparison: no value becomes -1,
    // disabled 0 and enabled 1.
    const auto estado = [](const std::optional<bool>& b) { return b ? int(*b) : -1; };
    for (const Caso& c : casos) {
        LineaEditor e;
        e.medAmb = true;
        e.medida1 = QLatin1String(c.m1);
        e.medida2 = QLatin1String(c.m2);
        // The subrogation fields start filled, to show that they survive when a measure allows
        // subrogation and are emptied otherwise.
        e.nifSub = QStringLiteral("11111111H");
        e.supSub = 1.5;
        e.anchura = 0;
        const CamposAgroambientalesDOS r = CasillaAgroambientalDOS(e);
        EXPECT_TRUE(r.medidas) << c.m1 << c.m2;
        EXPECT_EQ(r.subrogacion, c.subrogacion) << c.m1 << c.m2;
        EXPECT_EQ(e.nifSub.isEmpty(), !c.subrogacion) << c.m1 << c.m2;
        EXPECT_EQ(e.supSub, c.subrogacion ? 1.5 : 0.0) << c.m1 << c.m2;
        EXPECT_EQ(QList<int>({estado(r.anchura), estado(r.implantacion), estado(r.eliminacion)}),
                  QList<int>({c.anchura, c.implantacion, c.eliminacion}))
            << c.m1 << c.m2;
        EXPECT_EQ(e.medida1, QLatin1String(c.m1));
        EXPECT_EQ(e.anchura, 0);  // a checked box keeps the chosen entries
    }
    // Every field of the frame is filled while medAmb keeps its default, the unchecked box. The
    // measures S7 and 12 would enable subrogation if the box were checked, so the result depends
    // on the box alone.
    LineaEditor e;
    e.medida1 = QStringLiteral("S7");
    e.medida2 = QStringLiteral("12");
    e.zmzd = QStringLiteral("ZM");
    e.ayu2078 = QStringLiteral("21");
    e.nifSub = QStringLiteral("11111111H");
    e.supSub = 1.5;
    e.anchura = e.implantacion = e.eliminacion = 1;
    e.anchuraTexto = QStringLiteral("2: >=3,6m");
    const CamposAgroambientalesDOS r = CasillaAgroambientalDOS(e);
    EXPECT_FALSE(r.medidas);
    EXPECT_FALSE(r.subrogacion);
    // Here the three lists are explicitly disabled, 0, in contrast to the -1 of a checked box that
    // leaves their state alone.
    EXPECT_EQ(QList<int>({estado(r.anchura), estado(r.implantacion), estado(r.eliminacion)}), QList<int>({0, 0, 0}));
    EXPECT_EQ(QStringList({e.medida1, e.medida2, e.zmzd, e.ayu2078, e.nifSub, e.anchuraTexto}),
              QStringList({QString(), QString(), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(QList<int>({e.anchura, e.implantacion, e.eliminacion}), QList<int>({-1, -1, -1}));
    EXPECT_EQ(e.supSub, 0.0);
}

// Without allegation the CAP is SIGPAC's and locked; the review coefficient takes input with an allegation or on
// pastures, and is 0 otherwise.
TEST(EditorDos, AllegationClickSetsTheCoefficients)
{
    struct Caso {
        bool alegacion;
        const char* uso;
        bool sigpac;
        double cap, autoev;
        bool capLibre, autoevLibre;
    };
    // The editor starts with 55 and 70. Without an allegation the 80 of SIGPAC replaces the 55; if
    // SIGPAC has no value the 55 stays, but the field is locked all the same. Uses PA and PS keep
    // the 70 open for input, TA and an empty use set it to 0.
    const Caso casos[] = {{false, "TA", true, 80, 0, false, false},  {false, "PA", true, 80, 70, false, true},
                          {false, "PS", false, 55, 70, false, true}, {true, "TA", true, 55, 70, true, true},
                          {true, "", false, 55, 70, true, true},     {false, "", false, 55, 0, false, false}};
    for (const Caso& c : casos) {
        LineaEditor e;
        e.pcaAleSig = c.alegacion;
        e.pcaCap = 55;
        e.pcaAutoev = 70;
        // A missing SIGPAC coefficient is passed as no value and not as 0, because 0 is a real
        // coefficient and would overwrite the one in the line.
        const CoeficientesDOS r =
            ClicAlegacionDOS(e, c.sigpac ? std::optional<double>(80) : std::nullopt, QLatin1String(c.uso));
        EXPECT_EQ(e.pcaCap, c.cap) << c.alegacion << c.uso << c.sigpac;
        EXPECT_EQ(e.pcaAutoev, c.autoev) << c.alegacion << c.uso << c.sigpac;
        EXPECT_EQ(r.cap, c.capLibre) << c.alegacion << c.uso;
        EXPECT_EQ(r.autoev, c.autoevLibre) << c.alegacion << c.uso;
    }
}

// The change-type dialog is given the line's letters and the parcel; the same letters back are no change.
TEST(EditorDos, ChangeTypeDialog)
{
    // The scripted dialogs return the prepared answer and record what they were opened with, so
    // both directions can be checked without a window.
    DialogosDosGuion d;
    LineaEditor e;
    e.numero = 12;
    e.tipCam = QStringLiteral("AB");
    d.respuestaTipo = QStringLiteral("AB");
    EXPECT_FALSE(AbreTipoCambioDOS(d, e).has_value());
    d.respuestaTipo = QStringLiteral("C");
    EXPECT_EQ(AbreTipoCambioDOS(d, e), std::optional<QString>(QStringLiteral("C")));
    const QString dado = QStringLiteral("AB| Parcela agrícola 12");
    // Both openings are recorded with the same data: the editor is not altered by the answer, it
    // is up to the caller to store the returned letters.
    EXPECT_EQ(d.tipos, QStringList({dado, dado}));
}

// Opened by the key the 2078/92 field goes in and a change of it counts; opened by the box only the lines string
// counts. The field always takes the dialog's answer.
TEST(EditorDos, AgriEnvironmentalDialogResult)
{
    struct Caso {
        bool tecla;
        const char* m1;
        const char* m2;
        const char* zona;
        const char* ayu;
        const char* dada;       // string the dialog is given
        const char* respuesta;  // GetLineas
        const char* ayuRespuesta;
        bool cambiada;
        const char* queda;  // first, second, zone
    };
    // The lines string has two characters for each measure and then the zone, so an empty second
    // measure leaves two blanks: "S3  ZM". Without any measure the string given is the zone alone,
    // "ZD". Strings are compared as they stand, so the answer "    ZD" counts as a change although
    // the parts come out the same.
    const Caso casos[] = {
        {true, "S3", "", "ZM", "", "S3  ZM", "S3  ZM", "", false, "S3||ZM"},
        {true, "S3", "", "ZM", "", "S3  ZM", "S3  ZM", "21", true, "S3||ZM"},
        {false, "S3", "", "ZM", "", "S3  ZM", "S3  ZM", "21", false, "S3||ZM"},
        {false, "S3", "12", "", "21", "S312", "S312ZD", "", true, "S3|12|ZD"},
        {true, "", "", "ZD", "", "ZD", "    ZD", "", true, "||ZD"},
        {true, "", "", "", "", "", "", "", false, "||"},
        {false, "S7", "", "", "", "S7  ", "", "", true, "||"},
    };
    for (const Caso& c : casos) {
        DialogosDosGuion d;
        d.respuestaAgro = {QLatin1String(c.respuesta), QLatin1String(c.ayuRespuesta)};
        LineaEditor e;
        e.numero = 3;
        e.codPrd = QStringLiteral("101");
        e.medida1 = QLatin1String(c.m1);
        e.medida2 = QLatin1String(c.m2);
        e.zmzd = QLatin1String(c.zona);
        e.ayu2078 = QLatin1String(c.ayu);
        const AgroambientalDOS a = AbreAgroambientalDOS(d, e, QStringLiteral("OLIVAR"), c.tecla);
        ASSERT_EQ(d.agro.size(), 1);
        EXPECT_EQ(d.agro[0].lineas, QLatin1String(c.dada)) << c.dada;
        // When opened by the box the dialog gets an empty 2078/92 field, even if the line has one.
        EXPECT_EQ(d.agro[0].ayu2078, c.tecla ? QLatin1String(c.ayu) : QString()) << c.dada;
        EXPECT_EQ(d.agro[0].producto, QStringLiteral("101"));
        EXPECT_EQ(d.agro[0].texto, QStringLiteral(" Parcela agrícola 3   OLIVAR"));
        EXPECT_EQ(a.cambiada, c.cambiada) << c.dada << " " << c.respuesta << " " << c.tecla;
        // Splitting trims the blanks of an absent measure, so "S3  ZM" gives an empty second part.
        // An empty answer clears all three parts.
        EXPECT_EQ(QStringList({a.medida1, a.medida2, a.zona}).join(QLatin1Char('|')), QLatin1String(c.queda))
            << c.respuesta;
        EXPECT_EQ(a.ayu2078, QLatin1String(c.ayuRespuesta));
    }
    EXPECT_EQ(TextoParcelaDOS(3), QStringLiteral(" Parcela agrícola 3"));
}

// Fields fall into four groups: function keys plus a help text, keys alone, a text alone, and no
// help at all. The second function tells whether leaving the field wipes the help line.
TEST(EditorDos, HelpLinePerField)
{
    const QString teclas = QStringLiteral("Pulse F2:Impreso ASR, F1:Resumen PAC, F5:Insertar Parcela, "
                                          "F6:Calculadora, F7:Borrar Parcela, F8:Distribución en recintos");
    EXPECT_EQ(LineaAyudaDOS(QStringLiteral("txtParCodPrd")),
              std::optional<QString>(teclas + QStringLiteral("\n Introduzca el código del cultivo")));
    EXPECT_EQ(
        LineaAyudaDOS(QStringLiteral("cboParSecReg")),
        std::optional<QString>(teclas + QStringLiteral("\n Indique si la parcela es de S (Secano) o R (Regadío)")));
    for (const char* c :
         {"txtParSupPA", "txtParSupSem", "txtParSupCat", "txtParCodVar", "txtParLinAyu", "txtParCodPrv", "txtParCodMun",
          "txtParPoligo", "txtParParce", "txtParRecinto", "cboParSemilla", "txtParNumAlm", "txtParNumNog", "txtParMed1",
          "txtPACSUPSUB", "chkParMedAmb", "chkParPascom"}) {
        const std::optional<QString> l = LineaAyudaDOS(QLatin1String(c));
        ASSERT_TRUE(l.has_value()) << c;
        EXPECT_TRUE(l->startsWith(teclas + QStringLiteral("\n "))) << c;
        // The line break and the blank account for two characters, so a longer line proves that a
        // text is really there without fixing its wording.
        EXPECT_GT(l->size(), teclas.size() + 3) << c;  // a help text follows
    }
    // For the number fields the key line stays when the field is left; within this group the grid
    // is the one that wipes it.
    for (const char* c : {"txtParNumOrd", "txtParNumImp", "txtParNumPa", "txtParNumPac", "jgrPARDOS"}) {
        EXPECT_EQ(LineaAyudaDOS(QLatin1String(c)), std::optional<QString>(teclas)) << c;
        EXPECT_EQ(BorraAyudaAlSalirDOS(QLatin1String(c)), QLatin1String(c) == QLatin1String("jgrPARDOS")) << c;
    }
    for (const char* c : {"chkMedidasPDR", "chkPAGAPARCE", "chkPCAAleSig", "txtPCACAP", "txtPCAAutoev", "cboPacNifSub",
                          "cboAnchura", "cboPODA", "cboEliminacion", "cboImplantacion"}) {
        const std::optional<QString> l = LineaAyudaDOS(QLatin1String(c));
        ASSERT_TRUE(l.has_value()) << c;
        EXPECT_TRUE(l->startsWith(QLatin1Char(' ')) && !l->contains(QLatin1String("Pulse"))) << c;
        EXPECT_GT(l->size(), 3) << c;
        EXPECT_TRUE(BorraAyudaAlSalirDOS(QLatin1String(c))) << c;
    }
    // These fields give no help line of their own, but leaving them still clears the one on
    // display.
    for (const char* c : {"txtParTipCam", "txtParMed2", "txtAyu2078", "txtPCANumAlm"}) {
        EXPECT_FALSE(LineaAyudaDOS(QLatin1String(c)).has_value()) << c;
        EXPECT_TRUE(BorraAyudaAlSalirDOS(QLatin1String(c))) << c;
    }
    EXPECT_EQ(AyudaListaDOS(), teclas);
}

// The shared data has three parcels of form 1 in four lines: parcel 1 with 1.2 and 0.8 ha, parcel
// 2 with 1.0 and parcel 3 with 2.0 of its 3.0 ha. Parcels 1 and 3 lie on SIGPAC parcel 5-7, parcel
// 2 on 5-8. Row numbers in the tests follow this order from 0.
class ListaDos : public ::testing::Test, public DosFixture {
protected:
    void SetUp() override
    {
        preparaDos();
        tresParcelas();
    }
    // Despite its use for counts, it reads any single value as an integer, such as a state column.
    qint64 cuenta(const QString& sql) { return Values::asInteger(t.scalar(sql)); }
};

// The aid-line dialog opens only when the crop admits more than one letter; a single letter is taken without it and
// a crop that admits none leaves the letters.
TEST_F(ListaDos, AidLinesDialogOnlyForSeveralLetters)
{
    // The three crops cover several letters, exactly one, and none, the last stored as NULL.
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU='AHRU' WHERE FPRDCODIGO='001'"));
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU='U' WHERE FPRDCODIGO='080'"));
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU=NULL WHERE FPRDCODIGO='101'"));
    struct Caso {
        const char* cultivo;
        const char* lineas;
        const char* respuesta;
        bool dialogo;
        const char* queda;  // "-": unchanged
    };
    // A single permitted letter also replaces a wrong one: 080 with "R" ends as "U". If the result
    // equals what the line already has, no value is returned, so the caller does not mark the line
    // as changed. The same holds when the dialog gives back the same letters.
    const Caso casos[] = {{"001", "U", "AU", true, "AU"}, {"001", "U", "U", true, "-"}, {"001", "", "HU", true, "HU"},
                          {"080", "", "", false, "U"},    {"080", "U", "", false, "-"}, {"080", "R", "", false, "U"},
                          {"101", "AU", "", false, "-"},  {"", "", "", false, "-"}};
    for (const Caso& c : casos) {
        DialogosDosGuion d;
        d.respuestaAyuda = QLatin1String(c.respuesta);
        LineaEditor e;
        e.numero = 4;
        e.codPrd = QLatin1String(c.cultivo);
        e.linAyu = QLatin1String(c.lineas);
        bool mostrado = false;
        Error err;
        const std::optional<QString> r =
            AbreLineasAyudaDOS(datos, d, e, QStringLiteral("TRIGO BLANDO"), true, mostrado, err);
        ASSERT_FALSE(err) << err.description.toStdString();
        EXPECT_EQ(mostrado, c.dialogo) << c.cultivo << " " << c.lineas;
        // Checking the record as well as the flag makes sure that the dialog was really opened
        // once, or not at all.
        ASSERT_EQ(d.ayudas.size(), c.dialogo ? 1 : 0) << c.cultivo;
        if (c.dialogo) {
            EXPECT_EQ(d.ayudas[0].permitidas, QStringLiteral("AHRU"));
            EXPECT_EQ(d.ayudas[0].lineas, QLatin1String(c.lineas));
            EXPECT_EQ(d.ayudas[0].producto, QStringLiteral("001"));
            EXPECT_TRUE(d.ayudas[0].complementariaRemolacha);
            EXPECT_EQ(d.ayudas[0].texto, QStringLiteral(" Parcela agrícola 4   TRIGO BLANDO"));
        }
        if (QLatin1String(c.queda) == QLatin1String("-"))
            EXPECT_FALSE(r.has_value()) << c.cultivo << " " << c.lineas;
        else
            EXPECT_EQ(r, std::optional<QString>(QLatin1String(c.queda))) << c.cultivo << " " << c.lineas;
    }
}

// CargaListaDOS fills two lists of equal length, the display rows and the line records. The order
// number is blanked through ValorListaDOS for the second line of parcel 1, where the line number 2
// is shown.
TEST_F(ListaDos, RowsShowTheOrderOnlyOnAParcelsFirstLine)
{
    ListaDOS l;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, 1, l));
    ASSERT_EQ(l.filas.size(), 4);
    ASSERT_EQ(l.lineas.size(), 4);
    QStringList primera;
    for (const QVariantList& f : l.filas) primera << Values::asText(ValorListaDOS(f, ColDOS::NumOrd));
    EXPECT_EQ(primera, QStringList({QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Values::asText(ValorListaDOS(l.filas[1], ColDOS::SubPar)), QStringLiteral("2"));
    EXPECT_EQ(Values::asText(l.filas[0].value(ColDOS::Producto)), QStringLiteral("TRIGO BLANDO"));
    // Parcel 3 has 1.0 ha still to be sown and is marked for completion; parcel 1 with its full
    // 2.0 ha is not.
    EXPECT_EQ(Values::asInteger(l.filas[3].value(ColDOS::Completar)), 1);
    EXPECT_EQ(Values::asInteger(l.filas[0].value(ColDOS::Completar)), 0);
    EXPECT_EQ(SiguienteLineaDOS(l.lineas, 1, 1), 3);
    EXPECT_EQ(SiguienteLineaDOS(l.lineas, 1, 9), 1);
}

TEST_F(ListaDos, NewLineCompletesTheIncompleteParcel)
{
    ListaDOS l;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, 1, l));
    LineaEditor e;
    qint64 orden = 0;
    Error err;
    ASSERT_TRUE(ParcelaACompletarDOS(datos, kCif, 1, l.lineas, e, orden, err)) << err.description.toStdString();
    EXPECT_EQ(QList<int>({e.impreso, e.numero, e.linea}), QList<int>({1, 3, 2}));
    EXPECT_EQ(orden, 3);
    EXPECT_NEAR(e.libreParcela, 1.0, 1e-9);
    EXPECT_EQ(e.codPrd, QStringLiteral("001"));
    EXPECT_EQ(e.secReg, 1);
    // 0.001 ha missing or less is complete.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSEM=2.9995 WHERE FPACNUMPA=3"));
    EXPECT_FALSE(ParcelaACompletarDOS(datos, kCif, 1, l.lineas, e, orden, err));
    EXPECT_FALSE(err);
}

// The parcel goes with its last line; the applicant's enclosures of a SIGPAC parcel go with the application's last
// line on it, except those a line of another application still uses.
TEST_F(ListaDos, DeletingTheLastLinesOfParcelAndSigpacParcel)
{
    // The second application has a line on the same enclosure as parcel 2 of the first, which is
    // what must keep that enclosure alive.
    creaSolicitud(2);
    parcela(2, 1, 1, QStringLiteral("001"), 1.0);
    linea(2, 1, 1, 8, 1, 1.0);
    // Loads the list anew for each deletion, because the row numbers shift. That is why row 2 can
    // be deleted twice below: first it is parcel 2, then parcel 3 has moved up into its place.
    const auto borra = [&](int fila) {
        ListaDOS l;
        EXPECT_FALSE(CargaListaDOS(datos, kCif, 1, l));
        prompter.answers = {Answer::Yes};
        return BorraLineaDOS(datos, prompter, kCif, 1, l.filas.value(fila), QDate(2013, 5, 2));
    };
    const auto pca = [&](int parcela) {
        return cuenta(QStringLiteral("SELECT count(*) FROM D00PCA WHERE FPCAPARCE=%1").arg(parcela));
    };
    ASSERT_TRUE(borra(2));  // parcel 2, its only line, on 5-8-1 which application 2 uses
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL=1 AND FPAGNUMPA=2")), 0);
    EXPECT_EQ(pca(8), 1);
    // The deletion stamps the application with the date that was passed in, so the test does not
    // depend on the day it runs.
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT FDE2FECMOD FROM D00DE2 WHERE FDE2CODSOL=1"))),
              QStringLiteral("2013-05-02"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CODSOL=1")), 0);
    ASSERT_TRUE(borra(2));  // parcel 3 on 5-7-3: parcel 1 still has lines on 5-7
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL=1")), 1);
    EXPECT_EQ(pca(7), 3);
    ASSERT_TRUE(borra(0));  // a line whose parcel keeps another: only the line goes
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAC WHERE FPACCODSOL=1")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL=1")), 1);
    EXPECT_EQ(pca(7), 3);
    prompter.answers = {Answer::No};
    // This deletion is called directly because the helper would answer Yes. A refusal returns
    // false and leaves the line in place for the next step.
    ListaDOS l;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, 1, l));
    EXPECT_FALSE(BorraLineaDOS(datos, prompter, kCif, 1, l.filas[0], QDate(2013, 5, 2)));  // not confirmed
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAC WHERE FPACCODSOL=1")), 1);
    // By now parcel 1 has one line left. Deleting it also removes the parcel and, as no other line
    // of any application uses 5-7, the three enclosures too.
    ASSERT_TRUE(borra(0));  // the application's last line on 5-7: its three enclosures go
    EXPECT_EQ(pca(7), 0);
    EXPECT_EQ(pca(8), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL=1")), 0);
}

TEST_F(ListaDos, ModificationDeletesOnlyItsOwnParcels)
{
    // In a modification, only parcels added in it may be deleted. The refusal is the one entry in
    // the log, so the user is not asked for confirmation first, and all four lines remain.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI=1"));
    ListaDOS l;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, 1, l));
    EXPECT_FALSE(BorraLineaDOS(datos, prompter, kCif, 1, l.filas[2]));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("Sólo se pueden borrar parcelas agrícolas que se hayan añadido en la modificación"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAC")), 4);
}

TEST_F(ListaDos, EntryOrderWithoutGaps)
{
    // The order numbers become 4, 8 and 12, and after removing parcel 2 there remain 4 and 12.
    // Renumbering turns them into 1 and 2 in the same order; parcel 3 keeps its own number.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGNUMORD=FPAGNUMORD*4"));
    t.exec(QStringLiteral("DELETE FROM D00PAG WHERE FPAGNUMPA=2"));
    t.exec(QStringLiteral("DELETE FROM D00PAC WHERE FPACNUMPA=2"));
    ASSERT_FALSE(RenumeraOrden(datos, kCif, 1));
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT group_concat(FPAGNUMPA || ':' || FPAGNUMORD) FROM "
                                                     "(SELECT * FROM D00PAG ORDER BY FPAGNUMPA)"))),
              QStringLiteral("1:1,3:2"));
}

// What each calculator tool hands over, for the row of parcel 3 (form 1, enclosure 03 005 5-7-3 of 4.00 ha,
// irrigated) and without a current row.
TEST_F(ListaDos, CalculatorsTakeTheApplicationAndTheCurrentRowsEnclosure)
{
    ListaDOS l;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, 1, l));
    ASSERT_EQ(l.filas.size(), 4);
    const QVariantMap comunes{{QStringLiteral("LetCifNif"), kCif},
                              {QStringLiteral("LetNombreSolicitante"), QStringLiteral("ROBLEDO ANA")},
                              {QStringLiteral("LetSolicitud"), QStringLiteral("1")}};
    // Adds the applicant's data to the properties of one tool, since each tool gets these as well.
    const auto con = [&](QVariantMap m) {
        for (auto it = comunes.begin(); it != comunes.end(); ++it) m.insert(it.key(), it.value());
        return m;
    };
    const struct {
        const char* herramienta;
        int fila;
        QVariantMap esperado;
    } casos[] = {
        {"ID_ResumenPAC", 3, comunes},
        {"ID_CalculoDeRetiradayBarbecho", 3,
         con({{QStringLiteral("LetProvincia"), QStringLiteral("03")},
              {QStringLiteral("LetMunicipio"), QStringLiteral("005")},
              {QStringLiteral("LetSecReg"), QStringLiteral("R")}})},
        {"ID_DistribucionCatastral", 3,
         con({{QStringLiteral("LetProvincia"), QStringLiteral("03")},
              {QStringLiteral("LetMunicipio"), QStringLiteral("005")},
              {QStringLiteral("letPoligono"), 5},
              {QStringLiteral("letParcela"), 7},
              {QStringLiteral("letRecinto"), 3},
              {QStringLiteral("LetSupCat"), 4.0}})},
        {"ID_CalculoDeRetiradayBarbecho", -1,
         con({{QStringLiteral("LetProvincia"), QString()},
              {QStringLiteral("LetMunicipio"), QString()},
              {QStringLiteral("LetSecReg"), QString()}})},
    };
    for (const auto& c : casos) {
        const QVariantMap p = PropiedadesCalculadoraDOS(QLatin1String(c.herramienta), kCif,
                                                        QStringLiteral("ROBLEDO ANA"), 1, l.filas, c.fila);
        // Comparing the key lists also catches properties that are handed over but not expected.
        EXPECT_EQ(p.keys(), c.esperado.keys()) << c.herramienta << " " << c.fila;
        for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it)
            EXPECT_EQ(Values::asText(p.value(it.key())), Values::asText(it.value()))
                << c.herramienta << " " << c.fila << " " << it.key().toStdString();
    }
}

// The area-by-regime summary gets the whole list under its column keys, as the summary reads an MS-DOS-style grid.
TEST_F(ListaDos, RegimeSummaryReadsTheWholeListByItsKeys)
{
    ListaDOS l;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, 1, l));
    const QVariantMap p =
        PropiedadesCalculadoraDOS(QStringLiteral("ID_ASR"), kCif, QStringLiteral("ROBLEDO ANA"), 1, l.filas, 0);
    EXPECT_TRUE(p.value(QStringLiteral("LetMSDOS")).toBool());
    EXPECT_EQ(Values::asText(p.value(QStringLiteral("LetSolicitud"))), QStringLiteral("1"));
    // The keys and the rows must agree in order and number, as the summary finds a column through
    // the position of its key. A new list column therefore needs its key in the same place.
    const QStringList claves = p.value(QStringLiteral("Setjgr")).toStringList();
    ASSERT_EQ(claves.size(), ColDOS::Total);
    QList<QVariantList> matriz;
    for (const QVariant& f : p.value(QStringLiteral("LetPAC")).toList()) matriz << f.toList();
    ASSERT_EQ(matriz, l.filas);
    const QList<FilaParcelaASR> filas = FilasParcelasASR(claves, matriz, true);
    ASSERT_EQ(filas.size(), 4);
    QStringList leidas;
    for (const FilaParcelaASR& f : filas)
        leidas << QStringLiteral("%1/%2 %3 %4 %5 %6")
                      .arg(f.impreso)
                      .arg(f.parcela)
                      .arg(f.cultivo, f.secReg, f.cuadroASR)
                      .arg(f.sembrada);
    // Each text reads form/parcel, crop, irrigation, ASR list and sown area. Lines are not merged:
    // parcel 1 appears twice, with 1.2 and 0.8.
    EXPECT_EQ(leidas, QStringList({QStringLiteral("1/1 001 S 3 1.2"), QStringLiteral("1/1 001 S 3 0.8"),
                                   QStringLiteral("1/2 101 S 3 1"), QStringLiteral("1/3 001 R 3 2")}));
}

// The parcels without an ASR list ("" or "0") get the one their crop's aid-line boxes, measure and zone give; the
// others, and other applications, keep theirs.
TEST_F(ListaDos, MissingAsrListsAreFilledFromTheCropAndMeasures)
{
    // Its parcel has the same crop and an empty list, so it would be filled too if the function
    // did not keep to the given application.
    creaSolicitud(2);
    parcela(2, 1, 1, QStringLiteral("001"), 1.0);
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDAAYUDU='1-4' WHERE FPRDCODIGO='001'"));
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCUAASR='' WHERE FPAGCODSOL=2"));
    const struct {
        int numero;
        const char* cuadro;
        const char* medida;
        const char* zona;
        const char* esperado;
    } casos[] = {
        {1, "", "A1", "ZM", "1-4-6-14"},
        {2, "3", "", "", "3"},  // has a list
        {3, "0", "", "ZD", "1-4-15"},
    };
    for (const auto& c : casos)
        t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCUAASR=?, FPAGAMB1=?, FPAGZMZD=? WHERE FPAGCODSOL=1 AND "
                              "FPAGNUMPA=?"),
               {QLatin1String(c.cuadro), QLatin1String(c.medida), QLatin1String(c.zona), c.numero});
    ASSERT_FALSE(AsignaCuadrosASR(datos, kCif, 1));
    for (const auto& c : casos)
        EXPECT_EQ(
            Values::asText(t.scalar(
                QStringLiteral("SELECT FPAGCUAASR FROM D00PAG WHERE FPAGCODSOL=1 AND FPAGNUMPA=%1").arg(c.numero))),
            QLatin1String(c.esperado))
            << c.numero;
    EXPECT_EQ(Values::asText(t.scalar(QStringLiteral("SELECT FPAGCUAASR FROM D00PAG WHERE FPAGCODSOL=2"))), QString());
}

}  // namespace

namespace {

// The form comes from the crop, and the parcel number depends on whether that form differs from
// the one the line already has. The function returns its proposal and leaves it to the caller to
// apply it.
TEST_F(ListaDos, FormFollowsCropAndSecRegAndNumbersNewParcels)
{
    // Any rows with these codes are removed first, so that the inserted forms, 2 and NULL, are the
    // ones that count.
    t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO IN ('082', '099')"));
    t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE, FPRDIMPRES) VALUES ('082', 'REMOLACHA', 2), "
                          "('099', 'SIN IMPRESO', NULL)"));
    struct Caso {
        const char* cultivo;
        int secReg, impreso, numero;
        bool complementaria;
        bool vacio;
        int impresoEsperado, numeroEsperado;
    };
    // Form 1 already has parcels 1 to 3, so a new one gets 4. No parcel is on form 2 or 7 yet, so
    // numbering starts at 1 there. A crop with a NULL form gives form 0, keeps number 5 and gets
    // the ASR list "0".
    const Caso casos[] = {
        {"", 0, 0, 0, false, true, 0, 0},      // no crop
        {"001", -1, 0, 0, false, true, 0, 0},  // form 1 without S/R
        {"001", 0, 0, 0, false, false, 1, 4},  // a new parcel takes the next number of its form
        {"001", 0, 1, 2, false, false, 1, 2},  // same form: same number
        {"082", 0, 1, 2, false, false, 2, 1},  // another form: its next number
        {"082", 0, 1, 2, true, false, 7, 1},   // complementary sugar beet
        {"099", 0, 0, 5, false, false, 0, 5},  // null form
    };
    for (const Caso& c : casos) {
        LineaEditor e;
        e.codPrd = QString::fromLatin1(c.cultivo);
        e.secReg = c.secReg;
        e.impreso = c.impreso;
        e.numero = c.numero;
        e.linAyu = QStringLiteral("U");
        Error err;
        const ImpresoLinea i = CalculaImpresoDOS(datos, e, c.complementaria, false, kCif, 1, err);
        EXPECT_FALSE(err) << c.cultivo;
        EXPECT_EQ(i.vacio, c.vacio) << c.cultivo << " " << c.secReg;
        EXPECT_EQ(i.impreso, c.impresoEsperado) << c.cultivo << " " << c.secReg;
        EXPECT_EQ(i.numero, c.numeroEsperado) << c.cultivo << " " << c.impreso;
        if (QLatin1String(c.cultivo) == QLatin1String("099")) {
            EXPECT_EQ(i.cuadroAsr, QStringLiteral("0"));
        }
    }
}

// A crop asks for a variety only when it has more than one; the code is compared as given, blanks aside. The
// variety "000" of a crop without varieties ("..." besides it) is not a second one.
TEST_F(ListaDos, CropWithSeveralVarieties)
{
    // The Ids are set far above the usual ones to stay clear of rows already in the table. Crop
    // 080 gets two varieties here and crop 101 one more.
    t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (9201, '101', 'AR'), "
                          "(9202, '080', 'BO'), (9203, '080', 'GL')"));
    struct Caso {
        const char* cultivo;
        bool varias;
    };
    const Caso casos[] = {{"001", false}, {"101", true}, {"080", true},  {" 080", true},
                          {"997", false}, {"", false},   {"020", false}, {"100", false}};
    for (const Caso& c : casos) {
        Error e;
        // An unknown or empty crop answers false without an error, so the editor can ask before
        // the crop is complete.
        EXPECT_EQ(VariasVariedades(datos, QString::fromLatin1(c.cultivo), e), c.varias) << c.cultivo;
        EXPECT_FALSE(e) << c.cultivo;
    }
}

}  // namespace

namespace {

// "[Consulta Recintos]" of the incidences database: the enclosures an old one became, areas in hectares.
TEST(RecintosCambiadosDos, OldEnclosureListsItsPieces)
{
    TestDb t;
    const QString ruta = QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"));
    ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), ruta));
    {
        // The writing connection lives in its own block and is gone before the file is opened
        // again through the data class.
        SqliteDatabase a;
        ASSERT_FALSE(a.open(ruta));
        // Two rows belong to old enclosure 1 and one to enclosure 2, which must not appear in the
        // result. Areas are stored as whole numbers, a hundred times the hectares: 12345 stands
        // for 123.45.
        ASSERT_FALSE(a.exec(QStringLiteral("INSERT INTO ConvSigPac VALUES ('03', '005', 1, 10, 1, '03', '005', 1, 90, "
                                           "1, 'TA', 12345), ('03', '005', 1, 10, 1, '03', '005', 1, 91, 2, 'PS', "
                                           "250), ('03', '005', 1, 10, 2, '03', '005', 1, 92, 1, 'TA', 100)")));
    }
    SqliteDatabase abierta;
    ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, abierta));
    cClaseDatosDAO inc;
    // The open database is handed over by move, so from here on it must be used through inc and no
    // longer through abierta.
    inc.Conexion(std::move(abierta));
    Error e;
    // The codes "3" and "5" find the rows stored as "03" and "005", so the caller need not pad
    // them with zeros.
    const QList<RecintoCambiado> l =
        ConsultaRecintosCambiados(inc, QStringLiteral("3"), QStringLiteral("5"), 1, 10, 1, e);
    ASSERT_FALSE(e) << e.description.toStdString();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(QList<qint64>({l[0].parcela, l[0].recinto, l[1].parcela, l[1].recinto}), QList<qint64>({90, 1, 91, 2}));
    EXPECT_EQ(l[1].uso, QStringLiteral("PS"));
    EXPECT_DOUBLE_EQ(l[0].areaCorte, 123.45);
    EXPECT_DOUBLE_EQ(l[1].areaCorte, 2.5);
    // An enclosure without changes gives an empty list and no error; a caller has to look at the
    // error to tell this from a failed query.
    EXPECT_TRUE(ConsultaRecintosCambiados(inc, QStringLiteral("03"), QStringLiteral("005"), 1, 10, 9, e).isEmpty());
    EXPECT_FALSE(e);
}

}  // namespace
