/*
 * Prints one incidence sheet, either as a draft preview or as a final print whose row is stamped
 * first. ImprimeFicha drives the run: the applicant's name, the lock if asked for, the printer,
 * the closing, then the forms. CierraFicha exports the sheet to a temporary file, computes the
 * code from that file, checks it and lets sella write the stamps. The order matters: giving up at
 * the lock or the printer leaves the sheet unstamped, and the forms are filled from a row read
 * after the stamping. Once the sheet is closed, a failure gives Sellada instead of NadaHecho.
 */
#include "incidences/imprimir_ficha.h"

#include <QDir>
#include <QFile>

#include "incidences/fichas.h"
#include "incidences/rptincidencias.h"
#include "incidences/rptincidenciascomplementarias.h"
#include "remittance/bloque_temporal.h"
#include "remittance/proceso_remesar.h"
#include "remittance/remesar_incidencias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/report/printer_choice.h"
#include "shell/report/report_sink.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Incidencias {

namespace {

const QString kProcedimientoImprimeFicha = QStringLiteral("ImprimeFicha");

Error leeFicha(cClaseDatosADO& datos, const QString& cifNif, int numero)
{
    Error e;
    // LeerFila answers false both when the read fails and when no row matches; an empty e tells
    // the second case, which becomes RowGone. The row found stays in datos under kTablaFichas,
    // where the Campo calls of sella and CierraFicha take their values.
    if (!datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {cifNif, numero}, e))
        return e ? e : Error::make(ErrorNumber::RowGone, kFichaNoExiste);
    return {};
}

// The stamps of a closed sheet, in one update of its row. A remitted one keeps its state and version and takes only
// the code its block gives, when another: remesadoCon is then the code of its last sending.
Error sella(cClaseDatosADO& datos, const QString& cifNif, int numero, long codigo, QString& dc, long& remesadoCon)
{
    // The row is read again although CierraFicha has read it, because the export and the check ran
    // in between; the state and the code below are the ones stored now.
    if (Error e = leeFicha(datos, cifNif, numero)) return e;
    Error e;
    const auto estado = Funciones::EstadoSolicitud(
        int(Funciones::NuloACeroDoble(datos.Campo(kTablaFichas, QStringLiteral("FFICESTADO"), e))));
    if (e) return e;
    // Must be taken before FFICDC is overwritten below, as it is the only trace of the code the
    // sheet had. A null code counts as 0.
    const long guardado = long(Funciones::NuloACeroDoble(datos.Campo(kTablaFichas, QStringLiteral("FFICDC"), e)));
    if (e) return e;
    const bool remesada =
        estado == Funciones::EstadoSolicitud::RemesadaDisco || estado == Funciones::EstadoSolicitud::RemesadaTelematica;
    datos.Campo(kTablaFichas, QStringLiteral("FFICFECIMP"), datos.hoy().toString(Qt::ISODate));
    // Its forms carry the code its data give, which the remittance sends.
    datos.Campo(kTablaFichas, QStringLiteral("FFICDC"), QString::number(codigo).rightJustified(5, QLatin1Char('0')));
    if (!remesada) {
        datos.Campo(kTablaFichas, QStringLiteral("FFICESTADO"), int(Funciones::EstadoSolicitud::Cerrada));
        datos.Campo(kTablaFichas, QStringLiteral("FFICFECVER"), Funciones::sFechaVersion);
        datos.Campo(kTablaFichas, QStringLiteral("FFICNUMVER"), QString::number(Funciones::iVersionPrograma()));
    }
    // The Campo calls above only set values in the row held by datos; this call stores them
    // together.
    if ((e = datos.Actualizar(kTablaFichas, false))) return e;
    // With 4711 stored and 123 computed, a remitted sheet gives back 4711; with equal codes the
    // caller's value stays as it was.
    if (remesada && guardado != codigo) remesadoCon = guardado;
    // Taken from the row and not from codigo, so that the forms get the code as it was written,
    // padded to five digits: 123 goes in as 00123.
    dc = Funciones::NuloACadena(datos.Campo(kTablaFichas, QStringLiteral("FFICDC"), e));
    return e;
}

QString laFicha(int numero, const QString& nombre, const QString& cifNif)
{
    // The number goes in first and the two texts together in one call, so a percent sign followed
    // by a digit in the name is not taken for a place marker.
    return QStringLiteral("La ficha %1 de %2 (%3)").arg(numero).arg(nombre, cifNif);
}

}  // namespace

QString CarpetaImpresionFicha(const QString& carpetaDatos) { return Remesar::CarpetaBloquesImpresion(carpetaDatos); }

QString NombreFicheroImpresionFicha(const QString& entidad, const QString& provincia)
{
    // Entity 12 and province 45 give FIC12999945.TXT.
    return QStringLiteral("FIC") + entidad + QStringLiteral("9999") + provincia + QStringLiteral(".TXT");
}

ResultadoCierreFicha CierraFicha(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int numero,
                                 const QString& nombre, const QString& carpetaDatos, QString& dc)
{
    // For errors only; a sheet that is refused is told with prompter.message and returns Rehusada.
    // Returning the result lets each failing step leave in one statement.
    const auto falla = [&](Error e) {
        prompter.reportError(e.at(kVentanaFichas, kProcedimientoImprimeFicha));
        return ResultadoCierreFicha::Fallida;
    };
    Error e;
    if (!datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e))
        return falla(e ? e
                       : Error::make(ErrorNumber::RowGone, QStringLiteral("El solicitante %1 no existe").arg(cifNif)));
    if ((e = leeFicha(datos, cifNif, numero))) return falla(e);
    const QString provincia = Funciones::NuloACadena(datos.Campo(kTablaFichas, QStringLiteral("FFICPROFIC"), e));
    if (e) return falla(e);
    const RowList ent = datos.LeerLista(QStringLiteral("SELECT FENTCODIGO FROM M00ENT LIMIT 1"), e);
    if (e) return falla(e);

    // Removed when the close ends, however it ends.
    Remesar::BloqueTemporal temporal;
    // The entity and the province are read before this point because the file name is made of
    // them.
    if ((e = temporal.crea(carpetaDatos,
                           NombreFicheroImpresionFicha(Funciones::NuloACadena(ent.value(0, 0)), provincia))))
        return falla(e);
    const QString& carpeta = temporal.carpeta();
    const QString& nombreFichero = temporal.nombre();
    if (!RemesarIncidencias::ExportarIncidencias(datos, prompter, cifNif, numero, temporal.ruta())) {
        prompter.message(laFicha(numero, nombre, cifNif) + QStringLiteral(" está incompleta"), Icon::Warning);
        return ResultadoCierreFicha::Rehusada;
    }
    // The code is computed from the file just exported, so this cannot move above the export.
    const long codigo = RemesarIncidencias::CalculaDCIncidencias(cifNif, carpeta, nombreFichero);
    QString mensaje;
    const bool pasa = RemesarIncidencias::ComprobarRemesaIncidencias(datos, prompter, cifNif, temporal.ruta(), mensaje,
                                                                     false, carpeta, nombreFichero);
    // A failed check keeps its own message even when the code is negative too; the text about the
    // control code is used only when the check passed.
    if (!pasa || codigo < 0) {
        if (pasa) mensaje = QStringLiteral("Error al calcular el dígito de control");
        prompter.message(mensaje + QStringLiteral("\r\n\r\nLa ficha no se imprimirá"), Icon::Warning);
        return ResultadoCierreFicha::Rehusada;
    }
    // -1 stands for nothing to tell. Zero cannot, because a remitted sheet stored with a null code
    // reads as 0 and must still bring the warning.
    long remesadoCon = -1;
    if ((e = sella(datos, cifNif, numero, codigo, dc, remesadoCon))) return falla(e);
    if (remesadoCon >= 0)
        prompter.message(Remesar::AvisoRemesadaConOtroCodigo(laFicha(numero, nombre, cifNif), codigo, remesadoCon),
                         Icon::Warning);
    return ResultadoCierreFicha::Cerrada;
}

QString TrabajoImpresoFicha(const QString& nombre, int impreso)
{
    return nombre + QStringLiteral(" (Ficha de incidencias %1)").arg(impreso);
}

ResultadoImpresionFicha ImprimeFicha(const ImpresionFicha& run, const QString& cifNif, int numero, bool borrador,
                                     bool bloquear)
{
    cClaseDatosADO& datos = run.datos;
    Prompter& prompter = run.prompter;
    const auto falla = [&](Error e) {
        prompter.reportError(e.at(kVentanaFichas, kProcedimientoImprimeFicha));
        return ResultadoImpresionFicha::NadaHecho;
    };
    Error e;
    const RowList sol = datos.LeerLista(
        QStringLiteral("SELECT FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2 FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, e);
    if (e) return falla(e);
    if (sol.isEmpty())
        return falla(Error::make(ErrorNumber::RowGone, QStringLiteral("El solicitante %1 no existe").arg(cifNif)));
    const QString nombre = Funciones::NuloACadena(sol.value(0, 0)) + QLatin1Char(' ') +
                           Funciones::NuloACadena(sol.value(0, 1)) + QLatin1Char(' ') +
                           Funciones::NuloACadena(sol.value(0, 2));

    // A run started from the sheet list locks the applicant until it ends, however it ends.
    BloqueoSolicitante bloqueo;
    if (bloquear) {
        bloqueo = BloqueoSolicitante(datos, prompter, cifNif, PreguntaBloqueadoPorOtro(cifNif, nombre));
        // An error while locking is reported here; a lock simply not obtained ends the run without
        // a further message.
        if (bloqueo.fallo()) return falla(bloqueo.fallo());
        if (!bloqueo.tomado()) return ResultadoImpresionFicha::NadaHecho;
    }
    // The printer is chosen once, before anything is stored; both forms go to it.
    if (!borrador && !run.impresora.choose(1, QStringLiteral("%1 %2 %3").arg(kTituloImpresoFicha, cifNif).arg(numero)))
        return ResultadoImpresionFicha::NadaHecho;

    QString dc;
    // A draft skips the closing, so it shows the validation number as the row already has it.
    if (!borrador &&
        CierraFicha(datos, prompter, cifNif, numero, nombre, run.carpetaDatos, dc) != ResultadoCierreFicha::Cerrada)
        return ResultadoImpresionFicha::NadaHecho;
    // Read after the closing, so a final print gets the code that sella has just stored.
    const RowList ficha =
        datos.LeerLista(QStringLiteral("SELECT FFICNUMVAL, FFICDC FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
                        {cifNif, numero}, e);
    if (e || ficha.isEmpty()) {
        falla(e ? e : Error::make(ErrorNumber::RowGone, kFichaNoExiste));
        // By now a final print has stamped the sheet, so the answer must not be NadaHecho.
        return borrador ? ResultadoImpresionFicha::NadaHecho : ResultadoImpresionFicha::Sellada;
    }

    bool impreso = true;
    // Fills one form from the values shared by both and sends it to the preview or the printer. A
    // failed print only clears impreso, so the run still reaches the closing of the printer below.
    const auto imprime = [&](ImpresoFicha& informe, int cual) {
        informe.LetCifNif = cifNif;
        informe.LetNumFic = numero;
        informe.LetNombreSolicitante = nombre;
        informe.LetNumVal = int(Funciones::NuloACeroDoble(ficha.value(0, 0)));
        informe.LetBorrador = borrador;
        informe.LetDC = Funciones::NuloACadena(ficha.value(0, 1));
        if (borrador) {
            run.vista.preview(informe, kTituloImpresoFicha);
        } else {
            // The number tells the two jobs of one applicant apart: the first ends in "(Ficha de
            // incidencias 1)", the second in 2.
            informe.title = TrabajoImpresoFicha(nombre, cual);
            if (!run.impresora.printRetrying(informe, {informe.title}, prompter)) impreso = false;
        }
    };
    {
        rptIncidencias principal(datos, &prompter);
        imprime(principal, 1);
    }
    // The parameters have to be set before the query that uses them is executed.
    datos.ParamQuery({{QStringLiteral("[CIFNIF]"), cifNif}, {QStringLiteral("[NumFic]"), numero}});
    const RowList complementarias = datos.EjecutaQuery(QStringLiteral("[Incidencias Complementarias]"), e);
    if (e) {
        falla(e);
        impreso = false;
    } else if (!complementarias.isEmpty() && (borrador || impreso)) {
        // Reached only when the query gave lines and, in a final print, when the first form was
        // printed; a draft does not depend on impreso.
        rptIncidenciasComplementarias complementaria(datos, &prompter);
        imprime(complementaria, 2);
    }
    // Also done after a form failed to print. An error here turns a print that had gone well so
    // far into Sellada.
    if (!borrador) {
        // A run printed to a file is written when it ends.
        if (Error fin = run.impresora.end()) {
            falla(fin);
            impreso = false;
        }
    }
    if (borrador) return ResultadoImpresionFicha::Impresa;
    return impreso ? ResultadoImpresionFicha::Impresa : ResultadoImpresionFicha::Sellada;
}

}  // namespace Incidencias
