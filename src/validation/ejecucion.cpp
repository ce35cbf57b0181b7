/*
 * Holds the shared state of a validation run: typed readings of a line, hashes for its lookup
 * keys, the summary sets built with their column names, and the progress counter. The steps of the
 * run receive one Ejecucion and work on its members. The data object, the progress sink and the
 * prompter are not owned and must outlive it.
 */
#include "validation/ejecucion.h"

#include <QHashFunctions>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/guarda_resumenes.h"
#include "validation/importes_rpu.h"

namespace ResumenSuperficies {

int LineaResumen::impreso() const { return static_cast<int>(Values::asInteger(numImp)); }
int LineaResumen::parcelaAgricola() const { return static_cast<int>(Values::asInteger(numPa)); }
QString LineaResumen::cultivo() const { return Values::asText(codPrd); }
QString LineaResumen::lineas() const { return Values::asText(lineasAyuda); }
// Exactly "S" means dry; any other text counts as the other regime.
bool LineaResumen::secano() const { return Values::asText(secReg) == QLatin1String("S"); }
double LineaResumen::sembrada() const { return Values::asNumber(supSem); }

// Hashes the same three fields that equality compares, so equal keys land in the same bucket.
size_t qHash(const NumerosLinea& n, size_t seed) { return qHashMulti(seed, n.impreso, n.parcela, n.linea); }

size_t qHash(const RecintoRef& r, size_t seed)
{
    return qHashMulti(seed, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto);
}

// Inside the initialisers `prompter` is the parameter, while the member of that name is bound to
// hallazgos.avisos(). Members are built in declaration order, so `hallazgos` must stay declared
// before `prompter` in the class.
Ejecucion::Ejecucion(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, cClaseDatosDAO* sigpac,
                     const QString& cifNif, int solicitud)
    : datos(datos),
      hallazgos(datos, prompter, kModulo),
      prompter(hallazgos.avisos()),
      progreso(progreso),
      sigpac(sigpac),
      cifNif(cifNif),
      solicitud(solicitud),
      codigosTotales(Settings::codigosTotales()),
      reM({QStringLiteral("fREMSecReg"), QStringLiteral("fREMCodPrv"), QStringLiteral("fREMCodMun"),
           QStringLiteral("fREMRegPro"), QStringLiteral("FREMSupPac"), QStringLiteral("FREMSCOPL"),
           QStringLiteral("FREMSRO"), QStringLiteral("FREMSRV"), QStringLiteral("FREMSupFor"),
           QStringLiteral("FREMCARGAIC")},
          3),
      reC({QStringLiteral("fRECCodPrv"), QStringLiteral("fRECCodCom"), QStringLiteral("FRECSupTot"),
           QStringLiteral("FRECSBARBE"), QStringLiteral("FRECSTeori")},
          2),
      rBA({QStringLiteral("FRBACODIGO"), QStringLiteral("fRBAIRC"), QStringLiteral("fRBAIBS"),
           QStringLiteral("FRBASupTot"), QStringLiteral("FRBASBARBE"), QStringLiteral("FRBASTeori")},
          1),
      rIP(NuevoResumenRIP()),
      reI(NuevoResumenREI()),
      rMA({QStringLiteral("FRMASecReg"), QStringLiteral("FRMACodPrv"), QStringLiteral("FRMACodMun"),
           QStringLiteral("FRMARegPro"), QStringLiteral("FRMASUPM21"), QStringLiteral("FRMASUPM22"),
           QStringLiteral("FRMASUPM23"), QStringLiteral("FRMASUPSM3"), QStringLiteral("FRMASUPSM4"),
           QStringLiteral("FRMASUPSM5"), QStringLiteral("FRMASUPSM7"), QStringLiteral("FRMASUPSM9"),
           QStringLiteral("FRMASUPS9A"), QStringLiteral("FRMASUPS12"), QStringLiteral("FRMASUPS14"),
           QStringLiteral("FRMASUPP14"), QStringLiteral("FRMASUPS13"), QStringLiteral("FRMASUPSR")},
          3)
{
}

// The count goes on past the maximum without being shown. With a maximum of 10 and a value of 12
// nothing moves; after subeMaximo(5) the next call shows 13 of 15.
void Ejecucion::avanza()
{
    ++valor_;
    if (valor_ <= maximo_) progreso.setValue(valor_);
}

// Adds to the maximum and leaves the value alone, so steps can announce their work as they learn
// its size.
void Ejecucion::subeMaximo(int cuanto)
{
    maximo_ += cuanto;
    progreso.setRange(0, maximo_);
}

void Ejecucion::rotulo(const QString& texto) { progreso.setText(texto); }

void Ejecucion::informa(Error e, const QString& procedimiento)
{
    e.at(kModulo, procedimiento);
    prompter.reportError(e);
}

}  // namespace ResumenSuperficies
