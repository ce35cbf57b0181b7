/*
 * Builds the criteria frame of a list and wires its controls to the caller's functions. Crea makes
 * the widgets and returns them in a Marco, Conecta takes that Marco, and Etiqueta makes the
 * separate line of text. The group box owns the other widgets of the frame, so the pointers in
 * Marco last as long as it does.
 */
#include "shell/ui/criterios_lista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace CriteriosLista {

Marco Crea(QWidget* padre, const QString& nombre, const QString& ayudaProvincia, const QString& textoAplicar,
           std::initializer_list<Casilla> casillas)
{
    Marco m;
    m.grupo = new QGroupBox(padre);
    m.grupo->setObjectName(nombre);
    auto* g = new QGridLayout(m.grupo);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(14);
    auto* lblPrv = new QLabel(QStringLiteral("&Provincia:"), m.grupo);
    m.provincia = new QComboBox(m.grupo);
    m.provincia->setObjectName(QStringLiteral("cbPrv"));
    m.provincia->setMinimumWidth(170);
    m.provincia->setToolTip(ayudaProvincia);
    lblPrv->setBuddy(m.provincia);
    // The box is stored through caja, so the caller's variable is set here and read again when the
    // boxes are placed; caja must not be null.
    for (const Casilla& c : casillas) {
        *c.caja = NuevaCasilla(m.grupo, c.nombre, c.texto, c.ayuda);
        m.casillas << *c.caja;
    }
    m.aplicar = new QPushButton(textoAplicar, m.grupo);
    m.aplicar->setObjectName(QStringLiteral("cmdAplicarCriterio"));
    m.aplicar->setToolTip(QStringLiteral("5110"));
    m.todas = new QPushButton(QStringLiteral("&Mostrar Todas"), m.grupo);
    m.todas->setObjectName(QStringLiteral("cmdTodos"));
    m.todas->setToolTip(QStringLiteral("5111"));

    g->addWidget(lblPrv, 0, 0);
    g->addWidget(m.provincia, 0, 1);
    int col = 2;
    int colDebajo = 2;
    for (const Casilla& c : casillas) {
        if (c.debajo == 0) {
            g->addWidget(*c.caja, 0, col++);
        } else {
            g->addWidget(*c.caja, 1, colDebajo, 1, c.debajo);
            colDebajo += c.debajo;
        }
    }
    // With boxes of debajo 0, 0, 1 and 2, col ends at 4: the stretch takes column 4 and the
    // buttons column 5, while the lower boxes start at columns 2 and 3.
    g->setColumnStretch(col, 1);
    g->addWidget(m.aplicar, 0, col + 1);
    g->addWidget(m.todas, 1, col + 1);
    return m;
}

void Conecta(const Marco& marco, QObject* contexto, const std::function<void()>& cambia,
             const std::function<void()>& aplicar, const std::function<void()>& todas)
{
    QObject::connect(marco.aplicar, &QPushButton::clicked, contexto, [aplicar] { aplicar(); });
    QObject::connect(marco.todas, &QPushButton::clicked, contexto, [todas] { todas(); });
    // clicked and activated report what the user does, so setChecked or setCurrentIndex from code
    // does not call cambia.
    for (QCheckBox* c : marco.casillas) QObject::connect(c, &QCheckBox::clicked, contexto, [cambia] { cambia(); });
    QObject::connect(marco.provincia, &QComboBox::activated, contexto, [cambia] { cambia(); });
}

QCheckBox* NuevaCasilla(QWidget* padre, const char* nombre, const char* texto, const char* ayuda)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QLatin1String(nombre));
    // An empty text means no tool tip; a null pointer is not allowed.
    if (*ayuda) c->setToolTip(QLatin1String(ayuda));
    return c;
}

QLabel* Etiqueta(QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QStringLiteral("lblCriterio"));
    l->setWordWrap(true);
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    return l;
}

}  // namespace CriteriosLista
