#pragma once

#include <QDialog>
#include <QHash>

#include "declaration/detalle_parcela.h"

class QCheckBox;
class QLabel;
class QToolBar;

// "Tipo de Cambio": the change types of a parcel line of a modification or allegation, as letters.
class frmTipoCambio : public QDialog {
    Q_OBJECT
public:
    explicit frmTipoCambio(QWidget* parent = nullptr);

    QString LetLineas;
    QString LetTipCam;
    QString LetTexto;
    bool letDos = false;

    QString GetLineas() const { return tipos_.Lineas(); }

    int exec() override;
    void done(int result) override;
    // Esc and the close button leave as "ID_Salir" does, keeping the changes.
    void reject() override;

    QCheckBox* casilla(QChar letra) const { return casillas_.value(letra); }
    QToolBar* tlbTipoCambio = nullptr;
    QLabel* lblTexto = nullptr;
    QLabel* lblMensajes = nullptr;

    void Carga();
    void GuardarCerrar();
    void Deshacer();
    void Salir();

Q_SIGNALS:
    void refrescarDeclaracion(bool dos);

private:
    void muestra();

    Declaracion::TipoCambio tipos_;
    QHash<QChar, QCheckBox*> casillas_;
};
