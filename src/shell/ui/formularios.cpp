/*
 * Gives windows their shared behaviour: place, help texts, status bar, required-field checks,
 * combos and grids. InicializaFormulario restores the saved place, turns help numbers into texts
 * and attaches watchers as children of the window; these then act by themselves, one as the focus
 * moves, the other when the window shows. It treats only the controls that exist when it is
 * called, so it belongs after they are built. Places and grid layouts are kept in FormSettings by
 * object name, which must therefore be set beforehand and stay the same.
 */
#include "shell/ui/formularios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "shell/session/form_settings.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/help_texts.h"
#include "shell/text/interaction.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"

namespace Funciones {

namespace {

// A tooltip that holds a help-text number gets its text.
void replaceHelpNumber(QWidget* w)
{
    bool ok = false;
    // A tip of " 12 " is read as number 12; one such as "12 ha" fails the conversion and stays as
    // it is.
    const int number = w->toolTip().trimmed().toInt(&ok);
    if (ok && !w->toolTip().trimmed().isEmpty()) w->setToolTip(HelpTexts::text(number));
}

QLabel* helpLine(QWidget* window)
{
    return window ? window->findChild<QLabel*>(QStringLiteral("lblMensajes")) : nullptr;
}

// Shows and clears the help line of the window that owns it as the focus moves. The line is looked up once, when
// the window has loaded: the focus also moves while a window is being destroyed, when its children must not be
// searched any more.
class HelpLineWatcher : public QObject {
public:
    // The watcher is a child of the window and its connection ends with it. The label can be
    // destroyed earlier, and then the QPointer turns null.
    explicit HelpLineWatcher(QWidget* window) : QObject(window), window_(window), line_(helpLine(window))
    {
        setObjectName(QStringLiteral("ayudaControles"));
        if (!line_) return;
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!line_) return;
            // Focus in another window, in none, or on a control without a tip empties the line.
            if (now && window_->isAncestorOf(now) && !now->toolTip().isEmpty())
                line_->setText(QStringLiteral(" ") + now->toolTip());
            else
                line_->clear();
        });
    }

private:
    QWidget* window_;
    QPointer<QLabel> line_;
};

// Keeps a window inside its screen's free area every time it shows. Before the window manager has framed it the
// frame is taken as the style's title bar and borders.
class PantallaWatcher : public QObject {
public:
    explicit PantallaWatcher(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("dentroDePantalla"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the window handles its own Show, and returns false so that the
        // window still gets it.
        if (watched != window_ || event->type() != QEvent::Show) return false;
        // A dialog never placed is centred on its owner by Qt after this event, without counting its own frame:
        // it is looked at again once placed, and its place still counts as none of the user's.
        const bool sinColocar = qobject_cast<QDialog*>(window_) && !window_->testAttribute(Qt::WA_Moved);
        // For such a dialog only the size is corrected now: setGeometry would raise WA_Moved, and
        // Qt would then not centre it.
        coloca(!sinColocar);
        if (sinColocar)
            QTimer::singleShot(0, this, [this] {
                // The dialog may have been hidden again before the timer ran.
                if (!window_->isVisible()) return;
                coloca(true);
                // The setGeometry in coloca may have raised the flag; with it cleared, the next
                // show centres the dialog again.
                window_->setAttribute(Qt::WA_Moved, false);
            });
        return false;
    }

private:
    void coloca(bool mueve)
    {
        // A visible owner decides the screen, so that a dialog opens where the user is working;
        // otherwise the window's own screen counts.
        QWidget* owner = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
        QScreen* screen = owner && owner->isVisible() ? owner->screen() : window_->screen();
        if (!screen) return;
        const QRect g = window_->geometry();
        QRect frame = window_->frameGeometry();
        QMargins m(g.left() - frame.left(), g.top() - frame.top(), frame.right() - g.right(),
                   frame.bottom() - g.bottom());
        // Null margins mean that no frame is known yet. With a border of 4 and a title bar of 24
        // the estimate is 4 left, 28 top, 4 right and 4 bottom.
        if (m.isNull()) {
            const QStyle* style = window_->style();
            const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window_);
            m = QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window_) + border, border,
                         border);
            frame = g.marginsAdded(m);
        }
        // The minimum size is that of the contents, while DentroDePantalla compares whole frames,
        // so the margins are added here and taken off again before the result is applied.
        const QSize minimo = window_->minimumSize().grownBy(m);
        const QRect dentro = DentroDePantalla(frame, minimo, screen->availableGeometry());
        // A window that already fits is not touched, which also leaves its WA_Moved flag alone.
        if (dentro == frame) return;
        if (mueve)
            window_->setGeometry(dentro.marginsRemoved(m));
        else
            window_->resize(dentro.marginsRemoved(m).size());
    }

    QWidget* window_;
};

// The bar's parts, made the first time: messages, then the user's icon and name.
QLabel* statusPart(QStatusBar* bar, const QString& name)
{
    // The three labels are made together at the first miss, whichever was asked for. The name must
    // be one of them: any other would add three more labels and return null, which the callers do
    // not test.
    if (auto* label = bar->findChild<QLabel*>(name)) return label;
    auto* first = new QLabel(bar);
    first->setObjectName(QStringLiteral("parte1"));
    bar->addWidget(first, 1);
    auto* icon = new QLabel(bar);
    icon->setObjectName(QStringLiteral("iconoUsuario"));
    bar->addPermanentWidget(icon);
    auto* second = new QLabel(bar);
    second->setObjectName(QStringLiteral("parte2"));
    bar->addPermanentWidget(second);
    return bar->findChild<QLabel*>(name);
}

// An index of -1 means no choice. The minimum is 1 where the first item is the prompt to choose,
// and 0 where the first item is a real value.
bool comboFilled(const QComboBox* combo, int minimum) { return combo->currentIndex() >= minimum; }

void warnRequired(QWidget* control, QTabWidget* tab, int pagina, const QString& label, Prompter& prompter)
{
    // The page comes first, because a control on a hidden page cannot take the focus at once.
    if (tab) tab->setCurrentIndex(pagina);
    control->setFocus();
    prompter.message(MensajeCampoObligatorio(label), Icon::Warning);
}

// A label's letter selects its box's text before the label gives the box the focus, which it already may have.
class LetraSeleccionaTexto : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            if (auto* etiqueta = qobject_cast<QLabel*>(watched))
                if (auto* caja = qobject_cast<QLineEdit*>(etiqueta->buddy())) caja->selectAll();
        // The event goes on to the label, which moves the focus itself.
        return false;
    }
};

}  // namespace

// A null control, or one whose Tag was never set, gives an empty string.
QString Tag(const QObject* control) { return control ? control->property("Tag").toString() : QString(); }

void setTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }

void RestauraPosicionFormulario(QWidget* ventana)
{
    const QRect g = ventana->geometry();
    // Zero and negative coordinates are real places, for instance on a screen to the left of the
    // main one, so the mark for "not saved" is a value no window can have.
    constexpr int kSinGuardar = std::numeric_limits<int>::min();
    // The current size is passed as the default, so a window without a saved one keeps the size it
    // was built with.
    const FormSettings::WindowPosition p =
        FormSettings::position(ventana->objectName(), {kSinGuardar, kSinGuardar, FormSettings::toTwips(g.width()),
                                                       FormSettings::toTwips(g.height())});
    if (p.left == kSinGuardar || p.top == kSinGuardar) {
        // Never placed by the user: it opens where a new window opens, over its owner, not in the screen's
        // corner.
        ventana->resize(FormSettings::toPixels(p.width), FormSettings::toPixels(p.height));
        // A dialog is centred by Qt when shown; a main window is centred here.
        if (!qobject_cast<QDialog*>(ventana) && ventana->isWindow()) {
            // In a free area of 1920 x 1040 at 0,0 the centre is 959,519; a window of 800 x 600
            // has its own at 399,299 and so moves to 560,220.
            if (QScreen* pantalla = ventana->screen())
                ventana->move(pantalla->availableGeometry().center() - ventana->rect().center());
        }
    } else {
        // Where it was left; showing keeps it on the screen.
        ventana->setGeometry(FormSettings::toPixels(p.left), FormSettings::toPixels(p.top),
                             FormSettings::toPixels(p.width), FormSettings::toPixels(p.height));
    }
}

void InicializaFormulario(QWidget* ventana, bool mantenerPosicion)
{
    if (!QApplication::windowIcon().isNull()) ventana->setWindowIcon(QApplication::windowIcon());
    if (!mantenerPosicion) RestauraPosicionFormulario(ventana);
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (qobject_cast<EditField*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QLineEdit*>(w))
            replaceHelpNumber(w);
    }
    // Grid columns keep their help in the model, not in a tool tip. The column is taken by
    // reference, so the text replaces the number in the model itself.
    for (DataGrid* grid : ventana->findChildren<DataGrid*>()) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            GridColumn& column = grid->model()->column(c);
            bool ok = false;
            const int number = column.helpText.trimmed().toInt(&ok);
            if (ok) column.helpText = HelpTexts::text(number);
        }
    }
    // The object names of both watchers show that they are already there, so the function can run
    // again on the same window. The help label must exist at the first call, since the watcher
    // does not look for it later.
    if (!ventana->findChild<QObject*>(QStringLiteral("ayudaControles"), Qt::FindDirectChildrenOnly))
        new HelpLineWatcher(ventana);
    // A page embedded in another window has no frame of its own to keep on the screen.
    if (ventana->isWindow() &&
        !ventana->findChild<QObject*>(QStringLiteral("dentroDePantalla"), Qt::FindDirectChildrenOnly))
        new PantallaWatcher(ventana);
}

// Works on plain rectangles, frame included, and returns the frame unchanged when it already fits.
QRect DentroDePantalla(const QRect& marco, const QSize& minimo, const QRect& disponible)
{
    QRect r = marco;
    // The minimum wins over the screen: with 1920 available, a frame of 2000 shrinks to 1920, but
    // to no less than 2100 if that is its minimum.
    r.setWidth(std::max(std::min(marco.width(), disponible.width()), minimo.width()));
    r.setHeight(std::max(std::min(marco.height(), disponible.height()), minimo.height()));
    // Right and bottom edges in first, so that a window larger than the area keeps its title bar and left side.
    if (r.right() > disponible.right()) r.moveRight(disponible.right());
    if (r.bottom() > disponible.bottom()) r.moveBottom(disponible.bottom());
    // A frame 2100 wide on an area from 0 to 1919 has just been moved to left -180; this brings it
    // back to 0 and lets the right side run off the screen instead.
    if (r.left() < disponible.left()) r.moveLeft(disponible.left());
    if (r.top() < disponible.top()) r.moveTop(disponible.top());
    return r;
}

// Reads the title, so it has to be set before the call. A larger minimum width already set is
// kept.
void AnchoParaTitulo(QWidget* ventana)
{
    QFont negrita = ventana->font();
    negrita.setBold(true);
    // The title in the frame's bold type, and room for the frame's icon and buttons.
    const int ancho = QFontMetrics(negrita).horizontalAdvance(ventana->windowTitle()) + 140;
    ventana->setMinimumWidth(std::max(ventana->minimumWidth(), ancho));
}

// Both buttons are returned through the reference parameters and belong to the window. Their
// clicks are not connected here, so that is left to the caller. The window must not have a layout
// yet, as Qt would refuse a second one.
void ColocaAceptarCancelar(QWidget* ventana, QWidget* marco, QPushButton*& aceptar, QPushButton*& cancelar,
                           const QString& textoAceptar, const QString& textoCancelar)
{
    aceptar = new QPushButton(textoAceptar, ventana);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    cancelar = new QPushButton(textoCancelar, ventana);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* layout = new QVBoxLayout(ventana);
    layout->addWidget(marco);
    layout->addLayout(botones);
}

void LetrasSeleccionanTexto(QWidget* ventana)
{
    // One filter serves all the labels. Buddies must be assigned before the call, since a label
    // without a line edit as buddy is passed over here.
    auto* filtro = new LetraSeleccionaTexto(ventana);
    for (QLabel* etiqueta : ventana->findChildren<QLabel*>())
        if (qobject_cast<QLineEdit*>(etiqueta->buddy())) etiqueta->installEventFilter(filtro);
}

bool EsTeclaBusqueda(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const auto* tecla = static_cast<const QKeyEvent*>(event);
    // Alt+F4 is left out because it is the usual key for closing a window.
    return tecla->key() == Qt::Key_F4 && !(tecla->modifiers() & Qt::AltModifier);
}

bool SaleDentroDeVentana(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut) return false;
    // Opening a popup, such as a combo's list or a context menu, or switching to another window
    // takes the focus only for a while, so the user has not really left the control.
    const Qt::FocusReason razon = static_cast<const QFocusEvent*>(event)->reason();
    return razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason;
}

void GuardaPosicionFormulario(QWidget* ventana)
{
    // The geometry without the frame is stored because RestauraPosicionFormulario passes it to
    // setGeometry, which expects just that. With the frame's position the window would shift at
    // each opening.
    const QRect g = ventana->geometry();
    FormSettings::savePosition(ventana->objectName(),
                               {FormSettings::toTwips(g.x()), FormSettings::toTwips(g.y()),
                                FormSettings::toTwips(g.width()), FormSettings::toTwips(g.height())});
}

void MuestraAyudaControl()
{
    QWidget* focus = QApplication::focusWidget();
    QLabel* line = helpLine(QApplication::activeWindow());
    // Unlike the watcher, this does not clear the line for a control without a tip: it writes a
    // single blank.
    if (focus && line) line->setText(QStringLiteral(" ") + focus->toolTip());
}

void BorraAyudaControl()
{
    if (QLabel* line = helpLine(QApplication::activeWindow())) line->clear();
}

void MuestraMensajeBarraEstado(QStatusBar* barra, const QString& texto)
{
    if (!barra) return;
    statusPart(barra, QStringLiteral("parte1"))->setText(TextoBarraEstado(texto));
}

void MuestraUsuarioBarraEstado(QStatusBar* barra, const QString& nombreUsuario)
{
    if (!barra) return;
    QLabel* part = statusPart(barra, QStringLiteral("parte2"));
    // The icon is a square as high as the text beside it, so the bar does not grow.
    const int size = part->fontMetrics().height();
    statusPart(barra, QStringLiteral("iconoUsuario"))
        ->setPixmap(barra->style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(size, size));
    // A name containing markup characters is shown as written, not interpreted as rich text.
    part->setTextFormat(Qt::PlainText);
    part->setText(nombreUsuario);
    // Paints at once, without waiting for the event loop, so the name appears even if the caller
    // goes on with long work.
    barra->repaint();
}

void MuestraUsuarioBarraEstado(QStatusBar* barra) { MuestraUsuarioBarraEstado(barra, Sesion.sNombreUsuario); }

// Returns true when the control has a value, and also when it is null or of a kind not tested
// here. Otherwise it shows the page, focuses the control, warns and returns false, so a caller can
// stop at the first empty field.
bool Relleno(QWidget* control, QTabWidget* tab, int pagina, Prompter& prompter)
{
    if (!control) return true;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Index 0 counts as empty, since RellenaCombo puts the prompt there; a combo filled
        // without a prompt needs Rellenocbo.
        if (comboFilled(combo, 1)) return true;
        warnRequired(control, tab, pagina, EtiquetaCampo(Tag(control), true), prompter);
        return false;
    }
    bool filled = true;
    // An EditField is also a QLineEdit, so it must be tested first: an integer field showing "0"
    // has text, yet its isFilled is false.
    if (auto* field = qobject_cast<EditField*>(control))
        filled = field->isFilled();
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        filled = !edit->text().isEmpty();
    if (filled) return true;
    warnRequired(control, tab, pagina, EtiquetaCampo(Tag(control), false), prompter);
    return false;
}

bool Relleno(QButtonGroup* grupo, Prompter& prompter)
{
    if (!grupo || grupo->checkedButton()) return true;
    QStringList captions;
    // No single button names the missing choice, so the message lists them all, as in "Alta |
    // Baja".
    for (QAbstractButton* b : grupo->buttons()) captions << b->text();
    prompter.message(MensajeCampoObligatorio(captions.join(QStringLiteral(" | "))), Icon::Warning);
    return false;
}

bool Rellenocbo(QWidget* control, QTabWidget* tab, int pagina, Prompter& prompter)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    // Any selected item is enough here, the first included. A control that is not a combo passes
    // as filled.
    if (!combo || comboFilled(combo, 0)) return true;
    warnRequired(control, tab, pagina, EtiquetaCampo(Tag(control), true), prompter);
    return false;
}

void RellenaCombo(QComboBox* combo, const std::optional<QStringList>& lista, const QString& texto, bool sinPrompt)
{
    combo->clear();
    // No list at all disables the combo, while an empty list leaves it enabled with just the
    // prompt, or with nothing when sinPrompt is set.
    if (!lista) {
        combo->setEnabled(false);
        return;
    }
    combo->setEnabled(true);
    if (!sinPrompt) combo->addItem(kSeleccioneUnValor);
    combo->addItems(*lista);
    int index = -1;
    if (!texto.isEmpty()) index = combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With the prompt and the list A, B, the text "B" selects index 2. A text that is not found
    // selects index 0, the prompt or, without one, the first real value; an empty combo gets -1.
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

int BuscaEnCombo(QComboBox* combo, const QString& texto, bool inicio)
{
    // Every item starts with an empty text, so without this test a search by beginning would
    // return the first one.
    if (texto.isEmpty()) return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        // The first hit wins, even over a later exact one: with inicio set, "1" finds "12" if that
        // stands before "1".
        if (item == texto || (inicio && item.startsWith(texto))) return i;
    }
    return -1;
}

QVariant ValorCelda(DataGrid* grid, const QString& clave)
{
    if (!grid) return {};
    const int column = grid->columnIndex(clave);
    const int row = grid->currentRow();
    if (column < 0 || row < 0) return {};
    const QVariant v = grid->model()->value(row, column);
    // An empty cell gives an empty string, so that an invalid variant means just one thing: no
    // grid, no such column or no current row.
    return v.isNull() ? QVariant(QString()) : v;
}

void ConfiguraJanusGridEx(DataGrid* grid, bool mantenerOrden)
{
    if (!grid) return;
    const int columns = grid->columnCount();
    const FormSettings::GridLayout layout = FormSettings::gridLayout(grid->objectName(), columns);
    // Stays set while columns, sorting and groups are applied, and must be cleared on every way
    // out.
    grid->setApplyingLayout(true);
    // Positions are placed in order of position so that each move lands where it was saved.
    QList<QPair<int, int>> wanted;
    for (int c = 0; c < columns; ++c) {
        // Saved positions count from 1 and the grid's from 0; a column without one asks for its
        // own index. Positions 3, 1, 2 give the pairs (2,0), (0,1), (1,2), which once sorted move
        // column 1 to 0, column 2 to 1 and column 0 to 2.
        wanted.append({layout.positions[c].value_or(c + 1) - 1, c});
        // A width of 0 was stored by hiding the column, never by the user: the column keeps its own.
        if (layout.widths[c].value_or(0) > 0) grid->setColumnWidthTwips(c, *layout.widths[c]);
    }
    std::sort(wanted.begin(), wanted.end());
    for (const auto& [position, column] : wanted)
        if (position >= 0 && position < columns) grid->moveColumn(column, position);

    // Saved groups and sort keys also count columns from 1. Those beyond the present number of
    // columns are dropped, as the grid may have had more when they were saved.
    QList<GridSortKey> groups;
    for (int g : layout.groups)
        if (g <= columns) groups.append({g - 1, Qt::AscendingOrder});
    QList<GridSortKey> sort = grid->model()->sortKeys();
    if (!mantenerOrden) {
        sort.clear();
        // The sign of the order gives the direction and 0 means unsorted: column 3 with order -1
        // becomes index 2, descending.
        for (const FormSettings::SortKey& k : layout.sort)
            if (k.column <= columns && k.order != 0)
                sort.append({k.column - 1, k.order < 0 ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
    while (groups.size() > grid->maxGroups()) groups.removeLast();
    grid->model()->setSortKeys(sort);
    grid->model()->setGroups(groups);
    grid->refresh();
    grid->setApplyingLayout(false);
    // Done after the refresh, because sorting and grouping decide which row comes first.
    const QModelIndex first = grid->model()->firstDataIndex();
    if (first.isValid()) grid->setCurrentRow(grid->model()->dataRow(first));
    grid->view()->viewport()->update();
}

void AgrupaJanusGridEx(DataGrid* grid, int columna)
{
    if (!grid) return;
    grid->addGroup(columna - 1);
    QList<GridSortKey> sort = grid->model()->sortKeys();
    // The second column goes after the keys already there, so it only orders rows that are equal
    // in those.
    if (grid->columnCount() >= 2) sort.append({1, Qt::AscendingOrder});
    grid->model()->setSortKeys(sort);
    grid->refresh();
}

bool ConfirmaSalirSinGuardar(Prompter& prompter)
{
    QApplication::beep();
    // Any answer but Yes keeps the user in the window.
    return prompter.ask(kSalirSinGuardar, Buttons::YesNo, Answer::No, Icon::Warning) == Answer::Yes;
}

// Checks only the line edit that has the focus, whose text has not yet gone through the checks
// made on leaving it. With the focus elsewhere there is nothing to check and the result is true.
bool ValidarControles()
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit) return true;
    if (!edit->hasAcceptableInput() && edit->validator()) {
        // What the field would make of its text on being left (a stored line break becomes a blank).
        QString text = edit->text();
        // Works on a copy, so the field is written only if something changed. A text that fixup
        // cannot mend, such as an unfinished date, still makes the function return false.
        edit->validator()->fixup(text);
        if (text != edit->text()) edit->setText(text);
    }
    return edit->hasAcceptableInput();
}

QString SeleccionaCarpeta(const QString& titulo)
{
    // The result is empty when the user cancels.
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo, QString(),
                                             QFileDialog::ShowDirsOnly);
}

void AbreCalculadora(Prompter& prompter)
{
    static const char* const programs[] = {"calc",      "gnome-calculator", "kcalc", "galculator",
                                           "mate-calc", "qalculate-gtk",    "xcalc"};
    for (const char* name : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        // Tried in the order of the list: a program that is missing or does not start gives way to
        // the next, and the message appears only when none is left. Started detached, the
        // calculator outlives this program.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    prompter.message(QStringLiteral("Calculadora no disponible"), Icon::Information);
}

}  // namespace Funciones
