/*
 * Records an error and shows where it happened. The constructor passes the report to
 * ErrorReport::record before building anything, and the labels show the record it returns, not the
 * report received. Placing the window, making it tall enough, beeping and resetting the cursor
 * follow, all before the dialog is shown; done() stores the position.
 */
#include "shell/ui/frmError.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/ui/formularios.h"

// Creating the object is enough to record the error, even if the dialog is never executed, so
// create just one for each error.
frmError::frmError(const tRegistroError& report, const QString& userName, QWidget* parent)
    : QDialog(parent), shown_(ErrorReport::record(report, userName))
{
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(QStringLiteral("Sucesos"));

    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* intro = new QLabel(QStringLiteral("Ocurrió un error durante la ejecución del programa."), this);

    auto* frame = new QGroupBox(QStringLiteral("Información del suceso:"), this);
    auto* form = new QFormLayout(frame);
    // Makes one value label. Wrapping lets a long description grow downwards, which is why the
    // height is checked again at the end, and the selectable text lets the user copy the details.
    auto value = [this](const QString& name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    lblModulo = value(QStringLiteral("lblModulo"), shown_.module);
    lblProcedimiento = value(QStringLiteral("lblProcedimiento"), shown_.procedure);
    lblNumero = value(QStringLiteral("lblNumero"), QString::number(shown_.number));
    lblDescripcion = value(QStringLiteral("lblDescripcion"), shown_.text);
    form->addRow(QStringLiteral("Formulario o módulo:"), lblModulo);
    form->addRow(QStringLiteral("Procedimiento o función:"), lblProcedimiento);
    form->addRow(QStringLiteral("Número de error:"), lblNumero);
    form->addRow(QStringLiteral("Descripción:"), lblDescripcion);

    cmdContinuar = new QPushButton(QStringLiteral("&Continuar"), this);
    cmdContinuar->setObjectName(QStringLiteral("cmdContinuar"));
    cmdContinuar->setDefault(true);
    connect(cmdContinuar, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(intro, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinuar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());
    // Where it was left; the first time, where the layout puts it.
    Funciones::InicializaFormulario(this, !QSettings().childGroups().contains(objectName()));
    // A size kept from a shorter message never cuts this one: the window grows to show the whole text.
    const int alto = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width()) : sizeHint().height();
    // Runs after the saved size is restored and only ever enlarges: a saved height of 150 with a
    // text needing 210 becomes 210, while a saved 300 stays.
    if (height() < alto) resize(width(), alto);

    // Override cursors are stacked, so the loop below restores until none is left; a single
    // restore could uncover another hourglass.
    QApplication::beep();
    // Whatever the failing procedure left (an hourglass) goes back to the arrow.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void frmError::done(int result)
{
    // Stored before the base class hides the window and ends exec().
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}
