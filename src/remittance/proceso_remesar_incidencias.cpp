#include "remittance/proceso_remesar_incidencias.h"

#include "remittance/proceso_remesar.h"
#include "remittance/remesar_incidencias.h"
#include "remittance/rptcertificadoremesaincidencias.h"
#include "remittance/rptlistadoremesaincidencias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/report/printer_choice.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace RemesarIncidencias {

namespace {

const QString kFIC = QStringLiteral("D00FIC");

Remesar::ClaseRemesa claseFichas()
{
    Remesar::ClaseRemesa c;
    c.numeracion = Remesar::kNumeracionFichas;
    c.carpetaTrabajo = QStringLiteral("RemesaInc");
    c.caracteresOrden = 11;
    c.textoCopia = QStringLiteral("Copiando REMESA.TXT...");
    c.documento = QStringLiteral("Remesa de fichas");
    c.incidenciaBloqueado = [](const Remesar::ElementoRemesa& e) {
        return QStringLiteral("Ficha ") + QString::number(e.numero) +
               QStringLiteral(" no remesada porque el solicitante estaba bloqueado por otro usuario");
    };
    c.preguntaContinuar = [](const Remesar::ElementoRemesa& e) {
        return QStringLiteral("Existe algún error en la ficha ") + QString::number(e.numero) + QStringLiteral(" de ") +
               e.nombre + QStringLiteral(".\n¿Desea continuar con la remesa?");
    };
    return c;
}

// The sheet's block written into the working file at inicio, coded, patched and checked against its code, and sent
// only with the code it keeps (the code printed is the code sent): held back otherwise. The first step that fails
// gives its incidence.
Remesar::Escrito bloqueFicha(Remesar::ServiciosRemesa& s, Remesar::MarcoRemesa& m, const FichaRemesa& ficha,
                             qint64 inicio, long& codigo)
{
    const QString ruta = m.rutaTrabajo();
    const auto incidencia = [&](const QString& texto) {
        m.incidencias.append({ficha.cifNif, texto, ficha.numero});
        return Remesar::Escrito::Falla;
    };
    // The writer takes the entity code from the applicant's row.
    Error e;
    if (!s.datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {ficha.cifNif}, e)) {
        if (e) s.prompter.reportError(e.at(kModuloFichas, QStringLiteral("ExportarIncidencias")));
        return incidencia(QStringLiteral("Error al crear el fichero de remesa"));
    }
    // Saved again since the list was read (another workstation's save opens it again): not what was printed. Read
    // under the applicant's lock, which the run holds.
    const RowList estado = s.datos.LeerLista(
        QStringLiteral("SELECT FFICESTADO, FFICDC FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
        {ficha.cifNif, ficha.numero}, e);
    if (e) {
        s.prompter.reportError(e.at(kModuloFichas, QStringLiteral("ExportarIncidencias")));
        return incidencia(QStringLiteral("Error al crear el fichero de remesa"));
    }
    if (!estado.isEmpty() && Funciones::NuloACeroDoble(estado.value(0, 0)) < int(Funciones::EstadoSolicitud::Cerrada))
        return incidencia(
            QStringLiteral("Ficha %1 no remesada porque no está impresa definitivamente").arg(ficha.numero));
    if (!ExportarIncidencias(s.datos, s.prompter, ficha.cifNif, ficha.numero, ruta))
        return incidencia(QStringLiteral("Error al crear el fichero de remesa"));
    codigo = CalculaDCIncidencias(ficha.cifNif, m.carpetaTrabajo(), m.nombreFichero(), inicio);
    if (codigo < 0) return incidencia(QStringLiteral("Error al calcular el dígito de control"));
    if (!GuardaDCIncidencias(s.prompter, ruta, codigo, ficha.cifNif, inicio))
        return incidencia(QStringLiteral("Error al guardar el dígito de control"));
    QString mensaje;
    // The block just written: an applicant's earlier sheet in this run is a block of its own.
    if (!ComprobarRemesaIncidencias(s.datos, s.prompter, ficha.cifNif, ruta, mensaje, true, m.carpetaTrabajo(),
                                    m.nombreFichero(), inicio))
        // An unexpected error was reported already; its incidence still names the failure.
        return incidencia(mensaje.isEmpty() ? QStringLiteral("Error de coherencia") : mensaje);
    const long guardado = long(Funciones::NuloACeroDoble(estado.value(0, 1)));
    if (codigo != guardado) {
        m.incidencias.append(
            {ficha.cifNif, IncidenciaCodigoImpresoFicha(ficha.numero, codigo, guardado), ficha.numero});
        return Remesar::Escrito::Retenido;
    }
    return Remesar::Escrito::Pasa;
}

// What the recording transaction writes besides the counter: the marks of every sheet that passed and the
// remittance row.
Error registraFichas(Remesar::ServiciosRemesa& s, const Remesar::MarcoRemesa& m, const QList<FichaRemesada>& remesadas)
{
    cClaseDatosADO& datos = s.datos;
    const QString& ahora = m.emision();
    for (const FichaRemesada& r : remesadas) {
        Error e;
        if (!datos.LeerFila(kFIC, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {r.cifNif, r.numero}, e))
            return e ? e : Error::make(ErrorNumber::RowGone, r.cifNif + QLatin1Char(' ') + QString::number(r.numero));
        datos.Campo(kFIC, QStringLiteral("FFICESTADO"),
                    int(m.telematica() ? Funciones::EstadoSolicitud::RemesadaTelematica
                                       : Funciones::EstadoSolicitud::RemesadaDisco));
        datos.Campo(kFIC, QStringLiteral("FFICFECREM"), ahora);
        datos.Campo(kFIC, QStringLiteral("FFICNUMREM"), m.numero());
        datos.Campo(kFIC, QStringLiteral("FFICFECVER"), Funciones::sFechaVersion);
        datos.Campo(kFIC, QStringLiteral("FFICNUMVER"), Product::versionNumber());
        datos.Campo(kFIC, QStringLiteral("FFICDC"), QString::number(r.codigo).rightJustified(5, QLatin1Char('0')));
        if ((e = datos.Actualizar(kFIC, false))) return e;
    }
    const QString rfi = QStringLiteral("D00RFI");
    if (Error e = datos.InicializaTabla(rfi)) return e;
    datos.Campo(rfi, QStringLiteral("FRFICODIGO"), m.numero());
    datos.Campo(rfi, QStringLiteral("FRFICODENT"), m.codigoEntidad());
    datos.Campo(rfi, QStringLiteral("FRFIFECEMI"), ahora);
    datos.Campo(rfi, QStringLiteral("FRFICODUSU"), s.sesion.sCodigoUsuario);
    return datos.Nuevo(rfi, false);
}

// The certificate and the listing, on the run's printer without a dialog.
void imprimeFichas(Remesar::ServiciosRemesa& s, Remesar::MarcoRemesa& m)
{
    m.barra().texto(QStringLiteral("Imprimiendo certificado de remesa..."));
    rptCertificadoRemesaIncidencias certificado(s.datos);
    certificado.LetNumRem = m.numero();
    certificado.fecha = s.datos.hoy();
    (void)s.impresora.printRetrying(certificado, {certificado.title}, s.prompter);
    m.barra().avanza(1);
    m.barra().texto(QStringLiteral("Imprimiendo listado de remesa..."));
    rptListadoRemesaIncidencias listado(s.datos);
    listado.LetRemesa = m.numero();
    listado.fecha = s.datos.hoy();
    (void)s.impresora.printRetrying(listado, {rptListadoRemesaIncidencias::Titulo()}, s.prompter);
    m.barra().avanza(1);
}

}  // namespace

QString ConfirmacionRemesaFichas(int fichas)
{
    return SpanishText::selected(fichas, QStringLiteral("ficha"), QStringLiteral("fichas")) +
           QStringLiteral(" para remesar");
}

QString IncidenciaCodigoImpresoFicha(int numero, long calculado, long guardado)
{
    return Remesar::NoRemesadaPorCodigo(QStringLiteral("Ficha ") + QString::number(numero), calculado, guardado);
}

QString NombreFicheroRemesaFichas(const QString& entidad, int numero, const QString& provincia)
{
    return Remesar::NombreFichero(Remesar::kNumeracionFichas, entidad, numero, provincia);
}

ResultadoRemesaFichas ProcesoRemesarFichas(Remesar::ServiciosRemesa& s, const QList<FichaRemesa>& seleccion,
                                           const Remesar::OpcionesDestino& destino)
{
    ResultadoRemesaFichas resultado;
    Remesar::MarcoRemesa m(s, claseFichas());
    Remesar::PasosRemesa p;
    p.confirmacion = ConfirmacionRemesaFichas(int(seleccion.size()));
    for (const FichaRemesa& f : seleccion) p.elementos.append({f.cifNif, f.nombre, f.numero});
    p.maximo = [](int n) { return n + 4; };
    p.pasosPorElemento = 1;
    p.nombreFichero = [&](Error& error) {
        // The selection rules give every sheet the same province: that of the last row as the grid holds it.
        const RowList prv =
            s.datos.LeerLista(QStringLiteral("SELECT FFICPROFIC FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
                              {seleccion.last().cifNif, seleccion.last().numero}, error);
        return NombreFicheroRemesaFichas(m.codigoEntidad(), m.numero(), Funciones::NuloACadena(prv.value(0, 0)));
    };
    p.escribe = [&](int i, qint64 inicio) {
        const FichaRemesa& ficha = seleccion[i];
        m.barra().texto(ficha.nombre);
        long codigo = 0;
        if (const Remesar::Escrito e = bloqueFicha(s, m, ficha, inicio, codigo); e != Remesar::Escrito::Pasa) return e;
        resultado.remesadas.append({ficha.cifNif, ficha.numero, codigo});
        m.barra().texto(QStringLiteral("Copiando fichero ") + m.nombreFichero() + QStringLiteral("..."));
        return Remesar::Escrito::Pasa;
    };
    p.registra = [&] { return registraFichas(s, m, resultado.remesadas); };
    p.imprime = [&] { imprimeFichas(s, m); };
    // The run that reached its end says so, whether it remitted anything or not.
    p.finalizadaSiempre = true;
    p.ventana = kVentanaRemesarFichas;
    resultado.registrada = m.Corre(destino, p);
    resultado.numero = m.numero();
    if (!resultado.registrada) resultado.remesadas.clear();
    resultado.incidencias = m.incidencias;
    return resultado;
}

}  // namespace RemesarIncidencias
