/*
 * Looks up reference data for an enclosure, works out how much of its area is still free and turns
 * figures into display text. ParametrosDistribucion stores the parameters of the distribution
 * query, whose rows are the input of CalculaLibres and MuestraDistribucion; the second rewrites
 * them in place. The indices read by LeeIndicesComarca are what TextoIndice and TextoBarbecho
 * format. The database functions answer an Error and fill their reference arguments, which they
 * empty first.
 */
#include "declaration/calculadoras_superficie.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

Error NombresRecinto(cClaseDatosADO& datos, const QString& provincia, const QString& municipio,
                     QString& nombreProvincia, QString& nombreMunicipio)
{
    nombreProvincia.clear();
    nombreMunicipio.clear();
    Error e;
    RowList l = datos.LeerLista(QStringLiteral("SELECT FPRVNOMBRE FROM M00PRV WHERE FPRVCODPRV=?"), {provincia}, e);
    if (e) return e;
    if (l.rowCount() > 0) nombreProvincia = Values::asText(l.value(0, 0));
    l = datos.LeerLista(QStringLiteral("SELECT FMUNNOMBRE FROM M00MUN WHERE FMUNCODPRV=? AND FMUNCATAST=?"),
                        {provincia, municipio}, e);
    if (e) return e;
    // If this second read fails, the province name found before stays filled, so the Error decides
    // whether both names count.
    if (l.rowCount() > 0) nombreMunicipio = Values::asText(l.value(0, 0));
    return {};
}

Error ParametrosDistribucion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& provincia,
                             const QString& municipio, int poligono, qint64 parcela, int recinto)
{
    return Funciones::GuardaParametros(datos, {{QStringLiteral("CIFNIF"), cifNif},
                                               {QStringLiteral("Solicitud"), solicitud},
                                               {QStringLiteral("Provincia"), provincia},
                                               {QStringLiteral("Municipio"), municipio},
                                               {QStringLiteral("Poligono"), poligono},
                                               {QStringLiteral("Parcela"), parcela},
                                               {QStringLiteral("Recinto"), recinto}});
}

LibresDistribucion CalculaLibres(double superficieRecinto, const Funciones::RowArray& filas, const QString& cifNif)
{
    LibresDistribucion l;
    double propia = 0;
    double total = 0;
    const int n = filas.size() > kDisSembrada ? static_cast<int>(filas[kDisSembrada].size()) : 0;
    for (int r = 0; r < n; ++r) {
        const double s = Values::asNumber(filas[kDisSembrada].value(r));
        total += s;
        // Ownership is taken from kDisInvisible, a column MuestraDistribucion leaves alone, while
        // it blanks kDisCifNif. The free areas therefore come out the same before and after that
        // call.
        if (Values::asText(filas[kDisInvisible].value(r)) == cifNif) propia += s;
    }
    // With 10.456 of enclosure, 4 sown by the applicant and 3 by others, his free area is 10.456 -
    // 4 = 6.456 and that of the whole is 10.46 - 7 = 3.46.
    l.solicitante = superficieRecinto - propia;
    // What the window shows as the enclosure's area is what the whole is measured against.
    l.conjunto = Funciones::Redondea(superficieRecinto, 2) - total;
    return l;
}

QString TextoSuperficie(double valor) { return SpanishText::format(valor, QStringLiteral("##,##0.00")); }

// A whole of -3.20, more sown than the enclosure holds, gives the fixed text; -0.004 still goes
// through the normal format.
QString TextoLibreConjunto(double valor)
{
    // Sums of two-decimal areas carry binary noise; below half a hundredth is nothing.
    if (valor < -0.005) return QStringLiteral("0.00");
    return TextoSuperficie(valor);
}

QList<bool> MuestraDistribucion(Funciones::RowArray& filas, const QString& cifNif)
{
    QList<bool> propias;
    // An array without all the columns is left untouched and answers an empty list.
    if (filas.size() < kDisColumnas) return propias;
    const int n = static_cast<int>(filas[kDisInvisible].size());
    QString anterior;
    // Keeps a first row with an empty CIF/NIF from matching the initial empty text and losing its
    // name.
    bool hayAnterior = false;
    for (int r = 0; r < n; ++r) {
        const QString cif = Values::asText(filas[kDisInvisible].value(r));
        const bool propia = cif == cifNif;
        propias << propia;
        // Only neighbouring rows are compared, so another applicant's rows must come together for
        // his name to show once. For applicant A, rows A, B, B keep the three texts only in the
        // second.
        if (propia || (hayAnterior && cif == anterior)) {
            for (int c : {kDisCifNif, kDisSolicitante, kDisSolicitud}) filas[c][r] = QString();
        }
        anterior = cif;
        hayAnterior = true;
        // The codes are overwritten by their texts, so an array should pass through here only
        // once.
        switch (Values::asInteger(filas[kDisImpreso].value(r))) {
        case 1: filas[kDisImpreso][r] = QStringLiteral("PAC"); break;
        case 2: filas[kDisImpreso][r] = QStringLiteral("OLI"); break;
        case 3: filas[kDisImpreso][r] = QStringLiteral("CAS"); break;
        default: filas[kDisImpreso][r] = QString(); filas[kDisParcela][r] = QString();
        }
        const QString sr = Values::asText(filas[kDisSecReg].value(r));
        if (sr == QLatin1String("S"))
            filas[kDisSecReg][r] = QStringLiteral("Secano");
        else if (sr == QLatin1String("R"))
            filas[kDisSecReg][r] = QStringLiteral("Regadío");
    }
    return propias;
}

Error LeeIndicesComarca(cClaseDatosADO& datos, const QString& provincia, const QString& municipio,
                        IndicesComarca& indices)
{
    // A municipality without a comarca row leaves both indices Null, which the text functions test
    // for, unlike an index of 0.
    indices = {};
    Error e;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT C.FCOMIBS, C.FCOMIRC FROM M00MUN M INNER JOIN M00COM C ON C.FCOMCODPRV = M.FMUNCODPRV "
                       "AND C.FCOMCODCOM = M.FMUNCODCOM WHERE M.FMUNCODPRV=? AND M.FMUNCATAST=?"),
        {provincia, municipio}, e);
    if (e) return e;
    if (l.rowCount() > 0) {
        indices.ibs = l.value(0, 0);
        indices.irc = l.value(0, 1);
    }
    return {};
}

// The other look-ups here search municipalities by cadastral code, so an INE code has to be
// translated before it is handed to them.
Error CatastralMunicipio(cClaseDatosADO& datos, const QString& provincia, const QString& codigoIne, QString& catastral)
{
    catastral.clear();
    Error e;
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT FMUNCATAST FROM M00MUN WHERE FMUNCODPRV=? AND FMUNCODMUN=?"), {provincia, codigoIne}, e);
    if (!e && l.rowCount() > 0) catastral = Values::asText(l.value(0, 0));
    return e;
}

QString TextoIndice(const QVariant& indice)
{
    if (indice.isNull()) return {};
    return SpanishText::format(Values::asNumber(indice), QStringLiteral("#0.00"));
}

// An area of 12.5 with an index of 20 gives 12.5 / 100 * 20 = 2.5 of fallow. Text that cannot be
// read as a number counts as 0.
QString TextoBarbecho(const QString& area, const QVariant& ibs)
{
    const double indice = Values::asNumber(ibs);
    if (ibs.isNull() || indice == 0) return QStringLiteral("0,00");
    const double superficie = SpanishText::parseNumber(area).value_or(0);
    return SpanishText::format(Funciones::Redondea(superficie / 100 * indice, 2), QStringLiteral("####0.00"));
}

}  // namespace Declaracion
