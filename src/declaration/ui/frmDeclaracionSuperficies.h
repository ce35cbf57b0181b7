#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>

#include "declaration/lectura_declaracion.h"
#include "declaration/rejilla_recintos.h"

class DataGrid;
class Prompter;
class ProgressSink;
class QAction;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class RowEditor;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Declaración de superficies": the parcels of one application, one per row, and the applicant's enclosures each
// parcel sows. Only the current parcel is edited; saving writes it with its enclosure lines.
class frmDeclaracionSuperficies : public QDialog {
    Q_OBJECT
public:
    explicit frmDeclaracionSuperficies(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);
    ~frmDeclaracionSuperficies() override;

    // The window stays loaded between applications; the entry point hands it the caller's services each time.
    static frmDeclaracionSuperficies* Ventana(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;
    cClaseDatosDAO* SetoSIGPAC = nullptr;
    bool LetRenumerar = false;
    ProgressSink* progreso = nullptr;  // the renumbering on closing

    // Prepares the window for the application and shows it modally; returns when it is closed.
    void ConfiguraFormulario();
    // The preparation alone (ConfiguraFormulario without showing).
    void Prepara();
    // A tool by its identifier.
    void pulsaHerramienta(const QString& id);

    Declaracion::RejillaParcelas& parcelas() { return *parcelas_; }
    Declaracion::RejillaRecintos& recintos() { return *recintos_; }
    bool cambios() const { return cambios_; }
    bool insertando() const { return parcelas_->insertando; }
    bool guardadoDesdeApertura() const { return guardado_; }
    QAction* herramienta(const QString& id) const { return tools_.value(id); }
    // The enclosures of the current parcel again (or all of them, keeping the typed areas).
    void CargaRecintos(bool conservar, bool ocultarCompletas, int fila = -1);

    QToolBar* tlbDeclaracionSuperficies = nullptr;
    QToolBar* tlbCalculos = nullptr;  // the second row: summaries, calculators, plan, notes
    QLabel* lblSolicitante = nullptr;
    DataGrid* jgrPAC = nullptr;
    DataGrid* jgrPC = nullptr;
    QGroupBox* vseCDROM = nullptr;
    QTabWidget* tabSigpac = nullptr;
    QHash<QString, QLabel*> camposSigpac;  // by field name: txtSigSupTot, fpdSIGSupEle, lblCodUso ...
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbDeclaracionSuperficies = nullptr;
    QLabel* lblSigpac = nullptr;  // status bar part 3

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construye();
    void EstadoBotones(int modo);
    void MarcaCambio();
    void CambiaFila(int fila);
    void GuardaCopiaFila();
    void RestauraFila();
    bool Descartar();
    void QuitaNueva();
    void lineaNueva(bool si);
    void Insertar();
    void Deshacer();
    void Borrar();
    bool Guardar();
    void Salir();
    void CargaParcelas(int filaActual);
    // The parcel grid filled from the database, and what the saves check against read with it.
    [[nodiscard]] Error LeeParcelas(const Declaracion::SolicitudRejilla& s);
    void Renumera();
    void CargaJgrCDROM();
    void LimpiaSigpac();
    void MuestraNumero(bool agricolas);
    void abreEntrada(const QString& nombre, const QVariantMap& propiedades, ProgressSink* barra = nullptr);
    int filaParcela() const;
    QVariant celda(const QString& clave) const;

    cClaseDatosADO& datos_;
    Prompter* prompter_;
    RowEditor* editorPAC_ = nullptr;
    RowEditor* editorPC_ = nullptr;
    std::unique_ptr<Declaracion::RejillaParcelas> parcelas_;
    std::unique_ptr<Declaracion::RejillaRecintos> recintos_;
    Declaracion::LecturaDeclaracion leida_;  // the parcels as the grid was filled with them
    QHash<QString, QAction*> tools_;
    bool cambios_ = false;
    bool guardado_ = false;
    bool cargando_ = false;
    bool moviendo_ = false;     // the cursor is being put back: no question
    bool noDescartar_ = false;  // the user kept his changes when leaving the row
    int fila_ = -1;             // the parcel row the window is on
    QVariantList copiaFila_;
};
