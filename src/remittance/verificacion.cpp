/*
 * Decides whether an application's written block can be accepted, stopping at the first thing
 * wrong. Both public entry points wrap their source, a file or bytes, in a reader and pass it to
 * verifica with a callback that computes the control code. verifica loads the application's rows
 * before calling hallazgo, which takes the sugar-beet mark from them. hallazgo walks the block's
 * lines gathering record types, then applies the coherence rules and finally compares the code. An
 * empty finding means accepted only while the error is clear, so the error is tested first at each
 * step.
 */
#include "remittance/verificacion.h"

#include <QSet>

#include <functional>

#include "remittance/bloque.h"
#include "remittance/calcula_dc.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/settings.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Remesar {

namespace {

// Igual makes a rule ignore the sugar-beet mark; No and Si limit it to applications without or
// with that mark.
enum class Marca { Igual, No, Si };

// One coherence rule: it gives its finding when every type of presentes is in the block, none of ausentes, at least
// one of algunoPresente (when given), at least one of algunoAusente missing (when given), and the application is a
// complementary sugar-beet one or not as remolacha says.
struct Regla {
    QList<const char*> presentes, ausentes, algunoPresente, algunoAusente;
    Marca remolacha;
    const char* hallazgo;
};

// Order matters, since only the first rule that applies is reported. A block holding just DG0
// gives "DG sin nada más", although the later rule for a missing LCO would also apply when it is
// not sugar-beet.
const QList<Regla>& reglas()
{
    using M = Marca;
    const char* const kComprobacion = "Falta registro listado comprobación PAC";
    static const QList<Regla> tabla = {
        {{"DG0", "RAS"}, {"PC1", "PC3", "PC4", "PC5"}, {}, {}, M::Igual, "RAS sin PAC/CAS/FOR-2080/FOR-1257/FOR-1698"},
        {{"DG0"}, {"RAS"}, {"PC1", "PC3", "PC4", "PC5"}, {}, M::Igual, "PAC/CAS/OLI/FOR/FOR-1698 sin RAS"},
        {{"DG0", "PGR"}, {"DPG"}, {}, {}, M::Igual, "PGR sin DPG"},
        {{"DG0", "PGR"}, {"LCO"}, {}, {}, M::Igual, kComprobacion},
        {{"DG0", "DPG"}, {"PGR"}, {}, {}, M::Igual, "DPG sin PGR"},
        {{"DG0", "PPG"}, {"PGR"}, {}, {}, M::Igual, "PPG sin PGR"},
        {{"DG0", "VN0"}, {"PGR"}, {}, {}, M::Igual, "VN sin PGR"},
        {{"DG0", "OVC"}, {"PGR"}, {}, {}, M::Igual, "OVICAP sin PGR"},
        {{"DG0", "LAC"}, {"PGR"}, {}, {}, M::Igual, "LAC sin PGR"},
        {{"DG0", "RPG"}, {"PGR"}, {}, {}, M::Igual, "PGR sin RPG"},
        {{"DG0", "CTR"}, {"DOC"}, {}, {}, M::Igual, "CTR sin DOC"},
        {{"DG0", "DAP"}, {"DOC"}, {}, {}, M::Igual, "DAP sin DOC"},
        {{"DG0", "CTA"}, {"DOC"}, {}, {}, M::Igual, "CTA sin DOC"},
        {{"DG0", "PSU"}, {"PC1", "PC3", "GAA"}, {}, {}, M::Igual, "SUB sin PAC,OLI,CAS o GAN"},
        {{"DG0", "ICR"}, {"COM"}, {}, {}, M::Igual, "ICR sin COND"},
        {{"DG0", "ADI"}, {"ICR"}, {}, {}, M::Igual, "Control Administrativo sin ICR"},
        {{"DG0", "DED"}, {"DER"}, {}, {}, M::Igual, "DED sin DER"},
        {{"DG0"}, {"PGR", "ICR", "LCO"}, {}, {}, M::Igual, "DG sin nada más"},
        {{"DER"}, {"DG0"}, {}, {}, M::Igual, "Modificación sin DG"},
        {{"SUB"}, {"DG0"}, {}, {}, M::Igual, "SUB sin DG"},
        {{"PGR"}, {"DG0", "DPG"}, {}, {}, M::Igual, "PGR sin DPG"},
        {{"PGR"}, {"DG0"}, {"VN0", "PC1", "ICR"}, {}, M::Igual, "PAC/VN/OV/ICR sin DG"},
        {{"PGR"}, {"DG0", "LCO"}, {}, {}, M::Igual, kComprobacion},
        {{}, {"DG0", "PGR"}, {}, {}, M::No, "Ni DG ni PGR"},
        {{}, {}, {}, {"DG7", "PC7", "LC7"}, M::Si, "Complementaria de remolacha sin DG7, REM ó LC7"},
        {{}, {"LCO"}, {}, {}, M::No, kComprobacion},
        {{}, {"IMP"}, {}, {}, M::No, "Falta registro IMP"},
    };
    return tabla;
}

bool seAplica(const Regla& r, const QSet<QString>& hay, bool remolacha)
{
    const auto esta = [&](const char* t) { return hay.contains(QLatin1String(t)); };
    if (r.remolacha != Marca::Igual && remolacha != (r.remolacha == Marca::Si)) return false;
    // Empty lists must not decide anything. The first two tests are already true over an empty
    // list, but any_of would give false and all_of true, so the last two lists need their own
    // isEmpty test. With DG7 and LC7 present and PC7 missing, the algunoAusente condition holds.
    return std::all_of(r.presentes.begin(), r.presentes.end(), esta) &&
           std::none_of(r.ausentes.begin(), r.ausentes.end(), esta) &&
           (r.algunoPresente.isEmpty() || std::any_of(r.algunoPresente.begin(), r.algunoPresente.end(), esta)) &&
           (r.algunoAusente.isEmpty() || !std::all_of(r.algunoAusente.begin(), r.algunoAusente.end(), esta));
}

// Types of the layout table that a block must not carry.
bool tipoRechazado(const QString& tipo)
{
    for (const char* t : {"MI2", "MF2", "MCI", "MCF", "SLS"})
        if (tipo == QLatin1String(t)) return true;
    return false;
}

// False means either no row or a failed read, so callers must look at e before treating it as "not
// found".
bool existe(cClaseDatosADO& datos, const QString& sql, const QString& valor, Error& e)
{
    const RowList r = datos.LeerLista(sql, {valor}, e);
    return !e && !r.isEmpty();
}

}  // namespace

// The end of the text and a failure both give false, and e is written only on failure; a loop over
// this must test e afterwards.
bool LineaMayusculas(TextFile::Reader& lector, QString& linea, Error& e)
{
    const TextFile::Reader::Status s = lector.next(linea);
    if (s == TextFile::Reader::Status::Failed) e = lector.error();
    if (s != TextFile::Reader::Status::Line) return false;
    linea = Cp1252::toUpper(linea);
    return true;
}

// A negative calculado means the computation failed and is reported even when codes are not
// compared. With 12345 computed and 12344 in the file, the finding appears only if compararCodigo
// is set.
QString HallazgoCodigo(long calculado, bool compararCodigo, long codigoFichero)
{
    if (calculado < 0) return QStringLiteral("Error al calcular el dígito de control");
    if (compararCodigo && calculado != codigoFichero)
        return QStringLiteral("El dígito de control no coincide. Calculado=%1 Fichero=%2")
            .arg(calculado)
            .arg(codigoFichero);
    return {};
}

// The code is read by position: in "206123456" the kind is "2", the province "06", the entity "12"
// and the collaborating office "123456", which begins with the entity's digits.
QString HallazgoEntidad(cClaseDatosADO& datos, const QString& entidad, const QString& provinciaAjena, Error& e)
{
    const QString incorrecto = QStringLiteral("Código de entidad incorrecto (") + entidad + QLatin1Char(')');
    // The province is tested before any query, and its message comes from the caller.
    if (!Settings::provinciasEntidad().contains(entidad.mid(1, 2))) return provinciaAjena;
    // A failed read gives an empty text with e set, which must not be taken for acceptance.
    if (!existe(datos, QStringLiteral("SELECT 1 FROM M00NEN WHERE FNENCODIGO = ?"), entidad.mid(3, 2), e))
        return e ? QString() : incorrecto;
    if (entidad.startsWith(QLatin1Char('1'))) return {};
    // Kind "1" needs nothing beyond the entity; kind "2" must also have its office in M00CEC, and
    // other kinds fall through to the incorrect-code finding.
    if (entidad.startsWith(QLatin1Char('2')) &&
        existe(datos, QStringLiteral("SELECT 1 FROM M00CEC WHERE FCECCOLABO = ?"), entidad.mid(3, 6), e))
        return {};
    return e ? QString() : incorrecto;
}

namespace {

// The checks over the block's lines and the code; returns the finding, empty when the block passed. An unexpected
// error goes to e.
QString hallazgo(cClaseDatosADO& datos, const QString& cifNif, TextFile::Reader& lector, bool compararCodigo,
                 bool enInicio, const std::function<long()>& calculaDC, Error& e)
{
    Error leido;
    const bool remolacha =
        Funciones::NuloACeroDoble(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM"), leido)) != 0;
    // The lines arrive in upper case, so the CIF/NIF must be too or the block's marker would not
    // match.
    const QString cif = Cp1252::toUpper(cifNif);
    const RecordLayoutTable& tabla = Funciones::oRegistrosRemesa();
    QSet<QString> hay;
    bool modificacion = false;
    long codigoFichero = 0;
    bool enBloque = false;
    int numero = 0;
    QString l;
    while (LineaMayusculas(lector, l, e)) {
        if (!enBloque) {
            // Lines are skipped up to the "*" marker carrying this CIF/NIF in its next nine
            // characters. If no marker matches, hay stays empty and the coherence rules give the
            // finding.
            enBloque = l.startsWith(QLatin1Char('*')) && l.mid(1, 9) == cif;
            if (!enBloque && enInicio) break;  // the line at the block's position is another's
            continue;
        }
        // The next marker closes the block, so a later block of the same applicant is not looked
        // at.
        if (l.startsWith(QLatin1Char('*'))) break;
        ++numero;
        const QString tipo = l.left(3);
        const RecordLayout* layout = tabla.find(tipo);
        // An unknown type gets the same finding as a wrong length. The number counts from the line
        // after the marker, which is 1.
        if (!layout || l.size() != layout->length)
            return QStringLiteral("Longitud de la linea %1 (%2) incorrecta").arg(numero).arg(tipo);
        // Layout positions start at one and mid at zero, hence the subtraction: position 5 is read
        // from index 4. A layout that gives an entity position must also give a control code
        // position, which is dereferenced below.
        if (const std::optional<int> en = layout->entityCodeAt()) {
            const QString h =
                HallazgoEntidad(datos, l.mid(*en - 1, 9),
                                QStringLiteral("El código de entidad hace referencia a provincia no meridana"), e);
            if (e || !h.isEmpty()) return h;
            bool numerico = false;
            // Padding is trimmed, but a blank or non-numeric code is an error to report, not a
            // finding. When several records carry a code, the last one read is compared.
            codigoFichero = l.mid(*layout->controlCodeAt() - 1, 5).trimmed().toLong(&numerico);
            if (!numerico) {
                e = Error::make(
                    ErrorNumber::InvalidCall,
                    QStringLiteral("El código de control de la línea %1 (%2) no es un número").arg(numero).arg(tipo));
                return {};
            }
            // An "M" in the 71st character of DG0 turns off the coherence rules alone; lengths,
            // entity codes and the control code are still checked.
            if (tipo == QLatin1String("DG0") && l.mid(70, 1) == QLatin1String("M")) modificacion = true;
        }
        if (tipoRechazado(tipo)) return QStringLiteral("Tipo de línea incorrecta (%1)").arg(tipo);
        hay.insert(tipo);
    }
    // The loop also ends when reading fails; without this test the rules would judge a block read
    // only in part.
    if (e) return {};
    if (!modificacion)
        for (const Regla& r : reglas())
            if (seAplica(r, hay, remolacha)) return QString::fromUtf8(r.hallazgo);
    // The code is computed last, so a block already rejected never reaches calculaDC.
    return HallazgoCodigo(calculaDC(), compararCodigo, codigoFichero);
}

// The block read by lector (open, or failed to open with e), the code computed by calculaDC.
bool verifica(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, TextFile::Reader& lector,
              Error e, bool enInicio, QList<IncidenciaRemesa>& incidencias, bool compararCodigo,
              const std::function<long()>& calculaDC)
{
    if (!Funciones::LeerDatosSolicitud(datos, cifNif, solicitud)) return false;
    QString texto;
    // A reader that failed to open is not read; its error goes straight to the report below.
    if (!e) texto = hallazgo(datos, cifNif, lector, compararCodigo, enInicio, calculaDC, e);
    if (e) {
        prompter.reportError(e.at(kModulo, QStringLiteral("VerificacionPOSTERIOR")));
        return false;
    }
    // Only a real finding reaches incidencias; the failures above return false without adding one.
    if (texto.isEmpty()) return true;
    incidencias.append({cifNif, texto, solicitud});
    return false;
}

}  // namespace

bool VerificacionPOSTERIOR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QString& ruta, QList<IncidenciaRemesa>& incidencias, bool compararCodigo,
                           const QString& carpeta, const QString& nombre)
{
    // The file may hold other applicants' blocks, so enInicio is false and the marker is searched
    // for from the top.
    TextFile::Reader lector;
    const Error e = lector.open(ruta);
    return verifica(datos, prompter, cifNif, solicitud, lector, e, false, incidencias, compararCodigo,
                    [&] { return Funciones::CalculaDC(cifNif, carpeta, nombre); });
}

bool VerificacionPOSTERIOR(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QByteArray& bloque, QList<IncidenciaRemesa>& incidencias)
{
    TextFile::Reader lector;
    // These bytes start at the block's own marker, so enInicio is true and a different first line
    // ends the search at once.
    lector.openBytes(bloque);
    return verifica(datos, prompter, cifNif, solicitud, lector, {}, true, incidencias, true,
                    [&] { return Funciones::CalculaDC(cifNif, bloque); });
}

}  // namespace Remesar
