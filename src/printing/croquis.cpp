/*
 * Works out which parcels of an application need a plan, and stores that list with its marks.
 * CalculaCroquis reads the saved marks and the parcel lines, gathers consecutive lines into one
 * parcel, totals its enclosure areas and tests the parcel against the declared area and the sums
 * held by SumasRecintos. It takes the header flags from the buffered D00DEC and D00DE1 rows, so
 * these must be loaded for the same application beforehand. GuardaCroquis then replaces the stored
 * rows with the list, and the next calculation picks the marks up from there.
 */
#include "printing/croquis.h"

#include <algorithm>
#include <cmath>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/sigpac.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

const QString kVentanaCroquis = QStringLiteral("frmPrepImprimir");

// Areas compared to the hundredth, as they are stored.
qint64 centesimas(double v) { return std::llround(Funciones::Redondea(v, 2) * 100); }

// Builds the text key shared by Lee and busca, so both sides must go through it. Province and
// municipality stay as trimmed text, where "02" and "2" differ, while the other three parts are
// written as integers: "28", "079", 5, 12 and 3 give "28|079|5|12|3". The bars keep 1 and 12 apart
// from 11 and 2.
QString claveRecinto(const QVariant& provincia, const QVariant& municipio, const QVariant& poligono,
                     const QVariant& parcela, const QVariant& recinto)
{
    return Values::asText(provincia).trimmed() + QLatin1Char('|') + Values::asText(municipio).trimmed() +
           QLatin1Char('|') + QString::number(Values::asInteger(poligono)) + QLatin1Char('|') +
           QString::number(Values::asInteger(parcela)) + QLatin1Char('|') + QString::number(Values::asInteger(recinto));
}

// A flag of the parcel that may be stored as a number or a text: set unless empty or 0.
bool marcado(const QVariant& v)
{
    // "0" with blanks around it still counts as not set, whereas "1", "-1" or "S" count as set.
    const QString t = Values::asText(v).trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

bool campoDelimitador(const cClaseDatosADO& datos, Prompter& prompter, const char* procedimiento, bool cambio)
{
    Error e;
    const QVariant control = datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECDCDG"), e);
    QVariant modificada;
    // The second field is read only when the change is asked about and the first read succeeded,
    // so e still holds the first failure when it is reported.
    if (!e && cambio) modificada = datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECMODDG"), e);
    if (e) {
        prompter.reportError(e.at(kVentanaCroquis, QLatin1String(procedimiento)));
        return false;
    }
    return Funciones::ProcedeDelDelimitador(control) && (!cambio || Values::asFlag(modificada));
}

}  // namespace

bool EsSolicitudDelimitador(const cClaseDatosADO& datos, Prompter& prompter)
{
    return campoDelimitador(datos, prompter, "EsSolicitudDelimitador", false);
}

bool CambioEnSolicitudDelimitador(const cClaseDatosADO& datos, Prompter& prompter)
{
    return campoDelimitador(datos, prompter, "CambioEnSolicitudDelimitador", true);
}

Error SumasRecintos::Lee(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    // Emptied before the read, so after a failure busca finds nothing instead of the sums of an
    // earlier application.
    sumas_.clear();
    Error e;
    // "[Suma Superficie Recinto]" for every enclosure at once: its groups, in the order it gives them.
    const RowList l = datos.LeerLista(
        QStringLiteral(
            "SELECT D00PAC.FPACCODPRV, D00PAC.FPACCODMUN, D00PAC.FPACPOLIGO, D00PAC.FPACPARCE, D00PAC.FPACRECINT, "
            "Sum(D00PAC.FPACSUPSEM) AS Suma, D00PAG.FPAGLINAYU FROM D00PAG INNER JOIN D00PAC ON "
            "(D00PAG.FPAGCIFNIF = D00PAC.FPACCIFNIF) AND (D00PAG.FPAGCODSOL = D00PAC.FPACCODSOL) AND "
            "(D00PAG.FPAGNUMIMP = D00PAC.FPACNUMIMP) AND (D00PAG.FPAGNUMPA = D00PAC.FPACNUMPA) WHERE "
            "D00PAC.FPACCIFNIF = ? AND D00PAC.FPACCODSOL = ? GROUP BY D00PAC.FPACCODPRV, D00PAC.FPACCODMUN, "
            "D00PAC.FPACPOLIGO, D00PAC.FPACPARCE, D00PAC.FPACRECINT, D00PAG.FPAGLINAYU ORDER BY D00PAC.FPACCODPRV, "
            "D00PAC.FPACCODMUN, D00PAC.FPACPOLIGO, D00PAC.FPACPARCE, D00PAC.FPACRECINT, D00PAG.FPAGLINAYU"),
        {cifNif, solicitud}, e);
    if (e) return e;
    for (int i = 0; i < l.rowCount(); ++i) {
        const QString clave = claveRecinto(l.value(i, 0), l.value(i, 1), l.value(i, 2), l.value(i, 3), l.value(i, 4));
        // Only the first group of an enclosure is kept, and the ORDER BY decides which. With 1.20
        // under "A" and 0.80 under "B", the entry is 1.20 with "A"; an enclosure of 2.00 is then
        // not complete, although the two groups add up to its area.
        if (!sumas_.contains(clave))
            sumas_.insert(clave, {Values::asNumber(l.value(i, 5)), Values::asText(l.value(i, 6))});
    }
    return {};
}

// The pointer leads into the hash, so it must not be kept across another call to Lee.
const SumasRecintos::Suma* SumasRecintos::busca(const QString& provincia, const QString& municipio, int poligono,
                                                qint64 parcela, int recinto) const
{
    const auto it = sumas_.constFind(claveRecinto(provincia, municipio, poligono, parcela, recinto));
    return it == sumas_.constEnd() ? nullptr : &it.value();
}

bool RecintoCompletoConIgualAyuda(const SumasRecintos& sumas, const RecintoCroquis& r)
{
    const SumasRecintos::Suma* s = sumas.busca(r.provincia, r.municipio, r.poligono, r.parcela, r.recinto);
    // The null test comes first because an enclosure without a sum has nothing to compare, and it
    // counts as not complete.
    return s && centesimas(s->suma) == centesimas(r.superficie) && s->lineasAyuda == r.lineasAyuda.trimmed();
}

bool TodosRecintosCompletos(const SumasRecintos& sumas, const QList<RecintoCroquis>& recintos)
{
    // One enclosure that is not complete settles the answer for the whole parcel.
    for (const RecintoCroquis& r : recintos)
        if (!RecintoCompletoConIgualAyuda(sumas, r)) return false;
    return true;
}

Error CalculaCroquis(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, const QString& cifNif,
                     int solicitud, QList<Croquis>& croquis)
{
    // Cleared first, so the early returns below leave an empty list. After an error further down,
    // the list may already hold plans of earlier parcels and must not be used.
    croquis.clear();
    Error e;
    const QVariant modificacion = datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), e);
    if (e) return e;
    if (Values::asFlag(modificacion)) return {};
    const bool forzados = Values::asFlag(datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECFORPUR"), e));
    if (e) return e;
    // True only for a delimiter application without later changes; it exempts every parcel from a
    // plan unless FDECFORPUR is set.
    const bool delimitadorSinCambios =
        EsSolicitudDelimitador(datos, prompter) && !CambioEnSolicitudDelimitador(datos, prompter);

    // Set once for the two named queries that follow, so it has to stay ahead of both.
    datos.ParamQuery(
        TabParams::Parameters{{QStringLiteral("CIFNIF"), cifNif}, {QStringLiteral("Solicitud"), solicitud}});
    const RowList guardados = datos.EjecutaQuery(QStringLiteral("[Consulta Linea CLC]"), e);
    if (e) return e;
    QHash<QPair<qint64, qint64>, QString> marcas;
    for (int i = 0; i < guardados.rowCount(); ++i) {
        const QPair<qint64, qint64> clave{Values::asInteger(guardados.value(i, 0)),
                                          Values::asInteger(guardados.value(i, 1))};
        // If a parcel has several saved marks, the first one read wins.
        if (!marcas.contains(clave)) marcas.insert(clave, Values::asText(guardados.value(i, 2)));
    }
    const RowList pac = datos.EjecutaQuery(QStringLiteral("[Consulta Linea PAC]"), e);
    if (e) return e;
    if (pac.isEmpty()) return {};

    SumasRecintos sumas;
    // A failure here is reported but does not stop the calculation. With no sums no enclosure
    // counts as complete, so that exemption is lost and the list can only come out longer.
    if (Error s = sumas.Lee(datos, cifNif, solicitud))
        prompter.reportError(s.at(kVentanaCroquis, QStringLiteral("RecintoCompletoConIgualAyuda")));

    const auto col = [&](const char* n) { return pac.columnIndex(QLatin1String(n)); };
    const int cImpreso = col("FPAGNUMIMP"), cParcela = col("FPAGNUMPA"), cPrv = col("FPACCODPRV"),
              cMun = col("FPACCODMUN"), cPol = col("FPACPOLIGO"), cPar = col("FPACPARCE"), cRec = col("FPACRECINT"),
              cCat = col("FPCASUPCAT"), cSup = col("FPAGSUPPA"), cPrd = col("FPAGCODPRD"), cLin = col("FPAGLINAYU"),
              cAmb = col("FPAGAMB1"), cPas = col("FPAGPASCOM"), cApa = col("FPAGAPARCE");
    // The loop has no increment of its own: the inner loop moves i to the first line of the next
    // parcel, and always advances because the first line matches itself. Lines of one parcel must
    // come together from the query; if they were split, each run would be judged as a separate
    // parcel with a partial total.
    for (int i = 0; i < pac.rowCount();) {
        const qint64 impreso = Values::asInteger(pac.value(i, cImpreso));
        const qint64 numero = Values::asInteger(pac.value(i, cParcela));
        // The parcel's own fields are taken from its first line only; the inner loop reads just
        // what varies by enclosure.
        const bool aparce = marcado(pac.value(i, cApa));
        const bool pastosComun = marcado(pac.value(i, cPas));
        const QString producto = Values::asText(pac.value(i, cPrd)).trimmed();
        const QString letras = Values::asText(pac.value(i, cLin));
        const QString medida = Values::asText(pac.value(i, cAmb)).trimmed();
        const double declarada = Values::asNumber(pac.value(i, cSup));
        QList<RecintoCroquis> recintos;
        double total = 0;
        for (; i < pac.rowCount() && Values::asInteger(pac.value(i, cImpreso)) == impreso &&
               Values::asInteger(pac.value(i, cParcela)) == numero;
             ++i) {
            RecintoCroquis r;
            r.provincia = Values::asText(pac.value(i, cPrv));
            r.municipio = Values::asText(pac.value(i, cMun));
            r.poligono = int(Values::asInteger(pac.value(i, cPol)));
            r.parcela = Values::asInteger(pac.value(i, cPar));
            r.recinto = int(Values::asInteger(pac.value(i, cRec)));
            r.lineasAyuda = letras;
            Funciones::RecintoSigpac s;
            bool enSigpac = false;
            if (sigpac) {
                enSigpac = Funciones::LeeRecintoSigpac(*sigpac, r.provincia, r.municipio, r.poligono, r.parcela,
                                                       r.recinto, s, e);
                if (e) return e;
            }
            // Each area is rounded before it is added, so the total is a sum of two-decimal
            // figures: three enclosures of 0.333 give 0.99, not 1.00.
            r.superficie = Funciones::Redondea(enSigpac ? s.supTot : Values::asNumber(pac.value(i, cCat)), 2);
            total += r.superficie;
            recintos.append(r);
        }
        // All the conditions must hold. The letter R exempts a parcel only while FPAGAMB1 is
        // empty. Enclosures of 1.20 and 0.85 total 205 hundredths: a declared 2.05 needs no plan,
        // while a declared 2.00 goes on to the enclosure check, which can still exempt it.
        const bool necesita = !aparce && producto != QLatin1String("400") && !pastosComun &&
                              (!medida.isEmpty() || !letras.contains(QLatin1Char('R'))) &&
                              centesimas(total) != centesimas(declarada) && !TodosRecintosCompletos(sumas, recintos) &&
                              (forzados || !delimitadorSinCambios);
        // Only parcels that need a plan now are listed, so a saved mark for one that no longer
        // does disappears at the next GuardaCroquis.
        if (necesita) croquis.append({marcas.value({impreso, numero}, QStringLiteral("N")), int(impreso), int(numero)});
    }
    return {};
}

bool HayCroquisPresentado(const QList<Croquis>& croquis)
{
    // Marks "N" and "E" do not count, and an empty list gives false.
    return std::any_of(croquis.cbegin(), croquis.cend(),
                       [](const Croquis& c) { return c.marca == QLatin1String("S"); });
}

Error GuardaCroquis(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QList<Croquis>& croquis)
{
    const QString t = QStringLiteral("D00CLC");
    // The delete and the inserts share one transaction because the old marks exist nowhere else in
    // the database once deleted. An empty list just removes the rows.
    return datos.EnTransaccion([&]() -> Error {
        if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM D00CLC WHERE FCLCCIFNIF = ? AND FCLCCODSOL = ?"),
                                     false, {cifNif, solicitud}))
            return e;
        for (const Croquis& c : croquis) {
            // The buffer is initialised anew for each plan, before its fields are set and Nuevo
            // adds the row.
            if (Error e = datos.InicializaTabla(t)) return e;
            datos.Campo(t, QStringLiteral("FCLCCIFNIF"), cifNif);
            datos.Campo(t, QStringLiteral("FCLCCODSOL"), solicitud);
            datos.Campo(t, QStringLiteral("FCLCNUMIMP"), c.impreso);
            datos.Campo(t, QStringLiteral("FCLCNUMPA"), c.parcela);
            datos.Campo(t, QStringLiteral("FCLCMARCA"), c.marca);
            if (Error e = datos.Nuevo(t, false)) return e;
        }
        return {};
    });
}

}  // namespace Impresion
