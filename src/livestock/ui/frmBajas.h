#pragma once

#include "livestock/ui/ventana_comunicacion.h"

class QCheckBox;
class QLineEdit;
class QTextEdit;

// The applicant's deregistration notices: the number typed when a notice is created, the animals, date, causes,
// documentation and destination province, and the ear tags marked (each in one notice only).
class frmBajas : public VentanaComunicacion {
    Q_OBJECT
public:
    frmBajas(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* txtBajNumCom = nullptr;
    QLineEdit* txtBajBovBaj = nullptr;
    QLineEdit* txtBajFecBaj = nullptr;
    QCheckBox* chkBajNatBaj = nullptr;
    QCheckBox* chkBajEpizoo = nullptr;
    QCheckBox* chkBajCatast = nullptr;
    QTextEdit* txtBajDocAdj = nullptr;
    DataGrid* jgrCroBajas = nullptr;

protected:
    QList<int> numeros(Error& e) override;
    void rellena(int numero) override;
    Ganaderia::GuardadoComunicacion escribe() override;
    Error borra(int numero) override;
    std::unique_ptr<rptComunicacion> formulario() override;
};
