/*
 * Makes the labels, frames and fields of a window's pages, each a child of the given parent, and
 * sets label and field side by side in a grid. A field carries its help number as a tool tip,
 * which Funciones::InicializaFormulario turns into the text, and its Tag, from which
 * Funciones::Relleno makes the name in its warning. Finding or hiding a label depends on the place
 * fila gives it, the cell just left of the field.
 */
#include "shell/ui/field_factory.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

namespace FieldFactory {

QLabel* etiqueta(QWidget* padre, const QString& texto, const QString& nombre)
{
    auto* l = new QLabel(texto, padre);
    if (!nombre.isEmpty()) l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* descripcion(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(160);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

QGroupBox* marco(QWidget* padre, const QString& titulo, const QString& nombre)
{
    auto* g = new QGroupBox(titulo, padre);
    if (!nombre.isEmpty()) g->setObjectName(nombre);
    return g;
}

TextField* texto(QWidget* padre, const QString& nombre, int longitud, int ayuda, const QString& tag, bool digitos,
                 bool blanco)
{
    auto* t = new TextField(padre);
    t->setObjectName(nombre);
    if (longitud > 0) t->setMaxLength(longitud);
    if (ayuda > 0) t->setToolTip(QString::number(ayuda));
    if (!tag.isEmpty()) Funciones::setTag(t, tag);
    // A line edit holds one validator, so this takes the place of the one TextField set. The
    // pattern must match the whole text, and its star lets an empty field pass.
    if (digitos)
        t->setValidator(new QRegularExpressionValidator(
            QRegularExpression(blanco ? QStringLiteral("[0-9 ]*") : QStringLiteral("[0-9]*")), t));
    // About the width of the characters it takes, within reason.
    const int chars = longitud > 0 ? std::clamp(longitud, 3, 40) : 20;
    // A longitud of 1 gives the width of 3 + 2 zeros plus 12 pixels, 100 gives 40 + 2 zeros, and
    // 0, no limit, gives 20 + 2.
    const int ancho = t->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 2) + 12;
    t->setMinimumWidth(ancho);
    // Short codes keep their size; names and addresses take the room there is.
    if (longitud > 0 && longitud <= 15) t->setMaximumWidth(ancho + 24);
    return t;
}

// Here ayuda is the tip itself, not a number, and longitud is set without a test: 0 would let
// nothing be typed.
TextField* textoAyuda(QWidget* padre, const QString& nombre, int longitud, const QString& tag, const QString& ayuda)
{
    auto* t = new TextField(padre);
    t->setObjectName(nombre);
    t->setMaxLength(longitud);
    t->setToolTip(ayuda);
    Funciones::setTag(t, tag);
    return t;
}

IntegerField* entero(QWidget* padre, const QString& nombre, int ayuda, const QString& tag)
{
    auto* f = new IntegerField(padre);
    f->setObjectName(nombre);
    if (ayuda > 0) f->setToolTip(QString::number(ayuda));
    if (!tag.isEmpty()) Funciones::setTag(f, tag);
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setMaximumWidth(110);
    return f;
}

DecimalField* decimal(QWidget* padre, const QString& nombre, int ayuda, const QString& tag)
{
    auto* f = new DecimalField(padre);
    f->setObjectName(nombre);
    if (ayuda > 0) f->setToolTip(QString::number(ayuda));
    if (!tag.isEmpty()) Funciones::setTag(f, tag);
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setMaximumWidth(120);
    return f;
}

DecimalField* soloLectura(QWidget* padre, const QString& nombre)
{
    DecimalField* f = decimal(padre, nombre);
    // Wide enough for an area or a percentage with its decimals.
    f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("000.000,00")) + 12);
    f->setReadOnly(true);
    // Out of the tab order and deaf to clicks, but code can still set the value.
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

IntegerField* soloLecturaEntero(QWidget* padre, const QString& nombre)
{
    IntegerField* f = entero(padre, nombre);
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

void fila(QGridLayout* g, int f, int columna, const QString& texto, QWidget* campo, int ancho)
{
    g->addWidget(etiqueta(campo->parentWidget(), texto), f, columna);
    g->addWidget(campo, f, columna + 1, 1, ancho);
}

QWidget* etiquetaDe(QWidget* campo)
{
    // Only the parent's own layout is searched: a field inside a nested layout has no label here.
    auto* g = campo->parentWidget() ? qobject_cast<QGridLayout*>(campo->parentWidget()->layout()) : nullptr;
    const int i = g ? g->indexOf(campo) : -1;
    if (i < 0) return nullptr;
    int fila = 0, columna = 0, filas = 0, columnas = 0;
    g->getItemPosition(i, &fila, &columna, &filas, &columnas);
    QLayoutItem* item = columna > 0 ? g->itemAtPosition(fila, columna - 1) : nullptr;
    return item ? item->widget() : nullptr;
}

void muestraConEtiqueta(QWidget* campo, bool visible)
{
    campo->setVisible(visible);
    // The cell to the left may hold another field, which must not be hidden along with this one.
    if (QWidget* e = etiquetaDe(campo); e && qobject_cast<QLabel*>(e)) e->setVisible(visible);
}

}  // namespace FieldFactory
