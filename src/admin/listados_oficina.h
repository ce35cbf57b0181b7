#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The office's listings over all its applicants and applications, opened from the main window.

// The applications of at most 5 ha sent in each applicant's latest remittance (landscape).
class rptSolicitudes5ha : public ListingReport {
public:
    explicit rptSolicitudes5ha(cClaseDatosADO& datos);

protected:
    void reportStart() override;
    void formatPageFooter() override;

private:
    cClaseDatosADO& datos_;
};

// The area of each applicant's latest application per province, municipality and crop, with province totals.
class rptCultivosMunicipio : public ListingReport {
public:
    explicit rptCultivosMunicipio(cClaseDatosADO& datos);

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    cClaseDatosADO& datos_;
    double totalProvincia_ = 0;
};

// The estimated amounts per bank branch, with the totals of each bank.
class rptResumenImportesOficina : public ListingReport {
public:
    explicit rptResumenImportesOficina(cClaseDatosADO& datos);

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    cClaseDatosADO& datos_;
    double totales_[7] = {};  // applicants, then the six amounts in the line's order
};

// The applications pending remittance of one kind, grouped per applicant: "1" closed and not sent, "2" sent
// incomplete in a special remittance, "3" those of "2" still waiting for the complementary remittance.
class rptPendientes : public ListingReport {
public:
    explicit rptPendientes(cClaseDatosADO& datos);

    QString LetTipo = QStringLiteral("1");

    // The closing date as the listing prints it: "m/d/yyyy h:mm AM/PM", empty when there is none.
    static QString FechaCierre(const QVariant& fecha);

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    QString columnaCif() const;
    QString fechaCierre(const QVariant& fecha);
    cClaseDatosADO& datos_;
    int lineasSolicitante_ = 0;
    // The columns each line reads and the fields it fills, found once per run: a listing of thousands of
    // applicants would otherwise look every name up on every line.
    struct Lugares {
        int cif = -1, apellido1 = -1, apellido2 = -1, nombre = -1, fecha = -1;
        int marcas[5] = {-1, -1, -1, -1, -1};
    } columnas_;
    ReportControl* casillas_[5] = {};
    ReportControl* txtFecha_ = nullptr;
    ReportControl* txtCifNif_ = nullptr;
    ReportControl* txtNombre_ = nullptr;
    ReportControl* txtPendientes_ = nullptr;
    QHash<QString, QString> fechas_;  // closing dates already written, by their stored text
};
