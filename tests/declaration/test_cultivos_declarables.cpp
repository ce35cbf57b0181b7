/*
 * Runs each crop of the reference tables through both ways of declaring a parcel, the grid and the
 * line editor, in an ordinary application, an allegation and a supplementary beet one. For each
 * kind, clase empties the parcels and sets the header flags; each crop is then filled in, saved
 * and read back, or its refusal is kept. The refusals are compared with the list from esperados,
 * and the variety messages gathered in mensajesDeVariedad along the way must come to none. The log
 * is cleared at the start of each declaration, so the messages have to be noted before the next
 * crop.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "declaration/cabecera_fixture.h"
#include "declaration/declaracion_dos.h"
#include "declaration/lineas_ayuda.h"
#include "declaration/rejilla_parcelas.h"
#include "shell/ado_fixture.h"
#include "shell/text/value_readers.h"

using namespace Declaracion;

// Every crop of the shipped reference tables, declared in each window style and each kind of application as a
// clerk would: the crop typed, a variety picked where the window offers a choice, the aid lines the dialog proposes,
// then the save. A crop that cannot be declared must be refused by the rule that forbids it, never for its variety.
namespace {

const QString kCifCultivos = QStringLiteral("55555555K");
const QString kNoForestacionCultivos =
    QStringLiteral("No puede elegir forestación, solo importar las parcelas desde el delimitador gráfico.");
const QString kSoloRemolachaCultivos =
    QStringLiteral("En solicitudes complementarias de remolacha sólo se puede elegir el cultivo remolacha.");
// Neither of these may appear for any crop in any kind of application; they are matched as whole
// messages.
const QStringList kMensajesVariedad = {QStringLiteral("Antes debe especificar la variedad"),
                                       QStringLiteral("Debe indicar un código de variedad.")};

enum class Clase { Ordinaria, Alegacion, ComplementariaRemolacha };

const char* nombreClase(Clase c)
{
    return c == Clase::Ordinaria ? "ordinaria" : c == Clase::Alegacion ? "alegación" : "complementaria de remolacha";
}

// What a save leaves open in the test: nothing to open.
struct VentanasCultivos : VentanasGuardar {
    ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
    void Tabaco(const QString&, int) override {}
    void OPCascara(const QString&, int) override {}
};

class CultivosDeclarables : public ::testing::Test, public AdoFixture {
protected:
    VentanasCultivos ventanas;
    // It is kept apart from the main prompter so that what the check says there is not taken for a
    // refusal of the parcel.
    FakePrompter callado;  // the aid-line dialog's own check of a combination

    void SetUp() override
    {
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        // Application 1 has to exist before clase runs, since that only updates its header and
        // would change nothing without a row.
        CreaCabeceraDeclaracion(t, kCifCultivos, 1);
        // The applicant's enclosure, with trees of every nut species.
        t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                              "FPCARECINT, FPCANUMORD, FPCASUPCAT, FPCACODUSO, FPCACAP, FPCACOEAUT, FPCANUMALM, "
                              "FPCANUMPIS, FPCANUMALG, FPCANUMAVE, FPCANUMNOG, FPCANUMCAS) VALUES "
                              "(1, ?, '03', '001', 1, 1, 1, 1, 50, 'TA', 100, 100, 10, 10, 10, 10, 10, 10)"),
               {kCifCultivos});
    }

    // The parcels of the kind before go first, so that a crop has at most one stored row when
    // guardada looks it up. The two flags are never set together, and with both at 0 the
    // application is ordinary.
    void clase(Clase c)
    {
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI=?, FDE1COMREM=?"),
               {c == Clase::Alegacion ? 1 : 0, c == Clase::ComplementariaRemolacha ? 1 : 0});
    }

    // The codes are read from the table at run time, so a crop added to the reference data is
    // tested without a change here.
    QStringList cultivos()
    {
        QStringList l;
        Error e;
        const RowList r = datos.LeerLista(QStringLiteral("SELECT FPRDCODIGO FROM M00PRD ORDER BY FPRDCODIGO"), e);
        EXPECT_FALSE(e);
        for (int i = 0; i < r.rowCount(); ++i) l << Values::asText(r.value(i, 0));
        return l;
    }
    // The crop's variety rows, in the table's order.
    QStringList variedades(const QString& cultivo)
    {
        QStringList l;
        Error e;
        const RowList r = datos.LeerLista(
            QStringLiteral("SELECT FVARCODIGO FROM M00VAR WHERE FVARCODPRD=? ORDER BY Id"), {cultivo}, e);
        for (int i = 0; i < r.rowCount(); ++i) l << Values::asText(r.value(i, 0));
        return l;
    }
    // The lookup goes by crop alone and so counts on the crop having a single stored parcel: the
    // grid test declares each crop once per kind, and the line test deletes its rows after each
    // one.
    QString guardada(const QString& cultivo)
    {
        return Values::asText(t.scalar(QStringLiteral("SELECT FPAGCODVAR FROM D00PAG WHERE FPAGCODPRD=?"), {cultivo}));
    }

    // What the aid-line dialog gives a new parcel when the clerk accepts it: its defaults, a combination it lets
    // the clerk leave with.
    QString lineasDelDialogo(const QString& permitidas, const QString& producto, const QString& variedad,
                             bool remolacha)
    {
        LineasAyuda l;
        // The empty second argument stands for a parcel with no aid lines yet, which makes the
        // object start from its defaults.
        l.Carga(permitidas, QString(), producto, variedad, remolacha);
        EXPECT_TRUE(CombinacionAdmitida(datos, l.Lineas(), callado)) << producto.toStdString();
        return l.Lineas();
    }

    // The refusal the clerk met, or empty when the parcel was saved.
    QString rechazo() const { return prompter.texts().join(QStringLiteral(" | ")); }

    // Messages that speak of the variety, anywhere in the day.
    QStringList mensajesDeVariedad;
    void anotaMensajes()
    {
        for (const QString& m : prompter.texts())
            if (kMensajesVariedad.contains(m)) mensajesDeVariedad << m;
    }

    // The crops a kind of application refuses, each with the refusal it is expected to meet; the others are saved.
    QStringList esperados(Clase c, bool dos)
    {
        QStringList l;
        for (const QString& cultivo : cultivos()) {
            // The order of the two cases matters: in a supplementary beet application the grid
            // still refuses crop 400 with the afforestation message, not the beet one. In the line
            // editor 400 is refused only there, with the beet message.
            if (!dos && cultivo == QLatin1String("400"))  // the grid's afforestation comes from the delimiter alone
                l << cultivo + QStringLiteral(": ") + kNoForestacionCultivos;
            else if (c == Clase::ComplementariaRemolacha && cultivo != QLatin1String("082"))
                l << cultivo + QStringLiteral(": ") + kSoloRemolachaCultivos;
        }
        return l;
    }

    // What differs between the crops refused and those expected so, each way.
    static void comparaRechazos(const QStringList& rechazados, const QStringList& esperados)
    {
        // Crop and message are compared as one string. A crop refused for the wrong reason
        // therefore shows in both lists: its actual refusal as unexpected and the expected one as
        // not met.
        QStringList inesperados, noRechazados;
        for (const QString& r : rechazados)
            if (!esperados.contains(r)) inesperados << r;
        for (const QString& r : esperados)
            if (!rechazados.contains(r)) noRechazados << r;
        EXPECT_EQ(inesperados, QStringList());
        EXPECT_EQ(noRechazados, QStringList());
    }

    // The Windows-style window: a new row of the parcel grid, its cells committed, the row check, then the save.
    QString declaraEnRejilla(RejillaParcelas& rejilla, RowEditor& editor, const QString& cultivo, Clase c)
    {
        prompter.log.clear();
        prompter.answers.clear();
        // Loading the application again drops the half-filled row that a refused crop may have
        // left and brings in the parcels saved so far.
        EXPECT_FALSE(rejilla.Carga(rejilla.solicitud()));
        editor.setNewRowLine(true);
        rejilla.insertando = true;
        // The row count taken before anything is typed is the index of the new-row line, and the
        // cells below are all committed to it.
        const int f = editor.rowCount();
        EXPECT_TRUE(editor.commitCell(f, ColPag::Superficie, QStringLiteral("1")));
        // The crop goes in before the other choices because they depend on it: the variety, seed
        // and pruning columns are asked below whether they can be edited. A refusal here ends the
        // attempt with the message shown.
        if (!editor.commitCell(f, ColPag::CodCultivo, cultivo)) return rechazo();
        const QStringList filas = variedades(cultivo);
        if (filas.size() == 1) {
            // The only variety is taken; the variety columns take no input.
            EXPECT_FALSE(editor.canEdit(f, ColPag::CodVariedad)) << cultivo.toStdString();
            // The '...' code is what the table stores for a crop without varieties; the grid shows
            // it as an empty cell.
            EXPECT_EQ(Values::asText(editor.value(f, ColPag::CodVariedad)),
                      filas.first() == kSinVariedad ? QString() : filas.first())
                << cultivo.toStdString();
        }
        if (editor.canEdit(f, ColPag::Variedad)) {
            EXPECT_TRUE(editor.commitCell(f, ColPag::Variedad, editor.column(ColPag::Variedad).choices.first().second));
        }
        // Some crops do not take S, so R is tried next. When R is accepted the log is cleared, or
        // the message about S would be reported as a refusal of the crop.
        if (!editor.commitCell(f, ColPag::SecReg, QStringLiteral("S"))) {
            if (!editor.commitCell(f, ColPag::SecReg, QStringLiteral("R"))) return rechazo();
            prompter.log.clear();
        }
        if (editor.canEdit(f, ColPag::Semilla)) {
            EXPECT_TRUE(editor.commitCell(f, ColPag::Semilla, QStringLiteral("C")));
        }
        // The answer holds this call's row, crop and kind by reference, so it has to be set again
        // for each crop before the aid-line cell is activated. It reads the variety only when
        // asked, by which time the cell is filled.
        rejilla.dialogos.lineasAyuda = [&](const PeticionDialogo& p) -> std::optional<QString> {
            return lineasDelDialogo(p.permitidas, cultivo, Values::asText(editor.value(f, ColPag::CodVariedad)),
                                    c == Clase::ComplementariaRemolacha);
        };
        if (!editor.activate(f, ColPag::LinAyu)) return rechazo();
        if (editor.canEdit(f, ColPag::Poda)) {
            EXPECT_TRUE(editor.commitCell(f, ColPag::Poda, QStringLiteral("1")));
        }
        rejilla.dialogos.tipoCambio = [](const PeticionDialogo&) -> std::optional<QString> {
            return QStringLiteral("C");
        };
        // The type of change is asked for only in an allegation; the dialog's answer set above is
        // C.
        if (c == Clase::Alegacion) {
            EXPECT_TRUE(editor.activate(f, ColPag::TipCam));
        }
        // The flag is up only while the row is checked for the save and comes down before the
        // result is looked at, so a refusal cannot leave it set for the next crop.
        rejilla.guardando = true;
        const bool aceptada = editor.commitRow(f);
        rejilla.guardando = false;
        if (!aceptada) return rechazo();

        DeclaracionVentana d;
        d.cifNif = kCifCultivos;
        d.solicitud = 1;
        d.insertando = true;
        d.editado = true;
        // The parcel is taken from the grid row as accepted, with what the cell rules filled in,
        // not from the values typed above.
        d.parcela = rejilla.Parcela(f);
        RecintoLista r;
        r.provincia = QStringLiteral("03");
        r.municipio = QStringLiteral("001");
        r.poligono = r.parcela = r.recinto = 1;
        r.superficieCatastral = 50;
        // These figures have to agree with each other and with SetUp: the enclosure has 50 ha, the
        // parcel's 1 ha is used and 49 are left. The tree counts are the 10 per species stored
        // there.
        r.superficieUsada = 1.0;
        r.superficieLibre = 49;
        r.codUso = QStringLiteral("TA");
        r.cap = r.autoev = 100;
        r.arboles = {10, 10, 10, 10, 10};
        r.numCas = 10;
        d.recintos = {r};
        // The answer is queued before the save, which asks for it; the queue was emptied at the
        // start, so none is left over from another crop.
        if (c == Clase::Alegacion) prompter.answers.push_back(Answer::Yes);  // a new parcel of the allegation
        if (!GuardarParcela(datos, prompter, ventanas, d).guardado) return rechazo();
        return {};
    }

    // The MS-DOS-style window: the line editor's fields as the clerk fills them, through the editor's rules, then
    // the save.
    struct DialogosCultivos : DialogosLineaDOS {
        // Points back to the fixture for its aid-line helper, so it has to be set before the
        // dialogs are used.
        CultivosDeclarables* f = nullptr;
        RespuestaLineasAyudaDOS LineasAyuda(const PeticionLineasAyudaDOS& p) override
        {
            return {f->lineasDelDialogo(p.permitidas, p.producto, p.variedad, p.complementariaRemolacha), false};
        }
        QString TipoCambio(const QString&, const QString&) override { return QStringLiteral("C"); }
        RespuestaAgroambientalDOS Agroambiental(const PeticionAgroambientalDOS&) override { return {}; }
    };

    QString declaraEnLinea(const QString& cultivo, Clase c)
    {
        prompter.log.clear();
        prompter.answers.clear();
        const bool remolacha = c == Clase::ComplementariaRemolacha, alegacion = c == Clase::Alegacion;
        LineaEditor e;
        // The parcel is 1 ha with all of it still free, and supSem below sows the same 1 ha, so
        // this single line covers it.
        e.supParcela = e.libreParcela = 1;
        e.codPrd = cultivo;
        CambiaCultivoDOS(e);
        // This rule hands back its message instead of showing it through the prompter, so the text
        // is returned as it stands.
        if (const QString m = CompruebaCultivoDOS(cultivo, remolacha); !m.isEmpty()) return m;
        VariedadLinea v;
        EXPECT_FALSE(VariedadDelCultivoDOS(datos, e, v));
        Error err;
        const QStringList filas = variedades(cultivo);
        if (filas.size() == 1) {
            EXPECT_FALSE(v.aElegir) << cultivo.toStdString();
            EXPECT_EQ(e.codVar, filas.first() == kSinVariedad ? QString() : filas.first()) << cultivo.toStdString();
        }
        // Where the editor leaves a choice, the crop's first variety by Id is picked.
        if (v.aElegir) e.codVar = filas.first();
        // Entry 0 is what the clerk starts from; the rule may turn it into another for this crop,
        // and the text has to follow the corrected index.
        const SecRegCorregido s = CorrigeSecRegDOS(cultivo, 0);
        e.secReg = s.secReg;
        e.secRegTexto = EntradasSecReg().value(e.secReg);
        // Form, number and table are worked out from the editor's current fields. It runs before
        // the aid lines are opened and again after them, as the chosen lines and the pruning entry
        // can change the result.
        const auto impreso = [&] {
            const ImpresoLinea i = CalculaImpresoDOS(datos, e, remolacha, alegacion, kCifCultivos, 1, err);
            e.impreso = i.impreso;
            e.numero = i.numero;
            e.cuadroAsr = i.cuadroAsr;
        };
        impreso();
        // Seed is filled in only for cereals and oilseeds, told by the crop's own flags in M00PRD.
        if (t.scalar(QStringLiteral("SELECT count(*) FROM M00PRD WHERE FPRDCODIGO=? AND (FPRDCEREAL=1 OR "
                                    "FPRDOLEAGI=1)"),
                     {cultivo})
                .toInt() > 0) {
            e.semilla = 0;
            e.semillaTexto = EntradasSemilla().value(0);
        }
        DialogosCultivos dialogos;
        dialogos.f = this;
        bool mostrado = false;
        // No value means there are no new lines to take, and the editor keeps those it has.
        if (const auto l = AbreLineasAyudaDOS(datos, dialogos, e, QString(), remolacha, mostrado, err)) e.linAyu = *l;
        if (CambiaLineasAyudaDOS(e).poda) e.poda = 0;
        impreso();
        HabilitaCamposDOS(e);
        e.provincia = QStringLiteral("03");
        e.municipio = QStringLiteral("001");
        e.poligono = 1;
        e.parcela = 1;
        e.recinto = 1;
        e.supCat = e.libreCat = 50;
        e.supSem = 1;
        e.pcaCap = e.pcaAutoev = 100;
        // The trees the clerk declares on a nut parcel: those of the crop's species.
        const QMap<QString, int Arboles::*> especies = {{QStringLiteral("104"), &Arboles::alm},
                                                        {QStringLiteral("112"), &Arboles::nog},
                                                        {QStringLiteral("125"), &Arboles::alg},
                                                        {QStringLiteral("134"), &Arboles::ave},
                                                        {QStringLiteral("135"), &Arboles::pis}};
        // The map holds pointers to members, so only the counter of the crop's own species is set:
        // crop 104 on form 3 gets alm = 10. The form is the one from the second calculation above.
        if (especies.contains(cultivo) && e.impreso == 3) e.arboles.*(especies.value(cultivo)) = 10;
        if (alegacion) {
            if (const auto tc = AbreTipoCambioDOS(dialogos, e)) e.tipCam = *tc;
            prompter.answers.push_back(Answer::Yes);  // a new parcel of the allegation
        }
        DeclaracionDOS d;
        d.cifNif = kCifCultivos;
        d.solicitud = 1;
        d.editor = e;
        d.lineaNueva = true;
        const ResultadoGuardar r = GuardarLinea(datos, prompter, ventanas, d);
        // The focus names the field the save sends the clerk back to. It may never be the variety,
        // whatever else the save refuses.
        EXPECT_NE(r.foco, QStringLiteral("txtParCodVar")) << cultivo.toStdString();
        // A refusal by the save carries the field in brackets, which the expected refusals never
        // have. Only crops turned away earlier by the crop rule can match them, so one refused
        // here fails the comparison.
        return r.guardado ? QString() : rechazo() + QStringLiteral(" (") + r.foco + QLatin1Char(')');
    }
};

TEST_F(CultivosDeclarables, EveryShippedCropIsSavedInTheParcelGridOrRefusedByItsOwnRule)
{
    RowEditor editor;
    RejillaParcelas rejilla(datos, prompter, editor);
    for (const Clase c : {Clase::Ordinaria, Clase::Alegacion, Clase::ComplementariaRemolacha}) {
        SCOPED_TRACE(nombreClase(c));
        clase(c);
        SolicitudRejilla s;
        s.cifNif = kCifCultivos;
        s.solicitud = 1;
        // The header is read after clase has set its flags, and the grid is loaded with it; read
        // earlier, it would still describe the kind before.
        ASSERT_FALSE(LeeSolicitudRejilla(datos, s));
        ASSERT_FALSE(rejilla.Carga(s));
        QStringList rechazados;
        for (const QString& cultivo : cultivos()) {
            const QString r = declaraEnRejilla(rejilla, editor, cultivo, c);
            anotaMensajes();
            if (!r.isEmpty()) {
                rechazados << cultivo + QStringLiteral(": ") + r;
                continue;
            }
            // The stored variety is the only one, or the one picked; the parcel reads back with it.
            const QStringList filas = variedades(cultivo);
            const QString codigo = guardada(cultivo);
            if (filas.size() == 1) {
                EXPECT_EQ(codigo, filas.first()) << cultivo.toStdString();
            }
            // With several varieties the test does not know which one the grid offered first, so
            // any of the crop's codes will do.
            EXPECT_TRUE(filas.contains(codigo)) << cultivo.toStdString() << " " << codigo.toStdString();
            ASSERT_FALSE(rejilla.Carga(s));
            bool leida = false;
            // The parcels of the earlier crops are still stored, so the whole grid is searched for
            // this one.
            for (int f = 0; f < editor.rowCount(); ++f)
                leida = leida || Values::asText(editor.value(f, ColPag::CodCultivo)) == cultivo;
            EXPECT_TRUE(leida) << cultivo.toStdString();
        }
        comparaRechazos(rechazados, esperados(c, false));
    }
    // The list is never emptied between kinds, so this one check covers all three.
    EXPECT_EQ(mensajesDeVariedad, QStringList());
}

TEST_F(CultivosDeclarables, EveryShippedCropIsSavedInTheLineEditorOrRefusedByItsOwnRule)
{
    for (const Clase c : {Clase::Ordinaria, Clase::Alegacion, Clase::ComplementariaRemolacha}) {
        SCOPED_TRACE(nombreClase(c));
        clase(c);
        QStringList rechazados;
        for (const QString& cultivo : cultivos()) {
            const QString r = declaraEnLinea(cultivo, c);
            anotaMensajes();
            if (!r.isEmpty()) {
                rechazados << cultivo + QStringLiteral(": ") + r;
                continue;
            }
            const QStringList filas = variedades(cultivo);
            const QString codigo = guardada(cultivo);
            if (filas.size() == 1) {
                EXPECT_EQ(codigo, filas.first()) << cultivo.toStdString();
            }
            EXPECT_TRUE(filas.contains(codigo)) << cultivo.toStdString() << " " << codigo.toStdString();
            // The line reads back in the window's list with its variety.
            ListaDOS lista;
            ASSERT_FALSE(CargaListaDOS(datos, kCifCultivos, 1, lista));
            bool leida = false;
            for (const QVariantList& fila : lista.filas) {
                const LineaEditor e = EditorDesdeFila(fila);
                // The row is turned back into editor fields by the window's own conversion, so the
                // check covers reading as well as saving.
                if (e.codPrd != cultivo) continue;
                leida = true;
                // Here too the stored '...' has to come back as an empty variety.
                EXPECT_EQ(e.codVar, codigo == kSinVariedad ? QString() : codigo) << cultivo.toStdString();
            }
            EXPECT_TRUE(leida) << cultivo.toStdString();
            // Each crop starts from an empty application, unlike in the grid test, where the
            // parcels pile up within a kind. A refused crop skips this through the continue above.
            t.exec(QStringLiteral("DELETE FROM D00PAG"));
            t.exec(QStringLiteral("DELETE FROM D00PAC"));
        }
        comparaRechazos(rechazados, esperados(c, true));
    }
    EXPECT_EQ(mensajesDeVariedad, QStringList());
}

}  // namespace
