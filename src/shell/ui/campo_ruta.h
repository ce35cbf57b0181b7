#pragma once

#include <QWidget>

class Prompter;
class QToolButton;
class TextField;

// A path box: the text and a button beside it; the button or F4 (without Alt) asks for the path.
class CampoRuta : public QWidget {
    Q_OBJECT
public:
    CampoRuta(const QString& nombre, int longitud, QWidget* parent = nullptr);
    TextField* edit() const { return edit_; }
    QString text() const;
    void setText(const QString& texto);
    // Leaving the box with a path that is not there warns and keeps the focus in it.
    void compruebaAlSalir(Prompter* prompter, bool carpeta);

Q_SIGNALS:
    void elegir();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextField* edit_;
    QToolButton* boton_;
    Prompter* prompter_ = nullptr;
    bool carpeta_ = false;
};
