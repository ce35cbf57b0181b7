#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Prompter;

// Rules of the shared window helpers that need no window: what a control's Tag says, the texts of the required-field
// warning and the status bar, and the look-up a code field makes.
namespace Funciones {

// Required field: the label is the Tag up to its first "|", without a trailing ":"; a combo box's Tag loses its
// last character instead.
QString EtiquetaCampo(const QString& tag, bool combo);
// "El campo " + label + " es obligatorio. Debe rellenarlo", or "Debe seleccionar un valor" without a label.
QString MensajeCampoObligatorio(const QString& etiqueta);
inline const QString kSalirSinGuardar =
    QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?");
inline const QString kCodigoInexistente = QStringLiteral("Código inexistente");

// Required field, checked on its value: true when filled; otherwise the required-field warning naming the field by
// its Tag. A text is filled when not empty, a number when not 0, a list when an item after the first is chosen.
bool Relleno(Prompter& prompter, const QString& valor, const QString& tag);
bool Relleno(Prompter& prompter, double valor, const QString& tag);
bool Rellenocbo(Prompter& prompter, int indice, const QString& tag);

// First part of a status bar: " " + the part after the first "|", " " + the text, or " Preparado" when empty.
QString TextoBarraEstado(const QString& texto);

// A code padded with zeros on the left to the field's length: a whole number by its value ("7" -> "007"); an
// empty text, or one that is not a number, as it stands.
QString RellenaCerosTexto(const QString& texto, int longitud);

// The sibling control holding an earlier key column: this control's first six characters + the column from its
// fifth character (txtSolCodMun, FMUNCODPRV -> txtSolCODPRV).
QString ControlClave(const QString& control, const QString& columna);
// The column a description label shows: "f" + the label's name from its fourth character, at most nine
// characters (lblMunNombre -> fMunNombre).
QString ColumnaDescripcion(const QString& etiqueta);

// A code field's look-up, from its Tag "label|table|key1,key2,...|description label".
struct ConsultaCodigo {
    QString tabla;
    QString condicion;  // "KEY1=? And KEY2=?"
    QVariantList valores;
    QString etiquetaDescripcion;
};
// Nothing when the Tag holds no "|" (no look-up); an empty table when the Tag lacks its key part or names a table
// or column that is not a plain identifier (the check fails). siblingText gives the text of a control by name.
std::optional<ConsultaCodigo> PreparaConsultaCodigo(const QString& tag, const QString& control, const QString& texto,
                                                    const std::function<QString(const QString&)>& siblingText);

// What leaving a path box with a path that is not there warns: "El fichero <path> no existe" or "El directorio
// <path> no existe"; empty when the box is empty or the path is there.
QString AvisoRutaInexistente(const QString& ruta, bool carpeta);

// Look-up lists: indexes of the rows whose name begins with one of the letters ("abc", "mnñ", "123"), without
// regard to letter case, and of those whose name contains the text anywhere, matched literally.
QList<int> FilasPorIniciales(const QVariantList& nombres, const QString& letras);
QList<int> FilasQueContienen(const QVariantList& nombres, const QString& texto);

}  // namespace Funciones
