#pragma once

#include "schemes/agrupaciones_api.h"
#include "schemes/ui/ventana_complementaria.h"

class QComboBox;
class QGroupBox;
class TextField;

// "Datos de la Agrupación de producción integrada": the integrated production groups of an application, one line
// per group and crop type; the list shows the stored lines, the fields above it edit one.
class frmDatosAPI : public VentanaComplementaria {
    Q_OBJECT
public:
    frmDatosAPI(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QComboBox* cboApi = nullptr;
    TextField* txtCifAPI = nullptr;
    TextField* txtRazonAPI = nullptr;
    QComboBox* cboTipoAPI = nullptr;
    DataGrid* jgrAPI = nullptr;
    // The line shown is not stored yet.
    bool lineaNueva() const { return nueva_; }

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    void nuevaLinea() override;
    void deshaz() override;
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;

private:
    // The list's current line read into the fields; none stored: the fields cleared for a new line.
    void cargaLinea();
    void limpiaLinea();
    // The group chosen in the list: a known one fills its CIF, name and type and locks them; the entry of a group
    // not in the list unlocks them (alCargar: a stored line keeps what it holds).
    void eligeAgrupacion(bool alCargar);

    QList<Complementarias::Agrupacion> agrupaciones_;
    Complementarias::LineaAPI linea_;
    bool nueva_ = true;
};
