#pragma once

#include <QList>

#include "schemes/organizacion_cascara.h"
#include "schemes/ui/ventana_complementaria.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class TextField;

// "Datos OP de Frutos Cáscara": the nut producer organisation the applicant belongs to, the authorisation to
// exchange its nut parcels' data with it, and how the pruning residues are used.
class frmOPCascara : public VentanaComplementaria {
    Q_OBJECT
public:
    frmOPCascara(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QGroupBox* fraOPFH = nullptr;
    QComboBox* cboEmpOpfh = nullptr;
    TextField* txtDe1CifOPC = nullptr;
    TextField* txtDe1NomOPC = nullptr;
    QCheckBox* chkDE1AUTOP = nullptr;
    QGroupBox* fraResiduos = nullptr;
    QCheckBox* chkFDE1DECAPR = nullptr;
    QCheckBox* chkFDE1DOCPOD = nullptr;
    TextField* txtDE1CIFCesionaria = nullptr;
    TextField* txtDe1NomCesionaria = nullptr;

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    ToolStates herramientasDatos() const override;
    QWidget* primerControl() const override;

private:
    // The organisation chosen in the list: its CIF and name, or the stored ones for the others.
    void eligeOrganizacion();
    // The receiving company is given only with documents of the transfer.
    void aplicaCesion();

    QList<Complementarias::Organizacion> organizaciones_;
    Complementarias::DatosCascara guardados_;
};
