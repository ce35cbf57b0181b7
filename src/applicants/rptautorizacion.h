#pragma once

#include <QDate>

#include "shell/report/report.h"

// The applicant's signed authorisation to receive information by e-mail or text message: one page, all of it in
// the page header.
class rptAutorizacion : public Report {
public:
    rptAutorizacion();

    QString LetNombre;
    QString LetCifNif;
    QString LetEmail;
    QString LetMovil;
    // The date written under the text; today when not set.
    QDate fecha;

    // The letter's paragraph and its date line, as they are printed.
    static QString texto(const QString& nombre, const QString& cifNif, const QString& email, const QString& movil);
    static QString lineaFecha(const QDate& fecha);

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;
};
