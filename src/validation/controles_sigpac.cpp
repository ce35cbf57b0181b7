/*
 * Compares what is declared on each enclosure with its SIGPAC row, in two stages. LineasControl204
 * builds the rows, merging the applicant's own lines with those of other applicants so that the
 * rows of one enclosure lie together. ControlesRecintosSigpac then has ControlRecintos walk them
 * group by group: acumula adds a group up into a Recinto and compruebaRecinto tests the sums and
 * passes findings to SacaError. The SIGPAC values come from the row LeeSigpac last read, so that
 * read must come first for each enclosure. Control 819 also uses the 818 enclosures kept in the
 * run, so the nut controls have to run earlier.
 */
#include "validation/controles_sigpac.h"

#include <QDir>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/sigpac.h"
#include "shell/db/sqlite.h"
#include "shell/text/paths.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/controles_frutos.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

namespace {

// Trees of each species declared on a line and recorded in SIGPAC, in the same order.
const char* const kArbolesLinea[] = {"FPACNUMALM", "FPACNUMAVE", "FPACNUMPIS", "FPACNUMALG", "FPACNUMNOG"};
const char* const kArbolesSigpac[] = {"FSIGNUMALM", "FSIGNUMAVE", "FSIGNUMPIS", "FSIGNUMALG", "FSIGNUMNOG"};
// One index k runs through these three arrays and Recinto::arboles. The order differs from
// kEspecies in controles_frutos.cpp, so an index cannot be carried from one file to the other.
const char* const kNombresArboles[] = {"ALMENDROS", "AVELLANOS", "PISTACHOS", "ALGARROBOS", "NOGALES"};

// What the lines of one enclosure add up to.
struct Recinto {
    RecintoRef ref;
    // Sums over the group's lines, those of other applicants included. A line can count in several
    // of them, as its aid lines and its crop are tested separately.
    double declarada = 0, lineaA = 0, pastos = 0, algodonKSecano = 0, algodon = 0, frutosG = 0;
    std::array<double, 5> arboles{};
    // compartido means that at least one line belongs to another applicant; it selects between
    // paired codes such as 204 and 214.
    bool hayA = false, hayK = false, hayG = false, compartido = false;
    bool pastoComunal = true;  // every line of the enclosure carries the mark
    // The first non-zero value among the applicant's own lines, or 0 when there is none.
    double catastral = 0;
    QString primerCultivo;
    bool primerCultivoLeido = false;
};

// Where acumula finds each value of a line, found once for the whole line set.
struct ColumnasLinea204 {
    explicit ColumnasLinea204(const RowList& l)
        : recinto(l),
          lineas(l.columnIndex(QLatin1String("FPAGLINAYU"))),
          cultivo(l.columnIndex(QLatin1String("FPAGCODPRD"))),
          sembrada(l.columnIndex(QLatin1String("FPACSUPSEM"))),
          solicitada(l.columnIndex(QLatin1String("FPACSUPSOL"))),
          regimen(l.columnIndex(QLatin1String("FPAGSECREG"))),
          pastoComunal(l.columnIndex(QLatin1String("FPAGPASCOM"))),
          cifNif(l.columnIndex(QLatin1String("FPACCIFNIF"))),
          catastral(l.columnIndex(QLatin1String("FPCASUPCAT")))
    {
        for (int k = 0; k < 5; ++k) arboles[k] = l.columnIndex(QLatin1String(kArbolesLinea[k]));
    }
    ColumnasRecinto recinto;
    int lineas, cultivo, sembrada, solicitada, regimen, pastoComunal, cifNif, catastral;
    std::array<int, 5> arboles{};
};

// The range is half open and must hold at least one row, because the enclosure's reference is read
// from row desde.
Recinto acumula(Ejecucion& run, const RowList& l, const ColumnasLinea204& col, int desde, int hasta)
{
    Recinto r;
    r.ref = RecintoDeFila(l, desde, col.recinto);
    for (int i = desde; i < hasta; ++i) {
        const QString lineas = Values::asText(l.value(i, col.lineas));
        const QString cultivo = Values::asText(l.value(i, col.cultivo));
        const double sembrada = Values::asNumber(l.value(i, col.sembrada));
        const auto tiene = [&](char c) { return lineas.contains(QLatin1Char(c)); };
        // A line with aid line P is left out of the declared total only; the tests below still
        // count it.
        if (!tiene('P')) r.declarada += sembrada;
        if (tiene('H'))
            for (int k = 0; k < 5; ++k) r.arboles[k] += Values::asNumber(l.value(i, col.arboles[k]));
        if (tiene('A')) {
            r.lineaA += sembrada;
            r.hayA = true;
        }
        if (QStringLiteral("059-060").contains(cultivo)) r.pastos += Values::asNumber(l.value(i, col.solicitada));
        const bool algodon = QStringLiteral("081").contains(cultivo);
        if (tiene('K') && algodon) {
            r.hayK = true;
            // Whatever is not R counts here, an empty regime included.
            if (Values::asText(l.value(i, col.regimen)) != QLatin1String("R")) r.algodonKSecano += sembrada;
        }
        if (algodon) r.algodon += sembrada;
        if (tiene('G')) r.frutosG += sembrada;
        r.hayG |= tiene('G');
        // The mark needs both the flag and aid line O; one line without either clears it for the
        // whole enclosure.
        if (!(Values::asFlag(l.value(i, col.pastoComunal)) && tiene('O'))) r.pastoComunal = false;
        // Another applicant's line has already entered the sums above. It stops here so that the
        // cadastral area and the first crop come from the applicant's own lines.
        if (Values::asText(l.value(i, col.cifNif)) != run.cifNif) {
            r.compartido = true;
            run.subeMaximo(1);
            continue;
        }
        if (r.catastral == 0) r.catastral = Values::asNumber(l.value(i, col.catastral));
        if (!r.primerCultivoLeido) {
            r.primerCultivo = cultivo;
            r.primerCultivoLeido = true;
        }
    }
    return r;
}

// The step's look-ups in the incidences database, over one connection kept for the step.
class Incidencias {
public:
    explicit Incidencias(Ejecucion& run) : run_(run) {}
    // Closes the connection only if abre obtained one, so a step that made no look-up closes
    // nothing.
    ~Incidencias()
    {
        if (abierta_) Funciones::CierraBDIncidencias();
    }

    // A database that cannot be opened or a failed read counts as no conversion, so the caller
    // goes on with the controls that a conversion would have ruled out.
    bool existeConversion(const RecintoRef& r)
    {
        cClaseDatosDAO* bd = abre();
        if (!bd) return false;
        Error e;
        const bool hallada =
            bd->LeerFila(QStringLiteral("ConvSigPac"),
                         QStringLiteral("PROV_A = ? AND MUN_A = ? AND POL_A = ? AND PARC_A = ? AND RECINTO_A = ?"),
                         {r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e);
        if (e) informa(e, "ExisteConversion");
        return hallada && !e;
    }

    // The validated nut area in hundredths; the table is first made from the program's template when missing.
    double superficieValidada(const RecintoRef& r)
    {
        cClaseDatosDAO* bd = abre();
        if (!bd) return 0;
        Error e;
        if (!tablaComprobada_) {
            // Set before the copy, so a copy that fails is reported once and not tried again for
            // each enclosure.
            tablaComprobada_ = true;
            e = bd->copiaTablaDePlantilla(QStringLiteral("M00847"),
                                          QDir(Paths::shareDir()).filePath(QStringLiteral("Surcanov1404.mdb")));
            if (e) {
                informa(e, "SuperficieValidadaRecinto");
                // The failed copy is not final: the error is cleared and the table is read all the
                // same.
                e = {};
            }
        }
        const bool hallada = bd->LeerFila(
            QStringLiteral("M00847"),
            QStringLiteral("CD_PROVINCIA = ? AND CD_MUNICIPIO = ? AND CD_POLIGONO = ? AND CD_PARCELA = ? AND "
                           "CD_RECINTO = ?"),
            {r.provincia, r.municipio, r.poligono, r.parcela, r.recinto}, e);
        if (e) {
            informa(e, "SuperficieValidadaRecinto");
            return 0;
        }
        return hallada ? Values::asNumber(bd->Campo(QStringLiteral("M00847"), QStringLiteral("NU_SUPVAL"))) : 0;
    }

private:
    // Opens on the first look-up only. intentada_ is set before the attempt, so after a failure
    // later calls return null at once instead of opening again for each enclosure.
    cClaseDatosDAO* abre()
    {
        if (!intentada_) {
            intentada_ = true;
            Funciones::AbreBDIncidencias(run_.prompter,
                                         QDir(run_.datos.directorio()).filePath(QStringLiteral("Incidencias.mdb")));
            abierta_ = Funciones::oDatosIncidencias() != nullptr;
        }
        return abierta_ ? Funciones::oDatosIncidencias() : nullptr;
    }
    // Errors of these look-ups end here: they are reported and the step continues.
    void informa(Error e, const char* procedimiento)
    {
        e.at(QStringLiteral("Funciones.bas"), QLatin1String(procedimiento));
        run_.prompter.reportError(e);
    }

    Ejecucion& run_;
    bool intentada_ = false, abierta_ = false, tablaComprobada_ = false;
};

// One object serves one run of the step. The header flags, the cotton total and the incidences
// connection are obtained once and shared by the enclosures.
class ControlRecintos {
public:
    explicit ControlRecintos(Ejecucion& run) : run_(run), incidencias_(run) {}

    // Reads what holds for the whole application, then checks the groups in order. The first error
    // returned by an enclosure stops the walk, and the closing nut notice is then not shown.
    Error ejecuta(const RowList& l)
    {
        cClaseDatosADO& d = run_.datos;
        run_.rotulo(QStringLiteral("Control de los errores 204"));
        Error e;
        // The field is read only after LeerFila has found the row; an application without one
        // counts as not complementary.
        complementaria_ = d.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
                                     {run_.cifNif, run_.solicitud}, e) &&
                          Values::asFlag(d.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM")));
        if (e) return e;
        // These flags come from the D00DEC row already current in run_.datos; nothing in this step
        // reads that row.
        rotSec_ = bandera("FDECROTSEC");
        algodonPedido_ = bandera("FDECALGODO");
        secCas_ = bandera("FDECSECCAS");
        bool hayG = false;
        const ColumnasLinea204 columnas(l);
        for (const auto& [desde, hasta] : GruposPorRecinto(l)) {
            const Recinto r = acumula(run_, l, columnas, desde, hasta);
            hayG |= r.hayG;
            if ((e = compruebaRecinto(r))) return e;
            run_.avanza();
        }
        // Shown once after the walk if any line carried aid line G, another applicant's line
        // included.
        if (hayG) run_.prompter.message(kAvisoFrutosCascara, Icon::None);
        return {};
    }

private:
    bool bandera(const char* campo)
    {
        return Values::asFlag(run_.datos.Campo(QStringLiteral("D00DEC"), QLatin1String(campo)));
    }
    void saca(long codigo, const RecintoRef& r, int subcodigo = 0, const QString& texto = {})
    {
        Hallazgo h = HallazgoEnRecinto(codigo, r, subcodigo);
        h.texto = texto;
        SacaError(run_, h);
    }

    // The total is kept after the first successful query. A failure is reported and gives 0
    // without being kept, so this enclosure skips the cotton comparison and the next one queries
    // again.
    double algodonExplotacion(Error& e)
    {
        if (!algodonTotal_) {
            const RowList s =
                run_.datos.EjecutaQuery(QStringLiteral("[Superficie Total Explotacion Cultivo Algodon]"), e);
            if (e) {
                run_.informa(e, QStringLiteral("SuperficieTotalExplotacionAlgodon"));
                e = {};
                return 0;
            }
            algodonTotal_ = s.isEmpty() ? 0.0 : Values::asNumber(Valor(s, 0, "Suma"));
        }
        return *algodonTotal_;
    }

    // Findings do not stop the sequence, so one enclosure can collect several codes. Only a
    // missing SIGPAC source, a missing row or a failed SIGPAC read ends it early.
    Error compruebaRecinto(const Recinto& r)
    {
        if (!run_.sigpac) {
            // With no SIGPAC the cadastral area is the only limit, with a margin of 0.1: 2.25
            // declared on 2.00 gives 204, with subcode 6 if shared and 7 if not.
            if (r.declarada > r.catastral + 0.1) saca(204, r.ref, r.compartido ? 6 : 7);
            return {};
        }
        Error e;
        // False covers both a failed read and an absent row; e tells them apart, and only the
        // absent row goes on to noEncontrado.
        if (!LeeSigpac(run_, r.ref, e)) return e ? e : noEncontrado(r.ref);
        const double sigpac = SuperficieSigpac(run_);
        const QString uso = UsoSigpac(run_);
        const QVariant coeReg = CampoSigpac(run_, "FSIGCOEREG");
        // The coefficient is a percentage taken off the area: 4.00 with 25 leaves 3.00. The 0 used
        // for a null one is no limit, so the tests that use secano check the coefficient first.
        const double secano =
            coeReg.isNull() ? 0 : Funciones::Redondea(sigpac * (100 - Values::asNumber(coeReg)) / 100, 2);

        if (!complementaria_ && !r.pastoComunal) {
            // An empty use or OC doubles the limit: a 1.50 enclosure allows 3.001, so 3.00 passes
            // and 3.01 does not. The 0.001 absorbs floating-point error in the sums.
            const double limite = (uso.isEmpty() || uso == QLatin1String("OC") ? 2 * sigpac : sigpac) + 0.001;
            if (r.declarada > limite) saca(r.compartido ? 204 : 214, r.ref);
        }
        if (!r.pastoComunal) {
            // The percentage is rounded as a factor before it is applied, and the product is
            // rounded again: 2.00 at 85 gives 1.70, so 1.71 of crops 059 and 060 is over. Unlike
            // the test above, this one also runs for a complementary application.
            const double factor = Funciones::Redondea(Values::asNumber(CampoSigpac(run_, "FSIGCAP")) / 100, 2);
            if (r.pastos > Funciones::Redondea(sigpac * factor, 2) + 0.001) saca(r.compartido ? 226 : 227, r.ref);
        }
        if (!coeReg.isNull() && rotSec_ && r.hayA && r.lineaA > secano + 0.001) saca(315, r.ref);
        if (!coeReg.isNull() && algodonPedido_ && r.hayK && r.algodonKSecano > secano)
            saca(r.compartido ? 968 : 967, r.ref);
        // Here the coefficient must be above 0, not merely present, so an enclosure recorded with
        // 0 gets no 815.
        if (Values::asNumber(coeReg) > 0 && r.frutosG > 0 && secCas_ && r.frutosG > secano) saca(815, r.ref);

        // The total is tested first, so holdings with 10 or less do not open the incidences
        // database for this control.
        if (algodonExplotacion(e) > 10 && !incidencias_.existeConversion(r.ref)) {
            run_.datos.ParamQuery(QStringLiteral("[PROVINCIA]"), r.ref.provincia);
            run_.datos.ParamQuery(QStringLiteral("[MUNICIPIO]"), r.ref.municipio);
            run_.datos.ParamQuery(QStringLiteral("[POLIGONO]"), r.ref.poligono);
            run_.datos.ParamQuery(QStringLiteral("[PARCELA]"), r.ref.parcela);
            run_.datos.ParamQuery(QStringLiteral("[RECINTO]"), r.ref.recinto);
            const RowList anterior =
                run_.datos.EjecutaQuery(QStringLiteral("[Superficie Total Explotacion Algodon Campaña Anterior]"), e);
            if (e) {
                run_.informa(e, QStringLiteral("SuperficieTotalRecintoAlgodonCampañaAnterior"));
                // Cleared because this failure costs only the 963/964 comparison; the controls
                // below still run.
                e = {};
            } else if (!anterior.isEmpty()) {
                // The query's sum is in hundredths: 250 is 2.50. With 1.00 of cotton now the sum
                // is 3.50, so a SIGPAC area of 3.00 raises the finding.
                const double previa = Funciones::Redondea(Values::asNumber(Valor(anterior, 0, "Suma")) / 100, 2);
                if (sigpac < Funciones::Redondea(previa + r.algodon, 2)) saca(r.compartido ? 964 : 963, r.ref);
            }
        }
        if (r.frutosG > 0) {
            const double validada = incidencias_.superficieValidada(r.ref);
            // The validated area is also in hundredths: 150 gives 1.50, and with 0.75 under aid
            // line G makes 2.25, so a SIGPAC area of 2.00 gets 847.
            if (!incidencias_.existeConversion(r.ref) && validada >= 1 &&
                sigpac < Funciones::Redondea(validada / 100, 2) + r.frutosG)
                saca(847, r.ref);
        }
        // A difference in either direction counts, whether the cadastral area is larger or
        // smaller.
        if (std::abs(r.catastral - sigpac) > 0.001) saca(206, r.ref);
        arboles(r, uso);
        return {};
    }

    // 819; an enclosure without catastral area gets no density and so no finding.
    void arboles(const Recinto& r, const QString& uso)
    {
        if (r.catastral == 0) return;
        QList<QVariant> enSigpac;
        double total = 0;
        bool algunNulo = false;
        for (const char* c : kArbolesSigpac) {
            enSigpac.append(CampoSigpac(run_, c));
            algunNulo |= enSigpac.last().isNull();
            total += Values::asNumber(enSigpac.last());
        }
        // One null count voids the whole total. If the first crop is a nut crop its density is
        // then 0, below any minimum in the table, and the enclosure gets no 819; for other crops
        // the species that have a count are still compared.
        if (algunNulo) total = 0;
        double minima = 0;
        const bool bajaDensidad =
            DensidadMinimaFruto(r.primerCultivo, nullptr, &minima) && total / r.catastral < minima;
        // Enclosures below the minimum density or already given 818 are left out. The empty use is
        // tested before contains, because an empty string is found in any string and would pass as
        // a listed use.
        if (bajaDensidad || EnRecintos818(run_, r.ref) || uso.isEmpty() ||
            !QStringLiteral("FS-FL-FV-CS-FF").contains(uso))
            return;
        // Compared species by species, with one finding for each excess. The declared side holds
        // only the trees of lines with aid line H, added over all applicants.
        for (int k = 0; k < 5; ++k)
            if (!enSigpac[k].isNull() && r.arboles[k] > Values::asNumber(enSigpac[k]))
                saca(819, r.ref, 0, QLatin1String(kNombresArboles[k]));
    }

    // 202, 203 or 208 for an enclosure of the region that SIGPAC lacks.
    Error noEncontrado(const RecintoRef& r)
    {
        Error e;
        RecintoRef lugar;
        // A code of 0 raises nothing. Otherwise the finding carries the place written into lugar,
        // and the enclosure's remaining controls are skipped.
        if (const long codigo = FaltaEnSigpac(*run_.sigpac, r, lugar, e)) saca(codigo, lugar);
        return e;
    }

    Ejecucion& run_;
    Incidencias incidencias_;
    bool complementaria_ = false, rotSec_ = false, algodonPedido_ = false, secCas_ = false;
    // Empty means not obtained yet, which a stored total of 0 must not be mistaken for.
    std::optional<double> algodonTotal_;
};

}  // namespace

namespace {

// The columns of the lines of control 204, in their order; the enclosure is columns 1 to 5.
const char* const kColumnas204[] = {"FPACCIFNIF", "FPACCODPRV", "FPACCODMUN", "FPACPOLIGO", "FPACPARCE",
                                    "FPACRECINT", "FPACSUPSEM", "FPCASUPCAT", "FPAGCODPRD", "FPAGCODVAR",
                                    "FPAGLINAYU", "FPAGSECREG", "FPAGPASCOM", "FPACNUMALM", "FPACNUMPIS",
                                    "FPACNUMALG", "FPACNUMAVE", "FPACNUMNOG", "FPACSUPSOL"};
// Positions in kColumnas204. The select list of kOtrasLineas follows the same order and its rows
// are copied unchanged, so a column moved in one must be moved in the other, and the five
// enclosure columns must stay together.
constexpr int kPrimeraClave = 1, kUltimaClave = 5;

// The lines of the other applicants, from their latest application with declared area, on the enclosures of any
// line of the applicant (?1), in enclosure order and, within an enclosure, in the order they were stored. The
// enclosures are looked up in the order of the index that finds their lines (LIMIT -1 keeps that order from being
// flattened away), so that each look-up finds the pages the one before it read.
const QString kOtrasLineas = QStringLiteral(
    "SELECT D00PAC.FPACCIFNIF, D00PAC.FPACCODPRV, D00PAC.FPACCODMUN, D00PAC.FPACPOLIGO, D00PAC.FPACPARCE, "
    "D00PAC.FPACRECINT, D00PAC.FPACSUPSEM, D00PCA.FPCASUPCAT, D00PAG.FPAGCODPRD, D00PAG.FPAGCODVAR, "
    "D00PAG.FPAGLINAYU, D00PAG.FPAGSECREG, D00PAG.FPAGPASCOM, D00PAC.FPACNUMALM, D00PAC.FPACNUMPIS, "
    "D00PAC.FPACNUMALG, D00PAC.FPACNUMAVE, D00PAC.FPACNUMNOG, D00PAC.FPACSUPSOL FROM (SELECT DISTINCT FPACCODPRV, "
    "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT FROM D00PAC WHERE FPACCIFNIF = ?1 ORDER BY FPACPARCE, "
    "FPACPOLIGO, FPACRECINT, FPACCODMUN, FPACCODPRV LIMIT -1) AS r CROSS JOIN D00PAC ON "
    "D00PAC.FPACPARCE = r.FPACPARCE AND D00PAC.FPACPOLIGO = r.FPACPOLIGO AND D00PAC.FPACRECINT = r.FPACRECINT AND "
    "D00PAC.FPACCODMUN = r.FPACCODMUN AND D00PAC.FPACCODPRV = r.FPACCODPRV CROSS JOIN D00PAG ON D00PAG.FPAGCIFNIF = "
    "D00PAC.FPACCIFNIF AND D00PAG.FPAGCODSOL = D00PAC.FPACCODSOL AND D00PAG.FPAGNUMIMP = D00PAC.FPACNUMIMP AND "
    "D00PAG.FPAGNUMPA = D00PAC.FPACNUMPA CROSS JOIN D00PCA ON D00PCA.FPCACIFNIF = D00PAC.FPACCIFNIF AND "
    "D00PCA.FPCACODPRV = D00PAC.FPACCODPRV AND D00PCA.FPCACODMUN = D00PAC.FPACCODMUN AND D00PCA.FPCAPOLIGO = "
    "D00PAC.FPACPOLIGO AND D00PCA.FPCAPARCE = D00PAC.FPACPARCE AND D00PCA.FPCARECINT = D00PAC.FPACRECINT WHERE "
    "D00PAC.FPACCIFNIF <> ?1 AND D00PAG.FPAGLINAYU <> 'X' AND D00PAC.FPACCODSOL = (SELECT max(FDE1CODSOL) FROM "
    "D00DE1 WHERE FDE1SUPERFI <> 0 AND FDE1CIFNIF = D00PAC.FPACCIFNIF) ORDER BY D00PAC.FPACCODPRV, "
    "D00PAC.FPACCODMUN, D00PAC.FPACPOLIGO, D00PAC.FPACPARCE, D00PAC.FPACRECINT, D00PAC.rowid");

// The enclosures of two rows, each read at its own columns, in the order SQLite sorts them.
using ColumnasClave = std::array<int, kUltimaClave - kPrimeraClave + 1>;
// The first differing column decides, with the sign giving the order. The column sequence must
// match the ORDER BY of kOtrasLineas, because the merge in LineasControl204 walks both lists by
// this comparison.
int comparaRecinto(const QVariantList& a, const ColumnasClave& ca, const QVariantList& b, const ColumnasClave& cb)
{
    for (size_t c = 0; c < ca.size(); ++c)
        if (const int r = Sqlite::compare(a[ca[c]], b[cb[c]])) return r;
    return 0;
}

// Whether a line of the same enclosure from `desde` on has the same values, as DISTINCT compares them.
bool repetida(const QList<QVariantList>& filas, qsizetype desde, const QVariantList& fila)
{
    // Scanning from desde limits the work to the rows of one enclosure instead of the whole
    // result.
    for (qsizetype i = desde; i < filas.size(); ++i) {
        bool igual = true;
        for (qsizetype c = 0; igual && c < fila.size(); ++c) igual = Sqlite::compare(filas[i][c], fila[c]) == 0;
        if (igual) return true;
    }
    return false;
}

// The fallback of LineasControl204: the stored query builds the rows when the line set cannot.
RowList consultaLineas204(Ejecucion& run, Error& e)
{
    run.datos.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    run.datos.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    return run.datos.EjecutaQuery(QStringLiteral("[PAC para control 204]"), e);
}

}  // namespace

// Works in three steps: collect the own lines, sort them by enclosure and stored order, and merge
// them with the other applicants' sorted rows. A failed read gives an empty list with e set.
RowList LineasControl204(Ejecucion& run, const RowList& lineas, Error& e)
{
    // The rows "[PAC para control 204]" gives, made from the run's line set instead of reading the application's
    // lines again: its lines other than those of aid line X, without repeats, in enclosure order and, within an
    // enclosure, in the order they were stored; after each enclosure's own lines, the other applicants' lines on it.
    e = {};
    cClaseDatosADO& d = run.datos;
    const int cImp = lineas.columnIndex(QLatin1String("FPAGNUMIMP"));
    const int cPa = lineas.columnIndex(QLatin1String("FPAGNUMPA"));
    const int cPac = lineas.columnIndex(QLatin1String("FPACNUMPAC"));
    const int cLineas = lineas.columnIndex(QLatin1String("FPAGLINAYU"));
    std::array<int, std::size(kColumnas204)> columnas{};
    // Starts at 1 because column 0, the applicant's identifier, is filled from run.cifNif and not
    // looked up in the line set.
    for (size_t c = 1; c < columnas.size(); ++c) columnas[c] = lineas.columnIndex(QLatin1String(kColumnas204[c]));
    ColumnasClave clave, claveOtras;
    for (int c = kPrimeraClave; c <= kUltimaClave; ++c) {
        clave[c - kPrimeraClave] = columnas[c];
        claveOtras[c - kPrimeraClave] = c;
        if (columnas[c] < 0) return consultaLineas204(run, e);  // not the run's line set
    }
    // An enclosure as codes are usually stored (province and municipality texts of up to four characters none
    // past U+7FFF, the rest whole numbers) is ordered as five numbers, without going through SQLite's general
    // comparison: each text's characters packed first to last, then its length (a shorter text goes first).
    struct Propia {
        qint64 orden;
        // Points into the rows of `lineas`, so sorting moves small records and not whole rows; the
        // line set must stay unchanged until the merge ends.
        const QVariantList* linea;
        std::array<quint64, 2> textos{};
        std::array<qint64, 3> numeros{};
    };
    // Four characters of 15 bits and 3 bits of length use 63 bits, so the key fits its type. "4"
    // packs as 0x34, 0, 0, 0 and "41" as 0x34, 0x31, 0, 0, so "4" sorts first. The parameter clave
    // hides the outer array of that name.
    const auto sencillo = [](const QVariant& v, quint64& clave) {
        if (v.typeId() != QMetaType::QString) return false;
        const QString& t = *static_cast<const QString*>(v.constData());
        if (t.size() > 4) return false;
        clave = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const char16_t c = k < t.size() ? t[k].unicode() : 0;
            if (c >= 0x8000) return false;
            clave = clave << 15 | c;
        }
        clave = clave << 3 | quint64(t.size());
        return true;
    };
    // Holds for the whole list: a single line with other types sends the sort and the grouping to
    // the general comparison, since its packed key would not be filled in.
    bool sencillos = true;
    QList<Propia> propias;
    propias.reserve(lineas.rowCount());
    for (const QVariantList& l : lineas.rows()) {
        const QVariant& ayuda = RowList::cell(l, cLineas);
        // A null aid line is dropped together with X, because in SQL a null does not satisfy <>
        // 'X' either.
        if (ayuda.typeId() == QMetaType::QString ? *static_cast<const QString*>(ayuda.constData()) == QLatin1String("X")
                                                 : ayuda.isNull())
            continue;
        const std::optional<qint64> orden =
            OrdenLinea(run, RowList::cell(l, cImp), RowList::cell(l, cPa), RowList::cell(l, cPac), e);
        if (e) return {};
        // A line without a place of its own: the query says.
        if (!orden) return consultaLineas204(run, e);
        Propia p{*orden, &l, {}, {}};
        if (sencillos && sencillo(l[clave[0]], p.textos[0]) && sencillo(l[clave[1]], p.textos[1]) &&
            l[clave[2]].typeId() == QMetaType::LongLong && l[clave[3]].typeId() == QMetaType::LongLong &&
            l[clave[4]].typeId() == QMetaType::LongLong) {
            // The types were checked just above, so the stored integers are read directly, without
            // conversion.
            for (int k = 0; k < 3; ++k) p.numeros[k] = *static_cast<const qlonglong*>(l[clave[2 + k]].constData());
        } else {
            sencillos = false;
        }
        propias.append(p);
    }
    if (sencillos)
        std::sort(propias.begin(), propias.end(), [](const Propia& a, const Propia& b) {
            // The stored order comes last in the key because std::sort does not keep equal
            // elements in their original order.
            return std::tie(a.textos[0], a.textos[1], a.numeros[0], a.numeros[1], a.numeros[2], a.orden) <
                   std::tie(b.textos[0], b.textos[1], b.numeros[0], b.numeros[1], b.numeros[2], b.orden);
        });
    else
        std::sort(propias.begin(), propias.end(), [&](const Propia& a, const Propia& b) {
            const int r = comparaRecinto(*a.linea, clave, *b.linea, clave);
            return r != 0 ? r < 0 : a.orden < b.orden;
        });
    // Each enclosure's own lines, then the other applicants' lines on it.
    const RowList otras = d.LeerLista(kOtrasLineas, {run.cifNif}, e);
    if (e) return {};
    QList<QVariantList> filas;
    filas.reserve(propias.size() + otras.rowCount());
    // A merge of two sorted lists: i and j only move forward. With own enclosures 1, 1, 3 and
    // others 1, 2, 3, the result is both own lines of 1, the other's 1, own 3 and the other's 3; 2
    // is passed over.
    for (qsizetype i = 0, j = 0; i < propias.size();) {
        const qsizetype desdePropia = i;
        const QVariantList& recinto = *propias[i].linea;
        qsizetype desde = filas.size();
        const auto mismo = [&](const Propia& p) {
            // The group's first line matches itself here, so each turn of the outer loop consumes
            // at least one own line and the loop ends.
            if (&recinto == p.linea) return true;
            if (sencillos) {
                const Propia& q = propias[desdePropia];
                return std::tie(p.textos[0], p.textos[1], p.numeros[0], p.numeros[1], p.numeros[2]) ==
                       std::tie(q.textos[0], q.textos[1], q.numeros[0], q.numeros[1], q.numeros[2]);
            }
            return comparaRecinto(*p.linea, clave, recinto, clave) == 0;
        };
        for (; i < propias.size() && mismo(propias[i]); ++i) {
            QVariantList valores;
            valores.reserve(columnas.size());
            valores.append(run.cifNif);
            for (size_t c = 1; c < columnas.size(); ++c) valores.append(RowList::cell(*propias[i].linea, columnas[c]));
            // Own lines are compared only with the own lines of this enclosure already added.
            if (!repetida(filas, desde, valores)) filas.append(std::move(valores));
        }
        // Passes over enclosures with no own line left in the list. They occur because
        // kOtrasLineas starts from all the applicant's lines, including those of aid line X
        // dropped above.
        for (; j < otras.rowCount() && comparaRecinto(otras.rows()[j], claveOtras, recinto, clave) < 0; ++j) {
        }
        // Moved past the own lines: the other applicants' rows have a different identifier and
        // cannot repeat one of them.
        desde = filas.size();
        for (; j < otras.rowCount() && comparaRecinto(otras.rows()[j], claveOtras, recinto, clave) == 0; ++j)
            if (!repetida(filas, desde, otras.rows()[j])) filas.append(otras.rows()[j]);
    }
    QStringList nombres;
    for (const char* c : kColumnas204) nombres << QLatin1String(c);
    return RowList(nombres, std::move(filas));
}

// For callers without the line set: it runs the query for it and passes the result to the overload
// above.
RowList LineasControl204(Ejecucion& run, Error& e)
{
    run.datos.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    run.datos.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    const RowList lineas = run.datos.EjecutaQuery(QStringLiteral("[Resumen de superficie]"), e);
    return e ? RowList() : LineasControl204(run, lineas, e);
}

// The temporary object lives until the call ends, so the incidences database is closed on return,
// after an error as well.
Error ControlesRecintosSigpac(Ejecucion& run, const RowList& lineas) { return ControlRecintos(run).ejecuta(lineas); }

}  // namespace ResumenSuperficies
