/*
 * Stores what a block says about its own processing: findings, allegations, the expected amount
 * and enclosures of the previous campaign. ERR, ALE and I38 each add a row through NuevaFila,
 * while IMP changes the header row D00DE3 already in the buffer and so requires the header first.
 * Findings draw their number from a counter in the block state and their text from the catalogue.
 */
#include "import/lectores_diagnostico.h"

#include "import/bloque_remesa.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"

namespace Importar {

namespace {

// A location code stored empty when its digits are all zeros (or blanks).
QString codigoLugar(const LineaRemesa& l, const char* campo)
{
    // One character other than zero or blank is enough to keep the code whole, zeros included:
    // "08" stays "08", while "00" and " 0" become empty.
    const QString c = l.bruto(campo);
    for (const QChar ch : c)
        if (ch != QLatin1Char('0') && ch != QLatin1Char(' ')) return c;
    return {};
}

}  // namespace

Error ImportaERR(EstadoBloque& b, const LineaRemesa& l)
{
    // Code and subcode are compared as numbers, so the zeros that pad them in the line do not
    // matter for the catalogue.
    const qint64 codigo = l.entero("FERRCODERR");
    const qint64 subcodigo = l.entero("FERRSUBCOD");
    Error e;
    const RowList catalogo = b.datos.LeerLista(
        QStringLiteral("SELECT FERRNOMBRE, FERRNOMSUB FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = ? LIMIT 1"),
        {codigo, subcodigo}, e);
    if (e) return e;
    const QString nombre = catalogo.isEmpty() ? QStringLiteral("ERROR NO ENCONTRADO EN LA TABLA DE ERRORES")
                                              : Funciones::NuloACadena(catalogo.value(0, 0)) + QLatin1Char(' ') +
                                                    Funciones::NuloACadena(catalogo.value(0, 1));
    // Counted only after the catalogue has been read, so a failed query uses up no number. A code
    // missing from the catalogue still gets its number and its row.
    const int numero = ++b.hallazgos;
    return NuevaFila(b, "D00ERR", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FERRNUMERO"), numero);
        d.Campo(t, QStringLiteral("FERRNUMORD"), 0);
        d.Campo(t, QStringLiteral("FERRCODERR"), codigo);
        d.Campo(t, QStringLiteral("FERRSUBCOD"), subcodigo);
        d.Campo(t, QStringLiteral("FERRNOMBRE"), nombre);
        d.Campo(t, QStringLiteral("FERRCODPRV"), codigoLugar(l, "FERRCODPRV"));
        d.Campo(t, QStringLiteral("FERRCODMUN"), codigoLugar(l, "FERRCODMUN"));
        for (const char* c : {"FERRPOLIGO", "FERRPARCE", "FERRRECINT", "FERRNUMIMP", "FERRNUMPA"})
            d.Campo(t, QLatin1String(c), l.entero(c));
        d.Campo(t, QStringLiteral("FERRNUMIDE"), l.texto("FERRNUMIDE"));
        d.Campo(t, QStringLiteral("FERRTIPERR"), l.bruto("FERRTIPERR"));
    });
}

Error ImportaALE(EstadoBloque& b, const LineaRemesa& l)
{
    // The writer sends no other letter; a line with one has no type to store under.
    const int tipo = QStringLiteral("PIA").indexOf(l.bruto("FALETIPO"));
    // An empty text needs its own test, because indexOf finds it at 0 and it would pass for "P".
    if (l.bruto("FALETIPO").trimmed().isEmpty() || tipo < 0) return {};
    return NuevaFila(b, "D00ALE", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FALETIPO"), 97 + tipo);
        d.Campo(t, QStringLiteral("FALETEXTO"), l.texto("FALETEXTO"));
    });
}

Error ImportaIMP(EstadoBloque& b, const LineaRemesa& l)
{
    if (Error e = RequiereCabecera(b, l)) return e;
    const QString de3 = QStringLiteral("D00DE3");
    b.datos.Campo(de3, QStringLiteral("FDE3IMPRPU"), l.area("FDE3IMPRPU"));
    // Saved at once, not left for the end of the block.
    return b.datos.Actualizar(de3, false);
}

Error ImportaI38(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00R38", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FR38CODPRV"), l.texto("FR38CODPRV"));
        d.Campo(t, QStringLiteral("FR38CODMUN"), l.texto("FR38CODMUN"));
        // Read by their leading digits: letters give 0 and never refuse the line.
        for (const char* c : {"FR38POLIGO", "FR38PARCE", "FR38RECINT", "FR38CAUSA"})
            d.Campo(t, QLatin1String(c), l.entero(c));
        d.Campo(t, QStringLiteral("FR38SUPRED"), l.area("FR38SUPRED"));
        d.Campo(t, QStringLiteral("FR38NIFTIT"), NifLeido(l.partesNif("FR38NIFTIT")));
        d.Campo(t, QStringLiteral("FR38OBSERV"), l.texto("FR38OBSERV"));
    });
}

}  // namespace Importar
