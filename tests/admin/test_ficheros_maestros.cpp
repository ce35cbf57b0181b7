/*
 * Checks the upkeep of the master tables over the office database that the Oficina fixture opens
 * anew for a test. The unit amounts travel as one set: LeeImportes reads the row with its stamp,
 * textosImportes turns the values into the texts a clerk would see, and GuardaImportes writes them
 * back only while that stamp is still the row's. The browsers are looked up by their menu command,
 * and their grid, their search and the key that links the two are run against real rows. The
 * listings are run to a ReportDocument whose dump is read back control by control through impreso,
 * or rendered to PDF and read as text. Expected counts are mostly taken from the tables
 * themselves, so that they follow the fixture's data.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "admin/admin_fixture.h"
#include "admin/ficheros_maestros.h"
#include "admin/importes_unitarios.h"
#include "shell/db/busqueda.h"
#include "shell/report/report_export.h"
#include "support/report_pdf.h"

using namespace Administracion;

namespace {

// ---- Unit aid amounts

using ImportesTest = Oficina;

// Gives GuardaImportes the whole set it expects, keyed by field as in the values read. A test then
// replaces just the entries it means to change. The texts carry two decimals, so a value with more
// would not survive the round trip exactly.
QHash<QString, QString> textosImportes(const ImportesUnitarios& importes)
{
    QHash<QString, QString> textos;
    for (auto it = importes.valores.cbegin(); it != importes.valores.cend(); ++it)
        textos.insert(it.key(), TextoImporte(it.value()));
    return textos;
}

TEST(ImportesUnitariosTest, FieldsAreTheStoredColumnsOnTheirPagesWithTheirOfficialAmounts)
{
    // Each field adds to one of two counters: whatever is not on the PAC page is counted as
    // agri-environmental. The two totals, 20 and 19, are the 39 values that a read of the row must
    // give.
    int pac = 0;
    int agro = 0;
    QStringList columnas;
    for (const CampoImporteUnitario& c : CamposImportes()) {
        (c.pagina == PaginaImportes::PAC ? pac : agro)++;
        columnas << QLatin1String(c.columna);
    }
    EXPECT_EQ(pac, 20);
    EXPECT_EQ(agro, 19);
    EXPECT_TRUE(columnas.contains(QStringLiteral("FIMPOVEJA")));
    EXPECT_TRUE(columnas.contains(QStringLiteral("FIMPCABRA")));
    // removeDuplicates answers how many entries it took out, so 0 means that no two fields are
    // stored in the same column. Two fields on one column would overwrite each other in a save.
    EXPECT_EQ(columnas.removeDuplicates(), 0);
    // The official amounts are keyed by the field's name, txtImpOveja, and not by its column,
    // FIMPOVEJA: the same keys as in the values read and in the texts saved.
    const QHash<QString, double> oficialesPac = ImportesOficiales(PaginaImportes::PAC);
    EXPECT_EQ(oficialesPac.size(), 20);
    EXPECT_DOUBLE_EQ(oficialesPac.value(QStringLiteral("txtImpOveja")), 10.5);
    EXPECT_DOUBLE_EQ(oficialesPac.value(QStringLiteral("txtImpCabra")), 8.4);
    EXPECT_EQ(ImportesOficiales(PaginaImportes::Agroambientales).size(), 19);
    EXPECT_DOUBLE_EQ(ImportesOficiales(PaginaImportes::Agroambientales).value(QStringLiteral("txtImpMed13")), 350);

    // Thousands take a dot, decimals a comma, and there are two decimals whatever the value:
    // 1234567.891 loses its third one and reads 1.234.567,89, and zero is written out as 0,00
    // instead of being left blank.
    const struct {
        double importe;
        const char* texto;
    } casos[] = {{1400, "1.400,00"}, {0.5, "0,50"}, {1234567.891, "1.234.567,89"}, {0, "0,00"}};
    for (const auto& c : casos) EXPECT_EQ(TextoImporte(c.importe), QLatin1String(c.texto)) << c.texto;
}

TEST_F(ImportesTest, TheRowIsReadAndSavedWithTheSheepAmountsAndItsNewStamp)
{
    // The result of LeeImportes tells whether the read worked, and hay whether there was a row;
    // both must hold before the values mean anything.
    ImportesUnitarios leidos;
    bool hay = false;
    ASSERT_TRUE(LeeImportes(*datos, prompter, leidos, hay));
    ASSERT_TRUE(hay);
    EXPECT_DOUBLE_EQ(leidos.valores.value(QStringLiteral("txtImpAlgodo")), 1400);
    EXPECT_DOUBLE_EQ(leidos.valores.value(QStringLiteral("txtImpOveja")), 10.5);
    EXPECT_EQ(leidos.valores.size(), 39);

    QHash<QString, QString> textos = textosImportes(leidos);
    // The texts are typed the Spanish way: "12,5" is stored as 12.5, and in "1.009,456" the dot
    // separates thousands and the comma decimals, which gives 1009.456, stored rounded to two
    // decimals as 1009.46.
    textos[QStringLiteral("txtImpCereal")] = QStringLiteral("12,5");
    textos[QStringLiteral("txtImpOveja")] = QStringLiteral("11,25");
    textos[QStringLiteral("txtImpCabra")] = QStringLiteral("1.009,456");
    // GuardaImportes replaces the stamp it is given, so it works on a copy; leidos keeps the one
    // that was read, to compare with afterwards.
    QVariant sello = leidos.sello;
    ASSERT_TRUE(GuardaImportes(*datos, prompter, textos, sello));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // Joining the columns in one text checks them in a single comparison. FIMPALGODO was not
    // edited and must come back as it was, 1400, and Usuario must be the user of the connection
    // that saved.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FIMPCEREAL || '|' || FIMPOVEJA || '|' || FIMPCABRA || '|' || "
                                      "FIMPALGODO || '|' || Usuario FROM M00IAG"))
                  .toString(),
              QStringLiteral("12.5|11.25|1009.46|1400.0|0001"));
    EXPECT_NE(sello, leidos.sello);
    // The stamp handed back is the very one in the row. Were it any other, the window's next save
    // would be refused as if somebody else had changed the amounts.
    EXPECT_EQ(sello, t.scalar(QStringLiteral("SELECT Fecha_Modificacion FROM M00IAG")));
    // The stamp the save left lets the next save through.
    textos[QStringLiteral("txtImpCereal")] = QStringLiteral("13");
    // Saves again with no read in between, which works only because sello was renewed by the first
    // save.
    ASSERT_TRUE(GuardaImportes(*datos, prompter, textos, sello));
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FIMPCEREAL FROM M00IAG")).toDouble(), 13);
}

// A refused save has to leave the row untouched as a whole, and the caller's stamp too. Two causes
// are tried: a stamp that has gone stale, and a text that cannot be read as a number.
TEST_F(ImportesTest, ASaveOverAnotherWorkstationsChangeOrWithATextThatIsNoNumberWritesNothing)
{
    ImportesUnitarios leidos;
    bool hay = false;
    // This read must come before the other workstation's save: it is what makes the stamp in
    // leidos the old one.
    ASSERT_TRUE(LeeImportes(*datos, prompter, leidos, hay));

    // Another workstation saves the amounts first.
    FakePrompter otro;
    // The second workstation has its own connection and its own prompter, so that errors shown
    // there are not mixed with those counted in prompter.errors for the first.
    std::unique_ptr<cClaseDatosADO> puesto2 = conecta(otro);
    puesto2->Usuario(QStringLiteral("0002"));
    ImportesUnitarios suyos;
    ASSERT_TRUE(LeeImportes(*puesto2, otro, suyos, hay));
    QHash<QString, QString> textosSuyos = textosImportes(suyos);
    textosSuyos[QStringLiteral("txtImpVaca")] = QStringLiteral("250");
    // This save moves the row's stamp on and leaves FIMPVACA at 250, the value that must outlive
    // everything tried below.
    ASSERT_TRUE(GuardaImportes(*puesto2, otro, textosSuyos, suyos.sello));

    QHash<QString, QString> textos = textosImportes(leidos);
    textos[QStringLiteral("txtImpVaca")] = QStringLiteral("300");
    QVariant sello = leidos.sello;
    // The stamp in sello is the one from before the other save, so the 300 is refused with
    // RowChanged. The stamp stays the old one: a renewed one would let a second try overwrite the
    // 250 without anyone having seen it.
    EXPECT_FALSE(GuardaImportes(*datos, prompter, textos, sello));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(prompter.errors[0].module, kVentanaImportes);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Guardar"));
    EXPECT_EQ(sello, leidos.sello);
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FIMPVACA FROM M00IAG")).toDouble(), 250);

    // The current stamp is read from the row so that the saves below cannot be refused for being
    // stale; the bad text is then the only reason left.
    const QString selloActual = t.scalar(QStringLiteral("SELECT Fecha_Modificacion FROM M00IAG")).toString();
    // An empty text is refused as well, not taken as zero; so are a number with two commas and
    // plain letters.
    for (const char* malo : {"", "12,3,4", "abc"}) {
        prompter.errors.clear();
        QHash<QString, QString> otros = textosImportes(suyos);
        otros[QStringLiteral("txtImpMed11")] = QString::fromUtf8(malo);
        // A good new value goes along with the bad one. If fields were written as they were
        // converted, 999 could reach the row before txtImpMed11 failed; finding 250 afterwards
        // shows that nothing was written.
        otros[QStringLiteral("txtImpVaca")] = QStringLiteral("999");
        // GuardaImportes takes the stamp by reference, so each turn starts from its own copy of
        // the current one.
        QVariant s = selloActual;
        EXPECT_FALSE(GuardaImportes(*datos, prompter, otros, s)) << malo;
        ASSERT_EQ(prompter.errors.size(), 1) << malo;
        EXPECT_EQ(prompter.errors[0].number, 13);
        // The message names the field by its caption, "Medida 11", and not by its control,
        // txtImpMed11, so that the clerk knows which box to correct.
        EXPECT_EQ(prompter.errors[0].description, QStringLiteral("No coinciden los tipos: Medida 11"));
        EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FIMPVACA FROM M00IAG")).toDouble(), 250) << malo;
    }
}

TEST_F(ImportesTest, WithoutTheRowNothingIsShownAndASaveFails)
{
    t.exec(QStringLiteral("DELETE FROM M00IAG"));
    ImportesUnitarios leidos;
    // It starts as true so that the false expected below can only have been set by LeeImportes.
    bool hay = true;
    // A missing row is not an error of the read: it answers true, shows nothing, and tells of the
    // absence through hay.
    EXPECT_TRUE(LeeImportes(*datos, prompter, leidos, hay));
    EXPECT_FALSE(hay);
    EXPECT_TRUE(prompter.errors.isEmpty());
    QHash<QString, QString> textos;
    // Every field gets a valid number, which leaves the missing row as the only thing that can
    // make the save fail.
    for (const CampoImporteUnitario& c : CamposImportes()) textos.insert(QLatin1String(c.campo), QStringLiteral("1"));
    QVariant sello;
    EXPECT_FALSE(GuardaImportes(*datos, prompter, textos, sello));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowGone);
    // The save updates and never inserts: with no row there it reports RowGone, and the table
    // stays empty.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00IAG")).toInt(), 0);
}

// ---- Browsers

using FicherosMaestrosTest = Oficina;

TEST_F(FicherosMaestrosTest, EachBrowsersQueryGivesItsColumnsAndItsSearchOffersItsKey)
{
    // A browser added to FicherosMaestros needs its command in the list below too, or its queries
    // go unchecked; this count is the reminder.
    ASSERT_EQ(FicherosMaestros().size(), 6u);
    for (const char* comando :
         {"ID_Comarcas", "ID_Municipios", "ID_Cultivos", "ID_Variedades", "ID_Razas", "ID_Bancos"}) {
        const FicheroMaestro* m = FicheroMaestroDe(QLatin1String(comando));
        ASSERT_TRUE(m) << comando;
        Error e;
        // consulta is a name that EjecutaQuery looks up, while busqueda, further down, is the text
        // of a query and goes to LeerLista as it is.
        const RowList filas = datos->EjecutaQuery(QLatin1String(m->consulta), e);
        ASSERT_FALSE(e) << comando << e.description.toStdString();
        EXPECT_GT(filas.rowCount(), 0) << comando;
        // The grid matches its columns to the query's by position, so number, names and order must
        // all agree; a column moved in the query alone would put its values under another heading.
        EXPECT_EQ(filas.columnCount(), int(m->columnas.size())) << comando;
        for (int c = 0; c < filas.columnCount(); ++c)
            EXPECT_EQ(filas.columnName(c), QString::fromUtf8(m->columnas[size_t(c)].clave)) << comando << c;

        // The key of a search is put together from columns of its result, found by their alias. A
        // key column missing from the query's aliases would leave the browser unable to find the
        // row that was chosen.
        const QStringList alias = Busqueda::alias(QString::fromUtf8(m->busqueda));
        for (const char* clave : m->claveBusqueda) EXPECT_TRUE(alias.contains(QString::fromUtf8(clave))) << comando;
        const RowList busqueda = datos->LeerLista(QString::fromUtf8(m->busqueda), e);
        ASSERT_FALSE(e) << comando << e.description.toStdString();
        EXPECT_GT(busqueda.rowCount(), 0) << comando;
    }
    // The unit amounts have a window of their own and are no browser, so their command finds
    // nothing and the answer is a null pointer.
    EXPECT_EQ(FicheroMaestroDe(QStringLiteral("ID_Importes")), nullptr);
}

TEST_F(FicherosMaestrosTest, TheBrowsersListEveryMunicipalityOnceAndLeaveTheEmptyVarietyOut)
{
    // The row count must equal the table's: a join that finds no partner for a municipality would
    // drop it, and one that finds two would list it twice.
    Error e;
    const RowList municipios = datos->EjecutaQuery(QStringLiteral("[Mantenimiento de municipios]"), e);
    EXPECT_EQ(municipios.rowCount(), t.scalar(QStringLiteral("SELECT count(*) FROM M00MUN")).toInt());
    const RowList variedades = datos->EjecutaQuery(QStringLiteral("[Mantenimiento de Variedades]"), e);
    EXPECT_EQ(variedades.rowCount(),
              t.scalar(QStringLiteral("SELECT count(*) FROM M00VAR WHERE FVARCODIGO <> '...'")).toInt());
}

TEST_F(FicherosMaestrosTest, ASearchKeyFindsTheFirstRowHoldingIt)
{
    // RowArray is indexed by column first and row second: filas[1][fila] is the second column of
    // the row found.
    Funciones::RowArray filas;
    QString consulta = QStringLiteral("[Mantenimiento de Razas]");
    ASSERT_FALSE(Funciones::CargaDatosArray(*datos, consulta, filas));
    const FicheroMaestro& razas = *FicheroMaestroDe(QStringLiteral("ID_Razas"));
    Busqueda::Resultado r;
    r.add(QStringLiteral("Código"), QStringLiteral("002"));
    r.add(QStringLiteral("Raza"), QStringLiteral("LACHA DE BRUNEDA"));
    // Only the code enters the key of a breed. The name chosen in the search, LACHA DE BRUNEDA, is
    // lost here, which is why the row found next can be another breed with the same code.
    EXPECT_EQ(ClaveBusqueda(razas, r), QStringLiteral("002"));
    // "002" is a bovine and an ovine breed: the first row of the grid holds it.
    const int fila = FilaDeClave(filas, QStringLiteral("002"));
    // Rows count from 0, so this is the second one of the grid.
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(filas[1][fila].toString(), QStringLiteral("PARDA DE LA SIERRA"));

    consulta = QStringLiteral("[Mantenimiento de Variedades]");
    ASSERT_FALSE(Funciones::CargaDatosArray(*datos, consulta, filas));
    const FicheroMaestro& variedades = *FicheroMaestroDe(QStringLiteral("ID_Variedades"));
    Busqueda::Resultado v;
    // A variety is known by its crop and its own code together; both parts go into the key, and
    // the third column of the row found holds its name.
    v.add(QStringLiteral("Código cultivo"), QStringLiteral("081"));
    v.add(QStringLiteral("Código variedad"), QStringLiteral("198"));
    EXPECT_EQ(filas[2][FilaDeClave(filas, ClaveBusqueda(variedades, v))].toString(), QStringLiteral("AMAZONIA"));
    // The variety "..." can be picked in a search but is not in the grid, so its key finds no row
    // and gives -1. A search that was closed without a choice, with an empty result, ends the same
    // way.
    Busqueda::Resultado vacia;
    vacia.add(QStringLiteral("Código cultivo"), QStringLiteral("001"));
    vacia.add(QStringLiteral("Código variedad"), QStringLiteral("..."));
    EXPECT_EQ(FilaDeClave(filas, ClaveBusqueda(variedades, vacia)), -1);
    EXPECT_EQ(FilaDeClave(filas, ClaveBusqueda(variedades, Busqueda::Resultado())), -1);
}

// ---- Listings

// The values a control of the listing printed, page after page.
QStringList impreso(const ReportDocument& doc, const QString& control)
{
    QStringList out;
    // The colon and blank belong to the prefix so that a control whose name merely begins like
    // this one is not taken for it. From "txtCodigo: 0301" the value kept is "0301".
    const QString prefijo = control + QStringLiteral(": ");
    for (const QString& linea : ReportExport::dump(doc).split(QLatin1Char('\n'))) {
        // Trimming takes off the indentation of the dump, and also the blank after the colon when
        // there is no value; such a line no longer has the prefix, so a control printed empty adds
        // nothing to the list.
        const QString l = linea.trimmed();
        if (l.startsWith(prefijo)) out << l.mid(prefijo.size());
    }
    return out;
}

ReportDocument listado(cClaseDatosADO& datos, ListadoMaestro l, const QString& desde = {}, const QString& hasta = {},
                       const QString& condiciones = {})
{
    // Bounds and conditions left out arrive as empty strings, which is how the listings without a
    // range are run, and the others when their whole table is wanted.
    return CreaListado(l, datos, desde, hasta, condiciones)->run();
}

using ListadosMaestrosTest = Oficina;

TEST_F(ListadosMaestrosTest, EqualBoundsPrintTheSingleComarcaMunicipalityOrCropWithTheConditionsLine)
{
    const QString condiciones =
        CondicionesRango(QStringLiteral("LLANOS DE ALTAVERA"), QStringLiteral("LLANOS DE ALTAVERA"));
    EXPECT_EQ(condiciones, QStringLiteral("Desde LLANOS DE ALTAVERA hasta LLANOS DE ALTAVERA"));
    // Both bounds are inclusive: with the same code in both, its row is printed exactly once.
    ReportDocument doc =
        listado(*datos, ListadoMaestro::Comarcas, QStringLiteral("0301"), QStringLiteral("0301"), condiciones);
    EXPECT_EQ(impreso(doc, QStringLiteral("txtFCOMNOMBRE")), QStringList{QStringLiteral("LLANOS DE ALTAVERA")});
    EXPECT_EQ(impreso(doc, QStringLiteral("txtCodigo")), QStringList{QStringLiteral("0301")});
    EXPECT_EQ(impreso(doc, QStringLiteral("lblCondiciones")), QStringList{condiciones});
    EXPECT_EQ(impreso(doc, QStringLiteral("lblTitulo3")), QStringList{QStringLiteral("Listado de Comarcas")});

    // A municipality outside the less-favoured zones has no zone type: it prints, once.
    doc = listado(*datos, ListadoMaestro::Municipios, QStringLiteral("03001"), QStringLiteral("03001"));
    EXPECT_EQ(impreso(doc, QStringLiteral("txtFMUNNOMBRE")), QStringList{QStringLiteral("VILLANUEVA DE ALTAVERA")});
    EXPECT_EQ(impreso(doc, QStringLiteral("txtFPRVNOMBRE")), QStringList{QStringLiteral("ALTAVERA")});
    // Without a zone type the mark is not printed at all, so the list is empty and does not hold
    // an empty text.
    EXPECT_TRUE(impreso(doc, QStringLiteral("chkDesfavorecida")).isEmpty());
    // Two neighbouring codes show that the range takes in both its ends and prints in the order of
    // the codes; each control then gives one value per municipality, in that same order.
    doc = listado(*datos, ListadoMaestro::Municipios, QStringLiteral("03002"), QStringLiteral("03003"));
    EXPECT_EQ(impreso(doc, QStringLiteral("txtFMUNNOMBRE")),
              (QStringList{QStringLiteral("FUENTEALTA DE ALTAVERA"), QStringLiteral("CASTRILLO DE ALTAVERA")}));
    EXPECT_EQ(impreso(doc, QStringLiteral("chkDesfavorecida")),
              (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    EXPECT_EQ(impreso(doc, QStringLiteral("txtTipo zona IC")),
              (QStringList{QStringLiteral("ZONA DISTINTA DE LA DE MONTAÑA"), QStringLiteral("ZONA DE MONTAÑA")}));
    EXPECT_EQ(impreso(doc, QStringLiteral("txtPluviometria")),
              (QStringList{QStringLiteral("380,0"), QStringLiteral("650,0")}));

    doc = listado(*datos, ListadoMaestro::Variedades, QStringLiteral("082"), QStringLiteral("082"));
    EXPECT_EQ(impreso(doc, QStringLiteral("txtCodProducto")), QStringList{QStringLiteral("082")});
    // The number of varieties is printed once for the crop and not once per variety; crop 082 has
    // a single one.
    EXPECT_EQ(impreso(doc, QStringLiteral("txtVariedades")), QStringList{QStringLiteral("1")});
}

TEST_F(ListadosMaestrosTest, TheVarietyCountStartsAgainForEveryCropAndCropsWithoutVarietiesPrintNothing)
{
    ReportDocument doc = listado(*datos, ListadoMaestro::Variedades, QStringLiteral("080"), QStringLiteral("082"));
    EXPECT_EQ(impreso(doc, QStringLiteral("txtCodProducto")),
              (QStringList{QStringLiteral("080"), QStringLiteral("081"), QStringLiteral("082")}));
    QStringList cuentas;
    // The counts expected come from the table, without the "..." entries. Crop 082 alone prints 1,
    // so a counter carried over from 080 and 081 would show here as a larger number.
    for (const char* cultivo : {"080", "081", "082"})
        cuentas << t.scalar(QStringLiteral("SELECT count(*) FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO <> '...'"),
                            {QLatin1String(cultivo)})
                       .toString();
    EXPECT_EQ(impreso(doc, QStringLiteral("txtVariedades")), cuentas);
    EXPECT_FALSE(impreso(doc, QStringLiteral("txtFVARCODIGO")).contains(QStringLiteral("...")));

    // These crops have no variety other than "...", so neither a detail line nor the crop's own
    // heading may appear.
    doc = listado(*datos, ListadoMaestro::Variedades, QStringLiteral("001"), QStringLiteral("002"));
    EXPECT_TRUE(impreso(doc, QStringLiteral("txtFVARCODIGO")).isEmpty());
    EXPECT_TRUE(impreso(doc, QStringLiteral("txtCodProducto")).isEmpty());
}

TEST_F(ListadosMaestrosTest, TheWholeListingsPrintEveryRowUnderTheirTitles)
{
    const struct {
        ListadoMaestro listado;
        const char* titulo3;
        const char* tabla;
        const char* campo;
        const char* valor;
    } casos[] = {
        {ListadoMaestro::Bancos, "Listado de Entidades Bancarias", "M00BAN", "txtFBANNOMBRE",
         "CAJA RURAL DE MERIDANIA"},
        {ListadoMaestro::Productos, "Listado de Cultivos", "M00PRD", "txtGrupo", "CEREALES"},
        {ListadoMaestro::Productos, "Listado de Cultivos", "M00PRD", "txtCódigo", "999"},
        {ListadoMaestro::Razas, "Listado de Razas", "M00RAZ", "txtEspecie", "OVINO"},
    };
    for (const auto& c : casos) {
        const ReportDocument doc = listado(*datos, c.listado);
        EXPECT_EQ(impreso(doc, QStringLiteral("lblTitulo3")).value(0), QString::fromUtf8(c.titulo3));
        const QStringList valores = impreso(doc, QString::fromUtf8(c.campo));
        // The control chosen in each case sits on the detail line, so it prints once per record
        // and its number of values can be compared with the rows of the table.
        EXPECT_EQ(valores.size(), t.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(c.tabla)).toInt())
            << c.titulo3;
        EXPECT_TRUE(valores.contains(QString::fromUtf8(c.valor))) << c.titulo3;
        // value(0) gives an empty string when the list has no entries, so this holds whether the
        // conditions line is missing or printed blank.
        EXPECT_TRUE(impreso(doc, QStringLiteral("lblCondiciones")).value(0).isEmpty());
    }
}

TEST_F(ListadosMaestrosTest, TheSixListingsRenderToPdf)
{
    const struct {
        ListadoMaestro listado;
        const char* desde;
        const char* hasta;
        const char* nombre;
        const char* esperado;
    } casos[] = {
        {ListadoMaestro::Comarcas, "0301", "5002", "rptComarcas", "SIERRA DE ZARCEDA"},
        {ListadoMaestro::Municipios, "03001", "09003", "rptMunicipios", "Tipo de zona desfavorecida"},
        {ListadoMaestro::Variedades, "003", "083", "rptVariedadProducto", "Variedades:"},
        {ListadoMaestro::Bancos, "", "", "rptBancos", "Nombre de la Entidad Bancaria"},
        {ListadoMaestro::Productos, "", "", "rptProductos", "Grupo de Cultivo"},
        {ListadoMaestro::Razas, "", "", "rptRazas", "CERDO NEGRO DE TORMIANA"},
    };
    for (const auto& c : casos) {
        // A conditions line is passed only when the case has a lower bound; *c.desde looks at the
        // first character, which is the terminator in an empty text.
        const QString texto = TextoPdf(listado(*datos, c.listado, QLatin1String(c.desde), QLatin1String(c.hasta),
                                               *c.desde ? QStringLiteral("Desde A hasta B") : QString()),
                                       QLatin1String(c.nombre));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.esperado))) << c.nombre;
        // The blanks are matched with \s+ because text taken from a PDF need not keep their
        // number. Only the first digit of the page total is asked for, so the pattern holds for a
        // listing of any length.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Página:\\s+1\\s+de\\s+\\d")))) << c.nombre;
    }
}

TEST(RangosMaestrosTest, BoundsCompareAsTextAndOnlyThreeListingsTakeARange)
{
    // Equal bounds are in order. The comparison is of texts, which agrees with the numeric order
    // as long as the codes have the same length and are padded with zeros, as "0302" and "0901"
    // are.
    EXPECT_TRUE(RangoEnOrden(QStringLiteral("0301"), QStringLiteral("0301")));
    EXPECT_TRUE(RangoEnOrden(QStringLiteral("0302"), QStringLiteral("0901")));
    EXPECT_FALSE(RangoEnOrden(QStringLiteral("0901"), QStringLiteral("0302")));
    EXPECT_TRUE(RangoDe(ListadoMaestro::Comarcas));
    EXPECT_TRUE(RangoDe(ListadoMaestro::Municipios));
    EXPECT_TRUE(RangoDe(ListadoMaestro::Variedades));
    EXPECT_FALSE(RangoDe(ListadoMaestro::Bancos));
    EXPECT_FALSE(RangoDe(ListadoMaestro::Productos));
    EXPECT_FALSE(RangoDe(ListadoMaestro::Razas));
    EXPECT_EQ(TituloListado(ListadoMaestro::Variedades), QStringLiteral("Listado de Variedades por Cultivo"));
}

}  // namespace
