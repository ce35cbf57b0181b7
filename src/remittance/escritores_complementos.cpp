/*
 * Writes the records of the complementary schemes and the checking list of documents into the
 * shared block. Most writers are one call to filasDe with a record type, a query and the name to
 * report in errors. The checking list works differently: ExportarDOCUMENTOSLISTADOCOMPROBACION
 * picks the list from rows already in the data buffers, and ExportarLCySLC runs its own query and
 * packs all the documents into a single line of marks.
 */
#include "remittance/escritores_complementos.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_flags.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/registros_remesa.h"

namespace Remesar {

namespace {

// Gathers what the short writers have in common. The derive function comes before the module, so a
// writer that only needs another module, such as ExportarDSU, has to pass empty braces first.
Error filasDe(Bloque& b, const char* tipo, const char* consulta, Filas filas, const char* procedimiento,
              const Deriva& deriva = {}, const QString& modulo = kModulo)
{
    return EnEscritor(EscribeFilas(b, QLatin1String(tipo), QLatin1String(consulta), filas, deriva),
                      QLatin1String(procedimiento), modulo);
}

}  // namespace

Error ExportarICR(Bloque& b) { return filasDe(b, "ICR", "[Consulta Linea ICR]", Filas::Primera, "ExportarICR"); }

Error ExportarSUB(Bloque& b) { return filasDe(b, "SUB", "[Consulta linea SUB]", Filas::Todas, "ExportarSUB"); }

Error ExportarPSU(Bloque& b) { return filasDe(b, "PSU", "[Parcelas subrogadas]", Filas::Todas, "ExportarPSU"); }

Error ExportarDSU(Bloque& b)
{
    return filasDe(b, "DSU", "[Consulta Linea Razas Subrogadas]", Filas::Todas, "ExportarDSU", {}, kModuloAmb);
}

Error ExportarESU(Bloque& b)
{
    return filasDe(b, "ESU", "[Consulta Linea Especies Subrogadas]", Filas::Todas, "ExportarESU", {}, kModuloAmb);
}

Error ExportarSFO(Bloque& b) { return filasDe(b, "SFO", "[Consulta Linea SUB-FOR]", Filas::Todas, "ExportarSFO"); }

Error ExportarPSF(Bloque& b)
{
    return filasDe(b, "PSF", "[Parcelas Subrogadas Forestacion]", Filas::Todas, "ExportarPSF");
}

Error ExportarDOC(Bloque& b) { return filasDe(b, "DOC", "[Consulta Linea DOC]", Filas::Primera, "ExportarDOC"); }

Error ExportarCTR(Bloque& b)
{
    return filasDe(b, "CTR", "[Mantenimiento de contratos tabaco]", Filas::Todas, "ExportarCTR");
}

Error ExportarDAP(Bloque& b) { return filasDe(b, "DAP", "[Consulta linea DAP]", Filas::Todas, "ExportarDAP"); }

Error ExportarDOCUMENTOSLISTADOCOMPROBACION(Bloque& b)
{
    // The rows the block writer read into the buffers.
    if (Funciones::NuloACeroDoble(b.datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("fImpNListC"))) <= 0)
        return {};
    // A non-zero FDE1COMREM selects list "R" (LC7), and 0 selects "L" (LCO).
    const bool complementaria =
        Funciones::NuloACeroDoble(b.datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM"))) != 0;
    return EnEscritor(ExportarLCySLC(b, complementaria ? QLatin1Char('R') : QLatin1Char('L')),
                      QStringLiteral("ExportarDOCUMENTOSLISTADOCOMPROBACION"));
}

Error ExportarLCySLC(Bloque& b, QChar lista)
{
    const QString procedimiento = QStringLiteral("ExportarLCySLC");
    const bool lco = lista == QLatin1Char('L');
    // Tested first because the code below only asks whether the letter is "L" and would treat any
    // other as "R".
    if (!lco && lista != QLatin1Char('R'))
        return EnEscritor(
            Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Lista de documentos desconocida: %1").arg(lista)),
            procedimiento);
    // The list's documents in their order, each with the application's first row of it, if any.
    const QString orden = lco ? QStringLiteral("FLCOORDLCO") : QStringLiteral("FLCOORDREM");
    // Used twice, once for Id and once for FDLCMARCA; the same order and limit make both come from
    // the same row. Without a matching row the subquery gives null, and the document still keeps
    // its place in the result.
    const QString entregado = QStringLiteral(
        "(SELECT D.%1 FROM D00DLC D WHERE D.FDLCCIFNIF = ?1 AND D.FDLCCODSOL = ?2 AND D.FDLCCODDOC = L.FLCOCODIGO "
        "ORDER BY D.Id LIMIT 1)");
    Error e;
    const RowList documentos = b.datos.LeerLista(
        QStringLiteral("SELECT %1, %2 FROM M00LCO L WHERE L.%3 > 0 ORDER BY L.%3, L.FLCOCODIGO")
            .arg(entregado.arg(QStringLiteral("Id")), entregado.arg(QStringLiteral("FDLCMARCA")), orden),
        {b.cifNif, b.solicitud}, e);
    if (e) return EnEscritor(e, procedimiento);
    // One mark per document: "S" delivered, "N" listed but not delivered, a blank when the list lacks it.
    QString marcas;
    for (int d = 0; d < documentos.rowCount(); ++d) {
        // The null Id, not a null mark, tells that the application has no row for the document.
        // The blank must be written, since a mark is known only by its position: delivered, no
        // row, not delivered gives "S N".
        if (documentos.value(d, 0).isNull())
            marcas += QLatin1Char(' ');
        else
            marcas +=
                Funciones::ValorSN(documentos.value(d, 1)) == QLatin1String("S") ? QLatin1Char('S') : QLatin1Char('N');
    }
    // No document in the list means no line at all, and this is not an error.
    if (marcas.isEmpty()) return {};
    // The result of find is used unchecked, so LCO and LC7 must both be in the record registry.
    // There is no row list behind this line: its only value put here is Marcas.
    LineasRegistro linea(*Funciones::oRegistrosRemesa().find(lco ? QStringLiteral("LCO") : QStringLiteral("LC7")),
                         nullptr);
    linea.pon(QStringLiteral("Marcas"), marcas);
    return EnEscritor(linea.escribe(b), procedimiento);
}

Error ExportarCLC(Bloque& b)
{
    const Deriva impreso = [](const RowList& f, int i, LineasRegistro& l) {
        // Other form numbers go on just as they were read. The 9 is wrapped in a QVariant to give
        // both branches the same type.
        const QVariant v = f.value(i, f.columnIndex(QStringLiteral("FCLCNUMIMP")));
        l.pon(QStringLiteral("FCLCNUMIMP"),
              Funciones::NuloACeroDoble(v) == 10 ? QVariant(9) : v);  // form 10 goes as 09
        return true;
    };
    return filasDe(b, "CLC", "[Consulta Linea CLC]", Filas::Todas, "ExportarCLC", impreso);
}

Error ExportarADI(Bloque& b) { return filasDe(b, "ADI", "[Consulta Linea ADI]", Filas::Primera, "ExportarADI"); }

}  // namespace Remesar
