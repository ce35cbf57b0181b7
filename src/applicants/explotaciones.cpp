/*
 * Converts holding codes between their two forms, deletes holdings and prepares what the grid
 * shows of them. The conversions look up the province in M00CEX and cut the code at fixed
 * positions, so they need codes of the expected layout. A delete first asks four form tables
 * whether the holding is in use, and then removes the row and its dependants in one transaction.
 * Database failures come back through the error argument, which callers must test before they use
 * the result.
 */
#include "applicants/explotaciones.h"

#include "shell/text/value_readers.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/interaction.h"

namespace Solicitantes {


namespace {
const QString kExp = QStringLiteral("D00EXP");
}  // namespace

// The order of the tests settles the case of several flags being set; with none set the result is
// kSinTipo.
int ObtieneTipoExplotacion(bool bovino, bool ovinoCaprino, bool bovinoOvinoCaprino, bool otros)
{
    if (otros) return kOtros;
    if (bovinoOvinoCaprino) return kBovinoOvinoCaprino;
    if (ovinoCaprino) return kOvinoCaprino;
    if (bovino) return kBovino;
    return kSinTipo;
}

QString PrefijoCodigoExplotacion(cClaseDatosADO& datos, const QString& codigoAutonomico, Error& error)
{
    const RowList list = datos.LeerLista(QStringLiteral("SELECT fCEXCodigo FROM M00CEX WHERE fCEXMatricula = ?"),
                                         {codigoAutonomico.mid(3, 2)}, error);
    if (error || list.isEmpty()) return QStringLiteral("     ");
    // Characters 4 and 5 are the province letters and the first three the municipality:
    // "045AB0000001", with letters AB registered under 12, gives "12045".
    return Funciones::RellenarIzquierda(list.value(0), 2, QStringLiteral("0")) + codigoAutonomico.left(3);
}

QString ConvierteCodigoNacional(cClaseDatosADO& datos, const QString& codigoAutonomico, Error& error)
{
    const QString prefijo = PrefijoCodigoExplotacion(datos, codigoAutonomico, error);
    // The prefix replaces the first five characters: "045AB0000001" with prefix "12045" becomes
    // "ES120450000001".
    return QStringLiteral("ES") + prefijo + codigoAutonomico.mid(5);
}

QString ConvierteCodigoAutonomico(cClaseDatosADO& datos, const QString& codigo, Error& error)
{
    const RowList list = datos.LeerLista(QStringLiteral("SELECT fCEXMatricula FROM M00CEX WHERE fCEXCodigo = ?"),
                                         {codigo.mid(2, 2)}, error);
    // Positions 2 and 3 hold the province, 4 to 6 the municipality: "ES120450000001" gives "045",
    // the letters found for 12, and "0000001".
    return codigo.mid(4, 3) + Values::asText(list.value(0)) + codigo.mid(7);
}

bool BorrarExplotacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, qint64 orden,
                       const QString& codigo, Error& error)
{
    error = {};
    auto usada = [&](const QString& sql, const QVariantList& params) {
        const RowList l = datos.LeerLista(sql, params, error);
        // A failed read also answers false, so the caller must look at error before it takes the
        // holding as unused.
        return !error && !l.isEmpty();
    };
    const QString pgr =
        QStringLiteral("No se puede borrar la explotación porque está incluida en el impreso PGR de una "
                       "solicitud");
    const QString gan = QStringLiteral("No se puede borrar la explotación porque está incluida en el impreso GAN-1698 "
                                       "de una solicitud");
    struct Uso {
        QString sql;
        QVariantList params;
        const QString* mensaje;
    };
    // The first query also matches the order number. The other three match applicant and code
    // alone, so a use counts whatever the order number of the holding.
    const Uso usos[] = {
        {QStringLiteral("SELECT 1 FROM D00DPG WHERE FDPGCIFNIF = ? AND FDPGORDEXP = ? AND FDPGCODEXP = ? LIMIT 1"),
         {cifNif, orden, codigo},
         &pgr},
        {QStringLiteral("SELECT 1 FROM D00RAZ WHERE FRAZCIFNIF = ? AND FRAZCODEXP = ? LIMIT 1"),
         {cifNif, codigo},
         &gan},
        {QStringLiteral("SELECT 1 FROM D00EX4 WHERE FEX4CIFNIF = ? AND FEX4CODEXP = ? LIMIT 1"),
         {cifNif, codigo},
         &gan},
        {QStringLiteral("SELECT 1 FROM D00SM1 WHERE FSM1CIFNIF = ? AND FSM1CODEXP = ? LIMIT 1"),
         {cifNif, codigo},
         &gan},
    };
    for (const Uso& u : usos) {
        const bool enUso = usada(u.sql, u.params);
        if (error) return false;
        if (enUso) {
            prompter.message(*u.mensaje, Icon::Critical);
            return false;
        }
    }
    // Declared outside the lambda to outlive it: a holding that is not found gives false with no
    // error.
    bool existe = false;
    error = datos.EnTransaccion([&] {
        Error e;
        existe = datos.LeerFila(kExp, QStringLiteral("FEXPCIFNIF = ? AND FEXPCODEXP = ? AND FEXPNUMORD = ?"),
                                {cifNif, codigo, orden}, e);
        // Borrar works on the row that LeerFila has just put in the buffer, so the read must come
        // directly before it.
        if (!e && existe) e = datos.Borrar(kExp, false);
        // The key values go as applicant, order number and code, which is not the order of the
        // condition above.
        if (!e && existe) e = Funciones::BorrarEnCascada(datos, QStringLiteral("d00Exp"), {cifNif, orden, codigo});
        return e;
    });
    return !error && existe;
}

QString ComarcaINE(cClaseDatosADO& datos, const QString& provincia, const QString& municipio, Error& error)
{
    const RowList list = datos.LeerLista(
        QStringLiteral(
            "SELECT M00COM.FCOMNOMBRE FROM M00MUN INNER JOIN M00COM ON M00COM.FCOMCODPRV = M00MUN.FMUNCODPRV "
            "AND M00COM.FCOMCODCOM = M00MUN.FMUNCODCOM WHERE M00MUN.FMUNCODPRV = ? AND "
            "M00MUN.FMUNCODMUN = ?"),
        {provincia, municipio}, error);
    return Values::asText(list.value(0));
}

QVariantList FilaExplotacion(const Explotacion& x, qint64 orden, const QString& nombreMunicipio,
                             const QString& nombreProvincia, const QString& comarca)
{
    // The order of the values is the grid's column order; the area is rounded to two decimals.
    return {x.codigo, orden,       x.paraje,    nombreMunicipio, nombreProvincia, Funciones::Redondea(x.superficie, 2),
            comarca,  x.provincia, x.municipio, x.tipo};
}

}  // namespace Solicitantes
