/*
 * Holds the database rules of the livestock forms: reading the aid flags, deriving the tabs from
 * them, numbering lines, creating the dependent forms and deleting a whole form.
 * LeeMarcasGanaderas supplies the flags that Pestanas and CreaImpresosPGR work from. Column names
 * are derived from the table name, so the same helpers serve all the per-application tables used
 * here. The functions that write do so in one transaction and hand a failure back as an Error.
 */
#include "livestock/formularios_ganaderos.h"

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/text/funciones_valores.h"

namespace Ganaderia {

namespace {

// F + the table's three-letter code + the suffix: FSM1CIFNIF.
QString columnaDe(const QString& tabla, const char* sufijo)
{
    // mid(3, 3) skips the first three characters: D00SM1 gives SM1, and with NUMORD the column
    // FSM1NUMORD.
    return QLatin1Char('F') + tabla.mid(3, 3) + QLatin1String(sufijo);
}

bool marca(const cClaseDatosADO& datos, const QString& tabla, const char* campo)
{
    return Funciones::NuloACeroDoble(datos.Campo(tabla, QLatin1String(campo))) != 0;
}

NumeroLinea siguienteLinea(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud)
{
    NumeroLinea n;
    const RowList fila =
        datos.LeerLista(QStringLiteral("SELECT max(") + columnaDe(tabla, "NUMORD") + QStringLiteral(") FROM ") + tabla +
                            QStringLiteral(" WHERE ") + CondicionSolicitud(tabla),
                        {cifNif, solicitud}, n.error);
    if (!n.error && !fila.isEmpty() && !fila.value(0, 0).isNull()) n.numero = fila.value(0, 0).toInt() + 1;
    return n;
}

// Inserts the buffer of a new row of the application unless it has one already.
template <typename Rellena>
Error creaSiFalta(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud, Rellena rellena)
{
    Error e;
    // An existing row ends the work with e empty, which counts as success and leaves the saved
    // values of that form untouched.
    if (datos.LeerFila(tabla, CondicionSolicitud(tabla), {cifNif, solicitud}, e) || e) return e;
    if (Error f = datos.InicializaTabla(tabla)) return f;
    datos.Campo(tabla, columnaDe(tabla, "CIFNIF"), cifNif);
    datos.Campo(tabla, columnaDe(tabla, "CODSOL"), solicitud);
    // rellena receives a setter bound to this table, so each caller only lists its form's own
    // fields; the two key columns are already set.
    const auto campo = [&](const char* nombre, const QVariant& valor) {
        datos.Campo(tabla, QLatin1String(nombre), valor);
    };
    rellena(campo);
    return datos.Nuevo(tabla, false);
}

// The table whose first row of the application stands for the form of a tab; empty for the tabs without a delete.
QString tablaDeImpreso(Pestana p)
{
    switch (p) {
    case kPGR: return QStringLiteral("D00PGR");
    case kVN: return QStringLiteral("D00VN0");
    case kSM1: return QStringLiteral("D00SM1");
    case kSubrogSM2: return QStringLiteral("D00SM2");
    case kSubrogSM4: return QStringLiteral("D00SM4");
    case kOVICAP: return QStringLiteral("D00OVC");
    case kLAC: return QStringLiteral("D00LAC");
    // kRazas and kSM4 end here, and BorraImpreso takes the empty name as a refusal.
    default: return {};
    }
}

}  // namespace

QString CondicionSolicitud(const QString& tabla)
{
    // The values have to be bound in this order, CIF/NIF and then number; callers that append a
    // condition, such as a line number, bind its value after them.
    return columnaDe(tabla, "CIFNIF") + QStringLiteral(" = ? AND ") + columnaDe(tabla, "CODSOL") +
           QStringLiteral(" = ?");
}

LecturaMarcas LeeMarcasGanaderas(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    LecturaMarcas r;
    MarcasGanaderas& m = r.marcas;
    const QString dec = QStringLiteral("D00DEC");
    const QString de1 = QStringLiteral("D00DE1");
    if (datos.LeerFila(dec, CondicionSolicitud(dec), {cifNif, solicitud}, r.error)) {
        m.privno = marca(datos, dec, "FDECPRIVNO");
        m.solic = marca(datos, dec, "FDECSOLIC");
        m.pagexp = marca(datos, dec, "FDECPAGEXP");
        m.pagcar = marca(datos, dec, "FDECPAGCAR");
        m.ovpcal = marca(datos, dec, "FDECOVPCAL");
        m.ovpvul = marca(datos, dec, "FDECOVPVUL");
        m.capvul = marca(datos, dec, "FDECCAPVUL");
        m.lacvul = marca(datos, dec, "FDECLACVUL");
        m.laccal = marca(datos, dec, "FDECLACCAL");
        m.punico = marca(datos, dec, "FDECPUNICO");
        m.sols1a = marca(datos, dec, "FDECSOLS1A");
        m.sols1b = marca(datos, dec, "FDECSOLS1B");
        m.solsm2 = marca(datos, dec, "FDECSOLSM2");
        m.solsm4 = marca(datos, dec, "FDECSOLSM4");
        m.subrog = marca(datos, dec, "FDECSUBROG");
    }
    // Only a failed read stops here. A missing D00DEC row sets no error, and D00DE1 is still read
    // for soloCal.
    if (r.error) return r;
    if (datos.LeerFila(de1, CondicionSolicitud(de1), {cifNif, solicitud}, r.error))
        m.soloCal = marca(datos, de1, "FDE1SOLOCAL");
    return r;
}

bool HayPrimasGanaderas(const MarcasGanaderas& m)
{
    // The sub-measure flags and subrog are left out, so an application that asks for nothing but
    // sub-measures keeps its PGR tab disabled.
    return m.privno || m.solic || m.pagexp || m.pagcar || m.ovpcal || m.ovpvul || m.capvul || m.lacvul || m.laccal ||
           m.punico;
}

std::array<EstadoPestana, kNumPestanas> Pestanas(const MarcasGanaderas& m, bool existePGR)
{
    const bool primas = HayPrimasGanaderas(m);
    // The entries are indexed by Pestana, so their order must follow the enumeration. VN, OVICAP
    // and LAC also wait for the D00PGR row, because the first save of that form is what creates
    // their rows.
    std::array<EstadoPestana, kNumPestanas> p{{
        {QStringLiteral("PGR"), true, primas},
        {QStringLiteral("VN"), true, existePGR && primas},
        {QStringLiteral("Submedida &1 (Apicultura)"), true, m.sols1a || m.sols1b},
        {QStringLiteral("Submedida 2 (Ra&zas)"), true, m.solsm2},
        {QStringLiteral("Submedida 4 (Ganadería &Eco.) "), true, m.solsm4},
        {QStringLiteral("Subrog. SM&2"), true, m.subrog && m.solsm2},
        {QStringLiteral("Subrog. SM&4"), true, m.subrog && m.solsm4},
        {QStringLiteral("OV&ICAP"), true, existePGR && (m.ovpcal || m.ovpvul || m.capvul)},
        {QStringLiteral("LAC"), true, existePGR && (m.laccal || m.lacvul)},
    }};
    // Only visibility changes here and habilitada keeps its value; PGR, OVICAP and LAC stay
    // visible.
    if (m.soloCal)
        for (int t = kVN; t <= kSubrogSM4; ++t) p[t].visible = false;
    return p;
}

// The number is read, not reserved: two calls with no insert between them return the same one.
// Code that inserts has to take it in the same transaction, as GuardaLinea does.
NumeroLinea NumeroRazaSM1(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return siguienteLinea(datos, QStringLiteral("D00SM1"), cifNif, solicitud);
}
NumeroLinea NumeroRazaExpSM4(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return siguienteLinea(datos, QStringLiteral("D00EX4"), cifNif, solicitud);
}
NumeroLinea NumeroRaza(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return siguienteLinea(datos, QStringLiteral("D00RAZ"), cifNif, solicitud);
}
NumeroLinea NumeroRazaSM2(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return siguienteLinea(datos, QStringLiteral("D00SM2"), cifNif, solicitud);
}
NumeroLinea NumeroRazaSM4(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return siguienteLinea(datos, QStringLiteral("D00SM4"), cifNif, solicitud);
}
NumeroLinea NumeroLineaPGR(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return siguienteLinea(datos, QStringLiteral("D00DPG"), cifNif, solicitud);
}

Error CreaImpresosPGR(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const MarcasGanaderas& m)
{
    return datos.EnTransaccion([&]() -> Error {
        // Three groups of flags decide independently, so one application can get none, one, two or
        // all three rows. An error leaves the lambda at once, and the rows created before it are
        // undone.
        if (m.ovpcal || m.ovpvul || m.capvul)
            if (Error e = creaSiFalta(datos, QStringLiteral("D00OVC"), cifNif, solicitud, [&](auto campo) {
                    for (const char* f : {"FOVCCERLEC", "FOVCLIBACT", "FOVCLIBREG"}) campo(f, 0);
                    for (const char* f : {"FOVCRAZAGR", "FOVCCIFAGR", "FOVCDIRAGR", "FOVCTELAGR", "FOVCCPOAGR"})
                        campo(f, QString());
                    campo("FOVCMAXCAL", int(m.ovpcal));
                    campo("FOVCMAXDES", int(m.ovpvul));
                    campo("FOVCCAPMAX", int(m.capvul));
                }))
                return e;
        if (m.lacvul || m.laccal)
            if (Error e = creaSiFalta(datos, QStringLiteral("D00LAC"), cifNif, solicitud, [&](auto campo) {
                    campo("FLACMAXDES", int(m.lacvul));
                    campo("FLACMAXCAL", int(m.laccal));
                    campo("FLACCEROFI", 0);
                }))
                return e;
        // solic, pagcar and punico also count as livestock premiums in HayPrimasGanaderas, but no
        // row is created for them.
        if (m.privno || m.pagexp)
            if (Error e = creaSiFalta(datos, QStringLiteral("D00VN0"), cifNif, solicitud, [&](auto campo) {
                    for (const char* f : {"FVN0VENLEC", "FVN0NOUSAD", "FVN0DOCNOU", "FVN0VENDIR", "FVN0VENCOM",
                                          "FVN0NUMMAX", "FVN0NUMVLE", "FVN0VULMAX"})
                        campo(f, 0);
                }))
                return e;
        return {};
    });
}

ResultadoBorrado BorraImpreso(cClaseDatosADO& datos, Prompter& prompter, Pestana pestana, const QString& cifNif,
                              int solicitud, const QDate& hoy)
{
    ResultadoBorrado r;
    const QString tabla = tablaDeImpreso(pestana);
    if (tabla.isEmpty() || !Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return r;
    const QVariantList clave{cifNif, solicitud};
    // This read also loads the row that Borrar removes below. A failed read leaves the state at
    // Rechazado, and only the error tells it from a refusal.
    if (!datos.LeerFila(tabla, CondicionSolicitud(tabla), clave, r.error)) {
        if (!r.error) r.estado = BorradoImpreso::YaBorrado;
        return r;
    }
    r.error = datos.EnTransaccion([&]() -> Error {
        if (Error e = datos.Borrar(tabla, false)) return e;
        // The premium form takes the other forms with it; a line form the rest of its lines.
        Error e = pestana == kPGR ? Funciones::BorrarEnCascada(datos, tabla, clave)
                                  : Funciones::BorrarDeTabla(datos, tabla, CondicionSolicitud(tabla), clave);
        if (e) return e;
        // Being part of the transaction, a failure to set the application's state and date also
        // brings the deleted form back.
        return Funciones::SellaCambio(datos, cifNif, solicitud, hoy);
    });
    if (!r.error) r.estado = BorradoImpreso::Borrado;
    return r;
}

}  // namespace Ganaderia
