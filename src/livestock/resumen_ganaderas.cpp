/*
 * Runs the livestock summary of one application: it sets the province, replaces the livestock
 * findings and then starts the computation of the amounts. Resumen creates one run object, which
 * carries the applicant, the progress bar and the error writer through the steps. Their order
 * matters: the application is read first, old findings are deleted before new ones are written,
 * and the findings are written before the amounts. An error returned by the run is reported once,
 * by Resumen. A false answer without an error means that Contr_VN failed and has already reported
 * it.
 */
#include "livestock/resumen_ganaderas.h"

#include "livestock/errores_ganaderia.h"
#include "livestock/formularios_ganaderos.h"
#include "livestock/importes_ganaderia.h"
#include "livestock/provincia_ganaderia.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/settings.h"
#include "shell/text/barra_progreso.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"

namespace ResumenGanaderas {

namespace {

// Steps the bar advances by when the run stops at a gate, and when the application has no premium form.
constexpr int kPasosPuerta = 19;
constexpr int kPasosSinPGR = 5;
// Livestock units above which the stocking density is checked, and the highest density allowed.
constexpr double kCensoMinimoCarga = 15;
constexpr double kCargaMaxima = 1.5;

// Aid asked for without the maximum number of animals in its form, or without its form (code 31).
struct Control31 {
    int subcodigo;
    bool Ganaderia::MarcasGanaderas::*pedida;
    // Index into the array filled by sondas, one of the Sonda values.
    int formulario;  // which probe of the forms answers it
};
// The order must be that of the EXISTS columns in sondas, since column i fills entry i. A new
// probe goes before kNumSondas, which gives the array its size.
enum Sonda { kLacMaxCal, kLacMaxDes, kOvcMaxCal, kOvcMaxDes, kOvcCapMax, kVN0, kNumSondas };
constexpr Control31 kControles31[] = {
    {70, &Ganaderia::MarcasGanaderas::laccal, kLacMaxCal}, {69, &Ganaderia::MarcasGanaderas::lacvul, kLacMaxDes},
    {67, &Ganaderia::MarcasGanaderas::ovpcal, kOvcMaxCal}, {68, &Ganaderia::MarcasGanaderas::ovpvul, kOvcMaxDes},
    {78, &Ganaderia::MarcasGanaderas::capvul, kOvcCapMax}, {9, &Ganaderia::MarcasGanaderas::privno, kVN0},
};

// Form holdings of the species a line of aid needs; the finding when the form lists none.
struct ControlEspecie {
    long codigo;
    // A function and not a member pointer as in Control31, because several marks can call for the
    // same check.
    bool (*pedida)(const Ganaderia::MarcasGanaderas&);
    const char* consulta;
};
// The entries are independent of each other, so one claim can give several findings: capvul alone
// is tested by both 1401 and 1402.
const ControlEspecie kControlesEspecie[] = {
    {1400, [](const Ganaderia::MarcasGanaderas& m) { return m.privno || m.pagexp || m.lacvul || m.laccal; },
     "[Consulta Linea Explotaciones Bovino]"},
    {1401, [](const Ganaderia::MarcasGanaderas& m) { return m.ovpcal || m.ovpvul || m.capvul; },
     "[Consulta Linea Explotaciones Ovino Caprino]"},
    {1402, [](const Ganaderia::MarcasGanaderas& m) { return m.capvul; },
     "[Consulta Linea Explotaciones Ovino Caprino Zona Desfavorecida]"},
};

// Null counts as not set; any value other than 0, such as 1 or -1, counts as set.
bool esMarca(const QVariant& v) { return Funciones::NuloACeroDoble(v) != 0; }

// One livestock run of an application.
class Ejecucion {
public:
    Ejecucion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, BarraProgreso& barra)
        : datos_(datos),
          prompter_(prompter),
          cif_(cifNif),
          sol_(solicitud),
          clave_{cifNif, solicitud},
          barra_(barra),
          errores_(datos, prompter)
    {
    }

    // Error: an unexpected error stopped the run. Otherwise the run's answer.
    Error ejecuta(bool& resultado);

private:
    // The caller has to check the error before believing the answer.
    bool existe(const char* tabla, Error& e)
    {
        return datos_.LeerFila(QLatin1String(tabla), Ganaderia::CondicionSolicitud(QLatin1String(tabla)), clave_, e);
    }
    RowList consulta(const char* nombre, Error& e) { return datos_.EjecutaQuery(QLatin1String(nombre), e); }
    void saca(long codigo, int subcodigo, const QString& extra = {})
    {
        errores_.SacaError(cif_, sol_, codigo, subcodigo, extra);
    }
    Error sondas(std::array<bool, kNumSondas>& hay);
    Error explotaciones(const Ganaderia::MarcasGanaderas& m);
    Error carga();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    const QString cif_;
    const int sol_;
    // Applicant first, then application: the conditions bind the values in this order, and sondas
    // names them as ?1 and ?2.
    const QVariantList clave_;
    BarraProgreso& barra_;
    EscritorErrores errores_;
};

// All six questions go in one query that returns a single row. The numbered placeholders let the
// two key values serve every subquery.
Error Ejecucion::sondas(std::array<bool, kNumSondas>& hay)
{
    Error e;
    const RowList r = datos_.LeerLista(
        QStringLiteral(
            "SELECT EXISTS (SELECT 1 FROM D00LAC WHERE FLACCIFNIF = ?1 AND FLACCODSOL = ?2 AND FLACMAXCAL <> 0), "
            "EXISTS (SELECT 1 FROM D00LAC WHERE FLACCIFNIF = ?1 AND FLACCODSOL = ?2 AND FLACMAXDES <> 0), "
            "EXISTS (SELECT 1 FROM D00OVC WHERE FOVCCIFNIF = ?1 AND FOVCCODSOL = ?2 AND FOVCMAXCAL <> 0), "
            "EXISTS (SELECT 1 FROM D00OVC WHERE FOVCCIFNIF = ?1 AND FOVCCODSOL = ?2 AND FOVCMAXDES <> 0), "
            "EXISTS (SELECT 1 FROM D00OVC WHERE FOVCCIFNIF = ?1 AND FOVCCODSOL = ?2 AND FOVCCAPMAX <> 0), "
            "EXISTS (SELECT 1 FROM D00VN0 WHERE FVN0CIFNIF = ?1 AND FVN0CODSOL = ?2)"),
        clave_, e);
    for (int i = 0; i < kNumSondas && !e; ++i) hay[i] = r.value(0, i).toInt() != 0;
    return e;
}

// The holdings listed in the premium form: 1001 without any, else per holding 1015, 1017 and 1020.
Error Ejecucion::explotaciones(const Ganaderia::MarcasGanaderas& m)
{
    Error e;
    const RowList lineas = consulta("[Explotaciones en PGR]", e);
    if (e) return e;
    if (lineas.isEmpty()) {
        // A form without holdings is a finding only when one of these three marks is set;
        // otherwise there is nothing more to check.
        if (m.pagcar || m.pagexp || m.privno) saca(1001, 0);
        return {};
    }
    const QString exp = QStringLiteral("D00EXP");
    for (int r = 0; r < lineas.rowCount(); ++r) {
        const QString codigo = lineas.value(r, 0).toString();
        // A code missing from the applicant's own holdings skips only the municipality check; the
        // two checks below still run for it.
        if (datos_.LeerFila(exp, QStringLiteral("FEXPCIFNIF = ? AND FEXPCODEXP = ?"), {cif_, codigo}, e)) {
            const QString codExp = datos_.Campo(exp, QStringLiteral("FEXPCODEXP")).toString();
            const QString municipio = datos_.Campo(exp, QStringLiteral("FEXPCODMUN")).toString();
            // Characters 5 to 7 of the code are compared as text with the municipality. For a code
            // starting "XX10037" that is "037", so a stored "037" agrees and "37" gives 1015.
            if (codExp.mid(4, 3) != municipio)
                saca(1015, 0, QStringLiteral("Explotación: ") + codExp + QStringLiteral(" Municipio: ") + municipio);
        }
        if (e) return e;
        // There is one finding per row found, so another applicant who lists the holding in two
        // applications is named twice.
        const RowList otros = datos_.LeerLista(QStringLiteral("SELECT FDPGCIFNIF FROM D00DPG WHERE FDPGCODEXP = ? AND "
                                                              "FDPGCIFNIF <> ? ORDER BY FDPGCIFNIF, FDPGCODSOL, "
                                                              "FDPGNUMORD"),
                                               {codigo, cif_}, e);
        if (e) return e;
        for (int o = 0; o < otros.rowCount(); ++o)
            saca(1017, 0,
                 QStringLiteral("Explotación: ") + codigo + QStringLiteral(" Solicitante: ") +
                     otros.value(o, 0).toString());
        // Characters 3 and 4 of the code are the province, "10" in a code starting "XX10037".
        if (!Settings::esProvinciaRegion(codigo.mid(2, 2))) saca(1020, 0, QStringLiteral("Explotación: ") + codigo);
    }
    return {};
}

// Stocking density of the holdings against the application's forage area (6002).
Error Ejecucion::carga()
{
    Error e;
    const RowList ugm = datos_.EjecutaQuery(QStringLiteral("[Consulta UGM en PGR]"), e);
    if (e) return e;
    const double censo = Funciones::NuloACeroDoble(ugm.value(0, 0));
    // Without a D00ASR row the area stays 0 and is handled like a declared area of 0.
    double forraje = 0;
    const QString asr = QStringLiteral("D00ASR");
    if (datos_.LeerFila(asr, Ganaderia::CondicionSolicitud(asr), clave_, e))
        forraje = Funciones::NuloACeroDoble(datos_.Campo(asr, QStringLiteral("FASRFORSEC"))) +
                  Funciones::NuloACeroDoble(datos_.Campo(asr, QStringLiteral("FASRFORREG")));
    if (e) return e;
    // Exactly 15 units are still exempt.
    if (censo <= kCensoMinimoCarga) return {};
    const QString texto = QStringLiteral("Censo UGM obtenido de TORVEL:") + SpanishText::number(censo) +
                          QStringLiteral("   Sup. Forrajera:") + SpanishText::number(forraje) +
                          QStringLiteral(" Has  ");
    // An area of 0 is a finding in itself, written without a density, and is kept away from the
    // division below.
    if (forraje == 0) {
        saca(6002, 0, texto);
    } else if (const double densidad = Funciones::Redondea(censo / forraje, 2); densidad > kCargaMaxima) {
        // The density is rounded before it is compared: 40 units on 25 ha give 1.6 and a finding,
        // while 30.08 on 20 ha give 1.504, rounded to 1.50, and pass.
        saca(6002, 0, texto + QStringLiteral("Carga:") + SpanishText::number(densidad) + QStringLiteral(" UGM/Ha"));
    }
    return {};
}

Error Ejecucion::ejecuta(bool& resultado)
{
    // Stopping at one of the gates below counts as a good answer, so the result starts as true.
    resultado = true;
    errores_.reinicia();
    (void)Funciones::LeerDatosSolicitud(datos_, cif_, sol_);

    Error e;
    const QVariant estado = datos_.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), e);
    if (e) return e;
    // An application that is not open is left as it stands: province, findings and amounts are not
    // touched.
    if (Funciones::NuloACeroDoble(estado) != int(Funciones::EstadoSolicitud::Abierta)) {
        barra_.avanza(kPasosPuerta);
        return {};
    }

    const QString imp = QStringLiteral("D00IMP");
    // Both paths below need these two fields cleared: a modification writes them empty, and
    // ProvinciaGanaderia expects them cleared before it sets them.
    datos_.Campo(imp, QStringLiteral("FIMPPROGAN"), QString());
    datos_.Campo(imp, QStringLiteral("FIMPSUPGAN"), 0.0);

    const QVariant modificacion = datos_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), e);
    if (e) return e;
    if (esMarca(modificacion)) {
        if ((e = datos_.Actualizar(imp, false))) return e;
        // The natural-handicap allowance of a modification stays as the area run computed it.
        const QString de3 = QStringLiteral("D00DE3");
        datos_.Campo(de3, QStringLiteral("FDE3IMPVCN"), 0.0);
        if ((e = datos_.Actualizar(de3, false))) return e;
        barra_.avanza(kPasosPuerta);
        return {};
    }

    if ((e = ProvinciaGanaderia(datos_, cif_, sol_))) return e;
    barra_.avanza(1);

    // Only findings of type G are removed, so those of other types survive. Without this step a
    // second run would add its findings to those of the first.
    if ((e = datos_.Ejecutar(QStringLiteral("DELETE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                                            "FERRTIPERR = 'G'"),
                             false, clave_)))
        return e;
    barra_.avanza(1);
    // The findings of the checks are written together: before the amounts, or when the run stops.
    const ResumenSuperficies::LoteErrores::Paso paso(errores_.hallazgos());

    const bool hayPGR = existe("D00PGR", e);
    if (e) return e;
    const Ganaderia::LecturaMarcas lectura = Ganaderia::LeeMarcasGanaderas(datos_, cif_, sol_);
    if (lectura.error) return lectura.error;
    const Ganaderia::MarcasGanaderas& m = lectura.marcas;
    barra_.avanza(1);

    const bool hayVN0 = existe("D00VN0", e);
    if (e) return e;
    std::array<bool, kNumSondas> hay{};
    if ((e = sondas(hay))) return e;
    barra_.avanza(1);
    barra_.texto(QStringLiteral("Errores generales..."));

    // If laccal is asked for and no D00LAC row of the application has a FLACMAXCAL other than 0,
    // the finding is 31 with subcode 70.
    for (const Control31& c : kControles31)
        if (m.*c.pedida && !hay[c.formulario]) saca(31, c.subcodigo);
    barra_.avanza(1);

    // The named queries of the checks below work on this applicant and application, so the
    // parameters are set before the first of them runs.
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), cif_);
    datos_.ParamQuery(QStringLiteral("[SOLICITUD]"), sol_);
    if (hayPGR) {
        if ((e = explotaciones(m))) return e;
    } else {
        barra_.avanza(kPasosSinPGR);
    }

    for (const ControlEspecie& c : kControlesEspecie) {
        if (!c.pedida(m)) continue;
        const bool ninguna = consulta(c.consulta, e).isEmpty();
        // Checked before the answer is used, so that a failed query is not written down as a
        // missing species.
        if (e) return e;
        if (ninguna) saca(c.codigo, 0);
    }

    if (m.sols1a || m.sols1b || m.solsm2 || m.solsm4) {
        const RowList total = consulta("[Numero de explotaciones GAN1698]", e);
        if (e) return e;
        if (total.isEmpty() || Funciones::NuloACeroDoble(total.value(0, 0)) == 0) saca(7001, 0);
    }

    if (hayVN0) {
        barra_.texto(QStringLiteral("Impresos VN"));
        // The failure has already been reported inside, so the run ends with a false result and no
        // error; returning one would report it twice.
        if (!Contr_VN(datos_, errores_.hallazgos().avisos(), errores_, cif_, sol_)) {
            resultado = false;
            return {};
        }
    }

    barra_.avanza(1);
    if (m.pagexp && (e = carga())) return e;

    barra_.avanza(1);
    // The findings are written before the two amount steps run. What those steps return is not
    // taken up, so the result stays true whatever they answer.
    errores_.hallazgos().graba();
    (void)GuardaImporteGanaderia(datos_, prompter_, cif_, sol_, barra_);
    (void)CalculaImportesGanaderia(datos_, prompter_, cif_, sol_, barra_);
    return {};
}

}  // namespace

// The result starts as false here, but ejecuta sets it before its first step, so the starting
// value never reaches the caller.
bool Resumen(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, BarraProgreso& barra)
{
    Ejecucion ejecucion(datos, prompter, cifNif, solicitud, barra);
    bool resultado = false;
    if (Error e = ejecucion.ejecuta(resultado)) {
        prompter.reportError(e.at(QStringLiteral("ResumenPrimasGanaderas"), QStringLiteral("Resumen")));
        return false;
    }
    return resultado;
}

// The answer tells whether the check could be made, not whether it found something: a finding
// still returns true, and only a failed read gives false.
bool Contr_VN(cClaseDatosADO& datos, Prompter& prompter, EscritorErrores& errores, const QString& cifNif, int solicitud)
{
    Error e;
    const QString pgr = QStringLiteral("D00PGR");
    const QString vn0 = QStringLiteral("D00VN0");
    // The second row is read only when the first exists. With both found, the fields below can be
    // taken from the two tables' buffers.
    const bool ambos = datos.LeerFila(pgr, Ganaderia::CondicionSolicitud(pgr), {cifNif, solicitud}, e) && !e &&
                       datos.LeerFila(vn0, Ganaderia::CondicionSolicitud(vn0), {cifNif, solicitud}, e);
    if (e) {
        prompter.reportError(e.at(QStringLiteral("Resumen Ganaderas"), QStringLiteral("Contr_VN")));
        return false;
    }
    if (!ambos) return true;
    const QVariant rentaLeche = datos.Campo(pgr, QStringLiteral("FPGRRENLEC"));
    const QVariant vendeLeche = datos.Campo(vn0, QStringLiteral("FVN0VENLEC"));
    // Both fields must be filled in: FPGRRENLEC 1 with FVN0VENLEC 0 gives 1224, while a null in
    // either gives nothing, although esMarca alone would take a null as 0.
    if (!rentaLeche.isNull() && !vendeLeche.isNull() && esMarca(rentaLeche) && !esMarca(vendeLeche))
        errores.SacaError(cifNif, solicitud, 1224, 0);
    return true;
}

}  // namespace ResumenGanaderas
