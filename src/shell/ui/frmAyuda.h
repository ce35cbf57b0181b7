#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's own help: its pages, built into the program, in a window of their own beside the main window, so
// that help needs no web browser or file outside the program.
class frmAyuda : public QWidget {
    Q_OBJECT
public:
    explicit frmAyuda(QWidget* parent = nullptr);

    // The contents page, the one Ayuda > Contenido opens.
    static QUrl contenido();
    void MuestraContenido();

    QTextBrowser* txtAyuda = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};
