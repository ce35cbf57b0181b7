/*
 * Reduces the stored rows of an application to small answers: a yes or no, a type number, a list
 * of codes, a name or an age. Some methods send their own SELECT with bound values; others run a
 * named query through consultaPrevia, which sets the application's key as parameters first.
 * Methods with an Error parameter leave the error there, so their answer counts only after the
 * caller has looked at it. Those with a Prompter and no Error report through informaPredicado and
 * then answer as if nothing had been found.
 */
#include "applications/predicados_impresion.h"

#include <QDir>
#include <algorithm>

#include "applications/comprobacion_solicitud.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_cifrado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Funciones {

// Scrambles the CIF/NIF once, then looks up the enclosure lines one by one until one gives 204 or
// a read fails.
bool TieneIncidencia204(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, Error& error)
{
    error = {};
    const RowList lineas = datos.LeerLista(
        QStringLiteral("SELECT FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT FROM D00PAC WHERE "
                       "FPACCIFNIF = ? AND FPACCODSOL = ? ORDER BY FPACNUMIMP, FPACNUMPA, FPACNUMPAC"),
        {cifNif, solicitud}, error);
    // This exit and the next come before the incidences database is opened, so they leave nothing
    // to close.
    if (error || lineas.isEmpty()) return false;
    const QByteArray clave = CifraXor(Settings::claveCifrado(), cifNif, &error);
    if (error) return false;
    AbreBDIncidencias(prompter, QDir(datos.directorio()).filePath(QStringLiteral("Incidencias.mdb")));
    cClaseDatosDAO* incidencias = oDatosIncidencias();
    // No connection was opened, so there is none to close on this way out.
    if (!incidencias) return false;
    bool hay = false;
    for (int i = 0; i < lineas.rowCount() && !hay && !error; ++i) {
        // The order by rowid decides the answer: an enclosure whose first row has 101 and whose
        // second has 204 does not count. Province and municipality are bound as text, the other
        // three parts of the key as integers.
        const RowList primera = incidencias->LeerLista(
            QStringLiteral("SELECT FINCCODINC FROM Incidencias WHERE FINCCIFNIF = ? AND FINCCODPRV = ? AND "
                           "FINCCODMUN = ? AND FINCPOLIGO = ? AND FINCPARCE = ? AND FINCRECINT = ? ORDER BY rowid "
                           "LIMIT 1"),
            {clave, ::Values::asText(lineas.value(i, 0)), ::Values::asText(lineas.value(i, 1)),
             ::Values::asInteger(lineas.value(i, 2)), ::Values::asInteger(lineas.value(i, 3)),
             ::Values::asInteger(lineas.value(i, 4))},
            error);
        hay = !primera.isEmpty() && ::Values::asText(primera.value(0, 0)) == QLatin1String("204");
    }
    // The loop ends through its condition and never returns from inside, so the database is closed
    // after a find, an error or a full pass alike.
    CierraBDIncidencias();
    return hay && !error;
}

QString NomEspecie(cClaseDatosADO& datos, const QString& codigo, const QString& tipo, Error& error)
{
    // Only the exact text "SPC" picks M00SPC; "spc" or an empty kind goes to M00SP4.
    const bool spc = tipo == QLatin1String("SPC");
    const RowList l = datos.LeerLista(spc ? QStringLiteral("SELECT FSPCNOMESP FROM M00SPC WHERE FSPCCODESP = ?")
                                          : QStringLiteral("SELECT FSP4NOMESP FROM M00SP4 WHERE FSP4CODESP = ?"),
                                      {codigo}, error);
    return l.isEmpty() ? QString() : ::Values::asText(l.value(0, 0));
}

}  // namespace Funciones

namespace Solicitudes {

namespace {

// A named query of the application's key; errors are the caller's.
RowList consultaPrevia(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& nombre, Error& error)
{
    // The query is run by name alone, so its parameters must be set just before. The assignment
    // replaces whatever error held: callers with two queries have to test it after each one.
    if ((error = ParametrosComprobacion(datos, cifNif, solicitud))) return {};
    return datos.EjecutaQuery(nombre, error);
}

// What a predicate with a handler of its own does with an error: tells it as the window's and goes on.
void informaPredicado(Prompter& prompter, Error e, const QString& funcion)
{
    e.module = QStringLiteral("frmSolicitudes");
    e.procedure = funcion;
    prompter.reportError(e);
}

// The integrated-production groups: crop product and the measure text its parcels must carry.
struct GrupoIntegrada {
    // medida is a text to search in, not to compare with: a parcel's code passes when it appears
    // inside it, so "16-AR" takes both "16" and "AR".
    int tipo;
    const char* producto;
    const char* medida;
};
constexpr GrupoIntegrada kGruposIntegrada[] = {
    {1, "081", "13"}, {2, "080", "S5"}, {3, "101", "S7"}, {4, "061", "SA"}, {5, "082", "16-AR"}};

// Used for membership only, through a linear search; the order of the codes here has no effect on
// the message, which follows the order of the query.
constexpr int kCodigosReduccion[] = {17,   101,  102,  105,  106,  107,  108,  109,  110,  111,  113,  114,  202,  203,
                                     204,  208,  214,  264,  307,  310,  312,  314,  750,  811,  812,  2001, 2003, 2005,
                                     2007, 2101, 2301, 2503, 2504, 3024, 3025, 3026, 3027, 3032, 3100, 3102};

}  // namespace

// One of the two flags is enough. A crop code not in M00PRD answers false, as does a failed read.
bool EsCerealOleaginosa(cClaseDatosADO& datos, const QString& cultivo, Error& error)
{
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM M00PRD WHERE FPRDCODIGO = ? AND (FPRDOLEAGI = 1 OR FPRDCEREAL = 1)"), {cultivo},
        error);
    return !error && !l.isEmpty();
}

bool TieneParcelasPodaBiomasa(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGPODA = 1 LIMIT 1"),
        {cifNif, solicitud}, error);
    return !error && !l.isEmpty();
}

bool DeclaraMenosSuperficieQueDerechos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList declarada =
        consultaPrevia(datos, cifNif, solicitud, QStringLiteral("[Superficie Declarada RPU 2013]"), error);
    if (error) return false;
    const RowList derechos =
        consultaPrevia(datos, cifNif, solicitud, QStringLiteral("[Numero Derechos Normales Retirada]"), error);
    if (error) return false;
    // Both sides are rounded before the strict comparison, so differences beyond the second
    // decimal do not count: 10.001 against 10.004 is 10.00 on both sides and answers false, while
    // 9.99 against 10.00 answers true.
    return Funciones::Redondea(::Values::asNumber(declarada.value(0, 0)), 2) <
           Funciones::Redondea(::Values::asNumber(derechos.value(0, 0)), 2);
}

ZonasSinRecintos CompruebaRecintosZMZD(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    ZonasSinRecintos z;
    const RowList lineas = consultaPrevia(datos, cifNif, solicitud, QStringLiteral("[Consulta Linea PAC]"), error);
    if (error) return z;
    const int cPrv = lineas.columnIndex(QStringLiteral("FPACCODPRV"));
    const int cMun = lineas.columnIndex(QStringLiteral("FPACCODMUN"));
    const int cZona = lineas.columnIndex(QStringLiteral("FPAGZMZD"));
    // Stops at the first mismatch, which is why both flags can never be set together.
    for (int i = 0; i < lineas.rowCount() && !z.montana && !z.desfavorecida; ++i) {
        const RowList mun =
            datos.LeerLista(QStringLiteral("SELECT FMUNTIPZON FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCATAST = ?"),
                            {lineas.value(i, cPrv), lineas.value(i, cMun)}, error);
        if (error) return {};
        // A municipality that is not in M00MUN cannot be judged, so its line is passed over and
        // raises no finding.
        if (mun.isEmpty()) continue;
        const QString zona = ::Values::asText(mun.value(0, 0));
        const QString pedida = ::Values::asText(lineas.value(i, cZona));
        // A line asking "ZD" in a municipality of zone "E" passes, but in one of zone "M" it sets
        // desfavorecida; "ZM" in zone "D" sets montana. A municipality with an empty zone fails
        // both requests, and a line asking for neither zone is ignored.
        if (pedida == QLatin1String("ZM") && zona != QLatin1String("M"))
            z.montana = true;
        else if (pedida == QLatin1String("ZD") && zona != QLatin1String("D") && zona != QLatin1String("E"))
            z.desfavorecida = true;
    }
    return z;
}

bool TieneParcelasSubrogadasSinTitular(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud)
{
    Error e;
    const RowList parcelas =
        consultaPrevia(datos, cifNif, solicitud, QStringLiteral("[Parcelas Subrogadas Forestacion]"), e);
    const int cNif = parcelas.columnIndex(QStringLiteral("FTAFNIFSFO"));
    bool falta = false;
    // An error of the query above is not tested before this point: !e keeps the loop from running,
    // and the error is reported once, below.
    for (int i = 0; i < parcelas.rowCount() && !falta && !e; ++i) {
        const RowList titular = datos.LeerLista(
            QStringLiteral("SELECT 1 FROM D00TSF WHERE FTSFCIFNIF = ? AND FTSFCODSOL = ? AND FTSFNIFSUB = ? LIMIT 1"),
            {cifNif, solicitud, parcelas.value(i, cNif)}, e);
        // Without !e, the empty list of a failed read could pass for a missing holder.
        falta = !e && titular.isEmpty();
    }
    if (e) {
        informaPredicado(prompter, e, QStringLiteral("TieneParcelasSubrogadasSinTitular"));
        return false;
    }
    return falta;
}

int ErrorProduccionIntegrada(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud)
{
    Error e;
    // Captures e by reference, so it reports the error of whichever query has just failed. The 0
    // it gives is the same answer as for no finding.
    const auto falla = [&]() {
        informaPredicado(prompter, e, QStringLiteral("ErrorProduccionIntegrada"));
        return 0;
    };
    const RowList grupos = consultaPrevia(datos, cifNif, solicitud, QStringLiteral("[Mantenimiento de API]"), e);
    if (e) return falla();
    // Without groups there is nothing to compare, and the parcels query is saved.
    if (grupos.isEmpty()) return 0;
    const RowList parcelas =
        consultaPrevia(datos, cifNif, solicitud, QStringLiteral("[Declaración de superficies]"), e);
    if (e) return falla();
    const int cTipo = grupos.columnIndex(QStringLiteral("FDAPTIPO"));
    const int cPrd = parcelas.columnIndex(QStringLiteral("FPAGCODPRD"));
    const int cAmb1 = parcelas.columnIndex(QStringLiteral("FPAGAMB1"));
    const int cAmb2 = parcelas.columnIndex(QStringLiteral("FPAGAMB2"));
    // An empty code becomes "0" because QString::contains finds an empty text in every string,
    // which would let a parcel without codes pass. No measure in kGruposIntegrada contains a "0",
    // so the replacement never matches; a new measure must keep it so.
    const auto codigo = [&](int fila, int columna) {
        const QString c = ::Values::asText(parcelas.value(fila, columna));
        return c.isEmpty() ? QStringLiteral("0") : c;
    };
    for (int g = 0; g < grupos.rowCount(); ++g) {
        const qint64 tipo = ::Values::asInteger(grupos.value(g, cTipo));
        for (const GrupoIntegrada& grupo : kGruposIntegrada) {
            // A type without a row in the table matches nothing and is passed over.
            if (grupo.tipo != tipo) continue;
            const QString medida = QLatin1String(grupo.medida);
            for (int p = 0; p < parcelas.rowCount(); ++p) {
                if (::Values::asText(parcelas.value(p, cPrd)) != QLatin1String(grupo.producto)) continue;
                // One matching code of the two is enough. For type 2, a parcel of "080" with
                // FPAGAMB1 empty and FPAGAMB2 "S5" passes; with both empty, "0" is not in "S5" and
                // the answer is 2.
                if (!medida.contains(codigo(p, cAmb1)) && !medida.contains(codigo(p, cAmb2))) return grupo.tipo;
            }
        }
    }
    return 0;
}

bool ExisteEnColeccion(const QList<int>& coleccion, int codigo) { return coleccion.contains(codigo); }

QString CalculaMensajeReduccionSuperficies(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                           int solicitud)
{
    Error e;
    const RowList errores = consultaPrevia(datos, cifNif, solicitud, kConsultaErrores, e);
    if (e) {
        informaPredicado(prompter, e, QStringLiteral("CalculaMensajeReduccionSuperficies"));
        return {};
    }
    const int cCodigo = errores.columnIndex(QStringLiteral("Criterio"));
    QList<int> hallados;
    QStringList textos;
    for (int i = 0; i < errores.rowCount(); ++i) {
        const int codigo = int(::Values::asInteger(errores.value(i, cCodigo)));
        // Drops codes that are not in the list and those already taken: 17, 999, 101, 17 gives
        // "17, 101".
        if (std::find(std::begin(kCodigosReduccion), std::end(kCodigosReduccion), codigo) ==
                std::end(kCodigosReduccion) ||
            ExisteEnColeccion(hallados, codigo))
            continue;
        hallados.append(codigo);
        textos << QString::number(codigo);
    }
    return textos.join(QStringLiteral(", "));
}

int Calcular_Edad(const QVariant& nacimiento, const QDate& hoy)
{
    // The answer 0 stands for a missing or unreadable date and also for a child under one year, so
    // callers cannot tell them apart.
    if (nacimiento.isNull()) return 0;
    const QDate n = SpanishText::toDate(nacimiento);
    if (!n.isValid()) return 0;
    QDate aniversario(hoy.year(), n.month(), n.day());
    // A day and month taken from a valid date fail in another year only for 29 February.
    if (!aniversario.isValid()) aniversario = QDate(hoy.year(), 3, 1);
    // Takes a year off while this year's birthday is still to come. Born on 29 February 2000: on
    // 28 February 2023 it is 23 - 1 = 22, and on 1 March 2023 it is 23.
    return hoy.year() - n.year() - (hoy < aniversario ? 1 : 0);
}

}  // namespace Solicitudes
