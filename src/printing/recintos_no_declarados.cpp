/*
 * Finds the enclosures that the applicant declared in the previous campaign and has not declared
 * now, and keeps them in D00R38. CalculaRecintosNoDeclarados takes the earlier rows and drops
 * those that are too small, still declared, converted, not found in SIGPAC or of a use that
 * declares nothing. The caller then sorts the list, and GuardaRecintosNoDeclarados replaces the
 * stored rows with it. Comparison uses normalised codes, while the list keeps the codes as the
 * earlier file wrote them.
 */
#include "printing/recintos_no_declarados.h"

#include <QSet>
#include <algorithm>
#include <memory>

#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/sigpac.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

// SIGPAC uses of land that declares nothing (farm buildings, roads, urban land, ...): compared whole.
const QStringList kUsosSinDeclaracion = {QStringLiteral("AG"), QStringLiteral("CA"), QStringLiteral("ED"),
                                         QStringLiteral("IM"), QStringLiteral("ZC"), QStringLiteral("ZU"),
                                         QStringLiteral("ZV")};

// Province and municipality codes compared by their digits, whatever padding the files give them.
QString codigoR38(const QVariant& v, int ancho)
{
    // With a width of 2, "8" and "008" both become "08", so the two sources can be compared. A
    // number longer than the width is not cut, and a text that is not a number, the empty one
    // included, is returned trimmed.
    const QString t = Values::asText(v).trimmed();
    bool numerico = false;
    const int n = t.toInt(&numerico);
    return numerico ? QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')) : t;
}

// The separators keep neighbouring numbers apart: polygon 1 with parcel 23 and polygon 12 with
// parcel 3 would otherwise give the same key.
QString claveR38(const QString& prv, const QString& mun, qint64 pol, qint64 par, qint64 rec)
{
    return prv + QLatin1Char('|') + mun + QLatin1Char('|') + QString::number(pol) + QLatin1Char('|') +
           QString::number(par) + QLatin1Char('|') + QString::number(rec);
}

}  // namespace

// Returns false only after a failure, which has been reported and has emptied the list. The cases
// where the comparison cannot be made for lack of a path give a message and true, so the opening
// goes on.
bool CalculaRecintosNoDeclarados(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter,
                                 const QString& carpetaAnterior, const QString& cifNif, int solicitud,
                                 QList<RecintoNoDeclarado>& lista)
{
    lista.clear();
    if (carpetaAnterior.trimmed().isEmpty()) {
        prompter.message(kSinRutaDatosAnteriores, Icon::Information);
        return true;
    }
    Error e;
    auto falla = [&]() {
        lista.clear();
        prompter.reportError(e.at(QStringLiteral("frmPrepImprimir"), QStringLiteral("CalculaRecintosNoDeclarados")));
        return false;
    };
    std::unique_ptr<cClaseDatosDAO> anterior =
        Funciones::AbreCampana(carpetaAnterior, Funciones::Campana::Anterior, prompter, e);
    // Opening can also yield no database without setting an error; that becomes a file-not-found
    // error with the expected path, and the code below can rely on anterior.
    if (!e && !anterior)
        e = Error::make(ErrorNumber::FileNotFound,
                        Funciones::RutaCampana(carpetaAnterior, Funciones::Campana::Anterior));
    if (e) return falla();
    // The loop below reads these columns by position, 0 for CIFNIF to 6 for SUP_DEC, so the order
    // of the names matters.
    const RowList previos = Funciones::FilasCampana(
        *anterior, Funciones::kCampanaRecintos, cifNif,
        {QStringLiteral("CIFNIF"), QStringLiteral("COD_PROV"), QStringLiteral("COD_MUN"), QStringLiteral("COD_POLIG"),
         QStringLiteral("COD_PARC"), QStringLiteral("RECINTO"), QStringLiteral("SUP_DEC")},
        e);
    if (e) return falla();
    if (previos.rowCount() == 0) return true;

    // The enclosures the application declares now, in any parcel.
    QSet<QString> declarados;
    const RowList pac =
        datos.LeerLista(QStringLiteral("SELECT FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT FROM D00PAC "
                                       "WHERE FPACCIFNIF = ? AND FPACCODSOL = ?"),
                        {cifNif, solicitud}, e);
    if (e) return falla();
    // Keys are built with the same widths, 2 for the province and 3 for the municipality, as those
    // of the earlier rows below; a different width would make every enclosure look undeclared.
    for (int i = 0; i < pac.rowCount(); ++i)
        declarados.insert(claveR38(codigoR38(pac.value(i, 0), 2), codigoR38(pac.value(i, 1), 3),
                                   Values::asInteger(pac.value(i, 2)), Values::asInteger(pac.value(i, 3)),
                                   Values::asInteger(pac.value(i, 4))));

    for (int i = 0; i < previos.rowCount(); ++i) {
        // Stops at the first row of another CIF/NIF instead of skipping it, which relies on the
        // applicant's rows coming first and together.
        if (Values::asText(previos.value(i, 0)).trimmed() != cifNif.trimmed()) break;
        // Areas of hundredths: below 0.10 ha the agency raises nothing.
        if (qRound64(Values::asNumber(previos.value(i, 6)) * 100) < 10) continue;
        // The original texts go into the list; the padded codes serve only for the comparison and
        // the lookups.
        const QString prvTexto = Values::asText(previos.value(i, 1)).trimmed();
        const QString munTexto = Values::asText(previos.value(i, 2)).trimmed();
        const QString prv = codigoR38(previos.value(i, 1), 2);
        const QString mun = codigoR38(previos.value(i, 2), 3);
        const int pol = int(Values::asInteger(previos.value(i, 3)));
        const qint64 par = Values::asInteger(previos.value(i, 4));
        const int rec = int(Values::asInteger(previos.value(i, 5)));
        if (declarados.contains(claveR38(prv, mun, pol, par, rec))) continue;
        if (Funciones::ExisteConversion(datos, prv, mun, pol, long(par), rec, prompter)) continue;
        // Tested only once an enclosure really needs SIGPAC, so an applicant with nothing pending
        // sees no message. The list is still empty here, as nothing is added without SIGPAC.
        if (!sigpac) {
            prompter.message(kSinRutaSigpacIncidencia38, Icon::Information);
            return true;
        }
        Funciones::RecintoSigpac s;
        // False has two meanings: with e set the read failed and the whole calculation ends; with
        // e clear there is no such enclosure and the row is passed over.
        if (!Funciones::LeeRecintoSigpac(*sigpac, prv, mun, pol, par, rec, s, e)) {
            if (e) return falla();
            continue;
        }
        if (kUsosSinDeclaracion.contains(s.codUso.trimmed())) continue;
        // Cause, new holder and remarks are not filled here; they keep their defaults until
        // something else sets them before the save.
        RecintoNoDeclarado r;
        r.provincia = prvTexto;
        r.municipio = munTexto;
        r.poligono = pol;
        r.parcela = par;
        r.recinto = rec;
        lista.append(r);
    }
    return true;
}

void OrdenaRecintosNoDeclarados(QList<RecintoNoDeclarado>& lista)
{
    // Province and municipality are compared as text, so an unpadded "10" comes before "8", while
    // polygon, parcel and enclosure go by number. Equal rows keep their order.
    std::stable_sort(lista.begin(), lista.end(), [](const RecintoNoDeclarado& a, const RecintoNoDeclarado& b) {
        return std::tie(a.provincia, a.municipio, a.poligono, a.parcela, a.recinto) <
               std::tie(b.provincia, b.municipio, b.poligono, b.parcela, b.recinto);
    });
}

QString TextoRecintosNoDeclarados(int filas)
{
    return SpanishText::count(filas, QStringLiteral("recinto no declarado"), QStringLiteral("Recintos no declarados"));
}

Error GuardaRecintosNoDeclarados(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                 const QList<RecintoNoDeclarado>& lista)
{
    const QString t = QStringLiteral("D00R38");
    // The delete and the inserts stand or fall together, so a failed insert does not leave the
    // application without its earlier rows. An empty list simply removes them.
    return datos.EnPuntoDeRetorno([&]() -> Error {
        if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM D00R38 WHERE FR38CIFNIF = ? AND FR38CODSOL = ?"),
                                     false, {cifNif, solicitud}))
            return e;
        for (const RecintoNoDeclarado& r : lista) {
            // Prepares the D00R38 buffer afresh for each enclosure, before its fields are set, so
            // that no value carries over from the previous one.
            if (Error e = datos.InicializaTabla(t)) return e;
            datos.Campo(t, QStringLiteral("FR38CIFNIF"), cifNif);
            datos.Campo(t, QStringLiteral("FR38CODSOL"), solicitud);
            datos.Campo(t, QStringLiteral("FR38CODPRV"), r.provincia);
            datos.Campo(t, QStringLiteral("FR38CODMUN"), r.municipio);
            datos.Campo(t, QStringLiteral("FR38POLIGO"), r.poligono);
            datos.Campo(t, QStringLiteral("FR38PARCE"), r.parcela);
            datos.Campo(t, QStringLiteral("FR38RECINT"), r.recinto);
            datos.Campo(t, QStringLiteral("FR38SUPRED"), 0.0);
            datos.Campo(t, QStringLiteral("FR38CAUSA"), r.causa);
            // The holder's number is stored in one form: " 12345678z " becomes "12345678Z".
            datos.Campo(t, QStringLiteral("FR38NIFTIT"), r.nuevoTitular.trimmed().toUpper());
            datos.Campo(t, QStringLiteral("FR38OBSERV"), r.observaciones);
            if (Error e = datos.Nuevo(t, false)) return e;
        }
        return {};
    });
}

}  // namespace Impresion
