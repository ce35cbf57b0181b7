/*
 * Drives the partners' window and the enclosures' window as a clerk would, by filling cells,
 * selecting rows and calling their tools, then checks what reached the database. Both windows hold
 * edits in their table until a save, and modificado tells whether any are pending. The key fields
 * are set before the load call, since that call reads the rows for them. The last test puts the
 * application in state 3 and checks that edits can still be made on screen while the saving tools
 * stay disabled.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTableWidget>

#include "livestock/ganaderia_fixture.h"
#include "livestock/profesionales.h"
#include "livestock/ui/frmAgricultores.h"
#include "livestock/ui/frmRecintosPGR3.h"
#include "support/ventanas_test.h"

namespace {

// Adds nothing of its own; it joins gtest's fixture to the shared livestock one, which supplies
// the database, the prompter, the keys and the seeding helpers.
class VentanasSociosRecintos : public ::testing::Test, public GanaderiaFixture {};

TEST_F(VentanasSociosRecintos, PartnersTypedInCapitalsAreSavedAndTheApplicantRefused)
{
    solicitud({QStringLiteral("FDECPAGEXP")});
    frmAgricultores w(datos, prompter);
    w.LetCifNif = cif;
    w.LetSolicitud = sol;
    w.RecargaProfesionales();
    // With no partner stored and nothing typed there is nothing to save or delete, so both tools
    // start disabled.
    EXPECT_FALSE(w.tlbProfesionales.tools.value("ID_Guardar_Cerrar")->isEnabled());
    EXPECT_FALSE(w.tlbProfesionales.tools.value("ID_Borrar")->isEnabled());
    for (const char* nif : {"22222222j", "33333333P"}) {
        w.Insertar();
        // Insertar appends its row, so the last row is the new one; column 1 holds the NIF.
        // setText bypasses the cell editor, so the test converts "22222222j" to capitals itself.
        w.jgrProfesionales->item(w.jgrProfesionales->rowCount() - 1, 1)->setText(QString::fromLatin1(nif).toUpper());
    }
    EXPECT_TRUE(w.modificado());
    ASSERT_TRUE(w.GuardaDatosProfesionales()) << prompter.texts().join("; ").toStdString();
    EXPECT_FALSE(w.modificado());
    Error e;
    EXPECT_EQ(Ganaderia::LeeProfesionales(datos, cif, sol, e), (QStringList{"22222222J", "33333333P"}));

    // An empty line is refused; the applicant's own NIF too.
    w.Insertar();
    // Clearing the log first leaves only the message of the next save in texts(), which allows an
    // exact comparison.
    prompter.log.clear();
    EXPECT_FALSE(w.GuardaDatosProfesionales());
    EXPECT_EQ(prompter.texts(), QStringList{"Debe indicar el CIF/NIF"});
    // Rows 0 and 1 are the saved partners; row 2 is the empty line just refused, used again for
    // the applicant's own NIF.
    w.jgrProfesionales->item(2, 1)->setText(cif);
    prompter.log.clear();
    EXPECT_FALSE(w.GuardaDatosProfesionales());
    EXPECT_EQ(prompter.texts(), QStringList{Ganaderia::kNifSolicitanteEnSocios});
    // The answer is queued before Deshacer because undoing pending changes asks for confirmation.
    // After the Yes, the unsaved third row goes and the two stored ones remain.
    prompter.answers.push_back(Answer::Yes);
    w.Deshacer();
    EXPECT_EQ(w.jgrProfesionales->rowCount(), 2);
    VentanasTest::guardaImagen(&w, "frmAgricultores");

    // The delete tool takes the stored partner at once.
    w.jgrProfesionales->setCurrentCell(0, 1);
    w.Borrar();
    EXPECT_EQ(w.jgrProfesionales->rowCount(), 1);
    EXPECT_EQ(Ganaderia::LeeProfesionales(datos, cif, sol, e), QStringList{"33333333P"});
}

TEST_F(VentanasSociosRecintos, EnclosuresOfAHoldingAreMarkedSavedAndShownWithTheirArea)
{
    solicitud({});
    explotacion(cif, 1, QStringLiteral("ES030010000001"), 1);
    explotacion(cif, 2, QStringLiteral("ES030010000002"), 1);
    // Each pair is a line number and its aid line. The parcel number is 40 plus the line number,
    // giving 41, 42 and 43, so each enclosure can be told apart.
    for (const auto& [pa, linea] : {std::pair{1, "U"}, {2, "A"}, {3, "OU"}}) {
        t.exec(
            "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGLINAYU) VALUES (?, ?, ?, 1, ?, ?)",
            {nextId++, cif, sol, pa, QString::fromLatin1(linea)});
        t.exec(
            "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
            "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES (?, ?, ?, 1, ?, 1, '03', '001', 2, ?, 1, 3.5)",
            {nextId++, cif, sol, pa, 40 + pa});
    }
    frmRecintosPGR3 w(datos, prompter);
    w.LetCifNif = cif;
    w.LetSolicitud = sol;
    w.Carga();
    EXPECT_EQ(w.cboGanCodExp->count(), 2);
    // Loading selects the first holding, so the rows marked below belong to it.
    EXPECT_EQ(w.explotacion(), "ES030010000001");
    ASSERT_EQ(w.jgrREC->rowCount(), 2);  // the parcel of line "A" is left out
    EXPECT_EQ(w.jgrREC->item(1, 9)->text(), "OU");
    w.jgrREC->item(1, 8)->setText("1.25");  // the "." is the decimal comma
    EXPECT_EQ(w.jgrREC->item(1, 8)->text(), "1,25");
    // Marking works on the selection, so only row 1 is saved for the holding.
    w.jgrREC->selectRow(1);
    w.MarcaSeleccionados(true);
    EXPECT_TRUE(w.tlbRecintosPGR.tools.value("ID_Guardar_Cerrar")->isEnabled());
    ASSERT_TRUE(w.Guardar());
    EXPECT_FALSE(w.modificado());
    EXPECT_EQ(t.scalar("SELECT FRPGCODEXP || ' ' || FRPGNUMPA || ' ' || FRPGSUPDEC FROM D00RPG").toString(),
              "ES030010000001 3 1.25");
    EXPECT_EQ(t.scalar("SELECT FDE2ESTPAC FROM D00DE2").toInt(), 0);

    // The other holding has nothing marked; back on the first, the stored area shows again.
    w.cboGanCodExp->setCurrentIndex(1);
    EXPECT_EQ(w.jgrREC->item(1, 10)->checkState(), Qt::Unchecked);
    w.cboGanCodExp->setCurrentIndex(0);
    EXPECT_EQ(w.jgrREC->item(1, 10)->checkState(), Qt::Checked);
    // After the reload the declared 1,25 takes precedence over the 3.5 stored with the parcel.
    EXPECT_EQ(w.jgrREC->item(1, 8)->text(), "1,25");
    w.resize(900, 520);
    VentanasTest::guardaImagen(&w, "frmRecintosPGR3");
}

// On a remitted application the partners' and the enclosures' windows offer no tool that writes, even once
// something has been changed.
TEST_F(VentanasSociosRecintos, ARemittedApplicationOffersNoToolThatWrites)
{
    solicitud({QStringLiteral("FDECPAGEXP")});
    // The partner is saved while the application is still open, so that the window has a row to
    // show and edit once the state changes.
    ASSERT_TRUE(Ganaderia::GuardaProfesionales(datos, prompter, cif, sol, {QStringLiteral("22222222J")}).guardado);
    // State 3 is the remitted one. It has to be set before the windows load.
    t.exec("UPDATE D00DE2 SET FDE2ESTPAC = 3");
    frmAgricultores socios(datos, prompter);
    socios.LetCifNif = cif;
    socios.LetSolicitud = sol;
    socios.RecargaProfesionales();
    ASSERT_EQ(socios.jgrProfesionales->rowCount(), 1);
    const auto activa = [](const HerramientasGanaderas& h, const char* id) { return h.tools.value(id)->isEnabled(); };
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Insertar", "ID_Borrar"})
        EXPECT_FALSE(activa(socios.tlbProfesionales, id)) << id;
    // The edit goes through and counts as a change, which is the condition that could wrongly
    // enable the saving tools.
    socios.jgrProfesionales->item(0, 1)->setText(QStringLiteral("33333333P"));
    EXPECT_TRUE(socios.modificado());
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Insertar", "ID_Borrar"})
        EXPECT_FALSE(activa(socios.tlbProfesionales, id)) << id;
    // Undo stays available because it only drops what is on screen and writes nothing.
    EXPECT_TRUE(activa(socios.tlbProfesionales, "ID_Deshacer"));

    explotacion(cif, 1, QStringLiteral("ES030010000001"), 1);
    t.exec("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGLINAYU) VALUES (?, ?, ?, 1, 1, "
           "'U')",
           {nextId++, cif, sol});
    t.exec(
        "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
        "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES (?, ?, ?, 1, 1, 1, '03', '001', 2, 41, 1, "
        "3.5)",
        {nextId++, cif, sol});
    frmRecintosPGR3 recintos(datos, prompter);
    recintos.LetCifNif = cif;
    recintos.LetSolicitud = sol;
    recintos.Carga();
    ASSERT_EQ(recintos.jgrREC->rowCount(), 1);
    recintos.jgrREC->selectRow(0);
    // Marking still changes the table, so the window reports a pending change while its save tool
    // remains disabled.
    recintos.MarcaSeleccionados(true);
    EXPECT_TRUE(recintos.modificado());
    EXPECT_FALSE(activa(recintos.tlbRecintosPGR, "ID_Guardar_Cerrar"));
}

}  // namespace
