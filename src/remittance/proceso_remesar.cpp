/*
 * Remits a selection of applications by giving MarcoRemesa the steps that are particular to them.
 * ProcesoRemesar fills a PasosRemesa with lambdas and calls Corre, which calls them back for the
 * file name, for each application's block, for the recording and for the printing. bloqueSolicitud
 * decides what becomes of a block; those that pass gather in resultado.remesadas, the list that
 * registraSolicitudes then marks in the database. The lambdas share that list, the frame and the
 * selection by reference, so the blocks have to be written before the recording runs. The other
 * public functions build the texts and the file name.
 */
#include "remittance/proceso_remesar.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/rptcertificadoremesa.h"
#include "remittance/rptlistadoremesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/report/printer_choice.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace Remesar {

namespace {

const QString kDE2 = QStringLiteral("D00DE2");

// The allegation documents of the checking list that the history never keeps (the PAC allegation's is kept).
bool esAlegacion(int documento)
{
    return documento == Funciones::kDocumentoAlegacionIC || documento == Funciones::kDocumentoAlegacionAMB;
}

ClaseRemesa claseSolicitudes()
{
    ClaseRemesa c;
    c.numeracion = kNumeracionSolicitudes;
    // The run's number is added to it: run 12 works in RemesasPac/Remesa12.
    c.carpetaTrabajo = QStringLiteral("Remesa");
    c.caracteresOrden = 10;
    // The histories of delivered documents are rebuilt in the recording.
    c.textoRegistro = QStringLiteral("Actualizando histórico listado comprobación...");
    c.incidenciaBloqueado = [](const ElementoRemesa&) {
        return QStringLiteral("Solicitud no remesada porque el solicitante estaba bloqueado por otro usuario");
    };
    c.preguntaContinuar = [](const ElementoRemesa& e) {
        return QStringLiteral("Existe algún error en la solicititud ") + QString::number(e.numero) +
               QStringLiteral(" de ") + e.nombre + QStringLiteral(".\n¿Desea continuar con la remesa?");
    };
    return c;
}

// The application's block written into the working file at inicio, coded, patched and checked, and sent only with
// the code it keeps (the code printed is the code sent): held back otherwise. The first step that fails gives its
// incidence.
Escrito bloqueSolicitud(ServiciosRemesa& s, MarcoRemesa& m, const SolicitudRemesa& sol, qint64 inicio, long& codigo)
{
    const QString ruta = m.rutaTrabajo();
    // Adds the incidence and gives Falla, so that each step below can end the block in one
    // statement; the frame then cuts the block out and asks whether to go on.
    const auto incidencia = [&](const char* texto) {
        m.incidencias.append({sol.cifNif, QString::fromUtf8(texto), sol.solicitud});
        return Escrito::Falla;
    };
    // The block as written, then as coded: neither the code nor the check reads the file back.
    QByteArray bloque;
    if (!ExportarConCopia(s.datos, s.prompter, sol.cifNif, sol.solicitud, ruta, m.barra(), sol.modificacion, bloque))
        return incidencia("Error al crear el fichero de remesa");
    // A negative result is the failure signal, so zero is accepted as a code.
    codigo = Funciones::CalculaDC(sol.cifNif, bloque);
    if (codigo < 0) return incidencia("Error al calcular el dígito de control");
    // The check below receives bloque as this step leaves it, so the coding has to come before
    // VerificacionPOSTERIOR.
    if (!GuardaDC(s.prompter, ruta, codigo, sol.cifNif, inicio, bloque))
        return incidencia("Error al guardar el dígito de control");
    if (!VerificacionPOSTERIOR(s.datos, s.prompter, sol.cifNif, sol.solicitud, bloque, m.incidencias))
        return incidencia("Error de coherencia");
    // Read under the applicant's lock, which the run holds.
    Error e;
    const long guardado = Funciones::CodigoGuardado(s.datos, sol.cifNif, sol.solicitud, e);
    // A failed read is reported at once and adds no incidence. The block still counts as failed,
    // since without the stored code it cannot be shown to match the printed one.
    if (e) {
        s.prompter.reportError(e.at(kVentanaRemesar, kProcesoRemesar));
        return Escrito::Falla;
    }
    // Retenido and not Falla: the incidence tells the clerk the reason and the run goes on without
    // a question. With 1234 computed and 1230 stored, the block is cut out and the next
    // application follows.
    if (codigo != guardado) {
        m.incidencias.append({sol.cifNif, IncidenciaCodigoImpreso(codigo, guardado), sol.solicitud});
        return Escrito::Retenido;
    }
    return Escrito::Pasa;
}

// The applicant's history of delivered documents: the application's checking list but its allegations, each once.
Error rehaceHistorico(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    // The old rows go first and the history is then built up again. This runs inside the recording
    // transaction, so an error must be returned for the deletion to be undone with the rest.
    if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM D00HLC WHERE FHLCCIFNIF = ?"), false, {cifNif})) return e;
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    datos.ParamQuery(QStringLiteral("[PAC]"), 1);
    datos.ParamQuery(QStringLiteral("[IC]"), 1);
    Error e;
    const RowList lista = datos.EjecutaQuery(QStringLiteral("[Consulta Linea DLC]"), e);
    if (e) return e;
    const int columna = lista.columnIndex(QStringLiteral("FDLCCODDOC"));
    QSet<int> puestos;
    for (int f = 0; f < lista.rowCount(); ++f) {
        const QVariant v = lista.value(f, columna);
        const int documento = int(Funciones::NuloACeroDoble(v));
        // The null test is made on the raw value, because the conversion above gives a number in
        // any case. A list with documents 3, null, 5 and 3 leaves one row for 3 and one for 5, if
        // neither is an allegation.
        if (v.isNull() || esAlegacion(documento) || puestos.contains(documento)) continue;
        puestos.insert(documento);
        const QString t = QStringLiteral("D00HLC");
        if ((e = datos.InicializaTabla(t))) return e;
        datos.Campo(t, QStringLiteral("FHLCCIFNIF"), cifNif);
        datos.Campo(t, QStringLiteral("FHLCCODDOC"), documento);
        if ((e = datos.Nuevo(t, false))) return e;
    }
    return {};
}

// What the recording transaction writes besides the counter: the marks of every application that passed, the
// remittance row and the histories.
Error registraSolicitudes(ServiciosRemesa& s, const MarcoRemesa& m, const QList<SolicitudRemesada>& remesadas,
                          bool especial, bool conModificacion)
{
    cClaseDatosADO& datos = s.datos;
    for (const SolicitudRemesada& r : remesadas) {
        Error e;
        // False stands both for a failed read and for a row that is no longer there. The second
        // becomes RowGone, so one vanished application stops the whole recording instead of
        // leaving its block in the file without a mark.
        if (!datos.LeerFila(kDE2, QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"), {r.cifNif, r.solicitud}, e))
            return e ? e
                     : Error::make(ErrorNumber::RowGone, r.cifNif + QLatin1Char(' ') + QString::number(r.solicitud));
        datos.Campo(kDE2, QStringLiteral("FDE2ESTPAC"),
                    int(m.telematica() ? Funciones::EstadoSolicitud::RemesadaTelematica
                                       : Funciones::EstadoSolicitud::RemesadaDisco));
        datos.Campo(kDE2, QStringLiteral("FDE2REMPAC"), m.numero());
        datos.Campo(kDE2, QStringLiteral("FDE2FECVER"), Funciones::sFechaVersion);
        datos.Campo(kDE2, QStringLiteral("FDE2NUMVER"), Product::versionNumber());
        // The code that the block carries in the file, remembered when the block passed; it is not
        // worked out again here.
        datos.Campo(kDE2, QStringLiteral("FDE2DC"), qlonglong(r.codigo));
        if ((e = datos.Actualizar(kDE2, false))) return e;
    }
    const QString rem = QStringLiteral("D00REM");
    if (Error e = datos.InicializaTabla(rem)) return e;
    datos.Campo(rem, QStringLiteral("FREMCODIGO"), m.numero());
    datos.Campo(rem, QStringLiteral("FREMCODENT"), m.codigoEntidad());
    // The moment whose digits are in the copy's temporary name, so that a copy found later can be
    // matched with this row.
    datos.Campo(rem, QStringLiteral("FREMFECEMI"), m.emision());
    datos.Campo(rem, QStringLiteral("FREMCODUSU"), s.sesion.sCodigoUsuario);
    datos.Campo(rem, QStringLiteral("FREMINTER"), 0);
    datos.Campo(rem, QStringLiteral("FREMIMPORT"), 0);
    datos.Campo(rem, QStringLiteral("FREMESPECI"), especial ? 1 : 0);
    if (Error e = datos.Nuevo(rem, false)) return e;
    // Modifications stop here and leave the histories as they are; the marks and the remittance
    // row are written for them too.
    if (conModificacion) return {};
    for (const SolicitudRemesada& r : remesadas) {
        Error e;
        const RowList paginas =
            datos.LeerLista(QStringLiteral("SELECT FIMPNDG FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"),
                            {r.cifNif, r.solicitud}, e);
        if (e) return e;
        // With FIMPNDG at zero the earlier history stays, neither deleted nor rebuilt.
        if (Funciones::NuloACeroDoble(paginas.value(0, 0)) == 0) continue;
        if ((e = rehaceHistorico(datos, r.cifNif, r.solicitud))) return e;
    }
    return {};
}

// The certificate (file targets only) and the listing, on the run's printer without a dialog.
void imprime(ServiciosRemesa& s, MarcoRemesa& m, bool especial, bool conModificacion)
{
    // The bar advances twice for a folder target and once for a telematic one, which has no
    // certificate.
    if (!m.telematica()) {
        m.barra().texto(QStringLiteral("Imprimiendo certificado de remesa..."));
        // The remittance is recorded by now, so the result of printRetrying is dropped here and
        // for the listing: a paper that does not come out leaves the outcome as it is.
        rptCertificadoRemesa certificado(s.datos);
        certificado.LetNumRem = m.numero();
        certificado.LetDisco = true;
        certificado.LetModificacion = conModificacion;
        certificado.LetEspecial = especial;
        certificado.fecha = s.datos.hoy();
        (void)s.impresora.printRetrying(certificado, {certificado.title}, s.prompter);
        m.barra().avanza(1);
    }
    m.barra().texto(QStringLiteral("Imprimiendo listado de remesa..."));
    rptListadoRemesa listado(s.datos);
    listado.LetRemesa = m.numero();
    listado.LetDisco = !m.telematica();
    listado.LetModificacion = conModificacion;
    listado.LetEspecial = especial;
    listado.fecha = s.datos.hoy();
    (void)s.impresora.printRetrying(listado, {rptListadoRemesa::Titulo(conModificacion, especial)}, s.prompter);
    m.barra().avanza(1);
}

}  // namespace

QString ConfirmacionRemesa(int solicitudes)
{
    return SpanishText::selected(solicitudes, QStringLiteral("solicitud"), QStringLiteral("solicitudes")) +
           QStringLiteral(" para remesar");
}

QString NoRemesadaPorCodigo(const QString& cual, long calculado, long guardado)
{
    // The text in cual is joined on after arg has filled the rest, so a percent sign in it is left
    // alone. The computed code comes first, then the stored one.
    return cual +
           QStringLiteral(" no remesada porque el dígito de control de sus datos (%1) no es el de sus impresos (%2): "
                          "imprímala de nuevo en definitiva")
               .arg(Funciones::RellenaCeros(qlonglong(calculado), 5), Funciones::RellenaCeros(qlonglong(guardado), 5));
}

QString IncidenciaCodigoImpreso(long calculado, long guardado)
{
    return NoRemesadaPorCodigo(QStringLiteral("Solicitud"), calculado, guardado);
}

QString AvisoRemesadaConOtroCodigo(const QString& cual, long nuevo, long remesado)
{
    // The parameters and the text run in opposite orders: %1 takes the code already remitted and
    // %2 the new one.
    return cual +
           QStringLiteral(" ya está remesada con el dígito de control %1, que es el que tiene el organismo pagador.\r\n"
                          "Sus impresos llevan ahora el %2: debe remesarla de nuevo.")
               .arg(Funciones::RellenaCeros(qlonglong(remesado), 5), Funciones::RellenaCeros(qlonglong(nuevo), 5));
}

QString NombreFicheroRemesa(const QString& entidad, int numero, const QString& provincia)
{
    return NombreFichero(kNumeracionSolicitudes, entidad, numero, provincia);
}

ResultadoRemesa ProcesoRemesar(ServiciosRemesa& s, const QList<SolicitudRemesa>& seleccion,
                               const OpcionesDestino& destino, bool especial)
{
    ResultadoRemesa resultado;
    MarcoRemesa m(s, claseSolicitudes());
    // One modification is enough for the whole run to count as such, in the progress, the
    // histories and the papers.
    const bool conModificacion =
        std::any_of(seleccion.begin(), seleccion.end(), [](const SolicitudRemesa& r) { return r.modificacion; });
    // The steps that need the number or the target are lambdas because both are settled only
    // inside Corre; read here, m.numero() and m.telematica() would still give 0 and false.
    PasosRemesa p;
    p.confirmacion = ConfirmacionRemesa(int(seleccion.size()));
    // The order must stay that of seleccion: the frame works through the applicants by name but
    // hands escribe the index in this list, which is then used on seleccion.
    for (const SolicitudRemesa& sol : seleccion) p.elementos.append({sol.cifNif, sol.nombre, sol.solicitud});
    // The selection never mixes ordinary applications and modifications.
    p.maximo = [&](int n) { return AvanceBloque(conModificacion) * n + 2 + (m.telematica() ? n + 2 : 0); };
    // Relies on a selection that is not empty, because of last(); a run without items ends before
    // it needs a name. When the read fails a name is still returned, and error is what tells the
    // frame not to use it.
    p.nombreFichero = [&](Error& error) {
        // The province of the last row as the grid holds it: the selection rules give every row the same one.
        const RowList prv =
            s.datos.LeerLista(QStringLiteral("SELECT FIMPPRODEC FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"),
                              {seleccion.last().cifNif, seleccion.last().solicitud}, error);
        return NombreFicheroRemesa(m.codigoEntidad(), m.numero(), Funciones::NuloACadena(prv.value(0, 0)));
    };
    p.escribe = [&](int i, qint64 inicio) {
        const SolicitudRemesa& sol = seleccion[i];
        long codigo = 0;
        // Only a block that passed joins remesadas; otherwise the recording would mark an
        // application whose block was cut out of the file.
        if (const Escrito e = bloqueSolicitud(s, m, sol, inicio, codigo); e != Escrito::Pasa) return e;
        resultado.remesadas.append({sol.cifNif, sol.solicitud, codigo});
        m.barra().texto(QStringLiteral("Copiando fichero ") + m.rutaTrabajo().right(10) + QStringLiteral("..."));
        return Escrito::Pasa;
    };
    // The list is read when Corre runs this step, after the blocks are written; at this point it
    // is still empty.
    p.registra = [&] { return registraSolicitudes(s, m, resultado.remesadas, especial, conModificacion); };
    p.imprime = [&] { imprime(s, m, especial, conModificacion); };
    p.ventana = kVentanaRemesar;
    // The lambdas refer to locals of this function, so p must not be kept beyond this call.
    resultado.registrada = m.Corre(destino, p);
    resultado.numero = m.numero();
    // A run can stop after some blocks have passed. With nothing recorded the list is emptied, so
    // that the caller does not take those applications as remitted; the incidences are handed over
    // either way.
    if (!resultado.registrada) resultado.remesadas.clear();
    resultado.incidencias = m.incidencias;
    return resultado;
}

}  // namespace Remesar
