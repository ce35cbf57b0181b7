/*
 * Prints the certificate of maintenance works on afforested parcels, one line per parcel. The
 * constructor builds the head, with the applicant's block and the column titles, and the foot,
 * with the statement, the lease box and the date. kLaboresCer ties each work's database field to
 * its control and drives the captions, the columns and the filling alike. inicio() sets the lease
 * box once from the first row, and rellena() writes one parcel and moves posicion_ on.
 */
#include "printing/forms/rptcer.h"

#include <vector>

#include "declaration/datos_forestacion.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_valores.h"

namespace Impresion {

namespace {

constexpr double kLineaCer = 1400;
constexpr double kTitulosCer = 1150;

// The line's field of each work of the afforestation dialog, in its order.
struct LaborCer {
    // Serves twice: as the field read in rellena() and as the key by which the dialog's caption is
    // found.
    const char* columna;
    const char* control;
};
const LaborCer kLaboresCer[] = {
    {"FDCEREPMAR", "txtReposicion"}, {"FDCEAPORCA", "txtAporcado"},      {"FDCECONCER", "txtConserCerr"},
    {"FDCELIMCOR", "txtLimCorta"},   {"FDCEGRALIN", "txtGradeoLineas"},  {"FDCEESCARD", "txtEscarda"},
    {"FDCEPODFOR", "txtPoda"},       {"FDCEGRACRU", "txtGradeoCruzado"}, {"FDCEBINA", "txtBina"},
    {"FDCECAVA", "txtCava"},         {"FDCECOLPRO", "txtColocaPro"},
};

const char* const kTextoCer =
    "El solicitante certifica que en las parcelas forestadas relacionadas ha realizado las labores de mantenimiento "
    "indicadas, y que conoce que la prima compensatoria solo se percibe mientras se cumplan las condiciones del "
    "régimen de ayudas a la forestación.";
const char* const kTextoArrendamiento = "Declara que el arrendamiento de las tierras forestadas ha sido prorrogado.";

// A work's count as stored, nothing when 0.
QString cantidadCer(const QVariant& v)
{
    return Funciones::NuloACeroDoble(v) == 0 ? QString() : Funciones::NuloACadena(v);
}

}  // namespace

rptCER::rptCER(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptCER"), datos, Disposicion::Lineas)
{
    title = QStringLiteral("CER");
    linesPerPage = kLineas;
    ReportSection& h = pageHeader;
    // Each block returns the y where the next one starts, so the calls must keep the order of the
    // page.
    double y = cabecera(h, 0, QStringLiteral("CER"),
                        QStringLiteral("CERTIFICACIÓN DE PRIMAS DEL RÉGIMEN DE AYUDAS A LA FORESTACIÓN"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y) + 40;

    // The works' captions are those of the afforestation dialog.
    static const std::vector<QByteArray> titulos = [] {
        // Captions are gathered in the order of kLaboresCer, since titulos[i] is later paired with
        // kLaboresCer[i]; this relies on each field appearing exactly once in the dialog's list.
        // The vector is static so that the bytes behind the constData() pointers handed to the
        // columns stay alive.
        std::vector<QByteArray> t;
        for (const LaborCer& l : kLaboresCer)
            for (const auto& labor : Declaracion::LaboresMantenimiento())
                if (labor.first == QLatin1String(l.columna)) t.push_back(labor.second.toUtf8());
        return t;
    }();
    std::vector<Columna> lista = {
        {"txtImpreso", "Impreso", 850, Align::Left, "", "PARCELA"},
        {"txtNOrden", "Nº de orden", 550, Align::Center, "", "PARCELA"},
        {"txtExpFor", "Nº de expediente de forestación", 1150, Align::Center, "", "PARCELA"},
    };
    const double anchoLabor = 730;
    for (size_t i = 0; i < std::size(kLaboresCer); ++i)
        lista.push_back({kLaboresCer[i].control, titulos[i].constData(), anchoLabor, Align::Center, "",
                         "LABORES DE MANTENIMIENTO REALIZADAS"});
    // The first three columns take 2550 and the eleven works 11 x 730 = 8030, so 10580 are used
    // and "Otras labores" gets what is left between the margins. The three fixed widths repeat
    // those of the list above and must change with them.
    const double usado = 850 + 550 + 1150 + anchoLabor * double(std::size(kLaboresCer));
    lista.push_back({"txtOtros", "Otras labores", ancho() - 2 * kMargen - usado, Align::Left, "",
                     "LABORES DE MANTENIMIENTO REALIZADAS"});
    columnas(h, kMargen, y, kTitulosCer, lista, kLineaCer, 7, 5);
    // Can only follow columnas(), which creates the line's controls. The other works are free text
    // and may need more than one line.
    campoLinea(QStringLiteral("txtOtros"))->wrapped();
    h.height = y + kTitulosCer;

    ReportSection& f = pageFooter;
    etiqueta(f, QStringLiteral("lblTextoCer"), kMargen, 100, ancho() - 2 * kMargen, 700, QString::fromUtf8(kTextoCer),
             8)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    casilla(f, QStringLiteral("txtARRPRO"), kMargen, 880);
    etiqueta(f, QStringLiteral("lblARRPRO"), kMargen + 400, 880, ancho() - 2 * kMargen - 400, kAlto - 20,
             QString::fromUtf8(kTextoArrendamiento), 8);
    numeroImpreso(f, ancho() - kMargen - 1750, 1300);
    // The date line comes last in the foot, and the y it returns becomes the foot's height.
    f.height = lineaFecha(f, 1700);
}

// The form prints its head even without rows, so an empty result has to leave the box blank
// instead of reading row 0.
void rptCER::inicio()
{
    // The lease-extension box is the application's, on every row alike.
    pon(QStringLiteral("txtARRPRO"),
        filas().isEmpty() ? QString() : marca(filas().value(0, QStringLiteral("FDECARRPRO"))));
}

Error rptCER::rellena()
{
    // Reads posicion_ at the moment of each call, so the increment has to stay after the last
    // cell.
    const auto v = [&](const char* c) { return filas().value(posicion_, QLatin1String(c)); };
    ponLinea(QStringLiteral("txtImpreso"), Funciones::TipoImpreso(v("FDCENUMIMP"), false));
    ponLinea(QStringLiteral("txtNOrden"), Funciones::NuloACadena(v("FDCENUMPA")));
    ponLinea(QStringLiteral("txtExpFor"), v("FDCEEXPFOR"));
    for (const LaborCer& l : kLaboresCer) ponLinea(QLatin1String(l.control), cantidadCer(v(l.columna)));
    ponLinea(QStringLiteral("txtOtros"), v("FDCEOTROS"));
    ++posicion_;
    return {};
}

}  // namespace Impresion
