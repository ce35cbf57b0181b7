/*
 * Shows one applicant's note in a modal window where it can be edited, saved or deleted. exec()
 * first runs Carga(), which builds the note object and fills the text; Guardar() and BorrarNota()
 * then work on that same object. The enabled state of the buttons follows the note: saving needs
 * an edit that leaves some text, deleting needs a stored note. Failures pass through
 * reportError(), which adds where they happened.
 */
#include "shell/ui/frmNotas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/text/interaction.h"
#include "shell/db/notas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/edit_fields.h"

frmNotas::frmNotas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNotas"));
    setWindowTitle(QStringLiteral("Notas"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblNombre = new QLabel(this);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    QFont bold = lblNombre->font();
    bold.setBold(true);
    lblNombre->setFont(bold);
    txtNota = new MemoField(this);
    txtNota->setObjectName(QStringLiteral("txtNota"));
    cmdGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    cmdGuardar->setObjectName(QStringLiteral("cmdGuardar"));
    cmdBorrar = new QPushButton(QStringLiteral("&Borrar nota"), this);
    cmdBorrar->setObjectName(QStringLiteral("cmdBorrar"));
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    // Enter must not save, delete or close by way of an auto-default button.
    for (QPushButton* b : {cmdGuardar, cmdBorrar, cmdSalir}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdGuardar);
    buttons->addWidget(cmdBorrar);
    buttons->addStretch(1);
    buttons->addWidget(cmdSalir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNombre);
    layout->addWidget(txtNota, 1);
    layout->addLayout(buttons);
    resize(480, 320);

    connect(txtNota, &MemoField::textChanged, this, [this] {
        // Text put in by Carga() is no edit, so loading_ keeps the button off meanwhile. An
        // emptied text cannot be saved; removing a note is the delete button's job.
        if (!loading_) cmdGuardar->setEnabled(!txtNota->toPlainText().isEmpty());
    });
    connect(cmdGuardar, &QPushButton::clicked, this, &frmNotas::Guardar);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmNotas::BorrarNota);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where notas.h is included, because unique_ptr needs the complete NotaSolicitante
// to destroy it and the header only declares the class.
frmNotas::~frmNotas() = default;

void frmNotas::Muestra(QWidget* parent, cClaseDatosADO& datos, Prompter* prompter, const QString& cifNif,
                       const QString& nombre)
{
    // The window can live on the stack and point at the caller's objects because exec() does not
    // return until it is closed.
    frmNotas n(parent);
    n.CifNif = cifNif;
    n.nombre = nombre;
    n.oDatos = &datos;
    n.prompter = prompter;
    n.exec();
}

int frmNotas::exec()
{
    Carga();
    return QDialog::exec();
}

// Takes the error by value in order to stamp the window and procedure on its own copy. Without a
// prompter nothing is shown.
void frmNotas::reportError(Error e, const QString& procedure)
{
    e.module = objectName();
    e.procedure = procedure;
    if (prompter) prompter->reportError(e);
}

void frmNotas::Carga()
{
    const CursorEspera espera;
    // Must be set before clear() and setPlainText(), which both emit textChanged, and unset only
    // after them.
    loading_ = true;
    lblNombre->setText(nombre);
    txtNota->clear();
    cmdGuardar->setEnabled(false);
    cmdBorrar->setEnabled(false);
    if (oDatos) {
        nota_ = std::make_unique<NotaSolicitante>(*oDatos, CifNif);
        if (const Error e = nota_->Carga()) {
            reportError(e, QStringLiteral("Load"));
        } else {
            txtNota->setPlainText(nota_->texto());
            cmdBorrar->setEnabled(nota_->existe());
        }
    }
    loading_ = false;
}

void frmNotas::Guardar()
{
    // There is no note object when Carga() ran without a connection, or has not run yet.
    if (!nota_) return;
    if (const Error e = nota_->Guarda(txtNota->toPlainText())) {
        reportError(e, QStringLiteral("Guardar"));
        // After a failure the text and the buttons stay as they are, so the user can try again.
        return;
    }
    cmdBorrar->setEnabled(true);
    cmdGuardar->setEnabled(false);
}

void frmNotas::BorrarNota()
{
    if (!nota_) return;
    if (const Error e = nota_->Borra()) {
        reportError(e, QStringLiteral("cmdBorrar"));
        return;
    }
    // Reading again empties the text, switches both buttons off and leaves a fresh note object for
    // a new text.
    Carga();
}
