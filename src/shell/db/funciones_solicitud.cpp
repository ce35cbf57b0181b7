/*
 * Prepares, reads and questions the header rows of one application, and turns its codes into
 * texts. InicializaDatosSolicitud or LeerDatosSolicitud must fill the data object's row buffers
 * first; the aid tests and TotalImpresos then look only at those buffers. The functions that take
 * an applicant and an application number query the database themselves. Column names are built
 * from the table name, so each table used that way must follow the same naming pattern.
 * ExisteConversion works on a separate incidences database, which it opens and closes itself.
 */
#include "shell/db/funciones_solicitud.h"

#include <QDir>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Funciones {

namespace {

// The header tables in the order they are prepared and read.
constexpr const char* kCabecerasNuevas[] = {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP", "D00ASR"};
// The same six tables as above, but D00ASR is read before D00IMP. Reading stops at the first
// failure, so the order decides which buffers have been renewed by then.
constexpr const char* kCabecerasLeidas[] = {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP"};

// Aid lines and schemes asked for.
constexpr const char* kListaAyudas[] = {
    "FDECPUNICO", "FDECADMRPU", "FDECFRUCAS", "FDECSECCAS", "FDECFORRAJ", "FDECPRIVNO", "FDECPAGEXP",
    "FDECPAGAZU", "FDECPAGCAR", "FDECROTSEC", "FDECCALLEG", "FDECCALTAB", "FDECOVPCAL", "FDECOVPVUL",
    "FDECLACVUL", "FDECCAPVUL", "FDECLACCAL", "FDECSOLS12", "FDECSOLIC",  "FDECALGODO", "FDECPAGALG",
    "FDECNINGUN", "FDECREMAZU", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",
};
// Lines that need an area declaration.
constexpr const char* kListaSuperficies[] = {
    "FDECFRUCAS", "FDECSECCAS", "FDECFORRAJ", "FDECSOLIC",  "FDECSOLIC2", "FDECALGODO", "FDECPAGALG", "FDECPAGAZU",
    "FDECSOLMF",  "FDECNINGUN", "FDECSOLSM2", "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A",
    "FDECSOLS12", "FDECSOLS9B", "FDECSOLS13", "FDECPUNICO", "FDECADMRPU", "FDECSOLS14", "FDECSOLP14", "FDECSOLS16",
    "FDECREMAZU", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",   "FDECCALLEG", "FDECCALTAB", "FDECROTSEC",
};
// Lines that need a livestock declaration.
constexpr const char* kListaGanaderia[] = {
    "FDECPRIVNO", "FDECSOLIC",  "FDECPAGEXP", "FDECPAGCAR", "FDECSOLS1A", "FDECSOLSM2", "FDECSOLSM4",
    "FDECOVPCAL", "FDECOVPVUL", "FDECCAPVUL", "FDECLACVUL", "FDECLACCAL", "FDECPUNICO",
};

// Stops at the first flag with a value other than 0, so 1 and -1 both count as set. Columns after
// that one are not looked at, and an error on one of them would go unnoticed. On an error the
// answer is false, so callers must check error before trusting a false.
template <std::size_t N>
bool algunaMarcada(const cClaseDatosADO& datos, const char* const (&lista)[N], Error& error)
{
    error = {};
    for (const char* campo : lista) {
        const QVariant v = datos.Campo(QStringLiteral("D00DEC"), QLatin1String(campo), error);
        if (error) return false;
        if (NuloACeroDoble(v) != 0) return true;
    }
    return false;
}

// F + the table's three-letter code + the suffix.
QString columna(const char* tabla, const char* sufijo)
{
    // The three letters start at the fourth character: "D00DE1" with "CIFNIF" gives "FDE1CIFNIF".
    return QLatin1Char('F') + QLatin1String(tabla).mid(3, 3) + QLatin1String(sufijo);
}

}  // namespace

// Stops at the first table that cannot be emptied; the tables before it are by then already
// emptied and keyed to the new application.
Error InicializaDatosSolicitud(cClaseDatosADO& datos, const QString& cifNif, int numero)
{
    for (const char* tabla : kCabecerasNuevas) {
        const QString t = QLatin1String(tabla);
        if (Error e = datos.InicializaTabla(t)) return e;
        // The keys go in after InicializaTabla, which would otherwise wipe them.
        datos.Campo(t, columna(tabla, "CIFNIF"), cifNif);
        datos.Campo(t, columna(tabla, "CODSOL"), numero);
    }
    return {};
}

// The result of LeerFila is dropped on purpose: a missing row is no failure here, only an error
// is. For D00DEC the condition reads "FDECCIFNIF = ? AND FDECCODSOL = ?".
bool LeerDatosSolicitud(cClaseDatosADO& datos, const QString& cifNif, int numero)
{
    Error e;
    for (const char* tabla : kCabecerasLeidas) {
        (void)datos.LeerFila(QLatin1String(tabla),
                             columna(tabla, "CIFNIF") + QStringLiteral(" = ? AND ") + columna(tabla, "CODSOL") +
                                 QStringLiteral(" = ?"),
                             {cifNif, numero}, e);
        if (e) return false;
    }
    (void)datos.LeerFila(QStringLiteral("M00IAG"), QStringLiteral("CLAVE = ?"), {QStringLiteral("1")}, e);
    return !e;
}

// The three lists overlap but none contains another: FDECPUNICO set makes all three tests true,
// while FDECSOLSM2 counts for areas and livestock and not here. One answer therefore cannot be
// derived from another.
bool HayAyudasSolicitadas(const cClaseDatosADO& datos, Error& error)
{
    return algunaMarcada(datos, kListaAyudas, error);
}

bool HayDeclaracionSuperficies(const cClaseDatosADO& datos, Error& error)
{
    return algunaMarcada(datos, kListaSuperficies, error);
}

bool HayDeclaracionGanadera(const cClaseDatosADO& datos, Error& error)
{
    return algunaMarcada(datos, kListaGanaderia, error);
}

int TotalImpresos(const cClaseDatosADO& datos, Error& error)
{
    static constexpr const char* kFormularios[] = {
        "FIMPNDG",   "FIMPNDER",   "FIMPNDERDE", "FIMPNPAC1", "FIMPNCAS",     "FIMPNDOC",     "FIMPNMOD1",
        "FIMPNMCAS", "FIMPNPGR",   "FIMPNVN0",   "FIMPNICR",  "FIMPNSOL",     "FIMPNSUB",     "FIMPNAUT",
        "FIMPNRAS",  "FIMPNGANA",  "FIMPNLISTC", "FIMPNCOM",  "FIMPNFOR2080", "FIMPNFOR1257", "FIMPNSFO",
        "FIMPNCER",  "FIMPNOVCAL", "FIMPNLAC",   "FIMPNREM",  "FIMPNMGEN",    "FIMPNMDOC"};
    error = {};
    int total = 0;
    for (const char* campo : kFormularios) {
        const QVariant v = datos.Campo(QStringLiteral("D00IMP"), QLatin1String(campo), error);
        // A Null count is turned into an error before NuloACeroDoble could take it as 0, so that
        // an incomplete row does not pass for a smaller total.
        if (!error && v.isNull()) error = Error::make(94, QStringLiteral("Uso no válido de Null"));
        if (error) {
            error.at(QStringLiteral("Funciones"), QStringLiteral("TotalImpresos"));
            // The partial sum is discarded; the caller gets 0 with the error and not the pages
            // counted so far.
            return 0;
        }
        total += int(NuloACeroDoble(v));
    }
    return total;
}

// The error already carries its module and procedure from the other overload, so it is reported as
// it comes.
int TotalImpresos(const cClaseDatosADO& datos, Prompter& prompter)
{
    Error e;
    const int total = TotalImpresos(datos, e);
    if (e) prompter.reportError(e);
    return total;
}

// For "D00CTR" the text becomes SELECT 1 FROM D00CTR WHERE FCTRCIFNIF = ? AND FCTRCODSOL = ?,
// followed by condicion and LIMIT 1. condicion is appended as it stands, so it must begin with "
// AND " and be the program's own text. Its placeholders come after the two keys, and valores must
// follow the same order.
bool TieneFilaSolicitud(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud, Error& error,
                        const QString& condicion, const QVariantList& valores)
{
    // Table names are the program's own; only values are bound.
    const QString pre = QLatin1Char('F') + tabla.mid(3, 3);
    return !datos
                .LeerLista(QStringLiteral("SELECT 1 FROM %1 WHERE %2CIFNIF = ? AND %2CODSOL = ?%3 LIMIT 1")
                               .arg(tabla, pre, condicion),
                           QVariantList{cifNif, solicitud} + valores, error)
                .isEmpty();
}

// Each product gets its own placeholder, so two products give IN (?,?) with the codes bound after
// the two keys. An empty list gives IN (), which SQLite accepts and which matches nothing, so the
// answer is false.
bool TieneParcelaDeProducto(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QStringList& productos,
                            Error& error)
{
    QStringList marcas;
    QVariantList valores;
    for (const QString& p : productos) {
        marcas << QStringLiteral("?");
        valores << p;
    }
    return TieneFilaSolicitud(datos, QStringLiteral("D00PAG"), cifNif, solicitud, error,
                              QStringLiteral(" AND FPAGCODPRD IN (%1)").arg(marcas.join(QLatin1Char(','))), valores);
}

bool ProcedeDelDelimitador(const QVariant& valorControl)
{
    const std::optional<double> n = SpanishText::toNumber(valorControl);
    // A value that does not read as a number gives no n and counts as not coming from the
    // delimiter.
    return n && *n > 0;
}

bool ProcedeDelDelimitador(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList dec = datos.LeerLista(
        QStringLiteral("SELECT FDECDCDG FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=?"), {cifNif, solicitud}, error);
    // The error is tested before the row is looked at. An application without a D00DEC row gives
    // false with no error set.
    return !error && !dec.isEmpty() && ProcedeDelDelimitador(dec.value(0, 0));
}

// Null and numbers without a kind, such as 6, leave tipo empty, so the result is blanks only.
// Number 1 gives "PAC" when corto and "PAC" plus six blanks otherwise; number 4 gives all of
// "FOR2080" even when corto, so the short form is not always 3 characters wide.
QString TipoImpreso(const QVariant& numero, bool corto)
{
    QString tipo;
    const double n = NuloACeroDoble(numero);
    if (n == 1)
        tipo = QStringLiteral("PAC");
    else if (n == 2)
        tipo = QStringLiteral("OLI");
    else if (n == 3)
        tipo = QStringLiteral("CAS");
    else if (n == 4)
        tipo = QStringLiteral("FOR2080");
    else if (n == 5)
        tipo = QStringLiteral("FOR1257");
    else if (n == 7)
        tipo = QStringLiteral("REM");
    return RellenarDerecha(tipo, corto ? 3 : 9, QStringLiteral(" "));
}

QString NombreEstadoSolicitud(int estado)
{
    // The enum has int as its fixed underlying type, so converting an unknown code is valid; it
    // matches no case and falls through to the empty text. Without a default, compilers can warn
    // when a new state has no name here.
    switch (EstadoSolicitud(estado)) {
    case EstadoSolicitud::Abierta: return QStringLiteral("ABIERTA");
    case EstadoSolicitud::ListaParaImprimir: return QStringLiteral("LISTA PARA IMPRIMIR");
    case EstadoSolicitud::Cerrada: return QStringLiteral("CERRADA");
    case EstadoSolicitud::RemesadaDisco: return QStringLiteral("REMESADA");
    case EstadoSolicitud::RemesadaTelematica: return QStringLiteral("REMESADA TELEMATICAMENTE");
    }
    return {};
}

// An empty result has two meanings: with error set the read failed, without it the catalogue has
// no such finding. Code 12 with name "A" and sub-name "B" gives "Error 12: A B", or "12: A B"
// without prefijo.
QString DescripcionError(cClaseDatosADO& datos, long codigo, int subcodigo, Prompter* prompter, Error& error,
                         bool prefijo)
{
    error = {};
    const QString tabla = QStringLiteral("M00ERR");
    const bool hallado = datos.LeerFila(tabla, QStringLiteral("fErrCodErr = ? AND fErrSubCod = ?"),
                                        {qlonglong(codigo), subcodigo}, error);
    if (error) return {};
    if (!hallado) {
        // Without a prompter a missing finding passes silently. The message names code 12 with
        // subcode 3 as "12,3", and leaves out a subcode of 0.
        if (prompter)
            prompter->message(QStringLiteral("No se encuentra el error ") + QString::number(codigo) +
                                  (subcodigo != 0 ? QStringLiteral(",") + QString::number(subcodigo) : QString()) +
                                  QStringLiteral(" en la tabla de errores"),
                              Icon::Information);
        return {};
    }
    // The texts come from the M00ERR buffer that LeerFila has just filled, so no other read of
    // that table may come in between.
    QString texto = (prefijo ? QStringLiteral("Error ") : QString()) + QString::number(codigo) + QStringLiteral(": ") +
                    datos.Campo(tabla, QStringLiteral("fErrNombre")).toString();
    const QString sub = datos.Campo(tabla, QStringLiteral("fErrNomSub")).toString();
    if (!sub.isEmpty()) texto += QLatin1Char(' ') + sub;
    return texto;
}

bool ExisteConversion(const cClaseDatosADO& datos, const QString& provincia, const QString& municipio, int poligono,
                      long parcela, int recinto, Prompter& prompter)
{
    AbreBDIncidencias(prompter, QDir(datos.directorio()).filePath(QStringLiteral("Incidencias.mdb")));
    cClaseDatosDAO* incidencias = oDatosIncidencias();
    // No data object after the opening means that there is nothing to read or to close.
    if (!incidencias) return false;
    Error e;
    const bool hallada =
        incidencias->LeerFila(QStringLiteral("ConvSigPac"),
                              QStringLiteral("PROV_A = ? AND MUN_A = ? AND POL_A = ? AND PARC_A = ? AND RECINTO_A = ?"),
                              {provincia, municipio, poligono, qlonglong(parcela), recinto}, e);
    // Closing comes before the error check so that it happens on both paths; incidencias must not
    // be used after it.
    CierraBDIncidencias();
    if (e) {
        e.module = QStringLiteral("Funciones.bas");
        e.procedure = QStringLiteral("ExisteConversion");
        prompter.reportError(e);
        return false;
    }
    return hallada;
}

}  // namespace Funciones
