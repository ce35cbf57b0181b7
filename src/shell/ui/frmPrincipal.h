#pragma once

#include <QMainWindow>

// The window the user works from between tasks; closing it ends the program.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);
};
