#pragma once

#include "printing/forms/formulario_bloques.h"

namespace Impresion {

// Form VN, "PRIMA POR VACA NODRIZA": one page of the milk-sale statements and the enclosed documents; its head and
// date line print even without the application's row.
class rptVN : public FormularioOficial {
public:
    explicit rptVN(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea VN]"); }
    QString campoPaginas() const override { return {}; }
    SinFilas paginaSinFilas() const override { return SinFilas::Comunes; }
    Error rellena() override;
};

// Form LAC, "AYUDAS DESTINADAS AL SECTOR LÁCTEO": one page; its place is the applicant's municipality. Without
// the application's row only its fixed texts print.
class rptLAC : public FormularioOficial {
public:
    explicit rptLAC(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea LAC]"); }
    QString campoPaginas() const override { return {}; }
    SinFilas paginaSinFilas() const override { return SinFilas::TextosFijos; }
    void inicio() override;
    Error rellena() override;
};

// Form OVICAP, "AYUDAS DESTINADAS A PRODUCTORES DE OVINO Y CAPRINO": one page; the parameter [Impreso] is left at 2.
// Without the application's row only its fixed texts print.
class rptOVICAP : public FormularioOficial {
public:
    explicit rptOVICAP(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea OVCAL]"); }
    QString campoPaginas() const override { return {}; }
    SinFilas paginaSinFilas() const override { return SinFilas::TextosFijos; }
    void inicio() override;
    Error rellena() override;
};

// Form GAN-1698, the livestock agri-environment sub-measures: a block form of 8 sub-measure 2 breed lines and 8
// sub-measure 4 lines a sheet, with the transhumance mark; sheet i carries the i-th sub-measure 1 holding's code,
// so that it prints as many sheets as its count.
class rptGAN1698 : public FormularioBloques {
public:
    explicit rptGAN1698(cClaseDatosADO& datos);

    static constexpr int kLineas = 8;

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea GANA]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNGANA"); }
    void inicioBloques() override;
    Error rellena() override { return {}; }
    void rellenaCabeceraFormulario() override;
    void hojaCompleta() override { ++hojas_; }
    bool otraHoja() const override;

private:
    ListaBloques razas_, especies_;
    QStringList apicultura_;  // the sub-measure 1 holdings' codes
    int hojas_ = 0;           // sheets complete
};

}  // namespace Impresion
