// Every window the program opens takes its toolbar's keys from the one table, the keys clerks are taught, names them
// and shares none with another control, and its buttons and tabs mark letters of their own: the windows are walked as
// a clerk would open them, from the main window's commands and the entry points the subsystems register, and from
// each window's own toolbar and look-up buttons; the few this fixture gives no way to are opened as their callers
// open them.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "applicants/ui/frmDatosDerechos.h"
#include "applicants/ui/frmDatosTorvel.h"
#include "applicants/ui/frmListadoCrotales.h"
#include "applications/entradas_solicitudes.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmDatosCascara.h"
#include "declaration/ui/frmLineaAgroambiental.h"
#include "declaration/ui/frmNuevaParcela.h"
#include "declaration/ui/frmRecintosSigPac.h"
#include "declaration/ui/frmSubrogRecintos.h"
#include "declaration/ui/frmTipoCambio.h"
#include "declaration/ui/sigpac_fixture.h"
#include "incidences/diagnostico.h"
#include "incidences/importar_diagnostico.h"
#include "incidences/ui/frmNumSol.h"
#include "printing/ui/frmErroresDocumentacion.h"
#include "remittance/ui/frmIncidenciasRemesado.h"
#include "schemes/ui/frmSinParo.h"
#include "shell/session/entry_points.h"
#include "shell/session/menu_principal.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/ui/frmExportReport.h"
#include "shell/ui/frmInfo.h"
#include "shell/ui/frmLogon.h"
#include "shell/ui/frmPideEntidad.h"
#include "shell/ui/frmPrincipal.h"
#include "shell/ui/progress_window.h"
#include "shell/ui/registro_entradas.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/herramientas.h"
#include "support/fake_report_sink.h"
#include "support/fichero_diagnostico.h"
#include "support/ventanas_test.h"
#include "validation/ui/frmErrorGlobal.h"
#include "validation/validacion_fixture.h"

namespace {

// The key clerks are taught for each command of the program, Alt and this letter, in every window that shows it.
struct TeclaEnsenada {
    const char* comando;
    char letra;
};
// clang-format off
constexpr TeclaEnsenada kEnsenadas[] = {
    {"Cancelar", 'C'}, {"Exportar", 'E'}, {"Guardar", 'G'},
    {"ID_Actualizar", 'Z'}, {"ID_Alegaciones", '8'}, {"ID_AlegaDoc", '8'},
    {"ID_Anterior", 'N'}, {"ID_API", 'K'}, {"ID_ASR", 'I'},
    {"ID_Atras", 'T'}, {"ID_Autorizacion", 'T'}, {"ID_BorraImpreso", 'O'},
    {"ID_Borraimpreso", 'O'}, {"ID_Borrar", 'B'}, {"ID_BorrarContrato", 'O'},
    {"ID_Buscar", 'U'}, {"ID_Calculadora", 'C'}, {"ID_CalculoDeRetiradayBarbecho", 'Y'},
    {"ID_Cascara", '3'}, {"ID_CertificadoDeEnvioFicha", 'V'}, {"ID_Certificadoenvio", 'D'},
    {"ID_CertificadoPresentacionFicha", 'W'}, {"ID_CertificarFicha", 'C'}, {"ID_CertificarRemesa", 'C'},
    {"ID_Citricos", '2'}, {"ID_ConsultaErrLCPAC", 'E'}, {"ID_ConsultasdeIncidencias", 'C'},
    {"ID_ConsultaSIGOleicola", '9'}, {"ID_ConsultaSIGPAC", 'P'}, {"ID_Contenido", 'C'},
    {"ID_Croquis", 'Q'}, {"ID_CuadernoExplotacion", 'X'}, {"ID_DatosSubrogacion", '6'},
    {"ID_DatosSubrogacionForestacion", '7'}, {"ID_DerechosRPU", 'M'}, {"ID_Descripciondeincidencias", 'R'},
    {"ID_Deshacer", 'D'}, {"ID_DesmarcarTodos", 'D'}, {"ID_DistribucionCatastral", 'U'},
    {"ID_Fichasporestado", 'H'}, {"ID_Fila_Anterior", 'F'}, {"ID_Fila_Siguiente", 'L'},
    {"ID_Guardar", 'G'}, {"ID_Guardar_Cerrar", 'G'}, {"ID_Guardar_Nuevo", 'Y'},
    {"ID_HacerCopiadeSeguridad", 'H'}, {"ID_ICR", '5'}, {"ID_ImpDeclaracionGrafica", 'I'},
    {"ID_Importar", 'I'}, {"ID_ImportarVarias", 'V'}, {"ID_Imprimir", 'I'},
    {"ID_ImprimirCertificadoPresentacion", 'J'}, {"ID_Incidencias", 'I'}, {"ID_Insertar", 'I'},
    {"ID_Insertarnuevo", 'V'}, {"ID_Invertir", 'I'}, {"ID_Legumbres", '4'},
    {"ID_ListarIncRecintos", 'C'}, {"ID_MantenimientoSolicitantes", 'M'}, {"ID_MantenimientoSolicitudes", 'O'},
    {"ID_Marcar", 'C'}, {"ID_MenuImprimir", 'I'}, {"ID_MostrarTodasLasParcelaCatastrales", 'M'},
    {"ID_Notas", 'N'}, {"ID_Ordenarporimpresos", 'O'}, {"ID_PlanExplotacion", 'P'},
    {"ID_Precargar", 'P'}, {"ID_PrepImprimir", 'P'}, {"ID_Primerregistro", 'P'},
    {"ID_Profesionales", 'J'}, {"ID_RecintosPGR", 'C'}, {"ID_Recupera", 'P'},
    {"ID_RemesaEspecial", 'K'}, {"ID_Remesar", 'R'}, {"ID_RemesarDeclaraciones", 'R'},
    {"ID_ReOrdenarDerechos", 'H'}, {"ID_ResumenPAC", 'R'}, {"ID_Salir", 'S'},
    {"ID_Siguiente", 'I'}, {"ID_SolicitudesporestadoPAC", 'Q'}, {"ID_SubmedidaAñoInicio", 'E'},
    {"ID_Tabaco", '1'}, {"ID_Torvel", 'O'}, {"ID_Ultimo", 'M'},
    {"Imprimir", 'I'}, {"PaginaAnterior", 'N'}, {"PaginaSiguiente", 'S'},
    {"ZoomMas", 'U'}, {"ZoomMenos", 'D'},
};
// clang-format on

QKeySequence ensenada(const QString& comando)
{
    for (const TeclaEnsenada& t : kEnsenadas)
        if (comando == QString::fromUtf8(t.comando)) return QKeySequence(QStringLiteral("Alt+") + QLatin1Char(t.letra));
    return {};
}

// Each command of the window's toolbars answers the key it is taught by: its caption marks the letter or its tool tip
// names the key, and Alt and the letter reaches it alone where it can run. A command reached through its menus is
// checked with them.
QStringList teclasEnsenadas(QWidget* w, QSet<QString>& vistos)
{
    QStringList fallos;
    VentanasTest::TeclaRecibida receptor;
    qApp->installEventFilter(&receptor);
    for (QToolBar* barra : w->findChildren<QToolBar*>()) {
        if (barra->window() != w) continue;
        for (QAction* a : barra->actions()) {
            if (a->isSeparator() || qobject_cast<QWidgetAction*>(a) || Toolbar::teclaDeComando(a).count() > 1) continue;
            const QString id = a->objectName();
            const QKeySequence k = ensenada(id);
            if (k.isEmpty()) {
                fallos << id + QStringLiteral(" no tiene tecla enseñada");
                continue;
            }
            vistos.insert(id);
            const QString nombre = k.toString(QKeySequence::NativeText);
            if (QKeySequence::mnemonic(a->text()) != k &&
                !a->toolTip().endsWith(QLatin1Char('(') + nombre + QLatin1Char(')')))
                fallos << id + QStringLiteral(" no marca ni nombra ") + nombre;
            if (!a->isEnabled() || !a->isVisible() || !barra->isVisible()) continue;
            receptor.recibida = nullptr;
            receptor.veces = 0;
            QTest::keyClick(w->windowHandle(), k[0].key(), k[0].keyboardModifiers());
            if (receptor.recibida != a || receptor.veces != 1) fallos << nombre + QStringLiteral(" no llega a ") + id;
        }
    }
    qApp->removeEventFilter(&receptor);
    return fallos;
}

// The commands a walk does not press: they close the window it is walking.
const QSet<QString> kCierran{QStringLiteral("ID_Salir"), QStringLiteral("ID_Atras"),
                             QStringLiteral("ID_Guardar_Cerrar")};

// Checks every window as it shows, once its event loop runs, on each page of its tabs; then presses each command of its
// toolbars (on each page) once for each kind of window, so that the windows those open are walked in turn; then
// closes it, by Alt+C where it shows a "Cancelar". A question box is answered with Escape, its safe answer.
class Recorrido : public QObject {
public:
    QMap<QString, QStringList> fallos;
    QSet<QString> vistas;
    QSet<QString> comandosVistos;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType tipo = w->windowType();
        if (w->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip && !qobject_cast<QMenu*>(w))
            QTimer::singleShot(0, w, [this, w] { visita(w); });
        return false;
    }

private:
    static QString nombre(const QWidget* w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    // Qt's own file and choice dialogs are not the program's.
    static bool dialogoDeQt(const QWidget* w)
    {
        return qobject_cast<const QFileDialog*>(w) || qobject_cast<const QColorDialog*>(w) ||
               qobject_cast<const QFontDialog*>(w);
    }

    void comprueba(QWidget* w)
    {
        vistas.insert(nombre(w));
        QApplication::setActiveWindow(w);
        for (const QString& fallo : VentanasTest::teclasSinRespuesta(w) + teclasEnsenadas(w, comandosVistos))
            if (fallo != QLatin1String("ninguna herramienta a la vista")) anota(nombre(w), fallo);
    }

    // Each command of the window's toolbars and of their menus, once for each kind of window.
    void pulsaHerramientas(const QPointer<QWidget>& p)
    {
        QList<QPointer<QAction>> comandos;
        for (QToolBar* b : p->findChildren<QToolBar*>()) {
            if (b->window() != p) continue;
            for (QAction* a : b->actions()) {
                if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
                comandos << a;
                if (a->menu())
                    for (QAction* s : a->menu()->actions())
                        if (!s->isSeparator()) comandos << s;
            }
        }
        const QString n = nombre(p);
        // The buttons that open a look-up or a window of their own: "..." and those with a picture alone.
        QList<QPointer<QAbstractButton>> botones;
        for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) {
            auto* t = qobject_cast<QToolButton*>(b);
            const QString texto = b->text().remove(QLatin1Char('&')).trimmed();
            if (b->window() == p && (!t || !t->defaultAction()) && !b->isCheckable() &&
                (texto.endsWith(QLatin1String("...")) || (texto.isEmpty() && !b->icon().isNull())))
                botones << b;
        }
        for (const QPointer<QAbstractButton>& b : botones) {
            if (!p || !p->isVisible()) return;
            if (!b || !b->isEnabled() || !b->isVisible()) continue;
            const QString clave = n + QLatin1Char('/') + b->objectName() + QLatin1Char('/') + b->text();
            if (pulsadas_.contains(clave)) continue;
            pulsadas_.insert(clave);
            b->click();
        }
        for (const QPointer<QAction>& a : comandos) {
            if (!p || !p->isVisible()) return;
            if (!a || !a->isEnabled() || !a->isVisible() || kCierran.contains(a->objectName())) continue;
            const QString clave = n + QLatin1Char('/') + a->objectName() + QLatin1Char('/') + a->text();
            if (pulsadas_.contains(clave)) continue;
            pulsadas_.insert(clave);
            a->trigger();
        }
    }

    void visita(QWidget* w, int esperas = 0)
    {
        // A window still at work, its hourglass up (a report running), is visited once it is done; a question asked
        // under a command's hourglass is not at work.
        if (QApplication::overrideCursor() && !qobject_cast<QMessageBox*>(w) && esperas < 100) {
            QTimer::singleShot(10, w, [this, w, esperas] { visita(w, esperas + 1); });
            return;
        }
        if (!w->isVisible() || dialogoDeQt(w)) {
            cierra(w);
            return;
        }
        QPointer<QWidget> p(w);
        comprueba(w);
        if (!w->isModal() && !qobject_cast<QMessageBox*>(w)) return;
        if (!qobject_cast<QMessageBox*>(w) && profundidad_ < 8) {
            ++profundidad_;
            QList<QPointer<QTabWidget>> conPaginas;
            for (QTabWidget* t : p->findChildren<QTabWidget*>())
                if (t->window() == p) conPaginas << t;
            pulsaHerramientas(p);
            for (const QPointer<QTabWidget>& paginas : conPaginas)
                paginasDe(p, paginas, [&](int) {
                    comprueba(p);
                    pulsaHerramientas(p);
                });
            --profundidad_;
        }
        cierra(p);
    }

    // Each enabled page of the tabs but the one shown, shown in turn while the window stays open.
    static void paginasDe(const QPointer<QWidget>& p, const QPointer<QTabWidget>& paginas,
                          const std::function<void(int)>& haz)
    {
        const int mostrada = paginas ? paginas->currentIndex() : -1;
        for (int i = 0; paginas && p && p->isVisible() && i < paginas->count(); ++i) {
            if (!paginas->isTabEnabled(i) || i == mostrada) continue;
            paginas->setCurrentIndex(i);
            QApplication::processEvents();
            if (!p || !p->isVisible()) return;
            haz(i);
        }
    }

    void anota(const QString& ventana, const QString& fallo)
    {
        QStringList& f = fallos[ventana];
        if (!f.contains(fallo)) f << fallo;
    }

    // A dialog that shows a "Cancelar" is closed by Alt+C, which must press it.
    void cierra(const QPointer<QWidget>& p)
    {
        if (!p || !p->isVisible()) return;
        if (auto* caja = qobject_cast<QMessageBox*>(p.data())) {
            // The default answer lets a command go on, but a retry would come back for ever.
            QTest::keyClick(caja, caja->button(QMessageBox::Retry) ? Qt::Key_Escape : Qt::Key_Return);
            if (p && p->isVisible()) caja->done(QMessageBox::Cancel);
            return;
        }
        if (!p->isModal()) return;
        QPointer<QAbstractButton> cancelar;
        for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
            if (b->window() == p && b->isVisible() && b->isEnabled() && !qobject_cast<QToolButton*>(b) &&
                b->text().remove(QLatin1Char('&')).trimmed() == QLatin1String("Cancelar"))
                cancelar = b;
        if (cancelar && !dialogoDeQt(p)) {
            const QString ventana = nombre(p);
            bool pulsado = false;
            const QMetaObject::Connection c =
                QObject::connect(cancelar, &QAbstractButton::clicked, cancelar, [&pulsado] { pulsado = true; });
            QApplication::setActiveWindow(p);
            QTest::keyClick(p->windowHandle(), Qt::Key_C, Qt::AltModifier);
            if (!QTest::qWaitFor([&] { return pulsado || !cancelar; }, 2000))
                anota(ventana, QStringLiteral("Alt+C no pulsa Cancelar"));
            QObject::disconnect(c);
            if (!p || !p->isVisible()) return;
        }
        p->close();
        if (p && p->isVisible())
            if (auto* d = qobject_cast<QDialog*>(p.data())) d->QDialog::done(QDialog::Rejected);
    }

    QSet<QString> pulsadas_;
    int profundidad_ = 0;
};

class TeclasPrograma : public ::testing::Test, public ValidacionFixture {
protected:
    void SetUp() override
    {
        QSettings().clear();
        Settings::setDatabasePath(t.folder());
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Sesion.sRutaSigpac.clear();
        Sesion.bModoMsDos = false;
        Error e;
        Sesion.iFicheroRed = Presence::take(t.folder(), Sesion.sCodigoUsuario, &e);
        RegistraEntradasPrograma();
        t.exec(QStringLiteral("UPDATE D00SOL SET Usuario = '0001', Bloqueo = '', FSOLNOMBRE = 'LUIS'"));
        parcela(1, 1, QStringLiteral("101"), QStringLiteral("R"));
        // The SIGPAC data and an agency's diagnostic of the applicant open the windows that need them.
        sigpacDePrueba = SigpacDePrueba(t);
        Sesion.sRutaSigpac = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        const QString diagnostico =
            FicheroDiagnostico::escribe(QDir(t.folder()).filePath(QStringLiteral("diag.dbf")),
                                        {FicheroDiagnostico::registro(kCif.left(8), kCif.right(1))});
        bool troceado = false, existe = false;
        prompter.answers.push_back(Answer::Ok);
        ASSERT_TRUE(Incidencias::NumValCorrecto(datos, prompter, diagnostico, 1, troceado, existe));
        prompter.answers.clear();
        TrabajandoWindow progreso;
        Incidencias::ImportarDiagnostico(datos, prompter, progreso, diagnostico, 1, troceado, existe);
    }
    void TearDown() override
    {
        Sesion.iFicheroRed = {};
        Sesion.sRutaSigpac.clear();
        QSettings().clear();
    }

    Principal::Contexto contexto()
    {
        Principal::Contexto c;
        c.datos = &datos;
        c.sesion = &Sesion;
        c.sCodigoEntidad = QStringLiteral("103010012");
        c.sNombreEntidad = QStringLiteral("OFICINA COMARCAL DE VALDEMORA");
        c.sVersionBD = QStringLiteral("1450");
        c.bd.CierraBD = [] {};
        c.bd.AbreBD = [] { return true; };
        c.bd.SalirAplicacion = [] {};
        return c;
    }

    FakeReportSink informes;
    std::unique_ptr<cClaseDatosDAO> sigpacDePrueba;
};

TEST_F(TeclasPrograma, EveryWindowTakesItsToolsKeysFromTheTable)
{
    Recorrido recorrido;
    qApp->installEventFilter(&recorrido);
    {
        frmPrincipal w(contexto());
        w.show();
        QApplication::processEvents();
        WindowPrompter avisos(&w);
        // Every command of the main window, then every entry point the subsystems offer, over the applicant's open
        // application.
        for (QAction* a : w.findChildren<QAction*>()) {
            const QString id = a->objectName();
            if (!id.startsWith(QLatin1String("ID_")) || MenuPrincipal::sinComando(id) || kCierran.contains(id))
                continue;
            a->trigger();
            QApplication::processEvents();
        }
        const auto llama = [&](const QString& nombre, const QVariantMap& modo) {
            EntryCall llamada(datos, avisos);
            llamada.ventana = &w;
            llamada.informes = &informes;
            llamada.sigpac = sigpacDePrueba.get();
            llamada.propiedades = {{QStringLiteral("LetCifNif"), kCif},
                                   {QStringLiteral("LetSolicitud"), QString::number(kSol)},
                                   {QStringLiteral("LetNombreSolicitante"), QStringLiteral("PEREZ LUIS")}};
            llamada.propiedades.insert(modo);
            if (EntryPoints::available(nombre)) EntryPoints::call(nombre, llamada);
            QApplication::processEvents();
        };
        for (const QString& nombre : EntryPoints::names()) llama(nombre, {});
        // The dialogs a mode of their callers shows otherwise, in each mode: the allegation texts to edit, all of
        // them or one, and the forestation data with its maintenance.
        const std::pair<QString, QVariantMap> modos[] = {
            {Solicitudes::kFrmAlegaciones,
             {{QStringLiteral("LetEditarPAC"), true},
              {QStringLiteral("LetEditarIC"), true},
              {QStringLiteral("LetEditarAMB"), true}}},
            {Solicitudes::kFrmAlegaciones, {{QStringLiteral("LetEditarIC"), true}}},
            {Declaracion::kFrmDatosForestacion, {{QStringLiteral("LetMantenimiento"), true}}},
        };
        for (const auto& [nombre, modo] : modos) llama(nombre, modo);
        // The windows this fixture gives the walk no way to: a check's findings, the agency's files, a cell of the
        // declaration's grid, the SIGPAC look-ups, a remittance's incidences, a sheet's number, the export of a
        // report and the start-up; shown as their callers
        // show them, the start-up's last (cancelling the log-on forgets the user).
        Complementarias::FilaSolicitud fila;
        bool cambio = false;
        const ReportDocument documento;
        const std::function<std::unique_ptr<QDialog>()> sinCamino[] = {
            [&] { return std::make_unique<frmError204>(&informes, &w); },
            [&] { return std::make_unique<frmError310>(&informes, &w); },
            [&] { return std::make_unique<frmError313>(&informes, &w); },
            [&] { return std::make_unique<frmErroresDocumentacion>(&w); },
            [&] { return std::make_unique<frmDatosDerechos>(&w); },
            [&] { return std::make_unique<frmDatosTorvel>(&w); },
            [&] { return std::make_unique<frmListadoCrotales>(&w); },
            [&] { return std::make_unique<frmNuevaParcela>(datos, avisos, &w); },
            [&] { return std::make_unique<frmLineaAgroambiental>(datos, avisos, &w); },
            [&] { return std::make_unique<frmSubrogRecintos>(datos, avisos, &w); },
            [&] {
                auto v = std::make_unique<frmSubrogRecintos>(datos, avisos, &w);
                v->LetCerrada = true;
                return v;
            },
            [&] { return std::make_unique<frmTipoCambio>(&w); },
            [&] { return std::make_unique<frmDatosCascara>(datos, avisos, &w); },
            [&] {
                auto v = std::make_unique<frmDatosCascara>(datos, avisos, &w);
                v->LetCerrada = true;
                return v;
            },
            [&] { return std::make_unique<frmRecintosSigPac>(sigpacDePrueba.get(), datos, &w); },
            [&] { return std::make_unique<frmCCatSigPac>(sigpacDePrueba.get(), datos, &avisos, &w); },
            [&] {
                auto v = std::make_unique<frmCCatSigPac>(sigpacDePrueba.get(), datos, &avisos, &w);
                v->LetAnadir = true;
                return v;
            },
            [&] { return std::make_unique<frmIncidenciasRemesado>(&informes, &w); },
            [&] { return std::make_unique<frmSinParo>(avisos, fila, cambio, &w); },
            [&] { return std::make_unique<frmNumSol>(&avisos, &w); },
            [&] { return std::make_unique<frmNumFic>(&avisos, &w); },
            [&] { return std::make_unique<frmExportReport>(documento, avisos, SaveFileChooser{}, &w); },
            [&] { return std::make_unique<frmInfo>(&w); },
            [&] { return std::make_unique<frmPideEntidad>(datos, avisos, &w); },
            [&] { return std::make_unique<frmLogon>(datos, Sesion, &avisos, &w); },
        };
        for (const auto& abre : sinCamino) abre()->exec();
        w.hide();
    }
    qApp->removeEventFilter(&recorrido);

    for (auto it = recorrido.fallos.cbegin(); it != recorrido.fallos.cend(); ++it)
        EXPECT_TRUE(it.value().isEmpty())
            << it.key().toStdString() << ": " << it.value().join(QStringLiteral("; ")).toStdString();
    // Every command taught a key was met in a window that shows it.
    QStringList sinVer;
    for (const TeclaEnsenada& t : kEnsenadas)
        if (!recorrido.comandosVistos.contains(QString::fromUtf8(t.comando))) sinVer << QString::fromUtf8(t.comando);
    EXPECT_EQ(sinVer, QStringList());
    // The walk went from the main window through the application's entry points down to the windows their tools open,
    // the print dialog of a report's preview too.
    for (const char* ventana : {"frmPrincipal", "frmSolicitantes", "frmNotas", "frmDeclaracionSuperficies",
                                "frmLineaAyuda", "frmVistaPrevia", "QPrintDialog", "QMessageBox", "frmAlegaciones"})
        EXPECT_TRUE(recorrido.vistas.contains(QLatin1String(ventana))) << ventana;
}

// The commands every window shows take the letters their usual captions mark, the same in every window; a command
// the table does not name takes none.
TEST(TeclasComandos, TheTableGivesEachCommandOneKey)
{
    const std::pair<const char*, Qt::Key> casos[] = {
        {"ID_Insertarnuevo", Qt::Key_V}, {"ID_Guardar_Cerrar", Qt::Key_G}, {"ID_Borrar", Qt::Key_B},
        {"ID_Salir", Qt::Key_S},         {"ID_Atras", Qt::Key_T},          {"ID_Imprimir", Qt::Key_I},
        {"ID_Remesar", Qt::Key_R},       {"ID_Precargar", Qt::Key_P},      {"ID_Importar", Qt::Key_I},
    };
    for (const auto& [comando, letra] : casos)
        EXPECT_EQ(Toolbar::teclaDe(QLatin1String(comando)), QKeySequence(Qt::ALT | letra)) << comando;
    EXPECT_TRUE(Toolbar::teclaDe(QStringLiteral("ID_Desconocido")).isEmpty());
    EXPECT_EQ(Toolbar::conMarca(QStringLiteral("Insertar nue&vo"), QKeySequence(Qt::ALT | Qt::Key_V)),
              QStringLiteral("Insertar nue&vo"));
    EXPECT_EQ(Toolbar::conMarca(QStringLiteral("&Volver"), QKeySequence(Qt::ALT | Qt::Key_T)),
              QStringLiteral("Volver"));
    EXPECT_EQ(Toolbar::conMarca(QStringLiteral("Fila siguiente"), QKeySequence(Qt::ALT | Qt::Key_S)),
              QStringLiteral("Fila &siguiente"));
}

// Alt+A is "Aceptar"'s and Alt+C "Cancelar"'s wherever a clerk meets them, and a control on a page not shown that
// answers a tool's key is found as one on the page shown: the check finds each when a caption takes the letter after
// the window was given its keys, as a page's captions may when it is loaded; a window given its keys moves the marks
// already there off those letters.
TEST(TeclasComandos, OnlyAceptarAnswersAltAAndCancelarAltCOnEveryPage)
{
    const struct {
        const char* boton;
        const char* pagina;
        QStringList esperado;
    } casos[] = {
        {"&Aceptar", "&Otra", {}},
        {"&Cancelar", "&Otra", {}},
        {"C&ancelar",
         "&Otra",
         {QStringLiteral("Cancelar answers Alt+A, which only an Aceptar answers"),
          QStringLiteral("Cancelar does not answer Alt+C")}},
        {"&Aplicar", "&Otra", {QStringLiteral("Aplicar answers Alt+A, which only an Aceptar answers")}},
        {"&Guardar", "Pre&parar", {QStringLiteral("cmdPagina, on the page Dos, hides Alt+P of ID_PrepImprimir")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        QWidget ventana;
        const Toolbar::Herramienta tabla[] = {{"ID_PrepImprimir", "Preparar", "Preparar", Toolbar::kSinIcono}};
        QToolBar* barra = Toolbar::creaBarra(&ventana, QStringLiteral("barra"));
        Toolbar::anadeTabla(barra, Toolbar::crea(&ventana, tabla, [](const QString&) {}), tabla);
        auto* boton = new QPushButton(QString::fromUtf8(c.boton), &ventana);
        auto* paginas = new QTabWidget(&ventana);
        paginas->addTab(new QWidget, QStringLiteral("&Una"));
        auto* otra = new QWidget;
        paginas->addTab(otra, QStringLiteral("&Dos"));
        auto* enPagina = new QPushButton(QString::fromUtf8(c.pagina), otra);
        enPagina->setObjectName(QStringLiteral("cmdPagina"));
        ventana.show();
        QApplication::processEvents();
        EXPECT_EQ(Toolbar::teclasEnConflicto(&ventana), QStringList());
        EXPECT_EQ(QKeySequence::mnemonic(boton->text()) == QKeySequence(Qt::ALT | Qt::Key_A),
                  QString::fromUtf8(c.boton).remove(QLatin1Char('&')) == QLatin1String("Aceptar"));
        boton->setText(QString::fromUtf8(c.boton));
        enPagina->setText(QString::fromUtf8(c.pagina));
        EXPECT_EQ(Toolbar::teclasEnConflicto(&ventana), c.esperado);
    }
}

}  // namespace
