// Every tool of the declaration windows is reached from the keyboard.
#include <QAction>
#include <QDialog>
#include <functional>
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

// A window of the table: how it opens, and keys some of its tools must have.
struct Caso {
    const char* ventana;
    std::function<std::unique_ptr<QDialog>()> abre;
    QList<std::pair<const char*, QKeySequence>> teclas;
};

void CompruebaTeclas(const QList<Caso>& casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QDialog> w = c.abre();
        VentanasTest::compruebaTeclas(w.get(), c.teclas);
        w->QDialog::done(QDialog::Rejected);
    }
}

template <class W, class... Args>
std::unique_ptr<W> crea(Args&&... args)
{
    return std::make_unique<W>(std::forward<Args>(args)...);
}

class TeclasDeclaracion : public ::testing::Test, public DeclaracionFixture {
protected:
    DialogosDosGuion guion;
    FakeReportSink informes;
};

TEST_F(TeclasDeclaracion, EveryToolAnswersItsKey)
{
    Prepara();
    Recinto(1, 1, 1, 2.0);
    Parcela(1, 1, QStringLiteral("101"), 0.2);
    Linea(1, 1, 1, 1, 1, 0.2);
    const QKeySequence altV(Qt::ALT | Qt::Key_V), altG(Qt::ALT | Qt::Key_G), altB(Qt::ALT | Qt::Key_B),
        altS(Qt::ALT | Qt::Key_S);
    CompruebaTeclas({
        {"frmDeclaracionSuperficies",
         [&] {
             auto w = crea<frmDeclaracionSuperficies>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             w->Prepara();
             return w;
         },
         {{"ID_Insertarnuevo", altV}, {"ID_Guardar_Cerrar", altG}, {"ID_Borrar", altB}, {"ID_Salir", altS}}},
        // Alt+V opens the menu "Varios": F5 adds.
        {"frmDeclaracionSuperficiesDOS",
         [&] {
             auto w = crea<frmDeclaracionSuperficiesDOS>(datos);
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
          {"ID_Salir", altS}}},
        {"frmPlanExplotacion",
         [&] {
             auto w = crea<frmPlanExplotacion>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             return w;
         },
         {}},
        {"frmDatosCascara",
         [&] {
             auto w = crea<frmDatosCascara>(datos, prompter);
             w->LetCifNif = cif;
             return w;
         },
         {}},
        {"frmDatosForestacion",
         [&] {
             auto w = crea<frmDatosForestacion>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             w->LetImpreso = 4;
             return w;
         },
         {}},
        {"frmLineaAyuda",
         [&] {
             auto w = crea<frmLineaAyuda>(datos, prompter);
             w->LetLinAyu = QStringLiteral("R");
             w->letPrd = QStringLiteral("101");
             return w;
         },
         {}},
        {"frmLineaAgroambiental",
         [&] {
             auto w = crea<frmLineaAgroambiental>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             w->LetCodPrd = QStringLiteral("101");
             return w;
         },
         {}},
        {"frmSubmedidaAnio",
         [&] {
             auto w = crea<frmSubmedidaAnio>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             return w;
         },
         {}},
        {"frmSubrogRecintos",
         [&] {
             auto w = crea<frmSubrogRecintos>(datos, prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = 1;
             return w;
         },
         {}},
        {"frmTipoCambio", [&] { return crea<frmTipoCambio>(); }, {}},
        {"frmASR",
         [&] {
             auto w = crea<frmASR>(datos, &prompter, &informes);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             w->Carga();
             return w;
         },
         {}},
        {"frmBalanceRetirada",
         [&] {
             auto w = crea<frmBalanceRetirada>(datos, &prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             w->Carga();
             return w;
         },
         {}},
        {"frmDistribucionCatastral",
         [&] {
             auto w = crea<frmDistribucionCatastral>(datos, &prompter);
             w->LetCifNif = cif;
             w->LetSolicitud = QStringLiteral("1");
             return w;
         },
         {}},
        {"frmRecintosSigPac", [&] { return crea<frmRecintosSigPac>(nullptr, datos); }, {}},
        {"frmCRecCambSigPac", [&] { return crea<frmCRecCambSigPac>(nullptr, datos, &prompter); }, {}},
        {"frmCCatSigPac", [&] { return crea<frmCCatSigPac>(nullptr, datos, &prompter); }, {}},
    });
}

}  // namespace
