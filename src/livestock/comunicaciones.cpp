/*
 * Reads, checks, saves and deletes an applicant's deregistration and transfer notices. The read
 * functions fill the lists and the grids, where each row carries a mark telling whether the notice
 * already holds it. A save runs its checks in a fixed order and stops at the first that fails;
 * then one transaction writes the notice row and replaces all its lines. Line and delete
 * statements derive their column names from the table name, so they depend on the naming pattern
 * of the tables. Read errors come back through the Error argument, save errors inside
 * GuardadoComunicacion.
 */
#include "livestock/comunicaciones.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/funciones_formularios.h"

namespace Ganaderia {

namespace {

// Expects a statement with a single placeholder, for the applicant, and the number in its first
// column. The order is the statement's own. The caller has to look at error, since an empty list
// can also mean a failed read.
QList<int> numerosDe(cClaseDatosADO& datos, const QString& sql, const QString& cifNif, Error& error)
{
    QList<int> out;
    const RowList filas = datos.LeerLista(sql, {cifNif}, error);
    for (int i = 0; i < filas.rowCount(); ++i) out << filas.value(i, 0).toInt();
    return out;
}

// The applicant's "V" and "N" ear tags, each once, marked where the notice's lines name them.
std::vector<CrotalMarcable> crotalesMarcados(cClaseDatosADO& datos, const QString& lineas, const QString& columna,
                                             const QString& excluir, const QString& cifNif, int numero, Error& error)
{
    std::vector<CrotalMarcable> out;
    // Characters 4 to 6 of the table name form the column prefix: D00BAC gives BAC, hence
    // FBACCIFNIF and FBACNUMCOM. Grouping by FCRONUMIDE gives one row for a tag that the applicant
    // has several times, and min(FCRONUMORD) puts it where its lowest order number falls.
    const QString sql =
        QStringLiteral("SELECT C.FCRONUMORD, C.FCRONUMIDE, EXISTS (SELECT 1 FROM %1 WHERE %1.F%2CIFNIF = C.FCROCIFNIF "
                       "AND %1.F%2NUMCOM = ? AND %1.%3 = C.FCRONUMIDE) FROM D00CRO C WHERE C.FCROCIFNIF = ? AND "
                       "C.FCROTIPO IN ('V', 'N') %4 GROUP BY C.FCRONUMIDE ORDER BY min(C.FCRONUMORD)")
            .arg(lineas, lineas.mid(3, 3), columna, excluir);
    // Placeholders are filled by position: the notice number inside EXISTS comes first, then the
    // applicant. A non-empty excluir must bring exactly one more placeholder, also for the
    // applicant.
    QVariantList params{numero, cifNif};
    if (!excluir.isEmpty()) params << cifNif;
    const RowList filas = datos.LeerLista(sql, params, error);
    for (int i = 0; i < filas.rowCount(); ++i)
        out.push_back({filas.value(i, 0).toInt(), filas.value(i, 1).toString(), filas.value(i, 2).toInt() != 0});
    return out;
}

// Tries the fixed formats one after another and leaves any other text to FechaDesdeTexto. The
// result can be invalid, so the caller has to test it.
QDate fechaTecleada(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const char* formato : {"d/M/yyyy", "d/M/yy", "d-M-yyyy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19yy. "5/3/24" is first 1924 and becomes 2024, while
            // "5/3/45" stays 1945.
            if (d.year() < 1930) d = d.addYears(100);
            return d;
        }
    }
    return Funciones::FechaDesdeTexto(t);
}

// The warning of a required field that is empty, as the window's required-field check gives it.
QString campoObligatorio(const QString& tag, bool lista)
{
    return Funciones::MensajeCampoObligatorio(Funciones::EtiquetaCampo(tag, lista));
}

// Text that is not a number counts as no value too, because toLongLong gives 0 when it cannot
// convert.
bool sinValor(const QString& numero) { return numero.trimmed().isEmpty() || numero.trimmed().toLongLong() == 0; }

// Replaces the lines of a notice by the given values, numbered 1, 2, ...
Error reescribeLineas(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int numero,
                      const std::vector<QList<QPair<const char*, QVariant>>>& lineas)
{
    const QString c = tabla.mid(3, 3);
    // The old lines go first, so tags or holdings no longer marked disappear and the numbering can
    // start again at 1. No transaction is opened here: both callers run this inside their own,
    // which keeps a failed insert from leaving the notice without its lines.
    if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE F%2CIFNIF = ? AND F%2NUMCOM = ?").arg(tabla, c),
                                 false, {cifNif, numero}))
        return e;
    for (size_t i = 0; i < lineas.size(); ++i) {
        // The row is started afresh for each line. The three key columns are filled here, so the
        // caller gives only the columns particular to the table, with their full names.
        if (Error e = datos.InicializaTabla(tabla)) return e;
        datos.Campo(tabla, QStringLiteral("F%1CIFNIF").arg(c), cifNif);
        datos.Campo(tabla, QStringLiteral("F%1NUMCOM").arg(c), numero);
        datos.Campo(tabla, QStringLiteral("F%1NUMORD").arg(c), int(i) + 1);
        for (const auto& [campo, valor] : lineas[i]) datos.Campo(tabla, QLatin1String(campo), valor);
        if (Error e = datos.Nuevo(tabla, false)) return e;
    }
    return {};
}

// Every table in the list must have the CIFNIF and NUMCOM columns under its own prefix; D00TRE,
// for example, is filtered by FTRECIFNIF and FTRENUMCOM. The first failing statement ends the loop
// and its error is returned.
Error borraComunicacion(cClaseDatosADO& datos, const QString& cifNif, int numero, const QStringList& tablas)
{
    return datos.EnTransaccion([&]() -> Error {
        for (const QString& tabla : tablas) {
            const QString c = tabla.mid(3, 3);
            if (Error e =
                    datos.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE F%2CIFNIF = ? AND F%2NUMCOM = ?").arg(tabla, c),
                                   false, {cifNif, numero}))
                return e;
        }
        return {};
    });
}

}  // namespace

QList<int> NumerosBajas(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    return numerosDe(datos, QStringLiteral("SELECT FBAJNUMCOM FROM D00BAJ WHERE FBAJCIFNIF = ? ORDER BY FBAJNUMCOM"),
                     cifNif, error);
}

QList<int> NumerosTraslados(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    return numerosDe(datos, QStringLiteral("SELECT FTRANUMCOM FROM D00TRA WHERE FTRACIFNIF = ? ORDER BY FTRANUMCOM"),
                     cifNif, error);
}

std::vector<CrotalMarcable> CrotalesDeBaja(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error)
{
    // A new notice is offered only tags that are in no deregistration notice of the applicant. A
    // saved one gets no such filter, as it would hide the notice's own tags; tags held by other
    // notices are then listed too, and GuardaBaja refuses them if marked.
    const QString excluir =
        numero == 0 ? QStringLiteral("AND C.FCRONUMIDE NOT IN (SELECT FBACNUMBAJ FROM D00BAC WHERE FBACCIFNIF = ?)")
                    : QString();
    return crotalesMarcados(datos, QStringLiteral("D00BAC"), QStringLiteral("FBACNUMBAJ"), excluir, cifNif, numero,
                            error);
}

std::vector<CrotalMarcable> CrotalesDeTraslado(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error)
{
    // No exclusion here: a tag named in one transfer notice is still offered for the next.
    return crotalesMarcados(datos, QStringLiteral("D00TRC"), QStringLiteral("FTRCNUMIDE"), {}, cifNif, numero, error);
}

std::vector<ExplotacionMarcable> ExplotacionesDeTraslado(cClaseDatosADO& datos, const QString& cifNif, int numero,
                                                         Error& error)
{
    std::vector<ExplotacionMarcable> out;
    // The mark needs both the code and the order number to match, so two holdings with the same
    // code are told apart. GuardaTraslado stores both values for this reason.
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT E.FEXPCODEXP, E.FEXPPARAJE, EXISTS (SELECT 1 FROM D00TRE T WHERE T.FTRECIFNIF = "
                       "E.FEXPCIFNIF AND T.FTRENUMCOM = ? AND T.FTRECODEXP = E.FEXPCODEXP AND T.FTREORDEXP = "
                       "E.FEXPNUMORD), E.FEXPNUMORD FROM D00EXP E WHERE E.FEXPCIFNIF = ? ORDER BY E.FEXPNUMORD"),
        {numero, cifNif}, error);
    for (int i = 0; i < filas.rowCount(); ++i)
        out.push_back({filas.value(i, 0).toString(), filas.value(i, 1).toString(), filas.value(i, 2).toInt() != 0,
                       filas.value(i, 3).toInt()});
    return out;
}

QStringList ProvinciasDestino(cClaseDatosADO& datos, const QString& comunidad, Error& error)
{
    QStringList out;
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT FPRVCODPRV, FPRVNOMBRE FROM M00PRV WHERE FPRVCODCMA = ? ORDER BY FPRVCODPRV"),
        {comunidad}, error);
    // The code must stay at the front of the item: the saves take the first two characters as the
    // province code, so "03=..." is stored as "03".
    for (int i = 0; i < filas.rowCount(); ++i)
        out << filas.value(i, 0).toString() + QLatin1Char('=') + filas.value(i, 1).toString();
    return out;
}

// Notice numbers start at 1, so passing 0 leaves no notice out and any use of the tag counts. A
// false answer means something only when error is not set.
bool CrotalEnOtraBaja(cClaseDatosADO& datos, const QString& cifNif, int numero, const QString& crotal, Error& error)
{
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00BAC WHERE FBACCIFNIF = ? AND FBACNUMBAJ = ? AND FBACNUMCOM <> ? LIMIT 1"),
        {cifNif, crotal, numero}, error);
    return !filas.isEmpty();
}

bool ExisteBaja(cClaseDatosADO& datos, const QString& cifNif, int numero, Error& error)
{
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT 1 FROM D00BAJ WHERE FBAJCIFNIF = ? AND FBAJNUMCOM = ? LIMIT 1"),
                        {cifNif, numero}, error);
    return !filas.isEmpty();
}

// For a new notice the typed number must be free; for a saved one it is the key that finds the row
// to update. The checks write nothing to the database, and baja is changed only in its date, once
// all of them have passed.
GuardadoComunicacion GuardaBaja(cClaseDatosADO& datos, const QString& cifNif, Baja& baja, bool nueva)
{
    GuardadoComunicacion r;
    // Adds the message and returns the result as it stands, with guardado still false. A check
    // with two messages appends the first one itself and then calls this.
    const auto rechaza = [&](const QString& aviso) {
        r.avisos << aviso;
        return r;
    };
    if (nueva && baja.numero <= 0) return rechaza(QStringLiteral("Debe introducir el nº de comunicación"));
    // The number is stored in a 16-bit column.
    if (nueva && baja.numero > 32767) return rechaza(QStringLiteral("El nº de comunicación no puede pasar de 32767"));
    if (nueva && ExisteBaja(datos, cifNif, baja.numero, r.error)) return rechaza(kComunicacionExiste);
    if (sinValor(baja.bovinos)) return rechaza(QStringLiteral("Debe indicar los animales de la baja"));
    if (baja.fecha.trimmed().isEmpty()) return rechaza(QStringLiteral("Debe indicar Fecha de baja"));
    const QDate fecha = fechaTecleada(baja.fecha);
    if (!fecha.isValid()) return rechaza(QStringLiteral("Fecha incorrecta"));
    if (baja.provincia.trimmed().isEmpty()) {
        r.avisos << campoObligatorio(kTagProvinciaBaja, true);
        return rechaza(kProvinciaComunicacion);
    }
    if (!baja.natural && !baja.epizootia && !baja.catastrofe)
        return rechaza(QStringLiteral("Debe indicar el motivo de la baja y/o sustitución"));
    if (baja.crotales.isEmpty()) return rechaza(QStringLiteral("Debe marcar algún animal"));
    for (const QString& crotal : baja.crotales) {
        // A new notice passes 0, so a tag in any notice is refused. When saving notice 7 again,
        // its own tags pass and one held by notice 3 is refused.
        if (CrotalEnOtraBaja(datos, cifNif, nueva ? 0 : baja.numero, crotal, r.error))
            return rechaza(kCrotalYaDadoDeBaja);
        // A failed lookup stops the save with the error and without a warning, so it is not taken
        // for a free tag.
        if (r.error) return r;
    }
    // The caller's text is replaced by the normal form, "5/3/24" becoming "05/03/2024". This
    // happens before the write, so it stays changed even if the transaction fails.
    baja.fecha = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    const QString tabla = QStringLiteral("D00BAJ");
    r.error = datos.EnTransaccion([&]() -> Error {
        Error e;
        // A new notice starts from an initialized row and gets its key columns. A saved one is
        // read first, and the fields set below are then changed on that row.
        if (nueva) {
            if ((e = datos.InicializaTabla(tabla))) return e;
            datos.Campo(tabla, QStringLiteral("FBAJCIFNIF"), cifNif);
            datos.Campo(tabla, QStringLiteral("FBAJNUMCOM"), baja.numero);
        } else if (!datos.LeerFila(tabla, QStringLiteral("FBAJCIFNIF = ? AND FBAJNUMCOM = ?"), {cifNif, baja.numero},
                                   e)) {
            // LeerFila returns false both on an error and when no row matches; without an error,
            // the notice is gone and RowGone says so.
            return e ? e : Error::make(ErrorNumber::RowGone, QStringLiteral("La comunicación ya no existe"));
        }
        datos.Campo(tabla, QStringLiteral("FBAJBOVBAJ"), baja.bovinos.trimmed().toLongLong());
        datos.Campo(tabla, QStringLiteral("FBAJFECBAJ"), baja.fecha);
        datos.Campo(tabla, QStringLiteral("FBAJNATBAJ"), int(baja.natural));
        datos.Campo(tabla, QStringLiteral("FBAJEPIZOO"), int(baja.epizootia));
        datos.Campo(tabla, QStringLiteral("FBAJCATAST"), int(baja.catastrofe));
        datos.Campo(tabla, QStringLiteral("FBAJDOCADJ"), baja.documentacion);
        datos.Campo(tabla, QStringLiteral("FBAJCODPRV"), baja.provincia.left(2));
        if ((e = nueva ? datos.Nuevo(tabla, false) : datos.Actualizar(tabla, false))) return e;
        std::vector<QList<QPair<const char*, QVariant>>> lineas;
        // Only the tag is given for each line; reescribeLineas adds the key and numbers the lines
        // in the order of baja.crotales.
        for (const QString& c : baja.crotales) lineas.push_back({{"FBACNUMBAJ", c}});
        return reescribeLineas(datos, QStringLiteral("D00BAC"), cifNif, baja.numero, lineas);
    });
    r.guardado = !r.error;
    return r;
}

// Here the number itself tells a new notice, 0, from a saved one. Only traslado.numero is ever
// changed in the caller's object, and only after a successful write.
GuardadoComunicacion GuardaTraslado(cClaseDatosADO& datos, const QString& cifNif, Traslado& traslado)
{
    GuardadoComunicacion r;
    const auto rechaza = [&](const QString& aviso) {
        r.avisos << aviso;
        return r;
    };
    if (traslado.fecha.trimmed().isEmpty()) return rechaza(campoObligatorio(kTagFechaTraslado, false));
    QDate fecha;
    // The slashes are taken out of a temporary copy, "05/03/24" becoming "050324", so
    // traslado.fecha keeps what the user typed.
    if (!Funciones::TextoAFecha(traslado.fecha.trimmed().remove(QLatin1Char('/')), fecha))
        return rechaza(QStringLiteral("Fecha incorrecta"));
    if (!traslado.trashumancia && !traslado.otras)
        return rechaza(QStringLiteral("Debe indicar el motivo del traslado"));
    if (traslado.provincia.trimmed().isEmpty()) {
        r.avisos << campoObligatorio(kTagProvinciaTraslado, true);
        return rechaza(kProvinciaComunicacion);
    }
    // An empty count reads as 0 and passes.
    if (traslado.animales.trimmed().toLongLong() < 0)
        return rechaza(QStringLiteral("No puede introducir un valor negativo"));
    if (traslado.explotaciones.empty()) return rechaza(QStringLiteral("Debe marcar alguna explotación"));
    // Tags are required only when a count other than 0 is given; a transfer with no animals needs
    // just its holdings.
    if (!sinValor(traslado.animales) && traslado.crotales.isEmpty())
        return rechaza(QStringLiteral("Debe marcar algún animal"));
    const bool nueva = traslado.numero == 0;
    const QString tabla = QStringLiteral("D00TRA");
    // The number is worked out in a local copy. If the write fails, traslado.numero is still 0 and
    // the next attempt is again treated as a new notice.
    int numero = traslado.numero;
    r.error = datos.EnTransaccion([&]() -> Error {
        Error e;
        if (nueva) {
            // Taken inside the write so that two saves cannot get the same number.
            const RowList ultimo =
                datos.LeerLista(QStringLiteral("SELECT max(FTRANUMCOM) FROM D00TRA WHERE FTRACIFNIF = ?"), {cifNif}, e);
            if (e) return e;
            // max() over no rows gives one row holding null, which starts the applicant's
            // numbering at 1; a highest number of 7 gives 8.
            numero = ultimo.isEmpty() || ultimo.value(0, 0).isNull() ? 1 : ultimo.value(0, 0).toInt() + 1;
            if ((e = datos.InicializaTabla(tabla))) return e;
            datos.Campo(tabla, QStringLiteral("FTRACIFNIF"), cifNif);
            datos.Campo(tabla, QStringLiteral("FTRANUMCOM"), numero);
        } else if (!datos.LeerFila(tabla, QStringLiteral("FTRACIFNIF = ? AND FTRANUMCOM = ?"), {cifNif, numero}, e)) {
            return e ? e : Error::make(ErrorNumber::RowGone, QStringLiteral("La comunicación ya no existe"));
        }
        datos.Campo(tabla, QStringLiteral("FTRAPRIVNO"), int(traslado.privno));
        datos.Campo(tabla, QStringLiteral("FTRAPAGVNO"), int(traslado.pagvno));
        datos.Campo(tabla, QStringLiteral("FTRANUMANI"), traslado.animales.trimmed().toLongLong());
        // Stored in ISO form, such as 2024-03-05, unlike the deregistration date, which D00BAJ
        // holds as dd/MM/yyyy.
        datos.Campo(tabla, QStringLiteral("FTRAFECHA"), fecha.toString(Qt::ISODate));
        datos.Campo(tabla, QStringLiteral("FTRATRASHU"), int(traslado.trashumancia));
        datos.Campo(tabla, QStringLiteral("FTRAOTRAS"), int(traslado.otras));
        datos.Campo(tabla, QStringLiteral("FTRACODPRV"), traslado.provincia.left(2));
        if ((e = nueva ? datos.Nuevo(tabla, false) : datos.Actualizar(tabla, false))) return e;
        std::vector<QList<QPair<const char*, QVariant>>> lineas;
        for (const ExplotacionMarcable& x : traslado.explotaciones)
            lineas.push_back({{"FTRECODEXP", x.codigo}, {"FTREORDEXP", x.orden}});
        if ((e = reescribeLineas(datos, QStringLiteral("D00TRE"), cifNif, numero, lineas))) return e;
        // The same list is used again for the tags; without clearing it, the holdings' columns
        // would be written to D00TRC.
        lineas.clear();
        for (const QString& c : traslado.crotales) lineas.push_back({{"FTRCNUMIDE", c}});
        return reescribeLineas(datos, QStringLiteral("D00TRC"), cifNif, numero, lineas);
    });
    r.guardado = !r.error;
    // Hands the number to the caller, so that saving the same object again updates this notice
    // instead of adding another.
    if (r.guardado) traslado.numero = numero;
    return r;
}

Error BorraBaja(cClaseDatosADO& datos, const QString& cifNif, int numero)
{
    // D00BAC must be in the list: a tag line left behind would still be found by CrotalEnOtraBaja
    // and keep the tag out of new notices.
    return borraComunicacion(datos, cifNif, numero, {QStringLiteral("D00BAJ"), QStringLiteral("D00BAC")});
}

Error BorraTraslado(cClaseDatosADO& datos, const QString& cifNif, int numero)
{
    // A transfer notice has two line tables, holdings and tags, and both are cleared together with
    // its own row.
    return borraComunicacion(datos, cifNif, numero,
                             {QStringLiteral("D00TRA"), QStringLiteral("D00TRE"), QStringLiteral("D00TRC")});
}

}  // namespace Ganaderia
