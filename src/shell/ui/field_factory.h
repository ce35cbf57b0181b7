#pragma once

#include <QString>

class DecimalField;
class IntegerField;
class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;
class TextField;

// Building blocks of a window's pages: named fields with their help-text number and Tag, their labels
// and frames, so that every page is laid out the same way.
namespace FieldFactory {

QLabel* etiqueta(QWidget* padre, const QString& texto, const QString& nombre = {});
// A label for a code's description, framed like a read-only box.
QLabel* descripcion(QWidget* padre, const QString& nombre);
QGroupBox* marco(QWidget* padre, const QString& titulo, const QString& nombre = {});

// Text fields: the maximum length, the help-text number (0: none) and the Tag; digitos accepts digits only (and a
// blank when blanco is set).
TextField* texto(QWidget* padre, const QString& nombre, int longitud, int ayuda = 0, const QString& tag = {},
                 bool digitos = false, bool blanco = false);
// A text field with its tool tip and Tag, its width left to the layout.
TextField* textoAyuda(QWidget* padre, const QString& nombre, int longitud, const QString& tag, const QString& ayuda);
IntegerField* entero(QWidget* padre, const QString& nombre, int ayuda = 0, const QString& tag = {});
DecimalField* decimal(QWidget* padre, const QString& nombre, int ayuda = 0, const QString& tag = {});
// A read-only box of the SIGPAC data.
DecimalField* soloLectura(QWidget* padre, const QString& nombre);
IntegerField* soloLecturaEntero(QWidget* padre, const QString& nombre);

// Adds "label field" at a row of a grid layout, the label right-aligned.
void fila(QGridLayout* g, int fila, int columna, const QString& etiqueta, QWidget* campo, int ancho = 1);

// The label that fila put to the left of a field; null when there is none.
QWidget* etiquetaDe(QWidget* campo);
// A field shown or hidden with its label.
void muestraConEtiqueta(QWidget* campo, bool visible);

}  // namespace FieldFactory
