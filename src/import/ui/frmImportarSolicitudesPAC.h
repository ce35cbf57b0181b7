#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "import/criterios_precarga.h"

class CampoRuta;
class DataGrid;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Importar solicitudes": applications made elsewhere, from another copy of the database or a backup archive; the
// pre-load is narrowed by province and flags and the chosen applications are imported by the database import
// engine. Its remittance-file source comes with the remittance import.
class frmImportarSolicitudesPAC : public QDialog {
    Q_OBJECT
public:
    explicit frmImportarSolicitudesPAC(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarSolicitudesPAC() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void Herramienta(const QString& id);

    void PrecargarOrigen();
    void AplicarFiltro(const Importar::CriteriosPrecarga& criterios);
    // Imports the chosen rows (a member named Importar would hide the namespace).
    void ImportarSolicitudes();
    void CierraOrigen();
    bool Importado() const { return importado_; }

    std::function<QString(const QString& titulo, const QString& filtro, const QString& inicio)> eligeFichero;
    std::function<void(const QString& origen)> busca;

    QRadioButton* optBaseDatos = nullptr;
    QRadioButton* optCopia = nullptr;
    CampoRuta* txtOrigen = nullptr;
    QGroupBox* vseCriterio = nullptr;
    QComboBox* cbPrv = nullptr;
    QCheckBox* chkSuperficie = nullptr;
    QCheckBox* chkGanaderia = nullptr;
    QCheckBox* chkIC = nullptr;
    QCheckBox* chkPAC = nullptr;
    QCheckBox* chkAMB = nullptr;
    QCheckBox* chkCOMREM = nullptr;
    QPushButton* cmdAplicarCriterio = nullptr;
    QPushButton* cmdTodos = nullptr;
    QLabel* lblCriterio = nullptr;
    DataGrid* jgrImportarSolicitudesPac = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QToolBar* tlbImportar = nullptr;
    QStatusBar* stbImportar = nullptr;

protected:
    void reject() override;

private:
    void cambiaOrigen();
    void buscaFichero();
    void PreCargarBaseDatos(const QString& ruta);
    bool PrecargarCopiaSeguridad(const QString& archivo);
    void HabilitaCriterios(bool habilitar);
    void CargaProvincias();
    void MuestraCriterio(bool criterio);
    void marcaPulsada(QCheckBox* caja);
    void aplicarCriterio();
    void todos();
    void buscar();
    static int valorCaja(const QCheckBox* caja);
    void vacia();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    std::unique_ptr<cClaseDatosDAO> origen_;
    QList<Importar::FilaPrecarga> filas_;  // rsPrecarga
    bool precargado_ = false;
    QList<int> posiciones_;  // aDatosPrecarga: the rows shown, in filas_
    bool importado_ = false;
};
