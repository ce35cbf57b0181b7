// Every tool of the livestock windows is reached from the keyboard, and the bars built from tool tables
// show each tool in its place with its caption, tip and keys.
#include <memory>

#include <gtest/gtest.h>

#include "livestock/ganaderia_fixture.h"
#include "livestock/ui/frmAgricultores.h"
#include "livestock/ui/frmBajas.h"
#include "livestock/ui/frmPrimasGanaderas.h"
#include "livestock/ui/frmRecintosPGR3.h"
#include "livestock/ui/frmResumenGanaderas.h"
#include "livestock/ui/frmTraslados.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// Seeds one application for all the windows and opens each through a function that returns it
// loaded, so the key check works on the bar as the clerk would find it.
class TeclasGanaderia : public ::testing::Test, public GanaderiaFixture {
protected:
    // Kept in the fixture because frmResumenGanaderas holds its address; the sink must live at
    // least as long as that window.
    FakeReportSink informes;

    // Opens either communication window. It fits any type that is built from the database and the
    // prompter and has LetCifNif and Carga; no application number is needed.
    template <class W>
    std::unique_ptr<W> comunicacion()
    {
        // Built on the heap so that the loaded window can be handed to the caller, who owns it and
        // destroys it.
        auto w = std::make_unique<W>(datos, prompter);
        w->LetCifNif = cif;
        w->Carga();
        return w;
    }
};

// One table covers all six windows. Each entry gives the window's name, a function that opens it,
// the keys expected besides the Alt ones, and the bar written out line by line.
TEST_F(TeclasGanaderia, EveryToolAnswersItsKey)
{
    // Seeded before the check starts, since the functions below load their windows from this
    // application.
    solicitud({QStringLiteral("FDECPAGEXP")});
    // The two communications share their bar.
    const QStringList barraComunicacion = {"tlbComunicacion:",
                                           "ID_Salir|&Salir|Atrás (Alt+S)|Alt+S",
                                           "--",
                                           "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|Alt+G",
                                           "ID_Deshacer|&Deshacer|Deshacer (Alt+D)|Alt+D",
                                           "--",
                                           "ID_Insertarnuevo|Nue&vo|Nuevo (Alt+V)|Alt+V",
                                           "ID_Borrar|&Borrar|Borrar (Alt+B)|Alt+B",
                                           "--",
                                           "ID_Imprimir|&Imprimir|Imprimir (Alt+I)|Alt+I",
                                           "ID_Notas|&Notas|Notas (Alt+N)|Alt+N"};
    // In the expected bars the first line is the bar's name, "--" is a separator and a tool reads
    // id|caption|tip|keys. The Alt letter is normally the one after "&": "Nue&vo" answers Alt+V.
    // "Profesionales" has no "&" and still answers Alt+J. Letters must not repeat within a bar, as
    // Qt triggers neither action when a shortcut is ambiguous; hence "B&orra Impreso" takes O, B
    // being used by "&Borrar". The order of the lines is the order in the bar.
    VentanasTest::compruebaTeclas({
        {"frmPrimasGanaderas",
         [&] {
             // This window differs from the others: it takes the prompter by address, its keys are
             // set through calls, and the application number is passed as text.
             auto w = std::make_unique<frmPrimasGanaderas>(datos, &prompter);
             w->LetCifNif(cif);
             w->LetSolicitud(QString::number(sol));
             // Carga reports whether it succeeded. EXPECT is used because ASSERT returns without a
             // value, which does not compile in a function that must return the window.
             EXPECT_TRUE(w->Carga());
             return w;
         },
         {{"ID_Guardar_Cerrar", QKeySequence(Qt::CTRL | Qt::Key_G)}},
         {"tlbPrimasGanaderas:",
          "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|Ctrl+G Alt+G",
          "ID_Guardar_Nuevo|Guardar &y nuevo|Guardar y nuevo (Alt+Y)|Alt+Y",
          "ID_Deshacer|&Deshacer|Deshacer (Alt+D)|Alt+D",
          "--",
          "ID_Insertarnuevo|Insertar nue&vo|Insertar registro (Alt+V)|Alt+V",
          "ID_Borrar|&Borrar |Anular (Alt+B)|Alt+B",
          "ID_BorraImpreso|B&orra Impreso|Borrar el impreso (Alt+O)|Alt+O",
          "--",
          "ID_Primerregistro|&Primer registro|Primer registro (Alt+P)|Alt+P",
          "ID_Fila_Anterior|&Fila_Anterior|Fila anterior (Alt+F)|Alt+F",
          "ID_Fila_Siguiente|Fi&la_Siguiente|Fila siguiente (Alt+L)|Alt+L",
          "ID_Ultimo|Últi&mo |Último (Alt+M)|Alt+M",
          "--",
          "ID_ResumenPAC|&Resumen|Resumen (Alt+R)|Alt+R",
          "ID_Notas|&Notas|Notas sobre este solicitante (Alt+N)|Alt+N",
          "ID_Profesionales|Profesionales|Profesionales de la agricultura (Alt+J)|Alt+J",
          "ID_RecintosPGR|Re&cintosPGR|RecintosPGR (Alt+C)|Alt+C",
          "--",
          "ID_Salir|&Salir|Salir (Alt+S)|Alt+S"}},
        {"frmAgricultores",
         [&] {
             auto w = std::make_unique<frmAgricultores>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = sol;
             // The partners' window loads through RecargaProfesionales instead of Carga; the keys
             // must be set before it.
             w->RecargaProfesionales();
             return w;
         },
         {},
         {"tlbProfesionales:", "ID_Salir|&Salir|Salir (Alt+S)|Alt+S",
          "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|Alt+G", "ID_Deshacer|&Deshacer|Deshacer (Alt+D)|Alt+D", "--",
          "ID_Insertar|&Insertar|Insertar (Alt+I)|Alt+I", "ID_Borrar|&Borrar|Borrar (Alt+B)|Alt+B"}},
        {"frmRecintosPGR3",
         [&] {
             // Letters are shared out per bar, so the same key may mean something else here: Alt+N
             // is the previous row, while in other bars it opens the notes. Salir has S, which is
             // why Siguiente answers Alt+I.
             auto w = std::make_unique<frmRecintosPGR3>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = sol;
             w->Carga();
             return w;
         },
         {},
         {"tlbRecintosPGR:", "ID_Salir|&Salir|Atrás (Alt+S)|Alt+S", "ID_Guardar_Cerrar|&Guardar|Guardar (Alt+G)|Alt+G",
          "--", "ID_Primerregistro|&Primero|Primero (Alt+P)|Alt+P", "ID_Anterior|A&nterior|Anterior (Alt+N)|Alt+N",
          "ID_Siguiente|S&iguiente|Siguiente (Alt+I)|Alt+I", "ID_Ultimo|Últi&mo|Último (Alt+M)|Alt+M", "--",
          "ID_Marcar|Mar&car|Marcar Seleccionados (Alt+C)|Alt+C",
          "ID_DesmarcarTodos|&Desmarcar|Desmarcar Todos (Alt+D)|Alt+D"}},
        {"frmResumenGanaderas",
         [&] {
             auto w = std::make_unique<frmResumenGanaderas>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = sol;
             // The sink is set before loading, as in the window's own tests, so that the print
             // tool has somewhere to send its report.
             w->informes = &informes;
             w->Carga();
             return w;
         },
         {},
         {"tlbResumenGanaderas:", "ID_Salir|&Salir|Atrás (Alt+S)|Alt+S", "--",
          "ID_Imprimir|&Imprimir|Imprimir (Alt+I)|Alt+I", "--",
          "ID_Calculadora|&Calculadora|Calculadora (Alt+C)|Alt+C"}},
        {"frmBajas", [&] { return comunicacion<frmBajas>(); }, {}, barraComunicacion},
        {"frmTraslados", [&] { return comunicacion<frmTraslados>(); }, {}, barraComunicacion},
    });
}

}  // namespace
