/*
 * Holds the two tables through which the main window reaches the rest of the program: tool
 * identifiers lead to functions that run windows or tasks, report names to functions that make a
 * report. A command function receives the main window, whose contexto() supplies the shared data
 * object and database callbacks, and the auxiliary databases opened for it, which it moves into a
 * window or lends as plain pointers. Most windows live on the stack and run through exec(), so
 * their results are read right after it. The helpers above the tables serve commands that differ
 * in one argument or need steps around the window.
 */
#include "shell/ui/comandos_principal.h"

#include <QApplication>

#include "applicants/ui/frmSolicitantes.h"
#include "admin/ficheros_maestros.h"
#include "admin/listados_oficina.h"
#include "admin/ui/frmConversion.h"
#include "admin/ui/frmCopiaSeguridad.h"
#include "admin/ui/frmImportes.h"
#include "admin/ui/frmMaestro.h"
#include "admin/ui/frmPuestos.h"
#include "admin/ui/frmResponsable.h"
#include "admin/ui/frmUsuarios.h"
#include "applications/ui/frmSolicitudes.h"
#include "import/ui/frmImportar.h"
#include "import/ui/frmImportarIncidencias.h"
#include "import/ui/frmImportarporPuesto.h"
#include "import/ui/frmImportarporSolicitud.h"
#include "import/ui/frmImportarSolicitudesPAC.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "incidences/ui/comandos_incidencias.h"
#include "incidences/ui/frmImportarFechaIncidencias.h"
#include "incidences/ui/frmImportarNumeroFechaPAC.h"
#include "printing/ui/frmImprimirCertificado.h"
#include "printing/ui/frmImprimirFicha.h"
#include "printing/ui/frmImprimirPac.h"
#include "remittance/ui/frmCertificadoEnvioFicha.h"
#include "remittance/ui/frmExportarDatosGeograficos.h"
#include "remittance/ui/frmRemesarIncidencias.h"
#include "remittance/ui/frmRemesarPAC.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/window_prompter.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/principal.h"
#include "shell/session/sesion.h"
#include "shell/ui/formularios.h"
#include "shell/report/report.h"
#include "shell/ui/frmAcerca.h"
#include "shell/ui/frmPrincipal.h"
#include "shell/ui/frmUbicacionBD.h"
#include "shell/ui/ventanas_inicio.h"
#include "shell/ui/progress_window.h"
#include "admin/recalculo_importes.h"
#include "validation/errores_globales.h"
#include "validation/ui/frmErrorGlobal.h"

namespace {

// After an import the applicant register reads its list again when next shown.
void refrescaSolicitantes(frmPrincipal& w) { frmSolicitantes::Ventana(*w.contexto().datos, &w)->RefrescaGrid = true; }

// The backup window, only while the user is alone in the network; the mark is given up when it closes. A backup
// that is made closes the database, and so does a restore that fails replacing it: the database is then opened again
// and the user logs on again (a restore that is done ends the program). A backup that failed, or a restore refused
// before the replacement, leaves the session as it was.
void copiaSeguridad(frmPrincipal& w, bool copia)
{
    // A refusal returns here, so FinProcesoExclusivo below runs only after EstaSoloEnRed said yes.
    if (!w.EstaSoloEnRed()) return;
    cClaseDatosADO& datos = *w.contexto().datos;
    {
        frmCopiaSeguridad v(Sesion, w.contexto().bd, datos.directorio(), nullptr, &w);
        // One flag decides both settings: true selects the copy and clears the restore, false does
        // the reverse.
        v.LetCopia(copia);
        v.LetRestaura(!copia);
        // Set before exec(), since the window can call it while it is open. Capturing w by
        // reference holds because v is gone before copiaSeguridad returns.
        v.Reconecta = [&w] {
            // The first test keeps an empty callback from being called. Either failure returns
            // before the logon, which thus starts only once the database is open.
            if (!w.contexto().bd.AbreBD || !w.contexto().bd.AbreBD()) return false;
            VentanasInicio ventanas;
            ventanas.logon();
            // The logon's outcome is read from the data object: an empty user name means that
            // nobody logged on, and the reconnection counts as failed.
            return !Funciones::oDatos().Usuario().isEmpty();
        };
        v.exec();
    }
    w.FinProcesoExclusivo();
    // Redrawn last, because a reconnection inside the window may have changed the user.
    w.MuestraBarraEstado();
}

// The browser of a reference table that the command names.
void fichero(frmPrincipal& w, const QString& comando)
{
    // Null for an identifier that has no reference table; the command then ends without opening a
    // window.
    const Administracion::FicheroMaestro* maestro = Administracion::FicheroMaestroDe(comando);
    if (!maestro) return;
    frmMaestro v(*maestro, *w.contexto().datos, nullptr, nullptr, &w);
    v.exec();
}

// An office-wide check over the SIGPAC data object the dispatch opened (none when it could not); its result window
// when it found something.
template <class Ventana>
void erroresGlobales(frmPrincipal& w, BasesAbiertas& b,
                     bool (*control)(cClaseDatosADO&, cClaseDatosDAO*, Prompter&, ProgressWindow&,
                                     Validacion::ResultadoErrores&))
{
    // Declared outside the block because the check fills it and the result window reads it after
    // the progress window is gone.
    Validacion::ResultadoErrores resultado;
    bool hay = false;
    {
        // The block ends the wait before the result window opens: the cursor is restored first,
        // then the progress window is destroyed, in reverse order of their creation. Without it
        // both would last while the user reads the results.
        TrabajandoWindow ventana;
        const CursorEspera espera;
        // The check is lent the SIGPAC object, which b still owns; get() yields null when the
        // dispatch opened none, so a control must accept a null pointer.
        hay = control(*w.contexto().datos, b.sigpac.get(), w.avisos(), ventana, resultado);
    }
    if (!hay) return;
    Ventana v(nullptr, &w);
    v.SetParcela(resultado);
    v.exec();
}

// The remittance window, normal or of incomplete applications.
void remesar(frmPrincipal& w, bool especial)
{
    frmRemesarPAC v(*w.contexto().datos, Sesion, nullptr, nullptr, &w);
    // Assigned before exec(), as the two remittance commands share the window and differ only in
    // this flag.
    v.Especial = especial;
    v.exec();
}

}  // namespace

QHash<QString, ComandoPrincipal>& comandosPrincipal()
{
    using W = frmPrincipal;
    using B = BasesAbiertas;
    // Built on the first call and kept until the program ends; later calls return the same table
    // by reference, so an entry a caller changes stays changed. A key listed twice would keep the
    // later function.
    static QHash<QString, ComandoPrincipal> tabla{
        // Applicants and applications.
        {QStringLiteral("ID_MantenimientoSolicitantes"),
         [](W& w, B& b) {
             // Obtained from Ventana instead of being built on the stack; refrescaSolicitantes
             // reaches it by the same call to set RefrescaGrid.
             frmSolicitantes* v = frmSolicitantes::Ventana(*w.contexto().datos, &w);
             // Ownership of the three databases goes to the window before it runs. The pointers in
             // b are not to be used afterwards; an empty one is passed on as empty.
             v->SetoSIGPAC(std::move(b.sigpac));
             v->SetoRecuperarWin(std::move(b.anteriores));
             v->SetoRecuperarWinRA(std::move(b.remolacha));
             v->exec();
         }},
        {QStringLiteral("ID_MantenimientoSolicitudes"),
         [](W& w, B& b) {
             frmSolicitudes v(*w.contexto().datos, nullptr, &w);
             v.SetoSIGPAC(std::move(b.sigpac));
             v.exec();
         }},
        {QStringLiteral("ID_Imprimir"),
         [](W& w, B&) {
             frmImprimirPac v(*w.contexto().datos, Sesion, nullptr, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_ImprimirCertificadoPresentacion"),
         [](W& w, B&) {
             frmImprimirCertificado v(*w.contexto().datos, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_CertificadoPresentacionFicha"),
         [](W& w, B&) {
             frmImprimirFicha v(*w.contexto().datos, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_RemesarDeclaraciones"), [](W& w, B&) { remesar(w, false); }},
        {QStringLiteral("ID_RemesaEspecial"), [](W& w, B&) { remesar(w, true); }},
        {QStringLiteral("ID_Certificadoenvio"),
         [](W& w, B&) {
             frmCertificadoEnvioRemesa v(*w.contexto().datos, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_CertificadoDeEnvioFicha"),
         [](W& w, B&) {
             frmCertificadoEnvioFicha v(*w.contexto().datos, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_ExportacionDatos"),
         [](W& w, B&) {
             frmExportarDatosGeograficos v(*w.contexto().datos, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_RemesarIncidencias"),
         [](W& w, B&) {
             frmRemesarIncidencias v(*w.contexto().datos, Sesion, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_DeclaracionesPendientes"), [](W& w, B&) { w.ListadoPendientes(QStringLiteral("1")); }},
        {QStringLiteral("ID_DeclaracionesIncompletas"), [](W& w, B&) { w.ListadoPendientes(QStringLiteral("2")); }},
        {QStringLiteral("ID_DeclaracionesPendientesComplementar"),
         [](W& w, B&) { w.ListadoPendientes(QStringLiteral("3")); }},
        {QStringLiteral("ID_ImportarSolicitudes"),
         [](W& w, B&) {
             frmImportarSolicitudesPAC v(*w.contexto().datos, nullptr, &w);
             v.exec();
             // Read after exec() returns, while v still exists; closing the window without an
             // import spares the register a new reading.
             if (v.Importado()) refrescaSolicitantes(w);
         }},
        {QStringLiteral("ID_ImportarSolicitudesRemesa"),
         [](W& w, B&) {
             frmImportarSolicitudesPAC v(*w.contexto().datos, nullptr, &w, QStringLiteral("REM"));
             v.exec();
             if (v.Importado()) refrescaSolicitantes(w);
         }},
        {QStringLiteral("ID_Importar"),
         [](W& w, B&) {
             frmImportar v(*w.contexto().datos, nullptr, &w);
             v.exec();
             if (v.Importado()) refrescaSolicitantes(w);
         }},
        {QStringLiteral("ID_Importarporpuesto"),
         [](W& w, B&) {
             frmImportarporPuesto v(*w.contexto().datos, nullptr, &w);
             v.exec();
             // No Importado() test here: the register is marked for reading even when the window
             // was closed without importing.
             refrescaSolicitantes(w);
         }},
        {QStringLiteral("ID_Importarporsolicitud"),
         [](W& w, B&) {
             frmImportarporSolicitud v(*w.contexto().datos, nullptr, &w);
             v.exec();
             refrescaSolicitantes(w);
         }},
        {QStringLiteral("ID_ImportarNumexpte"),
         [](W& w, B&) {
             // Covers the construction of the window alone. It is not const, unlike the guard in
             // ID_ActualizarCalculoImportes, because quita() has to be called on it.
             CursorEspera espera;
             frmImportarNumeroFechaPAC v(*w.contexto().datos, nullptr, nullptr, &w);
             // The normal cursor has to be back before exec(), or the user would work in the
             // window under the wait cursor; the guard's destructor then finds nothing to undo.
             espera.quita();
             v.exec();
         }},
        {QStringLiteral("ID_Integridad"), [](W& w, B&) { w.IntegridadSolicitudes(); }},
        {QStringLiteral("ID_IntegridadParcelas"), [](W& w, B&) { w.IntegridadParcelas(); }},

        // Incidences: the sheets need an imported diagnostic (W::HayIncidenciasCargadas).
        {QStringLiteral("ID_FichasDeIncidencias"),
         [](W& w, B&) {
             if (w.HayIncidenciasCargadas()) Incidencias::FichasIncidencias(*w.contexto().datos, w.avisos(), &w);
         }},
        {QStringLiteral("ID_ImportarFichas"),
         [](W& w, B&) {
             frmImportarIncidencias v(*w.contexto().datos, nullptr, &w);
             v.exec();
             if (v.Importado()) refrescaSolicitantes(w);
         }},
        {QStringLiteral("ID_ImportarFechaIncidencias"),
         [](W& w, B&) {
             frmImportarFechaIncidencias v(*w.contexto().datos, nullptr, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_ConsultaDiagnostico"),
         [](W& w, B&) { Incidencias::ConsultaDiagnostico(*w.contexto().datos, w.avisos(), &w); }},
        {QStringLiteral("ID_ImportarDiagnostico"),
         [](W& w, B&) {
             if (!w.EstaSoloEnRed()) return;
             // The mark goes whatever the dialog and the import did.
             const struct Fin {
                 W& w;
                 ~Fin() { w.FinProcesoExclusivo(); }
             } fin{w};
             // The guard is destroyed after this call returns or throws, so the exclusive mark
             // covers the whole import.
             Incidencias::ImportaDiagnostico(*w.contexto().datos, w.avisos(), &w);
         }},
        {QStringLiteral("ID_EliminarDiagnostico"),
         [](W& w, B&) { Incidencias::EliminaDiagnostico(*w.contexto().datos, w.avisos(), &w); }},
        {QStringLiteral("ID_TrocearFichero"), [](W& w, B&) { Incidencias::TroceaFichero(w.avisos(), &w); }},
        {QStringLiteral("ID_ImportarDescripciones"),
         [](W& w, B&) { Incidencias::ImportaDescripciones(*w.contexto().datos, w.avisos(), &w); }},
        {QStringLiteral("ID_Conversion"),
         [](W& w, B&) {
             frmConversion v(*w.contexto().datos, nullptr, &w);
             v.exec();
         }},

        // Checks, amounts and SIGPAC look-ups.
        {QStringLiteral("ID_Error204"),
         [](W& w, B& b) { erroresGlobales<frmError204>(w, b, Error204::ControlError204); }},
        {QStringLiteral("ID_Error310"),
         [](W& w, B& b) { erroresGlobales<frmError310>(w, b, Error310::ControlError310); }},
        {QStringLiteral("ID_Error313"),
         [](W& w, B& b) { erroresGlobales<frmError313>(w, b, Error313::ControlError313); }},
        {QStringLiteral("ID_ActualizarCalculoImportes"),
         [](W& w, B&) {
             // Declared before the cursor guard, so at the end the normal cursor returns first and
             // then the progress window goes. The calculation gets the window as a parameter and
             // both last until it returns.
             TrabajandoWindow ventana;
             const CursorEspera espera;
             Administracion::ActualizarCalculoImportes(*w.contexto().datos, Sesion, w.avisos(), ventana);
         }},
        {QStringLiteral("ID_ConsultaSIGPAC"),
         [](W& w, B& b) {
             if (!w.AbreSigpacConsulta(b.sigpac)) return;
             // Lent through get(): b keeps the ownership and outlives v, which is destroyed when
             // this function returns.
             frmCSigPAC v(b.sigpac.get(), *w.contexto().datos, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_ConsultaRecintosSIGPAC"),
         [](W& w, B& b) {
             if (!w.AbreSigpacConsulta(b.sigpac)) return;
             frmCCatSigPac v(b.sigpac.get(), *w.contexto().datos, nullptr, &w);
             v.LetAnadir = false;
             v.exec();
         }},
        {QStringLiteral("ID_ConsultaRecintosconcambiosSIGPAC"),
         [](W& w, B&) {
             WindowPrompter avisos(&w);
             // Has to come before the next line, which passes the incidence data object to the
             // window's constructor.
             Funciones::AbreBDIncidencias(avisos);
             frmCRecCambSigPac v(Funciones::oDatosIncidencias(), *w.contexto().datos, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_Listadodecultivospormunicipio"),
         [](W& w, B&) {
             // The first text is the key of the report in informesPrincipal, so the two have to be
             // changed together.
             w.MuestraInforme(QStringLiteral("rptCultivosMunicipio"),
                              QStringLiteral("Listado de cultivos por municipio"));
         }},
        {QStringLiteral("ID_ListadoImportesOficina"),
         [](W& w, B&) {
             w.MuestraInforme(QStringLiteral("rptResumenImportesOficina"),
                              QStringLiteral("Listado de importes por oficina"));
         }},
        {QStringLiteral("ID_Solicitudesinferioresa5ha"), [](W& w, B&) { w.Solicitudesinferioresa5ha(); }},

        // Reference data and administration.
        {QStringLiteral("ID_Comarcas"), [](W& w, B&) { fichero(w, QStringLiteral("ID_Comarcas")); }},
        {QStringLiteral("ID_Municipios"), [](W& w, B&) { fichero(w, QStringLiteral("ID_Municipios")); }},
        {QStringLiteral("ID_Cultivos"), [](W& w, B&) { fichero(w, QStringLiteral("ID_Cultivos")); }},
        {QStringLiteral("ID_Variedades"), [](W& w, B&) { fichero(w, QStringLiteral("ID_Variedades")); }},
        {QStringLiteral("ID_Razas"), [](W& w, B&) { fichero(w, QStringLiteral("ID_Razas")); }},
        {QStringLiteral("ID_Bancos"), [](W& w, B&) { fichero(w, QStringLiteral("ID_Bancos")); }},
        {QStringLiteral("ID_Importes"),
         [](W& w, B&) {
             frmImportes v(*w.contexto().datos, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_Usuarios"),
         [](W& w, B&) {
             frmUsuarios v(*w.contexto().datos, Sesion, nullptr, &w);
             v.exec();
             // The window worked on Sesion, so the name in the status bar is written again from
             // it.
             Funciones::MuestraUsuarioBarraEstado(w.stbPrincipal, Sesion.sNombreUsuario);
         }},
        {QStringLiteral("ID_Responsable"),
         [](W& w, B&) {
             frmResponsable v(*w.contexto().datos, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_MantenimientoPuestos"),
         [](W& w, B&) {
             frmPuestos v(*w.contexto().datos, nullptr, &w);
             v.exec();
         }},
        {QStringLiteral("ID_HacerCopiadeSeguridad"), [](W& w, B&) { copiaSeguridad(w, true); }},
        {QStringLiteral("ID_RestaurarCopiadeSeguridad"), [](W& w, B&) { copiaSeguridad(w, false); }},

        // Database utilities, help and exit.
        {QStringLiteral("ID_CompactarBasedeDatos"), [](W& w, B&) { w.CompactarBD(); }},
        {QStringLiteral("ID_UbicaciónBasedeDatos"),
         [](W& w, B&) {
             VentanasInicio ventanas;
             frmUbicacionBD ubicacion(ventanas, &w);
             // Kept in a variable because the request to leave the program is examined first and
             // takes precedence over the dialog's result.
             const bool aceptada = ubicacion.exec() == QDialog::Accepted;
             if (ubicacion.salirAplicacion()) {
                 Funciones::SalirAplicacion();
                 return;
             }
             if (!aceptada) return;
             // The database may be another one now, with its own capture post and user.
             Principal::Contexto contexto = Principal::DesdeGlobales();
             // The data object and the database callbacks of the present context are carried over;
             // the remaining members come from the globals, which DesdeGlobales has just read.
             contexto.datos = w.contexto().datos;
             contexto.bd = w.contexto().bd;
             w.contexto() = contexto;
             w.MuestraBarraEstado();
         }},
        {QStringLiteral("ID_CopiaAbierta"), [](W& w, B&) { w.CopiaBD(); }},
        {QStringLiteral("ID_Contenido"), [](W& w, B&) { w.AbreAyuda(); }},
        {QStringLiteral("ID_Acercade..."),
         [](W& w, B&) {
             // Version and option are read from the context when the command runs, so a database
             // chosen meanwhile under ID_UbicaciónBasedeDatos is reflected.
             frmAcerca acerca(w.contexto().sVersionBD, w.contexto().bOptimiza, &w);
             acerca.exec();
         }},
        {QStringLiteral("ID_Salir"), [](W& w, B&) { w.Salir(); }},
    };
    return tabla;
}

QHash<QString, InformePrincipal>& informesPrincipal()
{
    // As in comandosPrincipal, one shared table built on first use. Each function makes a new
    // report on every call and gives its ownership to the caller.
    static QHash<QString, InformePrincipal> tabla{
        {QStringLiteral("rptPendientes"),
         [](frmPrincipal& w, const QString& tipo) -> std::unique_ptr<Report> {
             // Held by its own type until the return, because LetTipo is set through it; the
             // return converts it to the base pointer.
             auto r = std::make_unique<rptPendientes>(*w.contexto().datos);
             // The kind matters to this report alone; the other three leave the parameter unnamed
             // and unused. ID_DeclaracionesIncompletas, for instance, asks ListadoPendientes for
             // kind "2".
             r->LetTipo = tipo;
             return r;
         }},
        {QStringLiteral("rptCultivosMunicipio"),
         [](frmPrincipal& w, const QString&) -> std::unique_ptr<Report> {
             return std::make_unique<rptCultivosMunicipio>(*w.contexto().datos);
         }},
        {QStringLiteral("rptResumenImportesOficina"),
         [](frmPrincipal& w, const QString&) -> std::unique_ptr<Report> {
             return std::make_unique<rptResumenImportesOficina>(*w.contexto().datos);
         }},
        {QStringLiteral("rptSolicitudes5ha"),
         [](frmPrincipal& w, const QString&) -> std::unique_ptr<Report> {
             return std::make_unique<rptSolicitudes5ha>(*w.contexto().datos);
         }},
    };
    return tabla;
}
