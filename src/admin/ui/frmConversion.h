#pragma once

#include "admin/conversion.h"
#include "admin/ui/ventana_mantenimiento.h"

class IntegerField;
class QComboBox;
class QTabWidget;

// "Tabla de conversión de incidencias": the rows of M00INC in the grid of the "General" tab, one of them on the
// "Detalles" tab, where its code and its two fields are chosen. A row is found by its Id; its crop mark is kept as
// it is.
class frmConversion : public VentanaMantenimiento {
    Q_OBJECT
public:
    explicit frmConversion(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);

    void pulsaHerramienta(const QString& id) override;
    // Shows the detail of the grid's current row (double click, Enter).
    void MuestraDetalle();

    QTabWidget* tabConversion = nullptr;
    IntegerField* txtIncCodigo = nullptr;
    QComboBox* cboIncCamDBF = nullptr;
    QComboBox* cboIncCamMDB = nullptr;

protected:
    void CargaDatos() override;
    void NuevoRegistro() override;
    bool Guardar() override;
    bool Borrar(const QString& codigo) override;
    QWidget* campoCodigo() const override;
    QString codigoGuardado() const override { return QString::number(guardado_); }
    bool SigueNuevo() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enDetalle() const;
    void cambiaPestana(int pestana);
    void muestraPestana(int pestana);

    QStringList camposDbf_;
    Administracion::FilaConversion fila_;
    qint64 guardado_ = 0;
    int pestana_ = 0;
    bool nuevaGuardada_ = false;  // a row saved in new-row mode, which stays in it
};
