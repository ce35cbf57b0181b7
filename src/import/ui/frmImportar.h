#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "import/origen_base_datos.h"

class CampoRuta;
class DataGrid;
class Prompter;
class QAction;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Importar": applications, incidence sheets or both from another copy of the database or from a backup archive;
// the source is pre-loaded into the grid, the chosen rows imported by the database import engine.
class frmImportar : public QDialog {
    Q_OBJECT
public:
    explicit frmImportar(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportar() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void Herramienta(const QString& id);

    void PrecargarOrigen();
    void FiltraPrecarga();
    void ImportarSeleccion();
    void CierraOrigen();

    // Whether an import ran: the applicant register reads its list again.
    bool Importado() const { return importado_; }

    // The file dialog (title, filter, start) and the search window; replaced by tests.
    std::function<QString(const QString& titulo, const QString& filtro, const QString& inicio)> eligeFichero;
    std::function<void(const QString& origen)> busca;

    QRadioButton* optBaseDatos = nullptr;
    QRadioButton* optCopia = nullptr;
    CampoRuta* txtOrigen = nullptr;
    QRadioButton* optSolicitudes = nullptr;
    QRadioButton* optIncidencias = nullptr;
    QRadioButton* optAmbas = nullptr;
    DataGrid* jgrImportar = nullptr;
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
    void seleccionCambiada();
    void buscar();
    Importar::TipoImportacionBD tipo() const;
    void vacia();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    std::unique_ptr<cClaseDatosDAO> origen_;
    QList<Importar::FilaPrecarga> filas_;  // the pre-load
    bool precargado_ = false;
    QList<int> posiciones_;  // of the grid's rows in filas_
    bool importado_ = false;
};
