/*
 * Lists the enclosure lines of an application that one livestock holding may use, and stores the
 * ones marked for it. The reading brings each line once, assigned or not, by an outer join with
 * the holding's rows in D00RPG. The saving takes such a list back with the marks set by the
 * caller, deletes the holding's rows and inserts one per marked line. The list passed in must
 * therefore be complete: an assigned line left out of it loses its assignment.
 */
#include "livestock/recintos_pgr.h"

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"

namespace Ganaderia {

// The comparison minds case and blanks: "OU" passes, "ou" and "O " do not, and neither does an
// empty aid line.
bool LineaDePastos(const QString& lineaAyuda)
{
    static const QStringList lineas{QStringLiteral("O"), QStringLiteral("OU"), QStringLiteral("U"),
                                    QStringLiteral("R")};
    return lineas.contains(lineaAyuda);
}

QStringList ExplotacionesParaRecintos(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    QStringList out;
    // The order is that of the holdings' order numbers, not of their codes. A holding without a
    // place name still gets the blank after its code.
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT FEXPCODEXP, FEXPPARAJE FROM D00EXP WHERE FEXPCIFNIF = ? ORDER BY FEXPNUMORD"), {cifNif},
        error);
    for (int i = 0; i < filas.rowCount(); ++i)
        out << filas.value(i, 0).toString() + QLatin1Char(' ') + filas.value(i, 1).toString();
    return out;
}

// The holding code is bound inside the join condition and not in the WHERE, which would drop the
// lines not assigned to the holding. Its placeholder therefore comes first in the text and in the
// values, ahead of the applicant and the application.
std::vector<RecintoPGR> RecintosDeExplotacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                              const QString& codExp, Error& error)
{
    std::vector<RecintoPGR> out;
    // The stored assignment of the same line and SIGPAC reference gives the mark and the area.
    const RowList filas = datos.LeerLista(
        QStringLiteral(
            "SELECT P.FPAGNUMIMP, P.FPAGNUMPA, L.FPACNUMPAC, L.FPACCODPRV, L.FPACCODMUN, L.FPACPOLIGO, L.FPACPARCE, "
            "L.FPACRECINT, L.FPACSUPSEM, P.FPAGLINAYU, R.Id, R.FRPGSUPDEC "
            "FROM D00PAC L JOIN D00PAG P ON P.FPAGCIFNIF = L.FPACCIFNIF AND P.FPAGCODSOL = L.FPACCODSOL AND "
            "P.FPAGNUMIMP = L.FPACNUMIMP AND P.FPAGNUMPA = L.FPACNUMPA "
            "LEFT JOIN D00RPG R ON R.FRPGCIFNIF = L.FPACCIFNIF AND R.FRPGCODSOL = L.FPACCODSOL AND R.FRPGCODEXP = ? "
            "AND R.FRPGNUMIMP = L.FPACNUMIMP AND R.FRPGNUMPA = L.FPACNUMPA AND R.FRPGNUMPAC = L.FPACNUMPAC AND "
            "R.FRPGCODPRV = L.FPACCODPRV AND R.FRPGCODMUN = L.FPACCODMUN AND R.FRPGPOLIGO = L.FPACPOLIGO AND "
            "R.FRPGPARCE = L.FPACPARCE AND R.FRPGRECINT = L.FPACRECINT "
            "WHERE L.FPACCIFNIF = ? AND L.FPACCODSOL = ? ORDER BY L.FPACNUMIMP, L.FPACNUMPA, L.FPACNUMPAC"),
        {codExp, cifNif, solicitud}, error);
    // The caller has to look at the error before using the list: saving an empty one would delete
    // the holding's assignments.
    if (error) return out;
    // The query's order puts rows with the same form, parcel and line number next to each other,
    // so comparing with the last row kept is enough to find a repeated line.
    for (int i = 0; i < filas.rowCount(); ++i) {
        if (!LineaDePastos(filas.value(i, 9).toString())) continue;
        RecintoPGR r;
        r.numImp = filas.value(i, 0).toInt();
        r.numPA = filas.value(i, 1).toInt();
        r.numPAC = filas.value(i, 2).toInt();
        r.codPrv = filas.value(i, 3).toString();
        r.codMun = filas.value(i, 4).toString();
        r.poligo = filas.value(i, 5).toInt();
        r.parce = filas.value(i, 6).toLongLong();
        r.recint = filas.value(i, 7).toInt();
        r.linAyu = filas.value(i, 9).toString();
        // The Id is null exactly where the outer join found no assignment, so the mark does not
        // depend on the stored area.
        r.marcado = !filas.value(i, 10).isNull();
        // With 3.40 ha sown and 2.15 ha stored, a marked line shows 2.15 and an unmarked one 3.40;
        // a null area counts as 0.
        r.superficie = Funciones::NuloACeroDoble(r.marcado ? filas.value(i, 11) : filas.value(i, 8));
        r.codExp = codExp;
        // A line joined to two equal assignments is listed once.
        if (!out.empty() && out.back().numImp == r.numImp && out.back().numPA == r.numPA &&
            out.back().numPAC == r.numPAC)
            continue;
        out.push_back(r);
    }
    return out;
}

GuardadoRecintos GuardaRecintos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                const QString& codExp, const std::vector<RecintoPGR>& filas, const QDate& hoy)
{
    GuardadoRecintos r;
    // A refusal leaves both fields at their defaults, not saved and without error, which is how
    // the caller tells it from a failure.
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return r;
    const QString tabla = QStringLiteral("D00RPG");
    r.error = datos.EnTransaccion([&]() -> Error {
        // Clearing first is what removes unmarked lines: with A and B stored and B and C marked, B
        // and C remain.
        if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM D00RPG WHERE FRPGCIFNIF = ? AND FRPGCODSOL = ? AND "
                                                    "FRPGCODEXP = ?"),
                                     false, {cifNif, solicitud, codExp}))
            return e;
        for (const RecintoPGR& f : filas) {
            if (!f.marcado) continue;
            if (Error e = datos.InicializaTabla(tabla)) return e;
            const auto campo = [&](const char* nombre, const QVariant& v) {
                datos.Campo(tabla, QLatin1String(nombre), v);
            };
            campo("FRPGCIFNIF", cifNif);
            campo("FRPGCODSOL", solicitud);
            // The code comes from the argument, as in the delete, and not from the row, so rows
            // are inserted only under the holding that was just cleared.
            campo("FRPGCODEXP", codExp);
            campo("FRPGNUMIMP", f.numImp);
            campo("FRPGNUMPA", f.numPA);
            campo("FRPGNUMPAC", f.numPAC);
            campo("FRPGCODPRV", f.codPrv);
            campo("FRPGCODMUN", f.codMun);
            campo("FRPGPOLIGO", f.poligo);
            campo("FRPGPARCE", f.parce);
            campo("FRPGRECINT", f.recint);
            campo("FRPGSUPDEC", Funciones::Redondea(f.superficie, 2));
            if (Error e = datos.Nuevo(tabla, false)) return e;
        }
        // This also runs when no row is marked, since the delete alone is then the change.
        return Funciones::SellaCambio(datos, cifNif, solicitud, hoy);
    });
    r.guardado = !r.error;
    return r;
}

}  // namespace Ganaderia
