#pragma once

class Prompter;
class QLineEdit;
class QWidget;
class cClaseDatosADO;

namespace Funciones {

// Pads a non-empty whole number with zeros on the left to the field's maximum length.
void RellenaCerosControl(QLineEdit* campo);

// The look-up a code field's Tag describes ("label|table|key columns|description label"): True when the code
// exists (the description label shows its name) or the field is empty (the label is emptied); otherwise a beep,
// "Código inexistente" and False. A Tag without "|" needs no look-up.
bool CompruebaCodigo(QWidget* ventana, QLineEdit* campo, cClaseDatosADO& oDatos, Prompter& prompter);

// CompruebaCodigo over every code field of the window or of one container of it, in order; the first that fails
// gets the focus and the result is False.
bool Validar(QWidget* ventanaOContenedor, cClaseDatosADO& oDatos, Prompter& prompter);

}  // namespace Funciones
