#pragma once

#include <QList>
#include <utility>

#include "schemes/control_administrativo.h"
#include "schemes/ui/ventana_complementaria.h"

class DateField;
class PrinterChoice;
class QGroupBox;
class QPushButton;
class QStatusBar;

// "Control Administrativo IC": the office's administrative checklist of a closed application with the
// natural-handicap allowance form: filled in, saved, deleted and printed (rptAdi).
class frmControlAdmIC : public VentanaComplementaria {
    Q_OBJECT
public:
    frmControlAdmIC(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetSolicitante;  // the applicant's name
    // Set by frmSinParo when it put months into the checklist.
    bool letCambio = false;
    // The printer of the printing; none: the print dialog's choice.
    PrinterChoice* impresora = nullptr;

    QGroupBox* vsCabecera = nullptr;
    QLineEdit* txtSolNombre = nullptr;
    QLineEdit* txtICRDomici = nullptr;
    QLineEdit* txtSolCuenta = nullptr;
    QCheckBox* chkAlegac = nullptr;
    QCheckBox* chkImpFir = nullptr;
    QGroupBox* vstTitulares = nullptr;
    QCheckBox* chkLiscom = nullptr;
    QCheckBox* chkCerBan = nullptr;
    QCheckBox* chkCuenOk = nullptr;
    QCheckBox* chkTitCok = nullptr;
    QGroupBox* vsElastic1 = nullptr;
    QCheckBox* chkFotDni = nullptr;
    QCheckBox* chkDniOk = nullptr;
    QCheckBox* chkTituOk = nullptr;
    QCheckBox* chkFirmOk = nullptr;
    QCheckBox* chkDocRep = nullptr;
    QCheckBox* chkfRepOK = nullptr;
    QCheckBox* chkFecNac = nullptr;
    DateField* txtAdiFeCadu = nullptr;
    DateField* txtFeReno = nullptr;
    QGroupBox* vsElastic2 = nullptr;
    QCheckBox* chkDomDni = nullptr;
    QCheckBox* chkCerEmp = nullptr;
    QCheckBox* chkMunICR = nullptr;
    DateField* txtExpEmp = nullptr;
    QGroupBox* vsElastic3 = nullptr;
    QCheckBox* chkCerINEM = nullptr;
    DateField* txtExINEM = nullptr;
    QCheckBox* chkPerDes = nullptr;
    QPushButton* cmdPeriodo = nullptr;
    QStatusBar* stbBarraEstado = nullptr;

    // The period's dialog, shown modally; the checklist is modified when it passed months.
    void Periodo();

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;
    ToolStates herramientasCambios() const override;
    // The administrative check is kept on a closed application too.
    bool escribeEnSolicitud() const override { return false; }
    QWidget* primerControl() const override;

private:
    // The checklist's row as the window holds it into the controls.
    void muestra();
    void aplicaRepresentacion();
    void aplicaDomicilio();
    void aplicaEmpadronamiento();
    void aplicaZul();
    void aplicaPeriodo();
    void imprime();

    QList<std::pair<QCheckBox*, QString>> casillas_;  // box -> field
    QList<std::pair<DateField*, QString>> fechas_;    // date -> field
    // The checklist as stored, and its row as the window holds it: what frmSinParo puts there is saved with it.
    Complementarias::FilaSolicitud guardados_;
    Complementarias::FilaSolicitud fila_;
};
