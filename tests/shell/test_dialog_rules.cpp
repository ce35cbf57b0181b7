// Rules of the shared dialogs and form helpers that need no window.
#include <QSettings>
#include <gtest/gtest.h>

#include "shell/db/busqueda.h"
#include "shell/session/form_settings.h"
#include "shell/text/funciones_formularios.h"
#include "shell/db/funciones_matrices.h"
#include "shell/text/help_texts.h"
#include "support/test_db.h"

namespace {
// Narrow literals are decoded as UTF-8, so accented names such as "Nº de solicitudes" compare
// correctly with the code's QString results. An empty list, texts({}), stands for "no rows".
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list) out << QString::fromUtf8(s);
    return out;
}
}  // namespace

TEST(HelpTexts, TableHoldsTheNumbersInUse)
{
    // Pins the size of the table, so adding or removing an entry means changing this number too.
    // The numbers are keys and not positions: 9181 is present although there are only 709 entries.
    EXPECT_EQ(HelpTexts::count(), 709);
    EXPECT_EQ(HelpTexts::text(101), QStringLiteral("Introduzca el CIF/NIF del solicitante"));
    EXPECT_EQ(HelpTexts::text(401), QStringLiteral("Introduzca el nº de crotal del animal"));
    EXPECT_EQ(HelpTexts::text(827), QStringLiteral("Superficie libre que resta en la parcela"));
    EXPECT_TRUE(HelpTexts::contains(9181));
    EXPECT_FALSE(HelpTexts::contains(118));  // a gap of the table
    // A number without an entry gives an empty text instead of failing.
    EXPECT_TRUE(HelpTexts::text(118).isEmpty());
}

// Groups and sort levels are saved twice, the second time with fewer levels. The second save has
// to remove the level left over from the first, or the old grouping would come back when the grid
// is next opened.
TEST(FormSettings, GridLayoutRoundTripDeletesUnusedLevels)
{
    const QString grid = QStringLiteral("jgrPruebaLayout");
    FormSettings::saveColumnPositions(grid, {2, 1, 3});
    // Columns count from 1 when saving and from 0 in the loaded lists, so column 3 comes back as
    // widths[2]. Columns 1 and 2 get no width here, which is why widths[0] must be an empty
    // optional and not 0.
    FormSettings::saveColumnWidth(grid, 3, 2400);
    FormSettings::saveGroups(grid, {3, 1});
    // Each pair is a column and its order. Level 1 is {2, -1} and level 2 is {1, 1}; the later
    // save keeps only level 1.
    FormSettings::saveSort(grid, {{2, -1}, {1, 1}});
    FormSettings::saveGroups(grid, {3});
    FormSettings::saveSort(grid, {{2, -1}});

    const FormSettings::GridLayout layout = FormSettings::gridLayout(grid, 3);
    EXPECT_EQ(layout.positions[0], 2);
    EXPECT_EQ(layout.positions[1], 1);
    EXPECT_FALSE(layout.widths[0].has_value());
    EXPECT_EQ(layout.widths[2], 2400);
    EXPECT_EQ(layout.groups, QList<int>({3}));
    // Stops the test here if the list is empty, because sort[0] is read next.
    ASSERT_EQ(layout.sort.size(), 1);
    EXPECT_EQ(layout.sort[0].column, 2);
    EXPECT_EQ(layout.sort[0].order, -1);
    // Reads the stored keys directly, since a leftover level could sit in the settings without
    // showing in the loaded layout. Levels are numbered from 1 under the grid's name, as in
    // jgrPruebaLayout/Grupo1.
    QSettings s;
    EXPECT_FALSE(s.contains(QStringLiteral("jgrPruebaLayout/Grupo2")));
    EXPECT_FALSE(s.contains(QStringLiteral("jgrPruebaLayout/ColSort2")));
    EXPECT_EQ(s.value(QStringLiteral("jgrPruebaLayout/Grupo1")).toString(), QStringLiteral("3"));
}

TEST(FormSettings, WindowPositionDefaultsAndNamesThatAreNoSection)
{
    // The values run left, top, width, height. A window that was never saved gets these defaults
    // back unchanged.
    const FormSettings::WindowPosition defaults{100, 200, 3000, 4000};
    const auto unsaved = FormSettings::position(QStringLiteral("frmNuncaGuardada"), defaults);
    EXPECT_EQ(unsaved.left, 100);
    EXPECT_EQ(unsaved.height, 4000);
    FormSettings::savePosition(QStringLiteral("frmGuardada"), {-15000, 30, 6000, 4500});
    const auto saved = FormSettings::position(QStringLiteral("frmGuardada"), defaults);
    EXPECT_EQ(saved.left, -15000);  // off the screen: kept as it is
    EXPECT_EQ(saved.width, 6000);
    // A form name containing a path must not end up writing its position into the General section.
    FormSettings::savePosition(QStringLiteral("../General"), {1, 2, 3, 4});
    EXPECT_FALSE(QSettings().contains(QStringLiteral("General/Left")));
}

TEST(Matrices, SearchesInListsAndTables)
{
    using Funciones::BuscarEnMatrizDoble;
    using Funciones::BuscarEnMatrizSimple;
    // Lists may mix texts and numbers. The result is a position counted from 0, with -1 for not
    // found.
    EXPECT_EQ(BuscarEnMatrizSimple({QStringLiteral("a"), 3, QStringLiteral("b")}, 3), 1);
    EXPECT_EQ(BuscarEnMatrizSimple({QStringLiteral("a"), 3}, QStringLiteral("c")), -1);

    // Field by row, as the loaders give it.
    const Funciones::RowArray table{{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X")},
                                    {1, 3, 3},
                                    {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")}};
    EXPECT_EQ(BuscarEnMatrizDoble(Funciones::RowArray(), QStringLiteral("X")), -1);
    // With several values, the first is looked up in the first field, the second in the second,
    // and all must match in the same row. X is in rows 0 and 2, and 3 is in rows 1 and 2, so only
    // row 2 fits.
    EXPECT_EQ(BuscarEnMatrizDoble(table, QVariantList{QStringLiteral("X"), 3}), 2);
    // The text "3" also finds the number 3, so a key typed in a form matches a numeric column.
    EXPECT_EQ(BuscarEnMatrizDoble(table, QVariantList{QStringLiteral("X"), QStringLiteral("3")}), 2);
    EXPECT_EQ(BuscarEnMatrizDoble(table, QStringLiteral("Y")), 1);
    // The column argument counts from 1 while the returned row counts from 0: "r" is in column 3,
    // row 2.
    EXPECT_EQ(BuscarEnMatrizDoble(table, QStringLiteral("r"), 3), 2);  // only that column
    EXPECT_EQ(BuscarEnMatrizDoble(table, QVariantList{QStringLiteral("Z"), 3}), -1);

    // This type is laid out row by field, the opposite of the table above, so each inner list is a
    // whole record.
    const Funciones::FilasTabla rows{{QStringLiteral("X"), 1}, {QStringLiteral("X"), 3}};
    EXPECT_EQ(BuscarEnMatrizDoble(rows, {QStringLiteral("X"), 3}), 1);
    EXPECT_EQ(BuscarEnMatrizDoble(Funciones::FilasTabla(), {QStringLiteral("X")}), -1);
}

TEST(FormRules, RequiredFieldLabelsAndStatusBarTexts)
{
    using namespace Funciones;
    // The label is the part of the Tag before the first bar, without its colon.
    EXPECT_EQ(EtiquetaCampo(QStringLiteral("Municipio:|M00MUN|FMUNCODPRV,FMUNCODMUN|lblMunNombre"), false),
              QStringLiteral("Municipio"));
    EXPECT_EQ(EtiquetaCampo(QStringLiteral("Sexo:"), true), QStringLiteral("Sexo"));
    EXPECT_EQ(MensajeCampoObligatorio(QStringLiteral("Municipio")),
              QStringLiteral("El campo Municipio es obligatorio. Debe rellenarlo"));
    // Without a label the message falls back to a general one instead of leaving a hole in the
    // sentence.
    EXPECT_EQ(MensajeCampoObligatorio(QString()), QStringLiteral("Debe seleccionar un valor"));

    // Only the first bar separates: what precedes it is dropped, and later bars stay in the text.
    // A space is put in front, and an empty text shows " Preparado".
    EXPECT_EQ(TextoBarraEstado(QStringLiteral("Guardando|Guardado en disco|x")),
              QStringLiteral(" Guardado en disco|x"));
    EXPECT_EQ(TextoBarraEstado(QStringLiteral("12 registros")), QStringLiteral(" 12 registros"));
    EXPECT_EQ(TextoBarraEstado(QString()), QStringLiteral(" Preparado"));
}

TEST(FormRules, CodeFieldLookUpFromItsTag)
{
    using namespace Funciones;
    EXPECT_EQ(RellenaCerosTexto(QStringLiteral("7"), 3), QStringLiteral("007"));
    // A number longer than the width is brought down to it, while an empty code stays empty and
    // does not become "000".
    EXPECT_EQ(RellenaCerosTexto(QStringLiteral("0012"), 3), QStringLiteral("012"));
    EXPECT_EQ(RellenaCerosTexto(QString(), 3), QString());
    EXPECT_EQ(RellenaCerosTexto(QStringLiteral("ZD"), 3), QStringLiteral("ZD"));  // not a number: as it stands
    // The sibling's name joins the form prefix of the current control, "txtSol", to the key field
    // without its table prefix: FMUNCODPRV gives CODPRV.
    EXPECT_EQ(ControlClave(QStringLiteral("txtSolCodMun"), QStringLiteral("FMUNCODPRV")),
              QStringLiteral("txtSolCODPRV"));
    EXPECT_EQ(ColumnaDescripcion(QStringLiteral("lblMunNombre")), QStringLiteral("fMunNombre"));

    // Records which controls are consulted, so the test can check that only the other key fields
    // are read from the form.
    QStringList asked;
    const auto sibling = [&](const QString& name) {
        asked << name;
        return QStringLiteral("03");
    };
    // The Tag holds label, table, key fields and description label, separated by bars. The last
    // key field takes the code passed in, "005"; the earlier ones come from sibling controls, here
    // "03". Values must follow the order of the placeholders in the condition.
    const auto q = PreparaConsultaCodigo(QStringLiteral("Municipio:|M00MUN|FMUNCODPRV,FMUNCODMUN|lblMunNombre"),
                                         QStringLiteral("txtSolCodMun"), QStringLiteral("005"), sibling);
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->tabla, QStringLiteral("M00MUN"));
    EXPECT_EQ(q->condicion, QStringLiteral("FMUNCODPRV=? And FMUNCODMUN=?"));
    EXPECT_EQ(q->valores, QVariantList({QStringLiteral("03"), QStringLiteral("005")}));
    EXPECT_EQ(q->etiquetaDescripcion, QStringLiteral("lblMunNombre"));
    EXPECT_EQ(asked, QStringList({QStringLiteral("txtSolCODPRV")}));

    // A Tag with only a label means there is nothing to look up, so no query is returned. A
    // malformed Tag differs: it returns a query whose table is empty.
    EXPECT_FALSE(PreparaConsultaCodigo(QStringLiteral("Nombre:"), QStringLiteral("txtA"), QString(), sibling));
    // A Tag without its key part fails; so does one naming something that is not a plain name.
    EXPECT_TRUE(PreparaConsultaCodigo(QStringLiteral("Cultivo:|M00PRD"), QStringLiteral("txtA"), QString(), sibling)
                    ->tabla.isEmpty());
    // Table and field names become part of the SQL text, where they cannot be bound like values,
    // so they have to be plain names.
    EXPECT_TRUE(PreparaConsultaCodigo(QStringLiteral("C:|M00PRD; DROP TABLE D00SOL|FPRDCODIGO|lblPrdNombre"),
                                      QStringLiteral("txtA"), QString(), sibling)
                    ->tabla.isEmpty());
}

TEST(FormRules, LookUpListFilters)
{
    const QVariantList names{QStringLiteral("ALTAVERA"), QStringLiteral("bruneda"), QStringLiteral("CORVALES"),
                             QStringLiteral("ÑORA"),     QStringLiteral("MIRANTE"), QStringLiteral("1ª SECCIÓN"),
                             QStringLiteral("D'ORS")};
    // Each character is an accepted initial, whatever its case, so "abc" takes "bruneda" too. The
    // result holds row positions, not names.
    EXPECT_EQ(Funciones::FilasPorIniciales(names, QStringLiteral("abc")), QList<int>({0, 1, 2}));
    // Ñ is a letter of its own and matches only because ñ is in the set.
    EXPECT_EQ(Funciones::FilasPorIniciales(names, QStringLiteral("mnñ")), QList<int>({3, 4}));
    EXPECT_EQ(Funciones::FilasPorIniciales(names, QStringLiteral("123")), QList<int>({5}));
    EXPECT_EQ(Funciones::FilasQueContienen(names, QStringLiteral("'o")), QList<int>({6}));
    EXPECT_EQ(Funciones::FilasQueContienen(names, QStringLiteral("ver")), QList<int>({0}));
}

TEST(SearchRules, FieldAliasesOfTheCallersQuery)
{
    // The commas and FROM inside the sub-select must neither split its column nor end the list.
    // Brackets are removed from the aliases.
    EXPECT_EQ(Busqueda::alias(QStringLiteral(
                  "SELECT D00SOL.FSOLCIFNIF AS [CIF/NIF], RTrim(RTrim([FSOLAPELL1]) || ' ' || RTrim([fsolnombre])) "
                  "AS Solicitante, (SELECT Count(D00DEC.FDECCIFNIF) FROM D00DEC where D00DEC.FDECCIFNIF="
                  "D00SOL.FSOLCIFNIF GROUP BY D00DEC.FDECCIFNIF) AS [Nº de solicitudes] From D00SOL, TABPARAMS0001")),
              texts({"CIF/NIF", "Solicitante", "Nº de solicitudes"}));
    // Without AS, the name is the last part of the qualified field, and DISTINCT is not taken as
    // part of it.
    EXPECT_EQ(
        Busqueda::alias(QStringLiteral("select distinct M00PRV.FPRVNOMBRE, [M00PRV].[FPRVCODPRV], Id from M00PRV")),
        texts({"FPRVNOMBRE", "FPRVCODPRV", "Id"}));
    EXPECT_EQ(Busqueda::alias(QStringLiteral("SELECT T.* FROM T")), texts({"*"}));
    // A field is offered only if the query returns it, ignoring case, and keeps the spelling of
    // the first list. Id is left out even when the query has it; "*" admits the rest.
    EXPECT_EQ(Busqueda::camposOfrecidos(texts({"Id", "CIF/NIF", "Otra"}), texts({"Id", "cif/nif"})),
              texts({"CIF/NIF"}));
    EXPECT_EQ(Busqueda::camposOfrecidos(texts({"Id", "A", "B"}), texts({"*"})), texts({"A", "B"}));
}

TEST(SearchRules, ConditionOfEachKindOfValue)
{
    using Busqueda::Tipo;
    struct Case {
        const char* value;
        Tipo type;
        const char* sql;
        QVariantList bound;
    };
    // The marks in «» take precedence over the column type, as the first two rows show. Numbers
    // accept a decimal comma, and text that is no number counts as 0. Dates are read day first and
    // searched as ISO text: 5/3/2013 becomes 2013-03-05. A type that cannot be searched gives an
    // empty condition.
    const Case cases[] = {
        {"«vacío»", Tipo::Numero, "b__.\"Col\" IS NULL", {}},
        {"«verdadero»", Tipo::Texto, "b__.\"Col\"=1", {}},
        {"«falso»", Tipo::Booleano, "b__.\"Col\"=0", {}},
        {"d'Ors", Tipo::Texto, "instr(upper(b__.\"Col\"), upper(?)) > 0", {QStringLiteral("d'Ors")}},
        {"5%_a\\b", Tipo::Texto, "instr(upper(b__.\"Col\"), upper(?)) > 0", {QStringLiteral("5%_a\\b")}},
        {"12,5", Tipo::Numero, "b__.\"Col\"=?", {12.5}},
        {"doce", Tipo::Numero, "b__.\"Col\"=?", {0.0}},
        {"5/3/2013", Tipo::Fecha, "instr(upper(b__.\"Col\"), upper(?)) > 0", {QStringLiteral("2013-03-05")}},
        {"Verdadero", Tipo::Booleano, "b__.\"Col\"=1", {}},
        {"x", Tipo::Otro, "", {}},
    };
    for (const Case& c : cases) {
        const auto cond = Busqueda::condicion(QStringLiteral("Col"), c.type, QString::fromUtf8(c.value));
        EXPECT_EQ(cond.sql, QString::fromUtf8(c.sql)) << c.value;
        EXPECT_EQ(cond.valores, c.bound) << c.value;
        EXPECT_FALSE(cond.aviso) << c.value;
    }
    // 31 February has the right shape but does not exist, so the result carries a warning for the
    // user.
    const auto bad = Busqueda::condicion(QStringLiteral("Col"), Tipo::Fecha, QStringLiteral("31/02/2013"));
    ASSERT_TRUE(bad.aviso);
    EXPECT_EQ(*bad.aviso,
              QStringLiteral("El texto introducido no puede convertirse a una expresión de fecha/hora válida"));
    // A column name with a double quote stays one identifier.
    EXPECT_EQ(Busqueda::condicion(QStringLiteral("A\"B"), Tipo::Texto, QStringLiteral("x")).sql,
              QStringLiteral("instr(upper(b__.\"A\"\"B\"), upper(?)) > 0"));
    // A value longer than any field is searched by its first characters.
    const auto longValue = Busqueda::condicion(QStringLiteral("Col"), Tipo::Texto, QString(100000, QLatin1Char('a')));
    EXPECT_EQ(longValue.valores, QVariantList{QString(255, QLatin1Char('a'))});
}

TEST(SearchRules, ColumnKinds)
{
    using Busqueda::Tipo;
    EXPECT_EQ(Busqueda::tipoColumna(QStringLiteral("TEXT")), Tipo::Texto);
    EXPECT_EQ(Busqueda::tipoColumna(QStringLiteral("INTEGER")), Tipo::Numero);
    EXPECT_EQ(Busqueda::tipoColumna(QStringLiteral("REAL")), Tipo::Numero);
    EXPECT_EQ(Busqueda::tipoColumna(QStringLiteral("NUMERIC")), Tipo::Numero);
    EXPECT_EQ(Busqueda::tipoColumna(QStringLiteral("DATE")), Tipo::Fecha);
    EXPECT_EQ(Busqueda::tipoColumna(QStringLiteral("BOOLEAN")), Tipo::Booleano);
    // With no declared type, as for a computed column, the sample value decides; a null sample
    // counts as text.
    EXPECT_EQ(Busqueda::tipoColumna(QString(), QVariant(qlonglong(3))), Tipo::Numero);
    EXPECT_EQ(Busqueda::tipoColumna(QString(), QVariant(QStringLiteral("a"))), Tipo::Texto);
    EXPECT_EQ(Busqueda::tipoColumna(QString(), QVariant()), Tipo::Texto);
}

// The condition applies to the caller's query as a whole: its WHERE, GROUP BY, ORDER BY and sub-selects stay valid.
TEST(SearchRules, QueryWrapsTheCallersText)
{
    TestDb t;
    // 6F is the counterpart of 5E: PULAXE would also match "_A" or "A%E" if those characters acted
    // as wildcards. 4D has a null name for the empty-value search.
    t.exec(QStringLiteral("INSERT INTO D00SOL (FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1) VALUES "
                          "('1A', 'ANA', 'ZAMORA'), ('2B', 'LUIS', 'D''ORS'), ('3C', 'EVA', 'ABAD'), "
                          "('4D', NULL, 'ORTIZ'), ('5E', 'PAU', 'PUL_A%E\\'), ('6F', 'PEPE', 'PULAXE')"));
    t.exec(QStringLiteral("INSERT INTO D00DEC (FDECCIFNIF, FDECCODSOL) VALUES ('1A', 1), ('1A', 2), ('3C', 1)"));
    // Runs the wrapped query and collects its first column, the CIF/NIF; 100 is SQLite's code for
    // a row being available. The checks are EXPECT because ASSERT cannot be used in a lambda that
    // returns a value.
    const auto rows = [&](const QString& source, const Busqueda::Condicion& c) {
        Error e;
        SqliteStatement st = t.db().prepare(Busqueda::consulta(source, c), &e);
        EXPECT_FALSE(e) << e.description.toStdString();
        EXPECT_FALSE(st.bindAll(c.valores));
        QStringList out;
        while (st.step() == 100) out << st.column(0).toString();
        return out;
    };
    // The closing semicolon matters: left inside the wrapping query it would be a syntax error.
    // The descending order lets the expected lists also check that the caller's sort survives, as
    // in ZAMORA, ORTIZ, D'ORS.
    const QString ordered = QStringLiteral(
        "SELECT D00SOL.FSOLCIFNIF AS [CIF/NIF], D00SOL.FSOLAPELL1 AS Apellido, D00SOL.FSOLNOMBRE AS Nombre, "
        "(SELECT Count(*) FROM D00DEC WHERE D00DEC.FDECCIFNIF = D00SOL.FSOLCIFNIF) AS Solicitudes "
        "FROM D00SOL WHERE D00SOL.FSOLCIFNIF <> '9Z' ORDER BY D00SOL.FSOLAPELL1 DESC;");
    using Busqueda::Tipo;
    EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Apellido"), Tipo::Texto, QStringLiteral("O"))),
              texts({"1A", "4D", "2B"}));
    EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Apellido"), Tipo::Texto, QStringLiteral("d'o"))),
              texts({"2B"}));
    EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Nombre"), Tipo::Texto, Busqueda::kVacio)),
              texts({"4D"}));
    // "%" and "_" are ordinary characters of the value, and a value of any length runs.
    for (const char* literal : {"_", "%", "\\", "_A", "A%E"}) {
        const auto c = Busqueda::condicion(QStringLiteral("Apellido"), Tipo::Texto, QString::fromUtf8(literal));
        EXPECT_EQ(rows(ordered, c), texts({"5E"})) << literal;
    }
    // 5E contains "_A" but not "A_", so nothing matches unless "_" is treated as a wildcard.
    EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Apellido"), Tipo::Texto, QStringLiteral("a_"))),
              texts({}));
    // The whole text is searched: a NUL character neither ends it nor matches every row.
    for (const QString& nulo : {QStringLiteral("\0NUL"), QStringLiteral("A\0B")})
        EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Apellido"), Tipo::Texto, nulo)), texts({}))
            << nulo.size();
    // Confirms that the literal really carries the NUL. Cut to "A", the search above would have
    // found several rows.
    EXPECT_EQ(QStringLiteral("A\0B").size(), 3);
    EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Apellido"), Tipo::Texto, QString(100000, u'O'))),
              texts({}));
    // Solicitudes exists only as an alias of a sub-select, so it can be filtered only from outside
    // the caller's query. 1A has two rows in D00DEC.
    EXPECT_EQ(rows(ordered, Busqueda::condicion(QStringLiteral("Solicitudes"), Tipo::Numero, QStringLiteral("2"))),
              texts({"1A"}));
    const QString grouped = QStringLiteral(
        "SELECT D00DEC.FDECCIFNIF AS [CIF/NIF], Count(*) AS Numero FROM D00DEC GROUP BY D00DEC.FDECCIFNIF");
    EXPECT_EQ(rows(grouped, Busqueda::condicion(QStringLiteral("CIF/NIF"), Tipo::Texto, QStringLiteral("3"))),
              texts({"3C"}));

    Error e;
    // An empty condition wraps the query without filtering it, which is enough to learn its
    // columns.
    const auto columns = Busqueda::columnasResultado(t.db(), Busqueda::consulta(ordered, {}), e);
    ASSERT_FALSE(e);
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(columns[0].nombre, QStringLiteral("CIF/NIF"));
    EXPECT_EQ(columns[0].tipoDeclarado, QStringLiteral("TEXT"));
    // SQLite reports a declared type for a plain table column, even under an alias, but none for
    // an expression such as this count. The kind then comes from the sample value.
    EXPECT_TRUE(columns[3].tipoDeclarado.isEmpty());
    EXPECT_EQ(Busqueda::tipoColumna(columns[3].tipoDeclarado, columns[3].muestra), Tipo::Numero);
}
