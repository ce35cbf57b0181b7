/*
 * Writes the livestock records of an application into the shared block. Most writers hand a record
 * type and a query to lineas, which writes whatever rows the query gives. ExportarVN and
 * ExportarGAA run their queries themselves, because their record must go out even when there is no
 * row, and they then write a line with row -1.
 */
#include "remittance/escritores_ganaderia.h"

#include "shell/text/funciones_valores.h"
#include "shell/text/registros_remesa.h"

namespace Remesar {

namespace {

// The module comes before the derive function here, the reverse of filasDe in
// escritores_complementos.cpp, so calls cannot be copied from one file to the other unchanged.
Error lineas(Bloque& b, const char* tipo, const char* consulta, Filas filas, const char* procedimiento,
             const QString& modulo = kModulo, const Deriva& deriva = {})
{
    return EnEscritor(EscribeFilas(b, QLatin1String(tipo), QLatin1String(consulta), filas, deriva),
                      QLatin1String(procedimiento), modulo);
}

}  // namespace

Error ExportarPGR(Bloque& b) { return lineas(b, "PGR", "[Consulta Linea PGR]", Filas::Primera, "ExportarPGR"); }

Error ExportarDPG(Bloque& b) { return lineas(b, "DPG", "[Consulta Linea DPG]", Filas::Todas, "ExportarDPG"); }

Error ExportarPPG(Bloque& b)
{
    return lineas(b, "PPG", "[Mantenimiento de Profesionales]", Filas::Todas, "ExportarPPG");
}

Error ExportarRPG(Bloque& b) { return lineas(b, "RPG", "[Consulta Linea PGRRev]", Filas::Todas, "ExportarRPG"); }

Error ExportarVN(Bloque& b)
{
    const QString procedimiento = QStringLiteral("ExportarVN");
    Error e;
    const RowList filas = Consulta(b, QStringLiteral("[Consulta Linea VN]"), e);
    if (e) return EnEscritor(e, procedimiento);
    // The rows are handed over by address, so filas must stay alive until escribe has run.
    LineasRegistro linea(*Funciones::oRegistrosRemesa().find(QStringLiteral("VN0")), &filas);
    // Without a row every flag is "N"; with one, column 29 says that no milk is sold.
    const QVariant vende = filas.value(0, filas.columnIndex(QStringLiteral("FVN0VENLEC")));
    // True only for an explicit zero: "0" gives true and "1" gives false. A blank also reads as
    // zero in the numeric test, so the text test is needed to keep a missing answer from being
    // sent as a no.
    linea.pon(QStringLiteral("NoVendeLeche"),
              !Funciones::NuloACadena(vende).trimmed().isEmpty() && Funciones::NuloACeroDoble(vende) == 0);
    return EnEscritor(linea.escribe(b, filas.isEmpty() ? -1 : 0), procedimiento);
}

Error ExportarOVC(Bloque& b) { return lineas(b, "OVC", "[Consulta Linea OVCAL]", Filas::Primera, "ExportarOVC"); }

Error ExportarLAC(Bloque& b) { return lineas(b, "LAC", "[Exporta Linea LAC]", Filas::Primera, "ExportarLAC"); }

Error ExportarGAA(Bloque& b)
{
    const QString procedimiento = QStringLiteral("ExportarGAA");
    Error e;
    const RowList gan = Consulta(b, QStringLiteral("[Consulta Linea GANA]"), e);
    if (e) return EnEscritor(e, procedimiento, kModuloAmb);
    // One value for the whole application, repeated below on every holding's line; it is false
    // when the first query gives no row.
    const QVariant trashumancia =
        gan.isEmpty() ? QVariant(false) : gan.value(0, gan.columnIndex(QStringLiteral("FGANTRHSM4")));
    const RowList explotaciones = Consulta(b, QStringLiteral("[Consulta Linea explotaciones SM1]"), e);
    if (e) return EnEscritor(e, procedimiento, kModuloAmb);
    LineasRegistro linea(*Funciones::oRegistrosRemesa().find(QStringLiteral("GAA")), &explotaciones);
    // Runs at least once: three holdings give three lines, and none gives a single line with an
    // empty FSM1CODEXP and row -1.
    for (int i = 0; i < std::max(1, explotaciones.rowCount()); ++i) {
        linea.pon(QStringLiteral("FGANTRHSM4"), trashumancia);
        if (explotaciones.isEmpty()) linea.pon(QStringLiteral("FSM1CODEXP"), QString());  // the line without holding
        // The first line that fails ends the writer, and the holdings after it are not tried.
        if ((e = linea.escribe(b, explotaciones.isEmpty() ? -1 : i))) return EnEscritor(e, procedimiento, kModuloAmb);
    }
    return {};
}

Error ExportarES2(Bloque& b)
{
    return lineas(b, "ES2", "[Mantenimiento de Razas en impreso GAN-A]", Filas::Todas, "ExportarES2", kModuloAmb);
}

Error ExportarES4(Bloque& b)
{
    // The query names the holding and the species CODEXP and RazaEspecie.
    const Deriva nombres = [](const RowList& f, int i, LineasRegistro& l) {
        // Both values pass unchanged under the names the record expects, and no row is dropped.
        l.pon(QStringLiteral("FEX4CODEXP"), f.value(i, f.columnIndex(QStringLiteral("CODEXP"))));
        l.pon(QStringLiteral("FSP4NOMESP"), f.value(i, f.columnIndex(QStringLiteral("RazaEspecie"))));
        return true;
    };
    return lineas(b, "ES4", "[Consulta Linea explotaciones SM4]", Filas::Todas, "ExportarES4", kModuloAmb, nombres);
}

}  // namespace Remesar
