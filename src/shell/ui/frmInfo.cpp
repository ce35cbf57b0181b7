/*
 * Shows a bold subject above a scrollable read-only text, with one button to close it. The caller
 * creates the dialog, sets subject and text through the accessors, which keep their values in the
 * widgets themselves, and then runs it.
 */
#include "shell/ui/frmInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmInfo::frmInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblAsunto = new QLabel(this);
    lblAsunto->setObjectName(QStringLiteral("lblAsunto"));
    lblAsunto->setWordWrap(true);
    // font() gives a copy, so the bold version has to be set back on the label.
    QFont bold = lblAsunto->font();
    bold.setBold(true);
    lblAsunto->setFont(bold);
    txtTexto = new QPlainTextEdit(this);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    txtTexto->setReadOnly(true);
    cmdContinuar = new QPushButton(QStringLiteral("&Continuar"), this);
    cmdContinuar->setObjectName(QStringLiteral("cmdContinuar"));
    cmdContinuar->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinuar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAsunto);
    // The text has the only stretch among the rows, so it takes the extra height when the window
    // grows.
    layout->addWidget(txtTexto, 1);
    layout->addLayout(buttons);
    resize(480, 320);
    connect(cmdContinuar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmInfo::setAsunto(const QString& asunto) { lblAsunto->setText(asunto); }
QString frmInfo::Asunto() const { return lblAsunto->text(); }
// Set as plain text: any markup in it appears literally.
void frmInfo::setTexto(const QString& texto) { txtTexto->setPlainText(texto); }
QString frmInfo::Texto() const { return txtTexto->toPlainText(); }
