/*
 * Turns the choices of the print window into a FiltroImprimir, hands that filter to the database
 * object as named parameters, and words the matching criteria line. The two factories differ in
 * what they leave at the struct's defaults, and ParametrosListaImprimir adds the entity code taken
 * from the session. The text functions work from the same criteria but read no filter, so filter
 * and wording have to be kept in step by hand.
 */
#include "printing/lista_imprimir.h"

#include "shell/db/cclasedatosado.h"
#include "shell/session/listas.h"

namespace Impresion {

namespace {

// An empty name and TODAS both become "%"; another name passes unchanged, its case included.
QString provinciaFiltro(const QString& provincia)
{
    return provincia.isEmpty() || provincia == kTodasImprimir ? QStringLiteral("%") : provincia;
}

}  // namespace

FiltroImprimir FiltroImprimir::aplicar(const QString& provincia, const CriteriosImprimir& c)
{
    FiltroImprimir f;
    f.provincia = provinciaFiltro(provincia);
    // A box left unticked turns into 0, which asks for the flag to be off; only calidad, fore and
    // remazu keep 2, no filter.
    f.superficie = c.superficie;
    f.ganaderia = c.ganaderia;
    f.ic = c.ic;
    f.pac = c.pac;
    f.amb = c.amb;
    f.impresas = c.cerradas;
    return f;
}

FiltroImprimir FiltroImprimir::todas(const QString& provincia, bool cerradas)
{
    // The flags keep their default of 2, so only the province and the state narrow the list.
    FiltroImprimir f;
    f.provincia = provinciaFiltro(provincia);
    f.impresas = cerradas;
    return f;
}

Error ParametrosListaImprimir(cClaseDatosADO& datos, const tSesion& sesion, const FiltroImprimir& f)
{
    return datos.EscribeParametros({{QStringLiteral("PROVINCIA"), f.provincia},
                                    {QStringLiteral("CALIDAD"), f.calidad},
                                    {QStringLiteral("SUPERFICIE"), f.superficie},
                                    {QStringLiteral("GANADERIA"), f.ganaderia},
                                    {QStringLiteral("IC"), f.ic},
                                    {QStringLiteral("PAC"), f.pac},
                                    {QStringLiteral("AMB"), f.amb},
                                    {QStringLiteral("FORE"), f.fore},
                                    {QStringLiteral("REMAZU"), f.remazu},
                                    {QStringLiteral("IMPRESAS"), f.impresas},
                                    {QStringLiteral("CodigoEntidad"), Funciones::CodigoEntidadUsuario(sesion)}},
                                   true);
}

QString TextoCriterioImprimir(bool conCriterio, const QString& provincia, const CriteriosImprimir& c)
{
    if (!conCriterio) return QStringLiteral("Listado de solicitudes de TODAS las provincias.");
    // Each piece brings its own comma and no blank: with only pac ticked the line ends ",PAC,NO
    // AGROAMBIENTAL,SIN SUPERFICIES,SIN GANADERIA,SIN ayuda ZMZD,LISTAS PARA IMPRIMIR".
    const auto si = [](bool v, const char* s, const char* n) {
        return QStringLiteral(",") + QString::fromUtf8(v ? s : n);
    };
    return QStringLiteral("Listado de solicitudes de la provincia de ") + provincia + si(c.pac, "PAC", "NO PAC") +
           si(c.amb, "AGROAMBIENTAL", "NO AGROAMBIENTAL") + si(c.superficie, "CON SUPERFICIES", "SIN SUPERFICIES") +
           si(c.ganaderia, "CON GANADERIA", "SIN GANADERIA") + si(c.ic, "CON ayuda ZMZD", "SIN ayuda ZMZD") +
           si(c.cerradas, "EN CUALQUIER ESTADO", "LISTAS PARA IMPRIMIR");
}

QString TextoProvinciaImprimir(const QString& provincia)
{
    return QStringLiteral("Listado de solicitudes disponibles en la provincia de ") + provincia.toUpper();
}

}  // namespace Impresion
