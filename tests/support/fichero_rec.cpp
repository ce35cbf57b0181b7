/*
 * Builds the text of a record file from field values and saves it. Each line, the final header
 * included, is laid out by linea, which rec calls after merging its defaults with the caller's
 * values; conCabecera then puts a header before the records, and escribe stores the lines.
 * Failures are reported as gtest expectations that let the test go on, so a caller gets a result
 * even then.
 */
#include "support/fichero_rec.h"

#include <QDir>
#include <gtest/gtest.h>

#include "applications/importa_delimitador.h"
#include "shell/text/text_file.h"

namespace FicheroRec {

QString linea(const FixedRecord::Layout& layout, const FixedRecord::Values& valores)
{
    QString l;
    const Error e = FixedRecord::write(layout, valores, 1, l);
    EXPECT_FALSE(e) << e.description.toStdString();
    return l;
}

QString rec(int impreso, int parcela, const QString& producto, const QString& variedad, qlonglong centesimas,
            const FixedRecord::Values& extra)
{
    FixedRecord::Values v{{QStringLiteral("IMPRESO"), impreso},
                          {QStringLiteral("PARCELA"), parcela},
                          {QStringLiteral("PRODUCTO"), producto},
                          {QStringLiteral("VARIEDAD"), variedad},
                          {QStringLiteral("LINEAS"), QString(16, QLatin1Char('N'))},
                          {QStringLiteral("PROVINCIA"), QStringLiteral("03")},
                          {QStringLiteral("MUNICIPIO"), QStringLiteral("005")},
                          {QStringLiteral("POLIGONO"), 1},
                          {QStringLiteral("PARCELASIG"), 20},
                          {QStringLiteral("RECINTO"), 1},
                          {QStringLiteral("SUPERFICIE"), centesimas}};
    // The layout's own fields drive the merge: a name in extra that the layout lacks is passed
    // over, and a null or absent value keeps the default set above.
    for (const auto& campo : Solicitudes::RegistroREC().fields) {
        const QVariant valor = extra.value(campo.name);
        if (!valor.isNull()) v.insert(campo.name, valor);
    }
    return linea(Solicitudes::RegistroREC(), v);
}

QStringList conCabecera(const QString& cifNif, const QStringList& registros, bool soloForestacion)
{
    // The check values do not count positions 25 on of the header.
    QStringList lineas{QStringLiteral("CAB") + cifNif.leftJustified(21, QLatin1Char(' '))};
    // The first line so far is provisional: "CAB" plus 21 places makes 24 characters, so it ends
    // just before position 25. Both check values are worked out over the list with it in place,
    // and must be known before the real header replaces it at index 0.
    lineas << registros;
    const int dg = Solicitudes::DigitoControlDG(cifNif, lineas);
    const int dgf = Solicitudes::DigitoControlDGForestacion(cifNif, lineas);
    lineas[0] = linea(Solicitudes::RegistroCAB(), {{QStringLiteral("DATOS"), cifNif},
                                                   {QStringLiteral("DG"), dg},
                                                   {QStringLiteral("DGF"), dgf},
                                                   {QStringLiteral("SOLOFOR"), soloForestacion ? "S" : "N"}});
    return lineas;
}

QString escribe(const QString& carpeta, const QString& cifNif, const QStringList& lineas)
{
    const QString ruta = QDir(carpeta).filePath(cifNif + QStringLiteral(".rec"));
    TextFile::Writer w;
    EXPECT_FALSE(w.open(ruta, TextFile::Writer::Mode::Replace));
    for (const QString& l : lineas) EXPECT_FALSE(w.writeLine(l));
    EXPECT_FALSE(w.close());
    return ruta;
}

}  // namespace FicheroRec
