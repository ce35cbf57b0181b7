#include "import/paginas_importacion.h"

#include "import/bloque_remesa.h"
#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "validation/controles_arables.h"
#include "validation/provincia_declaracion.h"

namespace Importar {

namespace {

const QString kCuentas = QStringLiteral("D00IMP");
const QString kMarcasDec = QStringLiteral("D00DEC");
const QString kMarcasDe1 = QStringLiteral("D00DE1");
const QString kEstadoDe2 = QStringLiteral("D00DE2");

bool marcado(const cClaseDatosADO& d, const QString& tabla, const char* campo)
{
    return Funciones::NuloACeroDoble(d.Campo(tabla, QLatin1String(campo))) != 0;
}

void pon(cClaseDatosADO& d, const char* cuenta, int paginas) { d.Campo(kCuentas, QLatin1String(cuenta), paginas); }

// A named query of the application (of the applicant alone with soloCifNif).
RowList consulta(EstadoBloque& b, const char* nombre, Error& e, bool soloCifNif = false)
{
    b.datos.ParamQuery(QStringLiteral("[CIFNIF]"), b.cifNif);
    if (!soloCifNif) b.datos.ParamQuery(QStringLiteral("[Solicitud]"), b.solicitud);
    return b.datos.EjecutaQuery(QLatin1String(nombre), e);
}

// The rows whose column holds exactly the value.
int filasCon(const RowList& f, const char* columna, const QString& valor)
{
    const int c = f.columnIndex(QLatin1String(columna));
    int n = 0;
    for (int i = 0; i < f.rowCount(); ++i) n += Funciones::NuloACadena(f.value(i, c)) == valor ? 1 : 0;
    return n;
}

// Whether the block inserted a row into the table: without one, a query over the application's rows there (joined
// to whatever) answers none.
bool escrita(const EstadoBloque& b, const char* tabla) { return b.filas.value(QLatin1String(tabla)) > 0; }

int entero(const RowList& f, int fila, const char* columna)
{
    return int(Funciones::NuloACeroDoble(f.value(fila, f.columnIndex(QLatin1String(columna)))));
}

// The forms of the parcel lines, five per page count, and the maintenance form.
Error paginasParcelas(EstadoBloque& b)
{
    Error e;
    // The lines' crops, varieties and places must be in the master tables to be counted: asked of the database.
    const RowList lineas = escrita(b, "D00PAG") ? consulta(b, "[Consulta Linea PAC]", e) : RowList();
    if (e) return e;
    struct Formulario {
        int impreso;
        const char* cuenta;
        int porPagina;
    };
    static constexpr Formulario kFormularios[] = {
        {1, "FIMPNPAC1", 11}, {3, "FIMPNCAS", 9}, {4, "FIMPNFOR2080", 10}, {5, "FIMPNFOR1257", 10}, {7, "FIMPNREM", 9}};
    int porImpreso[8] = {};
    bool cer = false;
    for (int i = 0; i < lineas.rowCount(); ++i) {
        const int impreso = entero(lineas, i, "FPAGNUMIMP");
        if (impreso >= 0 && impreso < 8) ++porImpreso[impreso];
        const QString letras = Funciones::NuloACadena(lineas.value(i, lineas.columnIndex(QLatin1String("FPAGLINAYU"))));
        if ((impreso == 4 || impreso == 5) && (letras.contains(QLatin1Char('Q')) || letras.contains(QLatin1Char('Z'))))
            cer = true;
    }
    for (const Formulario& f : kFormularios) pon(b.datos, f.cuenta, Paginas(porImpreso[f.impreso], f.porPagina));
    if (!lineas.isEmpty()) pon(b.datos, "FIMPNCER", cer ? 1 : 0);
    return {};
}

Error paginasDerechos(EstadoBloque& b)
{
    cClaseDatosADO& d = b.datos;
    if (!marcado(d, kMarcasDec, "FDECPUNICO")) return {};
    pon(d, "FIMPNDER", 1);
    Error e;
    if (!d.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {b.cifNif}, e)) return e;
    const bool parcial = marcado(d, QStringLiteral("D00SOL"), "FSOLDERPAR");
    const bool justifica = marcado(d, QStringLiteral("D00SOL"), "FSOLPARSUP");
    const RowList derechos = consulta(b, parcial ? "[Mantenimiento de Derechos 2]" : "[Derechos B3]", e, true);
    if (e) return e;
    if (!derechos.isEmpty() && (parcial || justifica)) pon(d, "FIMPNDERDE", Paginas(derechos.rowCount(), 64));
    return {};
}

// The rows of the named query over the application's rows of the table; none when the block wrote none there.
int filasConsulta(EstadoBloque& b, const char* tabla, const char* nombre, Error& e)
{
    return escrita(b, tabla) ? consulta(b, nombre, e).rowCount() : 0;
}

// The holdings are the applicant's and the species and breeds master rows (whose joins may drop or repeat a row):
// asked of the database when the block wrote lines there.
Error paginasGanaderas(EstadoBloque& b)
{
    Error e;
    const int sm1 = filasConsulta(b, "D00SM1", "[Mantenimiento de explotaciones SM1]", e);
    if (e) return e;
    const int razas = filasConsulta(b, "D00RAZ", "[Mantenimiento de Razas Primas Ganaderas]", e);
    if (e) return e;
    const int sm4 = filasConsulta(b, "D00EX4", "[Mantenimiento de explotaciones SM4]", e);
    if (e) return e;
    pon(b.datos, "FIMPNGANA", std::max({sm1, Paginas(razas, 8), Paginas(sm4, 8)}));
    return {};
}

// Each holder's pages: the largest of his parcels, breeds and species lists; else one for his hives. Without holders
// in the block there are none; with them, their lists are joined to the master tables and asked of the database.
Error paginasSubrogacion(EstadoBloque& b)
{
    if (!escrita(b, "D00TSU")) {
        pon(b.datos, "FIMPNSUB", 0);
        return {};
    }
    Error e;
    RowList listas[5];
    const char* const nombres[] = {"[Titulares para subrogacion]", "[Parcelas subrogadas]",
                                   "[Consulta Linea Razas Subrogadas]", "[Consulta Linea Especies Subrogadas]",
                                   "[Consulta Linea Colmenas Subrogadas]"};
    for (int k = 0; k < 5; ++k)
        if (listas[k] = consulta(b, nombres[k], e); e) return e;
    const RowList& titulares = listas[0];
    int total = 0;
    for (int i = 0; i < titulares.rowCount(); ++i) {
        const QString nif =
            Funciones::NuloACadena(titulares.value(i, titulares.columnIndex(QLatin1String("FTSUNIFSUB"))));
        const int paginas = std::max({Paginas(filasCon(listas[1], "FPACNIFSUB", nif), 4),
                                      Paginas(filasCon(listas[2], "FSM2NIFSUB", nif), 2),
                                      Paginas(filasCon(listas[3], "FSM4NIFSUB", nif), 4)});
        total += paginas > 0 ? paginas : (filasCon(listas[4], "FTSUNIFSUB", nif) > 0 ? 1 : 0);
    }
    pon(b.datos, "FIMPNSUB", total);
    return {};
}

// The holders' reasons are joined to their master tables: asked of the database when the block has holders.
Error paginasForestacion(EstadoBloque& b)
{
    if (!escrita(b, "D00TSF")) {
        pon(b.datos, "FIMPNSFO", 0);
        return {};
    }
    Error e;
    const RowList titulares = consulta(b, "[Consulta Linea SUB-FOR]", e);
    if (e) return e;
    const RowList parcelas = consulta(b, "[Titulares de forestacion subrrogados declarados]", e);
    if (e) return e;
    int total = 0;
    for (int i = 0; i < titulares.rowCount(); ++i)
        total += Paginas(
            filasCon(parcelas, "FTAFNIFSFO",
                     Funciones::NuloACadena(titulares.value(i, titulares.columnIndex(QLatin1String("FTSFNIFSUB"))))),
            16);
    pon(b.datos, "FIMPNSFO", total);
    return {};
}

Error paginasOrdinaria(EstadoBloque& b)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    if ((e = paginasParcelas(b)) || (e = paginasDerechos(b)) || (e = paginasGanaderas(b)) ||
        (e = paginasSubrogacion(b)) || (e = paginasForestacion(b)))
        return e;
    // The partners and the beekeepers are the block's own rows, unjoined: counted from what it read.
    pon(d, "FIMPNAUT", Paginas(b.filas.value(QStringLiteral("D00AUT")), 19));
    if (!marcado(d, kMarcasDe1, "FDE1COMREM") && b.vistoDOC)
        pon(d, "FIMPNDOC", b.apicultores.isEmpty() ? 1 : Paginas(int(b.apicultores.size()), 2));
    if (Funciones::NuloACeroDoble(d.Campo(kEstadoDe2, QStringLiteral("FDE2ESTPAC"))) ==
        int(Funciones::EstadoSolicitud::Cerrada)) {
        double total = 0;
        QString provincia;
        if ((e = CalculaSuperficieTotal(d, b.cifNif, b.solicitud, total, provincia))) return e;
        d.Campo(kCuentas, QStringLiteral("FIMPSUPSUP"), total);
        d.Campo(kCuentas, QStringLiteral("FIMPPROSUP"), provincia);
    }
    return {};
}

// The lines of one form of a modification's list, one more for each line that begins a parcel with a variety.
int lineasModificacion(const RowList& f, int impreso, const char* numImp, const char* numPa, const char* variedad)
{
    int n = 0, ultimoImpreso = 0, ultimaParcela = 0;
    for (int i = 0; i < f.rowCount(); ++i) {
        const int imp = entero(f, i, numImp);
        if (imp != impreso) continue;
        const int pa = entero(f, i, numPa);
        ++n;
        if ((imp != ultimoImpreso || pa != ultimaParcela) &&
            Funciones::NuloACadena(f.value(i, f.columnIndex(QLatin1String(variedad)))) != QLatin1String("..."))
            ++n;
        ultimoImpreso = imp;
        ultimaParcela = pa;
    }
    return n;
}

Error paginasModificacion(EstadoBloque& b)
{
    Error e;
    const RowList inicial = consulta(b, "[Consulta Linea MOD (Inicial)]", e);
    if (e) return e;
    const RowList finales = consulta(b, "[Consulta Linea MOD (Final)]", e);
    if (e) return e;
    for (const auto& [impreso, cuenta] : {std::pair{1, "FIMPNMOD1"}, {3, "FIMPNMCAS"}})
        pon(b.datos, cuenta,
            std::max(Paginas(lineasModificacion(inicial, impreso, "FHPANUMIMP", "FHPANUMPA", "FHPACODVAR"), 6),
                     Paginas(lineasModificacion(finales, impreso, "FPAGNUMIMP", "FPAGNUMPA", "FPAGCODVAR"), 6)));
    // Its general allegations and its documents print as the print preparation counts them for every allegation:
    // a page at least each, so that the office that imports it prints what the office that sent it printed.
    const int otras = consulta(b, "[Mantenimiento de Otras Alegaciones]", e).rowCount();
    if (e) return e;
    pon(b.datos, "FIMPNMGEN", Impresion::HojasALEGEN(otras));
    pon(b.datos, "FIMPNMDOC", 1);
    return {};
}

// The forms whose records the block held print at least one page, so that the application's block is written
// again with them.
void familiasDelBloque(EstadoBloque& b)
{
    struct Familia {
        const char* cuenta;
        QList<const char*> tipos;
    };
    static const QList<Familia> kFamilias = {{"FIMPNCER", {"CER", "PCE"}},
                                             {"FIMPNSFO", {"SFO", "PSF"}},
                                             {"FIMPNSUB", {"SUB", "PSU", "DSU", "ESU"}},
                                             {"FIMPNPGR", {"PGR", "DPG", "PPG", "RPG"}}};
    for (const Familia& f : kFamilias) {
        if (std::none_of(f.tipos.begin(), f.tipos.end(),
                         [&](const char* t) { return b.tipos.contains(QLatin1String(t)); }))
            continue;
        if (Funciones::NuloACeroDoble(b.datos.Campo(kCuentas, QLatin1String(f.cuenta))) < 1) pon(b.datos, f.cuenta, 1);
    }
}

}  // namespace

Error MarcasCabecera(EstadoBloque& b)
{
    Error e;
    const bool superficies = Funciones::HayDeclaracionSuperficies(b.datos, e);
    if (e) return e;
    const bool ganaderia = Funciones::HayDeclaracionGanadera(b.datos, e);
    if (e) return e;
    b.datos.Campo(kMarcasDe1, QStringLiteral("FDE1SUPERFI"), superficies);
    b.datos.Campo(kMarcasDe1, QStringLiteral("FDE1GANADE"), ganaderia);
    b.datos.Campo(kMarcasDec, QStringLiteral("FDECNINGUN"), !superficies && !ganaderia);
    return {};
}

Error CompletaSolicitud(EstadoBloque& b)
{
    cClaseDatosADO& d = b.datos;
    Error e;
    for (const char* t : {"D00DEC", "D00DE1", "D00DE2", "D00DE3"})
        if ((e = d.Actualizar(QLatin1String(t), false))) return e;
    const bool modificacion = marcado(d, kMarcasDe1, "FDE1MODIFI");
    if ((e = modificacion ? paginasModificacion(b) : paginasOrdinaria(b))) return e;
    familiasDelBloque(b);
    const int total = Funciones::TotalImpresos(d, e);
    if (e) return e;
    d.Campo(kCuentas, QStringLiteral("FIMPTOTIMP"), total);
    return d.Actualizar(kCuentas, false);
}

Error CalculaSuperficieTotal(cClaseDatosADO& datos, const QString& cifNif, int solicitud, double& total,
                             QString& provincia)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList lineas = datos.EjecutaQuery(QStringLiteral("[Resumen de superficie]"), e);
    if (e) return e;
    // One entry per province, in the order the lines first name it.
    QList<ResumenSuperficies::SuperficieLugar> provincias;
    const int cPrv = lineas.columnIndex(QLatin1String("FPACCODPRV"));
    const int cSup = lineas.columnIndex(QLatin1String("FPACSUPSEM"));
    for (int i = 0; i < lineas.rowCount(); ++i) {
        const QString codigo = Funciones::NuloACadena(lineas.value(i, cPrv));
        auto it = std::find_if(provincias.begin(), provincias.end(), [&](const auto& p) { return p.codigo == codigo; });
        if (it == provincias.end()) it = provincias.insert(provincias.end(), {codigo, 0, 0});
        it->sembrada = Funciones::Redondea(it->sembrada + Funciones::NuloACeroDoble(lineas.value(i, cSup)), 2);
    }
    const QString comunidad = ResumenSuperficies::calculaComunidad(datos, provincias, e);
    if (e) return e;
    ResumenSuperficies::LugarDeclaracion lugar;
    if ((e = ResumenSuperficies::ProvinciaDeLaComunidad(datos, provincias, comunidad, lugar))) return e;
    total = lugar.superficie;
    provincia = lugar.provincia;
    return {};
}

}  // namespace Importar
