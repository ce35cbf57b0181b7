/*
 * Prints crop varieties grouped by crop, within a range of crop codes. The constructor builds the
 * layout: a group header with the crop and the column captions, the columns, and a group footer
 * for the count; countGroup then ties the boxes to the query's fields. reportStart fetches the
 * rows, so sDesde and sHasta must be set before the report starts.
 */
#include "admin/rptvariedadproducto.h"

#include "admin/filas_entre_limites.h"

namespace {
const QString kCodigoCultivo = QStringLiteral("FPRDCODIGO");
constexpr double kSangriaVariedad = 600;
}  // namespace

rptVariedadProducto::rptVariedadProducto(cClaseDatosADO& datos)
    : CountedListing(QStringLiteral("rptVariedadProducto"), Orientation::Portrait,
                     QStringLiteral("Fichero de Variedades de cultivo"),
                     QStringLiteral("Listado de variedades por cultivo")),
      datos_(datos)
{
    // The captions head each crop's group, not the page.
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;

    ReportSection& cultivo = addGroup().header;
    cultivo.height = 600;
    cultivo.addLabel(QStringLiteral("lblProducto"), 0, 60, 1000, 260, QStringLiteral("Producto:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    cultivo.addField(QStringLiteral("txtCodProducto"), 1000, 60, 600, 260).font(QStringLiteral("Tahoma"), 9, true);
    cultivo.addField(QStringLiteral("txtProducto"), 1600, 60, printWidth - 1600, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    setHeadingBand(cultivo, 340);
    addColumn(QStringLiteral("Código"), QStringLiteral("FVARCODIGO"), kSangriaVariedad, 900);
    // Starts at 600 + 1000 = 1600, in line with txtProducto above it, and takes the rest of the
    // print width. The code column ends at 600 + 900 = 1500, which leaves a gap of 100.
    addColumn(QStringLiteral("Nombre"), QStringLiteral("FVARNOMBRE"), kSangriaVariedad + 1000,
              printWidth - kSangriaVariedad - 1000);
    cultivo.addLine(QStringLiteral("linProducto"), kSangriaVariedad, 590, printWidth, 590);

    ReportSection& total = group(0).footer;
    total.height = 380;
    total.addLabel(QStringLiteral("lblVariedades"), kSangriaVariedad, 60, 1100, 240, QStringLiteral("Variedades:"))
        .bold();
    total.addField(QStringLiteral("txtVariedades"), kSangriaVariedad + 1100, 60, 900, 240)
        .bold()
        .formatted(QStringLiteral("#,##0"));

    // The boxes are found by name, so these names must match the ones given to addField above.
    countGroup(kCodigoCultivo,
               {{QStringLiteral("txtCodProducto"), kCodigoCultivo},
                {QStringLiteral("txtProducto"), QStringLiteral("FPRDNOMBRE")}},
               {}, QStringLiteral("txtVariedades"));
}

void rptVariedadProducto::reportStart()
{
    CountedListing::reportStart();
    setRows(Administracion::FilasEntreLimites(datos_, QStringLiteral("[Listado de variedades por producto]"), sDesde,
                                              sHasta));
}
