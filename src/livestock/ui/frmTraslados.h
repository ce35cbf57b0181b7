#pragma once

#include "livestock/ui/ventana_comunicacion.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

// The applicant's transfer notices: the aid lines, animals, date, causes and destination province, the receiving
// holdings and the ear tags moved; a new notice takes its number on its first save.
class frmTraslados : public VentanaComunicacion {
    Q_OBJECT
public:
    frmTraslados(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QCheckBox* chkTraPriVNo = nullptr;
    QCheckBox* chkTraPagVNO = nullptr;
    QLineEdit* txtTraNumAni = nullptr;
    QLineEdit* txtTraFecha = nullptr;
    QCheckBox* chkTraTrashu = nullptr;
    QCheckBox* chkTraOtras = nullptr;
    DataGrid* jgrExpTraslados = nullptr;
    DataGrid* jgrCroTraslados = nullptr;

protected:
    QList<int> numeros(Error& e) override;
    void rellena(int numero) override;
    Ganaderia::GuardadoComunicacion escribe() override;
    Error borra(int numero) override;
    std::unique_ptr<rptComunicacion> formulario() override;
};
