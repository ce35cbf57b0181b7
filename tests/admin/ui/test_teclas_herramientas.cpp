// Every tool of the administration windows is reached from the keyboard.
#include <memory>

#include <gtest/gtest.h>

#include "admin/admin_fixture.h"
#include "admin/ficheros_maestros.h"
#include "admin/ui/frmConversion.h"
#include "admin/ui/frmImportes.h"
#include "admin/ui/frmMaestro.h"
#include "admin/ui/frmPuestos.h"
#include "admin/ui/frmResponsable.h"
#include "admin/ui/frmUsuarios.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// Adds a report sink to the office fixture, because the frmMaestro windows take one when they are
// built.
class TeclasAdministracion : public Oficina {
protected:
    FakeReportSink informes;
};

TEST_F(TeclasAdministracion, EveryToolAnswersItsKey)
{
    // Each entry pairs a window's name with a function that builds it. Only frmImportes adds a key
    // of its own, Ctrl+G for ID_Guardar_Cerrar.
    QList<VentanasTest::VentanaTeclas> ventanas = {
        {"frmImportes",
         [&] { return std::make_unique<frmImportes>(*datos, &prompter); },
         {{"ID_Guardar_Cerrar", QKeySequence(Qt::CTRL | Qt::Key_G)}}},
        {"frmResponsable", [&] { return std::make_unique<frmResponsable>(*datos, &prompter); }},
        {"frmUsuarios", [&] { return std::make_unique<frmUsuarios>(*datos, sesion, &prompter); }},
        {"frmPuestos", [&] { return std::make_unique<frmPuestos>(*datos, &prompter); }},
        {"frmConversion", [&] { return std::make_unique<frmConversion>(*datos, &prompter); }},
    };
    // The lambda holds m by reference and is used after the loop, so the elements of
    // FicherosMaestros() have to live until compruebaTeclas returns.
    for (const Administracion::FicheroMaestro& m : Administracion::FicherosMaestros())
        ventanas.append({m.ventana, [&] { return std::make_unique<frmMaestro>(m, *datos, &prompter, &informes); }});
    VentanasTest::compruebaTeclas(ventanas);
}

}  // namespace
