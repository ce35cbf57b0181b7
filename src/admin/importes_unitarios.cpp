/*
 * Moves a single row of unit amounts between the database and a window's fields, guided by one
 * table that ties each field name to its column, caption, page and official amount. Reading gives
 * the amounts by field name and the row's stamp. Saving converts every text before it touches the
 * database, reads the row again, puts the caller's stamp and the new amounts over it and updates.
 * The caller must keep the stamp between a read and a save, and between one save and the next,
 * because it is what reveals another workstation's change. The official amounts come from the
 * table alone.
 */
#include "admin/importes_unitarios.h"

#include "admin/mantenimiento.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"

namespace Administracion {

namespace {

// The ? takes its value from the list given to LeerFila, here kClaveImportes.
const QString kCondicionImportes = QStringLiteral("CLAVE = ?");
const QString kClaveImportes = QStringLiteral("1");
const QString kSelloImportes = QStringLiteral("Fecha_Modificacion");

}  // namespace

const std::vector<CampoImporteUnitario>& CamposImportes()
{
    using P = PaginaImportes;
    // Built on the first call and shared by reference from then on. Texts are converted in this
    // order, so the first bad one in it is the one reported. Field and column names can't be
    // derived from each other: txtImpMed11 is kept in FIMPME11.
    static const std::vector<CampoImporteUnitario> campos{
        {P::PAC, "Suplemento trigo duro:", "txtImptridur", "FIMPTRIDUR", "€/Ha.", 71.25},
        {P::PAC, "Ayuda específica al Algodón:", "txtImpAlgodo", "FIMPALGODO", "€/Ha.", 1400},
        {P::PAC, "Ayuda específica al Arroz:", "txtImpArroz", "FIMPARROZ", "€/Ha.", 476.25},
        {P::PAC, "Prima calidad trigo duro:", "txtImpCaliTD", "FIMPCALITD", "€/Ha.", 40},
        {P::PAC, "Prima esp. proteaginosas:", "txtImpEspPro", "FIMPESPPRO", "€/Ha.", 13.89},
        {P::PAC, "Ayuda cultivos energéticos:", "txtImpCulEne", "FIMPCULENE", "€/Ha.", 45},
        {P::PAC, "Ayuda frutos cáscara:", "txtImpFruCas", "FIMPFRUCAS", "€/Ha.", 241.5},
        {P::PAC, "Ayuda adicional Avellano:", "txtImpAvella", "FIMPAVELLA", "€/Ha.", 105},
        {P::PAC, "Cereales:", "txtImpCereal", "FIMPCEREAL", "€/Tm.", 15.75},
        {P::PAC, "Maíz:", "txtImpMaiz", "FIMPMAIZ", "€/Tm.", 15.75},
        {P::PAC, "Proteaginosas:", "txtImpProtea", "FIMPPROTEA", "€/Tm.", 15.75},
        {P::PAC, "Oleaginosas:", "txtImpOleagi", "FIMPOLEAGI", "€/Tm.", 15.75},
        {P::PAC, "Lino (tex/no tex) y Cáñamo:", "txtImpLinote", "FIMPLINOTE", "€/Tm.", 15.75},
        {P::PAC, "Retiradas voluntaria:", "txtImpRetira", "FIMPRETIRA", "€/Tm.", 15.75},
        {P::PAC, "Ayuda al olivar Categoría 1:", "txtImpOliCt1", "FIMPOLICT1", "€/Ha.", 75},
        {P::PAC, "Ayuda al olivar Categoría 5:", "txtImpOliCt5", "FIMPOLICT5", "€/Ha.", 50},
        {P::PAC, "Vacas:", "txtImpVaca", "FIMPVACA", "€", 200},
        {P::PAC, "Ovejas pesadas:", "txtImpOveja", "FIMPOVEJA", "€", 10.5},
        {P::PAC, "Ovejas ligeras y Cabras:", "txtImpCabra", "FIMPCABRA", "€", 8.4},
        {P::PAC, "Prima Nacional Vacas:", "txtImpNacVa", "FIMPNACVA", "€", 24.15},
        {P::Agroambientales, "Medida 3 - Herbáceos de secano:", "txtImpM3E2", "FIMPM3E2", "€/Ha.", 181.25},
        {P::Agroambientales, "Medida 3 - Herbáceos de regadío:", "txtImpM3E3", "FIMPM3E3", "€/Ha.", 181.25},
        {P::Agroambientales, "Medida 3 - Arroz:", "txtImpM3E1", "FIMPM3E1", "€/Ha.", 600},
        {P::Agroambientales, "Medida 3 - Frutales secano:", "txtImpM3E4", "FIMPM3E4", "€/Ha.", 119},
        {P::Agroambientales, "Medida 3 - Frutales de pepita:", "txtImpM3E5", "FIMPM3E5", "€/Ha.", 328.15},
        {P::Agroambientales, "Medida 3 - Frutales de hueso:", "txtImpM3E6", "FIMPM3E6", "€/Ha.", 364.21},
        {P::Agroambientales, "Medida 3 - Olivar:", "txtImpM3E7", "FIMPM3E7", "€/Ha.", 266.85},
        {P::Agroambientales, "Medida 3 - Hortícolas al aire libre:", "txtImpM3E8", "FIMPM3E8", "€/Ha.", 310.13},
        {P::Agroambientales, "Medida 3 - Hortícolas bajo plástico:", "txtImpM3E9", "FIMPM3E9", "€/Ha.", 504.85},
        {P::Agroambientales, "Medida 3 - Uva de mesa:", "txtImpM3E10", "FIMPM3E10", "€/Ha.", 228.38},
        {P::Agroambientales, "Medida 3 - Viñedos para vinificación:", "txtImpM3E11", "FIMPM3E11", "€/Ha.", 495.33},
        {P::Agroambientales, "Medida 3 -Cítricos:", "txtImpM3E12", "FIMPM3E12", "€/Ha.", 468.79},
        {P::Agroambientales, "Medida 4:", "txtImpMed4", "FIMPMED4", "€/Ha.", 132.22},
        {P::Agroambientales, "Medida 6:", "txtImpMed6", "FIMPMED6", "€/UGM", 120.2},
        {P::Agroambientales, "Medida 7 - Pastos y rastrojeras:", "txtImpM7PR", "FIMPM7PR", "€/Ha.", 125.85},
        {P::Agroambientales, "Medida 7 - Sistemas adehesados:", "txtImpM7AD", "FIMPM7AD", "€/Ha.", 140.64},
        {P::Agroambientales, "Medida 7 - Zona de prados y pastizales:", "txtImpM7PP", "FIMPM7PP", "€/Ha.", 180.3},
        {P::Agroambientales, "Medida 11:", "txtImpMed11", "FIMPME11", "€/Ha.", 28.49},
        {P::Agroambientales, "Medida 13:", "txtImpMed13", "FIMPMED13", "€/Ha.", 350},
    };
    return campos;
}

QString TextoImporte(double importe) { return SpanishText::format(importe, QStringLiteral("#,##0.00")); }

bool LeeImportes(cClaseDatosADO& datos, Prompter& prompter, ImportesUnitarios& importes, bool& hay)
{
    // Emptied first, so a failed read or a missing row leaves no earlier amounts or stamp with the
    // caller.
    importes = ImportesUnitarios();
    Error e;
    hay = datos.LeerFila(kTablaImportes, kCondicionImportes, {kClaveImportes}, e);
    if (e) {
        // After a failure hay is false as well, so the return value tells the cases apart: false
        // for a failed read, true with hay false for a missing row.
        hay = false;
        prompter.reportError(e.at(kVentanaImportes, QStringLiteral("CargaDatos")));
        return false;
    }
    if (!hay) return true;
    for (const CampoImporteUnitario& c : CamposImportes()) {
        const QVariant v = datos.Campo(kTablaImportes, QLatin1String(c.columna));
        // A value that gives no number becomes 0, so once the row is found every field has an
        // entry.
        importes.valores.insert(QLatin1String(c.campo), SpanishText::toNumber(v).value_or(0.0));
    }
    importes.sello = datos.Campo(kTablaImportes, kSelloImportes);
    return true;
}

Error ConvierteImportes(const QHash<QString, QString>& textos, QHash<QString, double>& valores)
{
    // On an error valores holds just the fields converted before the bad one, so it may be used
    // only when no error is returned. A field missing from textos yields an empty text and fails
    // in the same way.
    valores.clear();
    for (const CampoImporteUnitario& c : CamposImportes()) {
        const auto numero = SpanishText::parseNumber(textos.value(QLatin1String(c.campo)));
        if (!numero) {
            QString etiqueta = QString::fromUtf8(c.etiqueta);
            // The caption names the field in the error without its colon: "Maíz:" becomes "Maíz".
            if (etiqueta.endsWith(QLatin1Char(':'))) etiqueta.chop(1);
            return SystemError::make(ErrorNumber::TypeMismatch, etiqueta);
        }
        valores.insert(QLatin1String(c.campo), *numero);
    }
    return {};
}

bool GuardaImportes(cClaseDatosADO& datos, Prompter& prompter, const QHash<QString, QString>& textos, QVariant& sello)
{
    QHash<QString, double> valores;
    Error e = ConvierteImportes(textos, valores);
    // A bad text skips the whole database part, so nothing is half written.
    if (!e) {
        if (!datos.LeerFila(kTablaImportes, kCondicionImportes, {kClaveImportes}, e)) {
            // LeerFila also returns false when it has failed; only a false without an error means
            // that the row is gone.
            if (!e) e = Error::make(ErrorNumber::RowGone, kBorradoPorOtro);
        } else {
            // The stamp of the row as the window read it, none included (the template's row has none): the update
            // refuses when another workstation wrote since.
            datos.Campo(kTablaImportes, kSelloImportes, sello);
            // Amounts are matched to columns through the field name, not by position. The
            // conversion succeeded, so each name has its entry and the 0 that value() gives for an
            // absent one can't slip in.
            for (const CampoImporteUnitario& c : CamposImportes())
                datos.Campo(kTablaImportes, QLatin1String(c.columna), valores.value(QLatin1String(c.campo)));
            e = datos.Actualizar(kTablaImportes, false);
        }
    }
    // Failed conversion, missing row and refused update all meet here, so each is told once and
    // under the same name.
    if (e) {
        prompter.reportError(e.at(kVentanaImportes, QStringLiteral("Guardar")));
        return false;
    }
    // Without the new stamp, a second save from the same window would be compared with the one
    // from before this update and refused.
    sello = datos.Campo(kTablaImportes, kSelloImportes);
    return true;
}

QHash<QString, double> ImportesOficiales(PaginaImportes pagina)
{
    // Keyed by field name like the amounts read: the Agroambientales page gives 350 for
    // txtImpMed13 and has no entry for txtImpMaiz.
    QHash<QString, double> out;
    for (const CampoImporteUnitario& c : CamposImportes())
        if (c.pagina == pagina) out.insert(QLatin1String(c.campo), c.oficial);
    return out;
}

}  // namespace Administracion
