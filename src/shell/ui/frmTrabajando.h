#pragma once

#include <QDialog>

#include "shell/text/interaction.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Progress of a long operation, shown without modality while the operation runs in the same thread. The operation
// sets the caption, the bar and the step text, and polls the cancel flag between steps.
class frmTrabajando : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    explicit frmTrabajando(QWidget* parent = nullptr);

    // Set by the "/OPTIMIZA" switch: the window's decoration is left out.
    static void setSinDecoracion(bool on);

    bool bCancelado = false;

    QLabel* lblTrabajando = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    // The step's text; pending interface events run, so the window repaints between steps.
    void setText(const QString& text) override;
    bool cancelled() const override { return bCancelado; }

    // Escape or the clerk's close request presses Cancel where it can be pressed, and never hides the window.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cancelar();
};
