/*
 * Builds the about window in code: an optional logo beside the title and versions, a framed
 * support text and one accept button. The constructor does everything in one pass: it names the
 * window, fills it, fixes its size to fit the wrapped text and then hands it to Funciones to be
 * placed. Closing goes through done(), which stores the position before the dialog ends.
 */
#include "shell/ui/frmAcerca.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "shell/report/logo.h"
#include "shell/text/product.h"
#include "shell/ui/formularios.h"
#include "shell/ui/iconos.h"

frmAcerca::frmAcerca(const QString& versionBD, bool optimiza, QWidget* parent) : QDialog(parent)
{
    // Set first because the last line of the constructor looks for a settings group of this name
    // to decide whether the window has been placed before.
    setObjectName(QStringLiteral("frmAcerca"));
    setWindowTitle(QStringLiteral("Acerca de ") + Product::name());
    setWindowIcon(Iconos::programa());
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(18, 18, 18, 14);
    raiz->setSpacing(10);

    auto* cabecera = new QHBoxLayout;
    // With optimiza the logo is neither converted nor scaled, and the texts take the whole width
    // of the header.
    if (!optimiza) {
        auto* logo = new QLabel(this);
        logo->setObjectName(QStringLiteral("imgTitulo"));
        logo->setPixmap(QPixmap::fromImage(Logo::picture()).scaledToHeight(80, Qt::SmoothTransformation));
        cabecera->addWidget(logo);
    }
    auto* textos = new QVBoxLayout;
    lblTitle = new QLabel(Product::name(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont ft = lblTitle->font();
    ft.setPointSize(18);
    ft.setBold(true);
    lblTitle->setFont(ft);
    lblTitle->setStyleSheet(QStringLiteral("color: #3d621b;"));
    // Each arg() fills all the places of the lowest marker left, so %1 and %2 serve twice: 2, 1
    // and 34 would give "Versión 2.1 (Compilación: 2.1.34)".
    lblVersion = new QLabel(QStringLiteral("Versión %1.%2 (Compilación: %1.%2.%3)")
                                .arg(Product::kMajor)
                                .arg(Product::kMinor)
                                .arg(Product::kRevision),
                            this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersionBD = new QLabel(QStringLiteral("Versión base de datos: ") + versionBD, this);
    lblVersionBD->setObjectName(QStringLiteral("lblVersionBD"));
    textos->addWidget(lblTitle);
    textos->addWidget(lblVersion);
    textos->addWidget(lblVersionBD);
    textos->addStretch();
    cabecera->addLayout(textos, 1);
    raiz->addLayout(cabecera);

    auto* soporte = new QFrame(this);
    soporte->setObjectName(QStringLiteral("fraSoporte"));
    soporte->setFrameShape(QFrame::StyledPanel);
    auto* s = new QVBoxLayout(soporte);
    lblSoporte = new QLabel(
        QStringLiteral("Programa de captura de la solicitud única de ayudas de la campaña %1: solicitantes, "
                       "declaración de superficies y ganadería, impresión de los impresos oficiales y envío de "
                       "las solicitudes al organismo pagador.\n\n"
                       "Para cualquier consulta sobre su funcionamiento, diríjase al servicio de soporte de su "
                       "entidad.")
            .arg(Product::kCampana),
        soporte);
    lblSoporte->setObjectName(QStringLiteral("lblSoporte"));
    lblSoporte->setWordWrap(true);
    s->addWidget(lblSoporte);
    raiz->addWidget(soporte);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    botones->addWidget(cmdAceptar);
    raiz->addLayout(botones);
    // The width is fixed before the height, and both lines must use the same figure: a narrower
    // window would need more lines of text than the height allows for.
    setFixedWidth(480);
    // The wrapped text decides the height at that width.
    setFixedHeight(raiz->totalHeightForWidth(480));
    // While the settings have no group for this window the second argument is true, and the
    // position the window already has is kept.
    Funciones::InicializaFormulario(this, !QSettings().childGroups().contains(objectName()));
}

// The button, Esc and the title bar's close all end here, so the position is stored whichever way
// the window closes.
void frmAcerca::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}
