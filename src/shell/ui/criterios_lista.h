#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

// The criteria frame over the application lists of the print and remittance runs: "Provincia" and its list, the
// criteria boxes, the buttons that apply them and show every row; and the bold line under it that tells them.
namespace CriteriosLista {

// A box of the frame, made into *caja: its name, caption and tool tip. debajo: 0 for the first row, after the
// province; otherwise the columns it spans in the second row, which starts under the first box.
struct Casilla {
    QCheckBox** caja;
    const char* nombre;
    const char* texto;
    const char* ayuda;
    int debajo = 0;
};

struct Marco {
    QGroupBox* grupo = nullptr;
    QComboBox* provincia = nullptr;  // cbPrv
    QList<QCheckBox*> casillas;      // in the order given
    QPushButton* aplicar = nullptr;  // cmdAplicarCriterio
    QPushButton* todas = nullptr;    // cmdTodos, "&Mostrar Todas"
};

// The frame named nombre, with the province list's tool tip and the apply button's caption; the boxes in the order
// given, then a stretch and the two buttons, one above the other, in the last column. Made in this order, which is
// the order of the keyboard focus.
Marco Crea(QWidget* padre, const QString& nombre, const QString& ayudaProvincia, const QString& textoAplicar,
           std::initializer_list<Casilla> casillas);
// A box clicked and a province chosen call cambia; the buttons call aplicar and todas.
void Conecta(const Marco& marco, QObject* contexto, const std::function<void()>& cambia,
             const std::function<void()>& aplicar, const std::function<void()>& todas);
// A check box named nombre, with its caption and its tool tip when one is given.
QCheckBox* NuevaCasilla(QWidget* padre, const char* nombre, const char* texto, const char* ayuda);
// The line that tells the criteria (lblCriterio): bold, wrapped.
QLabel* Etiqueta(QWidget* padre);

}  // namespace CriteriosLista
