#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Prompter;
struct EstadoFicha;

// The "Detalles" tab of the sheet window: the sheet's allegations, attached documents and registration date.
class PaginaDetallesFicha : public QWidget {
    Q_OBJECT
public:
    PaginaDetallesFicha(Prompter& prompter, const EstadoFicha& estado, QWidget* parent = nullptr);

    QLabel* lblSolicitante = nullptr;
    QPlainTextEdit* txtFicAlega = nullptr;
    QPlainTextEdit* txtFicDocAdj = nullptr;
    QLineEdit* txtFicFecReg = nullptr;

Q_SIGNALS:
    // The user changed a text; fecha: the registration date.
    void cambiado(bool fecha);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Prompter& prompter_;
    const EstadoFicha& estado_;
};
