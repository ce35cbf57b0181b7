#include "printing/cierre_impresion.h"

#include "remittance/bloque_temporal.h"
#include "remittance/calcula_dc.h"
#include "remittance/proceso_remesar.h"
#include "remittance/remesar.h"
#include "remittance/verificacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/guarda_historico.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"

namespace Impresion {

namespace {

const QString kCierre = QStringLiteral("Imprimir");
const QString kTablaDe1 = QStringLiteral("D00DE1");
const QString kTablaDe2 = QStringLiteral("D00DE2");

QString laSolicitud(int solicitud, const QString& nombre, const QString& cifNif)
{
    return QStringLiteral("La solicitud %1 de %2 (%3)").arg(solicitud).arg(nombre, cifNif);
}

// The state as stored, read into the D00DE2 buffer; none of the states (-1) when the application is gone.
Funciones::EstadoSolicitud leeEstado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& e)
{
    if (!datos.LeerFila(kTablaDe2, QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"), {cifNif, solicitud}, e))
        return Funciones::EstadoSolicitud(-1);
    return Funciones::EstadoSolicitud(
        int(Funciones::NuloACeroDoble(datos.Campo(kTablaDe2, QStringLiteral("FDE2ESTPAC"), e))));
}

// The stamps of a final print, in the caller's transaction: the print date (the data object's today) on D00DE1, and
// on D00DE2 the code with the printed version and code; a closing adds state 2 and the version date and number.
Error sella(cClaseDatosADO& datos, const QString& cifNif, int solicitud, long codigo, bool cierre)
{
    Error e;
    const QVariantList clave{cifNif, solicitud};
    if (!datos.LeerFila(kTablaDe1, QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"), clave, e))
        return e ? e : Error::make(ErrorNumber::RowGone, kTablaDe1);
    datos.Campo(kTablaDe1, QStringLiteral("FDE1FECIMP"), datos.hoy().toString(Qt::ISODate));
    if ((e = datos.Actualizar(kTablaDe1, false))) return e;
    if (!datos.LeerFila(kTablaDe2, QStringLiteral("FDE2CIFNIF = ? AND FDE2CODSOL = ?"), clave, e))
        return e ? e : Error::make(ErrorNumber::RowGone, kTablaDe2);
    const auto pon = [&](const char* campo, const QVariant& v) { datos.Campo(kTablaDe2, QLatin1String(campo), v); };
    pon("FDE2DC", qlonglong(codigo));
    if (cierre) {
        pon("FDE2ESTPAC", int(Funciones::EstadoSolicitud::Cerrada));
        pon("FDE2FECVER", Funciones::sFechaVersion);
        pon("FDE2NUMVER", Product::versionNumber());
    }
    pon("FDE2VERIMP", Product::versionNumber());
    pon("FDE2DCIMP", qlonglong(codigo));
    return datos.Actualizar(kTablaDe2, false);
}

// The final print of an application: its block, code and check, then what the transaction writes (cierre: the
// closing of a ready application; otherwise the new code of a closed one whose block gives another).
ResultadoCierre definitiva(cClaseDatosADO& datos, Prompter& prompter, Remesar::BarraProgreso& barra,
                           const QString& cifNif, int solicitud, const QString& nombre, bool modificacion,
                           const QString& carpetaDatos, long& dc, const PasosCierre& pasos, bool cierre);

}  // namespace

Error GuardaHistorico(cClaseDatosADO& datos, ProgressSink& progreso, const QString& cifNif, int solicitud,
                      const QString& nombre, bool modificacion)
{
    // A modification keeps the history of its initial application, and its parcels their initial parcels.
    if (modificacion) return {};
    const QVariantList clave{cifNif, solicitud};
    const auto falla = [](Error e) { return e.at(kVentanaImprimir, QStringLiteral("GuardaHistorico")); };
    progreso.setText(cifNif + QLatin1Char(' ') + nombre + QStringLiteral("      Guardando histórico PAG..."));
    if (Error e =
            datos.Ejecutar(QStringLiteral("DELETE FROM D00HPA WHERE FHPACIFNIF = ? AND FHPACODSOL = ?"), false, clave))
        return falla(e);
    if (Error e = Importar::GuardaHPA(datos, cifNif, solicitud)) return e;
    if (Error e = datos.Ejecutar(QStringLiteral("UPDATE D00PAG SET FPAGIMPORI = FPAGNUMIMP, FPAGPAORI = FPAGNUMPA, "
                                                "FPAGMODIFI = 0 WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ?"),
                                 false, clave))
        return falla(e);
    progreso.setText(cifNif + QLatin1Char(' ') + nombre + QStringLiteral("      Guardando histórico PAC..."));
    if (Error e =
            datos.Ejecutar(QStringLiteral("DELETE FROM D00HPC WHERE FHPCCIFNIF = ? AND FHPCCODSOL = ?"), false, clave))
        return falla(e);
    return Importar::GuardaHPC(datos, cifNif, solicitud);
}

QString NombreFicheroImpresion(const QString& entidad, const QString& provincia)
{
    return QStringLiteral("REM") + entidad + QStringLiteral("9999") + provincia + QStringLiteral(".TXT");
}

PasosCierre PasosCierre::programa()
{
    PasosCierre p;
    p.exportar = &Remesar::Exportar;
    p.calculaDC = [](const QString& cifNif, const QString& carpeta, const QString& nombre) {
        return Funciones::CalculaDC(cifNif, carpeta, nombre);
    };
    p.verifica = [](cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                    const QString& ruta, QList<Remesar::IncidenciaRemesa>& incidencias, const QString& carpeta,
                    const QString& nombre) {
        // The block carries no code yet: only one that cannot be computed fails.
        return Remesar::VerificacionPOSTERIOR(datos, prompter, cifNif, solicitud, ruta, incidencias, false, carpeta,
                                              nombre);
    };
    return p;
}

Error SellaCierre(cClaseDatosADO& datos, const QString& cifNif, int solicitud, long codigo)
{
    return sella(datos, cifNif, solicitud, codigo, true);
}

QString MensajeReabierta(int solicitud, const QString& nombre, const QString& cifNif)
{
    return laSolicitud(solicitud, nombre, cifNif) + QStringLiteral(" ya no está LISTA PARA IMPRIMIR y no se imprimirá");
}

ResultadoCierre CierraSolicitudDefinitiva(cClaseDatosADO& datos, Prompter& prompter, Remesar::BarraProgreso& barra,
                                          const QString& cifNif, int solicitud, const QString& nombre,
                                          bool modificacion, const QString& carpetaDatos, long& dc,
                                          const PasosCierre& pasos)
{
    return definitiva(datos, prompter, barra, cifNif, solicitud, nombre, modificacion, carpetaDatos, dc, pasos, true);
}

ResultadoCierre ReimprimeDefinitiva(cClaseDatosADO& datos, Prompter& prompter, Remesar::BarraProgreso& barra,
                                    const QString& cifNif, int solicitud, const QString& nombre, bool modificacion,
                                    const QString& carpetaDatos, long& dc, const PasosCierre& pasos)
{
    return definitiva(datos, prompter, barra, cifNif, solicitud, nombre, modificacion, carpetaDatos, dc, pasos, false);
}

namespace {

ResultadoCierre definitiva(cClaseDatosADO& datos, Prompter& prompter, Remesar::BarraProgreso& barra,
                           const QString& cifNif, int solicitud, const QString& nombre, bool modificacion,
                           const QString& carpetaDatos, long& dc, const PasosCierre& pasos, bool cierre)
{
    dc = -1;
    const auto falla = [&](Error e) {
        prompter.reportError(e.at(kVentanaImprimir, kCierre));
        return ResultadoCierre::Fallida;
    };
    Error e;
    const QVariantList clave{cifNif, solicitud};
    const RowList imp = datos.LeerLista(
        QStringLiteral("SELECT FIMPPRODEC FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"), clave, e);
    if (e) return falla(e);
    const RowList ent = datos.LeerLista(QStringLiteral("SELECT FENTCODIGO FROM M00ENT LIMIT 1"), e);
    if (e) return falla(e);
    // A closed application whose block cannot be written or checked prints with the code it keeps, storing
    // nothing: its forms were signed, and maybe sent, with that code, and a copy of them stays printable.
    const auto conSuCodigo = [&] {
        Error leido;
        dc = Funciones::CodigoGuardado(datos, cifNif, solicitud, leido);
        return leido ? falla(leido) : ResultadoCierre::Cerrada;
    };

    // Removed when the closing ends, however it ends, unless the closing's writer failed.
    Remesar::BloqueTemporal temporal;
    if ((e = temporal.crea(carpetaDatos, NombreFicheroImpresion(Funciones::NuloACadena(ent.value(0, 0)),
                                                                Funciones::NuloACadena(imp.value(0, 0))))))
        return cierre ? falla(e) : conSuCodigo();
    // The writer takes the caption, entity code and file number from the applicant's buffer.
    if (!datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e))
        return falla(e ? e
                       : Error::make(ErrorNumber::RowGone, QStringLiteral("El solicitante %1 no existe").arg(cifNif)));
    if (!pasos.exportar(datos, prompter, cifNif, solicitud, temporal.ruta(), barra, modificacion)) {
        if (!cierre) return conSuCodigo();
        temporal.conserva();
        prompter.message(laSolicitud(solicitud, nombre, cifNif) + QStringLiteral(" está incompleta"), Icon::Warning);
        return ResultadoCierre::Rehusada;
    }
    const long codigo = pasos.calculaDC(cifNif, temporal.carpeta(), temporal.nombre());
    QList<Remesar::IncidenciaRemesa> incidencias;
    const bool pasa = pasos.verifica(datos, prompter, cifNif, solicitud, temporal.ruta(), incidencias,
                                     temporal.carpeta(), temporal.nombre());
    // A failed read of the check was reported by it.
    if (!pasa && incidencias.isEmpty()) return cierre ? ResultadoCierre::Fallida : conSuCodigo();
    // A code that could not be computed is a failure whatever the check says: it is never stored.
    if (pasa && codigo < 0)
        incidencias.append({cifNif, QStringLiteral("Error al calcular el dígito de control"), solicitud});
    if (!incidencias.isEmpty()) {
        if (!cierre) return conSuCodigo();
        QString mensaje = laSolicitud(solicitud, nombre, cifNif) + QStringLiteral(" tiene algún error de coherencia:");
        for (const Remesar::IncidenciaRemesa& i : incidencias) mensaje += QStringLiteral("\r\n") + i.texto;
        prompter.message(mensaje + QStringLiteral("\r\n\r\nLa solicitud no se imprimirá"), Icon::Warning);
        return ResultadoCierre::Rehusada;
    }

    bool reabierta = false;
    bool historico = false;
    long remesadoCon = -1;  // the code of its last sending, when a remitted one takes another
    e = datos.EnTransaccion([&]() -> Error {
        Error leido;
        const Funciones::EstadoSolicitud estado = leeEstado(datos, cifNif, solicitud, leido);
        if (leido) return leido;
        const bool imprimible =
            cierre ? estado == Funciones::EstadoSolicitud::ListaParaImprimir
                   : Funciones::EsEstadoCerrado(estado) && estado <= Funciones::EstadoSolicitud::RemesadaTelematica;
        if (!imprimible) {
            reabierta = true;
            return Error::make(ErrorNumber::RowChanged, MensajeReabierta(solicitud, nombre, cifNif));
        }
        if (!cierre) {
            // Its forms carry the code it keeps: a new one only when its block gives another.
            const long guardado = long(Funciones::NuloACeroDoble(datos.Campo(kTablaDe2, QStringLiteral("FDE2DC"))));
            if (guardado == codigo) return {};
            if (estado != Funciones::EstadoSolicitud::Cerrada) remesadoCon = guardado;
            return sella(datos, cifNif, solicitud, codigo, false);
        }
        if (Error h = GuardaHistorico(datos, barra.barra, cifNif, solicitud, nombre, modificacion)) {
            historico = true;
            return h;
        }
        return SellaCierre(datos, cifNif, solicitud, codigo);
    });
    // Told only now: no transaction is open while the user reads.
    if (reabierta) {
        prompter.message(MensajeReabierta(solicitud, nombre, cifNif), Icon::Warning);
        return ResultadoCierre::Reabierta;
    }
    if (historico) {
        prompter.reportError(e);
        prompter.message(
            QStringLiteral("No se pudo guardar el histórico de la solicitud %1 de %2 (%3). La solicitud no "
                           "se imprimirá")
                .arg(solicitud)
                .arg(nombre, cifNif),
            Icon::Warning);
        return ResultadoCierre::Rehusada;
    }
    if (e) return falla(e);
    if (remesadoCon >= 0)
        prompter.message(
            Remesar::AvisoRemesadaConOtroCodigo(laSolicitud(solicitud, nombre, cifNif), codigo, remesadoCon),
            Icon::Warning);
    barra.texto(cifNif + QLatin1Char(' ') + nombre + QStringLiteral("   Imprimiendo..."));
    dc = codigo;
    return ResultadoCierre::Cerrada;
}

}  // namespace

}  // namespace Impresion
