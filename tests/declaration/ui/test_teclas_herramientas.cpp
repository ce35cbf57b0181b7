// Every tool of the declaration windows is reached from the keyboard, and the bars built from tool tables
// show each tool in its place with its caption, tip and keys.
#include <memory>

#include <gtest/gtest.h>

#include "declaration/declaracion_fixture.h"
#include "declaration/dos_fixture.h"
#include "declaration/ui/frmASR.h"
#include "declaration/ui/frmBalanceRetirada.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmDatosCascara.h"
#include "declaration/ui/frmDatosForestacion.h"
#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"
#include "declaration/ui/frmDistribucionCatastral.h"
#include "declaration/ui/frmLineaAgroambiental.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/frmPlanExplotacion.h"
#include "declaration/ui/frmRecintosSigPac.h"
#include "declaration/ui/frmSubmedidaAnio.h"
#include "declaration/ui/frmSubrogRecintos.h"
#include "declaration/ui/frmTipoCambio.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// DeclaracionFixture comes in as a second base beside testing::Test, so the window factories in
// the test reach datos, prompter and cif through the captured object. The two members below live
// as long as the test object, which outlasts the windows that are handed their addresses.
class TeclasDeclaracion : public ::testing::Test, public DeclaracionFixture {
protected:
    // Handed by address to frmDeclaracionSuperficiesDOS, the one window here whose dialogs come
    // from an object set from outside.
    DialogosDosGuion guion;
    // Stands where frmASR takes its report output, so opening that window in the test needs no
    // real one.
    FakeReportSink informes;
};

// Works from one table. An entry has the window's class name, a lambda that builds the window and
// hands over its ownership, the tool and key pairs expected, and for four windows the expected
// text of the bar. The lambdas differ because the windows do: some want their Let fields alone,
// others also a call that loads or sets them up.
TEST_F(TeclasDeclaracion, EveryToolAnswersItsKey)
{
    // The rows go in before the table is built, since the factories open windows on this same
    // applicant and application 1. The code 101 given to Parcela is the one that frmLineaAyuda and
    // frmLineaAgroambiental receive further down.
    Prepara();
    Recinto(1, 1, 1, 2.0);
    Parcela(1, 1, QStringLiteral("101"), 0.2);
    Linea(1, 1, 1, 1, 1, 0.2);
    // The four Alt keys that both declaration windows share. They are single chords, so Alt+V here
    // is the same key that the bar text writes as "Alt+V".
    const QKeySequence altV(Qt::ALT | Qt::Key_V), altG(Qt::ALT | Qt::Key_G), altB(Qt::ALT | Qt::Key_B),
        altS(Qt::ALT | Qt::Key_S);
    // A tool with two keys takes two pairs, as ID_Guardar_Cerrar does with F10 and Alt+G. In the
    // bar text the first string is the bar's name with a colon, and the others read
    // id|caption|tip|keys, with the keys parted by a blank. The & of a caption stands before the
    // letter of the Alt key: "Insertar nue&vo" goes with Alt+V. A caption without & can still have
    // a key, as ID_Citricos has Alt+2.
    VentanasTest::compruebaTeclas({
        {"frmDeclaracionSuperficies",
         [&] {
             auto w = std::make_unique<frmDeclaracionSuperficies>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             // This is the window's own Prepara, not the fixture's called at the start of the
             // test. The applicant and application are set before it, so it runs with both known.
             w->Prepara();
             return w;
         },
         {{"ID_Insertarnuevo", altV}, {"ID_Guardar_Cerrar", altG}, {"ID_Borrar", altB}, {"ID_Salir", altS}}},
        // The function keys the window gives stay beside the keys of the table.
        {"frmDeclaracionSuperficiesDOS",
         [&] {
             auto w = std::make_unique<frmDeclaracionSuperficiesDOS>(datos);
             // The constructor takes datos alone, so the prompter and the scripted dialogs are set
             // as pointers afterwards. Both are in place before Configura runs, and so are the Let
             // fields.
             w->prompter = &prompter;
             w->dialogos = &guion;
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             w->Configura();
             return w;
         },
         {{"ID_Insertarnuevo", QKeySequence(Qt::Key_F5)},
          {"ID_Guardar_Cerrar", QKeySequence(Qt::Key_F10)},
          {"ID_Guardar_Cerrar", altG},
          {"ID_Borrar", QKeySequence(Qt::Key_F7)},
          {"ID_Borrar", altB},
          {"ID_Salir", QKeySequence(Qt::CTRL | Qt::Key_Q)},
          {"ID_Salir", altS}},
         {"tlbDeclaracionSuperficies:", "ID_Salir|&Salir|Atrás (Alt+S)|Ctrl+Q Alt+S",
          "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|F10 Alt+G", "ID_Deshacer|&Deshacer|Deshacer (Alt+D)|Ctrl+Z Alt+D",
          "ID_Insertarnuevo|Insertar nue&vo|Insertar registro (Alt+V)|F5 Alt+V",
          "ID_Borrar|&Borrar |Anular (Alt+B)|F7 Alt+B", "ID_Fila_Anterior|&Fila_Anterior|Fila anterior (Alt+F)|Alt+F",
          "ID_Fila_Siguiente|Fi&la_Siguiente|Fila siguiente (Alt+L)|Alt+L",
          "ID_Ordenarporimpresos|&Ordenar por impresos|Ordenar parcelas por impresos (Alt+O)|Alt+O",
          "ID_ASR|&Impreso ASR|Impreso ASR (Alt+I)|F2 Alt+I", "ID_ResumenPAC|&Resumen PAC|Resumen (Alt+R)|F1 Alt+R",
          "ID_CalculoDeRetiradayBarbecho|Cálculo de retirada &y barbecho|Cálculo de retirada y barbecho (Alt+Y)|F3 Alt+Y",
          "ID_DistribucionCatastral|Distrib&ución catastral|Muestra la distribución de cultivos sobre la parcela (Alt+U)|F8 Alt+U",
          "ID_Citricos|Consulta recintos Citrícolas|Consulta recintos Citrícolas (Alt+2)|Alt+2",
          "ID_Croquis|Cro&quis|Croquis (Alt+Q)|Alt+Q", "ID_Calculadora|&Calculadora|Calculadora (Alt+C)|F6 Alt+C",
          "ID_Notas|&Notas|Notas sobre este solicitante (Alt+N)|Alt+N",
          "ID_ConsultaSIGPAC|Consulta SIG&PAC|Consultar los datos del CD-ROM de SIGPAC (Alt+P)|Alt+P",
          "ID_ConsultaSIGOleicola|Consulta SIG Oleicola-SIGPAC|Consulta SIG Oleicola-SIGPAC (Alt+9)|Alt+9"}},
        {"frmPlanExplotacion",
         [&] {
             auto w = std::make_unique<frmPlanExplotacion>(datos, prompter);
             w->LetCifNif = cif;
             // LetSolicitud is text in this window and a number in others such as
             // frmDatosForestacion, so the literal has to follow the type of the window's field.
             w->LetSolicitud = QStringLiteral("1");
             return w;
         },
         {}},
        {"frmDatosCascara",
         [&] {
             auto w = std::make_unique<frmDatosCascara>(datos, prompter);
             w->LetCifNif = cif;
             return w;
         },
         {}},
        {"frmDatosForestacion",
         [&] {
             auto w = std::make_unique<frmDatosForestacion>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             w->LetImpreso = 4;
             return w;
         },
         {}},
        {"frmLineaAyuda",
         [&] {
             auto w = std::make_unique<frmLineaAyuda>(datos, prompter);
             w->LetLinAyu = QStringLiteral("R");
             w->letPrd = QStringLiteral("101");
             return w;
         },
         {}},
        {"frmLineaAgroambiental",
         [&] {
             auto w = std::make_unique<frmLineaAgroambiental>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             w->LetCodPrd = QStringLiteral("101");
             return w;
         },
         {}},
        {"frmSubmedidaAnio",
         [&] {
             auto w = std::make_unique<frmSubmedidaAnio>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             return w;
         },
         {}},
        {"frmSubrogRecintos",
         [&] {
             auto w = std::make_unique<frmSubrogRecintos>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             return w;
         },
         {}},
        {"frmTipoCambio", [&] { return std::make_unique<frmTipoCambio>(); }, {}},
        {"frmASR",
         [&] {
             auto w = std::make_unique<frmASR>(datos, &prompter, &informes);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             // Carga comes after the Let fields, and the window is handed over already loaded.
             // frmBalanceRetirada is built the same way, while frmDistribucionCatastral is handed
             // over with its fields set and no such call.
             w->Carga();
             return w;
         },
         {}},
        {"frmBalanceRetirada",
         [&] {
             auto w = std::make_unique<frmBalanceRetirada>(datos, &prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             w->Carga();
             return w;
         },
         {}},
        {"frmDistribucionCatastral",
         [&] {
             auto w = std::make_unique<frmDistribucionCatastral>(datos, &prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             return w;
         },
         {}},
        {"frmRecintosSigPac",
         [&] { return std::make_unique<frmRecintosSigPac>(nullptr, datos); },
         {},
         {"tlbRecintos:", "ID_Atras|A&trás|Atrás (Alt+T)|Alt+T",
          "ID_Primerregistro|&Primer registro|Primer registro (Alt+P)|Alt+P",
          "ID_Fila_Anterior|&Fila anterior|Fila anterior (Alt+F)|Alt+F",
          "ID_Fila_Siguiente|Fi&la siguiente|Fila siguiente (Alt+L)|Alt+L", "ID_Ultimo|Últi&mo|Último (Alt+M)|Alt+M"}},
        {"frmCRecCambSigPac",
         [&] { return std::make_unique<frmCRecCambSigPac>(nullptr, datos, &prompter); },
         {},
         {"tlbCRecCambSigPac:", "ID_Salir|&Salir|Salir (Alt+S)|Alt+S", "ID_Imprimir|&Imprimir|Imprimir (Alt+I)|Alt+I"}},
        {"frmCCatSigPac",
         [&] { return std::make_unique<frmCCatSigPac>(nullptr, datos, &prompter); },
         {},
         {"tlbCCatSigPac:", "ID_Salir|&Salir|Salir (Alt+S)|Alt+S", "ID_Imprimir|&Imprimir|Imprimir (Alt+I)|Alt+I",
          "ID_Actualizar|Actuali&zar|Actualizar (Alt+Z)|Alt+Z"}},
    });
}

}  // namespace
