/*
 * Writes the finding, allegation and amount records of an application into the shared block. Two
 * of the writers pass a function that also decides, through its result, whether a row is sent: a
 * false leaves it out.
 */
#include "remittance/escritores_diagnostico.h"

#include "shell/text/funciones_valores.h"

namespace Remesar {

QString LetraAlegacion(const QVariant& tipo)
{
    switch (int(Funciones::NuloACeroDoble(tipo))) {
    case 97: return QStringLiteral("P");
    case 98: return QStringLiteral("I");
    case 99: return QStringLiteral("A");
    // The empty text is more than a missing letter: ExportarALEGACIONES takes it as the sign to
    // drop the row.
    default: return {};
    }
}

Error ExportarDIAGNOSTICO(Bloque& b)
{
    // The extra-text rows of a finding stay at home: the reader rebuilds the text from the catalogue.
    const Deriva principales = [](const RowList& f, int i, LineasRegistro&) {
        // Of three rows numbered 0, 1 and 2 in FERRNUMORD, only the one with 0 is written.
        return Funciones::NuloACeroDoble(f.value(i, f.columnIndex(QStringLiteral("FERRNUMORD")))) == 0;
    };
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("ERR"), QStringLiteral("[Consulta Linea Errores]"), Filas::Todas, principales),
        QStringLiteral("ExportarDIAGNOSTICO"));
}

Error ExportarALEGACIONES(Bloque& b)
{
    // The letter replaces the number in the column of the same name, so 98 goes out as "I". A type
    // such as 50 has no letter, and its row is skipped without an error.
    const Deriva letra = [](const RowList& f, int i, LineasRegistro& l) {
        const QString tipo = LetraAlegacion(f.value(i, f.columnIndex(QStringLiteral("FALETIPO"))));
        l.pon(QStringLiteral("FALETIPO"), tipo);
        return !tipo.isEmpty();
    };
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("ALE"), QStringLiteral("[Consulta Linea ALE]"), Filas::Todas, letra),
        QStringLiteral("ExportarALEGACIONES"));
}

Error ExportarIMP(Bloque& b)
{
    return EnEscritor(EscribeFilas(b, QStringLiteral("IMP"), QStringLiteral("[Consulta Linea IMP]"), Filas::Todas),
                      QStringLiteral("ExportarIMP"));
}

Error ExportarI38(Bloque& b)
{
    return EnEscritor(EscribeFilas(b, QStringLiteral("I38"), QStringLiteral("[Consulta linea I38]"), Filas::Todas),
                      QStringLiteral("ExportarI38"));
}

}  // namespace Remesar
