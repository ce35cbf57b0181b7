#pragma once

#include "printing/forms/formulario_parcelas.h"
#include "printing/paginacion.h"

namespace Impresion {

// The afforestation forms: FOR-2080 (form 4) and FOR-1257 (form 5), ten enclosures a sheet, every field on every
// line, the totals of the enclosures' area and the afforested area on the last sheet. FOR-1257 also prints the
// afforestation type and the forest species.
class rptFOR2080 : public FormularioParcelas {
public:
    explicit rptFOR2080(cClaseDatosADO& datos);

    static constexpr int kLineas = LineasHojaParcelas(4);

protected:
    rptFOR2080(const QString& nombre, cClaseDatosADO& datos, int impreso, const QString& codigo, const QString& titulo,
               std::span<const Columna> columnas);
    QString campoPaginas() const override { return QStringLiteral("FIMPNFOR2080"); }
    Error rellena() override;
};

class rptFOR1257 : public rptFOR2080 {
public:
    explicit rptFOR1257(cClaseDatosADO& datos);

    // The type's letters of a type code: 100 "F", 200 "FF", 300 "R", 400 "RR", 500 "RF", 600 "AE", 700 "CR", any
    // other nothing.
    static QString LetrasTipo(const QVariant& codigo);
    // The species list split at "," and joined again with ", ".
    static QString Especies(const QString& lista);

protected:
    QString campoPaginas() const override { return QStringLiteral("FIMPNFOR1257"); }
    Error rellena() override;
};

}  // namespace Impresion
