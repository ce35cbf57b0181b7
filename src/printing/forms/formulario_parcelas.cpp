/*
 * Shared machinery of the landscape line forms that list declared enclosures. A concrete form lays
 * out its sheet with cabeceraParcelas and then pieParcelas, which needs the line boxes the first
 * one made. At run time inicio narrows the rows to one form number and clears the totals, the
 * derived form fills its lines through the helpers here, and rellenaTotales prints what suma
 * gathered.
 */
#include "printing/forms/formulario_parcelas.h"

#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"

namespace Impresion {

FormularioParcelas::FormularioParcelas(const QString& nombre, cClaseDatosADO& datos, int impreso, int lineas)
    : FormularioOficial(nombre, datos, Disposicion::Lineas, Orientation::Landscape), impreso_(impreso)
{
    linesPerPage = lineas;
}

void FormularioParcelas::inicio()
{
    // The filter runs before inicioParcelas, so the derived form's own start already sees the
    // reduced rows.
    filtraFilas(QStringLiteral("FPAGNUMIMP"), impreso_);
    totales_.fill(0);
    inicioParcelas();
}

// Rounding at each step, not at the end, can change the result: adding 0.004 twice leaves 0.00,
// where one rounding of 0.008 would give 0.01. i must be 0 to 3, the size of totales_.
void FormularioParcelas::suma(int i, const QVariant& valor)
{
    totales_[size_t(i)] = Funciones::Redondea(totales_[size_t(i)] + Funciones::NuloACeroDoble(valor), 2);
}

void FormularioParcelas::vacia(std::initializer_list<const char*> controles)
{
    for (const char* c : controles) ponLinea(QLatin1String(c), QVariant());
}

void FormularioParcelas::ponRecinto()
{
    static const std::pair<const char*, const char*> campos[] = {
        {"txtPACCodPrv", "FPACCODPRV"}, {"txtMunNombre", "FMUNNOMBRE"}, {"txtPACCodMun", "FPACCODMUN"},
        {"txtPACPoligo", "FPACPOLIGO"}, {"txtPACParce", "FPACPARCE"},   {"txtPACRecint", "FPACRECINT"},
        {"txtPACSupSem", "FPACSUPSEM"}, {"txtPCASupCat", "FPCASUPCAT"},
    };
    // Forms may have a subset of these columns, so a field the line lacks is skipped.
    for (const auto& [control, columna] : campos)
        if (ReportControl* c = campoLinea(QLatin1String(control))) c->setValue(fila(QLatin1String(columna)));
    if (ReportControl* c = campoLinea(QStringLiteral("txtPCAAleSig")))
        c->text = marca(fila(QStringLiteral("FPCAALESIG"))).isEmpty() ? QString() : QStringLiteral("S");
}

void FormularioParcelas::rellenaTotales()
{
    for (int i = 0; i < numeroTotales_; ++i) pon(QStringLiteral("txtTotal%1").arg(i + 1), total(i));
}

double FormularioParcelas::cabeceraParcelas(const QString& codigo, const QString& titulo,
                                            std::span<const Columna> lista, double altoTitulos, double altoLinea,
                                            double y0, double puntosTitulo)
{
    ReportSection& h = pageHeader;
    double y = cabecera(h, y0, codigo, titulo);
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y) + 40;
    columnas(h, kMargen, y, altoTitulos, lista, altoLinea, 7, puntosTitulo);
    h.height = y + altoTitulos;
    return h.height;
}

void FormularioParcelas::pieParcelas(std::initializer_list<const char*> columnasTotales, const QString& formato)
{
    ReportSection& f = pageFooter;
    int n = 0;
    // rellenaTotales counts on this number. The list needs at least one name and at most four, as
    // totales_ holds four.
    numeroTotales_ = int(columnasTotales.size());
    const QString primera = QLatin1String(*columnasTotales.begin());
    for (const char* c : columnasTotales) {
        const QString columna = QLatin1String(c);
        f.addField(QStringLiteral("txtTotal%1").arg(++n), izquierda(columna), 0, anchura(columna), kAlto)
            .font(QStringLiteral("Arial"), 8, true)
            .aligned(Align::Right, VAlign::Middle)
            .formatted(formato)
            .framed(15)
            .padded(kHolgura);
    }
    // The caption left of the first total, or right of it when the first column leaves no room.
    constexpr double anchoRotulo = 1250;
    // A first total at 2000 leaves 1920, more than the 1300 needed, so the caption starts at 700;
    // one at 1000 and 500 wide pushes it to the right, to 1580.
    const bool aLaIzquierda = izquierda(primera) - kMargen >= anchoRotulo + 50;
    const double x = aLaIzquierda ? izquierda(primera) - anchoRotulo - 50 : izquierda(primera) + anchura(primera) + 80;
    etiqueta(f, QStringLiteral("lblTotales"), x, 0, anchoRotulo, kAlto, QStringLiteral("TOTALES"), 8, true)
        .aligned(aLaIzquierda ? Align::Right : Align::Left, VAlign::Middle);
    numeroImpreso(f, ancho() - kMargen - 1750, kAlto + 160);
    f.height = lineaFecha(f, kAlto + 160);
}

}  // namespace Impresion
