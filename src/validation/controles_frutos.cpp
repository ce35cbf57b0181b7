/*
 * Checks the tree counts of a nut-crop line, going from findings that need only the line's own
 * values to those that need the enclosure's SIGPAC row. ControlesFrutos takes the crop's minimum
 * density from DensidadMinimaFruto and hands its findings to SacaError. Enclosures that get 818 go
 * into run.recintos818, which EnRecintos818 reads back, so its answer depends on the lines already
 * passed through ControlesFrutos.
 */
#include "validation/controles_frutos.h"

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/value_readers.h"
#include "validation/controles_campos.h"
#include "validation/saca_error.h"

namespace ResumenSuperficies {

namespace {

struct Especie {
    const char* campoSigpac;
    const char* nombre;
};
// In the order 818 compares them.
const Especie kEspecies[] = {{"FSIGNUMALM", "Almendros"},
                             {"FSIGNUMNOG", "Nogales"},
                             {"FSIGNUMALG", "Algarrobos"},
                             {"FSIGNUMPIS", "Pistachos"},
                             {"FSIGNUMAVE", "Avellanos"}};

// The index follows kEspecies, so a change of order must be made in both places or 818 compares
// different species. It is not checked: callers pass 0 to 4.
QVariant arbolesLinea(const LineaResumen& l, int especie)
{
    const QVariant* v[] = {&l.numAlm, &l.numNog, &l.numAlg, &l.numPis, &l.numAve};
    return *v[especie];
}

Hallazgo enRecintoFruto(long codigo, const LineaResumen& l, const QString& texto = {})
{
    Hallazgo h = HallazgoRecinto(codigo, l, false);
    h.texto = texto;
    return h;
}

}  // namespace

bool DensidadMinimaFruto(const QString& cultivo, QString* especie, double* minima)
{
    static const struct {
        const char* cultivo;
        const char* especie;
        double minima;
    } kMinimas[] = {{"104", "Almendros", 80},
                    {"112", "Nogales", 60},
                    {"125", "Algarrobos", 30},
                    {"135", "Pistachos", 150},
                    {"134", "Avellanos", 150}};
    for (const auto& m : kMinimas)
        if (cultivo == QLatin1String(m.cultivo)) {
            if (especie) *especie = QString::fromUtf8(m.especie);
            if (minima) *minima = m.minima;
            return true;
        }
    return false;
}

bool EnRecintos818(const Ejecucion& run, const RecintoRef& recinto) { return run.recintos818.contains(recinto); }

Error ControlesFrutos(Ejecucion& run, const LineaResumen& l)
{
    QString especie;
    double minima = 0;
    const bool fruto = DensidadMinimaFruto(l.cultivo(), &especie, &minima);
    if (!fruto) return {};
    double declarados = 0;
    // Trees of the five species are added whatever the crop is: 50 almond and 40 walnut trees on
    // one hectare of crop 104 make 90, which meets its minimum of 80.
    for (int i = 0; i < 5; ++i) declarados += Values::asNumber(arbolesLinea(l, i));

    if (declarados == 0) SacaError(run, enRecintoFruto(810, l));
    if (Values::asNumber(l.supPa) < 0.1) {
        Hallazgo h;
        h.codigo = 801;
        h.n1 = l.impreso();
        h.n2 = l.parcelaAgricola();
        SacaError(run, h);
    }
    if (Values::asInteger(l.numPac) != 1) return {};

    // The SIGPAC row of the enclosure, for 811 and 818.
    bool enSigpac = false;
    // Without SIGPAC enSigpac stays false, which skips 811 and 818 but still lets 812 run on the
    // declared trees.
    if (run.sigpac) {
        Error e;
        enSigpac = run.sigpac->LeerFila(
            Funciones::TablaSigpac(),
            QStringLiteral("FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ? AND FSIGRECINT = ?"),
            {Values::asText(l.codPrv) + Values::asText(l.codMun), Values::asInteger(l.poligono),
             Values::asInteger(l.parcela), Values::asInteger(l.recinto)},
            e);
        if (e) return e;
    }
    const QString tablaSigpac = Funciones::TablaSigpac();

    // A density over an area of 0 is not computed: the line simply gets no density finding.
    bool falla811 = false;
    if (enSigpac) {
        double sigpac = 0;
        for (const Especie& s : kEspecies)
            sigpac += Values::asNumber(run.sigpac->Campo(tablaSigpac, QLatin1String(s.campoSigpac)));
        const double area = Values::asNumber(l.supCat);
        // For crop 104, 150 recorded trees over 2 ha give 75 per hectare, below 80, so 811 is
        // raised.
        if (area != 0 && sigpac / area < minima) {
            falla811 = true;
            SacaError(run, enRecintoFruto(811, l, especie));
        }
    }
    // 811 ends the line here: neither 812 nor 818 is tried, and the enclosure is not entered in
    // recintos818.
    if (falla811) return {};

    const double sembrada = l.sembrada();
    if (sembrada != 0 && declarados / sembrada < minima) SacaError(run, enRecintoFruto(812, l, especie));

    if (!enSigpac) return {};
    bool excede = false;
    for (int i = 0; i < 5; ++i) {
        const QVariant enRecinto = run.sigpac->Campo(tablaSigpac, QLatin1String(kEspecies[i].campoSigpac));
        // A null count gives nothing to compare with, whereas a recorded 0 does count and a single
        // declared tree exceeds it.
        if (enRecinto.isNull()) continue;
        if (Values::asNumber(enRecinto) < Values::asNumber(arbolesLinea(l, i))) {
            excede = true;
            SacaError(run, enRecintoFruto(818, l, QString::fromUtf8(kEspecies[i].nombre)));
        }
    }
    // Entered once after the loop, however many species exceeded their count.
    if (excede)
        run.recintos818.insert({Values::asText(l.codPrv), Values::asText(l.codMun), Values::asInteger(l.poligono),
                                Values::asInteger(l.parcela), Values::asInteger(l.recinto)});
    return {};
}

}  // namespace ResumenSuperficies
