#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

#include "incidences/respuestas_agencia.h"

class CampoRuta;
class DataGrid;
class Prompter;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class ReportSink;
class cClaseDatosADO;

// The frame of the two windows that import the agency's answer files: the source field and its file dialog, the
// pre-load into a list shown by the grid, selection, search and row tools, and the import of the selected rows,
// which closes the window once the user confirmed it. The file of file numbers adds the criteria frame.
class frmImportarRespuesta : public QDialog {
    Q_OBJECT
public:
    ~frmImportarRespuesta() override;

    // What the window shows modally; tests answer them here.
    std::function<QString(const QString& titulo, const QString& filtro, const QString& inicio)> eligeFichero;
    std::function<QString(const QString& origen)> busca;  // the CIF/NIF chosen, empty for none
    std::function<int(const QString& solicitante, const QList<int>& candidatos)> eligeDestino;

    // ---- Procedures
    void PreCargar();
    void Importar();
    void AplicarCriterio();
    void MostrarTodas();
    void MuestraCriterio();
    void tlbImportar_ToolClick(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    const Incidencias::ListaRespuesta& lista() const { return lista_; }
    // The rows the grid shows (the filtered copy).
    const Incidencias::ListaRespuesta& vista() const { return vista_; }

    // ---- Controls
    QMenuBar* mnuImportar = nullptr;
    QToolBar* tlbImportar = nullptr;
    CampoRuta* txtOrigen = nullptr;
    QRadioButton* optOrigen0 = nullptr;  // "Disquete"
    QRadioButton* optOrigen1 = nullptr;  // "Telemática"
    QGroupBox* vseCriterio = nullptr;
    QCheckBox* chkPAC = nullptr;
    QCheckBox* chkAMB = nullptr;
    QCheckBox* chkRPU = nullptr;
    QCheckBox* chkSuperficie = nullptr;
    QCheckBox* chkGanaderia = nullptr;
    QCheckBox* chkIC = nullptr;
    QPushButton* cmdAplicarCriterio = nullptr;
    QPushButton* cmdTodos = nullptr;
    QLabel* lblCriterio = nullptr;
    DataGrid* grid = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbImportar = nullptr;

protected:
    // Without a prompter or a report sink the window uses its own dialogs and the preview.
    frmImportarRespuesta(Incidencias::Respuesta tipo, cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                         QWidget* parent);
    void reject() override;

private:
    void creaHerramientas();
    void creaCuerpo(QWidget* cuerpo);
    void cargaGrid(const std::optional<Incidencias::Criterios>& criterios);
    Incidencias::Criterios criterios() const;
    void eligeOrigen();
    void buscar();
    void habilitaHerramientas();

    Incidencias::Respuesta tipo_;
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<ReportSink> sinkPropio_;
    Prompter* prompter_ = nullptr;
    ReportSink* sink_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Incidencias::ListaRespuesta lista_;
    Incidencias::ListaRespuesta vista_;
    QString ruta_;  // of the last pre-load
    bool importando_ = false;
};
