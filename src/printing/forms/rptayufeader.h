#pragma once

#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// The farm notebook's parcels page prints 23 lines a sheet, one per parcel and enclosure.
inline constexpr int kLineasCuadernoParcelas = 23;

// A page of the farm notebook: a landscape sheet with the holder's name and CIF/NIF at the top and the notebook's
// page number, its total and the version at the foot. Only the holder's data and the parcels read the database; the
// other pages are forms filled by hand.
class InformeCuaderno : public FormularioOficial {
public:
    // The notebook page this report's pages are numbered from, and the notebook's total pages.
    int LetiPag = 0;
    int LetiPagTot = 0;

    // Sets the inputs as the notebook's caller hands them ("LetiPag", "LetiPagTot", "LetCifNif",
    // "LetNombreSolicitante", "LetSolicitud").
    void asignaCuaderno(const QVariantMap& propiedades);

    static constexpr double kMargenIzquierdo = 500;
    static constexpr double kMargenSuperior = 125;

protected:
    InformeCuaderno(const QString& nombre, cClaseDatosADO& datos, Disposicion disposicion);

    QString consulta() const override { return {}; }
    QString campoPaginas() const override { return {}; }
    SinFilas paginaSinFilas() const override { return SinFilas::Comunes; }
    bool cabeceraSinFilas() const override { return true; }
    void inicio() override;
    void rellenaPieFormulario() override;
    Error rellena() override { return {}; }

    // The number printed on the sheet being closed, and the total beside it.
    virtual int numeroHoja() const { return LetiPag; }
    virtual int totalHojas() const { return LetiPagTot; }

    // A heading band across the page body; returns the y below it.
    double titulo(ReportSection& s, const QString& nombre, double y, const QString& texto);
    // Grows the page head by a band (and returns the y below it).
    double tituloCabecera(const QString& nombre, const QString& texto);
    // The body left between the head and the foot.
    double alturaCuerpo() const;
};

// Page 3: the declared parcels, one line per parcel and enclosure, 23 lines a sheet, numbered from LetiPag + 1.
class rptAyuFeader3 : public InformeCuaderno {
public:
    explicit rptAyuFeader3(cClaseDatosADO& datos);

    // The sub-measure codes the page prints; others are skipped.
    static const QStringList& CodigosSubmedida();
    // The first two codes of the list found in the two columns, in that order (empty when none).
    static std::pair<QString, QString> Submedidas(const QString& amb1, const QString& amb2);

protected:
    QString consulta() const override { return QStringLiteral("[SOLA con Recintos]"); }
    Error rellena() override;
    int numeroHoja() const override { return LetiPag + pageNumber(); }
};

// A page of ruled blank lines over several sheets, each sheet's lines given; its sheets are numbered from LetiPag
// (+ 1 when the first sheet follows the given page).
class HojasCuaderno : public InformeCuaderno {
public:
    HojasCuaderno(const QString& nombre, cClaseDatosADO& datos, const QString& texto, std::vector<int> lineasHoja,
                  int primeraHoja);

protected:
    bool quedanFilas() const override { return linea_ < total_; }
    void inicio() override;
    Error rellena() override;
    int numeroHoja() const override { return LetiPag + primeraHoja_ + pageNumber() - 1; }
    // Fits the lines to the body once the head and the foot are laid out.
    void ajustaLineas();

private:
    std::vector<int> lineasHoja_;
    int primeraHoja_;
    int total_ = 0;
    int linea_ = 0;
};

// The notebook page of that report name ("rptAyuFeader1" ... "rptAyuFeader9", "rptAyuFeader50", "51", "52");
// nullptr for another name.
std::unique_ptr<InformeCuaderno> CreaPaginaCuaderno(const QString& nombre, cClaseDatosADO& datos);

}  // namespace Impresion
