#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <span>

#include "shell/report/report.h"

class cClaseDatosADO;

namespace Impresion {

// The page counts of an application's D00IMP row as the caller read it, by field name without regard to letter
// case. Forms take their page total from here, never from a row buffer another report may have replaced.
class PaginasImpresos {
public:
    void set(const QString& campo, int paginas) { n_.insert(campo.toUpper(), paginas); }
    int operator[](const QString& campo) const { return n_.value(campo.toUpper()); }

private:
    QHash<QString, int> n_;
};

// What the print run hands every form of an application.
struct PropiedadesFormulario {
    QString cifNif;
    QString nombre;     // surnames and name as printed in the head
    QString solicitud;  // the application number as text
    QString municipio;  // the place of the date line
    bool borrador = true;
    QString cifNif1, cifNif2, cifNif3;  // the CIF/NIF's three boxes, the middle one letter-spaced
    QString numExp;                     // the agency's file number, "" when none
    QString dc;                         // the control code of a final run, "" in a draft
    int totImp = 0;                     // the application's total pages
    PaginasImpresos paginas;            // the D00IMP counts
    bool derB3 = false;                 // the applicant's option B.3 (FSOLPARSUP)
    bool modificacion = false;          // the application modifies an earlier one (FDE1MODIFI)
};

// The control-code box: five dashes in a draft, else the code with five digits; then "/" and the total pages.
QString TextoCajaControl(bool borrador, const QString& dc, int totalPaginas);

// What a form prints of the common parts; each may be left out.
struct PartesFormulario {
    bool cajaControl = true;
    bool numeroPagina = true;  // "Impreso" n "de" N of line forms
    bool borrador = true;      // the draft label, the addressee line in final runs
    bool fecha = true;         // the place and date line
};

// One official form of an application: an A4 sheet laid out from its boxes, filled from the form's named query.
// Line forms repeat their head and foot on every sheet around a fixed number of lines, the last sheet filled with
// blank lines and the totals on the last sheet only; one-page forms are a single page. The base holds the inputs
// every form takes, the head and applicant blocks, the control-code box, the draft label, the page numbers and the
// place and date line, each of which a form may leave out.
class FormularioOficial : public Report {
public:
    // The inputs every form takes, set by the caller before the form runs.
    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;
    QString LetMunicipio;
    bool LetBorrador = false;
    QString LetCifNif1;
    QString LetCifNif2;
    QString LetCifNif3;
    QString LetNumExp;
    QString LetDC;
    int LetTotImp = 0;
    // The D00IMP counts of the application (line forms print their page total from them).
    PaginasImpresos LetPaginas;

    // Sets the inputs as the print run gives them.
    virtual void asigna(const PropiedadesFormulario& p);

    // The application number as the forms use it (a 16-bit integer).
    int solicitud() const;

    // A column of a line form: its heading in the head and its framed field in the line.
    struct Columna {
        const char* control;  // the line's field
        const char* titulo;   // heading, UTF-8 ("\n" breaks it)
        double ancho;
        Align alineacion = Align::Center;
        const char* formato = "";
        const char* grupo = "";  // a band over the consecutive columns of the same group
    };

protected:
    // Block forms: a sheet is a fixed sequence of blocks, each a small report of its own (FormularioBloques).
    enum class Disposicion { UnaPagina, Lineas, Bloques };
    using Partes = PartesFormulario;

    FormularioOficial(const QString& nombre, cClaseDatosADO& datos, Disposicion disposicion,
                      Orientation orientacion = Orientation::Portrait, Partes partes = Partes());

    // The form's rows: a named query of the catalogue, run at the start after [CIFNIF] (and [Solicitud]) are
    // written; none for a form that reads its data otherwise (an empty name).
    virtual QString consulta() const = 0;
    virtual bool escribeSolicitud() const { return true; }
    // One-page forms: fills the page from the first row. Line forms: fills one line from the rows, from posicion_
    // on, and moves posicion_ past what it printed. An error goes to the error path with the form's name and
    // "Detail_format", and the form ends with what it printed.
    virtual Error rellena() = 0;
    // One-page forms: what prints when the query gave no row: nothing, the layout's fixed texts only, or the page
    // with its common parts filled.
    enum class SinFilas { Nada, TextosFijos, Comunes };
    virtual SinFilas paginaSinFilas() const { return SinFilas::Nada; }
    // One-page forms: one page for each row, the row at posicion_ (as a rule the first row's page only).
    virtual bool paginaPorFila() const { return false; }
    // Line forms: whether rows remain to be printed.
    virtual bool quedanFilas() const { return posicion_ < filas_.size(); }
    // Line forms: the totals of the last sheet's foot.
    virtual void rellenaTotales() {}
    // Line forms: the D00IMP field of the form's page total.
    virtual QString campoPaginas() const = 0;
    // More work at the start, after the rows are read.
    virtual void inicio() {}
    // Line forms: the page total printed beside "de"; by default the form's D00IMP count.
    virtual int totalPaginas() const { return LetPaginas[campoPaginas()]; }
    // Line forms: whether the head is filled when there are no rows (as a rule it is left unfilled).
    virtual bool cabeceraSinFilas() const { return false; }
    // Line and block forms: the form's own fields of the head, on every sheet after the common ones.
    virtual void rellenaCabeceraFormulario() {}
    // Line and block forms: the form's own fields of the foot, on every sheet after the common ones.
    virtual void rellenaPieFormulario() {}
    // Block forms: prints the next block of the sheet, or answers false when the sheet's body is complete.
    virtual bool siguienteBloque() { return false; }
    // Block forms: after each printed block.
    virtual void trasBloque() {}
    // Line forms: keeps only the rows whose column holds that number (the area forms' filter on the form number).
    void filtraFilas(const QString& columna, int valor);

    const ReportRows& filas() const { return filas_; }
    cClaseDatosADO& datos() { return datos_; }
    QDate hoy() const;
    const Partes& partes() const { return partes_; }
    // The control of that name in any section; nullptr when the form has none.
    ReportControl* control(const QString& nombre);
    // Sets the text of a control, when the form has it.
    void pon(const QString& nombre, const QVariant& valor);

    // Layout. Sizes in twips; y from the top of the section.
    double ancho() const { return printWidth; }
    ReportControl& etiqueta(ReportSection& s, const QString& nombre, double x, double y, double w, double h,
                            const QString& texto, double puntos = 8, bool negrita = false);
    // A small caption above a box.
    ReportControl& rotulo(ReportSection& s, const QString& nombre, double x, double y, double w, const QString& texto);
    // A framed field, its value vertically centred.
    ReportControl& campo(ReportSection& s, const QString& nombre, double x, double y, double w, double h = kAlto);
    // n pre-printed boxes of width ancho side by side, and the field whose value, letter-spaced with the given
    // blanks, puts one character in each box.
    ReportControl& cajas(ReportSection& s, const QString& nombre, double x, double y, int n, int blancos,
                         double anchoCaja = kCaja, double h = kAlto);
    // A box that holds "X" or nothing.
    ReportControl& casilla(ReportSection& s, const QString& nombre, double x, double y);
    // A box that holds "X" or nothing at (x, y) and its statement beside it, across to x + w, alto high (wrapped).
    // Returns the y below.
    double casillaTexto(ReportSection& s, const QString& nombre, double x, double y, double w, const QString& texto,
                        double alto = kAlto, double puntos = 8);
    // A paragraph of ours across the form, alto high (wrapped). Returns the y below.
    double enunciado(ReportSection& s, const QString& nombre, double y, const QString& texto, double alto = 260,
                     double puntos = 8, bool negrita = false);
    // A grey heading band across the form; returns the y below it.
    double banda(ReportSection& s, const QString& nombre, double y, const QString& texto);
    // The draft label, and the title band: the form's code, its title lines and the campaign. Returns the y below.
    double cabecera(ReportSection& s, double y, const QString& codigo, const QString& titulo);
    // The file number and the control-code box. Returns the y below.
    double filaControl(ReportSection& s, double y);
    // The applicant's name and CIF/NIF boxes. Returns the y below.
    double bloqueSolicitante(ReportSection& s, double y);
    // A person's name field (nombre, anchoNombre wide) and the CIF/NIF's three boxes fields (cif, dni, nif), each
    // under its caption. Returns the y below.
    struct CamposPersona {
        const char* nombre;
        const char* cif;
        const char* dni;
        const char* nif;
    };
    double bloquePersona(ReportSection& s, double y, const CamposPersona& campos, double anchoNombre);
    // The place and date line and, unless the form has signatures of its own, the signature. Returns the y below.
    double lineaFecha(ReportSection& s, double y, bool firma = true);
    // "Impreso" n "de" N of line forms at (x, y).
    void numeroImpreso(ReportSection& s, double x, double y);

    // The columns side by side from x, their headings at y in the head (alto high, a group band above them when a
    // column names one), their boxed fields in the line, which takes altoLinea. Returns the right edge.
    double columnas(ReportSection& cabecera, double x, double y, double alto, std::span<const Columna> lista,
                    double altoLinea, double puntos = 7, double puntosTitulo = 6);
    // The same in two parts: the headings in a section (in a narrower face where the columns are many), and the
    // boxed fields in a line of any report (a block's).
    void titulosColumnas(ReportSection& cabecera, double x, double y, double alto, std::span<const Columna> lista,
                         double puntosTitulo = 6, const QString& familia = QStringLiteral("Arial"));
    static void camposColumnas(ReportSection& linea, double x, std::span<const Columna> lista, double altoLinea,
                               double puntos = 7);
    // The left edge and width of a line's box.
    double izquierda(const QString& control) { return detail[control + QStringLiteral("_caja")].left; }
    double anchura(const QString& control) { return detail[control + QStringLiteral("_caja")].width; }
    // A line's field by name (the detail's fields are looked up once).
    ReportControl* campoLinea(const QString& nombre);
    // Sets a line's field.
    void ponLinea(const QString& nombre, const QVariant& valor);

    // Fills the campaign, the control-code box, the file number, the applicant block and the draft label.
    void rellenaCabecera();
    // Fills the place and date line with today's date.
    void rellenaFecha();
    // "X" for a true value, else nothing.
    static QString marca(const QVariant& valor);

    static constexpr double kAlto = 270;                    // a box's height
    static constexpr double kCaja = 250;                    // a letter box's width
    static constexpr double kMargen = 80;                   // the form keeps this far inside its printed width
    static constexpr double kHolgura = 30;                  // a text keeps this far from the box around it
    static constexpr double kRotulo = 220;                  // a caption above its box
    static constexpr double kFila = kRotulo + kAlto + 110;  // a row of captioned boxes

    int posicion_ = 0;  // line forms: the next row to print

private:
    void reportStart() final;
    Line formatDetail(const ReportRow& row) final;
    void formatPageHeader() final;
    void formatPageFooter() final;
    void afterDetail() final;
    void rellenaPie();

    cClaseDatosADO& datos_;
    QHash<QString, ReportControl*> camposLinea_;
    Disposicion disposicion_;
    Partes partes_;
    ReportRows filas_;
    bool terminado_ = false;
};

}  // namespace Impresion
