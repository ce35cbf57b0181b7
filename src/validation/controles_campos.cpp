/*
 * Checks the fields of one parcel line: crop, variety, aid lines, location and areas. The numbered
 * Error functions only judge values and return true when one fails; ValidacionesPantalla gives
 * them the line's values in a fixed order, writes the findings and tells whether it wrote any. The
 * product, variety and combination lists it needs are loaded once into the run and kept there for
 * the lines that follow. Errores114 is a separate entry for the dry or irrigated mark.
 */
#include "validation/controles_campos.h"

#include <QStringList>

#include "shell/db/cclasedatosado.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "validation/saca_error.h"

namespace ResumenSuperficies {

namespace {

// Compared as whole texts, so the order of the letters counts: "HR" is accepted, "RH" is not.
const QStringList kLineasFrutos = {
    QStringLiteral("H"),   QStringLiteral("R"),   QStringLiteral("HR"),  QStringLiteral("U"),  QStringLiteral("HU"),
    QStringLiteral("UH"),  QStringLiteral("G"),   QStringLiteral("GU"),  QStringLiteral("UG"), QStringLiteral("HGU"),
    QStringLiteral("GHU"), QStringLiteral("UHG"), QStringLiteral("UGH"), QStringLiteral("HG"), QStringLiteral("GH")};

bool vacioOCero(const QVariant& v) { return v.isNull() || Values::asNumber(v) == 0; }

// A few digits, as codes are written, are a number without parsing the text on every line.
bool esNumerico(const QString& texto)
{
    // Empty, longer or other texts are left to SpanishText::isNumeric.
    bool digitos = !texto.isEmpty() && texto.size() <= 15;
    for (const QChar c : texto) digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return digitos || SpanishText::isNumeric(texto);
}

// The reference lists of the checks, read the first time a line needs them.
const QSet<ClaveTexto>& productosListados(Ejecucion& run)
{
    if (!run.productosLeidos) {
        // Set before the read, so a failed one is not repeated for each line. The list then stays
        // empty, which Error101 takes as nothing to check against.
        run.productosLeidos = true;
        if (auto filas = run.datos.EjecutaQuery(QStringLiteral("[Listado de productos]"), &run.prompter))
            for (const QVariantList& f : filas->rows()) run.productosListados.insert(Values::asText(f.value(0)));
    }
    return run.productosListados;
}

// The varieties of every crop at once, as "[Listado de variedades por producto]" lists them for one crop.
const QSet<ClaveTexto>& variedadesListadas(Ejecucion& run, const QString& cultivo)
{
    if (!run.variedadesLeidas) {
        run.variedadesLeidas = true;
        Error e;
        const RowList filas = run.datos.LeerLista(
            QStringLiteral("SELECT M00PRD.FPRDCODIGO, M00VAR.FVARCODIGO FROM M00PRD INNER JOIN M00VAR ON "
                           "M00PRD.FPRDCODIGO = M00VAR.FVARCODPRD WHERE M00VAR.FVARCODIGO <> '...'"),
            e);
        if (e) run.informa(e, QStringLiteral("Error102"));
        for (const QVariantList& f : filas.rows())
            run.variedadesListadas[Values::asText(f.value(0))].insert(Values::asText(f.value(1)));
    }
    // A crop without varieties needs an empty set that outlives the call, as a reference is
    // returned.
    static const QSet<ClaveTexto> kNinguna;
    const auto it = run.variedadesListadas.constFind(cultivo);
    return it == run.variedadesListadas.constEnd() ? kNinguna : *it;
}

const QSet<ClaveTexto>& combinaciones(Ejecucion& run)
{
    // An empty list here is no exemption: Error105 looks the text up in it regardless, unlike
    // Error101 and Error102.
    if (!run.combinacionesLeidas) {
        run.combinacionesLeidas = true;
        Error e;
        const RowList filas = run.datos.LeerLista(QStringLiteral("SELECT FCPALINAYU FROM M00CPA"), e);
        if (e) run.informa(e, QStringLiteral("Error105"));
        for (const QVariantList& f : filas.rows()) run.combinacionesAyuda.insert(Values::asText(f.value(0)));
    }
    return run.combinacionesAyuda;
}

}  // namespace

bool EsFrutoCascara(const QString& cultivo)
{
    static const QSet<ClaveTexto> kFrutos = {QStringLiteral("104"), QStringLiteral("112"), QStringLiteral("125"),
                                             QStringLiteral("134"), QStringLiteral("135")};
    return kFrutos.contains(cultivo);
}

bool Error101(const QVariant& cultivo, const QSet<ClaveTexto>& productosListados)
{
    const QString c = Values::asText(cultivo);
    if (c.isEmpty() || c.size() != 3 || !esNumerico(c)) return true;
    return !productosListados.isEmpty() && !productosListados.contains(c);
}

bool Error102(const QVariant& variedad, const QSet<ClaveTexto>& variedadesDelCultivo)
{
    // "..." has a valid shape but is left out of the loaded list, so it passes only for a crop
    // with no listed varieties.
    const QString v = Values::asText(variedad);
    if (v.size() != 3 || (v != QLatin1String("...") && !esNumerico(v))) return true;
    return !variedadesDelCultivo.isEmpty() && !variedadesDelCultivo.contains(v);
}

bool Error105(const QVariant& lineasAyuda, const QString& cultivo, const QSet<ClaveTexto>& combinaciones)
{
    const QString l = Values::asText(lineasAyuda);
    if (l.isEmpty()) return true;
    // Capitals A to Z and Ñ only: a space, a comma or a small letter already fails.
    for (const QChar c : l)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QChar(0x00D1))) return true;
    // A nut crop has to pass both lists: 104 with "A" fails here, while 104 with "HR" still has to
    // be in M00CPA.
    if (EsFrutoCascara(cultivo) && !kLineasFrutos.contains(l)) return true;
    return !combinaciones.contains(l);
}

bool Error106(const QVariant& provincia)
{
    // "07" passes, "7" fails for its length and "53" for its range.
    const QString p = Values::asText(provincia);
    if (p.size() != 2 || !p.at(0).isDigit() || !p.at(1).isDigit()) return true;
    const int n = p.toInt();
    return n < 1 || n > 52;
}

bool Error107(const QVariant& municipio)
{
    const QString m = Values::asText(municipio);
    return m.isEmpty() || !esNumerico(m);
}

// Only null fails: a polygon of 0 is accepted, while a parcel or enclosure of 0 is not.
bool Error108(const QVariant& poligono) { return poligono.isNull(); }
bool Error109(const QVariant& parcela) { return vacioOCero(parcela); }
bool Error110(const QVariant& recinto) { return vacioOCero(recinto); }
bool Error111(int impreso, double sembrada) { return (impreso == 1 || impreso == 3) && sembrada == 0; }
bool Error112(int impreso, double superficieSigpac) { return (impreso == 1 || impreso == 3) && superficieSigpac == 0; }
bool Error113(const QVariant& superficieParcela) { return vacioOCero(superficieParcela); }

bool Error114(const QString& cultivo, const QVariant& secanoRegadio)
{
    // Null is let through, but an empty text that is not null fails.
    if (cultivo == QLatin1String("303") || secanoRegadio.isNull()) return false;
    const QString s = Values::asText(secanoRegadio);
    return s != QLatin1String("S") && s != QLatin1String("R");
}

bool ValidacionesPantalla(Ejecucion& run, const LineaResumen& l)
{
    const int impreso = l.impreso();
    const int parcela = l.parcelaAgricola();
    bool escrito = false;
    // Ends the checks at a null: the caller gets false, even though findings written before it
    // stay.
    const auto sinValor = [&]() {
        run.informa(Error::make(94, QStringLiteral("Uso no válido de Null")), QStringLiteral("ValidacionesPantalla"));
        return false;
    };
    if (l.codPrd.isNull()) return sinValor();
    const QString cultivo = l.cultivo();
    const bool falla101 = Error101(l.codPrd, productosListados(run));
    if (falla101) escrito |= SacaErrorParcela(run, 101, impreso, parcela);
    // The variety is judged against its crop's list, so it is skipped when the crop itself has
    // failed.
    if (!falla101 && Error102(l.codVar, variedadesListadas(run, cultivo)))
        escrito |= SacaErrorParcela(run, 102, impreso, parcela);
    if (Error105(l.lineasAyuda, cultivo, combinaciones(run))) escrito |= SacaErrorParcela(run, 105, impreso, parcela);
    const std::pair<long, bool (*)(const QVariant&)> recinto[] = {
        {106, Error106}, {107, Error107}, {108, Error108}, {109, Error109}, {110, Error110}};
    // Paired by position with the table above; both must change together.
    const QVariant* const valores[] = {&l.codPrv, &l.codMun, &l.poligono, &l.parcela, &l.recinto};
    for (int i = 0; i < 5; ++i)
        if (recinto[i].second(*valores[i])) {
            SacaError(run, HallazgoRecinto(recinto[i].first, l, true));
            escrito = true;
        }
    // Null is tested here, not at the top, so the findings on codes and location are written
    // first.
    if (l.supSem.isNull()) return sinValor();
    if (Error111(impreso, l.sembrada())) {
        SacaError(run, HallazgoRecinto(111, l, false));
        escrito = true;
    }
    if (l.supCat.isNull()) return sinValor();
    if (Error112(impreso, Values::asNumber(l.supCat))) {
        SacaError(run, HallazgoRecinto(112, l, false));
        escrito = true;
    }
    if (Error113(l.supPa)) escrito |= SacaErrorParcela(run, 113, impreso, parcela);
    return escrito;
}

void Errores114(Ejecucion& run, const LineaResumen& l)
{
    if (Error114(l.cultivo(), l.secReg)) SacaError(run, HallazgoRecinto(114, l, true));
}

Hallazgo HallazgoRecinto(long codigo, const LineaResumen& l, bool conParcela)
{
    Hallazgo h;
    h.codigo = codigo;
    h.n1 = Values::asNumber(l.codPrv);
    h.n2 = Values::asNumber(l.codMun);
    h.n3 = Values::asNumber(l.poligono);
    h.n4 = Values::asNumber(l.parcela);
    h.n5 = Values::asInteger(l.recinto);
    // Without the parcel, as for 111 and 112, k1 and k2 keep the defaults of Hallazgo and the
    // finding names only the enclosure.
    if (conParcela) {
        h.k1 = l.parcelaAgricola();
        h.k2 = l.impreso();
    }
    return h;
}

}  // namespace ResumenSuperficies
