/*
 * Turns the agri-environmental choices of a parcel into a string of two-character codes and back,
 * and applies the rules for combining them. The table in CodigosAgroambientales drives loading,
 * enabling, counting, rebuilding and the crop check. Carga fills the boxes from a string, and
 * Habilita enables them from the header row that CabeceraDeclaracion reads. Clicks change the
 * boxes, and Reconstruye derives the string from them. PuedeSalir rebuilds it a last time and
 * tests it against the crop before the dialog may close.
 */
#include "declaration/lineas_agroambientales.h"

#include <QSet>

#include "declaration/referencia_cultivo.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

// One empty slot. Codes are two characters wide, so blanks are added in pairs to keep what follows
// aligned.
const QString kBlancos = QStringLiteral("  ");
const QString kModuloFunciones = QStringLiteral("Funciones");

}  // namespace

// The order of the table matters: Reconstruye walks it to write the sub-measures, so moving a row
// changes the resulting string. The list is built on the first call and shared by reference
// afterwards.
const QList<CodigoAgroambiental>& CodigosAgroambientales()
{
    // Sub-measure 13 is "SA" in the string but names itself "13" to the compatibility table.
    static const QList<CodigoAgroambiental> codigos = {
        {QStringLiteral("S3"), QStringLiteral("S3"), QStringLiteral("FDECSOLSM3"), QStringLiteral("ISM3"), true},
        {QStringLiteral("S4"), QStringLiteral("S4"), QStringLiteral("FDECSOLSM4"), QStringLiteral("ISM4"), true},
        {QStringLiteral("S5"), QStringLiteral("S5"), QStringLiteral("FDECSOLSM5"), QStringLiteral("ISM5"), true},
        {QStringLiteral("S7"), QStringLiteral("S7"), QStringLiteral("FDECSOLSM7"), QStringLiteral("ISM7"), true},
        {QStringLiteral("S9"), QStringLiteral("S9"), QStringLiteral("FDECSOLS9A"), QStringLiteral("ISM9"), true},
        {QStringLiteral("9A"), QStringLiteral("9A"), QStringLiteral("FDECSOLS9B"), QStringLiteral("IS9A"), true},
        {QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("FDECSOLS12"), QStringLiteral("ISM12"), true},
        {QStringLiteral("SA"), QStringLiteral("13"), QStringLiteral("FDECSOLS13"), QStringLiteral("ISM13"), true},
        {QStringLiteral("14"), QStringLiteral("14"), QString(), QStringLiteral("ISM14"), true},
        {QStringLiteral("PV"), QStringLiteral("PV"), QString(), QStringLiteral("ISMPV"), true},
        {QStringLiteral("16"), QStringLiteral("16"), QStringLiteral("FDECSOLS16"), QStringLiteral("ISM16"), true},
        {kMedidaF, kMedidaF, QStringLiteral("FDECSOLMF"), QStringLiteral("IMED21"), false},
        {kZonaMontana, kZonaMontana, QStringLiteral("FDECSOLIC"), QStringLiteral("IZM"), false},
        {kZonaDistinta, kZonaDistinta, QStringLiteral("FDECSOLIC2"), QStringLiteral("IZD"), false},
    };
    return codigos;
}

QString CadenaLineasParcela(const QString& amb1, const QString& amb2, const QString& zona)
{
    // Without a first code a second one is dropped too, and the zone moves to the front.
    if (amb1.trimmed().isEmpty()) return zona;
    // "S3", a blank second code and "ZM" give "S3  ZM", which keeps the zone in the third slot.
    return amb1 + (amb2.trimmed().isEmpty() ? kBlancos : amb2) + zona;
}

QString ConstruyeLineasAgroambientales(const QStringList& submedidas, bool medidaF, const QString& zona)
{
    QStringList codigos = submedidas;
    // Measure F takes a slot like a sub-measure, so it counts towards the three codes that push
    // the zone out.
    if (medidaF) codigos << kMedidaF;
    QString r = codigos.join(QString());
    if (zona.isEmpty() || codigos.size() >= 3) return r;
    // Pads up to two slots before the zone: no codes give "    ZM", S3 alone gives "S3  ZM", and
    // S3 with measure F gives "S321ZM".
    return r + kBlancos.repeated(2 - static_cast<int>(codigos.size())) + zona;
}

QStringList TramosAgroambientales(const QString& lineas)
{
    QStringList tramos;
    // "S3  ZM" yields "S3", two blanks and "ZM". A string of odd length ends in a slot of one
    // character, since mid stops at the end of the text.
    for (int i = 0; i < lineas.size(); i += 2) tramos << lineas.mid(i, 2);
    return tramos;
}

QString DescripcionMedida(const QString& codigo)
{
    // Both "13" and "SA" have an entry because the same sub-measure reaches the warning under
    // either name, depending on whether it is the box being checked or a slot of the string.
    static const QHash<QString, QString> descripciones = {
        {QStringLiteral("13"), QStringLiteral("Medida 13")},
        {QStringLiteral("S3"), QStringLiteral("Submedida 3 (Solicitud de pago)")},
        {QStringLiteral("S4"), QStringLiteral("Submedida 4 (Solicitud de pago)")},
        {QStringLiteral("S5"), QStringLiteral("Submedida 5 (Solicitud de pago)")},
        {QStringLiteral("S7"), QStringLiteral("Submedida 7 (Solicitud de pago)")},
        {QStringLiteral("S9"), QStringLiteral("Submedida 9 (Solicitud de pago)")},
        {QStringLiteral("9A"), QStringLiteral("Prima adicional a la submedida 9 (Solicitud de pago)")},
        {QStringLiteral("SA"), QStringLiteral("Submedida de Producción Integrada de Alfalfa (Solicitud de pago)")},
        {QStringLiteral("12"), QStringLiteral("Submedida 12 (Solicitud de pago)")},
        {QStringLiteral("14"), QStringLiteral("Submedida 14 (Solicitud de pago)")},
        {QStringLiteral("PV"), QStringLiteral("Prima voluntaria adicional de la submedida 14 (Solicitud de pago)")},
        {QStringLiteral("16"), QStringLiteral("Submedida 16 (Solicitud de pago)")},
        {QStringLiteral("17"), QStringLiteral("Submedida 17 (Solicitud de pago)")},
        {QStringLiteral("A3"), QStringLiteral("Submedida 3 (Solicitud de ayuda)")},
        {QStringLiteral("A4"), QStringLiteral("Submedida 4 (Solicitud de ayuda)")},
        {QStringLiteral("AV"), QStringLiteral("Submedida 14 (Solicitud de ayuda)")},
        {QStringLiteral("24"), QStringLiteral("Prima voluntaria adicional a la submedida 14 (Solicitud de ayuda)")},
        {QStringLiteral("AR"), QStringLiteral("Submedida 16 (Solicitud de ayuda)")},
        {QStringLiteral("AT"), QStringLiteral("Submedida 17 (Solicitud de ayuda)")},
    };
    return descripciones.value(codigo);
}

// The test has a direction: it reads the row of the first code and looks for the second in it, so
// swapping the arguments consults a different row. False also covers a failed read and a missing
// row, both reported whatever silencio says.
bool MedidasCompatibles(cClaseDatosADO& datos, const QString& primera, const QString& segunda, bool silencio,
                        Prompter& prompter)
{
    Error e;
    const RowList fila =
        datos.LeerLista(QStringLiteral("SELECT FCPMCOMPAT FROM M00CPM WHERE FCPMMEDIDA=? LIMIT 1"), {primera}, e);
    if (e) {
        prompter.reportError(e.at(kModuloFunciones, QStringLiteral("MedidasCompatibles")));
        return false;
    }
    if (fila.isEmpty()) {
        prompter.message(QStringLiteral("La medida ") + primera +
                             QStringLiteral(" no se encuentra en la tabla de compatibilidades."),
                         Icon::Warning);
        return false;
    }
    // A plain text search within the column, so the second code must be spelled as the table
    // spells it ("13", not "SA").
    if (Values::asText(fila.value(0)).contains(segunda)) return true;
    if (!silencio)
        prompter.message(QStringLiteral("La medida ") + DescripcionMedida(segunda) +
                             QStringLiteral(" es incompatible con la ") + DescripcionMedida(primera),
                         Icon::Warning);
    return false;
}

bool MedidasCompatiblesCultivo(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                               const QString& codigos, Prompter& prompter)
{
    if (producto.isEmpty()) {
        prompter.message(QStringLiteral("Antes debe especificar el cultivo"), Icon::Critical);
        return false;
    }
    Error e;
    const ReferenciaCultivo ref = LeeReferenciaCultivo(datos, producto, variedad, e);
    if (e) {
        prompter.reportError(e.at(kModuloFunciones, QStringLiteral("MedidasCompatiblesCultivo")));
        return false;
    }
    // This check has to wait for the reference, which tells whether the crop has varieties to
    // choose from.
    if (ref.variedades.aElegir() && variedad.isEmpty()) {
        prompter.message(QStringLiteral("Antes debe especificar la variedad"), Icon::Critical);
        return false;
    }
    // A code is admitted when its column in the crop reference holds anything but blanks. Zones
    // and measure F go through the same test as the sub-measures.
    QSet<QString> admitidos;
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        if (!Values::asText(ref.valor(c.sufijo)).trimmed().isEmpty()) admitidos.insert(c.codigo);
    // A blank slot would not be found among the admitted codes and would refuse the crop, hence
    // the caller strips blanks first. An empty string has no slots and passes.
    for (const QString& tramo : TramosAgroambientales(codigos)) {
        if (admitidos.contains(tramo)) continue;
        prompter.message(QStringLiteral("Medida agroambiental incompatible con producto"), Icon::Critical);
        return false;
    }
    return true;
}

RowList CabeceraDeclaracion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    // The parameters must be set before the named query runs, as the call that runs it takes just
    // the name.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    return datos.EjecutaQuery(QStringLiteral("[Consulta Linea DEC]"), error);
}

void LineasAgroambientales::Carga(const QString& lineas, const QString& ayuda2078)
{
    marcadas_.clear();
    // Trimming turns a zone-only "    ZM" into "ZM". The slots still line up because the leading
    // blanks come in pairs.
    lineas_ = lineas.trimmed();
    const QStringList tramos = TramosAgroambientales(lineas_);
    for (const CodigoAgroambiental& c : CodigosAgroambientales()) marcadas_[c.codigo] = tramos.contains(c.codigo);
    // The string from CadenaLineasParcela has no slot of its own for measure F, so it arrives
    // separately. The string is not rebuilt here, so "21" may be missing from Lineas() until the
    // next rebuild.
    if (ayuda2078 == kMedidaF) marcadas_[kMedidaF] = true;
}

void LineasAgroambientales::Habilita(const RowList& cabecera)
{
    // A code without a flag, such as 14 or PV, ends up disabled whatever the header says. The row
    // is tested before its columns are read.
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        habilitadas_[c.codigo] = !c.bandera.isEmpty() && cabecera.hasRow() && Values::asFlag(cabecera.value(c.bandera));
}

bool LineasAgroambientales::MarcaSubmedida(cClaseDatosADO& datos, const QString& codigo, bool marcada,
                                           Prompter& prompter)
{
    // The compatibility table may know the box by another name: checking SA asks about "13".
    QString compatible = codigo;
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        if (c.codigo == codigo) compatible = c.compatible;
    marcadas_[codigo] = marcada;
    // The string still holds the choice from before this click, so the new code is compared with
    // what was already there, including a zone or measure F. With "S3  ZM", checking S4 asks the
    // rows of S3 and ZM and skips the blank slot.
    if (marcada && !lineas_.trimmed().isEmpty()) {
        for (const QString& tramo : TramosAgroambientales(lineas_)) {
            if (tramo.trimmed().isEmpty() || MedidasCompatibles(datos, tramo, compatible, false, prompter)) continue;
            // A failed read or a missing row also lands here and clears the box.
            marcadas_[codigo] = false;
            Reconstruye();
            return false;
        }
    }
    // Counts the boxes, not the string, with the new one already marked. Zones and measure F are
    // left out of this limit of two.
    int submedidas = 0;
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        if (c.submedida && marcadas_.value(c.codigo)) ++submedidas;
    if (submedidas > 2) {
        prompter.message(kMaximoDosLineas, Icon::Information);
        marcadas_[codigo] = false;
        Reconstruye();
        return false;
    }
    // The rebuild also picks up zone and measure F changes, whose setters leave the string as it
    // was.
    Reconstruye();
    return true;
}

void LineasAgroambientales::MarcaZona(const QString& codigo, bool marcada)
{
    marcadas_[codigo] = marcada;
    // Clearing one zone does not check the other, so a parcel may have neither.
    if (marcada) marcadas_[codigo == kZonaMontana ? kZonaDistinta : kZonaMontana] = false;
}

void LineasAgroambientales::Reconstruye()
{
    // Sub-measures follow the table, not the clicks: checking S5 and then S3 gives "S3S5".
    QStringList submedidas;
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        if (c.submedida && marcadas_.value(c.codigo)) submedidas << c.codigo;
    // A loaded string can mark both zones; ZM then wins.
    const QString zona = marcada(kZonaMontana) ? kZonaMontana : marcada(kZonaDistinta) ? kZonaDistinta : QString();
    lineas_ = ConstruyeLineasAgroambientales(submedidas, marcada(kMedidaF), zona);
}

bool LineasAgroambientales::PuedeSalir(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                                       Prompter& prompter)
{
    // Brings in zone and measure F changes made since the last rebuild, which would otherwise
    // escape the check.
    Reconstruye();
    const bool admitido =
        MedidasCompatiblesCultivo(datos, producto, variedad, QString(lineas_).remove(QLatin1Char(' ')), prompter);
    // With nothing checked the dialog may close even if the crop is missing, though the check has
    // already shown its message.
    return admitido || lineas_.isEmpty();
}

}  // namespace Declaracion
