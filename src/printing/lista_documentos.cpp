/*
 * Works out which supporting documents an application has to hand in, and stores which of them
 * were delivered. CalculaDocumentos walks two tables of rules over a LectorDocumentos, which
 * caches what it reads and holds the first error, and AnadeDocumento turns each rule that applies
 * into a row carrying its earlier mark from LeeMarcasDocumentos. MarcaDocumentosEntregados then
 * copies the marks into the table buffers, and GuardaDocumentos, which must come after it, writes
 * some of those tables and replaces the D00DLC rows. The buffers of D00DEC, D00DE1 and D00IMP must
 * be loaded beforehand; changes to the first two stay in their buffers here.
 */
#include "printing/lista_documentos.h"

#include <optional>

#include "printing/paginas_impresos.h"
#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

// Named objects and not literals in place, because kMarcasEntregados stores the addresses of some
// of them.
const QString kDocDEC = QStringLiteral("D00DEC");
const QString kDocDE1 = QStringLiteral("D00DE1");
const QString kDocIMP = QStringLiteral("D00IMP");
const QString kDocSOL = QStringLiteral("D00SOL");
const QString kDocPGR = QStringLiteral("D00PGR");
const QString kDocVN0 = QStringLiteral("D00VN0");
const QString kDocICR = QStringLiteral("D00ICR");
const QString kDocOVC = QStringLiteral("D00OVC");
const QString kDocLAC = QStringLiteral("D00LAC");
const QString kDocGAN = QStringLiteral("D00GAN");

// Entity numbers of the capture posts that are not banks.
const QStringList kEntidadesNoBancarias = {
    QStringLiteral("02"), QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("40"),
    QStringLiteral("41"), QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"),
    QStringLiteral("49"), QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("53"),
    QStringLiteral("54"), QStringLiteral("55"), QStringLiteral("56"), QStringLiteral("57"), QStringLiteral("58"),
    QStringLiteral("60"), QStringLiteral("61")};

// Aids other than the allowance: any of them asked means the application does not ask for the allowance alone.
constexpr const char* kNoSoloIC[] = {
    "FDECPUNICO", "FDECFRUCAS", "FDECSECCAS", "FDECFORRAJ", "FDECPRIVNO", "FDECPAGEXP", "FDECPAGCAR", "FDECPAGAZU",
    "FDECROTSEC", "FDECCALLEG", "FDECCALTAB", "FDECOVPCAL", "FDECOVPVUL", "FDECCAPVUL", "FDECLACVUL", "FDECLACCAL",
    "FDECFOR1",   "FDECFOR2",   "FDECFOR3",   "FDECREMAZU", "FDECALGODO", "FDECPAGALG", "FDECSOLMF",  "FDECADMRPU",
    "FDECSOLS1A", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B",
    "FDECSOLS12", "FDECSOLS13", "FDECSOLS16", "FDECSOLS14", "FDECSOLP14"};

// Aids whose payment goes to the applicant's account: any of them asked needs the bank certificate.
constexpr const char* kAyudasCertificado[] = {
    "FDECPUNICO", "FDECFRUCAS", "FDECSECCAS", "FDECFORRAJ", "FDECPRIVNO", "FDECPAGEXP", "FDECPAGCAR", "FDECSOLIC",
    "FDECALGODO", "FDECPAGALG", "FDECCALTAB", "FDECCALLEG", "FDECROTSEC", "FDECOVPCAL", "FDECOVPVUL", "FDECLACVUL",
    "FDECLACCAL", "FDECSOLMF",  "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5",
    "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS13", "FDECSOLS12", "FDECSOLS16", "FDECSOLS14", "FDECSOLP14"};

// Stops at the first flag set. False also comes back when a read fails, so the caller has to look
// at error before trusting a false.
bool algunaMarcaDEC(const cClaseDatosADO& datos, const char* const* nombres, std::size_t n, Error& error)
{
    for (std::size_t i = 0; i < n; ++i) {
        const QVariant v = datos.Campo(kDocDEC, QLatin1String(nombres[i]), error);
        if (error) return false;
        if (Values::asFlag(v)) return true;
    }
    return false;
}

// What the rules read, each source read once; the first failure is kept and every later read answers empty.
class LectorDocumentos {
public:
    // Keeps references to the tax code and to entorno, so both must outlive the reader.
    LectorDocumentos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                     const EntornoDocumentos& entorno)
        : datos(datos), prompter(prompter), cifNif(cifNif), solicitud(solicitud), entorno(entorno)
    {
    }

    cClaseDatosADO& datos;
    Prompter& prompter;
    const QString& cifNif;
    int solicitud;
    const EntornoDocumentos& entorno;
    // Public because the rules hand it directly to the free functions, which write their failure
    // into it.
    Error error;

    // After a failure nothing more is read: the null returned makes the rules run on without
    // touching the database until aplica sees the error.
    QVariant campo(const QString& tabla, const char* nombre)
    {
        if (error) return {};
        return datos.Campo(tabla, QLatin1String(nombre), error);
    }
    bool dec(const char* n) { return Values::asFlag(campo(kDocDEC, n)); }
    bool de1(const char* n) { return Values::asFlag(campo(kDocDE1, n)); }
    int imp(const char* n) { return int(Values::asInteger(campo(kDocIMP, n))); }
    bool marca(const QString& tabla, const char* n) { return Values::asFlag(campo(tabla, n)); }
    double numero(const QString& tabla, const char* n) { return Values::asNumber(campo(tabla, n)); }

    // The application's row of the table, read into its buffer once.
    bool fila(const QString& tabla, std::optional<bool>& leida)
    {
        // Three states: unset is not read yet, false is read without finding a row, true is a row
        // in the buffer. With an error pending it stays unset.
        if (!leida) {
            if (error) return false;
            // The field prefix is the table name without its first three characters: D00VN0 gives
            // FVN0CIFNIF and FVN0CODSOL.
            const QString p = tabla.mid(3);
            leida = datos.LeerFila(tabla, QStringLiteral("F%1CIFNIF = ? AND F%1CODSOL = ?").arg(p), {cifNif, solicitud},
                                   error);
        }
        return *leida && !error;
    }
    bool vn0() { return fila(kDocVN0, vn0_); }
    bool icr() { return fila(kDocICR, icr_); }
    bool ovc() { return fila(kDocOVC, ovc_); }
    bool gan() { return fila(kDocGAN, gan_); }

    // The cache belongs to the caller and the reference returned points into it, so it is valid
    // just as long as that cache.
    const RowList& consulta(const QString& nombre, std::optional<RowList>& cache)
    {
        if (!cache) {
            // Filled with an empty list first, so a pending or new error still leaves something to
            // return and the query is not tried again.
            cache = RowList();
            if (!error) {
                // The parameters have to be set before the query is run, as EjecutaQuery takes
                // just the name.
                datos.ParamQuery(TabParams::Parameters{{QStringLiteral("CIFNIF"), cifNif},
                                                       {QStringLiteral("Solicitud"), solicitud}});
                *cache = datos.EjecutaQuery(nombre, error);
            }
        }
        return *cache;
    }
    const RowList& subFor() { return consulta(QStringLiteral("[Consulta Linea SUB-FOR]"), subFor_); }
    const RowList& titulares() { return consulta(QStringLiteral("[Titulares para subrogacion]"), titulares_); }
    const RowList& explotaciones() { return consulta(QStringLiteral("[Consulta Linea DPG]"), dpg_); }
    bool hayFilas(const char* nombre)
    {
        // A cache for this call alone: the query runs at each call, and the count is taken before
        // the list goes.
        std::optional<RowList> l;
        return consulta(QLatin1String(nombre), l).rowCount() > 0;
    }

    // DG printed and a company tax code.
    bool empresa()
    {
        if (!empresa_) {
            bool esCif = false;
            const QString cif = Values::asText(campo(kDocSOL, "FSOLCIFNIF")).trimmed();
            // The page count is tested first, so without the general data page the code is not
            // checked at all. Both must hold: a valid code, and one that is a CIF.
            empresa_ = imp("FIMPNDG") > 0 && Funciones::CompruebaCifNif(cif, esCif, true, false, nullptr) && esCif;
        }
        // The error is tested apart from the cached answer, since a read may have failed after it
        // was stored.
        return *empresa_ && !error;
    }
    int tipoSociedad() { return int(Values::asInteger(campo(kDocSOL, "FSOLTIPSOC"))); }
    bool subrogacion() { return HaySubrogacion(datos, error); }

    // A holding of the application outside the region, of these types.
    bool explotacionFuera(int tipoA, int tipoB)
    {
        // The types given are alternatives, and one matching holding is enough. The province is
        // taken from the third and fourth characters of the holding's code: a code starting ES45
        // is outside when 45 is not in provinciasRegion.
        const RowList& l = explotaciones();
        const int cTipo = l.columnIndex(QStringLiteral("FEXPTIPEXP"));
        const int cCod = l.columnIndex(QStringLiteral("FEXPCODEXP"));
        for (int i = 0; i < l.rowCount(); ++i) {
            const int tipo = int(Values::asInteger(l.value(i, cTipo)));
            if (tipo != tipoA && tipo != tipoB) continue;
            if (!entorno.provinciasRegion.contains(Values::asText(l.value(i, cCod)).mid(2, 2))) return true;
        }
        return false;
    }
    bool titularCon(std::initializer_list<const char*> columnas)
    {
        // One flag of those given, on one holder, is enough; the flags need not be on the same
        // holder.
        const RowList& l = titulares();
        for (int i = 0; i < l.rowCount(); ++i)
            for (const char* c : columnas)
                if (Values::asFlag(l.value(i, l.columnIndex(QLatin1String(c))))) return true;
        return false;
    }
    bool subForCon(const char* motivo, std::initializer_list<const char*> detalles)
    {
        // Reason and detail must match on the same row. Both are compared as trimmed text, so "02"
        // matches but "2" does not.
        const RowList& l = subFor();
        const int cMot = l.columnIndex(QStringLiteral("FTSFMOTSUB"));
        const int cDet = l.columnIndex(QStringLiteral("FTSFDETMOT"));
        for (int i = 0; i < l.rowCount(); ++i) {
            if (Values::asText(l.value(i, cMot)).trimmed() != QLatin1String(motivo)) continue;
            const QString d = Values::asText(l.value(i, cDet)).trimmed();
            for (const char* x : detalles)
                if (d == QLatin1String(x)) return true;
        }
        return false;
    }
    // The order matters: icr() loads the row into the buffer that marca reads, and the page count
    // spares that read when the form is not printed.
    bool icrCon(const char* n) { return imp("FIMPNICR") > 0 && icr() && marca(kDocICR, n); }
    // Tests a number and not a flag: an amount other than 0 lists the document.
    bool icrCuota(const char* n) { return imp("FIMPNICR") > 0 && icr() && numero(kDocICR, n) != 0; }
    bool vn0Con(const char* n) { return imp("FIMPNVN0") > 0 && vn0() && marca(kDocVN0, n); }
    // Needs both counts above 0, as well as the D00OVC row.
    bool ovcCon(const char* n) { return imp("FIMPNPGR") > 0 && imp("FIMPNOVCAL") > 0 && ovc() && marca(kDocOVC, n); }

private:
    // Unset means not read yet, which is what fila, consulta and empresa test before reading.
    std::optional<bool> vn0_, icr_, ovc_, gan_, empresa_;
    std::optional<RowList> subFor_, titulares_, dpg_;
};

using L = LectorDocumentos;

// One rule: the document, when it applies, and its extra text.
struct ReglaDocumento {
    int codigo;
    // A plain function pointer, so the lambdas of the tables cannot capture: whatever a rule needs
    // has to come through the reader.
    bool (*aplica)(L&);
    // Left null by rules without extra text; aplica then passes an empty string.
    QString (*extra)(L&) = nullptr;
};

bool empresaTipo1a8(L& l)
{
    // The type is compared only for a company with the general data page printed. Type 9 falls
    // outside the range and has rules of its own below.
    if (!l.empresa()) return false;
    const int t = l.tipoSociedad();
    return t >= 1 && t <= 8;
}
bool subrogaNoCooperativa(L& l)
{
    // Just types 6 and 9 are ruled out, so an applicant with type 0 passes; unlike empresaTipo1a8,
    // this does not require a company.
    if (!l.subrogacion()) return false;
    const int t = l.tipoSociedad();
    return t != 6 && t != 9;
}
bool algunaSubrogacion(L& l) { return l.dec("FDECSUBROG") || l.dec("FDECSUBFOR"); }

// Those that need the general data page printed, in order.
const ReglaDocumento kReglasDG[] = {
    {5, [](L& l) { return !l.dec("FDECANTOBJ") && l.empresa(); }},
    {1,
     [](L& l) {
         // Looking in the previous campaign opens another database, so it comes last and is
         // reached just when the other conditions hold.
         return !l.dec("FDECANTCIF") && l.empresa() &&
                !CIFEnDatosAnteriores(l.entorno.carpetaAnterior, l.cifNif, l.prompter);
     }},
    {2,
     [](L& l) {
         // Without one of these aids the bank is not looked at. A failed read also leaves here,
         // and aplica then returns the error.
         if (!algunaMarcaDEC(l.datos, kAyudasCertificado, std::size(kAyudasCertificado), l.error)) return false;
         // The error is tested before going on because BancoEsEntidadColaboradora clears it on
         // entry, which would lose a failed read of FDECANTCER.
         if (EsEntidadBancaria(l.entorno.codigoEntidad) || l.dec("FDECANTCER") || l.error) return false;
         return !BancoEsEntidadColaboradora(l.datos, l.cifNif, l.error) && !l.error;
     }},
    {4,
     [](L& l) { return Values::asText(l.campo(kDocSOL, "FSOLNIFCON")).trimmed().size() == 9 && !l.dec("FDECANTREP"); }},
};

// Those of an ordinary application, in order; a code added earlier is not added again.
const ReglaDocumento kReglasOrdinaria[] = {
    {6, [](L& l) { return CondicionDocumento6(l.datos, l.error); }},
    {12, [](L& l) { return l.dec("FDECCALTAB"); }},
    {84, [](L& l) { return l.dec("FDECFRUCAS") && l.imp("FIMPNCAS") > 0; }},
    {32,
     [](L& l) {
         // The query comes last, as hayFilas does not cache it: it runs only when the aid is asked
         // for and its form is printed.
         return l.dec("FDECSECCAS") && l.imp("FIMPNCAS") > 0 && l.hayFilas("[Parcelas Agricolas con G y Biomasa]");
     }},
    {33, [](L& l) { return l.vn0Con("FVN0NOUSAD"); }},
    {16, [](L& l) { return l.vn0Con("FVN0VENLEC"); }},
    {40, [](L& l) { return l.imp("FIMPNVN0") > 0 && l.imp("FIMPNPGR") > 0 && l.explotacionFuera(1, 3); }},
    {60, [](L& l) { return l.de1("FDE1COMREM") && l.de1("FDE1REMIND"); }},
    {61, [](L& l) { return l.de1("FDE1COMREM") && l.de1("FDE1REMCOL"); }},
    {17, [](L& l) { return l.imp("FIMPNPGR") > 0 && l.hayFilas("[Mantenimiento de Profesionales]"); }},
    {20, [](L& l) { return l.ovcCon("FOVCCERLEC"); }},
    {21,
     [](L& l) {
         // Either box is enough by itself. Without them the document depends on the aids asked and
         // on a holding of type 2 or 3 outside the region; document 40 looks at types 1 and 3.
         if (l.ovcCon("FOVCLIBACT") || l.ovcCon("FOVCLIBREG")) return true;
         return l.imp("FIMPNPGR") > 0 && (l.dec("FDECCAPVUL") || l.dec("FDECOVPVUL")) && l.explotacionFuera(2, 3);
     }},
    {16, [](L& l) { return l.dec("FDECLACCAL"); }},
    {46, [](L& l) { return l.icrCon("FICRCEINEM"); }},
    {48, [](L& l) { return l.icrCuota("FICRCUOSAT"); }},
    {57, [](L& l) { return l.icrCuota("FICRCUOCOO"); }},
    {49, [](L& l) { return l.icrCon("FICRCERRET"); }},
    {58, [](L& l) { return l.icrCon("FICRCERRET2"); }},
    {50, [](L& l) { return l.icrCon("FICRCERCON"); }},
    {51, [](L& l) { return l.icrCon("FICROTROS"); },
     [](L& l) { return Values::asText(l.campo(kDocICR, "FICRDESDOC")).trimmed(); }},
    {56, [](L& l) { return l.imp("FIMPNICR") > 0 && l.icr() && !l.marca(kDocICR, "FICRJOVAGR"); }},
    {56, subrogaNoCooperativa},
    {81, subrogaNoCooperativa},
    {85,
     [](L& l) {
         // Adds to the shared subrogation condition that FSOLNIFCO2 is filled in; blanks alone
         // count as empty.
         return subrogaNoCooperativa(l) && !Values::asText(l.campo(kDocSOL, "FSOLNIFCO2")).trimmed().isEmpty();
     }},
    {77, empresaTipo1a8},
    {64, empresaTipo1a8},
    {69, empresaTipo1a8},
    {54, empresaTipo1a8},
    {67, [](L& l) { return l.empresa() && l.tipoSociedad() == 5; }},
    {87, [](L& l) { return l.empresa() && (l.tipoSociedad() == 1 || l.tipoSociedad() == 7); }},
    {88, [](L& l) { return l.empresa() && (l.tipoSociedad() == 1 || l.tipoSociedad() == 7); }},
    {89, [](L& l) { return l.empresa() && (l.tipoSociedad() == 1 || l.tipoSociedad() == 7); }},
    {52, [](L& l) { return l.empresa() && l.tipoSociedad() == 9; }},
    {53, [](L& l) { return l.empresa() && l.tipoSociedad() == 9; }},
    {55, [](L& l) { return l.empresa() && l.tipoSociedad() == 9; }},
    {79, [](L& l) { return l.dec("FDECSOLSM4") && l.gan() && l.marca(kDocGAN, "FGANTRHSM4"); }},
    {72, [](L& l) { return l.dec("FDECSUBROG"); }},
    {90,
     [](L& l) {
         // Documents 90 to 93 can also come from the FDECSUBFOR rules further down. When both
         // apply, the row added here stays and the later one is dropped.
         return l.dec("FDECSUBROG") && l.titularCon({"FTSUCVESUB", "FTSUCESSUB"});
     }},
    {91, [](L& l) { return l.dec("FDECSUBROG") && l.titularCon({"FTSUARRSUB"}); }},
    {92, [](L& l) { return l.dec("FDECSUBROG") && l.titularCon({"FTSUFALSUB"}); }},
    {93, [](L& l) { return l.dec("FDECSUBROG") && l.titularCon({"FTSUFALSUB"}); }},
    {74, [](L& l) { return l.dec("FDECSUBFOR"); }},
    {90,
     [](L& l) {
         // Reason 02 splits by detail: 01 or 03 lists document 90, while 02 lists document 91.
         return l.dec("FDECSUBFOR") && l.subForCon("02", {"01", "03"});
     }},
    {91, [](L& l) { return l.dec("FDECSUBFOR") && l.subForCon("02", {"02"}); }},
    {92, [](L& l) { return l.dec("FDECSUBFOR") && l.subForCon("01", {"01"}); }},
    {93, [](L& l) { return l.dec("FDECSUBFOR") && l.subForCon("01", {"01"}); }},
    {78, [](L& l) { return l.dec("FDECSUBFOR") && l.subForCon("01", {"02"}); }},
    {69, [](L& l) { return algunaSubrogacion(l) && empresaTipo1a8(l); }},
    {94, [](L& l) { return algunaSubrogacion(l) && l.empresa(); }},
    {95, [](L& l) { return algunaSubrogacion(l) && l.empresa(); }},
    {96, algunaSubrogacion},
    {14, [](L& l) { return CondicionDocumento14(l.datos, l.cifNif, l.solicitud, l.error); }},
    {97,
     [](L& l) {
         // Listed when some aid is asked, unless the allowance is the only one. FDECSOLIC alone
         // keeps it out; with FDECSOLMF set too, SoloSolicitaIC is false and no longer holds it
         // back.
         const bool ayudas = !l.error && Funciones::HayAyudasSolicitadas(l.datos, l.error);
         return ayudas && !l.error && !SoloSolicitaIC(l.datos, l.error);
     }},
    {98, [](L& l) { return l.imp("FIMPNICR") > 0; }},
    {99, [](L& l) { return l.dec("FDECSOLAMB"); }},
};

// The flags a mark sets: table, field and whether the form that holds it must be counted.
struct MarcaEntregado {
    int codigo;
    // Points to one of the table constants above, whose lifetime is that of the program.
    const QString* tabla;
    const char* campo;
    const char* cuenta;  // the D00IMP count that must be above 0; nullptr for none
};
// Documents 20 and 21 are not here because GuardaDocumentos carries their marks to D00OVC; it also
// writes the mark of 16 to D00LAC. A code found in neither place, such as 77, keeps its mark in
// D00DLC alone.
const MarcaEntregado kMarcasEntregados[] = {
    {1, &kDocDEC, "FDECFOTCIF", nullptr},     {2, &kDocDEC, "FDECCERBAN", nullptr},
    {6, &kDocDEC, "FDECPCOMUN", nullptr},     {12, &kDocDEC, "FDECCTAB", nullptr},
    {14, &kDocDEC, "FDECCAZU", nullptr},      {16, &kDocPGR, "FPGRRENLEC", "FIMPNPGR"},
    {17, &kDocDEC, "FDECDOCATP", nullptr},    {33, &kDocVN0, "FVN0DOCNOU", "FIMPNVN0"},
    {40, &kDocPGR, "FPGRLIBREG", "FIMPNPGR"}, {46, &kDocICR, "FICRCEINEM", "FIMPNICR"},
    {48, &kDocICR, "FICRCERSAT", "FIMPNICR"}, {49, &kDocICR, "FICRCERRET", "FIMPNICR"},
    {50, &kDocICR, "FICRCERCON", "FIMPNICR"}, {69, &kDocDE1, "FDE1RELSOC", nullptr},
    {84, &kDocDEC, "FDECCEROPF", nullptr},    {90, &kDocDE1, "FDE1FOTESC", nullptr},
    {91, &kDocDE1, "FDE1FOTARR", nullptr},    {92, &kDocDE1, "FDE1CERDEF", nullptr},
    {93, &kDocDE1, "FDE1TESDEC", nullptr},    {94, &kDocDE1, "FDE1ACTCON", nullptr},
    {95, &kDocDE1, "FDE1ESTRMC", nullptr},    {96, &kDocDE1, "FDE1DNIACT", nullptr},
};

// Cleared before the marks are set. FDECPCOMUN (document 6), FICRCEINEM (46), FICRCERRET (49) and FICRCERCON (50)
// decide whether their own document is listed, and FICRFOTDNI and FICRCERSAT2 are set back by no document: none of
// them is cleared, so that a document left unmarked once is still asked for at the next preparation.
constexpr const char* kReinicioDEC[] = {"FDECFOTCIF", "FDECCERBAN", "FDECJUSLIN", "FDECJUSCAN", "FDECCOPFC"};
// The same eight D00DE1 fields that kMarcasEntregados sets. A field added there without being
// added here would stay true after its document is unmarked.
constexpr const char* kReinicioDE1[] = {"FDE1RELSOC", "FDE1FOTESC", "FDE1FOTARR", "FDE1CERDEF",
                                        "FDE1TESDEC", "FDE1ACTCON", "FDE1ESTRMC", "FDE1DNIACT"};

// A document that is not in the list answers false, the same as one listed without a mark.
bool marcado(const QList<FilaDocumento>& lista, int codigo)
{
    for (const FilaDocumento& d : lista)
        if (d.codigo == codigo) return d.marcado;
    return false;
}

// Takes a failed read of Id to mean that the table has no buffer. The error stays local: a missing
// buffer is an ordinary case for the callers.
bool tieneBuffer(const cClaseDatosADO& datos, const QString& tabla)
{
    Error e;
    (void)datos.Campo(tabla, QStringLiteral("Id"), e);
    return !e;
}

}  // namespace

bool EsEntidadBancaria(const QString& codigoEntidad)
{
    // Codes under five characters or starting with 1 are ruled out before the entity number, the
    // fourth and fifth characters, is looked at. So 20030 is not a bank, as 30 is in the list,
    // while 20099 is one.
    if (codigoEntidad.size() < 5 || codigoEntidad.startsWith(QLatin1Char('1'))) return false;
    return !kEntidadesNoBancarias.contains(codigoEntidad.mid(3, 2));
}

bool BancoEsEntidadColaboradora(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    // Cleared on entry, so a caller sharing its error must test it before calling.
    error = {};
    const RowList banco =
        datos.LeerLista(QStringLiteral("SELECT FBSOCODBAN FROM D00BSO WHERE FBSOCIFNIF = ?"), {cifNif}, error);
    // An applicant without a D00BSO row has no collaborating bank, which is not an error.
    if (error || banco.rowCount() == 0) return false;
    QString codigo = Values::asText(banco.value(0, 0)).trimmed();
    // Codes 2071 and 2098 are looked up as 2106. The first is compared as trimmed text and the
    // second as a number.
    if (codigo == QLatin1String("2071") || Values::asInteger(banco.value(0, 0)) == 2098)
        codigo = QStringLiteral("2106");
    // The bank has to be in M00BAN with FBANENTITY at 1; being in the table is not enough.
    const RowList m = datos.LeerLista(QStringLiteral("SELECT 1 FROM M00BAN WHERE FBANCODIGO = ? AND FBANENTITY = 1"),
                                      {codigo}, error);
    return !error && m.rowCount() > 0;
}

bool HaySubrogacion(const cClaseDatosADO& datos, Error& error)
{
    // Reads the D00DEC buffer and not the database, so a change not saved yet counts. A failed
    // read answers false with error set.
    const QVariant v = datos.Campo(kDocDEC, QStringLiteral("FDECSUBROG"), error);
    return !error && Values::asFlag(v);
}

bool SoloSolicitaIC(const cClaseDatosADO& datos, Error& error)
{
    const QVariant ic = datos.Campo(kDocDEC, QStringLiteral("FDECSOLIC"), error);
    // False therefore has two meanings: the allowance is not asked for, or it is asked for
    // together with other aids.
    if (error || !Values::asFlag(ic)) return false;
    // algunaMarcaDEC answers false on a failed read, which the negation would turn into true; the
    // last test stops that.
    return !algunaMarcaDEC(datos, kNoSoloIC, std::size(kNoSoloIC), error) && !error;
}

bool CIFEnDatosAnteriores(const QString& carpeta, const QString& cifNif, Prompter& prompter)
{
    // Without a folder the answer is no, with no message, so document 1 is still asked for.
    if (carpeta.trimmed().isEmpty()) return false;
    Error e;
    std::unique_ptr<cClaseDatosDAO> anterior =
        Funciones::AbreCampana(carpeta, Funciones::Campana::Anterior, prompter, e);
    bool esta = false;
    if (!e && anterior) esta = Funciones::LeeSolicitudCampana(*anterior, cifNif, e);
    // An open that gives neither a database nor an error is turned into a file-not-found error
    // carrying the path, so the user gets a message.
    if (!e && !anterior)
        e = Error::make(ErrorNumber::FileNotFound, Funciones::RutaCampana(carpeta, Funciones::Campana::Anterior));
    // Reported here and not returned: the applicant counts as absent from the previous campaign,
    // and the calculation goes on.
    if (e) {
        prompter.reportError(e.at(QStringLiteral("frmPrepImprimir"), QStringLiteral("CIFEnDatosAnteriores")));
        return false;
    }
    return esta;
}

Error LeeMarcasDocumentos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, MarcasDocumentos& marcas)
{
    // Emptied before reading, so a failure does not leave the marks of another application.
    marcas.clear();
    Error e;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FDLCCODDOC, FDLCMARCA FROM D00DLC WHERE FDLCCIFNIF = ? AND FDLCCODSOL = ?"),
        {cifNif, solicitud}, e);
    // The error is part of the loop condition, so a failed read inserts nothing.
    for (int i = 0; !e && i < l.rowCount(); ++i)
        marcas.insert(int(Values::asInteger(l.value(i, 0))), Values::asFlag(l.value(i, 1)));
    return e;
}

Error AnadeDocumento(cClaseDatosADO& datos, const MarcasDocumentos& marcas, int codigo, const QString& extra,
                     QList<FilaDocumento>& lista)
{
    // The first rule to add a code decides its place and extra text. A repeat is left before the
    // database is read, and counts as success.
    for (const FilaDocumento& d : lista)
        if (d.codigo == codigo) return {};
    Error e;
    const RowList l =
        datos.LeerLista(QStringLiteral("SELECT FLCODOCUM, FLCOCODERR FROM M00LCO WHERE FLCOCODIGO = ?"), {codigo}, e);
    // A code without a row in M00LCO is left out of the list with no error.
    if (e || l.rowCount() == 0) return e;
    FilaDocumento d;
    d.documento = Values::asText(l.value(0, 0));
    if (!extra.isEmpty()) d.documento += QLatin1Char(' ') + extra;
    d.codigo = codigo;
    d.errorDocumentacion = int(Values::asInteger(l.value(0, 1)));
    // A document with no stored mark, as on the first preparation, starts unmarked.
    d.marcado = marcas.value(codigo, false);
    lista.append(d);
    return {};
}

Error CalculaDocumentos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                        const EntornoDocumentos& entorno, const MarcasDocumentos& marcas, QList<FilaDocumento>& lista)
{
    lista.clear();
    L l(datos, prompter, cifNif, solicitud, entorno);
    // Besides checking that the applicant exists, this loads the D00SOL buffer from which the
    // rules take the FSOL fields, so it must come before them.
    const bool tieneSol = datos.LeerFila(kDocSOL, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, l.error);
    if (l.error) return l.error;
    if (!tieneSol) return Error::make(ErrorNumber::RowGone, QStringLiteral("El solicitante no existe"));
    auto aplica = [&](const ReglaDocumento& r) -> Error {
        // The error is tested even when the rule says yes, since a read that failed inside it may
        // have turned its answer. A rule that just does not apply returns an empty error, and the
        // walk continues.
        if (!r.aplica(l) || l.error) return l.error;
        return AnadeDocumento(datos, marcas, r.codigo, r.extra ? r.extra(l) : QString(), lista);
    };
    // If this count cannot be read it answers 0 and the block is passed over; the error is caught
    // by the next test.
    if (l.imp("FIMPNDG") > 0)
        for (const ReglaDocumento& r : kReglasDG)
            if (Error e = aplica(r)) return e;
    // A modification ends with an empty list: the documents just added for the general data page
    // are dropped too, and the ordinary rules do not run.
    if (l.de1("FDE1MODIFI") || l.error) {
        if (!l.error) lista.clear();
        return l.error;
    }
    for (const ReglaDocumento& r : kReglasOrdinaria)
        if (Error e = aplica(r)) return e;
    // The save writes the delivered flags of these rows.
    (void)l.vn0();
    (void)l.icr();
    // Catches a failure of the two loads above, and of the extra text of the last rule. A row that
    // a rule has already read is not read again.
    return l.error;
}

Error MarcaDocumentosEntregados(cClaseDatosADO& datos, const QList<FilaDocumento>& lista)
{
    Error e;
    auto cuenta = [&](const char* campo) { return Values::asInteger(datos.Campo(kDocIMP, QLatin1String(campo))) > 0; };
    // Clearing comes before the marks are set; the other way round it would wipe the flags just
    // written.
    for (const char* c : kReinicioDEC) datos.Campo(kDocDEC, QLatin1String(c), false);
    for (const char* c : kReinicioDE1) datos.Campo(kDocDE1, QLatin1String(c), false);
    // These three tables are touched just when their form has pages and their row is in the
    // buffer, the same conditions under which GuardaDocumentos writes them.
    if (cuenta("FIMPNPGR") && tieneBuffer(datos, kDocPGR)) datos.Campo(kDocPGR, QStringLiteral("FPGRRENLEC"), false);
    if (cuenta("FIMPNICR") && tieneBuffer(datos, kDocICR)) datos.Campo(kDocICR, QStringLiteral("FICRCERSAT"), false);
    if (cuenta("FIMPNVN0") && tieneBuffer(datos, kDocVN0)) datos.Campo(kDocVN0, QStringLiteral("FVN0DOCNOU"), false);
    for (const FilaDocumento& d : lista) {
        // Unmarked rows write nothing here: for the fields in the reset lists, the clearing above
        // has already made them false.
        if (!d.marcado) continue;
        for (const MarcaEntregado& m : kMarcasEntregados) {
            if (m.codigo != d.codigo) continue;
            // Marking document 48 sets FICRCERSAT when FIMPNICR is 1; when it is 0 the mark
            // changes no field here.
            if (m.cuenta && !cuenta(m.cuenta)) continue;
            // D00DEC and D00DE1 are taken to be loaded; the other tables are probed first, as the
            // application may have no row in them.
            if (*m.tabla != kDocDEC && *m.tabla != kDocDE1 && !tieneBuffer(datos, *m.tabla)) continue;
            datos.Campo(*m.tabla, QLatin1String(m.campo), true);
        }
    }
    return e;
}

Error GuardaDocumentos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QList<FilaDocumento>& lista)
{
    auto cuenta = [&](const char* campo) { return Values::asInteger(datos.Campo(kDocIMP, QLatin1String(campo))) > 0; };
    // Repeats the conditions of MarcaDocumentosEntregados, so that the buffers it changed are the
    // ones written. The first failure returns at once and nothing further is saved.
    if (cuenta("FIMPNPGR") && tieneBuffer(datos, kDocPGR))
        if (Error e = datos.Actualizar(kDocPGR, false)) return e;
    if (cuenta("FIMPNICR") && tieneBuffer(datos, kDocICR))
        if (Error e = datos.Actualizar(kDocICR, false)) return e;
    if (cuenta("FIMPNVN0") && tieneBuffer(datos, kDocVN0))
        if (Error e = datos.Actualizar(kDocVN0, false)) return e;

    Error e;
    // The certificate and the book a mark hands in; a box the applicant ticked is not taken back here, since it is
    // what lists its document.
    if (datos.LeerFila(kDocOVC, QStringLiteral("FOVCCIFNIF = ? AND FOVCCODSOL = ?"), {cifNif, solicitud}, e)) {
        // Document 21 needs FOVCMAXDES set in the stored row as well as the mark; document 20
        // needs just the mark.
        if (marcado(lista, 21) && Values::asFlag(datos.Campo(kDocOVC, QStringLiteral("FOVCMAXDES"))))
            datos.Campo(kDocOVC, QStringLiteral("FOVCLIBACT"), true);
        if (marcado(lista, 20)) datos.Campo(kDocOVC, QStringLiteral("FOVCCERLEC"), true);
        // Inside the branch of a row found, so an application without a D00OVC row does not get
        // one here.
        if ((e = datos.Actualizar(kDocOVC, false))) return e;
    }
    // LeerFila answers false both for no row and for a failure; this tells them apart, and no row
    // simply goes on.
    if (e) return e;
    if (datos.LeerFila(kDocLAC, QStringLiteral("FLACCIFNIF = ? AND FLACCODSOL = ?"), {cifNif, solicitud}, e)) {
        // Unlike the two boxes above, this one is written both ways: with document 16 unmarked or
        // not listed it becomes false.
        datos.Campo(kDocLAC, QStringLiteral("FLACCEROFI"), marcado(lista, 16));
        if ((e = datos.Actualizar(kDocLAC, false))) return e;
    }
    if (e) return e;

    // The stored marks are replaced as a whole, so a document no longer listed loses its row and
    // its old mark.
    if ((e = datos.Ejecutar(QStringLiteral("DELETE FROM D00DLC WHERE FDLCCIFNIF = ? AND FDLCCODSOL = ?"), false,
                            {cifNif, solicitud})))
        return e;
    const QString t = QStringLiteral("D00DLC");
    for (const FilaDocumento& d : lista) {
        // Initialised again for each document, since every pass inserts a row of its own.
        if ((e = datos.InicializaTabla(t))) return e;
        datos.Campo(t, QStringLiteral("FDLCCIFNIF"), cifNif);
        datos.Campo(t, QStringLiteral("FDLCCODSOL"), solicitud);
        datos.Campo(t, QStringLiteral("FDLCCODDOC"), d.codigo);
        // Unmarked documents are stored too, with 0. LeeMarcasDocumentos reads this value back as
        // a flag at the next preparation.
        datos.Campo(t, QStringLiteral("FDLCMARCA"), d.marcado ? 1 : 0);
        if ((e = datos.Nuevo(t, false))) return e;
    }
    return {};
}

}  // namespace Impresion
