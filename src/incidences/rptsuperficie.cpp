/*
 * Defines the grid that sets a parcel line as declared beside the change proposed for it. The
 * constructor gives construye() one table of columns, the current situation first and the proposal
 * after it. A call of rellena() fills either half or both, from two separate rows: the line, whose
 * fields begin with FFIA, and the proposal, whose fields begin with FFIP.
 */
#include "incidences/rptsuperficie.h"

namespace {

// Shared by the province, municipality, polygon, parcel and enclosure columns of both halves,
// which keeps the text of their common heading identical.
const char* const kSigpacSuperficie = "REFERENCIA SIGPAC";

}  // namespace

rptSuperficie::rptSuperficie(cClaseDatosADO& datos, Prompter* prompter)
    : RejillaImpresa(QStringLiteral("rptSuperficie"), datos, prompter,
                     QStringLiteral("[Mantenimiento de incidencias (Actual)]"),
                     QStringLiteral("[Mantenimiento de incidencias (Propuesta)]"), 9)
{
    // The order here is the order of the halves: sixteen columns of the current line, then those
    // of the proposal, whose last field but one is true. The crop columns are named txtCultivoA
    // and txtCultivoP because their text is composed from several fields and matches no single
    // one.
    static const Columna columnas[] = {
        {"CÓD. ERROR", nullptr, "txtFFIAINCIDE", 500, Align::Center, false},
        {"IMPRESO", nullptr, "txtFFIANUMPAC", 550, Align::Center, false},
        {"Nº Parcela", nullptr, "txtFFIANUMPAR", 450, Align::Center, false},
        {"S/R", nullptr, "txtFFIASECREG", 300, Align::Center, false},
        {"USO O CULTIVO (Cultivo y/o variedad)", nullptr, "txtCultivoA", 1050, Align::Left, false, true},
        {"AYUDAS SOL", nullptr, "txtFFIALINAYU", 500, Align::Center, false},
        {"T.Derecho", nullptr, "txtTipDerA", 600, Align::Center, false},
        {"PRV.", kSigpacSuperficie, "txtFFIACODPRV", 300, Align::Center, false},
        {"MUN.", kSigpacSuperficie, "txtFFIACODMUN", 350, Align::Center, false},
        {"POL.", kSigpacSuperficie, "txtFFIAPOLIGO", 350, Align::Center, false},
        {"PARC.", kSigpacSuperficie, "txtFFIAPARCE", 450, Align::Center, false},
        {"REC.", kSigpacSuperficie, "txtFFIARECINT", 350, Align::Center, false},
        {"Superficie sembrada (Ha)", nullptr, "txtFFIASUPSEM", 650, Align::Right, false},
        {"Superficie SIGPAC (Ha)", nullptr, "txtFFIASUPCAT", 650, Align::Right, false},
        {"Campo 1 (1)", nullptr, "txtFFIACAMPO1", 500, Align::Left, false},
        {"Campo 2 (1)", nullptr, "txtFFIACAMPO2", 500, Align::Left, false},
        {"S/R", nullptr, "txtFFIPSECREG", 300, Align::Center, true},
        {"USO O CULTIVO (Cultivo y/o variedad)", nullptr, "txtCultivoP", 1050, Align::Left, true, true},
        {"AYUDAS SOL", nullptr, "txtFFIPLINAYU", 500, Align::Center, true},
        {"T.Derecho", nullptr, "txtTipDerP", 600, Align::Center, true},
        {"PRV.", kSigpacSuperficie, "txtFFIPCODPRV", 300, Align::Center, true},
        {"MUN.", kSigpacSuperficie, "txtFFIPCODMUN", 350, Align::Center, true},
        {"POL.", kSigpacSuperficie, "txtFFIPPOLIGO", 350, Align::Center, true},
        {"PARC.", kSigpacSuperficie, "txtFFIPPARCE", 450, Align::Center, true},
        {"REC.", kSigpacSuperficie, "txtFFIPRECINT", 350, Align::Center, true},
        {"Superficie sembrada (Ha)", nullptr, "txtFFIPSUPSEM", 650, Align::Right, true},
        {"Superficie SIGPAC (Ha)", nullptr, "txtFFIPSUPCAT", 650, Align::Right, true},
        {"Pres. Doc. (S/N)", nullptr, "txtFFIPPREDOC", 400, Align::Center, true},
        {"Pres. Doc. CAS (S/N)", nullptr, "txtFFIPDOCCAS", 400, Align::Center, true},
        {"Pres. Doc. AMB (S/N)", nullptr, "txtFFIPDOCAMB", 400, Align::Center, true},
        {"Aceptado (S/N)", nullptr, "lblAceptado", 550, Align::Center, true},
    };
    construye(QStringLiteral("1.- USOS Y SUPERFICIES. SITUACIÓN DEL EXPEDIENTE:"), true, columnas,
              {QStringLiteral("(1) Los datos recogidos en estos campos se corresponden con datos de referencias "
                              "aclaratorias del error detectado y que se deberán  interpretar según la descripción  "
                              "de los campos variables.")});
}

void rptSuperficie::rellena(const ReportRow& l, const ReportRow& p, bool actual)
{
    // When actual is false the current half is left alone, so a further proposal of the same line
    // can be shown without repeating the line's data.
    if (actual) {
        // The name serves twice: "FFIAINCIDE" is the field read from the row and, with "txt"
        // before it, the control written. The temporary QByteArray lives until pon() returns, so
        // its pointer is valid for the call.
        for (const char* c : {"FFIAINCIDE", "FFIANUMPAC", "FFIANUMPAR", "FFIACAMPO1", "FFIACAMPO2"})
            pon(QByteArray("txt").append(c).constData(), l[QLatin1String(c)]);
        ponSituacion(l, "FFIA", false);
        pon("txtCultivoA",
            cultivo(l[QStringLiteral("FPRDNOMBRE")], l[QStringLiteral("FFIACODVAR")], l[QStringLiteral("FVARNOMBRE")]));
    }
    // A line without a proposal comes with an invalid row; its proposal half is not written.
    if (!p.isValid()) return;
    ponSituacion(p, "FFIP", true);
    // The product and variety names have the same field names in both rows, so what tells the
    // halves apart is reading them from p here and from l above.
    pon("txtCultivoP",
        cultivo(p[QStringLiteral("FPRDNOMBRE")], p[QStringLiteral("FFIPCODVAR")], p[QStringLiteral("FVARNOMBRE")]));
    // The three document answers exist only in the proposal, and as yes/no fields they go through
    // ponMarca().
    for (const char* c : {"FFIPPREDOC", "FFIPDOCCAS", "FFIPDOCAMB"})
        ponMarca(QByteArray("txt").append(c).constData(), p[QLatin1String(c)]);
}
