/*
 * Defines the nut-crop grid, with the line as declared on the left and the proposal on the right.
 * The constructor passes the columns and the footnote to construye(), and rellena() fills the two
 * halves independently from the line and proposal rows. The halves are not symmetrical: the
 * current one has one species with one tree count, while the proposal has a separate count for
 * each of five species.
 */
#include "incidences/rptsuperficiecas.h"

namespace {

const char* const kSigpacCascara = "REFERENCIA SIGPAC";
// Common heading text of the five tree-count columns, which exist only in the proposal half.
const char* const kArbolesCascara = "NÚMERO DE ÁRBOLES";

}  // namespace

rptSuperficieCas::rptSuperficieCas(cClaseDatosADO& datos, Prompter* prompter)
    : RejillaImpresa(QStringLiteral("rptSuperficieCas"), datos, prompter,
                     QStringLiteral("[Mantenimiento de incidencias (Cas Actual)]"),
                     QStringLiteral("[Mantenimiento de incidencias (Cas Propuesto)]"), 9)
{
    // Control names tie this table to rellena(): most are "txt" plus a field name, with FFIA for
    // the line and FFIP for the proposal. A column added here needs a value written under exactly
    // the same control name.
    static const Columna columnas[] = {
        {"CÓD. ERROR", nullptr, "txtFFIAINCIDE", 450, Align::Center, false},
        {"Nº Parc.", nullptr, "txtFFIANUMPAR", 400, Align::Center, false},
        {"S/R", nullptr, "txtFFIASECREG", 300, Align::Center, false},
        {"Esp Predomi.", nullptr, "txtCultivoA", 850, Align::Left, false},
        {"Ayudas Sol.", nullptr, "txtFFIALINAYU", 450, Align::Center, false},
        {"PRV.", kSigpacCascara, "txtFFIACODPRV", 300, Align::Center, false},
        {"MUN.", kSigpacCascara, "txtFFIACODMUN", 350, Align::Center, false},
        {"POL.", kSigpacCascara, "txtFFIAPOLIGO", 350, Align::Center, false},
        {"PARC.", kSigpacCascara, "txtFFIAPARCE", 450, Align::Center, false},
        {"REC.", kSigpacCascara, "txtFFIARECINT", 350, Align::Center, false},
        {"Superficie Plantada (Ha)", nullptr, "txtFFIASUPSEM", 650, Align::Right, false},
        {"Superficie SIGPAC (Ha)", nullptr, "txtFFIASUPCAT", 650, Align::Right, false},
        {"ESPECIE", nullptr, "txtFFIAESPCAS", 550, Align::Left, false},
        {"Num Arboles", nullptr, "txtFFIANUMARB", 550, Align::Right, false},
        {"Valor1 (1)", nullptr, "txtValor1", 400, Align::Left, false},
        {"Valor2 (1)", nullptr, "txtValor2", 400, Align::Left, false},
        {"Aleg  SIGPAC", nullptr, "txtFFIAALESIG", 450, Align::Center, false},
        {"S/R", nullptr, "txtFFIPSECREG", 300, Align::Center, true},
        {"Esp Predomi.", nullptr, "txtCultivoP", 850, Align::Left, true},
        {"Ayud Sol.", nullptr, "txtFFIPLINAYU", 450, Align::Center, true},
        {"PRV.", kSigpacCascara, "txtFFIPCODPRV", 300, Align::Center, true},
        {"MUN.", kSigpacCascara, "txtFFIPCODMUN", 350, Align::Center, true},
        {"POL.", kSigpacCascara, "txtFFIPPOLIGO", 350, Align::Center, true},
        {"PARC.", kSigpacCascara, "txtFFIPPARCE", 450, Align::Center, true},
        {"REC.", kSigpacCascara, "txtFFIPRECINT", 350, Align::Center, true},
        {"Superficie Plantada (Ha)", nullptr, "txtFFIPSUPSEM", 650, Align::Right, true},
        {"Superficie SIGPAC (Ha)", nullptr, "txtFFIPSUPCAT", 650, Align::Right, true},
        {"Almendro", kArbolesCascara, "txtFFIPNUMALM", 530, Align::Right, true},
        {"Nogal", kArbolesCascara, "txtFFIPNUMNOG", 530, Align::Right, true},
        {"Avellano", kArbolesCascara, "txtFFIPNUMAVE", 530, Align::Right, true},
        {"Pistacho", kArbolesCascara, "txtFFIPNUMPIS", 530, Align::Right, true},
        {"Algarrobo", kArbolesCascara, "txtFFIPNUMALG", 530, Align::Right, true},
        {"Aleg  SIGPAC", nullptr, "txtFFIPALESIG", 450, Align::Center, true},
    };
    construye(QStringLiteral("3.- SUPERFICIES DE FRUTOS DE CÁSCARA"), true, columnas,
              {QStringLiteral("(1) Los datos recogidos en estos campos se corresponden con datos de referencias "
                              "aclaratorias del error detectado y que se deberán  interpretar según la descripción  "
                              "de los campos variables.")});
}

// The two conditions are independent. With actual true and an invalid p only the left half is
// filled; with actual false and a valid p, only the right; with both, the whole row.
void rptSuperficieCas::rellena(const ReportRow& l, const ReportRow& p, bool actual)
{
    if (actual) {
        // These fields are shown as they come; the names are used both to read the row and, after
        // "txt", to reach the control.
        for (const char* c : {"FFIAINCIDE", "FFIANUMPAR", "FFIAESPCAS"})
            pon(QByteArray("txt").append(c).constData(), l[QLatin1String(c)]);
        ponSituacion(l, "FFIA", true);
        // The tree count goes through ponSinCero() instead of pon(), as do the proposal's five
        // counts below, so both halves treat a count alike.
        ponSinCero("txtFFIANUMARB", l[QStringLiteral("FFIANUMARB")]);
        pon("txtCultivoA", l[QStringLiteral("FPRDNOMBRE")]);
        ponMarca("txtFFIAALESIG", l[QStringLiteral("FFIAALESIG")]);
    }
    // Everything below reads the proposal, so a line that has none must leave here.
    if (!p.isValid()) return;
    ponSituacion(p, "FFIP", true);
    // One field and one control per species: almond, walnut, hazelnut, pistachio and carob, in the
    // order of the columns.
    for (const char* c : {"FFIPNUMALM", "FFIPNUMNOG", "FFIPNUMAVE", "FFIPNUMPIS", "FFIPNUMALG"})
        ponSinCero(QByteArray("txt").append(c).constData(), p[QLatin1String(c)]);
    // The proposal's row carries the crop text in a field called Cultivo, unlike the line's row,
    // where it is FPRDNOMBRE. Here it is shown as it comes, without the cultivo() call that
    // rptSuperficie makes.
    pon("txtCultivoP", p[QStringLiteral("Cultivo")]);
    ponMarca("txtFFIPALESIG", p[QStringLiteral("FFIPALESIG")]);
}
