#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

#include "remittance/marco_remesa.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/ventana_lista.h"

class CampoRuta;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// What the remittance windows share: their tools, the grid of rows to send, the target's controls and rules, the
// telematic web page, the search, the notes of an applicant and the run with the window's bar and hourglass.
class VentanaRemesa : public VentanaLista {
    Q_OBJECT
public:
    // Without a prompter or a printer the window uses its own dialogs.
    VentanaRemesa(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, PrinterChoice* impresora,
                  QWidget* parent);
    ~VentanaRemesa() override;

    // What the window shows modally besides the search and the notes, and the media probe; tests answer them here.
    std::function<void(const QList<Remesar::IncidenciaRemesa>&)> muestraIncidencias;
    std::function<QString(const QString& titulo)> eligeCarpeta;
    std::function<bool(const QUrl&)> abreWeb;  // the desktop's browser
    const FuncionesDisco::SondaSoporte* sonda = nullptr;
    QString carpetaDatos;  // working folders and list file; the user's data folder when empty

    // The agency's telematic web page: without an address, a message when asked for from its button and nothing
    // after a run; a browser that cannot be started gives the page's address to type.
    void AbreWebTelematica(bool trasRemesa);
    void Navegar(const QString& id);
    // What opening the window does (done when it is first shown).
    virtual void Carga() = 0;
    // The selection checked as after a click or a key in the grid.
    virtual void CompruebaSeleccion() = 0;
    // The run over the selected rows.
    virtual void ProcesoRemesar() = 0;
    const QList<Remesar::IncidenciaRemesa>& incidencias() const { return incidencias_; }

    // ---- Controls
    QMenuBar* mnuRemesar = nullptr;
    QToolBar* tlbRemesar = nullptr;
    DataGrid* jgrRemesar = nullptr;
    QGroupBox* fraDestino = nullptr;
    QRadioButton* optFichero = nullptr;
    QRadioButton* optInternet = nullptr;
    CampoRuta* txtDestino = nullptr;
    QCheckBox* chkFormatear = nullptr;
    QToolButton* sspIxenWEB = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbRemesar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The frame: menu, toolbar (remit, incidences and notes disabled), the body that cuerpo fills, help line and
    // status bar.
    void monta(const QString& nombre, const QString& titulo, const QSize& tamano,
               const std::function<void(QWidget* cuerpo, QVBoxLayout* capas)>& cuerpo);
    // The tools both windows share: back and exit close, remit runs (and opens the telematic web page after a
    // telematic run), incidences shows the run's, the row tools move the row. Each window handles its refresh,
    // search and notes before calling this.
    virtual void tlbRemesar_ToolClick(const QString& id);
    // What opening the window does first: the user in the status bar, the fixed remittance folder, what runs stopped
    // before their end left at the targets put right, the province names.
    void preparaCarga();
    // What runs stopped before their end left at the targets (the destination shown among them) put right; an
    // error reported under the window's name and procedimiento.
    void recuperaCopias(const QString& procedimiento);
    // The grid of rows to send, several selectable, its selection checked after each click and key; the rows'
    // CIF/NIF in the column columnaCif.
    void creaGrid(QWidget* padre, QVBoxLayout* capas, const QList<GridColumn>& columnas, int columnaCif);
    // The target frame ("Ficheros" with its destination and "Formatear", "Telemática" with the web button) and
    // the progress bar.
    void creaDestino(QWidget* padre, QVBoxLayout* capas);
    // The fixed folder of the setting, when there is one: the destination cannot change.
    void fijaRuta(const QString& ruta);
    // Leaving the destination: one trailing separator dropped; "Formatear" never applies (disks are not formatted
    // here).
    void validaDestino();
    Remesar::OpcionesDestino opcionesDestino() const;
    // Remit when rows are selected and a target is chosen; notes with one row.
    void habilitaHerramientas();
    // The selection checked by regla (given the rows in the order selected, the current one last, and the
    // current row; giving the rows that stay), incidences then disabled; the tools follow and the grid takes the
    // focus.
    void compruebaSeleccion(const std::function<QList<int>(const QList<int>& seleccion, int actual)>& regla);
    // The run, with the progress bar shown meanwhile and the hourglass while it works.
    void ejecuta(const std::function<void(Remesar::ServiciosRemesa&)>& corre);

    tSesion& sesion_;
    QList<Remesar::IncidenciaRemesa> incidencias_;
    QHash<QString, QString> provincias_;  // names by code

private:
    void habilitaFormatear();
    void cambiaDestino();

    bool rutaFija_ = false;
    bool comprobando_ = false;
    bool cargada_ = false;
};
