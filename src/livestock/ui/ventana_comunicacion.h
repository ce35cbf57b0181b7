#pragma once

#include <QDialog>
#include <QList>

#include "livestock/comunicaciones.h"
#include "livestock/ui/herramientas_ganaderas.h"

class DataGrid;
class Prompter;
class QComboBox;
class QGroupBox;
class QLabel;
class QStatusBar;
class QVBoxLayout;
class Report;
class rptComunicacion;
class cClaseDatosADO;

// What the deregistration and transfer windows share: the notice number combo, the toolbar and its states, the
// changed flag with the unsaved-changes question, the province combo, the marked grids and the direct printing of
// the form.
class VentanaComunicacion : public QDialog {
    Q_OBJECT
public:
    VentanaComunicacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent);

    QString LetCifNif;
    QString LetSolicitante;

    // Opening: the notices of the applicant, the highest one shown.
    void Carga();
    void Muestra(int numero);
    bool Guardar();
    void Deshacer();
    void Nueva();
    void Borrar();

    int numero() const { return numero_; }
    bool creando() const { return nueva_; }
    bool cambiado() const { return cambiado_; }

    QGroupBox* fraNumero = nullptr;
    QComboBox* cboNumCom = nullptr;
    QComboBox* cboCodPrv = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* barraEstado = nullptr;
    HerramientasGanaderas barra;

protected:
    virtual QList<int> numeros(Error& e) = 0;
    // Shows the stored notice (0: the empty fields) and loads its grids.
    virtual void rellena(int numero) = 0;
    virtual Ganaderia::GuardadoComunicacion escribe() = 0;
    virtual Error borra(int numero) = 0;
    // The window's official form, empty: informe() fills in the applicant and the notice.
    virtual std::unique_ptr<rptComunicacion> formulario() = 0;

    // The form of the current notice, as printing runs it.
    std::unique_ptr<Report> informe();
    // The notice's inputs (entradas_) on or off.
    void habilita(bool on);

    // A grid of marks: the given columns, the mark column editable; a change marks the window changed.
    void configuraMarcas(DataGrid* grid, const QString& ayuda);
    void rellenaMarcas(DataGrid* grid, const std::vector<Ganaderia::CrotalMarcable>& filas);
    QStringList crotalesMarcados(DataGrid* grid) const;
    void cargaProvincias();
    void seleccionaProvincia(const QVariant& codigo);
    QString provinciaElegida() const;
    // Any edit of an input: the toolbar goes to its changed state.
    void marcaCambio();
    void ayuda(QWidget* control, const QString& texto);
    void estadoHerramientas();
    void imprimir();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QVBoxLayout* cuerpo = nullptr;
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    int numero_ = 0;
    bool nueva_ = false;
    bool cambiado_ = false;
    bool cargando_ = false;
    QList<QWidget*> entradas_;

private:
    // The applicant has no notice (left): empty fields, inputs and number disabled.
    void sinComunicaciones();
    void herramienta(const QString& id);
    QHash<QObject*, QString> ayudas_;
};
