/*
 * Walks the line set once and turns each row into figures, lists and flags kept in the shared
 * Ejecucion. PrimeraPasada finds the column positions, reads a row into a LineaResumen and hands
 * it to linea, which looks up the municipality and crop through per-run caches before it
 * accumulates, because the later steps take zone, comarca, yield index and crop marks from them.
 * Rows of the work sets are created on demand and then added to by index. The first error stops
 * the loop, and whatever earlier lines or earlier steps of the same line added stays in the
 * Ejecucion.
 */
#include "validation/primera_pasada.h"

#include <QSet>
#include <QStringBuilder>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"
#include "validation/controles_campos.h"
#include "validation/controles_frutos.h"
#include "validation/importes_rpu.h"
#include "validation/medidas.h"

namespace ResumenSuperficies {

namespace {

// The columns handed to buscaOCrea along with the key of a reM row. The list is built once and
// shared, so a line pays nothing for it.
const QStringList& cerosREM()
{
    static const QStringList c = {QStringLiteral("FREMSupPac"), QStringLiteral("FREMSCOPL"),
                                  QStringLiteral("FREMSRO"),    QStringLiteral("FREMSRV"),
                                  QStringLiteral("FREMSupFor"), QStringLiteral("FREMCARGAIC")};
    return c;
}
const QStringList& cerosREC()
{
    static const QStringList c = {QStringLiteral("FRECSupTot"), QStringLiteral("FRECSBARBE"),
                                  QStringLiteral("FRECSTeori")};
    return c;
}
const QStringList& cerosRBA()
{
    static const QStringList c = {QStringLiteral("FRBASupTot"), QStringLiteral("FRBASBARBE"),
                                  QStringLiteral("FRBASTeori")};
    return c;
}

// Applied after each addition to the crop groups and the total area, so that binary residue does
// not build up over the lines.
double redondea(double v) { return Funciones::Redondea(v, 2); }

// The text takes the field first and the table second, the reverse of the parameters; both are
// filled by one arg call, so a "%" in a name is not expanded again.
Error sinFila(const QString& tabla, const QString& campo)
{
    return Error::make(ErrorNumber::FieldNotInBuffer,
                       QStringLiteral("No se encuentra el campo %1 de %2").arg(campo, tabla));
}

// The crop's facts, read the first time a line names it; the reference stays good while the pass adds none.
const Producto& productoDe(Ejecucion& run, const QString& codigo, Error& e)
{
    const auto it = run.productos.constFind(codigo);
    if (it != run.productos.constEnd()) return *it;
    Producto p;
    const QString t = QStringLiteral("M00PRD");
    // A code without a row is cached too, with existe left as Producto starts it, and the caller
    // turns that into the missing-row error.
    if (run.datos.LeerFila(t, QStringLiteral("FPRDCODIGO = ?"), {codigo}, e)) {
        const auto marca = [&](const char* c) { return Values::asFlag(run.datos.Campo(t, QLatin1String(c))); };
        p.existe = true;
        p.nombre = Values::asText(run.datos.Campo(t, QStringLiteral("FPRDNOMBRE")));
        p.cereal = marca("FPRDCEREAL");
        p.oleaginosa = marca("FPRDOLEAGI");
        p.proteaginosa = marca("FPRDPROTEA");
        p.linoNT = marca("FPRDLINONT");
        p.barbecho = marca("FPRDBARBE");
        p.algodon = marca("FPRDALGODO");
        p.arroz = marca("FPRDARROZ");
        p.fruCas = marca("FPRDFRUCAS");
        p.secCas = marca("FPRDSECCAS");
    }
    // On an error nothing goes into the cache and the caller gets this shared empty crop, so e has
    // to be tested before the reference is used.
    static const Producto kSinLeer;
    return e ? kSinLeer : *run.productos.insert(codigo, p);
}

// The municipality's facts, as productoDe.
const Municipio& municipioDe(Ejecucion& run, const QString& provincia, const QString& municipio, Error& e)
{
    const auto it = run.municipios.constFind({provincia, municipio});
    if (it != run.municipios.constEnd()) return *it;
    Municipio m;
    const QString t = QStringLiteral("M00MUN");
    // The municipality is matched by province and FMUNCATAST together, since the same municipality
    // code can occur in several provinces. The same pair is the cache key.
    if (run.datos.LeerFila(t, QStringLiteral("FMUNCODPRV = ? AND FMUNCATAST = ?"), {provincia, municipio}, e)) {
        m.existe = true;
        m.nombre = Values::asText(run.datos.Campo(t, QStringLiteral("FMUNNOMBRE")));
        m.comarca = Values::asText(run.datos.Campo(t, QStringLiteral("FMUNCODCOM")));
        m.tipoZona = Values::asText(run.datos.Campo(t, QStringLiteral("FMUNTIPZON")));
        const QString c = QStringLiteral("M00COM");
        // Needs the comarca code just read from the municipality. Without a comarca row the
        // municipality still counts as existing; only comarcaExiste stays unset, and that matters
        // later for dryland lines.
        if (run.datos.LeerFila(c, QStringLiteral("FCOMCODPRV = ? AND FCOMCODCOM = ?"), {provincia, m.comarca}, e)) {
            m.comarcaExiste = true;
            m.irc = run.datos.Campo(c, QStringLiteral("FCOMIRC"));
            m.ibs = run.datos.Campo(c, QStringLiteral("FCOMIBS"));
        }
    }
    static const Municipio kSinLeer;
    return e ? kSinLeer : *run.municipios.insert({provincia, municipio}, m);
}

// The list keeps the places in the order they are first seen and the hash maps each code to its
// position. With lines in 28, 45 and 28 the list is 28, 45, and the third line adds to position 0.
// That order decides ties and running sums when the declaration's place is chosen.
void sumaLugar(QList<SuperficieLugar>& lista, QHash<ClaveTexto, int>& indice, const QString& codigo, double sembrada,
               bool conMedidas)
{
    auto it = indice.find(codigo);
    if (it == indice.end()) {
        it = indice.insert(codigo, static_cast<int>(lista.size()));
        lista.append({codigo, 0, 0});
    }
    SuperficieLugar& l = lista[*it];
    l.sembrada += sembrada;
    if (conMedidas) l.conMedidas += sembrada;
}

bool enLista(const QString& valor, std::initializer_list<const char*> lista)
{
    for (const char* v : lista)
        if (valor == QLatin1String(v)) return true;
    return false;
}

// Steps of one line; an error ends the run. `solicitaIC`: the application asks for the natural-handicap allowance.
Error linea(Ejecucion& run, const LineaResumen& l, bool solicitaIC)
{
    Totales& tot = run.totales;
    const QString prv = Values::asText(l.codPrv);
    const QString mun = Values::asText(l.codMun);
    const QString cultivo = l.cultivo();
    const QString variedad = Values::asText(l.codVar);
    const QString lineas = l.lineas();
    const QString regimen = Values::asText(l.secReg);
    const bool secano = l.secano();
    const double sembrada = l.sembrada();
    // The aid letters are tested one by one and in upper case only; a line may carry several, so
    // the separate tests further down can all apply to it.
    const auto tiene = [&](char letra) { return lineas.contains(QLatin1Char(letra)); };

    Error e;
    // Nothing but these two look-ups adds to their caches while the line is read.
    const Municipio& municipio = municipioDe(run, prv, mun, e);
    if (e) return e;
    // A failed field check only raises the flag and the line goes on. It runs before the existence
    // test below, so a line with an unknown code still gets its field checks.
    if (ValidacionesPantalla(run, l)) run.errorCampos = true;
    const Producto& producto = productoDe(run, cultivo, e);
    if (e) return e;
    if (!municipio.existe || !producto.existe) {
        // The line is copied into the run for the message. The municipality goes first: when both
        // codes are unknown, the flag is true and only the municipality is named.
        run.lineaSinFila = LineaSinFila{l, !municipio.existe};
        return ErrorLineaSinFila(*run.lineaSinFila);
    }
    // Built in one go: the caption changes on every line.
    run.rotulo(QStringLiteral("Calculando resúmenes (") % prv % QLatin1Char(',') % mun % QLatin1Char(',') %
               Values::asText(l.poligono) % QLatin1Char(',') % Values::asText(l.parcela) % QStringLiteral(") ") %
               municipio.nombre % QStringLiteral(" - ") % producto.nombre);
    Errores114(run, l);
    // Overwritten by every line, so after a complete pass it holds the class of the last line,
    // which is empty when that comarca is missing or its index has no class.
    tot.claseRendimiento = municipio.comarcaExiste ? ClaseRendimiento(municipio.irc) : QString();

    // Keeps a nut area from being added twice to supSecCas: once by its branch in the chain below
    // and again by the catch-all test after it.
    bool secCasContada = false;
    // U is not a summary letter, so a line with U alone gets in here only with crop 025. Other U
    // lines skip the block but still reach AcumulaRPU.
    if (LineaConResumen(lineas) || (tiene('U') && cultivo == QLatin1String("025"))) {
        if (!run.modificacion && (tiene('G') || tiene('H')))
            if (Error x = ControlesFrutos(run, l)) return x;
        const int fREM = run.reM.buscaOCrea({regimen, prv, mun}, cerosREM());
        // -1 means no row. fREC stays -1 on lines that are not dryland and is used only under
        // secano; fRBA can also stay -1 on dryland, when the index has no class, so each use tests
        // it.
        int fREC = -1, fRBA = -1;
        if (secano) {
            // Only dryland needs the comarca, because its work sets are keyed by comarca and by
            // yield class; other lines go on without one.
            if (!municipio.comarcaExiste) return sinFila(QStringLiteral("M00COM"), QStringLiteral("FCOMIRC"));
            fREC = run.reC.buscaOCrea({prv, municipio.comarca}, cerosREC());
            const QString clase = ClaseRendimiento(municipio.irc);
            if (!clase.isEmpty()) {
                // Has to be asked before buscaOCrea, after which the row exists in either case.
                // The index and its companion value are written only for a new row, so they come
                // from the first line that reached the class.
                const bool nueva = run.rBA.busca({clase}) < 0;
                fRBA = run.rBA.buscaOCrea({clase}, cerosRBA());
                if (nueva) {
                    run.rBA.pon(fRBA, QStringLiteral("fRBAIRC"), Values::asNumber(municipio.irc));
                    run.rBA.pon(fRBA, QStringLiteral("fRBAIBS"), Values::asNumber(municipio.ibs));
                }
            }
        }
        const int grupo = GrupoCultivo(cultivo);
        // Groups run from 1 and the array from 0: crop 033 is group 2 and adds to supGrupo[1].
        if (tiene('A') && grupo > 0) {
            tot.supGrupo[grupo - 1] = redondea(tot.supGrupo[grupo - 1] + sembrada);
            if (secano) {
                tot.secanoArable = true;
                if (fRBA >= 0) run.rBA.suma(fRBA, QStringLiteral("FRBASupTot"), sembrada);
            }
        }
        // The first branch that matches takes the line, so the order of the tests matters. Cotton
        // under K and rice under J match an empty branch: they add nothing here and are kept from
        // the tests after it.
        if (tiene('A') && (producto.cereal || producto.oleaginosa || producto.proteaginosa || producto.linoNT)) {
            run.reM.suma(fREM, QStringLiteral("FREMSupPac"), sembrada);
            run.reM.suma(fREM, QStringLiteral("FREMSCOPL"), sembrada);
            if (secano) run.reC.suma(fREC, QStringLiteral("FRECSupTot"), sembrada);
        } else if (tiene('A') && producto.barbecho) {
            run.reM.suma(fREM, QStringLiteral("FREMSupPac"), sembrada);
            if (secano) {
                run.reC.suma(fREC, QStringLiteral("FRECSBARBE"), sembrada);
                // Set here as well as under the crop groups, because a fallow crop need not belong
                // to a group.
                tot.secanoArable = true;
                if (fRBA >= 0) run.rBA.suma(fRBA, QStringLiteral("FRBASBARBE"), sembrada);
            }
        } else if (tiene('U') && cultivo == QLatin1String("025")) {
            run.reM.suma(fREM, QStringLiteral("FREMSRO"), sembrada);
        } else if ((tiene('K') && producto.algodon) || (tiene('J') && producto.arroz)) {
        } else if (tiene('H') && producto.fruCas) {
            tot.supFruCas += sembrada;
        } else if (tiene('G') && producto.secCas) {
            tot.supSecCas += sembrada;
            secCasContada = true;
        } else if (tiene('W') && (cultivo == QLatin1String("082") || cultivo == QLatin1String("126"))) {
            tot.supLineaW += sembrada;
        } else if (cultivo == QLatin1String("400") && !Values::asText(l.forNex).trimmed().isEmpty()) {
            // The first two characters pick the total: "0512" gives "05" and goes to
            // supForestal05, "93" falls in the range 91 to 98. A text that is no number gives 0
            // and matches none of them.
            const QString anexo = Values::asText(l.forNex).left(2);
            const int n = anexo.toInt();
            if (n >= 91 && n <= 98)
                tot.supForestal9x += sembrada;
            else if (anexo == QLatin1String("05"))
                tot.supForestal05 += sembrada;
            else if (anexo == QLatin1String("09") || anexo == QLatin1String("10"))
                tot.supForestal0910 += sembrada;
        }
    }

    // From here on the steps do not depend on the summary block, so they also run for lines that
    // skipped it.
    if (tiene('U')) AcumulaRPU(run.rIP, regimen, cultivo, prv, mun, sembrada, Values::asNumber(l.supSol), 2);
    const QString zona = Values::asText(l.zmzd);
    // A text with both marks counts as ZM only.
    if (zona.contains(QStringLiteral("ZM")))
        tot.supZM += sembrada;
    else if (zona.contains(QStringLiteral("ZD")))
        tot.supZD += sembrada;
    // Catches a G line whose crop is a nut but which an earlier branch of the chain took, for
    // example one that also carries H with a crop marked fruCas.
    if (tiene('G') && producto.secCas && !secCasContada) tot.supSecCas += sembrada;
    const QString medidas = Values::asText(l.medidas);
    if (!medidas.isEmpty() || !Values::asText(l.ayuda2078).isEmpty()) AcumulaMedidas(run, l);
    if (solicitaIC) CalcularUnImporteIC(run.zonasIC, municipio.tipoZona, regimen, cultivo, variedad, sembrada);
    if (tiene('O')) {
        // O is a summary letter, so the block above has already created this row; here its index
        // is only found again.
        const int fREM = run.reM.busca({regimen, prv, mun});
        if (fREM >= 0) run.reM.suma(fREM, QStringLiteral("FREMSupFor"), sembrada);
        tot.supForrajes += sembrada;
    }
    tot.superficieTotal = redondea(tot.superficieTotal + sembrada);

    const QString cuadro = Values::asText(l.cuadroASR);
    if (!cuadro.isEmpty()) {
        const bool pastos = cultivo == QLatin1String("059") || cultivo == QLatin1String("060");
        // A box list such as "1-3" adds the line's area to each box named, not a share of it. For
        // dryland crop 059, box 1 gets supSol and box 3 the sown area, both in column 0. Empty
        // parts are kept, so "1--3" ends the run, as does a number outside 1 to 16, which would
        // index past the boxes in use.
        for (const QStringView parte : QStringView(cuadro).tokenize(u'-')) {
            bool ok = false;
            const int n = parte.toInt(&ok);
            if (!ok || n < 1 || n > 16)
                return Error::make(9,
                                   QStringLiteral("El subíndice está fuera del intervalo (cuadro ASR %1)").arg(cuadro));
            tot.cuadroASR[n][secano ? 0 : 1] += (pastos && (n == 1 || n == 4)) ? Values::asNumber(l.supSol) : sembrada;
        }
    }

    if (l.impreso() == 1 && Values::asFlag(l.pasCom)) tot.pastosComunes = true;
    // Crop 027 has its own variety list, shorter than the one for 025 below; variety 904 sets a
    // separate flag in both.
    if (cultivo == QLatin1String("027")) {
        if (enLista(variedad,
                    {"905", "906", "907", "908", "910", "915", "916", "917", "918", "919", "920", "921", "922"}))
            tot.noAlimentario = true;
        if (variedad == QLatin1String("904")) tot.destinoNoAlimentario = true;
    }
    // Crop and variety written one after the other, compared without joining them: every code of the lists is of
    // crop 025.
    static const QLatin1String kNoAlimentario[] = {
        QLatin1String("025905"), QLatin1String("025906"), QLatin1String("025907"), QLatin1String("025908"),
        QLatin1String("025910"), QLatin1String("025915"), QLatin1String("025916"), QLatin1String("025917"),
        QLatin1String("025918"), QLatin1String("025919"), QLatin1String("025920"), QLatin1String("025921"),
        QLatin1String("025922"), QLatin1String("025923"), QLatin1String("025924"), QLatin1String("025930")};
    // True when crop plus variety spell t, wherever the split falls. For "025" and "904" against
    // "025904", the sizes add up to 6, the first three characters match the crop and the rest the
    // variety. The size test comes first and keeps both cuts within t.
    const auto unidos = [&](QLatin1String t) {
        if (cultivo.size() + variedad.size() != t.size()) return false;
        const qsizetype n = std::min(cultivo.size(), t.size());
        return QStringView(cultivo) == t.first(n) && QStringView(variedad) == t.sliced(n);
    };
    // Compares only as many characters as each part and t have in common, so a joined text shorter
    // than t would also pass; the length test at the call rules that out.
    const auto empiezan = [&](QLatin1String t) {
        const qsizetype n = std::min(cultivo.size(), t.size());
        return QStringView(cultivo).first(n) == t.first(n) &&
               QStringView(variedad).first(std::min(variedad.size(), t.size() - n)) ==
                   t.sliced(n, std::min(variedad.size(), t.size() - n));
    };
    // A quick filter: the sixteen comparisons run only for six-character codes that begin with
    // 025.
    if (cultivo.size() + variedad.size() == 6 && empiezan(QLatin1String("025"))) {
        for (const QLatin1String u : kNoAlimentario)
            if (unidos(u)) tot.noAlimentario = true;
        if (unidos(QLatin1String("025904"))) tot.destinoNoAlimentario = true;
    }

    // Only the measures text decides whether the area also counts as under measures; ayuda2078
    // does not. The municipality key is province plus municipality, which EligeMunicipio's caller
    // later cuts after two characters, so the province code has to be two long.
    sumaLugar(tot.superficieProvincia, tot.indiceProvincia, prv, sembrada, !medidas.isEmpty());
    sumaLugar(tot.superficieMunicipio, tot.indiceMunicipio, prv + mun, sembrada, !medidas.isEmpty());
    if (!medidas.isEmpty()) AcumulaSMA(run, medidas.left(2), cultivo, secano, sembrada);
    // Reached only by a line that went through every step; one that ends in an error does not
    // advance the progress.
    run.avanza();
    return {};
}

}  // namespace

Error ErrorLineaSinFila(const LineaSinFila& sinFila)
{
    const LineaResumen& l = sinFila.linea;
    // Used for the plain numbers. Province, municipality and crop stay texts, so their leading
    // zeros appear in the message.
    const auto numero = [](const QVariant& v) { return QString::number(Values::asInteger(v)); };
    const QString linea = numero(l.numPac), parcela = numero(l.numPa), impreso = numero(l.numImp);
    const QString provincia = Values::asText(l.codPrv), municipio = Values::asText(l.codMun);
    const QString poligono = numero(l.poligono), parcelaSigpac = numero(l.parcela), recinto = numero(l.recinto);
    // One pass over the text: a code that holds "%1" is written as it is.
    const QString texto = sinFila.sinMunicipio
                              ? kTextoMunicipioSinFila.arg(linea, parcela, impreso, provincia, municipio, poligono,
                                                           parcelaSigpac, recinto)
                              : kTextoCultivoSinFila.arg(linea, parcela, impreso, provincia, municipio, poligono,
                                                         parcelaSigpac, recinto, l.cultivo());
    return Error::make(ErrorNumber::FieldNotInBuffer, texto);
}

// One listed letter is enough; an empty text gives false.
bool LineaConResumen(const QString& lineasAyuda)
{
    for (const QChar c : lineasAyuda)
        if (QStringLiteral("ABCGHJKLMOPQSWXZ").contains(c)) return true;
    return false;
}

// The index is scaled and rounded before comparing, so a stored 1.2 gives exactly 120 whatever its
// binary form. Anything that rounds to the same hundredth shares the class: 2.004 becomes 200 and
// is class "4".
QString ClaseRendimiento(const QVariant& indice)
{
    if (indice.isNull()) return {};
    // Only the listed indexes have a class: compared in whole hundredths, so 1.24 is not 1.2.
    switch (qRound64(Values::asNumber(indice) * 100)) {
    case 120: return QStringLiteral("1");
    case 150: return QStringLiteral("2");
    case 180: return QStringLiteral("3");
    case 200: return QStringLiteral("4");
    default: return {};
    }
}

// Codes are compared as texts, so "33" is in no group while "033" is in the second. The sets do
// not overlap, so the order of the search does not affect the result.
int GrupoCultivo(const QString& cultivo)
{
    static const QList<QSet<ClaveTexto>> kGrupos = {
        {"001", "002", "003", "005", "006", "007", "008", "009", "010", "011", "012", "013", "019"},
        {"033", "035", "088"},
        {"040", "041", "042", "043"},
        {"050", "051", "052", "053", "055", "236", "238", "239", "240", "241", "242"}};
    for (int g = 0; g < kGrupos.size(); ++g)
        if (kGrupos.at(g).contains(cultivo)) return g + 1;
    return 0;
}

namespace {

// The columns of the line set a line's values come from, in the order of LineaResumen's members.
constexpr const char* kColumnasLinea[] = {
    "FPAGNUMIMP", "FPAGNUMPA",  "FPAGCUAASR", "FPAGSUPPA",  "FPAGCODPRD", "FPAGCODVAR", "FPAGSECREG",
    "FPAGPASCOM", "FPACNUMPAC", "FPACCODPRV", "FPACCODMUN", "FPACPOLIGO", "FPACPARCE",  "FPACRECINT",
    "FPACSUPSEM", "FPACSUPSOL", "FPCASUPCAT", "Medidas",    "FPAGLINAYU", "FPAG2078AY", "FPAGFORNEX",
    "FPAGZMZD",   "FPACSUPSUB", "FPACNUMALM", "FPACNUMNOG", "FPACNUMALG", "FPACNUMPIS", "FPACNUMAVE",
};
// One column name for each position.
static_assert(std::size(kColumnasLinea) == std::tuple_size_v<decltype(ColumnasLinea::posiciones)>);
// Ties LineaResumen to the same count of values. A member added without its column stops the
// build, but two members swapped do not: their order has to be kept by hand.
static_assert(sizeof(LineaResumen) == std::size(kColumnasLinea) * sizeof(QVariant));

}  // namespace

ColumnasLinea::ColumnasLinea(const RowList& lineas)
{
    for (size_t i = 0; i < posiciones.size(); ++i) posiciones[i] = lineas.columnIndex(QLatin1String(kColumnasLinea[i]));
}

// A row out of range gives an empty line instead of an error. The values fill the members by
// position, so v(i), the column names and the members must stay in the same order.
LineaResumen LeeLinea(const RowList& lineas, int fila, const ColumnasLinea& columnas)
{
    if (fila < 0 || fila >= lineas.rowCount()) return {};
    // Each value copied into its place once (assigning them one by one costs twice as much).
    const auto v = [&](int i) -> const QVariant& { return lineas.value(fila, columnas.posiciones[size_t(i)]); };
    return {v(0),  v(1),  v(2),  v(3),  v(4),  v(5),  v(6),  v(7),  v(8),  v(9),  v(10), v(11), v(12), v(13),
            v(14), v(15), v(16), v(17), v(18), v(19), v(20), v(21), v(22), v(23), v(24), v(25), v(26), v(27)};
}

// Searches all the columns by name on each call; a loop should build ColumnasLinea once and use
// the other overload.
LineaResumen LeeLinea(const RowList& lineas, int fila) { return LeeLinea(lineas, fila, ColumnasLinea(lineas)); }

Error PrimeraPasada(Ejecucion& run, const RowList& lineas)
{
    const ColumnasLinea columnas(lineas);
    // Nothing the pass does changes the header's marks.
    const bool solicitaIC = Values::asFlag(run.datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLIC")));
    // Rows are taken in the order of the set, which fixes the order of the place lists and which
    // line's error is reported.
    for (int i = 0; i < lineas.rowCount(); ++i)
        if (Error e = linea(run, LeeLinea(lineas, i, columnas), solicitaIC)) return e;
    return {};
}

}  // namespace ResumenSuperficies
