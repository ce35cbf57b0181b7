#pragma once

#include <QDate>

#include <span>

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The listing of a remittance of applications: one line per application in the order of its applicants' names,
// with its order number, name, CIF/NIF boxes, code and kind; the responsible person signs it.
class rptListadoRemesa : public ListingReport {
public:
    explicit rptListadoRemesa(cClaseDatosADO& datos);

    int LetRemesa = 0;
    bool LetDisco = true;
    bool LetModificacion = false;
    bool LetEspecial = false;
    QDate fecha;  // today when not set

    // "Listado de remesa" and what the run adds to it.
    static QString Titulo(bool modificacion, bool especial);
    // A box of the target, marked or not: "[   ] " + the text, "[ X ] " when marked.
    static QString Casilla(const QString& texto, bool marcada);
    // An applicant as the certificate and the listing name him: first surname, second surname and name.
    static QString Nombre(const QVariant& apellido1, const QVariant& apellido2, const QVariant& nombre);
    // The footer that signs a remittance listing: "Firma:", the place (left empty) and the date, "Fdo:" and the
    // responsible person, the page; and its values for that day.
    static void PieFirmado(ListingReport& listado);
    static void RellenaPieFirmado(ListingReport& listado, const QDate& fecha, const QString& responsable);
    // The heading of a remittance listing: two boxes under the titles (labels named casilla1 and casilla2), the
    // columns' headings below them, the CIF/NIF heading spanning its three boxes ("Cif1" to "Cif3").
    static void CabeceraConCasillas(ListingReport& listado, const QString& casilla1, const QString& casilla2,
                                    std::span<const ListingReport::Column> columnas);
    // A CIF/NIF's three parts in the section's fields "txt" + prefijo + "Cif1" to "Cif3".
    static void PonCifNif(ReportSection& seccion, const QString& prefijo, const QString& cif);

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
    int orden_ = 0;
};
