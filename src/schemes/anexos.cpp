/*
 * Reads, writes and deletes two kinds of annex row keyed by the applicant's CIF/NIF alone. The
 * save functions check their required fields and then pass column and value pairs to escribeAnexo,
 * which chooses between update and insert; BorraAnexo also reads before it acts. Both rely on
 * leeAnexo leaving the row in the table's buffer of datos for the call that follows. The functions
 * that load the window's data use named queries instead and fill plain structs.
 */
#include "schemes/anexos.h"

#include "schemes/guardar_complementaria.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kTablaCertificado = QStringLiteral("D00CBN");
const QString kTablaCompromiso = QStringLiteral("D00CNL");

// The annex row of the applicant, read into its table's buffer.
bool leeAnexo(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, Error& error)
{
    const QString clave = tabla == kTablaCertificado ? QStringLiteral("FCBNCIFNIF=?") : QStringLiteral("FCNLCIFNIF=?");
    return datos.LeerFila(tabla, clave, {cifNif}, error);
}

// The applicant's row updated with the values, or inserted when there is none.
GuardadoAnexo escribeAnexo(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif,
                           const QList<std::pair<QString, QVariant>>& valores)
{
    GuardadoAnexo g;
    // The existence test and the write run in one transaction, so the choice between Actualizar
    // and Nuevo rests on the row as read there, not on what the window loaded earlier.
    g.error = datos.EnTransaccion([&]() -> Error {
        Error e;
        const bool existe = leeAnexo(datos, tabla, cifNif, e);
        if (e) return e;
        // Only an insert initialises the buffer; an update works on the row leeAnexo has just read
        // into it.
        if (!existe && (e = datos.InicializaTabla(tabla))) return e;
        for (const auto& [campo, valor] : valores) datos.Campo(tabla, campo, valor);
        return existe ? datos.Actualizar(tabla, false) : datos.Nuevo(tabla, false);
    });
    g.guardado = !g.error;
    return g;
}

}  // namespace

// A failed query also answers false, so the caller has to look at error before concluding that
// there is no account.
bool TieneCuentaBancaria(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    const RowList r =
        datos.LeerLista(QStringLiteral("SELECT 1 FROM D00BSO WHERE FBSOCIFNIF=? LIMIT 1"), {cifNif}, error);
    return !error && !r.isEmpty();
}

// The two results are independent: for an applicant with an account but no stored certificate it
// returns false with cuenta filled. Both structs are cleared first, so nothing of a previous
// applicant remains in them.
bool LeeCertificado(cClaseDatosADO& datos, const QString& cifNif, CertificadoBancario& c, CuentaCertificado& cuenta,
                    Error& error)
{
    c = {};
    cuenta = {};
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList banco = datos.EjecutaQuery(QStringLiteral("[Datos bancarios certificado]"), error);
    if (error) return false;
    if (!banco.isEmpty()) {
        const auto v = [&](const char* columna) {
            return Values::asText(banco.value(0, banco.columnIndex(QLatin1String(columna))));
        };
        cuenta.entidad = v("FBANNOMBRE");
        // Codes 0001, 0002, 03 and 0000000004 give "0001   0002   03   0000000004"; an empty part
        // would still leave its separators.
        cuenta.cuenta =
            QStringList{v("FBSOCODBAN"), v("FBSOCODSUC"), v("FBSODIGCON"), v("FBSOCUENTA")}.join(QStringLiteral("   "));
    }
    const RowList fila = datos.EjecutaQuery(QStringLiteral("[Certificado bancario]"), error);
    if (error || fila.isEmpty()) return false;
    const auto v = [&](const char* columna) {
        return Values::asText(fila.value(0, fila.columnIndex(QLatin1String(columna))));
    };
    c.sucursal = v("FCBNNOMSUC");
    c.provincia = v("FCBNCODPRV");
    c.municipio = v("FCBNCODMUN");
    c.responsable = v("FCBNRESPON");
    c.cargo = v("FCBNCARGO");
    return true;
}

bool LeeCompromiso(cClaseDatosADO& datos, const QString& cifNif, CompromisoNoAlimentario& c, Error& error)
{
    c = {};
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList fila = datos.EjecutaQuery(QStringLiteral("[Compromiso no alimentario]"), error);
    if (error || fila.isEmpty()) return false;
    const auto v = [&](const char* columna) { return fila.value(0, fila.columnIndex(QLatin1String(columna))); };
    c.especie = Values::asText(v("FCNLESPECIE"));
    c.superficie = Values::asNumber(v("FCNLSUPERF"));
    c.ciclo = Values::asText(v("FCNLCICLO"));
    c.frecuencia = Values::asText(v("FCNLFRECU"));
    c.observaciones = Values::asText(v("FCNLOBSERV"));
    return true;
}

GuardadoAnexo GuardaCertificado(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                const CertificadoBancario& c)
{
    // Must keep the order of kObligatoriosCertificado, since one index picks both the value and
    // its label and is returned as campoVacio: when only municipio is empty the loop stops at i =
    // 2 and gives {false, 2, {}}.
    const QString obligatorios[] = {c.sucursal, c.provincia, c.municipio, c.responsable, c.cargo};
    for (int i = 0; i < kObligatoriosCertificado.size(); ++i)
        if (!Funciones::Relleno(prompter, obligatorios[i], kObligatoriosCertificado[i])) return {false, i, {}};
    return escribeAnexo(datos, kTablaCertificado, cifNif,
                        {{QStringLiteral("FCBNCIFNIF"), cifNif},
                         {QStringLiteral("FCBNCODPRV"), c.provincia},
                         {QStringLiteral("FCBNCODMUN"), c.municipio},
                         {QStringLiteral("FCBNNOMSUC"), c.sucursal},
                         {QStringLiteral("FCBNRESPON"), c.responsable},
                         {QStringLiteral("FCBNCARGO"), c.cargo}});
}

GuardadoAnexo GuardaCompromiso(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& nombre,
                               const CompromisoNoAlimentario& c)
{
    // The area is a double among texts, so the fields are checked one by one; the literal
    // positions have to match kObligatoriosCompromiso. The observations are stored unchecked.
    if (!Funciones::Relleno(prompter, c.especie, kObligatoriosCompromiso[0])) return {false, 0, {}};
    if (!Funciones::Relleno(prompter, c.superficie, kObligatoriosCompromiso[1])) return {false, 1, {}};
    if (!Funciones::Relleno(prompter, c.ciclo, kObligatoriosCompromiso[2])) return {false, 2, {}};
    if (!Funciones::Relleno(prompter, c.frecuencia, kObligatoriosCompromiso[3])) return {false, 3, {}};
    return escribeAnexo(datos, kTablaCompromiso, cifNif,
                        {{QStringLiteral("FCNLCIFNIF"), cifNif},
                         {QStringLiteral("FCNLNOMBRE"), nombre},
                         {QStringLiteral("FCNLESPECIE"), c.especie},
                         {QStringLiteral("FCNLSUPERF"), c.superficie},
                         {QStringLiteral("FCNLCICLO"), c.ciclo},
                         {QStringLiteral("FCNLFRECU"), c.frecuencia},
                         {QStringLiteral("FCNLOBSERV"), c.observaciones}});
}

bool BorraAnexo(cClaseDatosADO& datos, Prompter& prompter, Anexo anexo, const QString& cifNif, Error& error)
{
    if (!ConfirmaBorrarRegistro(prompter)) return false;
    const QString tabla = anexo == Anexo::Certificado ? kTablaCertificado : kTablaCompromiso;
    bool estaba = false;
    error = datos.EnTransaccion([&]() -> Error {
        Error e;
        estaba = leeAnexo(datos, tabla, cifNif, e);
        // A missing row ends the transaction without an error and without a delete; estaba carries
        // that outcome out of the lambda, to tell it from a real deletion.
        if (e || !estaba) return e;
        return datos.Borrar(tabla, false);
    });
    if (error) return false;
    // Told after the transaction has ended, so the message does not hold it open while the user
    // reads.
    if (!estaba) prompter.message(kBorradoPorOtro, Icon::Information);
    return true;
}

}  // namespace Complementarias
