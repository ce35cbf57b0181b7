/*
 * Runs a fixed sequence of checks over the header rows of one application and queues a row for
 * D00ERR whenever one finds a problem. ResumenComun builds a Comprobacion and calls ejecuta, which
 * loads the header rows into the data object's buffers first, because the later checks read their
 * fields from there. Findings pass through SacaError into a single LoteErrores batch. A database
 * error ends the sequence and is reported by ResumenComun, while a failed lookup of a catalogue
 * text is reported on the spot and loses that finding alone.
 */
#include "validation/resumen_comun.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/lote_errores.h"

namespace Resumen {

namespace {

// Running number of the common findings; never reset while the program runs.
qint32 gNumeroComun = 0;

const QString kModuloComun = QStringLiteral("ResumenComun");

class Comprobacion {
public:
    Comprobacion(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, const QString& cifNif,
                 int solicitud)
        : d_(datos),
          hallazgos_(datos, prompter, QStringLiteral("Resumen")),
          progreso_(progreso),
          cif_(cifNif),
          sol_(solicitud)
    {
    }

    Error ejecuta()
    {
        Error e;
        // hayDec guards the later reads of the D00DEC flags: without a row those checks are
        // skipped, not failed.
        const bool hayDec = lee("D00DEC", "FDECCIFNIF = ? AND FDECCODSOL = ?", {cif_, sol_}, e);
        const bool hayDe2 = !e && lee("D00DE2", "FDE2CIFNIF = ? AND FDE2CODSOL = ?", {cif_, sol_}, e);
        if (!e) (void)lee("D00SOL", "FSOLCIFNIF = ?", {cif_}, e);
        if (e) return e;
        // An application without a D00DE2 row goes on as if it were open. The 3 steps advanced
        // here equal the three single steps of the full path, so the bar ends at the same value
        // either way.
        if (hayDe2 && Values::asInteger(d_.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"))) !=
                          int(Funciones::EstadoSolicitud::Abierta)) {
            avanza(3);
            return {};
        }
        // The findings are written together when the checks end.
        const ResumenSuperficies::LoteErrores::Paso paso(hallazgos_);
        // Comes after the state test, so an application that is not open keeps its earlier
        // findings. The type filter leaves the findings of other types in place.
        if ((e = d_.Ejecutar(QStringLiteral("DELETE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                                            "FERRTIPERR = 'C'"),
                             false, {cif_, sol_})))
            return e;
        progreso_.setText(QStringLiteral("Control del error 17"));

        // A D00BSO row with an empty FBSOCODBAN counts as no bank data.
        const bool banco = lee("D00BSO", "FBSOCIFNIF = ?", {cif_}, e) &&
                           !Values::asText(d_.Campo(QStringLiteral("D00BSO"), QStringLiteral("FBSOCODBAN"))).isEmpty();
        if (e) return e;
        const bool remolacha = lee("D00DE1", "FDE1CIFNIF = ? AND FDE1CODSOL = ?", {cif_, sol_}, e) &&
                               Values::asFlag(d_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM")));
        if (e) return e;
        static const char* const kAyudasPago[] = {"FDECPUNICO", "FDECFRUCAS", "FDECFORRAJ", "FDECPRIVNO", "FDECPAGEXP",
                                                  "FDECPAGCAR", "FDECSOLIC",  "FDECALGODO", "FDECPAGALG", "FDECSECCAS",
                                                  "FDECREMAZU", "FDECSOLMF",  "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2",
                                                  "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A",
                                                  "FDECSOLS9B", "FDECSOLS13", "FDECSOLS16", "FDECSOLS14", "FDECSOLP14"};
        // With FDECPUNICO set, no bank code and FDE1COMREM clear, finding 17 is raised; a bank
        // code or FDE1COMREM alone is enough to prevent it.
        if (!banco && !remolacha && hayDec && alguna(kAyudasPago)) saca(17, 0);
        avanza(1);

        if (hayDec && (dec("FDECSOLIC") || dec("FDECSOLIC2")))
            if ((e = indemnizacion())) return e;

        // Called even without a D00DEC row: the queries still run, and a failure in one of them
        // stops the checks.
        if ((e = subrogacion(hayDec))) return e;
        avanza(1);

        static const char* const kCertificadas[] = {"FDECSOLS1B", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLS9B"};
        static const char* const kEntidades[] = {"FDECNELP",  "FDECSOHISC", "FDECAGROCO", "FDECLGAI",
                                                 "FDECCERES", "FDECECOAGR", "FDECOTROS"};
        // One flag of the second list satisfies the check for the whole first list: FDECSOLSM3
        // with FDECCERES passes, FDECSOLSM3 with none of the seven gives 5004.
        if (hayDec && alguna(kCertificadas) && !alguna(kEntidades)) saca(5004, 0);
        avanza(1);

        const bool caducado = Funciones::DniCaducado(d_, cif_, e);
        if (e) return e;
        if (caducado) saca(72010, 0);
        return {};
    }

private:
    // False means either no row or a failed read, so callers must look at e before treating it as
    // a missing row.
    bool lee(const char* tabla, const char* condicion, const QVariantList& valores, Error& e)
    {
        return d_.LeerFila(QLatin1String(tabla), QLatin1String(condicion), valores, e);
    }
    bool dec(const char* campo) { return Values::asFlag(d_.Campo(QStringLiteral("D00DEC"), QLatin1String(campo))); }
    template <size_t N>
    bool alguna(const char* const (&campos)[N])
    {
        for (const char* c : campos)
            if (dec(c)) return true;
        return false;
    }
    void saca(long codigo, int subcodigo) { SacaError(hallazgos_, cif_, sol_, codigo, subcodigo); }
    // The sink takes absolute values, so the steps are added up in valor_.
    void avanza(int n)
    {
        valor_ += n;
        progreso_.setValue(valor_);
    }

    // A missing D00ICR row is itself a finding (31, 15). An empty province or municipality ends
    // the check without one.
    Error indemnizacion()
    {
        Error e;
        if (!lee("D00ICR", "FICRCIFNIF = ? AND FICRCODSOL = ?", {cif_, sol_}, e)) {
            if (!e) saca(31, 15);
            return e;
        }
        const QString prv = Values::asText(d_.Campo(QStringLiteral("D00ICR"), QStringLiteral("FICRCODPRV")));
        const QString mun = Values::asText(d_.Campo(QStringLiteral("D00ICR"), QStringLiteral("FICRCODMUN")));
        if (prv.isEmpty() || mun.isEmpty()) return {};
        // A municipality that M00MUN lacks returns an empty e, so it gives no finding and the
        // checks go on.
        if (!lee("M00MUN", "FMUNCODPRV = ? AND FMUNCODMUN = ?", {prv, mun}, e)) return e;
        const auto no = [&](const char* campo) {
            return Values::asText(d_.Campo(QStringLiteral("M00MUN"), QLatin1String(campo))) == QLatin1String("N");
        };
        // A single "N" is enough: FMUNDESFAV "S" with FMUNCOLDES "N" gives 2436. Other values,
        // empty ones included, do not count.
        if (no("FMUNDESFAV") || no("FMUNCOLDES")) saca(2436, 0);
        return {};
    }

    // Compares the FDECSUBROG flag with the rows the four queries find. Rows with the flag clear
    // set the flag and save D00DEC without a finding; the flag set without rows gives (31, 39);
    // agreement changes nothing.
    Error subrogacion(bool hayDec)
    {
        // Set once, as the four queries share both parameters.
        d_.ParamQuery(QStringLiteral("[CIFNIF]"), cif_);
        d_.ParamQuery(QStringLiteral("[Solicitud]"), sol_);
        bool hay = false;
        Error e;
        for (const char* q : {"[Recintos subrogados]", "[Consulta Linea Razas Subrogadas]",
                              "[Consulta Linea Especies Subrogadas]", "[Consulta Linea Colmenas Subrogadas]"}) {
            const RowList filas = d_.EjecutaQuery(QLatin1String(q), e);
            if (e) return e;
            hay |= !filas.isEmpty();
        }
        if (!hayDec) return {};
        if (!dec("FDECSUBROG") && hay) {
            d_.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSUBROG"), 1);
            return d_.Actualizar(QStringLiteral("D00DEC"), false);
        }
        if (dec("FDECSUBROG") && !hay) saca(31, 39);
        return {};
    }

    cClaseDatosADO& d_;
    ResumenSuperficies::LoteErrores hallazgos_;
    ProgressSink& progreso_;
    const QString cif_;
    const int sol_;
    int valor_ = 0;
};

}  // namespace

void SacaError(ResumenSuperficies::LoteErrores& hallazgos, const QString& cifNif, int solicitud, long codigo,
               int subcodigo)
{
    QString texto;
    // Returns before a number is taken, so a failed lookup leaves no gap in the numbering.
    if (Error e = hallazgos.textoCatalogo(codigo, subcodigo, texto)) {
        hallazgos.avisos().reportError(e.at(QStringLiteral("Resumen"), QStringLiteral("SacaError")));
        return;
    }
    // The number goes on across applications: if one leaves findings 0 and 1, the next one starts
    // at 2.
    ResumenSuperficies::FilaError f =
        ResumenSuperficies::FilaHallazgo(cifNif, solicitud, codigo, subcodigo, gNumeroComun++, 0, QStringLiteral("C"));
    // The finding concerns the application as a whole, so its form and parcel are stored as null.
    f.impreso = QVariant();
    f.parcelaAgricola = QVariant();
    f.texto = texto;
    hallazgos.anade({f});
}

bool ResumenComun(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, const QString& cifNif,
                  int solicitud)
{
    Error e = Comprobacion(datos, prompter, progreso, cifNif, solicitud).ejecuta();
    if (!e) return true;
    e.at(kModuloComun, kModuloComun);
    prompter.reportError(e);
    return false;
}

}  // namespace Resumen
