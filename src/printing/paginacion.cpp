/*
 * Turns row lists and counts into the lines, groups and sheets that the forms print. Paginas does
 * the rounding up, and the Hojas functions pass it a count with a capacity from the header, taking
 * the largest result where several blocks share a sheet and the sum where holders or groups do
 * not. Nothing here reads the database or keeps state: the caller supplies the rows, and several
 * results hold indexes into them, so they only make sense beside the same RowList. Where rows are
 * grouped, their order decides the groups.
 */
#include "printing/paginacion.h"

#include <algorithm>

#include "shell/db/funciones_solicitud.h"
#include "shell/db/rowlist.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

// A CIF/NIF or file number that selects rows matches only itself; an empty one matches nothing.
bool mismoCodigo(const QVariant& a, const QString& b)
{
    // Only the row's value is trimmed, so b must arrive trimmed, as TitularesSUB passes it.
    const QString t = Values::asText(a).trimmed();
    return !t.isEmpty() && t == b;
}

// Gives the indexes of the matching rows in ascending order. An empty nif gives an empty list,
// because mismoCodigo rejects blank values.
QList<int> filasDe(const RowList& filas, const char* columna, const QString& nif)
{
    QList<int> r;
    const int c = filas.columnIndex(QLatin1String(columna));
    for (int i = 0; i < filas.rowCount(); ++i)
        if (mismoCodigo(filas.value(i, c), nif)) r << i;
    return r;
}

const QString kSinVariedad = QStringLiteral("...");

}  // namespace

int Paginas(int n, int k)
{
    // LineasHojaParcelas answers 0 for an unknown form number, so this check also prevents a
    // division by zero.
    if (n <= 0 || k <= 0) return 0;
    // Rounds up without adding k to n, which could overflow: at 25 a sheet, 25 lines give 24 / 25
    // + 1 = 1 and 26 give 25 / 25 + 1 = 2.
    return (n - 1) / k + 1;
}

// ---------------------------------------------------------------------------------------------------------------

QString LineaDocumentoListado(const DocumentoListado& d)
{
    return QStringLiteral("[") + (d.marcado ? QStringLiteral("X") : QStringLiteral(" ")) + QStringLiteral("] ") +
           d.texto;
}

QStringList LineasTextoAlegacion(const QString& prefijo, const QString& texto)
{
    QStringList lineas;
    QString resto = prefijo + texto;
    while (!resto.isEmpty()) {
        if (resto.size() < 106) {
            lineas << resto.trimmed();
            break;
        }
        // The blank found is the last character of the line; without one the line is the first 105.
        const qsizetype blanco = resto.left(105).lastIndexOf(QLatin1Char(' '));
        // The blank goes with the cut part and is trimmed off there. The result is at least 1, so
        // resto shrinks on each pass and the loop ends. The prefix ends in a blank, so when the
        // text's first 100 characters have none and the whole is longer than 105, the prefix
        // stands alone on the first line.
        const qsizetype fin = blanco >= 0 ? blanco + 1 : 105;
        lineas << resto.left(fin).trimmed();
        // Trimming the rest lets the next line start with a word, and a rest of blanks becomes
        // empty and adds no line.
        resto = resto.mid(fin).trimmed();
    }
    return lineas;
}

QStringList LineasCroquisListado(const QList<CroquisListado>& croquis)
{
    if (croquis.isEmpty()) return {};
    // Rule and heading are both 7 + 5 x 19 = 102 characters wide. A plan's cell below takes 10
    // characters with a one-letter mark, plus the TipoImpreso text, so the columns line up when
    // that text has 9.
    const QString regla =
        QStringLiteral("-------") + QString(QStringLiteral(" ") + QString(18, QLatin1Char('-'))).repeated(5);
    QStringList lineas{regla, QStringLiteral("Croquis") + QStringLiteral("     IMPRESO  Nº PA").repeated(5), regla};
    for (qsizetype i = 0; i < croquis.size(); i += 5) {
        // Seven blanks fill the width of the "Croquis" heading column.
        QString linea(7, QLatin1Char(' '));
        // The bound stops at the end of an incomplete last line: seven plans give one line of five
        // and one of two.
        for (qsizetype j = i; j < std::min(i + 5, croquis.size()); ++j) {
            const CroquisListado& c = croquis.at(j);
            linea += QStringLiteral(" [") + c.marca + QStringLiteral("] ") + Funciones::TipoImpreso(c.impreso, false) +
                     QLatin1Char(' ') + QString::number(c.parcela).rightJustified(4, QLatin1Char(' '));
        }
        lineas << linea;
    }
    return lineas;
}

QStringList LineasListadoComprobacion(const QList<DocumentoListado>& documentos, const QString& textoPAC,
                                      const QString& textoIC, const QString& textoAMB,
                                      const QList<CroquisListado>& croquis)
{
    QStringList lineas;
    for (const DocumentoListado& d : documentos) lineas << LineaDocumentoListado(d);
    // This order is the print order, with AMB before IC, unlike the order of the parameters.
    const struct {
        const char* prefijo;
        const QString& texto;
    } textos[] = {{"PAC: ", textoPAC}, {"AMB: ", textoAMB}, {" IC: ", textoIC}};
    for (const auto& t : textos) {
        // Without this check an empty text would still print its bare prefix as a line.
        if (t.texto.isEmpty()) continue;
        // The four blanks are added after the cut, so a printed line can reach 109 characters.
        for (const QString& l : LineasTextoAlegacion(QLatin1String(t.prefijo), t.texto))
            lineas << QStringLiteral("    ") + l;
    }
    lineas << LineasCroquisListado(croquis);
    return lineas;
}

int HojasListadoComprobacion(int lineas) { return Paginas(lineas, kLineasListado); }

// ---------------------------------------------------------------------------------------------------------------

QList<LineaAlegacion> LineasAlegacion(const RowList& filas, int impreso, const QString& columnaImpreso,
                                      const QString& columnaLinea, const QString& columnaVariedad)
{
    QList<LineaAlegacion> lineas;
    const int cImpreso = filas.columnIndex(columnaImpreso);
    const int cLinea = filas.columnIndex(columnaLinea);
    const int cVariedad = filas.columnIndex(columnaVariedad);
    for (int i = 0; i < filas.rowCount(); ++i) {
        // Both allegation forms can come in the same list, so the rows of the other form are
        // passed over.
        if (Values::asInteger(filas.value(i, cImpreso)) != impreso) continue;
        lineas.append({i, false});
        // An empty variety still gets its line, as only "..." suppresses it. Three rows numbered
        // 1, 2, 1 with real varieties give five lines: row 0 twice, row 1 once, row 2 twice.
        if (Values::asInteger(filas.value(i, cLinea)) == 1 &&
            Values::asText(filas.value(i, cVariedad)).trimmed() != kSinVariedad)
            lineas.append({i, true});
    }
    return lineas;
}

QList<LineaAlegacion> LineasAlegacionInicial(const RowList& filas, int impreso)
{
    return LineasAlegacion(filas, impreso, QStringLiteral("FHPANUMIMP"), QStringLiteral("FHPCNUMPAC"),
                           QStringLiteral("FHPACODVAR"));
}

QList<LineaAlegacion> LineasAlegacionFinal(const RowList& filas, int impreso)
{
    return LineasAlegacion(filas, impreso, QStringLiteral("FPAGNUMIMP"), QStringLiteral("FPACNUMPAC"),
                           QStringLiteral("FPAGCODVAR"));
}

int HojasAlegacion(int lineasInicial, int lineasFinal)
{
    // 13 initial lines and 6 final ones need max(3, 1) = 3 sheets.
    return std::max(Paginas(lineasInicial, kLineasAlegacion), Paginas(lineasFinal, kLineasAlegacion));
}

// ---------------------------------------------------------------------------------------------------------------

int HojasPGRAnverso(int bovino, int ovinoCaprino, int profesionales)
{
    // With no bovine holdings, 6 of sheep and goats and 9 partners this is max(1, 0, 2, 3) = 3.
    return std::max({1, Paginas(bovino, kBovinoHoja), Paginas(ovinoCaprino, kOvinoCaprinoHoja),
                     Paginas(profesionales, kProfesionalesHoja)});
}

int HojasPGRReverso(int recintos) { return std::max(1, Paginas(recintos, kRecintosPGRHoja)); }

int HojasPGR(int bovino, int ovinoCaprino, int profesionales, int recintos)
{
    // Needed because both sides answer at least 1 even for zero counts.
    if (bovino <= 0 && ovinoCaprino <= 0) return 0;
    return std::max(HojasPGRAnverso(bovino, ovinoCaprino, profesionales), HojasPGRReverso(recintos));
}

// ---------------------------------------------------------------------------------------------------------------

QList<GrupoAPI> PrepararRegistroAPI(const RowList& dap)
{
    QList<GrupoAPI> grupos;
    const int cCif = dap.columnIndex(QLatin1String("FDAPCIFAPI"));
    const int cRazon = dap.columnIndex(QLatin1String("FDAPRAZSOC"));
    const int cTipo = dap.columnIndex(QLatin1String("FDAPTIPO"));
    const int cCifNif = dap.columnIndex(QLatin1String("FDAPCIFNIF"));
    const int cSolicitud = dap.columnIndex(QLatin1String("FDAPCODSOL"));
    for (int i = 0; i < dap.rowCount(); ++i) {
        const QString cif = Values::asText(dap.value(i, cCif));
        // Only the last group is compared, so a CIF that comes back after another one opens a new
        // group: A, A, B, A makes three.
        if (grupos.isEmpty() || grupos.last().cif != cif) {
            // The identifying data come from the group's first row; later rows only add crops.
            GrupoAPI g;
            g.cifNif = Values::asText(dap.value(i, cCifNif));
            g.solicitud = int(Values::asInteger(dap.value(i, cSolicitud)));
            g.cif = cif;
            g.razon = Values::asText(dap.value(i, cRazon));
            grupos.append(g);
        }
        GrupoAPI& g = grupos.last();
        // Flags only go from false to true, so repeated types change nothing. A row with another
        // type still belongs to its group and can open one.
        switch (Values::asInteger(dap.value(i, cTipo))) {
        case 1: g.algodon = true; break;
        case 2: g.arroz = true; break;
        case 3: g.olivar = true; break;
        case 4: g.alfalfa = true; break;
        case 5: g.remolacha = true; break;
        default: break;
        }
    }
    return grupos;
}

// No groups still count one sheet, and three groups take two.
int HojasDOC(int grupos) { return std::max(1, Paginas(grupos, kGruposDOCHoja)); }

// ---------------------------------------------------------------------------------------------------------------

int HojasCER(bool lineaPrimas, int mantenimientos)
{
    // With rows present the premium flag plays no part: six rows give two sheets either way.
    if (mantenimientos > 0) return Paginas(mantenimientos, kMantenimientosHoja);
    return lineaPrimas ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------------

QList<TitularSUB> TitularesSUB(const RowList& titulares, const RowList& recintos, const RowList& razas,
                               const RowList& especies)
{
    QList<TitularSUB> r;
    const int c = titulares.columnIndex(QLatin1String("FTSUNIFSUB"));
    for (int i = 0; i < titulares.rowCount(); ++i) {
        TitularSUB t;
        t.fila = i;
        // Trimmed here because mismoCodigo compares against this value as it is.
        t.nif = Values::asText(titulares.value(i, c)).trimmed();
        t.recintos = filasDe(recintos, "FPACNIFSUB", t.nif);
        t.razas = filasDe(razas, "FSM2NIFSUB", t.nif);
        t.especies = filasDe(especies, "FSM4NIFSUB", t.nif);
        // The three blocks fill the same sheets side by side: 5 enclosures, 3 breed lines and 1
        // species line need max(1, 2, 2, 1) = 2.
        t.hojas =
            std::max({1, Paginas(int(t.recintos.size()), kRecintosSUBHoja), Paginas(int(t.razas.size()), kRazasSUBHoja),
                      Paginas(int(t.especies.size()), kEspeciesSUBHoja)});
        r.append(t);
    }
    return r;
}

int HojasSUB(const QList<TitularSUB>& titulares)
{
    // Sheets are added up because no two holders share one.
    int n = 0;
    for (const TitularSUB& t : titulares) n += t.hojas;
    return n;
}

// ---------------------------------------------------------------------------------------------------------------

QList<GrupoSUBFOR> GruposSUBFOR(const RowList& parcelas)
{
    QList<GrupoSUBFOR> grupos;
    const int cNif = parcelas.columnIndex(QLatin1String("FTAFNIFSFO"));
    const int cExp = parcelas.columnIndex(QLatin1String("FTAFEXPSFO"));
    for (int i = 0; i < parcelas.rowCount(); ++i) {
        const QString nif = Values::asText(parcelas.value(i, cNif)).trimmed();
        const QString expediente = Values::asText(parcelas.value(i, cExp)).trimmed();
        // A new group opens when either value changes from the previous row; equal pairs that are
        // apart in the list stay separate.
        if (grupos.isEmpty() || grupos.last().nif != nif || grupos.last().expediente != expediente)
            grupos.append({nif, expediente, {}, 0});
        GrupoSUBFOR& g = grupos.last();
        g.filas << i;
        // Recomputed with each row, so the count is right whenever the group ends: the 17th row
        // raises it to 2.
        g.hojas = Paginas(int(g.filas.size()), kParcelasSUBFORHoja);
    }
    return grupos;
}

int HojasSUBFOR(const QList<GrupoSUBFOR>& grupos)
{
    // Groups of 1 and 17 parcels take 1 + 2 = 3 sheets, although 18 parcels together would fit on
    // 2.
    int n = 0;
    for (const GrupoSUBFOR& g : grupos) n += g.hojas;
    return n;
}

// ---------------------------------------------------------------------------------------------------------------

QString ConsultaDERDE(bool parcialSuperficie)
{
    return parcialSuperficie ? QStringLiteral("[Derechos B3]") : QStringLiteral("[Mantenimiento de Derechos 2]");
}

int HojasDERDE(int derechos) { return Paginas(derechos, kDerechosHoja); }

int HojasAUT(int socios) { return Paginas(socios, kSociosAUTHoja); }

int HojasALEGEN(int alegaciones) { return alegaciones > 0 ? Paginas(alegaciones, kAlegacionesGENHoja) : 1; }

int HojasGANA(int explotacionesSM1, int razas, int explotacionesSM4)
{
    // The holdings of sub-measure 1 enter undivided, one sheet each: 2 of them with 17 breed lines
    // and 3 sub-measure 4 holdings give max(2, 3, 1) = 3. All zero gives no sheet.
    return std::max(
        {explotacionesSM1, Paginas(razas, kRazasGANHoja), Paginas(explotacionesSM4, kExplotacionesSM4Hoja)});
}

}  // namespace Impresion
