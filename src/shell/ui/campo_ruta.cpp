/*
 * Joins a text field and a button into one path box. The button's click and the search key caught
 * in the field's event filter both emit elegir(), leaving the choice of a path to whoever is
 * connected. The same filter checks the path on leaving, once compruebaAlSalir() has given it a
 * prompter.
 */
#include "shell/ui/campo_ruta.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

CampoRuta::CampoRuta(const QString& nombre, int longitud, QWidget* parent) : QWidget(parent)
{
    setObjectName(nombre + QStringLiteral("_marco"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    edit_ = new TextField(this);
    edit_->setObjectName(nombre);
    edit_->setMaxLength(longitud);
    edit_->installEventFilter(this);
    boton_ = new QToolButton(this);
    boton_->setObjectName(nombre + QStringLiteral("_boton"));
    boton_->setText(QStringLiteral("..."));
    // Clicking the button leaves the focus in the field, so asking for a path does not count as
    // leaving it.
    boton_->setFocusPolicy(Qt::NoFocus);
    l->addWidget(edit_, 1);
    l->addWidget(boton_);
    setFocusProxy(edit_);
    connect(boton_, &QToolButton::clicked, this, &CampoRuta::elegir);
}

QString CampoRuta::text() const { return edit_->text(); }
void CampoRuta::setText(const QString& texto) { edit_->setText(texto); }

void CampoRuta::compruebaAlSalir(Prompter* prompter, bool carpeta)
{
    // Only the pointer is kept, so the prompter must outlive its use here; null turns the check
    // off.
    prompter_ = prompter;
    carpeta_ = carpeta;
}

bool CampoRuta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && Funciones::EsTeclaBusqueda(event)) {
        Q_EMIT elegir();
        return true;
    }
    if (watched == edit_ && prompter_ && Funciones::SaleDentroDeVentana(event) && edit_->isVisible()) {
        const QString aviso = Funciones::AvisoRutaInexistente(edit_->text(), carpeta_);
        if (!aviso.isEmpty()) {
            prompter_->message(aviso, Icon::Warning);
            // Queued because the focus is still moving while this event is handled; with edit_ as
            // context, the call is dropped if the field is destroyed first.
            QTimer::singleShot(0, edit_, [this] { edit_->setFocus(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}
