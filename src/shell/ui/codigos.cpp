/*
 * Checks codes typed into line edits against the tables named in the fields' tags. Validar walks
 * the fields of a container and calls CompruebaCodigo, which pads the text, has
 * PreparaConsultaCodigo turn the tag into a look-up, reads the row through oDatos and writes the
 * description into a label. Errors go to the prompter, and Validar stops at the first refusal.
 */
#include "shell/ui/codigos.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"

namespace Funciones {

namespace {
// Compares names without regard to case, which findChildren's own name filter would not do; the
// first match wins and null means none.
template <class T>
T* childNamed(QWidget* window, const QString& name)
{
    for (T* w : window->findChildren<T*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}
}  // namespace

void RellenaCerosControl(QLineEdit* campo)
{
    if (campo) campo->setText(RellenaCerosTexto(campo->text(), campo->maxLength()));
}

bool CompruebaCodigo(QWidget* ventana, QLineEdit* campo, cClaseDatosADO& oDatos, Prompter& prompter)
{
    if (!ventana || !campo) return false;
    if (campo->text().size() < campo->maxLength()) RellenaCerosControl(campo);
    // Key columns may take their values from sibling fields; a sibling that is not found counts as
    // empty text.
    const auto consulta = PreparaConsultaCodigo(Tag(campo), campo->objectName(), campo->text(), [&](const QString& n) {
        auto* sibling = childNamed<QLineEdit>(ventana, n);
        return sibling ? sibling->text() : QString();
    });
    if (!consulta) return true;
    if (consulta->tabla.isEmpty()) return false;
    Error e;
    const bool found = oDatos.LeerFila(consulta->tabla, consulta->condicion, consulta->valores, e);
    if (e) {
        QWidget* focus = QApplication::focusWidget();
        e.module = ventana->objectName();
        e.procedure = QStringLiteral("CompruebaCodigo ") + (focus ? focus->objectName() : campo->objectName());
        prompter.reportError(e);
        return false;
    }
    QLabel* label = childNamed<QLabel>(ventana, consulta->etiquetaDescripcion);
    if (found) {
        if (label)
            label->setText(oDatos.Campo(consulta->tabla, ColumnaDescripcion(consulta->etiquetaDescripcion)).toString());
        return true;
    }
    if (!campo->text().isEmpty()) {
        QApplication::beep();
        prompter.message(kCodigoInexistente, Icon::Critical);
        return false;
    }
    if (label) label->clear();
    return true;
}

bool Validar(QWidget* ventanaOContenedor, cClaseDatosADO& oDatos, Prompter& prompter)
{
    if (!ventanaOContenedor) return true;
    // Siblings and description labels are sought in the whole window, since they may lie outside
    // the container.
    QWidget* window = ventanaOContenedor->window();
    for (QLineEdit* field : ventanaOContenedor->findChildren<QLineEdit*>()) {
        if (!Tag(field).contains(QLatin1Char('|'))) continue;
        if (!CompruebaCodigo(window, field, oDatos, prompter)) {
            field->setFocus();
            return false;
        }
    }
    return true;
}

}  // namespace Funciones
