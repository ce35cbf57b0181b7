#pragma once

#include <QDialog>

#include "shell/session/registro_error.h"

class QLabel;
class QPushButton;

// "Sucesos": where an unexpected error happened and what it was. Loading it writes the log entry; the two errors a
// user causes in ordinary work (a duplicate key, a changed key) are shown as a plain message box instead.
class frmError : public QDialog {
    Q_OBJECT
public:
    // Prepares the report and appends it to Errores.log; userName is the logged-on user's name.
    frmError(const tRegistroError& report, const QString& userName, QWidget* parent = nullptr);

    const ErrorReport::Shown& shown() const { return shown_; }
    bool isPlainMessage() const { return shown_.plainMessage; }

    // Closing keeps where the window was for the next report.
    void done(int result) override;

    QLabel* lblModulo = nullptr;
    QLabel* lblProcedimiento = nullptr;
    QLabel* lblNumero = nullptr;
    QLabel* lblDescripcion = nullptr;
    QPushButton* cmdContinuar = nullptr;

private:
    ErrorReport::Shown shown_;
};
