/*
 * Works out how many sheets of each form an application prints and stores the counts in the D00IMP
 * row through the gateway. Reads mostly go through a Lector, which keeps the first error so that a
 * long run of reads can be checked once at the end. CuentaImpresos resets and fills the counts and
 * sets the place of the declaration. It also puts FIMPNDOC back to 0, so CuentaImpresoDOC, which
 * takes the answer of DocumentacionNecesaria as an argument, has to run after it.
 * CuentaListadoComprobacion stores the count of the checking list and then the total.
 */
#include "printing/paginas_impresos.h"

#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

// Names under which the gateway is asked for its tables. The counts are written to kIMP; the other
// three are only read here.
const QString kDEC = QStringLiteral("D00DEC");
const QString kDE1 = QStringLiteral("D00DE1");
const QString kIMP = QStringLiteral("D00IMP");
const QString kSOL = QStringLiteral("D00SOL");

// Agri-environment sub-measures: any of them asked for needs the documentation form.
constexpr const char* kSubmedidas[] = {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4",
                                       "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12",
                                       "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"};
// Aids whose data the documentation form carries.
constexpr const char* kAyudasDOC[] = {"FDECALGODO", "FDECPAGAZU", "FDECSOLS1B", "FDECSOLSM3", "FDECSOLSM4",
                                      "FDECSOLS9B", "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS13", "FDECSOLS16",
                                      "FDECFRUCAS", "FDECCALLEG", "FDECCALTAB"};
// The counts that start again at every preparation.
constexpr const char* kReiniciados[] = {
    "FIMPNPAC1",  "FIMPNFOR2080", "FIMPNFOR1257", "FIMPNCAS",  "FIMPNMOD1", "FIMPNMCAS", "FIMPNPGR", "FIMPNVN0",
    "FIMPNOVCAL", "FIMPNLAC",     "FIMPNICR",     "FIMPNSOL",  "FIMPNAUT",  "FIMPNSUB",  "FIMPNDER", "FIMPNDERDE",
    "FIMPNDOC",   "FIMPNCER",     "FIMPNREM",     "FIMPNMGEN", "FIMPNMDOC", "FIMPNMSOL"};
// A modification prints none of these.
constexpr const char* kSinModificacion[] = {"FIMPNPGR", "FIMPNVN0", "FIMPNOVCAL", "FIMPNLAC", "FIMPNICR",
                                            "FIMPNSUB", "FIMPNSOL", "FIMPNAUT",   "FIMPNDER", "FIMPNDERDE",
                                            "FIMPNDOC", "FIMPNRAS", "FIMPNLISTC", "FIMPNCOM"};

// The reads of one count: the first failure is kept and every later read answers empty.
class Lector {
public:
    // Hands the applicant and the application to the gateway as query parameters, so that the
    // reads below need only a query's name. The gateway is held by reference and must outlive the
    // object.
    Lector(cClaseDatosADO& datos, const QString& cifNif, int solicitud) : datos_(datos)
    {
        datos_.ParamQuery(
            TabParams::Parameters{{QStringLiteral("CIFNIF"), cifNif}, {QStringLiteral("Solicitud"), solicitud}});
    }

    // After a failure the gateway is no longer asked, so the first error is not overwritten. The
    // empty answer then reads as an unset flag or a zero, so a result counts only once error has
    // been checked.
    QVariant campo(const QString& tabla, const char* nombre)
    {
        if (error) return {};
        return datos_.Campo(tabla, QLatin1String(nombre), error);
    }
    bool marca(const QString& tabla, const char* nombre) { return Values::asFlag(campo(tabla, nombre)); }
    template <std::size_t N>
    bool alguna(const QString& tabla, const char* const (&nombres)[N])
    {
        // Stops reading at the first flag that is set.
        for (const char* n : nombres)
            if (marca(tabla, n)) return true;
        return false;
    }
    RowList filas(const QString& consulta)
    {
        if (error) return {};
        return datos_.EjecutaQuery(consulta, error);
    }
    // Gives 0 both for a query without rows and after a failed read; only error tells them apart.
    int cuenta(const QString& consulta) { return filas(consulta).rowCount(); }
    // Writes do not look at error. A function that must leave the old value after a failed read
    // has to check first, as CuentaImpresoDOC does.
    void pon(const char* nombre, const QVariant& valor) { datos_.Campo(kIMP, QLatin1String(nombre), valor); }

    cClaseDatosADO& datos_;
    Error error;
};

// Lines of each parcel form, and whether a line of form 4 or 5 asks for an afforestation premium ("Q" or "Z").
struct LineasParcelas {
    // Indexed directly by form number, 0 to 7.
    int lineas[8] = {};
    bool primas = false;
};
LineasParcelas lineasParcelas(const RowList& pac)
{
    LineasParcelas r;
    const int cImpreso = pac.columnIndex(QLatin1String("FPAGNUMIMP"));
    const int cLineas = pac.columnIndex(QLatin1String("FPAGLINAYU"));
    for (int i = 0; i < pac.rowCount(); ++i) {
        const qint64 impreso = Values::asInteger(pac.value(i, cImpreso));
        // The range check keeps an unexpected form number from writing outside the array.
        if (impreso >= 0 && impreso < 8) ++r.lineas[impreso];
        if (impreso == 4 || impreso == 5) {
            const QString letras = Values::asText(pac.value(i, cLineas));
            // The letter may stand anywhere in the text: "AQ" on a line of form 4 sets primas, the
            // same text on form 1 does not. Once set it stays set.
            if (letras.contains(QLatin1Char('Q')) || letras.contains(QLatin1Char('Z'))) r.primas = true;
        }
    }
    return r;
}

// The province of the declaration from the applicant's place when no area gives it: the livestock's province, or
// the capture post's.
void provinciaSinSuperficie(Lector& l, const QString& codigoEntidad)
{
    // The municipality is the two codes joined as text, not added: "28" and "079" give "28079".
    l.pon("FIMPMUNDEC", Values::asText(l.campo(kSOL, "FSOLCODPRV")) + Values::asText(l.campo(kSOL, "FSOLCODMUN")));
    // The capture post's province is the second and third characters of its code: "1234" gives
    // "23".
    if (Values::asNumber(l.campo(kIMP, "FIMPSUPGAN")) > 0)
        l.pon("FIMPPRODEC", l.campo(kIMP, "FIMPPROGAN"));
    else
        l.pon("FIMPPRODEC", codigoEntidad.mid(1, 2));
}

QString primeraProvincia(Lector& l, const QString& consulta)
{
    const RowList r = l.filas(consulta);
    // Only the first row counts, so the query's order decides which application gives the
    // province. An empty result sends the caller on to its next source.
    return r.isEmpty() ? QString() : Values::asText(r.value(0, r.columnIndex(QLatin1String("FIMPPRODEC"))));
}

}  // namespace

Error CuentaImpresos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& codigoEntidad)
{
    Lector l(datos, cifNif, solicitud);
    // Kept apart from l.error because LeerFila is called on the gateway directly. False without an
    // error means that no row was found, which is turned into a RowGone error here.
    Error e;
    // The applicant's row is the one the gateway holds; it is read again so that the counts never depend on it.
    if (!datos.LeerFila(kSOL, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e) && !e)
        e = Error::make(ErrorNumber::RowGone,
                        QStringLiteral("El solicitante con CIF/NIF ") + cifNif + QStringLiteral(" ya no existe"));
    // Leaves before any count has been written.
    if (e) return e;
    const bool modificacion = l.marca(kDE1, "FDE1MODIFI");
    const bool remolacha = l.marca(kDE1, "FDE1COMREM");

    // 1-2. The general data page, and the commitments form of an ordinary application.
    const bool dg = !l.marca(kSOL, "FSOLYADG") && !l.marca(kDE1, "FDE1SOLOCAL") && !modificacion && !remolacha;
    // A single one of the four flags is enough to drop the page.
    l.pon("FIMPNDG", dg ? 1 : 0);
    // Stored first so that a modification, which skips step 3, ends with 0 instead of an earlier
    // count.
    l.pon("FIMPNGANA", 0);
    l.pon("FIMPNCOM", !modificacion && !remolacha ? 1 : 0);
    // 3. The livestock agri-environment form: one sheet per holding of sub-measure 1.
    if (!modificacion)
        l.pon("FIMPNGANA", HojasGANA(l.cuenta(QStringLiteral("[Mantenimiento de explotaciones SM1]")),
                                     l.cuenta(QStringLiteral("[Mantenimiento de Razas Primas Ganaderas]")),
                                     l.cuenta(QStringLiteral("[Mantenimiento de explotaciones SM4]"))));
    // 4.
    for (const char* c : kReiniciados) l.pon(c, 0);

    if (modificacion) {
        // 5. The allegation forms.
        const int otras = l.cuenta(QStringLiteral("[Mantenimiento de Otras Alegaciones]"));
        // HojasALEGEN answers 1 for no rows, so a modification always has this sheet.
        l.pon("FIMPNMGEN", HojasALEGEN(otras));
        l.pon("FIMPNMDOC", 1);
        // Each side is read once and then filtered twice, for form 1 and for form 3.
        const RowList inicial = l.filas(QStringLiteral("[Consulta Linea MOD (Inicial)]"));
        const RowList final_ = l.filas(QStringLiteral("[Consulta Linea MOD (Final)]"));
        l.pon("FIMPNMOD1", HojasAlegacion(int(LineasAlegacionInicial(inicial, 1).size()),
                                          int(LineasAlegacionFinal(final_, 1).size())));
        l.pon("FIMPNMCAS", HojasAlegacion(int(LineasAlegacionInicial(inicial, 3).size()),
                                          int(LineasAlegacionFinal(final_, 3).size())));
        // Six parcels fit a sheet, so seven give 2 and none gives 0.
        l.pon("FIMPNMSOL", Paginas(l.cuenta(QStringLiteral("[Consulta Parcelas Con Diferencias Alega SOL (Final)]")),
                                   kDiferenciasHoja));
        // 8.
        for (const char* c : kSinModificacion) l.pon(c, 0);
    } else {
        // 6. The parcel forms; the area summary keeps its count when there are no lines.
        const RowList pac = l.filas(QStringLiteral("[Consulta Linea PAC]"));
        // Without lines the parcel forms and the CER form stay at the zeros of step 4. That step
        // does not touch FIMPNRAS.
        if (!pac.isEmpty()) {
            if (!remolacha) l.pon("FIMPNRAS", 1);
            const LineasParcelas p = lineasParcelas(pac);
            // The index and the argument of LineasHojaParcelas must be the same form number, since
            // each form has its own capacity: 23 lines of form 1 at 11 a sheet give 3.
            l.pon("FIMPNPAC1", Paginas(p.lineas[1], LineasHojaParcelas(1)));
            l.pon("FIMPNCAS", Paginas(p.lineas[3], LineasHojaParcelas(3)));
            l.pon("FIMPNFOR2080", Paginas(p.lineas[4], LineasHojaParcelas(4)));
            l.pon("FIMPNFOR1257", Paginas(p.lineas[5], LineasHojaParcelas(5)));
            l.pon("FIMPNREM", Paginas(p.lineas[7], LineasHojaParcelas(7)));
            // The number of maintenance rows decides; primas only matters when there are none, and
            // then gives one sheet.
            l.pon("FIMPNCER", HojasCER(p.primas, l.cuenta(QStringLiteral("[Consulta linea parcelas CER]"))));
        }
        // 7. Afforestation subrogation: the sheets of each holder and file.
        l.pon("FIMPNSFO",
              HojasSUBFOR(GruposSUBFOR(l.filas(QStringLiteral("[Titulares de forestacion subrrogados declarados]")))));
        // 9. Entitlements, subrogation, partners' authorisation, allowance and livestock.
        if (l.marca(kDEC, "FDECPUNICO")) {
            l.pon("FIMPNDER", 1);
            const bool parcial = l.marca(kSOL, "FSOLDERPAR");
            const bool superficie = l.marca(kSOL, "FSOLPARSUP");
            // The area option alone chooses which entitlements are counted. The partial option
            // only allows the form to print.
            const int derechos = l.cuenta(ConsultaDERDE(superficie));
            // If either condition is missing, FIMPNDERDE stays at the 0 of step 4.
            if (derechos > 0 && (parcial || superficie)) l.pon("FIMPNDERDE", HojasDERDE(derechos));
        }
        // The four lists are read only when the flag is set; otherwise the count stays at 0.
        if (l.marca(kDEC, "FDECSOLAMB"))
            l.pon("FIMPNSUB", HojasSUB(TitularesSUB(l.filas(QStringLiteral("[Consulta linea SUB]")),
                                                    l.filas(QStringLiteral("[Recintos subrogados]")),
                                                    l.filas(QStringLiteral("[Consulta Linea Razas Subrogadas]")),
                                                    l.filas(QStringLiteral("[Consulta Linea Especies Subrogadas]")))));
        l.pon("FIMPNAUT", HojasAUT(l.cuenta(QStringLiteral("[Mantenimiento de Autorizacion]"))));
        // One sheet whatever the number of rows.
        l.pon("FIMPNICR", l.cuenta(QStringLiteral("[Consulta Linea ICR]")) > 0 ? 1 : 0);
        const int bovino = l.cuenta(QStringLiteral("[Consulta Linea Explotaciones Bovino]"));
        const int ovino = l.cuenta(QStringLiteral("[Consulta Linea Explotaciones Ovino Caprino]"));
        int pgr = 0;
        // HojasPGR would answer 0 here anyway; the check spares the two further queries.
        if (bovino > 0 || ovino > 0)
            pgr = HojasPGR(bovino, ovino, l.cuenta(QStringLiteral("[Profesionales de la Agricultura]")),
                           l.cuenta(QStringLiteral("[Consulta Linea PGRRev]")));
        l.pon("FIMPNPGR", pgr);
        // These three forms only go with a PGR. Without one they keep the 0 of step 4, even if
        // their queries would find rows.
        if (pgr > 0) {
            // The comparison and the || bind before the ?:, so either a row or the flag gives the
            // one sheet.
            l.pon("FIMPNVN0",
                  l.cuenta(QStringLiteral("[Consulta Linea VN]")) > 0 || l.marca(kDEC, "FDECPAGEXP") ? 1 : 0);
            if (l.cuenta(QStringLiteral("[Consulta Linea OVCAL]")) > 0) l.pon("FIMPNOVCAL", 1);
            if (l.cuenta(QStringLiteral("[Consulta Linea LAC]")) > 0) l.pon("FIMPNLAC", 1);
        }
    }

    // 10. Province and municipality of the declaration.
    if (modificacion || l.marca(kDE1, "FDE1SUPERFI")) {
        // The area's province and municipality win over the applicant's, but only when some area
        // was recorded.
        if (Values::asNumber(l.campo(kIMP, "FIMPSUPSUP")) > 0) {
            l.pon("FIMPPRODEC", l.campo(kIMP, "FIMPPROSUP"));
            l.pon("FIMPMUNDEC", l.campo(kIMP, "FIMPMUNSUP"));
        } else {
            provinciaSinSuperficie(l, codigoEntidad);
        }
    } else if (l.marca(kDE1, "FDE1GANADE")) {
        provinciaSinSuperficie(l, codigoEntidad);
    } else {
        // A complementary application: the province of the applicant's latest area application, else of his latest
        // livestock one, else the capture post's.
        QString provincia = primeraProvincia(l, QStringLiteral("[Provincia de complementaria superficie]"));
        // Each source is asked only if the one before gave nothing, so the order of these steps is
        // the order of preference.
        if (provincia.isEmpty())
            provincia = primeraProvincia(l, QStringLiteral("[Provincia de complementaria ganaderia]"));
        if (provincia.isEmpty()) provincia = codigoEntidad.mid(1, 2);
        l.pon("FIMPPRODEC", provincia);
    }
    // Clear only if every read made through l succeeded; otherwise the counts already stored may
    // rest on empty answers.
    return l.error;
}

bool CondicionDocumento6(const cClaseDatosADO& datos, Error& error)
{
    error = {};
    // Either flag is enough, and the second is read only if the first is not set. The gateway is
    // const here, so a Lector, which sets query parameters, cannot be used.
    for (const char* c : {"FDECPCOMUN", "FDECPASCOM"}) {
        const QVariant v = datos.Campo(kDEC, QLatin1String(c), error);
        // False can also mean a failed read, so callers must look at error before trusting it.
        if (error) return false;
        if (Values::asFlag(v)) return true;
    }
    return false;
}

bool CondicionDocumento14(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    Lector l(datos, cifNif, solicitud);
    // The query runs only if the first flag is unset and the second is set; && stops at the first
    // part that fails.
    const bool hay = !l.marca(kDEC, "FDECANTAZU") && l.marca(kDEC, "FDECSOLS16") &&
                     l.cuenta(QStringLiteral("[Tiene parcelas SR]")) > 0;
    error = l.error;
    // A failed read looks like an unset flag, which would satisfy the first part above, so an
    // error always turns the answer to false.
    return hay && !error;
}

bool DocumentacionNecesaria(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool hayCroquis, Error& error)
{
    // Plans settle the answer without any read, so error is cleared here by hand.
    if (hayCroquis) {
        error = {};
        return true;
    }
    // Leaves in two cases: the condition holds, giving true, or the read failed, giving false with
    // error set. Otherwise the next conditions are tried.
    if (CondicionDocumento6(datos, error) || error) return !error;
    Lector l(datos, cifNif, solicitud);
    const bool submedida = l.alguna(kDEC, kSubmedidas);
    error = l.error;
    if (error) return false;
    // With a sub-measure asked for, the last condition is not evaluated and error stays clear from
    // the check above.
    return submedida || CondicionDocumento14(datos, cifNif, solicitud, error);
}

Error CuentaImpresoDOC(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool documentacionNecesaria)
{
    Lector l(datos, cifNif, solicitud);
    // The 0 is stored too, so a modification or an application that needs no form overwrites an
    // earlier count.
    int hojas = 0;
    if (!l.marca(kDE1, "FDE1MODIFI")) {
        // FDE1COMREM cancels only the first reason; one flag of kAyudasDOC is enough by itself.
        const bool aplica = (documentacionNecesaria && !l.marca(kDE1, "FDE1COMREM")) || l.alguna(kDEC, kAyudasDOC);
        // Once the form applies there is at least one sheet: no DAP groups give 1, three give 2.
        if (aplica) hojas = HojasDOC(int(PrepararRegistroAPI(l.filas(QStringLiteral("[Consulta linea DAP]"))).size()));
    }
    // After a failed read the stored count is left as it was.
    if (!l.error) l.pon("FIMPNDOC", hojas);
    return l.error;
}

void CuentaListadoComprobacion(cClaseDatosADO& datos, int lineas, Prompter& prompter)
{
    // Takes the number of printed lines, not of sheets: 51 lines at 25 a sheet store 3. It is
    // stored before the total is asked for, because TotalImpresos works on the same gateway.
    datos.Campo(kIMP, QStringLiteral("FIMPNLISTC"), HojasListadoComprobacion(lineas));
    datos.Campo(kIMP, QStringLiteral("FIMPTOTIMP"), Funciones::TotalImpresos(datos, prompter));
}

}  // namespace Impresion
