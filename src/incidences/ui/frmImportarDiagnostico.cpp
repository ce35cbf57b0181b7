#include "incidences/ui/frmImportarDiagnostico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "incidences/diagnostico.h"
#include "incidences/ui/botones_dialogo.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

frmImportarDiagnostico::frmImportarDiagnostico(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    setObjectName(kVentanaImportar);
    setWindowTitle(kTituloImportar);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    txtFichero = new CampoRuta(QStringLiteral("txtFichero"), 255, this);
    txtFichero->setMinimumWidth(420);
    txtFichero->edit()->setToolTip(QStringLiteral("Fichero de diagnóstico que se va a importar"));
    Funciones::setTag(txtFichero->edit(), QStringLiteral("Fichero"));
    txtFichero->compruebaAlSalir(prompter_, false);
    connect(txtFichero, &CampoRuta::elegir, this, [this] { buscaFichero(); });
    txtNumVal = new IntegerField(this);
    txtNumVal->setObjectName(QStringLiteral("txtNumVal"));
    txtNumVal->setMaxLength(5);
    txtNumVal->setMaximumWidth(80);
    txtNumVal->setToolTip(QStringLiteral("Número de validación del fichero de diagnóstico"));
    f->addRow(QStringLiteral("Fichero:"), txtFichero);
    f->addRow(QStringLiteral("Nº de validación:"), txtNumVal);
    layout->addLayout(f);

    layout->addLayout(BotonesAceptarCancelar(this, cmdAceptar, cmdCancelar));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });

    WindowFrame::helpLine(this, layout, 1, 0);
    adjustSize();
    Funciones::InicializaFormulario(this);
    txtNumVal->setValue(PropuestaValidacion(datos_, *prompter_));
}

frmImportarDiagnostico::~frmImportarDiagnostico() = default;

QString frmImportarDiagnostico::GetFichero() const { return txtFichero->text(); }

int frmImportarDiagnostico::GetNumValidacion() const { return int(txtNumVal->value()); }

void frmImportarDiagnostico::buscaFichero()
{
    const QString actual = txtFichero->text();
    const QString inicio = actual.isEmpty() ? QCoreApplication::applicationDirPath() : actual;
    const QString elegido = eligeFichero(QStringLiteral("Localizar fichero de indicencias"),
                                         QStringLiteral("Fichero de indicencias (*.dbf)"), inicio);
    if (elegido.isEmpty()) return;
    txtFichero->setText(QDir::toNativeSeparators(elegido));
}

void frmImportarDiagnostico::cmdAceptar_Click()
{
    if (txtFichero->text().trimmed().isEmpty()) {
        txtFichero->setFocus();
        prompter_->message(kFaltaFichero, Icon::Warning);
        return;
    }
    // A validation number is a whole number from 1 to 32767.
    const qlonglong n = txtNumVal->value();
    if (txtNumVal->text().trimmed().isEmpty() || n < 1 || n > 32767) {
        txtNumVal->setFocus();
        prompter_->message(kFaltaNumVal, Icon::Warning);
        return;
    }
    if (!NumValCorrecto(datos_, *prompter_, GetFichero(), int(n), troceado_, existe_)) return;
    importar_ = true;
    accept();
}

void frmImportarDiagnostico::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(r);
}
