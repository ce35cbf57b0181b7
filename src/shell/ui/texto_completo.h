#pragma once

#include <QWidget>

class QAbstractItemView;
class QLabel;
class QPlainTextEdit;

// Under a list whose column cuts a long text at its edge (the descriptions of the findings), the current row's whole
// text of that column, wrapped and read-only: "Texto completo" and Alt+X, or Tab, reach it, and the arrow and page
// keys read it. A column cannot be widened from the keyboard. Whenever the list has rows and no current one, its first
// row becomes current.
class TextoCompleto : public QWidget {
    Q_OBJECT
public:
    // The text of the model's column columna at the view's current row. The view has its model.
    TextoCompleto(QAbstractItemView* vista, int columna, QWidget* parent = nullptr);

    QPlainTextEdit* texto() const { return texto_; }
    QLabel* etiqueta() const { return etiqueta_; }
    // The current row's text, read again (the model's own changes read it again already), on the first row when
    // there is no current one.
    void actualiza();

private:
    QAbstractItemView* vista_;
    int columna_;
    QLabel* etiqueta_;
    QPlainTextEdit* texto_;
};
