/*
 * Drives the grid rules of ReglasRejilla through a RowEditor, as a user typing into cells would. A
 * rules object is built on an editor, rows are loaded or a new line is opened, and cells are then
 * committed; the tests read back the dependent cells, the editable state and the messages kept by
 * prompter. The holdings come from SetUp, so the expected codes, places and types all go back to
 * those four rows. The last test needs no editor and reads stored lines straight from the
 * database.
 */
#include <gtest/gtest.h>

#include "livestock/ganaderia_fixture.h"
#include "livestock/rejillas_ganaderas.h"

using namespace Ganaderia;

namespace {

class RejillasGanaderas : public ::testing::Test, public GanaderiaFixture {
protected:
    RowEditor editor;

    // Four holdings share three codes: orders 2 and 3 both carry ES090010000002, so that code has
    // two places while the others have one. The last argument is the type, which the grid shows as
    // BOVINO for 1 and OTROS for 4.
    void SetUp() override
    {
        explotacion(cif, 1, QStringLiteral("ES090010000001"), 1);
        explotacion(cif, 2, QStringLiteral("ES090010000002"), 2);
        explotacion(cif, 3, QStringLiteral("ES090010000002"), 2);
        explotacion(cif, 4, QStringLiteral("ES090010000004"), 4);
        // The order number is joined to the name, so order 3 becomes PARAJE 3. Distinct names let
        // a test tell which of the two holdings under one code was chosen.
        t.exec(QStringLiteral("UPDATE D00EXP SET FEXPPARAJE = 'PARAJE ' || FEXPNUMORD"));
    }
    int c(const char* clave) { return editor.columnIndex(QString::fromUtf8(clave)); }
    // The cell is read as text, and Qt treats a null and an empty string as equal, so a comparison
    // with QString() accepts either.
    QString v(int fila, const char* clave) { return editor.value(fila, c(clave)).toString(); }
};

}  // namespace

TEST_F(RejillasGanaderas, AHoldingWithOnePlaceFillsTheLineAndIsNotTakenTwice)
{
    // The rules work through the editor they were given, so r must stay alive while cells are
    // committed even though the test hardly calls it.
    ReglasRejilla r(kPGR, editor, datos, prompter);
    r.setSolicitante(cif, false);
    editor.setNewRowLine(true);
    // With no stored rows, row 0 is the new line. Committing a code there turns it into a stored
    // line, and row 1 becomes the new one.
    ASSERT_TRUE(editor.commitCell(0, c("Código Explotación"), QStringLiteral("ES090010000001")));
    EXPECT_EQ(v(0, "OrdExp"), QStringLiteral("1"));
    EXPECT_EQ(v(0, "Finca o Paraje"), QStringLiteral("PARAJE 1"));
    EXPECT_EQ(v(0, "Tipo"), QStringLiteral("BOVINO"));
    // On a stored line the code may not be changed; on the new line it may, but not to a code already there.
    EXPECT_FALSE(editor.canEdit(0, c("Código Explotación")));
    EXPECT_TRUE(editor.canEdit(1, c("Código Explotación")));
    EXPECT_FALSE(editor.commitCell(1, c("Código Explotación"), QStringLiteral("ES090010000001")));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El código de explotación está repetido en esta solicitud")});
    // The refused code must not leave a half-made line behind, so the count stays at the one line
    // stored before.
    EXPECT_EQ(editor.rowCount(), 1);

    // Two places: nothing filled, the place list offers both; a place already on another line is refused.
    prompter.log.clear();
    ASSERT_TRUE(editor.commitCell(1, c("Código Explotación"), QStringLiteral("ES090010000002")));
    EXPECT_EQ(v(1, "Finca o Paraje"), QString());
    QStringList lista;
    // The choices hang on the column and not on a cell, so they reflect the line whose code was
    // committed last.
    for (const auto& [valor, texto] : editor.columns()[c("Finca o Paraje")].choices) lista << texto;
    EXPECT_EQ(lista, (QStringList{QStringLiteral("PARAJE 2"), QStringLiteral("PARAJE 3")}));
    // Choosing a place settles which holding is meant: PARAJE 3 gives order 3. The type stays
    // empty on this path, unlike when a code with a single place is typed.
    ASSERT_TRUE(editor.commitCell(1, c("Finca o Paraje"), QStringLiteral("PARAJE 3")));
    EXPECT_EQ(v(1, "OrdExp"), QStringLiteral("3"));
    EXPECT_EQ(v(1, "Tipo"), QString());
    editor.setNewRowLine(true);
    // The same code is accepted a second time because it has two places; the repetition is caught
    // only when the place is chosen.
    ASSERT_TRUE(editor.commitCell(2, c("Código Explotación"), QStringLiteral("ES090010000002")));
    EXPECT_FALSE(editor.commitCell(2, c("Finca o Paraje"), QStringLiteral("PARAJE 3")));
    EXPECT_FALSE(editor.commitCell(2, c("Finca o Paraje"), QString()));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("La explotación está repetida en esta solicitud"),
                                             QStringLiteral("Debe seleccionar una Finca o Paraje")}));
    // A type-4 holding typed by its code shows "OTROS".
    editor.setNewRowLine(true);
    ASSERT_TRUE(editor.commitCell(3, c("Código Explotación"), QStringLiteral("ES090010000004")));
    EXPECT_EQ(v(3, "Tipo"), QStringLiteral("OTROS"));
}

TEST_F(RejillasGanaderas, SpeciesAndBreedsTurnIntoCodesAndEachGridRemembersItsSpecies)
{
    RowEditor otro;
    ReglasRejilla razas(kRazas, editor, datos, prompter);
    ReglasRejilla sm2(kSubrogSM2, otro, datos, prompter);
    razas.setSolicitante(cif, false);
    editor.setRows({QVariantList(6)});
    // No species yet: the breed cell may not be entered, and the user is told why.
    EXPECT_FALSE(editor.canEdit(0, c("Raza")));
    // The result is dereferenced on the next line, so the test has to stop here if no message came
    // back.
    ASSERT_TRUE(razas.EntradaCelda(0, c("Raza")));
    EXPECT_EQ(razas.EntradaCelda(0, c("Raza"))->message, QStringLiteral("Antes debe especificar la especie"));
    // Without sub-measure 2 the holding of a breed line may not be entered.
    EXPECT_FALSE(editor.canEdit(0, c("CodExp")));

    ASSERT_TRUE(editor.commitCell(0, c("Especie"), QStringLiteral("BOVINO")));
    EXPECT_EQ(v(0, "CodEsp"), QStringLiteral("01"));
    EXPECT_TRUE(editor.canEdit(0, c("Raza")));
    ASSERT_TRUE(editor.commitCell(0, c("Raza"), QStringLiteral("PARDA DE LA SIERRA")));
    EXPECT_EQ(v(0, "CodRaz"), QStringLiteral("002"));
    // Another species empties the breed and its code; an unknown one leaves the code as it was.
    ASSERT_TRUE(editor.commitCell(0, c("Especie"), QStringLiteral("OVINO")));
    EXPECT_EQ(v(0, "CodEsp"), QStringLiteral("02"));
    // Joining both cells checks them together: the result is empty only if the breed and its code
    // are both empty.
    EXPECT_EQ(v(0, "Raza") + v(0, "CodRaz"), QString());
    ASSERT_TRUE(editor.commitCell(0, c("Especie"), QStringLiteral("DESCONOCIDA")));
    EXPECT_EQ(v(0, "CodEsp"), QStringLiteral("02"));
    // The breed stays open after the unknown species because code 02 is still on the line, and the
    // breed list is still the one for 02.
    EXPECT_TRUE(editor.canEdit(0, c("Raza")));
    EXPECT_EQ(razas.especieRecordada(), QStringLiteral("02"));
    EXPECT_EQ(editor.columns()[c("Raza")].choices.first().second, QStringLiteral("CHURRA DE LOS LLANOS"));

    // The subrogation grid fills its own breed list for the same species.
    otro.setRows({QVariantList(7)});
    // The helper c() looks up columns of editor only, so the columns of the second grid are found
    // through otro itself.
    ASSERT_TRUE(otro.commitCell(0, otro.columnIndex(QStringLiteral("Especie")), QStringLiteral("OVINO")));
    EXPECT_TRUE(otro.canEdit(0, otro.columnIndex(QStringLiteral("Raza"))));
    EXPECT_EQ(sm2.especieRecordada(), QStringLiteral("02"));
    EXPECT_FALSE(otro.columns()[otro.columnIndex(QStringLiteral("Raza"))].choices.isEmpty());
}

TEST_F(RejillasGanaderas, LivestockUnitsAcceptZeroAndRefuseTextAndNegatives)
{
    ReglasRejilla r(kSubrogSM4, editor, datos, prompter);
    editor.setRows({QVariantList{1, QStringLiteral("02"), QStringLiteral("OVINO"), 3, QString()}});
    const int u = c("UGMSUB");
    // Zero is accepted although the refusal text asks for a positive number, and decimals are
    // typed with a comma.
    for (const char* bueno : {"0", "12,5"}) EXPECT_TRUE(editor.commitCell(0, u, QString::fromLatin1(bueno))) << bueno;
    EXPECT_FALSE(editor.commitCell(0, u, QStringLiteral("abc")));
    EXPECT_FALSE(editor.commitCell(0, u, QStringLiteral("-1")));
    // Refused input leaves the last accepted value in place, here the 12,5 from the loop.
    EXPECT_EQ(v(0, "UGMSUB"), QStringLiteral("12,5"));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Debe introducir un valor númerico"),
                                             QStringLiteral("Debe introducir un número positivo")}));
    ASSERT_TRUE(editor.commitCell(0, c("Especie"), QStringLiteral("CAPRINO")));
    EXPECT_EQ(v(0, "CodEsp"), QStringLiteral("03"));
}

TEST_F(RejillasGanaderas, AnSM1HoldingWithTwoPlacesIsNeitherFilledNorChecked)
{
    ReglasRejilla r(kSM1, editor, datos, prompter);
    r.setSolicitante(cif, false);
    editor.setRows({QVariantList{1, QStringLiteral("ES090010000002"), QString()}});
    editor.setNewRowLine(true);
    ASSERT_TRUE(editor.commitCell(1, c("Código Explotación"), QStringLiteral("ES090010000002")));
    EXPECT_EQ(v(1, "Finca o Paraje"), QString());
    // Row 0 is a stored line, yet its code is replaced here. The new code has one place, so the
    // place is filled in.
    ASSERT_TRUE(editor.commitCell(0, c("Código Explotación"), QStringLiteral("ES090010000001")));
    EXPECT_EQ(v(0, "Finca o Paraje"), QStringLiteral("PARAJE 1"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(RejillasGanaderas, LinesLoadInTheGridsColumnOrder)
{
    pgr(cif, sol);
    linea(cif, sol, 2, QStringLiteral("ES090010000002"), 3);
    linea(cif, sol, 1, QStringLiteral("ES090010000001"), 1);
    Error e;
    const QList<QVariantList> l = LeeLineas(datos, kPGR, cif, sol, e);
    EXPECT_FALSE(e);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], (QVariantList{QStringLiteral("ES090010000001"), 1, 1, QStringLiteral("PARAJE 1"),
                                  QStringLiteral("BOVINO")}));
    // Code ES090010000002 alone would fit two places; the order number 3 on the line picks PARAJE
    // 3.
    EXPECT_EQ(l[1].value(3).toString(), QStringLiteral("PARAJE 3"));
    EXPECT_EQ(CodigosExplotacion(datos, cif, true, e),
              (QStringList{QStringLiteral("ES090010000001"), QStringLiteral("ES090010000002")}));
    // With false the type-4 code is listed too, giving three: the four holdings less the code that
    // two of them share.
    EXPECT_EQ(CodigosExplotacion(datos, cif, false, e).size(), 3);
}
