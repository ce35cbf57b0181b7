#pragma once

#include <functional>

#include "admin/ui/ventana_mantenimiento.h"

class CampoRuta;
class TextField;

// "Mantenimiento de Puestos": the office's other capture workstations, which any user may maintain.
class frmPuestos : public VentanaMantenimiento {
    Q_OBJECT
public:
    explicit frmPuestos(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);

    // The file dialog (title, filter, starting folder): replaced by tests.
    std::function<QString(const QString&, const QString&, const QString&)> eligeFichero;

    TextField* txtCodigoPuesto = nullptr;
    TextField* txtNombrePuesto = nullptr;
    CampoRuta* txtDirPuesto = nullptr;

protected:
    void CargaDatos() override;
    void NuevoRegistro() override;
    bool Guardar() override;
    bool Borrar(const QString& codigo) override;
    QWidget* campoCodigo() const override;
    QString codigoGuardado() const override { return guardado_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool compruebaCodigo();
    void eligeCarpeta();

    QString codigoLeido_;
    QVariant sello_;
    QString guardado_;
};
