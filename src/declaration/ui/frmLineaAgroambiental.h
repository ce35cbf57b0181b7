#pragma once

#include <QDialog>
#include <QHash>

#include "declaration/lineas_agroambientales.h"

class Prompter;
class QCheckBox;
class QLabel;
class QToolBar;
class cClaseDatosADO;

// "Datos de la parcela para solicitud de Ayudas FEADER": the agri-environmental sub-measures (two at most), measure
// F and the natural-handicap zone of one parcel.
class frmLineaAgroambiental : public QDialog {
    Q_OBJECT
public:
    explicit frmLineaAgroambiental(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    int LetSolicitud = 0;
    QString LetLineas;
    QString LetCodPrd;
    QString LetCodVar;
    QString letAyu2078;
    QString LetTexto;
    bool letDos = false;
    // Set by the caller just before it unloads the dialog; until then closing runs the leaving path.
    bool LetDescargando = false;

    QString GetLineas() const { return lineas_.Lineas(); }
    QString GetAyu2078() const { return lineas_.Ayuda2078(); }

    int exec() override;
    void done(int result) override;
    void reject() override;

    // The box of a code (sub-measures, "21", "ZM", "ZD").
    QCheckBox* casilla(const QString& codigo) const { return casillas_.value(codigo); }
    QToolBar* tlbLineaAgroambiental = nullptr;
    QLabel* lblTexto = nullptr;
    QLabel* lblMedidaF = nullptr;
    QLabel* lblMensajes = nullptr;

    void Carga();
    void Salir();

Q_SIGNALS:
    void refrescarDeclaracion(bool dos);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void habilitaMedidas();
    void clicSubmedida(const QString& codigo, bool marcada);
    void clicMedidaF(bool marcada);
    void muestra();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    Declaracion::LineasAgroambientales lineas_;
    QHash<QString, QCheckBox*> casillas_;
    bool cargando_ = false;
};
