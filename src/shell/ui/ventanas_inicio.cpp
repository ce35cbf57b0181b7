/*
 * Runs the windows of start-up for a caller that sees them only through UiInicio. Choosing an
 * entity, logging on and locating the database each build a modal dialog on the stack, and its
 * outcome becomes the value the caller branches on. The main window is built at the first call
 * that needs it, from the globals as they stand then, and is kept for the later ones. The window
 * for long reads is lent to Funciones by address while this object lives.
 */
#include "shell/ui/ventanas_inicio.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include "shell/db/lecturas_exteriores.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/principal.h"
#include "shell/session/ubicacion_bd.h"
#include "shell/text/product.h"
#include "shell/session/sesion.h"
#include "shell/ui/frmLogon.h"
#include "shell/ui/frmPideEntidad.h"
#include "shell/ui/frmPrincipal.h"
#include "shell/ui/frmTrabajando.h"
#include "shell/ui/frmUbicacionBD.h"
#include "shell/ui/registro_ventanas.h"

namespace {

// "description|patterns" as the file dialog takes it; the extension in either letter case.
QString filtroDialogo(const QString& filtro)
{
    // For "Base de datos (*.db)|*.db" the description is cut at its bracket and the result is
    // "Base de datos (*.db *.DB)"; a filter without "|" comes back unchanged.
    const QString descripcion = filtro.section(QLatin1Char('|'), 0, 0);
    const QString patron = filtro.section(QLatin1Char('|'), 1, 1);
    if (patron.isEmpty()) return descripcion;
    return descripcion.section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") + patron + QLatin1Char(' ') +
           patron.toUpper() + QLatin1Char(')');
}

}  // namespace

VentanasInicio::VentanasInicio(const QString& nombreInstancia) : instancia_(nombreInstancia)
{
    // The standard windows (choosing a file, printing, confirming an overwrite) speak Spanish, whatever the
    // machine's language, when Qt's Spanish texts are installed.
    static QTranslator* qt = [] {
        // Static, so a second VentanasInicio installs nothing more; the application owns the
        // translator and must exist before this runs.
        auto* t = new QTranslator(qApp);
        if (t->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(t);
        return t;
    }();
    Q_UNUSED(qt);
    QObject::connect(&instancia_, &InstanciaUnica::activar,
                     [] { Funciones::ActivaInstanciaAnterior(Product::name()); });
    Funciones::EstableceVentanaLecturas(&lecturas_);
}

VentanasInicio::~VentanasInicio()
{
    // Funciones was given the bare address of lecturas_, so it is withdrawn before that member is
    // destroyed.
    Funciones::EstableceVentanaLecturas(nullptr);
    // A procedure handed to the main window captures this object, so the window must not outlive
    // it; the QPointer is null if the window has already gone.
    delete principal_;
}

QString VentanasInicio::eligeArchivo(const QString& titulo, const QString& filtro, const QString& carpetaInicial)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, carpetaInicial, filtroDialogo(filtro));
}

frmPrincipal* VentanasInicio::principal() const { return principal_; }

void VentanasInicio::pitido() { QApplication::beep(); }

bool VentanasInicio::otraInstancia() { return instancia_.otraInstancia(); }

QSize VentanasInicio::tamanoPantalla()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->size() : QSize();
}

bool VentanasInicio::pideEntidad()
{
    frmPideEntidad ventana(Funciones::oDatos(), prompter_);
    return ventana.exec() == QDialog::Accepted;
}

bool VentanasInicio::logon()
{
    frmLogon ventana(Funciones::oDatos(), Sesion, &prompter_);
    // The dialog's result is not looked at: only its request to leave the application gives false.
    ventana.exec();
    return !ventana.salirAplicacion();
}

Funciones::ResultadoUbicacion VentanasInicio::eligeUbicacion(bool alIniciar)
{
    frmUbicacionBD ventana(*this, nullptr,
                           alIniciar ? frmUbicacionBD::Momento::AlIniciar : frmUbicacionBD::Momento::AlReabrir);
    const bool tomada = ventana.exec() == QDialog::Accepted;
    // Leaving wins over an accepted location, so it is tested first.
    if (ventana.salirAplicacion()) return Funciones::ResultadoUbicacion::Salir;
    return tomada ? Funciones::ResultadoUbicacion::Cierra : Funciones::ResultadoUbicacion::Sigue;
}

frmPrincipal& VentanasInicio::ventanaPrincipal()
{
    if (!principal_) {
        Principal::Contexto contexto = Principal::DesdeGlobales();
        contexto.datos = &Funciones::oDatos();
        // A backup or a compaction opens again the database it closed: asking where it is would send the user
        // looking for a file that is still in its place. One that cannot be opened has the start's way back.
        contexto.bd = {Funciones::CierraBD,
                       [this] { return Funciones::AbreUbicacion(*this, Funciones::sRutaBD, false); },
                       Funciones::SalirAplicacion, [] { return Funciones::AjustaBD(Funciones::oDatos()); }};
        principal_ = new frmPrincipal(contexto);
    }
    return *principal_;
}

void VentanasInicio::cargaVentanasOcultas()
{
    // Makes the main window, still unshown, if nothing has yet; muestraPrincipal later shows this
    // same one.
    frmPrincipal& principal = ventanaPrincipal();
    principal.VentanasOcultas(VentanasRegistradas::CargaOcultas(Funciones::oDatos(), &principal));
}

bool VentanasInicio::restaura() { return VentanasRegistradas::Restaura(*this); }

void VentanasInicio::muestraPrincipal()
{
    frmTrabajando::setSinDecoracion(Funciones::bOptimiza);
    ventanaPrincipal().show();
}

void VentanasInicio::cursorEspera(bool espera)
{
    // Waits nest: after two starts and one end a CursorEspera remains, and an end without a start
    // does nothing.
    if (espera)
        esperas_.emplace_back();
    else if (!esperas_.empty())
        esperas_.pop_back();
}
