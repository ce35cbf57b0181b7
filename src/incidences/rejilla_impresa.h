#pragma once

#include <QStringList>
#include <span>

#include "shell/report/report.h"

class Prompter;
class cClaseDatosADO;

// A ruled grid of a printed incidence sheet: the sheet's lines of one kind, read by the grid itself, the current
// data on the left and the proposed data on the right, padded with empty rows to the box's size. The grid writes
// its own query parameters before every query, so it never depends on what another operation wrote last.
class RejillaImpresa : public Report {
public:
    QString LetCifNif;
    int LetNumFic = 0;

    // Height of a row of one text line.
    static constexpr double kFila = 240;

protected:
    // A column of the grid: its caption, the caption over a run of columns (or nullptr), its detail control, width
    // in twips, alignment, and whether it is on the proposed side. A control named "lblAceptado" is the shaded box
    // reserved for the agency; a wrapped column lets its row grow.
    struct Columna {
        const char* titulo;
        const char* grupo;
        const char* control;
        double ancho;
        Align align;
        bool propuesta;
        bool ajusta = false;
    };

    // consulta: the named query of the lines; propuestas: that of a current line's proposals (empty: one row per
    // line); filasMinimas: the rows the grid shows at least. construye() lays the grid out: bandas puts the captions
    // "SITUACIÓN ACTUAL" and "PROPUESTA DE NUEVA SITUACIÓN" over the two sides; notas are the footnotes.
    RejillaImpresa(const QString& nombre, cClaseDatosADO& datos, Prompter* prompter, QString consulta,
                   QString propuestas, int filasMinimas);
    void construye(const QString& titulo, bool bandas, std::span<const Columna> columnas, const QStringList& notas);

    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;
    void reportEnd() override;

    // Fills a row: the current line, its proposal (invalid when it has none) and whether the current data is shown.
    virtual void rellena(const ReportRow& linea, const ReportRow& propuesta, bool actual) = 0;

    // Setting a detail field.
    void pon(const char* control, const QVariant& valor);
    void ponArea(const char* control, const QVariant& valor);
    void ponSinCero(const char* control, const QVariant& valor);
    void ponMarca(const char* control, const QVariant& valor);
    // The columns both sides of the parcel and nut grids share, from the columns of the side's prefix ("FFIA" or
    // "FFIP") into the controls "txt" + column: dry or irrigated, aid lines, province, municipality, polygon,
    // parcel and enclosure (empty when 0 if sinCero), and the two areas.
    void ponSituacion(const ReportRow& fila, const char* prefijo, bool sinCero);
    // The crop's name and, on a second line, the variety's name when there is one.
    static QString cultivo(const QVariant& nombre, const QVariant& codigoVariedad, const QVariant& variedad);

    cClaseDatosADO& datos_;
    Prompter* prompter_;

private:
    void informa(Error e, const QString& procedimiento);
    void leePropuestas(const ReportRow& linea);
    void estira();

    QString consulta_;
    QString consultaPropuestas_;
    int filasMinimas_;
    ReportRows lineas_;
    ReportRows propuestas_;
    int linea_ = 0;
    int propuesta_ = 0;
    int filas_ = 0;
    bool nueva_ = true;
};
