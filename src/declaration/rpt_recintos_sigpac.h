#pragma once

#include <QList>
#include <QString>

#include "shell/db/sigpac.h"
#include "shell/report/report.h"

// "Recintos SIGPAC correspondientes a siguiente referencia de Catastro": the enclosures of one SIGPAC parcel,
// sixteen a page, with the parcel's reference as heading.
class rptRecintosSigOlei : public Report {
public:
    static constexpr int kRecintosPagina = 16;

    rptRecintosSigOlei(QList<Funciones::RecintoSigpac> recintos, const QString& provincia, const QString& municipio,
                       int poligono, qint64 parcela);

    bool LetOlivar = false;  // prints the word OLIVAR as the land use

    // Pages the list takes: the whole part of (rows - 1) / 16 + 1.
    static int Paginas(int recintos) { return recintos <= 0 ? 1 : (recintos - 1) / kRecintosPagina + 1; }

protected:
    void reportStart() override;
    void formatPageFooter() override;
    Line formatDetail(const ReportRow& row) override;
    void afterDetail() override;

private:
    QList<Funciones::RecintoSigpac> recintos_;
    QString cabecera_;
    int impresos_ = 0;
};
