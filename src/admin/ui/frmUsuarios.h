/*
 * Declares the users window on top of the shared maintenance window. The protected overrides are
 * the steps the base calls for loading, creating, saving, deleting and printing, and the private
 * members hold what has to last from one of those steps to the next. The widgets are public, so
 * other code can fill and read them directly.
 */
#pragma once

#include <functional>

#include "admin/ui/ventana_mantenimiento.h"

class CampoRuta;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class ReportSink;
class TextField;
struct tSesion;

// "Mantenimiento de Usuarios": the users list and one user's boxes; administrators create, change and delete
// users, anybody else changes only his own row.
class frmUsuarios : public VentanaMantenimiento {
    Q_OBJECT
public:
    frmUsuarios(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter = nullptr, QWidget* parent = nullptr,
                ReportSink* informes = nullptr);

    // The file and folder dialogs (title, filter, starting folder): replaced by tests.
    std::function<QString(const QString&, const QString&, const QString&)> eligeFichero;
    std::function<QString(const QString&)> eligeCarpeta;

    TextField* txtUsuCodigo = nullptr;
    TextField* txtUsuNombre = nullptr;
    QComboBox* optUsuTipUsu = nullptr;
    QLineEdit* txtUsuPass = nullptr;
    CampoRuta* txtUsuSIGPAC = nullptr;
    CampoRuta* txtUsuDirPAn = nullptr;
    CampoRuta* txtUsuDirPSU = nullptr;
    CampoRuta* txtUsuDirEnv = nullptr;
    CampoRuta* txtUsuDirDer = nullptr;
    CampoRuta* txtUsuDirIdg = nullptr;
    CampoRuta* txtSolDirAzu = nullptr;
    QCheckBox* chkUsuNumInt = nullptr;
    QRadioButton* optModoWindows = nullptr;
    QRadioButton* optModoMsDos = nullptr;

protected:
    void CargaDatos() override;
    void NuevoRegistro() override;
    bool PuedeInsertar() override;
    bool Guardar() override;
    bool Borrar(const QString& codigo) override;
    void Imprimir() override;
    QWidget* campoCodigo() const override;
    // Meaningful only after Guardar has returned true.
    QString codigoGuardado() const override { return guardado_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* creaCampos();
    void eligeRuta(CampoRuta* campo);
    bool compruebaCodigo();
    bool compruebaTipo();

    tSesion& sesion_;
    // Points at the caller's sink or at informesPropios_; it never owns.
    ReportSink* informes_ = nullptr;
    std::unique_ptr<ReportSink> informesPropios_;
    // Code of the loaded row, empty for a new record.
    QString codigoLeido_;
    QVariant sello_;
    QString guardado_;
    // Finds the caption of a box, so both can be hidden together.
    QHash<QWidget*, QWidget*> etiquetas_;
};
