/*
 * Asks for a diagnostic file and the validation number to import it under, and closes with
 * acceptance only when both pass the checks. It adds its number row to the form of
 * DialogoDiagnostico, then calls termina() and fills in a proposed number. The caller reads the
 * answers through the getters.
 */
#include "incidences/ui/frmImportarDiagnostico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>

#include "incidences/diagnostico.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Incidencias;

frmImportarDiagnostico::frmImportarDiagnostico(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : DialogoDiagnostico(prompter, parent, kVentanaImportar, kTituloImportar,
                         QStringLiteral("Fichero de diagnóstico que se va a importar")),
      datos_(datos)
{
    Funciones::setTag(txtFichero->edit(), QStringLiteral("Fichero"));
    connect(txtFichero, &CampoRuta::elegir, this, [this] { buscaFichero(); });
    txtNumVal = new IntegerField(this);
    txtNumVal->setObjectName(QStringLiteral("txtNumVal"));
    txtNumVal->setMaxLength(5);
    txtNumVal->setMaximumWidth(80);
    txtNumVal->setToolTip(QStringLiteral("Número de validación del fichero de diagnóstico"));
    filas_->addRow(QStringLiteral("Nº de validación:"), txtNumVal);
    termina();
    txtNumVal->setValue(PropuestaValidacion(datos_, *prompter_));
}

frmImportarDiagnostico::~frmImportarDiagnostico() = default;

int frmImportarDiagnostico::GetNumValidacion() const { return int(txtNumVal->value()); }

void frmImportarDiagnostico::buscaFichero()
{
    const QString actual = txtFichero->text();
    // Browsing starts from the path already entered, or from the program's folder when there is
    // none. Cancelling returns an empty string and leaves the box unchanged.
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
    // The range is checked on the 64-bit value, before it is narrowed to int: 1 and 32767 pass, 0
    // and 32768 do not.
    if (txtNumVal->text().trimmed().isEmpty() || n < 1 || n > 32767) {
        txtNumVal->setFocus();
        prompter_->message(kFaltaNumVal, Icon::Warning);
        return;
    }
    // This call also fills troceado_ and existe_. importar_ is set only after it succeeds, so a
    // cancelled dialog reports false.
    if (!NumValCorrecto(datos_, *prompter_, GetFichero(), int(n), troceado_, existe_)) return;
    importar_ = true;
    accept();
}
