/*
 * Drives the maintenance windows of the reference tables and their printed listings from two
 * constant tables, one of browsers and one of range dialogs. A menu command finds its browser,
 * whose search SQL yields a result row; that row's key fields are joined into one text, which then
 * locates the row in the grid. The browser's listing value leads on to printing: when it has a
 * range dialog, the two bounds and the conditions line come from there, otherwise the listing runs
 * whole. The functions keep no state besides these tables, so they can be called in any order, and
 * the pointers they return point into the tables.
 */
#include "admin/ficheros_maestros.h"

#include "admin/rptbancos.h"
#include "admin/rptcomarcas.h"
#include "admin/rptmunicipios.h"
#include "admin/rptproductos.h"
#include "admin/rptrazas.h"
#include "admin/rptvariedadproducto.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_matrices.h"

namespace Administracion {

// The table is built on the first call and then lives until the program ends, so the reference,
// and pointers to its elements, can be kept without owning them.
const std::vector<FicheroMaestro>& FicherosMaestros()
{
    using L = ListadoMaestro;
    // The values are matched to the struct's fields by position, so a field added or moved there
    // must be moved in each entry here. Within an entry some values depend on each other: the key
    // fields repeat, accents included, the aliases of the search SQL ("Código INE" in both), and
    // the grouping limit is spelled out in its message (4 with "cuatro", 1 with "un campo").
    // Varieties need two key fields, because a variety is identified together with its crop; their
    // joined text is matched against the hidden first column.
    static const std::vector<FicheroMaestro> maestros{
        {"ID_Comarcas",
         "frmComarcas",
         "Mantenimiento de Comarcas",
         "jgrComarcas",
         "[Mantenimiento de Comarcas]",
         {{"Código", "Código", 900, false, "", false, false},
          {"Nombre", "Nombre", 3600, false, "", false, false},
          {"Provincia", "Provincia", 2200, false, "", false, false},
          {"IndiceRendimiento", " Indice de Rendimiento Comarcal", 3000, true, "", false, false},
          {"IndiceBarbecho", "Indice de Barbecho simplificado", 3000, true, "", false, false}},
         "SELECT [M00COM].[FCOMCODPRV] || [M00COM].[FCOMCODCOM] AS Código, M00COM.FCOMNOMBRE AS Nombre FROM M00COM",
         {"Código"},
         true,
         L::Comarcas,
         4,
         "Sólo se permite agrupar por cuatro campos diferentes"},
        {"ID_Municipios",
         "frmMunicipios",
         "Mantenimiento de Municipios",
         "jgrMunicipios",
         "[Mantenimiento de municipios]",
         {{"Código INE", "C. INE", 800, false, "", false, false},
          {"Nombre", "Nombre", 3000, false, "", false, false},
          {"Código Catastral", "C. Catastral", 1000, false, "", false, false},
          {"Comarca", "Comarca", 2400, false, "", false, false},
          {"Provincia", "Provincia", 1500, false, "", false, false},
          {"Código postal", "C. Postal", 900, false, "", false, false},
          {"Zona Desfavorecida", "Desfav", 700, false, "", true, false},
          {"Tipo zona IC", "Tipo zona IC", 2600, false, "", false, false},
          {"FMUNPLUVIO", "Pluviom.", 900, true, "0.0", false, false},
          {"FMUNCARGAN", "Carg.gan", 900, true, "0.0", false, false},
          {"FCOMIRC", "Indice de Rendimiento Comarcal", 2600, true, "", false, false},
          {"FCOMIBS", "Indice de Barbecho Simplificado", 2600, true, "", false, false}},
         "SELECT [M00MUN].[FMUNCODPRV] || [M00MUN].[FMUNCODMUN] AS [Código INE], M00MUN.FMUNNOMBRE AS Nombre, "
         "M00MUN.FMUNCATAST AS [Código Catastral] FROM M00MUN",
         {"Código INE"},
         true,
         L::Municipios,
         4,
         "Sólo se permite agrupar por cuatro campos diferentes"},
        {"ID_Cultivos",
         "frmProductos",
         "Mantenimiento de Cultivos",
         "jgrProductos",
         "[Mantenimiento de Productos]",
         {{"Código", "Código", 900, false, "", false, false},
          {"Nombre", "Nombre", 4000, false, "", false, false},
          {"Grupo de cultivos", "Grupo de Cultivos", 3600, false, "", false, false}},
         "SELECT M00PRD.FPRDCODIGO AS Código, M00PRD.FPRDNOMBRE AS Nombre FROM M00PRD",
         {"Código"},
         false,
         L::Productos,
         4,
         "Sólo se permite agrupar por cuatro campos diferentes"},
        {"ID_Variedades",
         "frmVariedades",
         "Mantenimiento de Variedades de Cultivo",
         "jgrVariedades",
         "[Mantenimiento de Variedades]",
         {{"PrdVar", "Cultivo+Variedad", 1000, false, "", false, true},
          {"Código", "Código", 900, false, "", false, false},
          {"Nombre", "Nombre", 3600, false, "", false, false},
          {"Producto", "Producto", 3200, false, "", false, false},
          {"Grupo de Cultivos", "Grupo de Cultivos", 3200, false, "", false, false}},
         "SELECT M00VAR.FVARCODPRD AS [Código cultivo], M00VAR.FVARCODIGO AS [Código variedad], "
         "M00VAR.FVARNOMBRE AS Nombre FROM M00VAR",
         {"Código cultivo", "Código variedad"},
         true,
         L::Variedades,
         4,
         "Sólo se permite agrupar por cuatro campos diferentes"},
        {"ID_Razas",
         "frmRazas",
         "Mantenimiento de Razas",
         "jgrRazas",
         "[Mantenimiento de Razas]",
         {{"FRAZCODRAZ", "Código", 900, false, "", false, false},
          {"Raza", "Raza", 4000, false, "", false, false},
          {"Especie", "Especie", 2600, false, "", false, false}},
         "SELECT M00RAZ.FRAZCODRAZ AS Código, M00RAZ.FRAZNOMRAZ AS Raza, M00SPC.FSPCNOMESP AS Especie "
         "FROM M00RAZ INNER JOIN M00SPC ON M00RAZ.FRAZCODESP = M00SPC.FSPCCODESP",
         {"Código"},
         false,
         L::Razas,
         1,
         "Sólo se permite agrupar por un campo"},
        {"ID_Bancos",
         "frmBancos",
         "Mantenimiento de Bancos",
         "jgrBancos",
         "[Mantenimiento de bancos]",
         {{"Código", "Código", 900, false, "", false, false}, {"Nombre", "Nombre", 6000, false, "", false, false}},
         "SELECT M00BAN.FBANCODIGO AS Código, M00BAN.FBANNOMBRE AS Nombre FROM M00BAN",
         {"Código"},
         false,
         L::Bancos,
         4,
         "Sólo se permite agrupar por cuatro campos diferentes"},
    };
    return maestros;
}

// The match is exact and case-sensitive. A null answer is normal for a command that opens no
// browser here, so callers must test it before use.
const FicheroMaestro* FicheroMaestroDe(const QString& comando)
{
    for (const FicheroMaestro& m : FicherosMaestros())
        if (comando == QLatin1String(m.comando)) return &m;
    return nullptr;
}

QString ClaveBusqueda(const FicheroMaestro& maestro, const Busqueda::Resultado& resultado)
{
    QString clave;
    // The field names hold accents stored as UTF-8, and a Latin-1 reading would ask for a column
    // that does not exist. The texts are joined in the table's order with no separator: crop "012"
    // and variety "03" give "01203".
    for (const char* campo : maestro.claveBusqueda) clave += resultado.value(QString::fromUtf8(campo)).toString();
    return clave;
}

int FilaDeClave(const Funciones::RowArray& filas, const QString& clave)
{
    // An empty key means that the search chose nothing; it is answered here, so that it can't be
    // matched with a row whose first field is empty.
    if (clave.isEmpty()) return -1;
    return Funciones::BuscarEnMatrizDoble(filas, QVariant(clave));
}

// ---- Listings

namespace {

// An entry here is what makes a listing ask for a range, and also what makes CreaListado write its
// conditions line. In comarcas and municipalities the code box's tag names two key columns,
// province first, so the code only has meaning under the province of its own frame. The box
// lengths add up to the full code: 2 + 2 characters for a comarca, 2 + 3 for a municipality.
// Varieties are bounded by crop, with a null name in place of the province box.
const RangoMaestro kRangos[] = {
    {ListadoMaestro::Comarcas,
     "frmRangoComarcas",
     "Rango del Listado de Comarcas",
     "Desde",
     "Hasta",
     {{"txdComCodPrv", 2, "Provincia:|m00Prv|fPrvCodPrv|lbdPrvnombre"},
      {"txdComcodcom", 2, "Código Comarca:|m00com|fcomcodprv,fcomcodcom|lbdComnombre"}},
     {{"txhComCodPrv", 2, "Provincia:|m00Prv|fPrvCodPrv|lbhPrvnombre"},
      {"txhComCodCom", 2, "Código Comarca:|m00com|fcomcodprv,fcomcodcom|lbhcomnombre"}},
     "",
     "lookComarcas",
     "lookComarcas (Todas las provincias)",
     "La Comarca Desde debe ser menor que la Comarca Hasta",
     false},
    {ListadoMaestro::Municipios,
     "frmRangoMunicipios",
     "Rango del Listado de Municipios",
     "Desde",
     "Hasta",
     {{"txdMunCodPrv", 2, "Provincia:|m00Prv|fPrvCodPrv|lbdPrvnombre"},
      {"txdMuncodmun", 3, "Código INE Municipio:|m00mun|fmuncodprv,fmuncodmun|lbdMunnombre"}},
     {{"txhMunCodPrv", 2, "Provincia:|m00Prv|fPrvCodPrv|lbhPrvnombre"},
      {"txhMunCodMun", 3, "Código INE Municipio:|m00mun|fmuncodprv,fmuncodmun|lbhmunnombre"}},
     "",
     "lookMunicipios",
     "lookMunicipios (Todas las provincias)",
     "El Municipio Desde debe ser menor que el Municipio Hasta",
     false},
    {ListadoMaestro::Variedades,
     "frmRangoVariedades",
     "Rango del Listado de Variedades",
     " Desde ",
     " Hasta ",
     {{nullptr, 0, ""}, {"txdVarCodPrd", 3, "Código  Cultivo:|m00prd|fprdcodigo|lbdPrdNombre"}},
     {{nullptr, 0, ""}, {"txhVarCodprd", 3, "Código  Cultivo:|m00prd|fprdcodigo|lbhprdnombre"}},
     "Introduzca el código del cultivo",
     "lookProductos",
     "",
     "El Código de Cultivo Desde debe ser menor que el Cultivo Hasta",
     true},
};

}  // namespace

// Null is the ordinary answer for banks, crops and breeds, and means "print without asking", not a
// failure.
const RangoMaestro* RangoDe(ListadoMaestro listado)
{
    for (const RangoMaestro& r : kRangos)
        if (r.listado == listado) return &r;
    return nullptr;
}

QString TituloListado(ListadoMaestro listado)
{
    // There is no default case, so a compiler that checks enum switches can point out a listing
    // added without a title; the empty text below is reached only by a value outside the enum.
    switch (listado) {
    case ListadoMaestro::Comarcas: return QStringLiteral("Listado de Comarcas");
    case ListadoMaestro::Municipios: return QStringLiteral("Listado de Municipios");
    case ListadoMaestro::Variedades: return QStringLiteral("Listado de Variedades por Cultivo");
    case ListadoMaestro::Bancos: return QStringLiteral("Listado de Bancos");
    case ListadoMaestro::Productos: return QStringLiteral("Listado de Cultivos");
    case ListadoMaestro::Razas: return QStringLiteral("Listado de Razas");
    }
    return {};
}

QString CondicionesRango(const QString& nombreDesde, const QString& nombreHasta)
{
    return QStringLiteral("Desde ") + nombreDesde + QStringLiteral(" hasta ") + nombreHasta;
}

// Text order agrees with code order only when both bounds have the same width, zeros included:
// "0102" comes before "0110", but "9" comes after "10". An empty lower bound is in order with any
// upper one.
bool RangoEnOrden(const QString& desde, const QString& hasta) { return desde <= hasta; }

// The bounds are handed on unchecked, so their order has to be tested beforehand with
// RangoEnOrden. For banks, crops and breeds the bounds and the conditions are ignored.
std::unique_ptr<Report> CreaListado(ListadoMaestro listado, cClaseDatosADO& datos, const QString& desde,
                                    const QString& hasta, const QString& condiciones)
{
    std::unique_ptr<ListingReport> informe;
    switch (listado) {
    case ListadoMaestro::Comarcas: {
        // The report keeps its concrete type until its bounds are set, since the base pointer is
        // not used to reach those setters; after the move r is empty and must not be touched.
        auto r = std::make_unique<rptComarcas>(datos);
        r->LetDesde(desde);
        r->LetHasta(hasta);
        informe = std::move(r);
        break;
    }
    case ListadoMaestro::Municipios: {
        auto r = std::make_unique<rptMunicipios>(datos);
        r->LetDesde(desde);
        r->LetHasta(hasta);
        informe = std::move(r);
        break;
    }
    case ListadoMaestro::Variedades: {
        auto r = std::make_unique<rptVariedadProducto>(datos);
        // Both bounds are crop codes, not variety codes, and go straight into the report's fields.
        r->sDesde = desde;
        r->sHasta = hasta;
        informe = std::move(r);
        break;
    }
    case ListadoMaestro::Bancos: informe = std::make_unique<rptBancos>(datos); break;
    case ListadoMaestro::Productos: informe = std::make_unique<rptProductos>(datos); break;
    case ListadoMaestro::Razas: informe = std::make_unique<rptRazas>(datos); break;
    }
    // Only listings with a range get this line, and an empty text replaces whatever the label
    // held. The test also protects the pointer: a value outside the enum creates no report, but
    // has no range either, so null is returned without being dereferenced.
    if (RangoDe(listado)) informe->pageHeader[QStringLiteral("lblCondiciones")].text = condiciones;
    return informe;
}

}  // namespace Administracion
