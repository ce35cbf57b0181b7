/*
 * Checks, numbers, lays out and deletes an applicant's entitlements in D00DER, and reads and
 * stores the livestock units in the D00SOL row. FilaDerecho turns a Derecho into a row of values,
 * taking the type text from TiposDerecho, the number from NumeroDerecho and the ordering class
 * from tipoAuxiliar. Database work goes through the datos passed in, and MarcaOpcion changes only
 * the options it is given.
 */
#include "applicants/derechos.h"

#include "shell/text/value_readers.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace Solicitantes {

namespace {
const QString kTablaDer = QStringLiteral("D00DER");
const QString kTablaSolUGM = QStringLiteral("D00SOL");
}  // namespace

// Order matters: FilaDerecho reads the entry at type - 1 and drops its first two characters, so
// type 2 gives NORMAL.
const QStringList& TiposDerecho()
{
    static const QStringList t = {QStringLiteral("R=RETIRADA"), QStringLiteral("N=NORMAL"),
                                  QStringLiteral("E=ESPECIAL")};
    return t;
}

const QStringList& OrigenesDerecho()
{
    static const QStringList o = {QStringLiteral("A=Asignación Inicial"), QStringLiteral("R=Reserva")};
    return o;
}

bool CompruebaIdDerecho(const QString& id, Prompter& prompter)
{
    if (id.size() != 15) {
        prompter.message(QStringLiteral("Indentificador de derecho incorrecto, debe tener 15 posiciones"),
                         Icon::Critical);
        return false;
    }
    bool digitos = true;
    // Compared with 0 to 9 directly because isDigit would also accept digits of other scripts.
    for (const QChar ch : id.mid(3)) digitos = digitos && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (id.left(3).compare(QLatin1String("DPU"), Qt::CaseInsensitive) != 0 || !digitos) {
        prompter.message(QStringLiteral("Formato de indentificador de derecho incorrecto,no cumple con el formato "
                                        "DPUNNNNNNNNNNNN"),
                         Icon::Critical);
        return false;
    }
    return true;
}

qint64 NumeroDerecho(const QString& id)
{
    const QString resto = id.mid(3).trimmed();
    // Stops at the first character that is not an ASCII digit, and at 18 digits, which fit a
    // qint64 without overflow. DPU000000001234 gives 1234; with no digit after the prefix the
    // result is 0.
    qsizetype n = 0;
    while (n < resto.size() && n < 18 && resto.at(n).isDigit() && resto.at(n).unicode() < 128) ++n;
    return resto.left(n).toLongLong();
}

namespace {

// The ordering class the tab writes, as the save stores it.
int tipoAuxiliar(int tipo, bool justificaSuperficie)
{
    if (tipo == 1) return 1;
    return justificaSuperficie ? 2 : 3;
}

}  // namespace

Error BorrarDerechos(cClaseDatosADO& datos, const QString& cifNif, const QStringList& ids)
{
    return datos.EnTransaccion([&] {
        Error e;
        for (const QString& id : ids) {
            // LeerFila loads the row that Borrar then deletes. An identifier the applicant does
            // not have is skipped; an error ends the loop and is returned to EnTransaccion.
            const bool existe =
                datos.LeerFila(kTablaDer, QStringLiteral("FDERCIFNIF = ? AND FDERID = ?"), {cifNif, id}, e);
            if (e) break;
            if (existe && (e = datos.Borrar(kTablaDer, false))) break;
        }
        return e;
    });
}

QVariantList FilaDerecho(const Derecho& d, qint64 orden, const QString& nombreComunidad)
{
    const QString tipo =
        d.tipo >= 1 && d.tipo <= TiposDerecho().size() ? TiposDerecho().at(d.tipo - 1).mid(2) : QString();
    return {orden,
            d.identificador,
            d.tipo,
            tipo,
            d.participacion,
            d.importe,
            QStringLiteral("0") + QString::number(d.origen),
            QStringLiteral("PROVISIONAL"),
            d.comunidad,
            nombreComunidad,
            d.justificaSuperficie ? 1 : 0,
            NumeroDerecho(d.identificador),
            tipoAuxiliar(d.tipo, d.justificaSuperficie),
            QVariant()};
}

// Marking an option clears the others of its group, A or B, while unmarking clears nothing else,
// so a group may end with none marked.
void MarcaOpcion(OpcionesDerechos& o, Opcion opcion, bool marcada)
{
    switch (opcion) {
    case Opcion::A1:
        o.a1 = marcada;
        if (marcada) o.a2 = false;
        break;
    case Opcion::A2:
        o.a2 = marcada;
        if (marcada) o.a1 = false;
        break;
    case Opcion::B1:
    case Opcion::B2:
    case Opcion::B3:
        (opcion == Opcion::B1 ? o.b1 : opcion == Opcion::B2 ? o.b2 : o.b3) = marcada;
        if (marcada) {
            if (opcion != Opcion::B1) o.b1 = false;
            if (opcion != Opcion::B2) o.b2 = false;
            if (opcion != Opcion::B3) o.b3 = false;
        }
        break;
    }
}

double UGMMinima(double referencia) { return referencia * 0.5; }

std::optional<UGMSolicitante> LeeUGM(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    const RowList ugm = datos.LeerLista(
        QStringLiteral("SELECT FSOLUGMPRF, fSolUGMAct FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, error);
    // No value without an error means the applicant has no D00SOL row.
    if (error || ugm.isEmpty()) return std::nullopt;
    return UGMSolicitante{Values::asNumber(ugm.value(0)), Values::asNumber(ugm.value(1))};
}

Error GuardaUGMActual(cClaseDatosADO& datos, const QString& cifNif, double actual)
{
    Error e;
    // With no such row e is still empty, so the caller gets success and nothing is stored.
    if (!datos.LeerFila(kTablaSolUGM, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e)) return e;
    datos.Campo(kTablaSolUGM, QStringLiteral("fSolUGMAct"), actual);
    return datos.Actualizar(kTablaSolUGM, false);
}

}  // namespace Solicitantes
