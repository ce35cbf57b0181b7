/*
 * Adds the sown area of application lines to the run's measure sums, in two separate ways.
 * AcumulaMedidas() searches the line's Medidas text for the codes in kCodigosMedida and adds to
 * the matching columns of an rMA row and to run.medidas. AcumulaSMA() takes one measure and crop,
 * lets GrupoSMA() turn them into a key and adds the area under that key. The sums and the cache of
 * crop groups live in Ejecucion, so they build up over the calls of a run.
 */
#include "validation/medidas.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {

// Measure codes found in Medidas, the t00RMA column they feed and the run total (none for "16").
struct CodigoMedida {
    const char* codigo;
    const char* columna;
    // A pointer to member, so that one loop can add to whichever total the code names; null means
    // that the measure has a column but no run total.
    double TotalesMedidas::*total;
};
// A column named here also has to be in cerosRMA(), so that a new row starts it at 0 before areas
// are added.
const CodigoMedida kCodigosMedida[] = {{"S3", "FRMASUPSM3", &TotalesMedidas::s3},
                                       {"S4", "FRMASUPSM4", &TotalesMedidas::s4},
                                       {"S5", "FRMASUPSM5", &TotalesMedidas::s5},
                                       {"S7", "FRMASUPSM7", &TotalesMedidas::s7},
                                       {"S9", "FRMASUPSM9", &TotalesMedidas::s9},
                                       {"9A", "FRMASUPS9A", &TotalesMedidas::m9A},
                                       {"12", "FRMASUPS12", &TotalesMedidas::m12},
                                       {"14", "FRMASUPS14", &TotalesMedidas::m14},
                                       {"PV", "FRMASUPP14", &TotalesMedidas::pv},
                                       {"SA", "FRMASUPS13", &TotalesMedidas::sa},
                                       {"16", "FRMASUPSR", nullptr},
                                       {"21", "FRMASUPM21", &TotalesMedidas::m21}};

// The columns a new t00RMA row starts at 0; M22, M23 and RegPro stay empty.
const QStringList& cerosRMA()
{
    static const QStringList c = {
        QStringLiteral("FRMASUPM21"), QStringLiteral("FRMASUPSM3"), QStringLiteral("FRMASUPSM4"),
        QStringLiteral("FRMASUPSM5"), QStringLiteral("FRMASUPSM7"), QStringLiteral("FRMASUPSM9"),
        QStringLiteral("FRMASUPS9A"), QStringLiteral("FRMASUPS12"), QStringLiteral("FRMASUPS14"),
        QStringLiteral("FRMASUPP14"), QStringLiteral("FRMASUPS13"), QStringLiteral("FRMASUPSR")};
    return c;
}

// The crop-type code of "S3" from [Tipo de cultivo], kept for the run.
Error grupoPorTipo(Ejecucion& run, const QString& producto, bool secano, QString& grupo)
{
    // The letter S or R is part of the key because a crop flagged FPRDFRUTAL gives 003 with secano
    // and 004 without, so one crop can have two entries.
    const QString clave = producto + (secano ? QLatin1Char('S') : QLatin1Char('R'));
    const auto it = run.gruposSMA.constFind(clave);
    if (it != run.gruposSMA.constEnd()) {
        grupo = *it;
        return {};
    }
    run.datos.ParamQuery(QStringLiteral("[CodPrd]"), producto);
    Error e;
    const RowList filas = run.datos.EjecutaQuery(QStringLiteral("[Tipo de cultivo]"), e);
    if (e) return e;
    if (filas.isEmpty()) return Error::make(3021, QStringLiteral("No hay ningún registro activo"));
    const std::pair<const char*, const char*> tipos[] = {{"FPRDHERBAC", "002"},
                                                         {"FPRDHORTIC", "007"},
                                                         {"FPRDVINIFI", "008"},
                                                         {"FPRDUVAMES", "009"},
                                                         {"FPRDCITRIC", "010"}};
    // The flags are tried in the order above and the first one set decides; FPRDFRUTAL counts only
    // when none of them is. A crop with no flag set keeps its own code as its group.
    grupo = producto;
    bool hallado = false;
    for (const auto& t : tipos)
        if (Values::asFlag(filas.value(QLatin1String(t.first)))) {
            grupo = QLatin1String(t.second);
            hallado = true;
            break;
        }
    if (!hallado && Values::asFlag(filas.value(QStringLiteral("FPRDFRUTAL"))))
        grupo = secano ? QStringLiteral("003") : QStringLiteral("004");
    run.gruposSMA.insert(clave, grupo);
    return {};
}

}  // namespace

Error GrupoSMA(Ejecucion& run, const QString& medidaDada, const QString& productoDado, bool secano, QString& clave)
{
    const QString medida = medidaDada == QLatin1String("AT") ? QStringLiteral("17") : medidaDada;
    const QString producto = productoDado.isEmpty() ? QStringLiteral("000") : productoDado;
    QString grupo;
    if (medida == QLatin1String("S3")) {
        if (producto == QLatin1String("080"))
            grupo = QStringLiteral("001");
        else if (producto == QLatin1String("101"))
            grupo = QStringLiteral("005");
        else if (producto == QLatin1String("081"))
            grupo = QStringLiteral("011");
        else if (Error e = grupoPorTipo(run, producto, secano, grupo))
            return e;
    } else if (medida == QLatin1String("17")) {
        grupo = producto;
    } else {
        grupo = QStringLiteral("000");
    }
    // Three worked keys: "S3" with crop 080 gives "S3001", "AT" with crop 045 gives "17045", and
    // "S7" gives "S7000" whatever the crop.
    clave = medida + Funciones::RellenarIzquierda(grupo, 3, QStringLiteral("0"));
    return {};
}

void AcumulaSMA(Ejecucion& run, const QString& medida, const QString& producto, bool secano, double sembrada)
{
    QString clave;
    if (Error e = GrupoSMA(run, medida, producto, secano, clave)) {
        run.informa(e, QStringLiteral("AcumulaSMA"));
        return;
    }
    // Has to come before the += below, which creates the entry: afterwards contains() would be
    // true for a new key too, and its place in the order of first appearance would be lost.
    if (!run.acumuladorSMA.contains(clave)) run.acumuladorSMAOrden.append(clave);
    run.acumuladorSMA[clave] += sembrada;
}

void AcumulaMedidas(Ejecucion& run, const LineaResumen& l)
{
    // The row is found or made before the codes are looked at, so a line whose Medidas matches
    // none still leaves its row, at 0 if new.
    const int fila =
        run.rMA.buscaOCrea({Values::asText(l.secReg), Values::asText(l.codPrv), Values::asText(l.codMun)}, cerosRMA());
    const QString medidas = Values::asText(l.medidas).trimmed();
    const double sembrada = l.sembrada();
    // The columns' names made once: the summary finds a column by its name.
    static const QStringList kColumnas = [] {
        QStringList c;
        for (const CodigoMedida& m : kCodigosMedida) c << QLatin1String(m.columna);
        return c;
    }();
    for (qsizetype k = 0; k < qsizetype(std::size(kCodigosMedida)); ++k) {
        const CodigoMedida& m = kCodigosMedida[k];
        // The codes are searched as plain substrings and several can match: with 2.5 sown and
        // Medidas "S3 14", FRMASUPSM3 and FRMASUPS14 each gain 2.5, and so do the totals s3 and
        // m14.
        if (!medidas.contains(QLatin1String(m.codigo))) continue;
        run.rMA.suma(fila, kColumnas[k], sembrada, false);
        if (m.total) run.medidas.*(m.total) += sembrada;
    }
    const double subrogada = Values::asNumber(l.supSub);
    if (subrogada > 0) run.medidas.subrogada += subrogada;
}

}  // namespace ResumenSuperficies
