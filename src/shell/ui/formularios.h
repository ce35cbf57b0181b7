#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class DataGrid;
class Prompter;
class QButtonGroup;
class QComboBox;
class QEvent;
class QObject;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;

// The helpers every window is built with: start-up (icon, saved position, help texts and the help line), the
// status bar, required fields, combo boxes, grid cells and layouts, and the unsaved-changes question.
namespace Funciones {

// A control's Tag: "label" or, for a code field, "label|table|key columns|description label".
QString Tag(const QObject* control);
void setTag(QObject* control, const QString& tag);

// Icon, saved position and size (unless the design position is kept), help texts in place of the help-text numbers
// of the controls' tooltips and of the grids' columns, and the help line: while a control has the focus the
// window's label lblMensajes shows " " + its help text. Whenever the window shows it is kept inside its screen's
// free area (DentroDePantalla): a dialog never placed by the user opens centred on its owner, and then inside it.
void InicializaFormulario(QWidget* ventana, bool mantenerPosicion = false);
// Where a window whose frame (title bar and borders included) is `marco` goes on a screen's free area: no larger
// than the area, though never below its minimum (frame included), and moved wholly inside it, the top-left corner
// first when it cannot fit.
QRect DentroDePantalla(const QRect& marco, const QSize& minimo, const QRect& disponible);
// The saved position and size alone (the size only, for a window never placed by the user).
void RestauraPosicionFormulario(QWidget* ventana);
// A small window is made wide enough for the window manager to show its whole title.
void AnchoParaTitulo(QWidget* ventana);
// A small window's layout: its frame, and under it at the right the accept button (the default one) and the cancel
// button, created here with the given captions and named cmdAceptar and cmdCancelar.
void ColocaAceptarCancelar(QWidget* ventana, QWidget* marco, QPushButton*& aceptar, QPushButton*& cancelar,
                           const QString& textoAceptar, const QString& textoCancelar);
// The letter of each label of the window that leads to a text box selects the box's text, also when the box already has
// the focus: what is typed next replaces it rather than running on from it.
void LetrasSeleccionanTexto(QWidget* ventana);
// F4 pressed without Alt: the key that opens a field's look-up or file choice.
bool EsTeclaBusqueda(const QEvent* event);
// The focus leaving a box for another control of its window: not for the box's own menu or list, nor because another
// window (a message, a look-up) took it, where a check on leaving would stack a message on the one being shown.
bool SaleDentroDeVentana(const QEvent* event);
void GuardaPosicionFormulario(QWidget* ventana);
// The help line of the active window, shown and cleared as the focus moves (InicializaFormulario connects them).
void MuestraAyudaControl();
void BorraAyudaControl();

// First part: " " + the text's part after its first "|", " " + the text, or " Preparado". Second part: the
// logged-on user's name. The bar gets its two parts the first time.
void MuestraMensajeBarraEstado(QStatusBar* barra, const QString& texto);
void MuestraUsuarioBarraEstado(QStatusBar* barra, const QString& nombreUsuario);
// The same with the logged-on user's name (Sesion).
void MuestraUsuarioBarraEstado(QStatusBar* barra);

// Required field: an edit field, a combo box (its prompt, index 0, does not count) or a plain line edit. When it is
// not filled: the tab page shows (when a tab control is given), the control gets the focus, the warning is shown and
// the result is False.
bool Relleno(QWidget* control, QTabWidget* tab, int pagina, Prompter& prompter);
// An option group: filled when one of its buttons is on; the label joins the buttons' captions.
bool Relleno(QButtonGroup* grupo, Prompter& prompter);
// The same check for a combo box alone, whose first item counts as filled; other controls count as filled.
bool Rellenocbo(QWidget* control, QTabWidget* tab, int pagina, Prompter& prompter);

inline const QString kSeleccioneUnValor = QStringLiteral("<<Seleccione un valor>>");
// No list: emptied and disabled. Otherwise enabled and filled ("<<Seleccione un valor>>" first unless sinPrompt),
// selecting the first item equal to the text, else item 0.
void RellenaCombo(QComboBox* combo, const std::optional<QStringList>& lista, const QString& texto, bool sinPrompt);
// Index of the first item equal to the (non-empty) text or, with inicio, beginning with it; -1 when none.
int BuscaEnCombo(QComboBox* combo, const QString& texto, bool inicio);

// The current row's value of a column (key without regard to letter case): Empty for a Null cell, Null when the
// column or the current row is missing.
QVariant ValorCelda(DataGrid* grid, const QString& clave);
// Applies the layout saved for the grid: positions and widths, groups (ascending) and, unless kept, the sort; then
// the first row becomes current.
void ConfiguraJanusGridEx(DataGrid* grid, bool mantenerOrden = false);
// Groups by a column (1-based), ascending, and adds a sort key on column 2.
void AgrupaJanusGridEx(DataGrid* grid, int columna);

// A beep and the question; True only for Yes.
bool ConfirmaSalirSinGuardar(Prompter& prompter);
// Runs the pending check of the active window's focused control: False when its text is not acceptable.
bool ValidarControles();

// The system folder browser; the chosen folder, empty when cancelled.
QString SeleccionaCarpeta(const QString& titulo);
// Starts the system calculator; "Calculadora no disponible" when there is none.
void AbreCalculadora(Prompter& prompter);

}  // namespace Funciones
