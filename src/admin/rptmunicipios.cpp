/*
 * Prints one block per municipality instead of a table. The constructor builds the block from
 * kDatosMunicipio, a caption and a value per line, and binds the values to the query's fields. At
 * run time reportStart fetches the rows between the bounds set beforehand, and formatDetail fills
 * in the one value that is not bound, the check box.
 */
#include "admin/rptmunicipios.h"

#include "admin/filas_entre_limites.h"

namespace {

struct DatoMunicipio {
    const char* titulo;  // UTF-8
    // Null marks the line drawn as a check box; otherwise it is the field to bind, and it also
    // names the label and the text control.
    const char* campo;
    const char* formato;
};
// The block's lines under the name band, the check box of the less-favoured zone apart.
const DatoMunicipio kDatosMunicipio[] = {
    {"Código INE:", "Codigo", ""},
    {"Código catastral:", "FMUNCATAST", ""},
    {"Comarca:", "FCOMNOMBRE", ""},
    {"Provincia:", "FPRVNOMBRE", ""},
    {"Código postal:", "FMUNCP", ""},
    {"Zona desfavorecida:", nullptr, ""},
    {"Tipo de zona desfavorecida para indemnización compensatoria:", "Tipo zona IC", ""},
    {"Pluviometría media (mm/m2):", "Pluviometria", "0.0"},
    {"Carga ganadera máxima IC:", "Carga ganadera", "0.0"},
    {"Indice de Rendimiento Comarcal:", "IndiceRendimiento", "0.0"},
    {"Indice de Barbecho Simplificado:", "IndiceBarbecho", "0.0"},
};
constexpr double kBandaNombre = 300;
constexpr double kLineaDato = 250;
constexpr double kTituloDato = 5000;  // the longest caption fits
const QString kCasillaDesfavorecida = QStringLiteral("chkDesfavorecida");

}  // namespace

rptMunicipios::rptMunicipios(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptMunicipios"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                    QStringLiteral("Listado de Municipios")),
      datos_(datos)
{
    // No column captions: each block names its values.
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;

    detail.addShape(QStringLiteral("shpNombre"), 0, 60, printWidth, kBandaNombre)
        .framed()
        .filled(QColor(235, 235, 235));
    detail.addField(QStringLiteral("txtFMUNNOMBRE"), 100, 60, printWidth - 200, kBandaNombre)
        .bold()
        .aligned(Align::Left, VAlign::Middle)
        .bound(QStringLiteral("FMUNNOMBRE"));
    // The lines start at 60 + 300 + 60 = 420, below the band. Eleven lines of 250 bring y to 3170,
    // and the block ends up 3290 high; a new entry in the table makes it grow by itself.
    double y = 60 + kBandaNombre + 60;
    for (const DatoMunicipio& d : kDatosMunicipio) {
        detail
            .addLabel(QStringLiteral("lbl%1").arg(QLatin1String(d.campo ? d.campo : "Desfavorecida")), 300, y,
                      kTituloDato, kLineaDato - 10, QString::fromUtf8(d.titulo))
            .aligned(Align::Left, VAlign::Middle);
        if (d.campo) {
            // The value starts at 300 + 5000 + 100 = 5400 and is printWidth - 5400 wide, so it
            // ends exactly at the right edge.
            detail
                .addField(QStringLiteral("txt") + QLatin1String(d.campo), 300 + kTituloDato + 100, y,
                          printWidth - kTituloDato - 400, kLineaDato - 10)
                .aligned(Align::Left, VAlign::Middle)
                .formatted(QLatin1String(d.formato))
                .bound(QLatin1String(d.campo));
        } else {
            // A square of 210 a side, lowered by 10 to sit within its line. It has no bound field,
            // so formatDetail must give it its text.
            detail.addField(kCasillaDesfavorecida, 300 + kTituloDato + 100, y + 10, kLineaDato - 40, kLineaDato - 40)
                .bold()
                .aligned(Align::Center, VAlign::Middle)
                .framed(10);
        }
        y += kLineaDato;
    }
    detail.height = y + 120;
}

void rptMunicipios::reportStart()
{
    ListingReport::reportStart();
    setRows(Administracion::FilasEntreLimites(datos_, QStringLiteral("[Listado de municipios]"), desde_, hasta_));
}

Report::Line rptMunicipios::formatDetail(const ReportRow& row)
{
    const Line linea = ListingReport::formatDetail(row);
    // Set for each row, also when empty, because the control is shared by all blocks and would
    // otherwise keep the X of the previous municipality.
    detail[kCasillaDesfavorecida].text =
        row[QStringLiteral("Zona Desfavorecida")].toInt() == 1 ? QStringLiteral("X") : QString();
    return linea;
}
