/*
 * Checks the rules behind editing a sheet's grids: which cells open, which keys are translated,
 * which values are taken, and which other cells then change. A proposal value goes first through
 * CompruebaPropuesta, which normalises it and returns a refusal or a warning, and once it is
 * stored in the line DerivaPropuesta updates the cells that depend on it. The tests call these
 * functions directly on lines built in memory, with no window, and use the office tables for
 * crops, varieties and places. The plain decision functions are run through tables of cases.
 */
#include <gtest/gtest.h>
#include <tuple>

#include "incidences/edicion_lineas.h"
#include "incidences/fichas_fixture.h"

using namespace Incidencias;

namespace {

class EdicionLineasTest : public FichasBase {
protected:
    // A surface or nut proposal on crop 023 with a SIGPAC area of 1,5 in province 03.
    FilaLinea fila(RejillaFicha r, const QString& cultivo = QStringLiteral("023"))
    {
        // Everything but these three cells stays empty, so a test sees only what it sets or what
        // is derived.
        FilaLinea f = LineaVacia(r);
        PonValorLinea(r, f, QStringLiteral("CodPrd"), cultivo);
        PonValorLinea(r, f, QStringLiteral("SupCat"), QStringLiteral("1,5"));
        PonValorLinea(r, f, QStringLiteral("CodPrv"), QStringLiteral("03"));
        return f;
    }
};

TEST_F(EdicionLineasTest, WhatAProposalCellAccepts)
{
    const RejillaFicha S = RejillaFicha::Propuesta, C = RejillaFicha::CasPropuesto;
    // The crop goes into the line before the check, because the verdict on a cell can depend on
    // it: R in SecReg is refused for crop 023 and taken for 001.
    struct Caso {
        RejillaFicha rejilla;
        const char* cultivo;
        const char* clave;
        QVariant valor;
        // The value after normalising, which is compared for refused values too.
        QVariant tomado;
        // Empty when the value must be accepted.
        QString rechazo;
        bool aviso;
    };
    // Codes are filled with zeros to the width of their table, so 1 becomes 001 and province 3
    // becomes 03, but the nut grid leaves its crop code as typed. Empty text stays empty. A point
    // becomes a comma and letters become capitals even when the value is then refused. With a
    // SIGPAC area of 1,5, a sown area of 2,25 is taken with a warning in the surface grid, 1,5
    // gives none because equal is allowed, and the nut grid gives none even for 2,25.
    const Caso casos[] = {
        {S, "023", "CodPrd", QStringLiteral("1"), QStringLiteral("001"), {}, false},
        {S, "023", "CodPrd", QStringLiteral("998"), QStringLiteral("998"), kCodigoInexistente, false},
        {S, "023", "CodPrd", QStringLiteral(""), QStringLiteral(""), kCodigoInexistente, false},
        {C, "023", "CodPrd", QStringLiteral("1"), QStringLiteral("1"), kCodigoInexistente, false},  // not padded
        {S, "023", "CodMun", QStringLiteral("5"), QStringLiteral("005"), {}, false},
        {C, "023", "CodMun", QStringLiteral("5"), QStringLiteral("005"), {}, false},
        {S, "023", "CodMun", QStringLiteral("7"), QStringLiteral("007"), kMunicipioInexistente, false},
        {S, "023", "CodMun", QStringLiteral(""), QStringLiteral(""), kMunicipioInexistente, false},
        {S, "023", "CodPrv", QStringLiteral("3"), QStringLiteral("03"), {}, false},
        {S, "023", "CodPrv", QStringLiteral(""), QStringLiteral(""), {}, false},
        {S, "023", "CodPrv", QStringLiteral("77"), QStringLiteral("77"), kProvinciaInexistente, false},
        {S, "023", "SecReg", QStringLiteral("R"), QStringLiteral("R"), kSinBarbechoRegadio, false},
        {C, "023", "SecReg", QStringLiteral("R"), QStringLiteral("R"), kSinBarbechoRegadio, false},
        {S, "001", "SecReg", QStringLiteral("R"), QStringLiteral("R"), {}, false},
        {S, "080", "SecReg", QStringLiteral("S"), QStringLiteral("S"), kSinArrozSecano, false},
        {C, "080", "SecReg", QStringLiteral("S"), QStringLiteral("S"), {}, false},
        {S, "023", "SupSem", QStringLiteral("abc"), QStringLiteral("ABC"), kValorNoNumerico, false},
        {S, "023", "SupSem", QStringLiteral(""), QStringLiteral(""), kValorNoNumerico, false},
        {S, "023", "SupSem", QStringLiteral("-1"), QStringLiteral("-1"), kSuperficieAgricolaNegativa, false},
        {S, "023", "SupSem", QStringLiteral("2,25"), QStringLiteral("2,25"), {}, true},
        {S, "023", "SupSem", QStringLiteral("1,5"), QStringLiteral("1,5"), {}, false},
        {S, "023", "SupSem", QStringLiteral("1.25"), QStringLiteral("1,25"), {}, false},
        {S, "023", "Recint", QStringLiteral("2.5"), QStringLiteral("2,5"), {}, false},
        {S, "023", "CodPrd", QStringLiteral("023"), QStringLiteral("023"), {}, false},
        {C, "023", "SupSem", QStringLiteral(""), QStringLiteral(""), kValorNoNumerico, false},
        {C, "023", "SupSem", QStringLiteral("2,25"), QStringLiteral("2,25"), {}, false},
        {C, "023", "SupCat", QStringLiteral(""), QStringLiteral(""), {}, false},
        {S, "023", "SupCat", QStringLiteral("-1"), QStringLiteral("-1"), kSuperficieCatastralNegativa, false},
        {S, "023", "SupCat", QStringLiteral("x"), QStringLiteral("X"), kValorNoNumerico, false},
        {S, "023", "Poligo", QStringLiteral("x"), QStringLiteral("X"), kValorNoNumerico, false},
        {C, "023", "Recint", QStringLiteral(""), QStringLiteral(""), {}, false},
        {S, "081", "CodVar", QStringLiteral("189"), QStringLiteral("189"), {}, false},
        {S, "081", "CodVar", QStringLiteral("k"), QStringLiteral("00K"), kCodigoInexistente, false},
    };
    for (const Caso& c : casos) {
        // The cases share one loop, so the trace names the grid, key and value of the one that
        // fails.
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'")
                         .arg(NombreRejilla(c.rejilla), QLatin1String(c.clave), c.valor.toString())
                         .toStdString());
        ComprobacionPropuesta r;
        // The false return means that the check itself ran without a database error; a refused
        // value is reported in r.
        ASSERT_FALSE(CompruebaPropuesta(datos, &prompter, c.rejilla, fila(c.rejilla, QLatin1String(c.cultivo)),
                                        QLatin1String(c.clave), c.valor, r));
        EXPECT_EQ(r.valor, c.tomado);
        EXPECT_EQ(r.rechazo ? r.rechazo->message : QString(), c.rechazo);
        EXPECT_EQ(!r.aviso.isEmpty(), c.aviso);
        if (c.aviso) {
            // A warning does not refuse the value: its case expects an empty refusal.
            EXPECT_TRUE(r.aviso.startsWith(QStringLiteral("Error 115"))) << r.aviso.toStdString();
        }
    }
    // Verdicts come back in r and no message is shown here, so telling the user is left to the
    // caller.
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(EdicionLineasTest, WhatATakenValueDerives)
{
    const RejillaFicha S = RejillaFicha::Propuesta, C = RejillaFicha::CasPropuesto;
    // Reads a cell as text, so that an empty cell and a null one compare alike.
    auto valor = [](RejillaFicha r, const FilaLinea& f, const char* k) {
        return ValorLinea(r, f, QLatin1String(k)).toString();
    };
    bool variedades = false;
    // A new crop: its name's cell takes the code, variety and aid lines go.
    FilaLinea f = fila(S, QStringLiteral("001"));
    // Leftover values from a former crop, which the change must remove.
    for (const char* k : {"CodVar", "Variedad", "LinAyu"}) PonValorLinea(S, f, QLatin1String(k), QStringLiteral("X"));
    ASSERT_FALSE(DerivaPropuesta(datos, S, kCif, f, QStringLiteral("CodPrd"), variedades));
    EXPECT_TRUE(variedades);
    // The cell of the name holds the code as well, not the crop's text.
    EXPECT_EQ(valor(S, f, "Cultivo"), QStringLiteral("001"));
    // Joined so that one comparison proves the three cells empty.
    EXPECT_EQ(valor(S, f, "CodVar") + valor(S, f, "Variedad") + valor(S, f, "LinAyu"), QString());
    // A crop whose table holds one variety row shows it, as the save stores it.
    PonValorLinea(S, f, QStringLiteral("CodPrd"), QStringLiteral("105"));
    // Crop 105 has the single variety 100, so both variety cells are filled without a choice by
    // the user.
    ASSERT_FALSE(DerivaPropuesta(datos, S, kCif, f, QStringLiteral("CodPrd"), variedades));
    EXPECT_EQ(valor(S, f, "CodVar") + QLatin1Char('|') + valor(S, f, "Variedad"),
              QStringLiteral("100|") + t.scalar(QStringLiteral("SELECT FVARNOMBRE FROM M00VAR WHERE FVARCODPRD = "
                                                               "'105'"))
                                           .toString());
    // The nut grid has no variety: only its aid lines go.
    FilaLinea n = fila(C);
    PonValorLinea(C, n, QStringLiteral("LinAyu"), QStringLiteral("A"));
    // The change is announced through the name's key this time, and it has to clear the aid lines
    // as the code's key does.
    ASSERT_FALSE(DerivaPropuesta(datos, C, kCif, n, QStringLiteral("Cultivo"), variedades));
    // The flag was true for the change of crop in the surface grid.
    EXPECT_FALSE(variedades);
    EXPECT_EQ(valor(C, n, "LinAyu"), QString());
    // A variety code gives its name; a name its code.
    f = fila(S, QStringLiteral("081"));
    PonValorLinea(S, f, QStringLiteral("CodVar"), QStringLiteral("189"));
    ASSERT_FALSE(DerivaPropuesta(datos, S, kCif, f, QStringLiteral("CodVar"), variedades));
    EXPECT_EQ(valor(S, f, "Variedad"), QStringLiteral("LYDIA"));
    // The pair is followed in both directions on the same line: 189 gives LYDIA, then AMAZONIA
    // replaces the code with 198.
    PonValorLinea(S, f, QStringLiteral("Variedad"), QStringLiteral("AMAZONIA"));
    ASSERT_FALSE(DerivaPropuesta(datos, S, kCif, f, QStringLiteral("Variedad"), variedades));
    EXPECT_EQ(valor(S, f, "CodVar"), QStringLiteral("198"));
    // No province, no municipality.
    PonValorLinea(S, f, QStringLiteral("CodMun"), QStringLiteral("005"));
    // The municipality 005 was stored just before, so the empty result below comes from the
    // derivation.
    PonValorLinea(S, f, QStringLiteral("CodPrv"), QString());
    ASSERT_FALSE(DerivaPropuesta(datos, S, kCif, f, QStringLiteral("CodPrv"), variedades));
    EXPECT_EQ(valor(S, f, "CodMun"), QString());
    // A complete location the applicant declared gives its SIGPAC area.
    t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                       "FPCASUPCAT) VALUES (1, '12345678Z', '03', '005', 5, 1, 1, 2.75)"));
    for (RejillaFicha r : {S, C}) {
        FilaLinea g = fila(r);
        const QStringList valores{QStringLiteral("03"), QStringLiteral("005"), QStringLiteral("5"), QStringLiteral("1"),
                                  QStringLiteral("1")};
        const QStringList claves{QStringLiteral("CodPrv"), QStringLiteral("CodMun"), QStringLiteral("Poligo"),
                                 QStringLiteral("Parce"), QStringLiteral("Recint")};
        // The five parts are entered one at a time, each followed by its derivation. The area
        // reads as 0 after the first four, and the fifth completes the declared location and
        // brings 2.75 in both grids.
        for (int i = 0; i < claves.size(); ++i) {
            PonValorLinea(r, g, claves[i], valores[i]);
            ASSERT_FALSE(DerivaPropuesta(datos, r, kCif, g, claves[i], variedades));
            EXPECT_EQ(ValorLinea(r, g, QStringLiteral("SupCat")).toDouble(), i + 1 < claves.size() ? 0.0 : 2.75)
                << claves[i].toStdString();
        }
    }
}

TEST_F(EdicionLineasTest, TheAidLettersOfACropOrItsVariety)
{
    // The letters are set here so that the cases cover a crop with one letter, one with none, one
    // with two, and a variety with its own.
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU = 'A' WHERE FPRDCODIGO = '007'"));
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU = '' WHERE FPRDCODIGO = '033'"));
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU = 'UR' WHERE FPRDCODIGO = '081'"));
    t.exec(QStringLiteral("UPDATE M00VAR SET FVARLINAYU = 'K' WHERE FVARCODPRD = '081' AND FVARCODIGO = '189'"));
    // The number of letters decides the mode: none gives Nada, one gives UnaLetra, more give
    // Dialogo. Variety 189 has its own K, which wins over the letters of crop 081, while the
    // unknown 999 falls back to the crop. The stored UR comes back as RU, so letters must not be
    // compared in the order stored.
    struct Caso {
        const char *producto, *variedad, *letras;
        EdicionLineaAyuda modo;
    } casos[] = {{"023", "", "ARU", EdicionLineaAyuda::Dialogo},   {"007", "", "A", EdicionLineaAyuda::UnaLetra},
                 {"033", "", "", EdicionLineaAyuda::Nada},         {"081", "189", "K", EdicionLineaAyuda::UnaLetra},
                 {"081", "999", "RU", EdicionLineaAyuda::Dialogo}, {"998", "", "", EdicionLineaAyuda::Nada}};
    for (const Caso& c : casos) {
        QString letras, nombre;
        ASSERT_FALSE(LetrasLineaAyuda(datos, QLatin1String(c.producto), QLatin1String(c.variedad), letras, nombre));
        EXPECT_EQ(letras, QLatin1String(c.letras)) << c.producto;
        EXPECT_EQ(ModoLineaAyuda(letras), c.modo) << c.producto;
        if (QLatin1String(c.producto) == QLatin1String("998")) {
            // An unknown crop gives a name of one blank, not an empty text.
            EXPECT_EQ(nombre, QStringLiteral(" "));
        } else if (QLatin1String(c.producto) == QLatin1String("023")) {
            EXPECT_EQ(nombre, QStringLiteral("BARBECHO"));
        }
    }
}

TEST_F(EdicionLineasTest, EditStartsKeysAndTheRegistrationDate)
{
    const RejillaFicha S = RejillaFicha::Propuesta;
    // An entirely empty line, since fila() would already set a crop and a province.
    FilaLinea f = LineaVacia(S);
    QString mensaje;
    // The aid letters depend on the crop, so without one the cell does not open and the user is
    // told why.
    EXPECT_FALSE(EmpiezaEdicionPropuesta(S, f, QStringLiteral("LinAyu"), mensaje));
    EXPECT_EQ(mensaje, kAntesCultivo);
    EXPECT_FALSE(EmpiezaEdicionPropuesta(S, f, QStringLiteral("CodMun"), mensaje));
    // The municipality is refused silently, and the message of the previous refusal must not
    // linger.
    EXPECT_TRUE(mensaje.isEmpty());
    PonValorLinea(S, f, QStringLiteral("CodPrd"), QStringLiteral("001"));
    // With a crop in the line, the variety can be edited.
    EXPECT_TRUE(EmpiezaEdicionPropuesta(S, f, QStringLiteral("Variedad"), mensaje));
    QString teclas;
    // Both the point and the carriage return become the decimal comma. Letters are raised to
    // capitals, but µ stays as it is: its Unicode capital is a Greek letter outside Latin-1.
    for (QChar c : QStringLiteral(".\rsñµ")) teclas += TeclaPropuesta(c);
    EXPECT_EQ(teclas, QStringLiteral(",,SÑµ"));
    // An empty date is accepted, while 31/02 has the right form and is refused because no such day
    // exists.
    EXPECT_TRUE(FechaRegistroValida(QString()));
    EXPECT_TRUE(FechaRegistroValida(QStringLiteral("15/03/2013")));
    EXPECT_FALSE(FechaRegistroValida(QStringLiteral("31/02/2013")));
}

TEST(EdicionLineasReglas, KeysPressedInAProposalGrid)
{
    // Whether the cell is editable settles Escape and Enter: Escape is taken and Enter gives a
    // comma there, and elsewhere both are left to the grid. Delete depends on the open editor
    // instead, being taken unless one is open. Other keys, such as Tab, go to the grid.
    struct Caso {
        int tecla;
        bool editable, editando;
        AccionTecla esperada;
    } casos[] = {
        {Qt::Key_Escape, true, false, AccionTecla::Tomada},   {Qt::Key_Escape, true, true, AccionTecla::Tomada},
        {Qt::Key_Escape, false, false, AccionTecla::Rejilla}, {Qt::Key_Return, true, true, AccionTecla::Coma},
        {Qt::Key_Enter, true, false, AccionTecla::Coma},      {Qt::Key_Return, false, false, AccionTecla::Rejilla},
        {Qt::Key_Delete, false, false, AccionTecla::Tomada},  {Qt::Key_Delete, true, false, AccionTecla::Tomada},
        {Qt::Key_Delete, true, true, AccionTecla::Rejilla},   {Qt::Key_Tab, true, true, AccionTecla::Rejilla},
        {Qt::Key_A, true, false, AccionTecla::Rejilla},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TeclaAbajoPropuesta(c.tecla, c.editable, c.editando), c.esperada)
            << c.tecla << " editable " << c.editable << " editando " << c.editando;
}

TEST(EdicionLineasReglas, ChangingTheCurrentIncidence)
{
    // The first four fields are the situation: changes pending, the user's yes to discarding them,
    // insert mode and the number of proposals. The other four are the decision expected.
    struct Caso {
        bool cambios, descartar, nuevo;
        int propuestas;
        bool vuelve, quitaActual, carga, limpia;
    } casos[] = {
        // Nothing pending: the proposals follow the row.
        {false, false, false, 1, false, false, true, false},
        {false, false, true, 1, false, false, true, false},
        // No: back, the changes kept.
        {true, false, false, 1, true, false, false, false},
        {true, false, true, 1, true, false, false, false},
        // Yes outside insert mode: back, the proposals read again.
        {true, true, false, 2, true, false, true, true},
        // Yes in insert mode: the pending proposal goes; when it was the only one, the line left with it.
        {true, true, true, 1, false, true, true, true},
        {true, true, true, 3, false, false, true, true},
    };
    for (const Caso& c : casos) {
        // The function only returns a decision and touches no grid, so every combination can be
        // tried without a window.
        const CambioFilaActual r = DecideCambioFilaActual(c.cambios, c.descartar, c.nuevo, c.propuestas);
        // Compared as one tuple, so a failing case shows the four flags together.
        EXPECT_EQ(std::tuple(r.vuelve, r.quitaActual, r.cargaPropuestas, r.limpia),
                  std::tuple(c.vuelve, c.quitaActual, c.carga, c.limpia))
            << c.cambios << c.descartar << c.nuevo << " " << c.propuestas;
    }
}

TEST_F(EdicionLineasTest, LivestockColumnsAndChecks)
{
    // The second argument turns the rule round: while it is empty the expedient code is the open
    // column and fFigCrotal is closed, and with ES0123 the code is locked and fFigTipo opens.
    EXPECT_TRUE(EditableGanaderia(QStringLiteral("fFigCodExp"), QString()));
    EXPECT_FALSE(EditableGanaderia(QStringLiteral("fFigCrotal"), QString()));
    EXPECT_FALSE(EditableGanaderia(QStringLiteral("fFigCodExp"), QStringLiteral("ES0123")));
    EXPECT_TRUE(EditableGanaderia(QStringLiteral("fFigTipo"), QStringLiteral("ES0123")));
    bool aceptado = false;
    // Unlike the check of proposals, this one shows the message itself through the prompter and
    // returns only whether the value was accepted. An empty fFigTramo counts as not numeric.
    ASSERT_FALSE(CompruebaGanaderia(datos, prompter, QStringLiteral("fFigTramo"), QString(), aceptado));
    EXPECT_FALSE(aceptado);
    // value(0) gives an empty text if no message was shown, so the comparison fails without
    // reading past the end.
    EXPECT_EQ(prompter.texts().value(0), kValorNoNumerico);
    ASSERT_FALSE(CompruebaGanaderia(datos, prompter, QStringLiteral("fFigTramo"), QStringLiteral("12"), aceptado));
    EXPECT_TRUE(aceptado);
    // An empty fFigCodExp is accepted, so emptiness is judged per column.
    ASSERT_FALSE(CompruebaGanaderia(datos, prompter, QStringLiteral("fFigCodExp"), QString(), aceptado));
    EXPECT_TRUE(aceptado);
}

}  // namespace
