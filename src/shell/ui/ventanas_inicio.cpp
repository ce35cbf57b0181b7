#include "shell/ui/ventanas_inicio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include "applicants/ui/frmSolicitantes.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/principal.h"
#include "shell/text/product.h"
#include "shell/session/sesion.h"
#include "shell/ui/frmLogon.h"
#include "shell/ui/frmPideEntidad.h"
#include "shell/ui/frmPrincipal.h"
#include "shell/ui/frmTrabajando.h"

namespace {

// The progress window's bar, letting the window repaint now and then rather than after every row.
class ProgresoTrabajando : public ProgressSink {
public:
    explicit ProgresoTrabajando(frmTrabajando& ventana) : ventana_(ventana) { reloj_.start(); }
    void setRange(int minimum, int maximum) override { ventana_.setRange(minimum, maximum); }
    void setValue(int value) override
    {
        ventana_.setValue(value);
        if (reloj_.elapsed() >= 100) {
            QApplication::processEvents();
            reloj_.restart();
        }
    }
    void setText(const QString& text) override { ventana_.setText(text); }
    bool cancelled() const override { return ventana_.cancelled(); }

private:
    frmTrabajando& ventana_;
    QElapsedTimer reloj_;
};

// "description|patterns" as the file dialog takes it; the extension in either letter case.
QString filtroDialogo(const QString& filtro)
{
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
        auto* t = new QTranslator(qApp);
        if (t->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(t);
        return t;
    }();
    Q_UNUSED(qt);
    QObject::connect(&instancia_, &InstanciaUnica::activar, [] { Funciones::ActivaInstanciaAnterior(Product::name()); });
}

VentanasInicio::~VentanasInicio()
{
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
    ventana.exec();
    return !ventana.salirAplicacion();
}

frmPrincipal& VentanasInicio::ventanaPrincipal()
{
    if (!principal_) {
        Principal::Contexto contexto = Principal::DesdeGlobales();
        contexto.datos = &Funciones::oDatos();
        contexto.bd = {Funciones::CierraBD, [this] { return Funciones::AbreBD(*this); }, Funciones::SalirAplicacion};
        principal_ = new frmPrincipal(contexto);
    }
    return *principal_;
}

void VentanasInicio::cargaVentanasOcultas()
{
    frmPrincipal& principal = ventanaPrincipal();
    // Loaded now and kept hidden, so that they open at once later. The area declaration windows join here.
    frmSolicitantes* solicitantes = frmSolicitantes::Ventana(Funciones::oDatos(), &principal);
    solicitantes->RefrescaGrid = false;
    principal.VentanasOcultas({solicitantes});
}

void VentanasInicio::muestraPrincipal()
{
    frmTrabajando::setSinDecoracion(Funciones::bOptimiza);
    ventanaPrincipal().show();
}

void VentanasInicio::cursorEspera(bool espera)
{
    if (espera) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++esperas_;
    } else if (esperas_ > 0) {
        QApplication::restoreOverrideCursor();
        --esperas_;
    }
}

ProgressSink& VentanasInicio::Muestra(const QString& titulo, const QString& etiqueta, bool cancelable)
{
    if (!trabajando_) trabajando_ = std::make_unique<frmTrabajando>();
    trabajando_->setWindowTitle(titulo);
    trabajando_->lblTrabajando->setText(etiqueta);
    trabajando_->cmdCancelar->setEnabled(cancelable);
    trabajando_->bCancelado = false;
    trabajando_->show();
    QApplication::processEvents();
    progreso_ = std::make_unique<ProgresoTrabajando>(*trabajando_);
    return *progreso_;
}

void VentanasInicio::Oculta()
{
    progreso_.reset();
    trabajando_.reset();
}
