/*
 * Prints the certificate of sending of one remittance and finds the remittances that carried an
 * applicant. CertificadoDe selects the stored query, the report class and the table, so
 * applications and incidence sheets share one path. For printing, the certified rows are read once
 * and serve twice: all of them fill the report's list, and the first also supplies the heading.
 */
#include "remittance/certificado_envio.h"

#include "remittance/rptlistadocertificado.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/report_sink.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace Remesar {

QString ConsultaRemesasCertificables(CertificadoDe tipo)
{
    return tipo == CertificadoDe::Solicitudes ? QStringLiteral("[Mantenimiento de certificado remesa]")
                                              : QStringLiteral("[Mantenimiento de certificado de ficha]");
}

// ImprimirCertificado relies on this query taking the [Remesa] parameter, returning the columns it
// looks up by name, and putting first the row whose IR and Fecha belong in the heading.
QString ConsultaFilasCertificadas(CertificadoDe tipo)
{
    return tipo == CertificadoDe::Solicitudes ? QStringLiteral("[Solicitudes remesa]")
                                              : QStringLiteral("[Solicitudes ficha]");
}

bool ImprimirCertificado(cClaseDatosADO& datos, Prompter& prompter, ReportSink& sink, CertificadoDe tipo, int remesa,
                         const QString& codEntidad, const QDate& hoy)
{
    // The parameter has to be set before EjecutaQuery runs the query that uses it.
    datos.ParamQuery(QStringLiteral("[Remesa]"), remesa);
    Error e;
    const RowList filas = datos.EjecutaQuery(ConsultaFilasCertificadas(tipo), e);
    // Tested before the empty check, so that a failed query is reported as an error and not as a
    // remittance without dates or file numbers.
    if (e) {
        prompter.reportError(e.at(QStringLiteral("Remesar"), QStringLiteral("ImprimirCertificado")));
        return false;
    }
    if (filas.isEmpty()) {
        prompter.message(kSinFechasNiExpedientes, Icon::Information);
        return false;
    }
    ReportRows lista({QStringLiteral("Expediente"), QStringLiteral("CifNif"), QStringLiteral("Nombre"),
                      QStringLiteral("DC"), QStringLiteral("Ixen")},
                     {});
    // Columns are found by name, so their order in the query does not matter; the order of the
    // values must match the ReportRows headings above. A code of 42 prints as 00042.
    for (int f = 0; f < filas.rowCount(); ++f)
        lista.append({Funciones::NuloACadena(filas.value(f, filas.columnIndex(QLatin1String("Expediente")))),
                      Funciones::NuloACadena(filas.value(f, filas.columnIndex(QLatin1String("CifNif")))),
                      Funciones::NuloACadena(filas.value(f, filas.columnIndex(QLatin1String("Nombre")))),
                      // The control code prints with its five digits.
                      Funciones::RellenaCeros(filas.value(f, filas.columnIndex(QLatin1String("DC"))), 5),
                      Funciones::NuloACadena(filas.value(f, filas.columnIndex(QLatin1String("Ixen"))))});
    // The sheet report is held through the application report's type, so the steps below serve
    // both.
    std::unique_ptr<rptListadoCertificadoRemesa> informe;
    if (tipo == CertificadoDe::Solicitudes)
        informe = std::make_unique<rptListadoCertificadoRemesa>(datos);
    else
        informe = std::make_unique<rptListadoCertificadoFicha>(datos);
    // lista is given up here; the heading below reads from filas, which stays whole.
    informe->rsDatosRem(std::move(lista));
    // The first row has the lowest file number.
    DatosCertificado d;
    d.remesa = QString::number(remesa);
    d.codEntidad = codEntidad;
    d.registro = Funciones::NuloACadena(filas.value(0, filas.columnIndex(QLatin1String("IR"))));
    d.fecha = FechaHoraGuardada(filas.value(0, filas.columnIndex(QLatin1String("Fecha"))));
    d.hoy = hoy;
    // The heading is filled before the preview, so an error here leaves nothing shown.
    if (Error r = RellenaCertificado(*informe, datos, d)) {
        prompter.reportError(r.at(QStringLiteral("Remesar"), QStringLiteral("ImprimirCertificado")));
        return false;
    }
    sink.preview(*informe);
    return true;
}

QList<int> RemesasDelSolicitante(cClaseDatosADO& datos, CertificadoDe tipo, const QString& cifNif, Error& error)
{
    // The condition above zero leaves out rows whose remittance number is 0 or null, and DISTINCT
    // gives a remittance once however many of the applicant's rows it carried. No order is
    // requested, so callers cannot count on one.
    const RowList filas = datos.LeerLista(
        tipo == CertificadoDe::Solicitudes
            ? QStringLiteral("SELECT DISTINCT FDE2REMPAC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2REMPAC > 0")
            : QStringLiteral("SELECT DISTINCT FFICNUMREM FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMREM > 0"),
        {cifNif}, error);
    QList<int> out;
    for (int f = 0; f < filas.rowCount(); ++f) out << filas.value(f, 0).toInt();
    return out;
}

}  // namespace Remesar
