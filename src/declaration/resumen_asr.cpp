/*
 * Adds up an application's declared area per aid regime from the rows of the parcel grid.
 * FilasParcelasASR first turns raw grid rows into typed ones; either summary then splits each
 * row's regime list and adds its area to the total and to the regimes named. CalculaResumenASR
 * queries the database for the requested area of some pasture parcels, while ResumenListadoASR
 * works from the rows alone and takes the cotton flag that PagoAlgodon reads. The text functions
 * format the finished sums. Regime rows are numbered from 1 and stored at index n - 1.
 */
#include "declaration/resumen_asr.h"

#include <QSet>

#include "declaration/recintos_declaracion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

// Position of a column key, compared without regard to case, or -1 when the grid has no such key.
int columnaClaveASR(const QStringList& claves, const QString& clave)
{
    for (int i = 0; i < claves.size(); ++i)
        if (claves[i].compare(clave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// Column positions are looked up once, before the loop, because they hold for every row. A key
// that is absent gives -1, and QList::value then yields an invalid QVariant instead of reading out
// of bounds, so a row shorter than the key list is tolerated too.
QList<FilaParcelaASR> FilasParcelasASR(const QStringList& claves, const QList<QVariantList>& matriz, bool msdos)
{
    const int sembrada = columnaClaveASR(claves, QStringLiteral("Superficie sembrada"));
    const int lineas = columnaClaveASR(claves, QStringLiteral("LinAyu"));
    const int cuadro = columnaClaveASR(claves, QStringLiteral("Cuadro ASR"));
    const int sr = columnaClaveASR(claves, QStringLiteral("S/R"));
    const int parcela = columnaClaveASR(claves, msdos ? QStringLiteral("Nº PA") : QStringLiteral("Nº Parcela Ag"));
    const int cultivo = columnaClaveASR(claves, msdos ? QStringLiteral("CP") : QStringLiteral("Código Cultivo"));
    const int impreso = columnaClaveASR(claves, msdos ? QStringLiteral("IMP") : QStringLiteral("Impreso"));
    QList<FilaParcelaASR> filas;
    for (const QVariantList& m : matriz) {
        FilaParcelaASR f;
        f.sembrada = Values::asNumber(m.value(sembrada));
        f.lineasAyuda = Values::asText(m.value(lineas));
        f.cuadroASR = Values::asText(m.value(cuadro));
        f.secReg = Values::asText(m.value(sr));
        f.impreso = static_cast<int>(Values::asInteger(m.value(impreso)));
        f.parcela = static_cast<int>(Values::asInteger(m.value(parcela)));
        f.cultivo = Values::asText(m.value(cultivo));
        filas << f;
    }
    return filas;
}

// The range check is what lets the summaries index their arrays with n - 1 unchecked. "1-6-14"
// gives 1, 6 and 14; "0-3-x-17" gives only 3, and an empty value gives an empty list.
QList<int> NumerosCuadroASR(const QString& cuadro)
{
    QList<int> n;
    for (const QString& parte : cuadro.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = parte.trimmed().toInt(&ok);
        if (ok && v >= 1 && v <= kFilasASR) n << v;
    }
    return n;
}

bool PastoConSolicitada(const FilaParcelaASR& fila)
{
    return (fila.cultivo == QLatin1String("059") || fila.cultivo == QLatin1String("060")) &&
           (fila.lineasAyuda.contains(QLatin1Char('U')) || fila.lineasAyuda.contains(QLatin1Char('O')));
}

// ParametrosRecintos has to run before the stored query, which is executed without arguments of
// its own. The result starts at 0, so a parcel without enclosure lines yields 0; on an error it is
// not a usable sum.
Error SolicitadaParcela(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                        double& solicitada)
{
    solicitada = 0;
    if (Error e = ParametrosRecintos(datos, cifNif, solicitud, impreso, parcela, {false, false})) return e;
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Parcelas agricolas catastrales]"), e);
    if (e) return e;
    const int c = l.columnIndex(QStringLiteral("FPACSUPSOL"));
    for (int i = 0; i < l.rowCount(); ++i) solicitada += Values::asNumber(l.value(i, c));
    return {};
}

// The total grows once per counted row, while the regimes each receive the full area, so the
// regime sums can exceed the total: 2.5 with "1-6" adds 2.5 to the total, to row 1 and to row 6.
// If a query fails, the error is returned at once and the summary holds only the rows handled
// before it.
Error CalculaResumenASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QList<FilaParcelaASR>& filas,
                        ResumenASR& resumen)
{
    resumen = {};
    // The MS-DOS-style grid has a row per enclosure line: a pasture parcel's requested area, which is the whole
    // parcel's, counts on its first row only.
    QSet<QPair<int, int>> pastosContados;
    for (const FilaParcelaASR& f : filas) {
        double area = f.sembrada;
        if (PastoConSolicitada(f)) {
            // The key is form plus parcel, since both are needed to identify a parcel. Later rows
            // of the same pasture parcel are skipped whole, which also avoids repeating the query;
            // their regime list is not read.
            if (pastosContados.contains({f.impreso, f.parcela})) continue;
            pastosContados.insert({f.impreso, f.parcela});
            if (Error e = SolicitadaParcela(datos, cifNif, solicitud, f.impreso, f.parcela, area)) return e;
        }
        resumen.total += area;
        for (int n : NumerosCuadroASR(f.cuadroASR)) {
            resumen.filas[size_t(n - 1)] += area;
            resumen.usadas[size_t(n - 1)] = true;
        }
    }
    return {};
}

// Pasture gets no special treatment here: each "S" row counts its sown area, so no database access
// is needed.
ResumenASR ResumenListadoASR(const QList<FilaParcelaASR>& filas, bool pagoAlgodon)
{
    ResumenASR r;
    for (const FilaParcelaASR& f : filas) {
        if (f.secReg != QLatin1String("S")) continue;
        r.total += f.sembrada;
        for (int n : NumerosCuadroASR(f.cuadroASR)) {
            // Row 16 is not taken from the parcels in this list. The area has already entered the
            // total above, so a row naming only 16 still counts there.
            if (n > 15) continue;
            r.filas[size_t(n - 1)] += f.sembrada;
            r.usadas[size_t(n - 1)] = true;
        }
    }
    // This copy must follow the loop, when row 5 (index 4) is complete. The total is left alone
    // because the same area is already in it.
    if (pagoAlgodon && r.usadas[4]) {
        r.filas[15] = r.filas[4];
        r.usadas[15] = true;
    }
    return r;
}

Error PagoAlgodon(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool& pago)
{
    pago = false;
    Error e;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FDECPAGALG FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=?"), {cifNif, solicitud}, e);
    if (e) return e;
    if (l.rowCount() > 0) pago = Values::asFlag(l.value(0, 0));
    return {};
}

// The order is the regime numbering: the caption of row n is at index n - 1, so entries cannot be
// moved without mislabelling the sums. The list is built on the first call and shared afterwards.
const QStringList& TitulosASR()
{
    static const QStringList t = {
        QStringLiteral(" Pago de la ayuda del régimen de pago único"),
        QStringLiteral(" Ayuda nacional a los frutos de cáscara"),
        QStringLiteral(" Programa Nacional para el Fomento del Beneficio Agroambiental en el Sector de los Frutos de "
                       "Cáscara"),
        QStringLiteral(" La consideración de las superficies forrajeras declaradas para el cálculo del factor de "
                       "densidad ganadera"),
        QStringLiteral(" Ayuda específica al cultivo del algodón"),
        QStringLiteral(" Régimen de ayudas agroambientales"),
        QStringLiteral(" Programa Nacional para el Fomento de la Calidad de la Remolacha Azucarera "),
        QStringLiteral(" Ayuda a los productores de remolacha azucarera"),
        QStringLiteral(" Régimen de ayudas a la forestación de tierras agrícolas"),
        QStringLiteral(" Programa Nacional para el Fomento de Rotaciones de Cultivo en Tierras de Secano"),
        QStringLiteral(" Programa Nacional para el Fomento de la Calidad de las Legumbres"),
        QStringLiteral(" Programa Nacional para el Fomento de la Calidad del Tabaco"),
        QStringLiteral(" Superficie por la que no solicita ayuda"),
        QStringLiteral(" Ayudas destinadas a indemnizar las dificultades naturales en zonas de montaña"),
        QStringLiteral(" Ayudas destinadas a indemnizar las dificultades naturales en zonas distintas a las de "
                       "montaña"),
        QStringLiteral(" Programa Nacional para el Fomento de la Calidad del Algodón"),
    };
    return t;
}

QString TextoFilaASR(const ResumenASR& resumen, int fila)
{
    // The range is tested before the array is read. A row that was counted with an area of 0 is
    // still formatted; only one that no parcel named comes back empty.
    if (fila < 1 || fila > kFilasASR || !resumen.usadas[size_t(fila - 1)]) return {};
    return SpanishText::format(resumen.filas[size_t(fila - 1)], QStringLiteral("###,##0.00"));
}

QString TextoTotalASR(const ResumenASR& resumen)
{
    return SpanishText::format(resumen.total, QStringLiteral("###,##0.00"));
}

}  // namespace Declaracion
