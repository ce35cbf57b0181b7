/*
 * Follows a crop's only variety, code 000, from two ways of declaring a parcel to the exported
 * file. The first line goes through the parcel grid and GuardarParcela, the second through a
 * LineaEditor and GuardarLinea, both against the same application and the same D00PCA parcel. The
 * order matters: the second save works with the area the first one left, and the closing checks on
 * the table, both lists and the PC1 records need both lines in place.
 */
#include <gtest/gtest.h>

#include "declaration/declaracion_dos.h"
#include "declaration/rejilla_parcelas.h"
#include "remesa_fixture.h"
#include "shell/text/value_readers.h"

using namespace Declaracion;

namespace {

// A crop whose variety table holds one row, "000": declared in each window style, its parcel keeps that variety in
// the database, in both windows' lists and on its line of the agency's file.
class VariedadUnica : public ::testing::Test, public RemesaFixture {
protected:
    // Stands in for the windows a save may ask for: it hands back an empty ParcelaOriginal and
    // ignores the other two requests, so both saves run with no user interface.
    struct SinVentanas : VentanasGuardar {
        ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
        void Tabaco(const QString&, int) override {}
        void OPCascara(const QString&, int) override {}
    } ventanas;

    void SetUp() override
    {
        solicitante(kCif, {{"FSOLNUMEXP", QStringLiteral("4321")}});
        solicitud();
        paginas({{"FIMPNDG", 1}, {"FIMPNPAC1", 1}});
        // The parcel both lines draw on. Its key 03/011/1/2/3 and its area of 4.0 are repeated by
        // hand in the test and must stay in step.
        fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCif},
                                        {"FPCACODPRV", QStringLiteral("03")},
                                        {"FPCACODMUN", QStringLiteral("011")},
                                        {"FPCAPOLIGO", 1},
                                        {"FPCAPARCE", 2},
                                        {"FPCARECINT", 3},
                                        {"FPCASUPCAT", 4.0},
                                        {"FPCACAP", 100},
                                        {"FPCACOEAUT", 100}});
    }
};

TEST_F(VariedadUnica, TheOnlyVarietyIsSavedReadBackAndWritten)
{
    const QString cultivo = QStringLiteral("210");

    // The parcel grid: the crop brings its variety; the row and the save take it as it stands.
    RowEditor editor;
    RejillaParcelas rejilla(datos, prompter, editor);
    // Answers the aid-line dialog with U, so that activating the LinAyu cell below finishes
    // without a user.
    rejilla.dialogos.lineasAyuda = [](const PeticionDialogo&) -> std::optional<QString> { return QStringLiteral("U"); };
    SolicitudRejilla s;
    s.cifNif = kCif;
    s.solicitud = kSol;
    // Calls checked with ASSERT_FALSE return an error that is false on success; the editor's
    // commit calls return true on success.
    ASSERT_FALSE(LeeSolicitudRejilla(datos, s));
    ASSERT_FALSE(rejilla.Carga(s));
    editor.setNewRowLine(true);
    rejilla.insertando = true;
    ASSERT_TRUE(editor.commitCell(0, ColPag::Superficie, QStringLiteral("1")));
    ASSERT_TRUE(editor.commitCell(0, ColPag::CodCultivo, cultivo));
    // Only the crop code was typed, so the variety's name must have been filled in by that commit.
    EXPECT_EQ(Values::asText(editor.value(0, ColPag::Variedad)), QStringLiteral("HORTALIZAS BAJO PLÁSTICO"));
    ASSERT_TRUE(editor.commitCell(0, ColPag::SecReg, QStringLiteral("S")));
    ASSERT_TRUE(editor.activate(0, ColPag::LinAyu));
    rejilla.guardando = true;
    ASSERT_TRUE(editor.commitRow(0)) << prompter.texts().join(QLatin1Char('|')).toStdString();
    rejilla.guardando = false;
    DeclaracionVentana d;
    d.cifNif = kCif;
    d.solicitud = kSol;
    d.insertando = true;
    d.parcela = rejilla.Parcela(0);
    RecintoLista r;
    r.provincia = QStringLiteral("03");
    r.municipio = QStringLiteral("011");
    r.poligono = 1;
    r.parcela = 2;
    r.recinto = 3;
    // Of the 4 registered, this line uses 1 and leaves 3 free.
    r.superficieCatastral = 4;
    r.superficieUsada = 1.0;
    r.superficieLibre = 3;
    r.cap = r.autoev = 100;
    d.recintos = {r};
    ASSERT_TRUE(GuardarParcela(datos, prompter, ventanas, d).guardado)
        << prompter.texts().join(QLatin1Char('|')).toStdString();

    // The line editor: the crop left with its only variety, then the save of a second parcel.
    LineaEditor e;
    e.supParcela = e.libreParcela = 2;
    e.codPrd = cultivo;
    // Needs codPrd already set. The test never gives the editor a codVar, and aElegir must come
    // out false because one variety leaves nothing to choose.
    CambiaCultivoDOS(e);
    VariedadLinea variedad;
    ASSERT_FALSE(VariedadDelCultivoDOS(datos, e, variedad));
    EXPECT_FALSE(variedad.aElegir);
    Error err;
    e.linAyu = QStringLiteral("U");
    e.secReg = 0;
    e.secRegTexto = EntradasSecReg().value(0);
    const ImpresoLinea i = CalculaImpresoDOS(datos, e, false, false, kCif, kSol, err);
    e.impreso = i.impreso;
    e.numero = i.numero;
    e.cuadroAsr = i.cuadroAsr;
    e.provincia = QStringLiteral("03");
    e.municipio = QStringLiteral("011");
    e.poligono = 1;
    e.parcela = 2;
    e.recinto = 3;
    // Starts from the 3 left by the first line, of which this one declares 2.
    e.supCat = e.libreCat = 3;
    e.supSem = 2;
    e.pcaCap = e.pcaAutoev = 100;
    DeclaracionDOS dos;
    dos.cifNif = kCif;
    dos.solicitud = kSol;
    dos.editor = e;
    dos.lineaNueva = true;
    ASSERT_TRUE(GuardarLinea(datos, prompter, ventanas, dos).guardado)
        << prompter.texts().join(QLatin1Char('|')).toStdString();

    // Compared as text, so the variety must keep its three zeros and not shrink to 0.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPAGNUMPA || ':' || FPAGCODVAR, ' ') FROM D00PAG")),
              QStringLiteral("1:000 2:000"));
    // Loading again replaces the row typed above with what was saved, including the line that came
    // from the other editor.
    ASSERT_FALSE(rejilla.Carga(s));
    ASSERT_EQ(editor.rowCount(), 2);
    for (int f = 0; f < 2; ++f) EXPECT_EQ(Values::asText(editor.value(f, ColPag::CodVariedad)), QStringLiteral("000"));
    ListaDOS lista;
    ASSERT_FALSE(CargaListaDOS(datos, kCif, kSol, lista));
    ASSERT_EQ(lista.filas.size(), 2);
    for (const QVariantList& fila : lista.filas) EXPECT_EQ(EditorDesdeFila(fila).codVar, QStringLiteral("000"));

    ASSERT_TRUE(exporta());
    const QStringList pc1 = lineasDe(QStringLiteral("PC1"));
    ASSERT_EQ(pc1.size(), 2);
    for (const QString& l : pc1) {
        // Positions count from 0, and the field holds 15 characters, so HORTALIZAS BAJO PLÁSTICO
        // is cut after BAJO.
        EXPECT_EQ(l.mid(40, 15), QStringLiteral("HORTALIZAS BAJO"));  // the variety's name
        EXPECT_EQ(l.mid(55, 6), QStringLiteral("210000"));            // crop and variety
    }
}

}  // namespace
