#pragma once

#include <QDate>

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

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
    int orden_ = 0;
};
