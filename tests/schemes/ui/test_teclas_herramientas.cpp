// Every tool of the scheme windows is reached from the keyboard, and the bars built from tool tables
// show each tool in its place with its caption, tip and keys.
#include <memory>

#include <gtest/gtest.h>

#include "schemes/complementarias_fixture.h"
#include "schemes/ui/frmAlegaDatos.h"
#include "schemes/ui/frmAlegaInc.h"
#include "schemes/ui/frmAnexos.h"
#include "schemes/ui/frmAut.h"
#include "schemes/ui/frmAzucar.h"
#include "schemes/ui/frmControlAdmIC.h"
#include "schemes/ui/frmDatosAPI.h"
#include "schemes/ui/frmICR.h"
#include "schemes/ui/frmLegumbres.h"
#include "schemes/ui/frmOPCascara.h"
#include "schemes/ui/frmRemolachaAzucarera.h"
#include "schemes/ui/frmSinParo.h"
#include "schemes/ui/frmSubrogacion.h"
#include "schemes/ui/frmSubrogacionForestacion.h"
#include "schemes/ui/frmTabaco.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// Holds what the windows under test refer to. The functions that open them capture `this` and run
// later, so these objects must be members and not locals of a helper.
class TeclasComplementarias : public ComplementariasFixture {
protected:
    FakeReportSink informes;
    Complementarias::FilaSolicitud fila;
    bool cambio = false;

    // The window over the application, loaded as the application window opens it.
    template <class Ventana>
    VentanasTest::VentanaTeclas ventana(const char* nombre)
    {
        // Gives back a name and a function that builds the window. Nothing is opened here: the key
        // check calls the function when it needs the window. The key values are set before Carga
        // because the load uses them.
        return {nombre, [this] {
                    auto w = std::make_unique<Ventana>(datos, prompter);
                    w->LetCifNif = kPersona;
                    w->LetSolicitud = QString::number(kLegumbres);
                    w->Carga();
                    return w;
                }};
    }
};

TEST_F(TeclasComplementarias, EveryToolAnswersItsKey)
{
    VentanasTest::VentanaTeclas anexos = ventana<frmAnexos>("frmAnexos");
    // This window also takes a report sink, which the general helper does not pass, so its opening
    // function is replaced. The fake sink keeps reports inside the test.
    anexos.abre = [this] {
        auto w = std::make_unique<frmAnexos>(datos, prompter, &informes);
        w->LetCifNif = kPersona;
        w->LetSolicitud = QString::number(kLegumbres);
        w->Carga();
        return w;
    };
    // The first text names the toolbar. Each following one is a tool in its place on the bar, as
    // id|caption|tip|keys. The & stands before the letter that goes with Alt: B&orra impreso
    // answers Alt+O, leaving other letters free for its neighbours.
    anexos.barras = {"tlbAnexos:",
                     "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|Alt+G",
                     "ID_Deshacer|&Deshacer|Deshacer (Alt+D)|Alt+D",
                     "ID_Borraimpreso|B&orra impreso|Borra impreso (Alt+O)|Alt+O",
                     "ID_Imprimir|&Imprimir|Imprimir documento (Alt+I)|Alt+I",
                     "ID_Atras|A&trás|Atrás (Alt+T)|Alt+T",
                     "ID_Salir|&Salir|Salir (Alt+S)|Alt+S"};
    // Most windows come from the helper with no bar listed, and the bar texts are given for
    // frmAnexos and frmSinParo. The latter is built directly on a row and a change flag, so it has
    // no person to set and no Carga to call.
    VentanasTest::compruebaTeclas({
        ventana<frmLegumbres>("frmLegumbres"),
        ventana<frmRemolachaAzucarera>("frmRemolachaAzucarera"),
        ventana<frmOPCascara>("frmOPCascara"),
        ventana<frmICR>("frmICR"),
        ventana<frmAlegaDatos>("frmAlegaDatos"),
        ventana<frmAlegaInc>("frmAlegaInc"),
        ventana<frmAut>("frmAut"),
        ventana<frmControlAdmIC>("frmControlAdmIC"),
        ventana<frmDatosAPI>("frmDatosAPI"),
        ventana<frmTabaco>("frmTabaco"),
        ventana<frmAzucar>("frmAzucar"),
        ventana<frmSubrogacion>("frmSubrogacion"),
        ventana<frmSubrogacionForestacion>("frmSubrogacionForestacion"),
        anexos,
        {"frmSinParo",
         [this] { return std::make_unique<frmSinParo>(prompter, fila, cambio); },
         {},
         {"tlbSinParo:", "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|Alt+G", "ID_Salir|&Salir|Salir (Alt+S)|Alt+S",
          "ID_Deshacer|&Deshacer|Deshacer (Alt+D)|Alt+D"}},
    });
}

}  // namespace
