#pragma once

#include "printing/forms/formulario_oficial.h"
#include "printing/paginacion.h"

namespace Impresion {

// Form DER, "DERECHOS DE PAGO ÚNICO": the applicant's options for the payment of his entitlements (A.1, A.2) and
// the justification of the special ones (B.1, B.2, B.3), one box each.
class rptDerechos : public FormularioOficial {
public:
    explicit rptDerechos(cClaseDatosADO& datos);

    struct Opcion {
        const char* codigo;  // "A.1" ...
        const char* control;
        const char* columna;  // of D00SOL
        const char* texto;
    };
    static const std::vector<Opcion>& Opciones();

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea DER]"); }
    bool escribeSolicitud() const override { return false; }
    QString campoPaginas() const override { return QStringLiteral("FIMPNDER"); }
    Error rellena() override;
};

// Form DERDE, "IDENTIFICACIÓN DE DERECHOS DE PAGO ÚNICO": the entitlements one by one in two columns, 32 lines and
// 64 entitlements to a sheet.
class rptDERDE : public FormularioOficial {
public:
    explicit rptDERDE(cClaseDatosADO& datos);

    // Only the special entitlements justified with area (the applicant's option B.3), else all.
    bool LetDerB3 = false;

    void asigna(const PropiedadesFormulario& p) override;

    static constexpr int kLineas = kDerechosHoja / 2;
    // The type's letter: 1 "R", 2 "N", 3 "E", any other nothing.
    static QString LetraTipo(const QVariant& tipo);

protected:
    QString consulta() const override;
    QString campoPaginas() const override { return QStringLiteral("FIMPNDERDE"); }
    void inicio() override { lineas_ = 0; }
    Error rellena() override;

private:
    void columna(int lado, int fila);
    int lineas_ = 0;
};

}  // namespace Impresion
