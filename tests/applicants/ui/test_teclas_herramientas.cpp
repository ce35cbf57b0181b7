// Every tool of the applicant windows is reached from the keyboard.
#include <memory>

#include <gtest/gtest.h>

#include "applicants/ui/frmAutorizacion.h"
#include "applicants/ui/ventana_fixture.h"
#include "support/ventanas_test.h"

namespace {

class TeclasSolicitantes : public VentanaTest {};

TEST_F(TeclasSolicitantes, EveryToolAnswersItsKey)
{
    // Each entry pairs a window name with a factory, and the first adds expected keys, such as
    // Ctrl+G for ID_Guardar_Cerrar. The factories capture by reference, so they must run before
    // this test returns.
    VentanasTest::compruebaTeclas({
        {"frmSolicitantes",
         [&] {
             auto v = std::make_unique<frmSolicitantes>(datos, &p, nullptr, &informes);
             v->SetoSIGPAC(sigpac);
             v->resize(1180, 720);
             return v;
         },
         {{"ID_Guardar_Cerrar", QKeySequence(Qt::CTRL | Qt::Key_G)},
          {"ID_Buscar", QKeySequence(Qt::CTRL | Qt::Key_B)}}},
        {"frmAutorizacion",
         [&] {
             auto v = std::make_unique<frmAutorizacion>();
             v->CifNif = kAna;
             v->oDatos = &datos;
             v->prompter = &p;
             v->informes = &informes;
             // Carga comes after the applicant, data, prompter and report sink have been set.
             v->Carga();
             return v;
         }},
    });
}

}  // namespace
