#pragma once

#include <QHash>
#include <QList>
#include <utility>

#include "schemes/icr.h"
#include "schemes/ui/ventana_complementaria.h"

class DecimalField;
class QGroupBox;
class QToolButton;
class TextField;

// "Ayudas ZMZD": the natural-handicap allowance form of an application: the kind of farm with its tenure and
// cooperatives, the residence address, two declarations and the documents handed in.
class frmICR : public VentanaComplementaria {
    Q_OBJECT
public:
    frmICR(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QGroupBox* vsExplotacion = nullptr;
    QCheckBox* chkICRExpInd = nullptr;
    QCheckBox* chkICRExpPri = nullptr;
    QGroupBox* vsRegimen = nullptr;
    QCheckBox* chkICRRegPro = nullptr;
    QCheckBox* chkICRRegArr = nullptr;
    QCheckBox* chkICRRegOtr = nullptr;
    TextField* txtICRDesReg = nullptr;
    QCheckBox* chkICRExpCoo = nullptr;
    TextField* txtICRRazCoo = nullptr;
    TextField* txtICRCifCoo = nullptr;
    DecimalField* txtICRCuoCoo = nullptr;
    QCheckBox* chkICRExpSat = nullptr;
    TextField* txtICRRazSat = nullptr;
    TextField* txtICRCifSat = nullptr;
    DecimalField* txtICRCuoSat = nullptr;
    QGroupBox* vsDomici = nullptr;
    TextField* txtICRDomici = nullptr;
    TextField* txtICRCodPrv = nullptr;
    QToolButton* cmdBuscaPrv = nullptr;
    QLabel* lblPrvNombre = nullptr;
    TextField* txtICRCodMun = nullptr;
    QToolButton* cmdBuscaMun = nullptr;
    QLabel* lblMunNombre = nullptr;
    QGroupBox* fraOtros = nullptr;
    QCheckBox* chkICRJovAgr = nullptr;
    QCheckBox* chkICRCamAnt = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkICRCeInem = nullptr;
    QCheckBox* chkICRCerSAT = nullptr;
    QCheckBox* chkICRCerSAT2 = nullptr;
    QCheckBox* chkICRCerRet = nullptr;
    QCheckBox* chkICRCerRet2 = nullptr;
    QCheckBox* chkICRCerCon = nullptr;
    QCheckBox* chkICROtros = nullptr;
    TextField* txtICRDesdoc = nullptr;

    // The look-up of the province or the municipality (its button or F4).
    void abreLookUp(QLineEdit* campo);

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    ToolStates herramientasDatos() const override;
    QWidget* primerControl() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every box unchecked with its dependent boxes emptied and locked, every text empty, and the applicant's address
    // proposed.
    void limpia(Error& error);
    // The stored row into the controls.
    void muestra();
    // The controls into a row to save.
    Complementarias::FilaSolicitud recoge() const;
    // Dependent boxes.
    void aplicaIndividual();
    void aplicaTenenciaOtros();
    void aplicaCooperativa();
    void aplicaSAT();
    void aplicaOtrosDocumentos();
    bool compruebaCodigo(QLineEdit* campo);

    QList<std::pair<QCheckBox*, QString>> casillas_;  // box -> field
    QList<std::pair<QLineEdit*, QString>> textos_;    // text -> field
    QHash<QString, QWidget*> controles_;              // field -> control
    Complementarias::FilaSolicitud guardados_;
};
