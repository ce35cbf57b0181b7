/*
 * Lays out and reads the single-page annexes of an applicant. The base form's reportStart reads
 * the main rows and then calls inicio, which applies the listing format, has the derived annex
 * place its controls through disponer, and lets it read further data in leeDatos.
 */
#include "printing/forms/anexo_solicitante.h"

#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/text/value_readers.h"

namespace Impresion {

AnexoSolicitante::AnexoSolicitante(const QString& nombre, cClaseDatosADO& datos, bool lineaFecha)
    : FormularioOficial(nombre, datos, Disposicion::UnaPagina, Orientation::Portrait,
                        Partes{.cajaControl = false, .numeroPagina = false, .borrador = false, .fecha = lineaFecha})
{
}

void AnexoSolicitante::inicio()
{
    // The format comes first because the height and the controls depend on its margins and width.
    // Clearing the controls keeps a second run from adding the same names twice, and leeDatos
    // comes last so that it finds the new controls in place.
    Funciones::FormatoInforme(*this, true);
    detail.height = pageHeight() - marginTop - marginBottom;
    detail.controls.clear();
    disponer(detail);
    leeDatos();
}

ReportRows AnexoSolicitante::consultaAuxiliar(const QString& nombre)
{
    Error e;
    const RowList r = datos().EjecutaQuery(nombre, e);
    return e ? ReportRows() : ReportRows::fromList(r);
}

QString AnexoSolicitante::texto(const ReportRows& filas, const char* columna)
{
    return Values::asText(filas.value(0, QLatin1String(columna)));
}

double AnexoSolicitante::titulo(ReportSection& s, const QString& nombre, double y, const QString& texto, double puntos)
{
    ReportControl& c = s.addLabel(nombre, 0, y, ancho(), 900, texto);
    c.font(QStringLiteral("Arial"), puntos, true);
    c.aligned(Align::Center, VAlign::Middle);
    c.wrapped();
    return y + 900 + 200;
}

double AnexoSolicitante::parrafo(ReportSection& s, const QString& nombre, double y, const QString& texto, double alto)
{
    // A null texto, not merely an empty one, makes a field to be filled later by name; any other
    // text becomes a fixed label.
    ReportControl& c =
        texto.isNull() ? s.addField(nombre, 0, y, ancho(), alto) : s.addLabel(nombre, 0, y, ancho(), alto, texto);
    c.font(QStringLiteral("Arial"), 10);
    c.aligned(Align::Left, VAlign::Top);
    c.wrapped();
    return y + alto + 150;
}

double AnexoSolicitante::dato(ReportSection& s, const QString& nombre, double y, const QString& rotulo,
                              double anchoRotulo)
{
    // The caption and the line take suffixes so that the plain name finds the value's field.
    etiqueta(s, nombre + QStringLiteral("_rotulo"), 0, y, anchoRotulo, kLinea, rotulo, 10, true);
    ReportControl& c = s.addField(nombre, anchoRotulo, y, ancho() - anchoRotulo, kLinea);
    c.font(QStringLiteral("Arial"), 10);
    c.aligned(Align::Left, VAlign::Middle);
    s.addLine(nombre + QStringLiteral("_linea"), anchoRotulo, y + kLinea, ancho(), y + kLinea).framed(8);
    return y + kLinea + 170;
}

}  // namespace Impresion
