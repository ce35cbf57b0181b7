#pragma once

#include <QDialog>

#include <vector>

#include "livestock/recintos_pgr.h"
#include "livestock/ui/herramientas_ganaderas.h"

class Prompter;
class QComboBox;
class QLabel;
class QTableWidget;
class cClaseDatosADO;

// The enclosure lines of the declaration that each livestock holding uses ("PGR Reverso"): per holding, the lines of
// the pasture aid lines, marked and with their area, saved for that holding.
class frmRecintosPGR3 : public QDialog {
    Q_OBJECT
public:
    frmRecintosPGR3(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    int LetSolicitud = 0;

    void Carga();
    // The rows of the holding selected in the list.
    void CargaFilas();
    bool Guardar();
    void MarcaSeleccionados(bool marcar);
    QString explotacion() const;
    bool modificado() const { return modificado_; }

    QComboBox* cboGanCodExp = nullptr;
    QTableWidget* jgrREC = nullptr;
    QLabel* lblSolicitante = nullptr;
    QLabel* lblMensajes = nullptr;
    HerramientasGanaderas tlbRecintosPGR;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ponModificado(bool on);
    std::vector<Ganaderia::RecintoPGR> filas() const;
    void herramienta(const QString& id);
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    std::vector<Ganaderia::RecintoPGR> filas_;
    bool cargando_ = false;
    bool modificado_ = false;
    bool cerrada_ = false;  // the application is closed: no tool that writes is offered
};
