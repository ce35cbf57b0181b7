/*
 * Turns query rows into record lines of the remittance block, with one exported function per kind
 * of record. Plain records go through EscribeFilas, with a Deriva callback where fields must be
 * computed, while the PC forms go through lineasPAC, which shares one query and splits its rows by
 * form. The CER line depends only on whether two queries return rows. The writers pass their
 * result through EnEscritor with their own name and hand the Error to the caller instead of
 * reporting it.
 */
#include "remittance/escritores_superficies.h"

#include <map>

#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/spanish_text.h"

namespace Remesar {

namespace {

// Each letter here has a flag field named "Linea" plus the letter, so A sets LineaA. The
// terminating zero ends the loops in lineasPAC.
const char* const kLetrasLinea = "ABGHKLMOQRSUVWXZ";

int columna(const RowList& f, const char* nombre) { return f.columnIndex(QLatin1String(nombre)); }

// Crop or variety name and the variety code of a PC line.
void variedad(const RowList& f, int i, LineasRegistro& l)
{
    const QString codigo = Funciones::NuloACadena(f.value(i, columna(f, "FPAGCODVAR")));
    // The code "..." stands for no variety, and the name then comes from FPRDNOMBRE instead of
    // FVARNOMBRE.
    const bool sinVariedad = codigo == QLatin1String("...");
    l.pon(QStringLiteral("NombreCultivo"), f.value(i, columna(f, sinVariedad ? "FPRDNOMBRE" : "FVARNOMBRE")));
    l.pon(QStringLiteral("FPAGCODVAR"), Funciones::FormateaVariedad(codigo));
}

// The enclosure lines of the forms in `impresos`, each as "PC" + its form, from [Consulta Linea PAC].
Error lineasPAC(Bloque& b, const QList<int>& impresos, bool todasLasLetras)
{
    Error e;
    const RowList filas = Consulta(b, QStringLiteral("[Consulta Linea PAC]"), e);
    if (e) return e;
    const int cImpreso = columna(filas, "FPAGNUMIMP");
    const int cLineas = columna(filas, "FPAGLINAYU");
    // One LineasRegistro per form, made when the form's first row turns up and reused for its
    // later rows, so a field must be set again on each row or it may not belong to that row.
    std::map<int, LineasRegistro> porTipo;
    for (int i = 0; i < filas.rowCount(); ++i) {
        const int impreso = int(Funciones::NuloACeroDoble(filas.value(i, cImpreso)));
        // ExportarPAC and ExportarREM read the same query, so the rows that belong to the other
        // writer are passed over here.
        if (!impresos.contains(impreso)) continue;
        auto it = porTipo.find(impreso);
        if (it == porTipo.end()) {
            const RecordLayout* layout = Funciones::oRegistrosRemesa().find(QStringLiteral("PC%1").arg(impreso));
            it = porTipo.emplace(impreso, LineasRegistro(*layout, &filas)).first;
        }
        LineasRegistro& l = it->second;
        variedad(filas, i, l);
        const QString lineas = Funciones::NuloACadena(filas.value(i, cLineas));
        // Built once, on the first row that gets this far, and kept for later calls; campos[k] is
        // the field of kLetrasLinea[k], so both must keep the same order.
        static const QStringList campos = [] {
            QStringList c;
            for (int k = 0; kLetrasLinea[k]; ++k) c << QStringLiteral("Linea") + QLatin1Char(kLetrasLinea[k]);
            return c;
        }();
        for (int k = 0; kLetrasLinea[k]; ++k) {
            const QChar letra = QLatin1Char(kLetrasLinea[k]);
            // ExportarREM passes false, so of the letter fields a PC7 line sets LineaV only.
            if (!todasLasLetras && letra != QLatin1Char('V')) continue;
            // R and S count only as the whole aid-line text; the other letters anywhere in it.
            const bool sola = letra == QLatin1Char('R') || letra == QLatin1Char('S');
            // With the text "AR" LineaA is true and LineaR false; LineaR needs the text to be
            // exactly "R".
            l.pon(campos[k], sola ? lineas.size() == 1 && lineas[0] == letra : lineas.contains(letra));
        }
        if (todasLasLetras) {
            // Either column is enough to set the flag, and a value made of blanks counts as empty.
            const bool agro =
                !Funciones::NuloACadena(filas.value(i, columna(filas, "FPAG2078AY"))).trimmed().isEmpty() ||
                !Funciones::NuloACadena(filas.value(i, columna(filas, "FPAGAMB1"))).trimmed().isEmpty();
            l.pon(QStringLiteral("AyudaAgroambiental"), agro);
        }
        if ((e = l.escribe(b, i))) return e;
    }
    return {};
}

// The digits and decimals of the coordinate columns of a sketch line.
bool coordenadas(const RowList& f, int i, LineasRegistro& l, const char* x, const char* y)
{
    // Each column fills two fields: its digits under the column's own name, and the number of
    // decimals under that name plus "/decimales".
    for (const char* c : {x, y}) {
        QString digitos;
        int decimales = 0;
        DigitosCoordenada(f.value(i, f.columnIndex(QLatin1String(c))), digitos, decimales);
        l.pon(QLatin1String(c), digitos);
        l.pon(QLatin1String(c) + QStringLiteral("/decimales"), decimales);
    }
    return true;
}

}  // namespace

void DigitosCoordenada(const QVariant& valor, QString& digitos, int& decimales)
{
    QString texto;
    // A number is written without exponent and with the fewest digits that give the same double
    // back, so -3.25 becomes "-325" with 2 decimals and 430000 stays whole with 0. A value that is
    // not a number is kept as trimmed text and split at its first point in the same way.
    if (const std::optional<double> d = SpanishText::toNumber(valor))
        texto = QString::number(*d, 'f', QLocale::FloatingPointShortest);
    else
        texto = Funciones::NuloACadena(valor).trimmed();
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    decimales = punto < 0 ? 0 : int(texto.size() - punto - 1);
    digitos = punto < 0 ? texto : texto.left(punto) + texto.mid(punto + 1);
}

Error ExportarRAS(Bloque& b)
{
    return EnEscritor(EscribeFilas(b, QStringLiteral("RAS"), QStringLiteral("[Consulta Linea ASR]"), Filas::Todas),
                      QStringLiteral("ExportarRAS"));
}

// Each writer keeps to its own forms: a PC7 line among PC1 lines would fail the block's check.
Error ExportarPAC(Bloque& b) { return EnEscritor(lineasPAC(b, {1, 3, 4, 5}, true), QStringLiteral("ExportarPAC")); }

Error ExportarREM(Bloque& b) { return EnEscritor(lineasPAC(b, {7}, false), QStringLiteral("ExportarREM")); }

Error ExportarCER(Bloque& b)
{
    // Both queries must succeed before the line is built, so a failed one is never taken for "no
    // parcels".
    Error e;
    const RowList q = Consulta(b, QStringLiteral("[Parcelas Agricolas con Q]"), e);
    if (e) return EnEscritor(e, QStringLiteral("ExportarCER"));
    const RowList z = Consulta(b, QStringLiteral("[Parcelas Agricolas con Z]"), e);
    if (e) return EnEscritor(e, QStringLiteral("ExportarCER"));
    // The line has no row list behind it: both fields come from whether the queries found
    // anything, and an empty result still gives a line, with false in its field.
    LineasRegistro linea(*Funciones::oRegistrosRemesa().find(QStringLiteral("CER")), nullptr);
    linea.pon(QStringLiteral("ParcelasQ"), !q.isEmpty());
    linea.pon(QStringLiteral("ParcelasZ"), !z.isEmpty());
    return EnEscritor(linea.escribe(b), QStringLiteral("ExportarCER"));
}

Error ExportarPCE(Bloque& b)
{
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("PCE"), QStringLiteral("[Consulta linea parcelas CER]"), Filas::Todas),
        QStringLiteral("ExportarPCE"));
}

Error ExportarCROQUIS(Bloque& b)
{
    // The coordinates need this callback because one column value has to fill two fields of the
    // record.
    const Deriva xy = [](const RowList& f, int i, LineasRegistro& l) {
        return coordenadas(f, i, l, "FCRQUTM_X", "FCRQUTM_Y");
    };
    return EnEscritor(
        EscribeFilas(b, QStringLiteral("CRQ"), QStringLiteral("[Consulta Linea CROQUIS]"), Filas::Todas, xy),
        QStringLiteral("ExportarCROQUIS"));
}

Error ExportarCRS(Bloque& b)
{
    // Same derivation as in ExportarCROQUIS, on the FCRS columns.
    const Deriva xy = [](const RowList& f, int i, LineasRegistro& l) {
        return coordenadas(f, i, l, "FCRSUTM_X", "FCRSUTM_Y");
    };
    return EnEscritor(EscribeFilas(b, QStringLiteral("CRS"), QStringLiteral("[Consulta Linea CRS]"), Filas::Todas, xy),
                      QStringLiteral("ExportarCRS"));
}

}  // namespace Remesar
