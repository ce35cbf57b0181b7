#pragma once

#include <QDialog>
#include <QHash>

#include "declaration/lineas_ayuda.h"

class Prompter;
class QCheckBox;
class QLabel;
class QToolBar;
class cClaseDatosADO;

// "Líneas de Ayuda que solicita para este cultivo": the aid lines of one parcel, as check boxes; the letters
// chosen must be a combination of M00CPA.
class frmLineaAyuda : public QDialog {
    Q_OBJECT
public:
    explicit frmLineaAyuda(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetLinAyu;  // letters the crop admits
    QString LetLineas;  // the parcel's letters
    QString letPrd;
    QString letVar;
    bool letCompREM = false;
    bool letDos = false;
    QString LetTexto;

    QString GetLineas() const { return lineas_.Lineas(); }
    // Left with Esc or the close box rather than with its tools.
    bool GetEscape() const { return escape_; }

    int exec() override;
    void done(int result) override;
    // Esc and the window's close button leave as "ID_Salir" does.
    void reject() override;

    QCheckBox* casilla(QChar letra) const { return casillas_.value(letra); }
    QToolBar* tlbLineaAyuda = nullptr;
    QLabel* lblTexto = nullptr;
    QLabel* lblMensajes = nullptr;

    void Carga();
    void GuardarCerrar();
    void Deshacer();
    void Salir();

Q_SIGNALS:
    // The calling declaration window (the MS-DOS-style one when dos) refreshes its grid.
    void refrescarDeclaracion(bool dos);

private:
    void clic(QChar letra, bool marcada);
    void muestra();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    Declaracion::LineasAyuda lineas_;
    QHash<QChar, QCheckBox*> casillas_;
    bool escape_ = false;
};
