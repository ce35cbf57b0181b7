#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A subject line and a read-only text, closed with "Continuar".
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);

    void setAsunto(const QString& asunto);
    QString Asunto() const;
    void setTexto(const QString& texto);
    QString Texto() const;

    QLabel* lblAsunto = nullptr;
    QPlainTextEdit* txtTexto = nullptr;
    QPushButton* cmdContinuar = nullptr;
};
