/*
 * Holds the rules behind the remittance window without touching any widget: captions, list
 * parameters, preparation of the rows and the check of a selection. The criteria become a
 * FiltroRemesa, whose values ParametrosLista stores for the list's query. PreparaFilas makes the
 * resulting columns fit for display, FilasSeleccion picks out what the rules compare, and
 * CompruebaSeleccion works with row numbers into that list. The functions keep no state of their
 * own, so database, session and prompter are passed in.
 */
#include "remittance/lista_remesar.h"

#include <algorithm>
#include <functional>

#include "shell/db/cclasedatosado.h"
#include "shell/db/tabparams.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace Remesar {

namespace {

const QString kEspecial =
    QStringLiteral("\nRemesa específica para solicitudes incompletas dentro del plazo de presentación.");

// An empty province means the same as the "TODAS" entry.
bool todas(const QString& provincia) { return provincia.isEmpty() || provincia == kTodas; }

// Only zero or not matters: rows with 1 and 2 are both modifications and do not clash with each
// other.
bool modificacion(const FilaRemesar& f) { return Funciones::NuloACeroDoble(f.modificacion) != 0; }

}  // namespace

QString TextoCriterio(const QString& provincia, const CriteriosRemesa& c, bool especial)
{
    QString t = QStringLiteral("Listado de ");
    if (todas(provincia)) {
        t += QStringLiteral(" para TODAS las provincias");
    } else {
        t += QStringLiteral(" para la provincia de ") + provincia;
        // Adds a comma and one of the two words, such as ",PAC" or ",NO PAC". The boxes are
        // spelled out for a single province only.
        const auto una = [&](bool marcada, const char* si, const char* no) {
            t += QLatin1Char(',') + QString::fromUtf8(marcada ? si : no);
        };
        una(c.pac, "PAC", "NO PAC");
        una(c.amb, "AGROAMBIENTAL", "NO AGROAMBIENTAL");
        una(c.superficie, "CON SUPERFICIES", "SIN SUPERFICIES");
        una(c.ganaderia, "CON GANADERIA", "SIN GANADERIA");
        una(c.ic, "CON ayuda ZMZD", "SIN ayuda ZMZD");
        una(c.remesadas, "CERRADAS Y/O REMESADAS", "CERRADAS");
    }
    if (especial) t += kEspecial;
    return t;
}

QString TextoProvinciaDisponible(const QString& provincia, bool especial)
{
    return QStringLiteral("Listado de DECLARACIONES disponibles en la provincia de ") + provincia.toUpper() +
           (especial ? kEspecial : QString());
}

FiltroRemesa FiltroRemesa::de(const QString& provincia, const CriteriosRemesa& c)
{
    // The boxes turn into 0 or 1, so a filter made here never holds the 2 that means no filter: an
    // unticked box asks for applications without that feature, not for both kinds. provincia is
    // taken as it is and must already be a code or "%".
    FiltroRemesa f;
    f.provincia = provincia;
    f.superficie = c.superficie;
    f.ganaderia = c.ganaderia;
    f.ic = c.ic;
    f.pac = c.pac;
    f.amb = c.amb;
    f.remesadas = c.remesadas;
    f.soloRemolacha = c.soloRemolacha;
    return f;
}

QString CodigoProvincia(cClaseDatosADO& datos, const QString& nombre, Error& error)
{
    if (todas(nombre) || nombre == QLatin1String("%")) return QStringLiteral("%");
    // A pattern of the name taken literally.
    QString patron = nombre;
    // The backslash has to be escaped first, or the ones added for "%" and "_" would be doubled:
    // "a%_b" becomes "a\%\_b".
    patron.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // The name may match anywhere in FPRVNOMBRE, and when several provinces match the lowest rowid
    // wins.
    const RowList p = datos.LeerLista(
        QStringLiteral("SELECT FPRVCODPRV FROM M00PRV WHERE FPRVNOMBRE LIKE '%' || ? || '%' ESCAPE '\\' ORDER BY rowid "
                       "LIMIT 1"),
        {patron}, error);
    // No match gives "%", which widens a filter to all provinces, so the caller should look at
    // error before using the result.
    return p.isEmpty() ? QStringLiteral("%") : Funciones::NuloACadena(p.value(0, 0));
}

Error ParametrosLista(cClaseDatosADO& datos, const tSesion& sesion, const FiltroRemesa& f)
{
    // The entity code comes from the session and not from the filter, so the criteria cannot
    // change it.
    return datos.EscribeParametros({{QStringLiteral("Provincia"), f.provincia},
                                    {QStringLiteral("Superficie"), f.superficie},
                                    {QStringLiteral("Ganaderia"), f.ganaderia},
                                    {QStringLiteral("IC"), f.ic},
                                    {QStringLiteral("PAC"), f.pac},
                                    {QStringLiteral("AMB"), f.amb},
                                    {QStringLiteral("REMESADAS"), f.remesadas},
                                    {QStringLiteral("SoloREM"), f.soloRemolacha},
                                    {QStringLiteral("CodigoEntidad"), Funciones::CodigoEntidadUsuario(sesion)}},
                                   true);
}

Error ParametrosListaEspecial(cClaseDatosADO& datos, const tSesion& sesion, const QString& provincia)
{
    return datos.EscribeParametros({{QStringLiteral("Provincia"), provincia},
                                    {QStringLiteral("CodigoEntidad"), Funciones::CodigoEntidadUsuario(sesion)}},
                                   true);
}

QString QuitaChoques(QList<int>& seleccion, std::span<const ReglaSeleccion> reglas)
{
    for (const ReglaSeleccion& r : reglas) {
        bool hubo = false;
        // Each remaining row is compared with those after it. After a removal j stays where it is,
        // because the next row has moved into that place. If rows 4, 7, 2 and 9 have applicants A,
        // B, A and A, the same-applicant rule drops 2 and then 9 and leaves 4 and 7.
        for (qsizetype i = 0; i < seleccion.size(); ++i)
            for (qsizetype j = i + 1; j < seleccion.size();) {
                if (!r.chocan(seleccion[i], seleccion[j])) {
                    ++j;
                    continue;
                }
                seleccion.removeAt(j);
                hubo = true;
            }
        // Later rules are not tried once one has removed something, so the caller must call again
        // to find their clashes.
        if (hubo) return QString::fromUtf8(r.aviso);
    }
    return {};
}

QList<int> CompruebaSeleccion(const QList<FilaRemesar>& filas, QList<int> seleccion, int actual, bool especial,
                              Prompter& prompter, const QList<int>& ordenGrid)
{
    const QString comunidad = Settings::codigoComunidad();
    const auto sacaActual = [&] { seleccion.removeAll(actual); };
    // Every pass that does not return leaves fewer rows than it started with, which is what ends
    // the loop.
    for (;;) {
        if (seleccion.isEmpty()) return seleccion;
        if (seleccion.size() > 100 && !especial) {
            if (prompter.ask(
                    QStringLiteral("No se pueden remesar más de 100 solicitudes a la vez. ¿Quiere seleccionar 100?"),
                    Buttons::YesNo, Answer::Yes, Icon::Question) == Answer::Yes) {
                // Yes discards what was selected and takes the first 100 rows of the grid instead;
                // No leaves nothing selected.
                seleccion.clear();
                if (ordenGrid.isEmpty())
                    for (int f = 0; f < std::min<int>(100, int(filas.size())); ++f) seleccion << f;
                else
                    seleccion = ordenGrid.mid(0, 100);
            } else {
                seleccion.clear();
            }
            // The current row goes out here too, so 99 rows remain when it was among those 100.
            sacaActual();
            continue;
        }
        // The order decides which warning comes first, as one pass shows one warning at most. The
        // numbers in seleccion index filas directly, so they must be valid rows of it.
        const ReglaSeleccion reglas[] = {
            {"No puede remesar varias solicitudes de un mismo solicitante",
             [&](int a, int b) { return filas[a].cifNif == filas[b].cifNif; }},
            {"No puede remesar solicitudes de distintas provincias",
             [&](int a, int b) { return filas[a].provincia != filas[b].provincia; }},
            {"No puede incluir solicitudes en plazo y modificaciones en la misma remesa",
             [&](int a, int b) { return modificacion(filas[a]) != modificacion(filas[b]); }},
        };
        QString aviso = QuitaChoques(seleccion, reglas);
        // This looks at the current row alone, once the pair rules find nothing. The range test
        // protects the access to filas, and removing the row after the warning keeps the next pass
        // from repeating it.
        if (aviso.isEmpty() && seleccion.contains(actual) && actual >= 0 && actual < filas.size() &&
            filas[actual].comunidad != comunidad)
            aviso = QStringLiteral("Sólo se pueden remesar solicitudes de la Comunidad Autónoma de Meridania");
        if (aviso.isEmpty()) return seleccion;
        prompter.message(aviso, Icon::Warning);
        sacaActual();
    }
}

void PreparaFilas(Funciones::RowArray& filas, int numFilas, bool especial, const QHash<QString, QString>& provincias)
{
    // The special list comes with 14 columns instead of 15. An empty one goes in at index 8, so
    // that the enum's later positions, such as kFecMod at 9, hold for both lists.
    if (especial && filas.size() == kColumnasRemesar - 1) filas.insert(kSoloREM, QVariantList(numFilas));
    // filas is indexed by column first and then by row; with too few columns it is left as it is.
    if (filas.size() < kColumnasRemesar) return;
    for (int f = 0; f < numFilas; ++f) {
        QVariant& fecha = filas[kFecMod][f];
        // A value that does not read as a date stays as it came.
        if (const QDate d = SpanishText::toDate(fecha); d.isValid()) fecha = d;
        QVariant& provincia = filas[kProvincia][f];
        // A code without a known name is shown as the code itself.
        provincia = provincias.value(Funciones::NuloACadena(provincia), Funciones::NuloACadena(provincia));
    }
}

QHash<QString, QString> NombresProvincias(cClaseDatosADO& datos, Error& error)
{
    QHash<QString, QString> out;
    const RowList p = datos.LeerLista(QStringLiteral("SELECT FPRVCODPRV, FPRVNOMBRE FROM M00PRV"), error);
    // If a code appears twice, the later name replaces the earlier one.
    for (int f = 0; f < p.rowCount(); ++f)
        out.insert(Funciones::NuloACadena(p.value(f, 0)), Funciones::NuloACadena(p.value(f, 1)));
    return out;
}

QStringList ProvinciasDeFilas(const Funciones::RowArray& filas, int numFilas, int columna)
{
    QStringList out;
    // Names keep the order in which they first appear: Norte, Sur, Norte gives Norte, Sur, TODAS.
    // When the column does not exist the list is just "TODAS".
    if (filas.size() > columna)
        for (int f = 0; f < numFilas; ++f) {
            const QString p = Funciones::NuloACadena(filas[columna].value(f));
            if (!p.isEmpty() && !out.contains(p)) out << p;
        }
    out << kTodas;
    return out;
}

QList<FilaRemesar> FilasSeleccion(const Funciones::RowArray& filas, int numFilas)
{
    QList<FilaRemesar> out;
    if (filas.size() < kColumnasRemesar) return out;
    // No row is skipped, because the position in this list is the row number that the selection
    // uses.
    for (int f = 0; f < numFilas; ++f)
        out.append({Funciones::NuloACadena(filas[kCifNif].value(f)), Funciones::NuloACadena(filas[kProvincia].value(f)),
                    filas[kModificacion].value(f), Funciones::NuloACadena(filas[kComunidad].value(f))});
    return out;
}

HerramientasRemesar EstadoHerramientas(int seleccionadas, bool telematica, const QString& destino)
{
    return {seleccionadas > 0 && (telematica || !destino.isEmpty()), seleccionadas == 1};
}

}  // namespace Remesar
