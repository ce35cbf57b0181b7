#pragma once

#include <QPair>
#include <QVector>

#include "shell/report/report.h"

class cClaseDatosADO;

// The official form of a livestock notice: the applicant's block on every page, the notice's ear tags four to a
// line (identifier and class, "V" suckler cow or "N" heifer), and a closing block with the place and date line.
class rptComunicacion : public Report {
public:
    QString LetCifNif;
    QString LetSolicitante;
    int LetComunicacion = 0;

    static constexpr int kCrotalesPorLinea = 4;

protected:
    rptComunicacion(const QString& nombre, const QString& formulario, cClaseDatosADO& datos);

    // Fills the applicant's block from the row of the notice's query (empty when there is none) and loads the ear
    // tags (identifier, class) of the notice.
    void rellenaSolicitante(const ReportRows& cabecera);
    void cargaCrotales(const ReportRows& lineas, const QString& columnaCrotal, const QString& columnaClase);
    // The place and date line of the closing block, with the applicant's municipality.
    void rellenaPie(const QString& municipio);
    // The first free height of the page header below the applicant's block.
    static constexpr double kFinSolicitante = 3000;
    // Adds the headings of the ear-tag lines at the given height of the page header.
    void cabeceraCrotales(double y);
    // Adds the place and date line to the report footer at the given height.
    void lineaLugarFecha(double y);
    // A boxed "X" of a cause or aid and its caption.
    void casilla(ReportSection& s, const QString& nombre, double x, double y, const QString& texto);

    Line formatDetail(const ReportRow& row) override;

    cClaseDatosADO& datos_;
    QDate hoy_ = QDate::currentDate();

private:
    QVector<QPair<QString, QString>> crotales_;
    int siguiente_ = 0;
};
