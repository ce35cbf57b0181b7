/*
 * Shows three allegation texts in boxes that are editable or locked one by one, and hands the
 * result back through the same Let fields that brought the texts in. The caller fills those
 * fields, the first show copies them into the boxes, and only accepting copies the boxes back. Two
 * flags steer this: cargado_ separates loading from typing, and modificado_ decides whether
 * leaving needs a question. The registered entry runs the same sequence with a property map in
 * place of the fields.
 */
#include "applications/ui/frmAlegaciones.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "applications/comprobacion_solicitud.h"
#include "applications/entradas_solicitudes.h"
#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

using namespace Solicitudes;

frmAlegaciones::frmAlegaciones(Prompter* prompter, QWidget* parent) : QDialog(parent)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    setObjectName(QStringLiteral("frmAlegaciones"));
    setWindowTitle(QStringLiteral("Alegaciones"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(620, 480);

    auto* layout = new QVBoxLayout(this);
    // Builds one framed box and appends it to the layout. The frame goes out through the reference
    // fra, the box through the return value.
    const auto texto = [&](const char* nombre, const char* marco, TipoAlegacion tipo, QGroupBox*& fra) {
        fra = new QGroupBox(TituloAlegacion(tipo, true), this);
        fra->setObjectName(QLatin1String(marco));
        auto* l = new QVBoxLayout(fra);
        auto* t = new MemoField(fra);
        t->setObjectName(QLatin1String(nombre));
        t->setTabChangesFocus(true);
        l->addWidget(t);
        layout->addWidget(fra, 1);
        // Replacing the text emits textChanged again, but that nested pass finds exactly
        // kMaxAlegacion characters and cuts nothing. With 250 characters, pasting 10 gives 260,
        // and the last 5 of the whole text go, wherever the paste was made. Texts put in by Carga
        // are cut here too, without counting as a change.
        connect(t, &QPlainTextEdit::textChanged, this, [this, t] {
            // At most 255 characters: what is typed or pasted beyond them is dropped.
            if (t->toPlainText().size() > kMaxAlegacion) {
                QTextCursor c = t->textCursor();
                t->setPlainText(t->toPlainText().left(kMaxAlegacion));
                c.setPosition(kMaxAlegacion);
                t->setTextCursor(c);
            }
            if (cargado_) modificado_ = true;
        });
        return t;
    };
    txtALETextoPAC = texto("txtALETextoPAC", "fraALETextoPAC", kAlegacionPAC, fraALETextoPAC);
    txtALETextoIC = texto("txtALETextoIC", "fraALETextoIC", kAlegacionIC, fraALETextoIC);
    txtALETextoAMB = texto("txtALETextoAMB", "fraALETextoAMB", kAlegacionAMB, fraALETextoAMB);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // In a QDialog an auto-default button answers Enter; with both switched off, Enter presses
    // neither.
    cmdAceptar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

frmAlegaciones::~frmAlegaciones() = default;

void frmAlegaciones::showEvent(QShowEvent* event)
{
    // Loading waits for the first show because the Let fields are set after construction. A later
    // show does not load again, so it keeps what is in the boxes.
    if (!cargado_) Carga();
    QDialog::showEvent(event);
}

void frmAlegaciones::Carga()
{
    // While this is false, the textChanged signals caused by filling the boxes do not set
    // modificado_.
    cargado_ = false;
    Funciones::InicializaFormulario(this);
    const struct {
        MemoField* campo;
        QGroupBox* marco;
        const QString& texto;
        bool editable;
        TipoAlegacion tipo;
    } textos[] = {{txtALETextoPAC, fraALETextoPAC, LetAlegacionesPAC, LetEditarPAC, kAlegacionPAC},
                  {txtALETextoIC, fraALETextoIC, LetAlegacionesIC, LetEditarIC, kAlegacionIC},
                  {txtALETextoAMB, fraALETextoAMB, LetAlegacionesAMB, LetEditarAMB, kAlegacionAMB}};
    for (const auto& t : textos) {
        t.campo->setPlainText(t.texto);
        t.campo->setEnabled(t.editable);
        t.marco->setEnabled(t.editable);
        t.marco->setTitle(TituloAlegacion(t.tipo, t.editable));
    }
    // With nothing to edit there is nothing to accept, so the only button left just closes the
    // dialog.
    const bool alguno = LetEditarPAC || LetEditarIC || LetEditarAMB;
    cmdAceptar->setVisible(alguno);
    cmdCancelar->setText(alguno ? QStringLiteral("&Cancelar") : QStringLiteral("&Cerrar"));
    modificado_ = false;
    cargado_ = true;
}

void frmAlegaciones::aceptar()
{
    // All three boxes are copied back, locked ones included; those still hold what Carga put in
    // them.
    LetAlegacionesPAC = txtALETextoPAC->toPlainText();
    LetAlegacionesIC = txtALETextoIC->toPlainText();
    LetAlegacionesAMB = txtALETextoAMB->toPlainText();
    modificado_ = false;
    Funciones::GuardaPosicionFormulario(this);
    accept();
}

// Asks only when something was changed; an untouched dialog leaves without a question.
bool frmAlegaciones::puedeSalir() { return !modificado_ || Funciones::ConfirmaSalirSinGuardar(*prompter_); }

void frmAlegaciones::closeEvent(QCloseEvent* event)
{
    if (!puedeSalir()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Cancelar and Escape come through here. The Let fields are not written, so the caller reads back
// the texts it passed in, and the window position is stored only once leaving is settled.
void frmAlegaciones::reject()
{
    if (!puedeSalir()) return;
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}

void Solicitudes::RegistraVentanaAlegaciones()
{
    // A property the caller left out reads as an empty text or as false, so a box without its
    // LetEditar mark is locked. The Get properties are filled after Cancelar as well, and the
    // entry returns true either way, so the caller cannot tell from the result whether the texts
    // were accepted.
    EntryPoints::add(kFrmAlegaciones, EntryPoints::caption(kFrmAlegaciones), [](EntryCall& c) {
        frmAlegaciones d(&c.prompter, qobject_cast<QWidget*>(c.ventana));
        const auto texto = [&](const char* nombre) { return c.propiedades.value(QLatin1String(nombre)).toString(); };
        const auto marca = [&](const char* nombre) { return c.propiedades.value(QLatin1String(nombre)).toBool(); };
        d.LetAlegacionesPAC = texto("LetAlegacionesPAC");
        d.LetAlegacionesIC = texto("LetAlegacionesIC");
        d.LetAlegacionesAMB = texto("LetAlegacionesAMB");
        d.LetEditarPAC = marca("LetEditarPAC");
        d.LetEditarIC = marca("LetEditarIC");
        d.LetEditarAMB = marca("LetEditarAMB");
        d.exec();
        c.propiedades.insert(QStringLiteral("GetAlegacionesPAC"), d.GetAlegacionesPAC());
        c.propiedades.insert(QStringLiteral("GetAlegacionesIC"), d.GetAlegacionesIC());
        c.propiedades.insert(QStringLiteral("GetAlegacionesAMB"), d.GetAlegacionesAMB());
        return true;
    });
}
