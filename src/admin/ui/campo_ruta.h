#pragma once

#include <QWidget>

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

Q_SIGNALS:
    void elegir();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextField* edit_;
    QToolButton* boton_;
};
