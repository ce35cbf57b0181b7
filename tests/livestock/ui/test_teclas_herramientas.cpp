// Every tool of the livestock windows is reached from the keyboard.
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

class TeclasGanaderia : public ::testing::Test, public GanaderiaFixture {
protected:
    FakeReportSink informes;

    template <class W>
    std::unique_ptr<W> comunicacion()
    {
        auto w = std::make_unique<W>(datos, prompter);
        w->LetCifNif = cif;
        w->Carga();
        return w;
    }
};

TEST_F(TeclasGanaderia, EveryToolAnswersItsKey)
{
    solicitud({QStringLiteral("FDECPAGEXP")});
    VentanasTest::compruebaTeclas({
        {"frmPrimasGanaderas",
         [&] {
             auto w = std::make_unique<frmPrimasGanaderas>(datos, &prompter);
             w->LetCifNif(cif);
             w->LetSolicitud(QString::number(sol));
             EXPECT_TRUE(w->Carga());
             return w;
         },
         {{"ID_Guardar_Cerrar", QKeySequence(Qt::CTRL | Qt::Key_G)}}},
        {"frmAgricultores",
         [&] {
             auto w = std::make_unique<frmAgricultores>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = sol;
             w->RecargaProfesionales();
             return w;
         }},
        {"frmRecintosPGR3",
         [&] {
             auto w = std::make_unique<frmRecintosPGR3>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = sol;
             w->Carga();
             return w;
         }},
        {"frmResumenGanaderas",
         [&] {
             auto w = std::make_unique<frmResumenGanaderas>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = sol;
             w->informes = &informes;
             w->Carga();
             return w;
         }},
        {"frmBajas", [&] { return comunicacion<frmBajas>(); }},
        {"frmTraslados", [&] { return comunicacion<frmTraslados>(); }},
    });
}

}  // namespace
