/*
 * Drives the parcel grid of a declaration through a RowEditor and reads back its cells, its
 * messages and two callback counters. Each RejillaParcelasTest starts with Abre, which stores
 * three parcels and loads them. From there setValue plants a value without checks, while
 * commitCell and commitRow run the grid's rules and return false on a refusal, with the reason in
 * prompter.log. CuadrosAsrTest leaves the grid out: it prepares rows of D00PAG and runs
 * AsignaCuadrosASR over them inside the database. The last test uses no fixture and compares the
 * tools enabled for given states.
 */
#include <gtest/gtest.h>

#include "declaration/declaracion_fixture.h"
#include "declaration/rejilla_parcelas.h"
#include "declaration/rejilla_recintos.h"
#include "shell/text/value_readers.h"

using namespace Declaracion;

namespace {

const QString kCerradaRejilla = QStringLiteral("La declaración está cerrada");

// Holds the grid with the editor it works on. The editor is declared before the grid, so the grid
// is destroyed first, while its editor still exists. The counters record how often the area
// callback and the aid-line dialog ran, which the cells alone would not show.
class RejillaParcelasTest : public ::testing::Test, public DeclaracionFixture {
protected:
    RowEditor editor;
    std::unique_ptr<RejillaParcelas> rejilla;
    int cambiosSup = 0;
    int dialogosAyuda = 0;

    // Has to run before a test touches `rejilla`, which is null until then. The parcels are stored
    // before Carga, so they become rows 0, 1 and 2 in the order written here: crop 005 with 2 ha,
    // crop 101 with 1.5 ha, and crop 400 on form 4 with 3 ha. The function returns void because
    // the ASSERT macros need that.
    void Abre(int estado = 0, bool modificacion = false, bool remolacha = false)
    {
        Prepara(estado, modificacion, remolacha);
        Parcela(1, 1, QStringLiteral("005"), 2.0, QStringLiteral("S"), QStringLiteral("A"));
        Parcela(1, 2, QStringLiteral("101"), 1.5, QStringLiteral("S"), QStringLiteral("R"));
        Parcela(4, 1, QStringLiteral("400"), 3.0, QStringLiteral("S"), QString());
        rejilla = std::make_unique<RejillaParcelas>(datos, prompter, editor);
        rejilla->cambioSuperficie = [this](int) { ++cambiosSup; };
        // Stands in for the aid-line dialog and answers "AR" whatever it is asked. A cell that
        // ends up with "AR" and a raised counter therefore got its value through the dialog.
        rejilla->dialogos.lineasAyuda = [this](const PeticionDialogo&) -> std::optional<QString> {
            ++dialogosAyuda;
            return QStringLiteral("AR");
        };
        SolicitudRejilla s;
        s.cifNif = cif;
        s.solicitud = 1;
        // An Error is true when something failed, so ASSERT_FALSE here means that the step
        // succeeded.
        ASSERT_FALSE(LeeSolicitudRejilla(datos, s));
        ASSERT_FALSE(rejilla->Carga(s));
        ASSERT_EQ(editor.rowCount(), 3);
        // Drops whatever loading may have logged, so that mensajes() reports only what the test
        // itself provokes.
        prompter.log.clear();
    }
    // Gives the stored value as text, which can differ from what editor.text shows: a Cultivo cell
    // stores "005" and shows "TRIGO DURO".
    QString v(int fila, int col) const { return Values::asText(editor.value(fila, col)); }
    QStringList mensajes() const
    {
        QStringList l;
        for (const auto& m : prompter.log) l << m.text;
        return l;
    }
};

TEST_F(RejillaParcelasTest, CropCodeIsPaddedAndMustExist)
{
    Abre();
    // The code is padded to three digits before it is looked up: "5" becomes "005", and both crop
    // columns take it. "98" has no crop behind it, so the commit fails and the cell keeps "005".
    EXPECT_TRUE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("5")));
    EXPECT_EQ(v(0, ColPag::CodCultivo), QStringLiteral("005"));
    EXPECT_EQ(v(0, ColPag::Cultivo), QStringLiteral("005"));
    EXPECT_EQ(editor.text(0, ColPag::Cultivo), QStringLiteral("TRIGO DURO"));
    EXPECT_FALSE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("98")));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Código inexistente")});
    EXPECT_EQ(v(0, ColPag::CodCultivo), QStringLiteral("005"));
}

TEST_F(RejillaParcelasTest, AfforestationRowIsLockedAndCannotBeChosen)
{
    Abre();
    // Row 2 holds crop 400, and its afforestation button is the one cell left open. The ordinary
    // row 0 is the reverse case: there that button is the closed one.
    for (int c = 0; c < ColPag::Total; ++c) EXPECT_EQ(editor.canEdit(2, c), c == ColPag::BtnForestacion) << c;
    EXPECT_FALSE(editor.canEdit(0, ColPag::BtnForestacion));
    EXPECT_FALSE(editor.commitCell(1, ColPag::CodCultivo, QStringLiteral("400")));
    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral(
                  "No puede elegir forestación, solo importar las parcelas desde el delimitador gráfico.")});
    EXPECT_EQ(v(1, ColPag::CodCultivo), QStringLiteral("101"));
    EXPECT_EQ(v(1, ColPag::Cultivo), QString());
}

TEST_F(RejillaParcelasTest, ComplementaryBeetOnlyTakesBeetAndLinesVOrR)
{
    Abre(0, false, true);
    // In a complementary beet application the crop check turns down 101 and lets 082 through. The
    // aid line may then be V or R, but not the two together, although both letters of "VR" are
    // valid alone.
    EXPECT_FALSE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("101")));
    EXPECT_TRUE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("082")));
    EXPECT_TRUE(editor.commitCell(0, ColPag::SecReg, QStringLiteral("R")));
    EXPECT_FALSE(editor.commitCell(0, ColPag::LinAyu, QStringLiteral("VR")));
    EXPECT_TRUE(editor.commitCell(0, ColPag::LinAyu, QStringLiteral("V")));
    EXPECT_TRUE(editor.commitCell(0, ColPag::LinAyu, QStringLiteral("R")));
    EXPECT_EQ(mensajes(),
              (QStringList{QStringLiteral("En solicitudes complementarias de remolacha sólo se puede elegir el cultivo "
                                          "remolacha."),
                           QStringLiteral("Para solicitudes complementarias de remolacha sólo se puede pedir línea de "
                                          "ayuda V ó R")}));
    // Form 7 is stored as a number and shown as "REM", so code that compares forms must use the
    // value and not the text.
    EXPECT_EQ(v(0, ColPag::Impreso), QStringLiteral("7"));
    EXPECT_EQ(editor.text(0, ColPag::Impreso), QStringLiteral("REM"));
    EXPECT_FALSE(editor.canEdit(0, ColPag::BtnAgro));
    EXPECT_FALSE(editor.canEdit(0, ColPag::MedidasPDR));
}

TEST_F(RejillaParcelasTest, CropChangeEmptiesTheDependentColumns)
{
    Abre();
    // Fills the columns that depend on the crop with setValue, since several of these values would
    // not pass together as typed input. What matters is that they are not empty before the crop
    // changes.
    for (const auto& [c, valor] :
         {std::pair{ColPag::Medida1, "S7"}, std::pair{ColPag::Medida2, "S3"}, std::pair{ColPag::ZMZD, "ZM"},
          std::pair{ColPag::Anchura, "1"}, std::pair{ColPag::Ayu2078, "21"}, std::pair{ColPag::Semilla, "C"},
          std::pair{ColPag::Implantacion, "S"}, std::pair{ColPag::Eliminacion, "M"}, std::pair{ColPag::TipCam, "C"}})
        editor.setValue(1, c, QString::fromLatin1(valor));
    editor.setValue(1, ColPag::Aparce, 1);
    editor.setValue(1, ColPag::PastosComun, 1);
    // Going from 101 to 005 runs the crop rules on a row full of old data. Text columns must come
    // back empty, whereas the two tick boxes must come back as 0, because a box has no empty state
    // here.
    ASSERT_TRUE(editor.commitCell(1, ColPag::CodCultivo, QStringLiteral("005")));
    for (int c :
         {ColPag::CodVariedad, ColPag::Variedad, ColPag::LinAyu, ColPag::Medida1, ColPag::Medida2, ColPag::ZMZD,
          ColPag::Anchura, ColPag::Ayu2078, ColPag::Semilla, ColPag::Implantacion, ColPag::Eliminacion, ColPag::TipCam})
        EXPECT_EQ(v(1, c), QString()) << c;
    EXPECT_EQ(v(1, ColPag::Aparce), QStringLiteral("0"));
    EXPECT_EQ(v(1, ColPag::PastosComun), QStringLiteral("0"));
    EXPECT_TRUE(rejilla->declaracionModificada);
    // Back to olive grove: share-cropping may be ticked again and is kept.
    ASSERT_TRUE(editor.commitCell(1, ColPag::CodCultivo, QStringLiteral("101")));
    EXPECT_TRUE(editor.canEdit(1, ColPag::Aparce));
    EXPECT_TRUE(editor.commitCell(1, ColPag::Aparce, true));
    EXPECT_EQ(v(1, ColPag::Aparce), QStringLiteral("1"));
}

TEST_F(RejillaParcelasTest, VarietiesFollowTheCrop)
{
    Abre();
    EXPECT_FALSE(editor.canEdit(0, ColPag::CodVariedad));
    // Crop 005 has no varieties, so its variety cells are closed; crop 300 sets TieneVariedad to 1
    // and opens them. Name and code then fill each other in: GARNACHA brings code 002, and code
    // "1" brings TEMPRANILLO. Code "7" is not among the varieties and is refused.
    ASSERT_TRUE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("300")));
    EXPECT_EQ(v(0, ColPag::TieneVariedad), QStringLiteral("1"));
    EXPECT_TRUE(editor.canEdit(0, ColPag::Variedad));
    EXPECT_TRUE(editor.commitCell(0, ColPag::Variedad, QStringLiteral("GARNACHA")));
    EXPECT_EQ(v(0, ColPag::CodVariedad), QStringLiteral("002"));
    EXPECT_TRUE(editor.commitCell(0, ColPag::CodVariedad, QStringLiteral("1")));
    EXPECT_EQ(v(0, ColPag::Variedad), QStringLiteral("TEMPRANILLO"));
    EXPECT_FALSE(editor.commitCell(0, ColPag::CodVariedad, QStringLiteral("7")));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Código inexistente")});
}

TEST_F(RejillaParcelasTest, DryOrIrrigatedRefusals)
{
    Abre();
    const QString g = QStringLiteral("La línea de ayuda G ( Fomento del Beneficio Agroambiental en el Sector de los "
                                     "Frutos de Cáscara ) no es compatible con cultivos de regadío.");
    // One attempt to commit `valor` in the S/R cell, for a crop and its aid lines. An empty
    // `mensaje` means that the commit must be accepted without a word.
    struct Caso {
        const char* cultivo;
        const char* lineas;
        const char* valor;
        QString mensaje;
    };
    for (const Caso& c : {Caso{"023", "A", "R", QStringLiteral("No existe barbecho de regadío")},
                          Caso{"080", "A", "S", QStringLiteral("No existe arroz de secano")}, Caso{"104", "G", "R", g},
                          Caso{"005", "A", "R", QString()}}) {
        editor.setValue(0, ColPag::CodCultivo, QString::fromLatin1(c.cultivo));
        editor.setValue(0, ColPag::LinAyu, QString::fromLatin1(c.lineas));
        // The cell starts with the opposite of the value to be committed: S before trying R, and R
        // before trying S. Otherwise a refused commit could not be told from an accepted one by
        // looking at the cell.
        editor.setValue(0, ColPag::SecReg, QStringLiteral("S"));
        if (QLatin1String(c.valor) == QLatin1String("S")) editor.setValue(0, ColPag::SecReg, QStringLiteral("R"));
        const QString antes = v(0, ColPag::SecReg);
        prompter.log.clear();
        EXPECT_EQ(editor.commitCell(0, ColPag::SecReg, QString::fromLatin1(c.valor)), c.mensaje.isEmpty()) << c.cultivo;
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje}) << c.cultivo;
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(v(0, ColPag::SecReg), antes) << c.cultivo;
        }
    }
    // The same rule seen from the other column: the land is already irrigated and line G arrives
    // second. Both orders must end in the same message, or the clerk could get round the rule by
    // filling in the cells the other way.
    editor.setValue(0, ColPag::SecReg, QStringLiteral("R"));
    prompter.log.clear();
    EXPECT_FALSE(editor.commitCell(0, ColPag::LinAyu, QStringLiteral("G")));
    EXPECT_EQ(mensajes(), QStringList{g});
}

TEST_F(RejillaParcelasTest, FormAndAsrBoxes)
{
    Abre();
    editor.setValue(0, ColPag::Medida1, QStringLiteral("S3"));
    editor.setValue(0, ColPag::ZMZD, QStringLiteral("ZM"));
    // Committing the lines works out the boxes: A gives 1, R gives 3, measure S3 adds 6 and zone
    // ZM adds 14, hence "1-3-6-14".
    ASSERT_TRUE(editor.commitCell(0, ColPag::LinAyu, QStringLiteral("AR")));
    EXPECT_EQ(v(0, ColPag::CuadroASR), QStringLiteral("1-3-6-14"));
    editor.setValue(0, ColPag::Medida1, QString());
    editor.setValue(0, ColPag::ZMZD, QString());
    // The measure and the zone were cleared with setValue, so the test asks for the calculation
    // itself. Without them only the boxes of the two lines remain, "1-3".
    rejilla->CalculaImpreso(0);
    EXPECT_EQ(v(0, ColPag::CuadroASR), QStringLiteral("1-3"));
    EXPECT_EQ(v(0, ColPag::Impreso), QStringLiteral("1"));
    ASSERT_TRUE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("200")));
    // Crop 200 belongs to no form: the cell stores 0 but shows nothing. This differs from the end
    // of the test, where the missing S/R leaves the stored value itself empty.
    EXPECT_EQ(v(0, ColPag::Impreso), QStringLiteral("0"));
    EXPECT_EQ(editor.text(0, ColPag::Impreso), QString());
    EXPECT_EQ(v(0, ColPag::CuadroASR), QStringLiteral("0"));
    // Form 1 without dry or irrigated land has neither.
    ASSERT_TRUE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("101")));
    editor.setValue(0, ColPag::SecReg, QString());
    rejilla->CalculaImpreso(0);
    EXPECT_EQ(v(0, ColPag::Impreso), QString());
}

TEST_F(RejillaParcelasTest, AreaChangeReloadsEnclosuresOnlyWhenSomethingIsLeft)
{
    Abre();
    EXPECT_FALSE(editor.commitCell(1, ColPag::Superficie, QStringLiteral("abc")));
    EXPECT_FALSE(editor.commitCell(1, ColPag::Superficie, QStringLiteral("-1")));
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("Debe introducir un valor numérico"),
                                       QStringLiteral("La superficie agrícola debe ser positiva")}));
    // The parcel was loaded with 1.5 ha, so 2,50 leaves 1 ha free and the area callback runs once.
    // Going back to 1,50 leaves 0 free, and the counter must stay at 1. The decimal sign typed is
    // a comma.
    ASSERT_TRUE(editor.commitCell(1, ColPag::Superficie, QStringLiteral("2,50")));
    EXPECT_EQ(v(1, ColPag::LibreAgricola), QStringLiteral("1"));
    EXPECT_EQ(cambiosSup, 1);
    ASSERT_TRUE(editor.commitCell(1, ColPag::Superficie, QStringLiteral("1,50")));
    EXPECT_EQ(v(1, ColPag::LibreAgricola), QStringLiteral("0"));
    EXPECT_EQ(cambiosSup, 1);
}

TEST_F(RejillaParcelasTest, RowCheckMessages)
{
    Abre();
    // One way of spoiling row 0, the messages commitRow must give, in order, and whether the row
    // is still accepted. Messages and acceptance are separate because a message does not always
    // mean a refusal.
    struct Caso {
        std::function<void()> prepara;
        QStringList mensajes;
        bool aceptada;
    };
    // Measure S7 yields two messages, so the check goes on after its first finding instead of
    // stopping there. The pruning case is a warning only: the message appears and the row is
    // accepted. The last case changes nothing and must pass in silence.
    const QList<Caso> casos = {
        {[&] { editor.setValue(0, ColPag::SecReg, QString()); },
         {QStringLiteral("No ha especificado el campo Secano/Regadío")},
         false},
        {[&] { editor.setValue(0, ColPag::LinAyu, QString()); },
         {QStringLiteral("No ha especificado el campo Línea de ayuda")},
         false},
        {[&] { editor.setValue(0, ColPag::Medida1, QStringLiteral("S7")); },
         {QStringLiteral("Debe especificar la anchura en metros a efectos de SM7."),
          QStringLiteral("Debe especificar el método de implantación a efectos de SM7.")},
         false},
        {[&] { editor.setValue(0, ColPag::Medida1, QStringLiteral("14")); },
         {QStringLiteral("Medida agroambiental incompatible con producto")},
         false},
        {[&] { editor.setValue(0, ColPag::Poda, QStringLiteral("2")); },
         {QStringLiteral("No puede asignar un valor en la gestión de residuos PODA para la/s ayuda/s FEAGA "
                         "seleccionada/s.")},
         true},
        {[] {}, {}, true},
    };
    for (const Caso& c : casos) {
        // Loads the grid again before each case, so that the cell spoiled by one case does not add
        // its message to the next.
        ASSERT_FALSE(rejilla->Carga(rejilla->solicitud()));
        c.prepara();
        prompter.log.clear();
        EXPECT_EQ(editor.commitRow(0), c.aceptada) << c.mensajes.value(0).toStdString();
        EXPECT_EQ(mensajes(), c.mensajes);
    }
    // Forms above 3 skip the check.
    EXPECT_TRUE(editor.commitRow(2));
}

TEST_F(RejillaParcelasTest, ClosedApplicationRefusesEveryRow)
{
    // State 2 is a closed application. Row 2 is on form 4, which is spared the field checks, yet
    // it is refused as well: being closed counts before the form does.
    Abre(2);
    EXPECT_FALSE(editor.commitRow(0));
    EXPECT_FALSE(editor.commitRow(2));
    EXPECT_EQ(mensajes(), (QStringList{kCerradaRejilla, kCerradaRejilla}));
}

TEST_F(RejillaParcelasTest, NewRowGetsTheNextNumberOfItsForm)
{
    Abre(0, true);
    // Adds an empty line below the three loaded rows, which makes it row 3. Its cells are
    // committed one by one so that the crop, S/R and line rules settle its form before commitRow
    // gives it a number.
    editor.setNewRowLine(true);
    ASSERT_TRUE(editor.commitCell(3, ColPag::Superficie, QStringLiteral("1")));
    ASSERT_TRUE(editor.commitCell(3, ColPag::CodCultivo, QStringLiteral("101")));
    ASSERT_TRUE(editor.commitCell(3, ColPag::SecReg, QStringLiteral("S")));
    ASSERT_TRUE(editor.commitCell(3, ColPag::LinAyu, QStringLiteral("R")));
    EXPECT_TRUE(editor.commitRow(3));
    // In an application opened as a modification the new parcel gets 1501, although the stored
    // ones of form 1 are numbered 1 and 2. Row 1 later gets 1501 too, on form 3: each of these
    // forms counts on its own, so a number identifies a parcel only together with its form.
    EXPECT_EQ(v(3, ColPag::NumPA), QStringLiteral("1501"));
    EXPECT_TRUE(rejilla->renumerarPendiente);
    // A stored row whose form changes from 1 to 3 takes the next number of form 3.
    rejilla->renumerarPendiente = false;
    ASSERT_TRUE(editor.commitCell(1, ColPag::CodCultivo, QStringLiteral("104")));
    ASSERT_TRUE(editor.commitCell(1, ColPag::LinAyu, QStringLiteral("G")));
    ASSERT_TRUE(editor.commitCell(1, ColPag::Poda, QStringLiteral("1")));
    EXPECT_TRUE(editor.commitRow(1));
    EXPECT_EQ(v(1, ColPag::Impreso), QStringLiteral("3"));
    EXPECT_EQ(v(1, ColPag::NumPA), QStringLiteral("1501"));
    EXPECT_TRUE(rejilla->renumerarPendiente);
}

TEST_F(RejillaParcelasTest, F9CopiesFromTheLastCommittedRow)
{
    Abre();
    // Before any row has been committed there is nothing to copy from, and the call returns false.
    // Loading the rows does not count as committing them.
    EXPECT_FALSE(editor.copyFromLast(1, ColPag::SecReg));
    editor.setValue(0, ColPag::SecReg, QStringLiteral("R"));
    editor.setValue(0, ColPag::LinAyu, QStringLiteral("AR"));
    ASSERT_TRUE(editor.commitRow(0));
    EXPECT_TRUE(editor.copyFromLast(1, ColPag::SecReg));
    EXPECT_EQ(v(1, ColPag::SecReg), QStringLiteral("R"));
    EXPECT_EQ(editor.nextCell(1, ColPag::SecReg).second, ColPag::LinAyu);
    // Aid lines are copied without the dialog, through their checks: 101 on irrigated land takes "AR".
    EXPECT_TRUE(editor.copyFromLast(1, ColPag::LinAyu));
    EXPECT_EQ(v(1, ColPag::LinAyu), QStringLiteral("AR"));
    EXPECT_EQ(dialogosAyuda, 0);
    // The G line on irrigated land is refused even when copied.
    editor.setValue(0, ColPag::LinAyu, QStringLiteral("G"));
    // Line G was planted while row 0 was still irrigated, which a commitCell would have refused.
    // commitRow looks at the finished row, now on dry land, accepts it and makes it the new source
    // of the copy.
    editor.setValue(0, ColPag::SecReg, QStringLiteral("S"));
    ASSERT_TRUE(editor.commitRow(0));
    editor.setValue(1, ColPag::SecReg, QStringLiteral("R"));
    EXPECT_FALSE(editor.copyFromLast(1, ColPag::LinAyu));
    EXPECT_EQ(v(1, ColPag::LinAyu), QStringLiteral("AR"));
}

TEST_F(RejillaParcelasTest, AidLineCellOpensTheDialogOnlyForSeveralLetters)
{
    Abre();
    EXPECT_TRUE(editor.activate(0, ColPag::LinAyu));
    EXPECT_EQ(dialogosAyuda, 1);
    EXPECT_EQ(v(0, ColPag::LinAyu), QStringLiteral("AR"));
    editor.setValue(1, ColPag::LinAyu, QString());
    EXPECT_TRUE(editor.activate(1, ColPag::LinAyu));
    EXPECT_EQ(dialogosAyuda, 1);
    EXPECT_EQ(v(1, ColPag::LinAyu), QStringLiteral("R"));
    editor.setValue(1, ColPag::CodCultivo, QString());
    prompter.log.clear();
    editor.activate(1, ColPag::LinAyu);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Antes debe especificar el cultivo")});
}

TEST_F(RejillaParcelasTest, SpaceTogglesACommonPastureBox)
{
    Abre();
    // Changing the crop to 060 empties the aid lines, so the common-pasture box is still closed.
    // It opens once line O is in place: the crop alone is not enough.
    ASSERT_TRUE(editor.commitCell(0, ColPag::CodCultivo, QStringLiteral("060")));
    EXPECT_FALSE(editor.canEdit(0, ColPag::PastosComun));
    ASSERT_TRUE(editor.commitCell(0, ColPag::LinAyu, QStringLiteral("O")));
    EXPECT_TRUE(editor.canEdit(0, ColPag::PastosComun));
    EXPECT_TRUE(editor.commitCell(0, ColPag::PastosComun, true));
    EXPECT_EQ(v(0, ColPag::PastosComun), QStringLiteral("1"));
    EXPECT_TRUE(editor.commitCell(0, ColPag::PastosComun, false));
    EXPECT_EQ(v(0, ColPag::PastosComun), QStringLiteral("0"));
}

// Parcels of several crops without their area-summary box, as an imported application brings them, and one that
// has its box already.
class CuadrosAsrTest : public ::testing::Test, public DeclaracionFixture {
protected:
    void SetUp() override
    {
        // Seven parcels on form 1 that vary in crop, lines, measure and zone. Both an empty box
        // and "0" stand for a parcel without one; the seventh has "7", which must survive.
        Prepara();
        const struct {
            const char* cultivo;
            const char* lineas;
            const char* medida;
            const char* zona;
            const char* cuadro;
        } parcelas[] = {{"005", "AR", "S3", "ZM", ""}, {"082", "VR", "", "", "0"}, {"101", "R", "S7", "ZD", ""},
                        {"104", "G", "", "", "0"},     {"023", "A", "", "ZD", ""}, {"060", "O", "", "", "0"},
                        {"005", "A", "", "", "7"}};
        int n = 0;
        for (const auto& p : parcelas) {
            Parcela(1, ++n, QLatin1String(p.cultivo), 1.0, QStringLiteral("S"), QLatin1String(p.lineas));
            // Parcela has no arguments for the measure, zone and box, so they are added
            // afterwards. The parcel number is enough to find the row because the seven share one
            // form and are numbered 1 to 7.
            t.exec(QStringLiteral("UPDATE D00PAG SET FPAGAMB1=?, FPAGZMZD=?, FPAGCUAASR=? WHERE FPAGNUMPA=?"),
                   {QLatin1String(p.medida), QLatin1String(p.zona), QLatin1String(p.cuadro), n});
        }
    }
    QString cuadros()
    {
        // The inner query puts the parcels in order, so a position in the text tells which parcel
        // it is. group_concat skips NULL, so a parcel with an empty text still keeps its place
        // between two separators.
        return Values::asText(t.scalar(QStringLiteral(
            "SELECT group_concat(FPAGCUAASR, ' | ') FROM (SELECT FPAGCUAASR FROM D00PAG ORDER BY FPAGNUMPA)")));
    }
};

TEST_F(CuadrosAsrTest, TheOpeningGivesEachParcelWithoutOneTheBoxesOfItsCropLinesMeasureAndZone)
{
    ASSERT_FALSE(AsignaCuadrosASR(datos, cif, 1));
    // Lines A, R, V and G give 1, 3, 9 and 5; measures S3 and S7 add 6; zones ZM and ZD add 14 and
    // 15. So 101 with R, S7 and ZD gets "3-6-15". The sixth parcel asks with O and its "0" becomes
    // empty.
    EXPECT_EQ(cuadros(), QStringLiteral("1-3-6-14 | 9-3 | 3-6-15 | 5 | 1-15 |  | 7"));
}

// The boxes are written together: a write that fails after others were made leaves none, and the error comes back
// with no transaction left open.
TEST_F(CuadrosAsrTest, AFailedLateWriteLeavesNoBoxWritten)
{
    const QString antes = cuadros();
    // Whatever order the parcels come in, the sixth write fails.
    t.exec(QStringLiteral("CREATE TABLE escritos (n INTEGER)"));
    // Counts the box writes that went through. With five counted, the trigger below aborts the
    // next one; six parcels lack a box, so the failure hits the last write needed and five earlier
    // ones have to be undone.
    t.exec(QStringLiteral("CREATE TRIGGER cuenta_cuadro AFTER UPDATE OF FPAGCUAASR ON D00PAG BEGIN INSERT INTO "
                          "escritos VALUES (1); END"));
    t.exec(QStringLiteral("CREATE TRIGGER falla_cuadro BEFORE UPDATE OF FPAGCUAASR ON D00PAG WHEN (SELECT count(*) "
                          "FROM escritos) >= 5 BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    const Error e = AsignaCuadrosASR(datos, cif, 1);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e.description.contains(QStringLiteral("forzado"))) << e.description.toStdString();
    EXPECT_EQ(datos.nivelTransaccion(), 0);
    EXPECT_EQ(cuadros(), antes);
    // The error is handed to the caller and not shown, which leaves it to the caller to tell the
    // user once.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST(HerramientasDeclaracionTest, ToolRules)
{
    // Joins the enabled tools in the order HerramientasDeclaracion returns them, without the first
    // three characters of their ids. The comparisons below therefore fix the order as well as the
    // set.
    const auto activas = [](const EstadoDeclaracion& e) {
        QStringList l;
        for (const ToolState& s : HerramientasDeclaracion(e))
            if (s.enabled) l << s.id.mid(3);
        return l.join(QLatin1Char(' '));
    };
    // In these four states the first flag decides between two groups: while it is false the insert
    // tool is enabled, and once it is true the save and undo tools take its place.
    EXPECT_EQ(activas({false, false, true, true, false}),
              QStringLiteral("Insertarnuevo Borrar Ordenarporimpresos MostrarTodasLasParcelaCatastrales ASR ResumenPAC "
                             "CalculoDeRetiradayBarbecho DistribucionCatastral"));
    EXPECT_EQ(activas({true, false, true, true, true}),
              QStringLiteral("Guardar_Cerrar Deshacer Borrar Ordenarporimpresos MostrarTodasLasParcelaCatastrales "
                             "Alegaciones"));
    EXPECT_EQ(activas({true, true, false, false, false}), QStringLiteral("Guardar_Cerrar Deshacer"));
    EXPECT_EQ(activas({false, false, false, false, false}), QStringLiteral("Insertarnuevo"));
}

}  // namespace
