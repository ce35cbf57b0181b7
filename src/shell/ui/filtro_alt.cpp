/*
 * Puts one event filter on the application, where it sees a key press before the widget does. A
 * printable key with Alt but without Ctrl, bound for a widget that takes text, ends here with a
 * beep; other events go on untouched.
 */
#include "shell/ui/filtro_alt.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Toolbar {

namespace {

// A key press reaches a widget only when no shortcut of the window took it.
class AltSinRespuesta : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        const auto* k = static_cast<const QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::AltModifier) || (k->modifiers() & Qt::ControlModifier)) return false;
        // Function and arrow keys carry no printable text, so Alt+F4 and Alt+Left pass.
        if (k->text().isEmpty() || !k->text().front().isPrint() || !escribe(o)) return false;
        QApplication::beep();
        return true;
    }

private:
    static bool escribe(const QObject* o)
    {
        return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
               qobject_cast<const QTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
               qobject_cast<const QComboBox*>(o);
    }
};

}  // namespace

void instalaFiltroAlt()
{
    static constexpr const char* kNombre = "surcanoFiltroAlt";
    // The object name marks the filter as installed, so a second call adds nothing.
    if (qApp->findChild<QObject*>(QLatin1String(kNombre), Qt::FindDirectChildrenOnly)) return;
    auto* filtro = new AltSinRespuesta(qApp);
    filtro->setObjectName(QLatin1String(kNombre));
    qApp->installEventFilter(filtro);
}

}  // namespace Toolbar
