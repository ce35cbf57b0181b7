#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Acerca de": the program's title, its version and build, the database's version and where to ask for help.
class frmAcerca : public QDialog {
    Q_OBJECT
public:
    frmAcerca(const QString& versionBD, bool optimiza, QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblVersionBD = nullptr;
    QLabel* lblSoporte = nullptr;
    QPushButton* cmdAceptar = nullptr;

    // Closing keeps the window's position.
    void done(int result) override;
};
