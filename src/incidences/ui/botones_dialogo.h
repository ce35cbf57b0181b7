#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace Incidencias {

// The "&Aceptar" (default) and "&Cancelar" buttons at the right of a dialog's last row; Cancelar closes it.
inline QHBoxLayout* BotonesAceptarCancelar(QDialog* dialogo, QPushButton*& aceptar, QPushButton*& cancelar)
{
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    aceptar = new QPushButton(QStringLiteral("&Aceptar"), dialogo);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), dialogo);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    return fila;
}

}  // namespace Incidencias
