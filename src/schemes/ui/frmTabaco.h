#pragma once

#include "schemes/tabaco.h"
#include "schemes/ui/ventana_lineas.h"

class IntegerField;
class QButtonGroup;
class QGroupBox;
class QRadioButton;
class TextField;

// "Datos del Tabaco": how the applicant sells tobacco (member of a recognised producers' group or individual
// producer), the group's identification and up to three registered cultivation contracts.
class frmTabaco : public VentanaLineas {
    Q_OBJECT
public:
    frmTabaco(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QGroupBox* fraOtrosDatos = nullptr;
    QRadioButton* optEntaso1 = nullptr;  // collective contract of a recognised group
    QRadioButton* optEntaso2 = nullptr;  // individual producer
    QGroupBox* fraAgrupacion = nullptr;
    IntegerField* txtNumapa = nullptr;
    TextField* txtRazsoc = nullptr;
    TextField* txtDe1CifApa = nullptr;
    DataGrid* jgrContratos = nullptr;

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;

private:
    // An option chosen: the group data start empty, editable with option 1 only.
    void eligeEntidad(int entidad, bool foco);
    int entidad() const;

    QButtonGroup* grupoEntidad_ = nullptr;
    Complementarias::DatosTabaco guardados_;
    Complementarias::Codigos comunidades_;
    Complementarias::Codigos variedades_;
};
