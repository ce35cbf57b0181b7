#include "applications/lista_solicitudes.h"

#include <cmath>

#include "applicants/estado_edicion.h"
#include "applications/entradas_solicitudes.h"
#include "shell/db/solicitud_cerrada.h"
#include "declaration/entradas_declaracion.h"
#include "livestock/entradas_ganaderia.h"
#include "printing/entradas_impresion.h"
#include "schemes/entradas_complementarias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/printer_choice.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/session/entry_points.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/impresion_predireccionada.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Solicitudes {

namespace {

// The application columns of the list for one application, as the list query computes them.
const QString kColumnasSolicitud = QStringLiteral(
    "SELECT D00DEC.FDECCODSOL, D00DE1.FDE1SUPERFI, D00DE1.FDE1GANADE, D00DE1.FDE1CONIC, D00DEC.FDECSOLPAC, "
    "D00DEC.FDECSOLAMB, D00DEC.FDECFOR1 Or D00DEC.FDECFOR2 Or D00DEC.FDECFOR3, D00DE1.FDE1SOLOCAL, D00DE1.FDE1MODIFI, "
    "D00DE1.FDE1COMREM, D00DE2.FDE2FECMOD, CASE D00DE2.FDE2ESTPAC WHEN 0 THEN 'ABIERTA' WHEN 1 THEN 'LISTA PARA "
    "IMPRIMIR' WHEN 2 THEN 'CERRADA' WHEN 3 THEN 'REMESADA' WHEN 4 THEN 'REMESADA TELEMATICAMENTE' ELSE '' END, "
    "D00DE2.FDE2REMPAC, D00DE3.FDE3OBSERV, D00DEC.FDECSOLGRB FROM D00DEC LEFT JOIN D00DE1 ON (D00DEC.FDECCIFNIF = "
    "D00DE1.FDE1CIFNIF AND D00DEC.FDECCODSOL = D00DE1.FDE1CODSOL) LEFT JOIN D00DE2 ON (D00DEC.FDECCIFNIF = "
    "D00DE2.FDE2CIFNIF AND D00DEC.FDECCODSOL = D00DE2.FDE2CODSOL) LEFT JOIN D00DE3 ON (D00DEC.FDECCIFNIF = "
    "D00DE3.FDE3CIFNIF AND D00DEC.FDECCODSOL = D00DE3.FDE3CODSOL) WHERE D00DEC.FDECCIFNIF=? AND D00DEC.FDECCODSOL=?");

// The D00DEC and D00DE1 flags the row change reads.
constexpr const char* kMarcasFila[] = {
    "FDECSOLAMB", "FDECPAGAZU", "FDECREMAZU", "FDECCALTAB", "FDECCALLEG", "FDECFRUCAS", "FDECSECCAS", "FDECSOLIC",
    "FDECSOLIC2", "FDECSUBROG", "FDECSUBFOR", "FDECAPI",    "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3",
    "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12", "FDECSOLS13", "FDECSOLS14",
    "FDECSOLP14", "FDECSOLS16", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",
};
constexpr const char* kSubmedidasCuaderno[] = {"FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4",
                                               "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12",
                                               "FDECSOLS13", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16"};

// The list shows the day of the last change, as a date.
QVariant fechaLista(const QVariant& v)
{
    if (v.isNull()) return v;
    const QDate d = SpanishText::toDate(v);
    return d.isValid() ? QVariant(d) : v;
}

}  // namespace

const QList<ColumnaLista>& ColumnasLista()
{
    static const QList<ColumnaLista> l = {
        {"CIF/NIF", "CIF/NIF", false},
        {"Solicitante", "Nombre", false},
        {"Nombre", "Nombre", false},
        {"SOLICITUD", "Solicitud", false},
        {"SUPERFICIE", "Superficie", true},
        {"GANADERIA", "Ganadería", true},
        {"IC", "IC", true},
        {"PAC", "PAC", true},
        {"AMB", "AMB", true},
        {"FOR", "Forestación", true},
        {"CALIDAD", "CAL", true},
        {"MODIFICACION", "MOD", true},
        {"REM", "Comp. Rem.", true},
        {"FECMOD", "Última modif.", false},
        {"Estado PAC", "Estado", false},
        {"REMESA PAC", "Remesa", false},
        {"Observaciones", "Observaciones", false},
        {"Terminada", "Terminada", true},
    };
    return l;
}

QString UsuarioLista(const QString& tipoUsuario, const QString& codigoUsuario)
{
    return tipoUsuario == QLatin1String("S") ? QStringLiteral("%") : codigoUsuario;
}

Error CargaListaSolicitudes(cClaseDatosADO& datos, const QString& usuario, Funciones::RowArray& filas, int& numFilas)
{
    datos.ParamQuery(QStringLiteral("[Usu]"), usuario);
    QString nombre = QStringLiteral("Mantenimiento de Solicitudes");
    Funciones::RowArray a;
    if (Error e = Funciones::CargaDatosArray(datos, nombre, a)) return e;
    numFilas = a.isEmpty() ? 0 : static_cast<int>(a.first().size());
    if (a.size() > kColFecMod)
        for (QVariant& v : a[kColFecMod]) v = fechaLista(v);
    filas = std::move(a);
    return {};
}

QVariantList ColumnasSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList r = datos.LeerLista(kColumnasSolicitud, {cifNif, solicitud}, error);
    if (error || r.isEmpty()) return {};
    QVariantList l = r.rows().first();
    l[kColFecMod - kColSolicitud] = fechaLista(l.at(kColFecMod - kColSolicitud));
    return l;
}

QVariantList ColumnasVacias()
{
    QVariantList l;
    for (int c = kColSolicitud; c < kNumColumnasLista; ++c) {
        const bool casilla = ColumnasLista().at(c).casilla;
        l << (casilla ? QVariant(false) : QVariant());
    }
    return l;
}

int NumeroSolicitudes(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList r = datos.EjecutaQuery(QStringLiteral("[Número de solicitudes de solicitante]"), error);
    return error || r.isEmpty() ? 0 : r.value(0, 0).toInt();
}

QString NombreVisible(cClaseDatosADO& datos, const QString& cifNif)
{
    Error e;
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2 FROM D00SOL WHERE FSOLCIFNIF=?"), {cifNif}, e);
    if (e || r.isEmpty()) return {};
    return Solicitantes::NombreSolicitante(r.value(0, 0), r.value(0, 1), r.value(0, 2));
}

QString TextoGrupo(const QString& nombre)
{
    const qsizetype blancos = nombre.indexOf(QLatin1String("    "));
    QString parte = blancos < 0 ? nombre : blancos >= 69 ? nombre.left(68) : nombre.left(blancos);
    parte = parte.left(70).leftJustified(72, QLatin1Char(' '));
    return parte + QStringLiteral("CIF/NIF: ") + nombre.right(9);
}

QString OrigenBusquedaSolicitudes()
{
    return QStringLiteral("SELECT [FSOLAPELL1] || ' ' || [FSOLAPELL2] || ' ' || [FSOLNOMBRE] AS Solicitante, "
                          "D00SOL.FSOLCIFNIF AS [CIF/NIF] FROM D00SOL");
}

QString TextoSolicitudes(int filas)
{
    return SpanishText::count(filas, QStringLiteral("solicitud"), QStringLiteral("Solicitudes")) + QLatin1Char(' ');
}

Error LeeFilaSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    Error e;
    const QVariantList k{cifNif, solicitud};
    fila.marcas.clear();
    if (datos.LeerFila(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF=? AND FDECCODSOL=?"), k, e))
        for (const char* m : kMarcasFila)
            fila.marcas.insert(QLatin1String(m), datos.Campo(QStringLiteral("D00DEC"), QLatin1String(m)).toBool());
    if (e) return e;
    if (datos.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF=? AND FDE1CODSOL=?"), k, e))
        for (const char* m : {"FDE1MODIFI", "FDE1COMREM"})
            fila.marcas.insert(QLatin1String(m), datos.Campo(QStringLiteral("D00DE1"), QLatin1String(m)).toBool());
    if (e) return e;
    fila.tabaco = fila.cascara = fila.azucar = false;
    if (!fila.marca("FDECSOLAMB")) return {};
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT DISTINCT FPAGCODPRD FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=? AND FPAGCODPRD IN "
                       "('083','104','112','125','135','134','082','126')"),
        k, e);
    if (e) return e;
    for (const QVariantList& f : r.rows()) {
        const QString p = f.value(0).toString();
        if (p == QLatin1String("083"))
            fila.tabaco = true;
        else if (p == QLatin1String("082") || p == QLatin1String("126"))
            fila.azucar = true;
        else
            fila.cascara = true;
    }
    return {};
}

ToolStates HerramientasSolicitud(const FilaSolicitud& f, bool& paginasAgro)
{
    const bool M = f.marca("FDE1MODIFI");
    const bool amb = f.marca("FDECSOLAMB");
    auto alguna = [&](std::initializer_list<const char*> l) {
        for (const char* m : l)
            if (f.marca(m)) return true;
        return false;
    };
    bool cuaderno = false;
    for (const char* m : kSubmedidasCuaderno) cuaderno = cuaderno || f.marca(m);
    paginasAgro = !M && amb;
    const bool aut =
        f.empresa && (cuaderno || alguna({"FDECFOR1", "FDECFOR2", "FDECFOR3", "FDECSUBFOR", "FDECSUBROG"}));
    return {
        {QStringLiteral("ID_Azucar"), (!M && f.marca("FDECPAGAZU")) || (amb && f.azucar)},
        {QStringLiteral("ID_ComplementariaRemolacha"), !M && f.marca("FDE1COMREM") && f.marca("FDECREMAZU")},
        {QStringLiteral("ID_Tabaco"), (!M && f.marca("FDECCALTAB")) || (amb && f.tabaco)},
        {QStringLiteral("ID_AlegaDoc"), M},
        {QStringLiteral("ID_Legumbres"), !M && f.marca("FDECCALLEG")},
        {QStringLiteral("ID_Cascara"), f.marca("FDECFRUCAS") || f.marca("FDECSECCAS") || (amb && f.cascara)},
        {QStringLiteral("ID_CuadernoExplotacion"), cuaderno},
        {QStringLiteral("ID_ICR"), !M && (f.marca("FDECSOLIC") || f.marca("FDECSOLIC2"))},
        {QStringLiteral("ID_DatosSubrogacion"), !M && f.marca("FDECSUBROG")},
        {QStringLiteral("ID_DatosSubrogacionForestacion"), !M && f.marca("FDECSUBFOR")},
        {QStringLiteral("ID_API"), !M && f.marca("FDECAPI")},
        {QStringLiteral("ID_Autorizacion"), aut},
        {QStringLiteral("ID_ImpDeclaracionGrafica"), true},
    };
}

ToolStates HerramientasSinSolicitud()
{
    ToolStates l;
    for (const char* id :
         {"ID_Borrar", "ID_ConsultaErrLCPAC", "ID_PrepImprimir", "ID_ImpDeclaracionGrafica", "ID_Tabaco", "ID_Azucar",
          "ID_ComplementariaRemolacha", "ID_AlegaDoc", "ID_Legumbres", "ID_Cascara", "ID_ICR", "ID_DatosSubrogacion",
          "ID_DatosSubrogacionForestacion", "ID_API", "ID_CuadernoExplotacion"})
        l.append({QLatin1String(id), false});
    return l;
}

ToolStates HabilitaImpresion(const QString& estado)
{
    const bool abierta = estado == QLatin1String("ABIERTA");
    const bool preparar = abierta;
    const bool consulta = !estado.isEmpty() && !abierta;
    return {{QStringLiteral("ID_PrepImprimir"), preparar},
            {QStringLiteral("ID_ImpDeclaracionGrafica"), preparar},
            {QStringLiteral("ID_ConsultaErrLCPAC"), consulta}};
}

Botones HabilitaBotones(bool filaSolicitud, bool superficie, bool amb, bool forestacion, bool ganaderia,
                        bool modificacion, bool letModifi)
{
    if (!filaSolicitud) return {};
    Botones b;
    b.superficies = superficie || amb || forestacion;
    b.ganaderas = !letModifi && (ganaderia || amb) && !modificacion;
    return b;
}

bool HabilitaPestanas(int numSolicitudes, bool filaSolicitud, const QVariant& solicitud)
{
    return numSolicitudes > 0 && filaSolicitud && !solicitud.isNull() && !solicitud.toString().isEmpty();
}

bool PuedeControlAdmIC(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const Funciones::Cierre c = Funciones::EstaCerrada(datos, cifNif, solicitud);
    if (c.error) {
        error = c.error;
        return false;
    }
    if (!c.cerrada) return false;
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00ICR WHERE FICRCIFNIF=? AND FICRCODSOL=? LIMIT 1"), {cifNif, solicitud}, error);
    return !error && !r.isEmpty();
}

bool TieneRemesadas(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList r = datos.EjecutaQuery(QStringLiteral("[Solicitudes remesadas PAC]"), error);
    return !error && !r.isEmpty();
}

const QList<Despacho>& Despachos()
{
    using D = Despacho;
    static const QList<Despacho> l = {
        {QStringLiteral("ID_Tabaco"), Complementarias::kFrmTabaco},
        {QStringLiteral("ID_Azucar"), Complementarias::kFrmAzucar},
        {QStringLiteral("ID_ComplementariaRemolacha"), Complementarias::kFrmRemolachaAzucarera},
        {QStringLiteral("ID_Legumbres"), Complementarias::kFrmLegumbres},
        {QStringLiteral("ID_Cascara"), Complementarias::kFrmOPCascara},
        {QStringLiteral("ID_ICR"), Complementarias::kFrmICR},
        {QStringLiteral("ID_DatosSubrogacion"), Complementarias::kFrmSubrogacion},
        {QStringLiteral("ID_DatosSubrogacionForestacion"), Complementarias::kFrmSubrogacionForestacion},
        {QStringLiteral("ID_API"), Complementarias::kFrmDatosAPI},
        {QStringLiteral("ID_AlegaDoc"), Complementarias::kFrmAlegaDatos},
        {QStringLiteral("ID_Anexos"), Complementarias::kFrmAnexos, true, false, false, D::kColumnaSolicitante},
        {QStringLiteral("ID_Autorizacion"), Complementarias::kFrmAut, false, true, true, D::kColumnaNombre},
        {QStringLiteral("ID_ConsultaErrLCPAC"), kFrmListadoComprobacionPAC, false, false, true, D::kNombreVisible},
        {QStringLiteral("ID_SolicitudesporestadoPAC"), kFrmEstSolPAC, false, false, false},
        {QStringLiteral("ID_Ganaderia"), Ganaderia::kFrmPrimasGanaderas, true, true, true, D::kNombreVisible},
    };
    return l;
}

const Despacho* BuscaDespacho(const QString& herramienta)
{
    for (const Despacho& d : Despachos())
        if (d.herramienta == herramienta) return &d;
    return nullptr;
}

QList<PaginaCuaderno> PaginasCuaderno(int p)
{
    // LetiPag of each page report in print order: a base, P added from the fourth on; the bar steps after these.
    static const int kBase[] = {1, 2, 2, 2, 5, 11, 12, 13, 14, 15, 16, 17};
    static const bool kAvanza[] = {true, true, true, true, true, false, false, false, true, false, false, false};
    const QStringList& informes = Impresion::CuadernoExplotacion();
    const QString prefijo = QStringLiteral("rptAyuFeader");
    QList<PaginaCuaderno> l;
    for (int i = 0; i < informes.size() && i < 12; ++i) {
        const QString n = informes.at(i).mid(prefijo.size());
        const QString rotulo = n.size() == 2 ? QStringLiteral("5") : n;
        l.append({informes.at(i), kBase[i] + (i >= 3 ? p : 0), kAvanza[i],
                  QStringLiteral("(Cuaderno Explotacion ") + n + QLatin1Char(')'),
                  QStringLiteral("   Imprimiendo Cuaderno de explotación ") + rotulo + QStringLiteral("...")});
    }
    return l;
}

int HojasParcelasCuaderno(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    // The lines of the parcels page, from the query that page prints, so that the pages after it are numbered
    // right when a parcel has several enclosures.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList lineas = datos.EjecutaQuery(QStringLiteral("[SOLA con Recintos]"), error);
    return Impresion::HojasCuadernoParcelas(error ? 0 : lineas.rowCount());
}

bool CuadernoExplotacion(EntryCall& llamada, const DestinoCuaderno& destino, const QString& cifNif,
                         const QString& nombre, int solicitud, bool soltarBloqueo, ProgressSink* progreso)
{
    cClaseDatosADO& datos = llamada.datos;
    Prompter& prompter = llamada.prompter;
    PrinterChoice& impresora = destino.impresora;
    const auto reporta = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmSolicitudes"), QStringLiteral("toolclick")));
    };

    // The printer before anything else: a cancelled dialog leaves the applicant as he was.
    if (destino.predireccionada && destino.instaladas) {
        Error e;
        QString sucursal;
        if (datos.LeerFila(QStringLiteral("D00BSO"), QStringLiteral("FBSOCIFNIF = ?"), {cifNif}, e))
            sucursal = datos.Campo(QStringLiteral("D00BSO"), QStringLiteral("FBSOCODSUC")).toString();
        if (e) {
            reporta(e);
            return false;
        }
        impresora.use(Funciones::ImpresoraSucursal(sucursal, destino.carpetaBD, *destino.instaladas), 1);
    } else if (!impresora.choose(1, QStringLiteral("Cuaderno de explotación ") + cifNif)) {
        return false;
    }
    if (progreso) {
        progreso->setRange(0, 6);
        progreso->setValue(0);
        progreso->setText(cifNif + QLatin1Char(' ') + nombre + QStringLiteral("   Imprimiendo ..."));
    }
    BloqueoSolicitante bloqueo(
        datos, prompter, cifNif,
        {QStringLiteral("El solicitante ") + cifNif + QStringLiteral(" '") + nombre +
         QStringLiteral("' está actualmente bloqueado por otro usuario.\r¿Desea intentarlo de nuevo?")});
    if (!bloqueo.tomado()) {
        if (bloqueo.fallo()) reporta(bloqueo.fallo());
        return false;
    }
    if (!soltarBloqueo) bloqueo.conserva();  // the caller's own lock

    bool completo = false;
    Error e;
    const int p = HojasParcelasCuaderno(datos, cifNif, solicitud, e);
    if (e) {
        reporta(e);
    } else {
        completo = true;
        int paso = 0;
        for (const PaginaCuaderno& pag : PaginasCuaderno(p)) {
            if (progreso) progreso->setText(pag.rotulo);
            llamada.propiedades = {{QStringLiteral("LetiPag"), pag.pagina},
                                   {QStringLiteral("LetiPagTot"), 17 + p},
                                   {QStringLiteral("LetCifNif"), cifNif},
                                   {QStringLiteral("LetNombreSolicitante"), nombre},
                                   {QStringLiteral("LetSolicitud"), QString::number(solicitud)}};
            bool impreso = false;
            llamada.entregaInforme = [&](Report& informe) {
                impreso = impresora.printRetrying(informe, PrintJob{pag.documento}, prompter);
            };
            const bool llamado = EntryPoints::call(pag.informe, llamada);
            llamada.entregaInforme = nullptr;
            if (!llamado || !impreso) {
                completo = false;
                break;
            }
            if (pag.avanza && progreso) progreso->setValue(++paso);
        }
    }
    // The run's file, when it printed to one, is closed whatever happened.
    if (Error fin = impresora.end()) {
        reporta(fin);
        completo = false;
    }
    return completo;
}

}  // namespace Solicitudes
