#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

#include "import/origen_base_datos.h"
#include "shell/ui/herramientas.h"

class CampoRuta;
class DataGrid;
class Prompter;
class QAction;
class QGroupBox;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;
class cClaseDatosDAO;

namespace ImportarVentanas {

// The toolbar of an import window: the row tools and the window's own, the groups shown with their captions, and
// the keys that reach them (the toolbar takes no focus): F5 the tool that reads the source, Ctrl+I the import,
// Ctrl+B the search.
QHash<QString, QAction*> creaHerramientas(QDialog* ventana, std::span<const Toolbar::Herramienta> propias,
                                          const std::function<void(const QString&)>& pulsada, QToolBar*& barra,
                                          std::initializer_list<std::initializer_list<const char*>> grupos,
                                          const char* recarga);

// The grid of the workstations ("[Mantenimiento de importar por puesto]"): name, status and folder, keyed "PUESTO",
// "Correcto" and "RUTA".
DataGrid* creaGridPuestos(QWidget* ventana, Prompter* prompter, QAbstractItemView::SelectionMode seleccion);

}  // namespace ImportarVentanas

// What the windows that import from a copy of the database or a backup share: the source (its options, path box and
// browse dialogs), the backup's database extracted under its own name and removed on closing, the pre-load kept in
// memory, the import of the chosen rows by the engine and the applicant search.
class VentanaOrigenBD : public QDialog {
public:
    ~VentanaOrigenBD() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void PrecargarOrigen();
    void CierraOrigen();
    // Whether an import ran: the applicant register reads its list again.
    bool Importado() const { return importado_; }

    // The file dialog (title, filter, start) and the search window; replaced by tests.
    std::function<QString(const QString& titulo, const QString& filtro, const QString& inicio)> eligeFichero;
    std::function<void(const QString& origen)> busca;

    QRadioButton* optBaseDatos = nullptr;
    QRadioButton* optCopia = nullptr;
    CampoRuta* txtOrigen = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QToolBar* tlbImportar = nullptr;
    QStatusBar* stbImportar = nullptr;

protected:
    VentanaOrigenBD(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent);
    void reject() override;

    // The source group; filtroBD is the database dialog's filter.
    QGroupBox* creaOrigen(const QString& filtroBD);
    // After the window is built: the tools' first states and the source's signals.
    void conecta(DataGrid* grid);

    // The window's pre-load of the open source and its showing of the rows.
    virtual QList<Importar::FilaPrecarga> leePrecarga(ProgressSink& barra, Error& error) = 0;
    virtual void muestra() = 0;
    virtual void origenCambiado() {}
    virtual void despuesDePrecargar() {}
    // A source of the window's own, pre-loaded from the path: true when it took the pre-load.
    virtual bool precargaPropia(const QString& /*ruta*/) { return false; }
    // The browse dialog of the chosen source; the path goes into txtOrigen.
    virtual void buscaFichero();

    // The positions in filas_ of the chosen grid rows, in the grid's order, once the question of n rows was
    // answered OK; none when nothing is chosen or the user cancels.
    QList<int> eligeFilas(DataGrid* grid, const std::function<QString(int n)>& pregunta);

    // The engine over the chosen grid rows (posiciones_ map them into filas_), after the question of n rows.
    void importaSeleccion(DataGrid* grid, const std::function<QString(int n)>& pregunta,
                          Importar::TipoImportacionBD tipo);
    void buscaSolicitante(DataGrid* grid);
    // The tools every import window answers alike: closing, pre-loading, the search and the row moves on the grid.
    void herramientaOrigen(const QString& id, DataGrid* grid);
    // A run of the window's own over n chosen rows: the busy pointer, the bar shown from 0 to n, the pre-load and
    // import tools disabled meanwhile.
    void ejecutaImportacion(int n, const std::function<void(ProgressSink& barra)>& run);
    void vaciaPrecarga();
    QString origenEscrito() const;

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    std::unique_ptr<cClaseDatosDAO> origen_;
    QList<Importar::FilaPrecarga> filas_;  // the pre-load
    bool precargado_ = false;
    QList<int> posiciones_;  // of the grid's rows in filas_
    bool importado_ = false;
    // What a database without rows to list is told ("... en el fichero " + path), and what the import of the
    // chosen rows tells first (nothing when empty).
    QString sinFilas_ = QStringLiteral("No hay solicitudes en el fichero ");
    QString avisoImportar_;

private:
    // The source's pre-load; copia: the database extracted from a backup (Importar::AbreCopiaSeguridad).
    void PreCargarBaseDatos(const QString& ruta, bool copia = false);
    Error abreCopia(const QString& ruta, cClaseDatosDAO& origen);
    bool PrecargarCopiaSeguridad(const QString& archivo);
    QString filtroBD_;
    QString nombreVentana_;
};
