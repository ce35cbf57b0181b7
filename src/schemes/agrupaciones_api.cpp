/*
 * Reads the groups offered from M00API and keeps an application's group lines in D00DAP. A line
 * read by LeeLineaAPI carries its Id and stamp back to GuardaLineaAPI, where a null Id means
 * insert and any other means update, with the stamp exposing changes made in between. Reading, the
 * duplicate test and deletion share one key condition, and both kinds of write go through the
 * application-level helpers.
 */
#include "schemes/agrupaciones_api.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kTablaAPI = QStringLiteral("D00DAP");
// Values must be bound in this order: applicant, application, group CIF, type.
const QString kClaveAPI = QStringLiteral("FDAPCIFNIF=? AND FDAPCODSOL=? AND FDAPCIFAPI=? AND FDAPTIPO=?");
const QString kSelloAPI = QStringLiteral("Fecha_Modificacion");

// Only the first three characters count, so "007" and "7" are both 7. Text that is not a number
// gives 0, which makes all such ids equal.
int numeroAgrupacion(const QString& texto) { return texto.left(3).trimmed().toInt(); }

}  // namespace

// The row order matters to PosicionAgrupacion, which takes the first match and falls back on the
// last entry. A failed read gives an empty list with error set.
QList<Agrupacion> LeeAgrupaciones(cClaseDatosADO& datos, Error& error)
{
    QList<Agrupacion> lista;
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT ID, CIF, TIPO, NOMBRE FROM M00API ORDER BY rowid"), error);
    if (error) return lista;
    for (const QVariantList& f : filas.rows())
        lista.append({Values::asText(f.value(0)), Values::asText(f.value(1)), int(Values::asInteger(f.value(2))),
                      Values::asText(f.value(3))});
    return lista;
}

QString TextoAgrupacion(const Agrupacion& a) { return a.id + QLatin1Char(':') + a.nombre + QStringLiteral("  "); }

// The CIF finds a group, but the position returned is that of the first entry with the same
// number. With ids "005", "012" and "12", a CIF found in the third gives 1. An unknown CIF gives
// the last position, which is -1 for an empty list.
int PosicionAgrupacion(const QList<Agrupacion>& lista, const QString& cif)
{
    for (const Agrupacion& a : lista) {
        if (a.cif != cif) continue;
        for (int i = 0; i < lista.size(); ++i)
            if (numeroAgrupacion(lista[i].id) == numeroAgrupacion(a.id)) return i;
        return 0;
    }
    return int(lista.size()) - 1;
}

bool EsAgrupacionNoListada(const QString& texto) { return texto.startsWith(kAgrupacionNoListada); }

bool LeeLineaAPI(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QString& cifApi,
                 const QString& tipo, LineaAPI& linea, Error& error)
{
    // Cleared first, so a missing row or a failed read leaves no values from an earlier line;
    // error tells the two apart.
    linea = {};
    if (!datos.LeerFila(kTablaAPI, kClaveAPI, {cifNif, solicitud, cifApi, tipo}, error)) return false;
    linea.cif = Values::asText(datos.Campo(kTablaAPI, QStringLiteral("FDAPCIFAPI")));
    linea.razon = Values::asText(datos.Campo(kTablaAPI, QStringLiteral("FDAPRAZSOC")));
    linea.tipo = Values::asText(datos.Campo(kTablaAPI, QStringLiteral("FDAPTIPO")));
    linea.id = datos.Campo(kTablaAPI, QStringLiteral("Id"));
    linea.sello = datos.Campo(kTablaAPI, kSelloAPI);
    return true;
}

bool CompruebaCifAgrupacion(const QString& cif, Prompter& prompter)
{
    bool esCif = false;
    if (!Funciones::CompruebaCifNif(cif, esCif, true, true, nullptr)) {
        prompter.message(kCifIncorrecto, Icon::Critical);
        return false;
    }
    // An empty CIF that got through the check above is accepted here; a valid number that is not a
    // CIF is refused with its own message.
    if (cif.isEmpty() || esCif) return true;
    prompter.message(Funciones::kNIFNoCIF, Icon::Critical);
    return false;
}

Guardado GuardaLineaAPI(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                        LineaAPI& linea, const std::function<bool()>& comprueba)
{
    // The new Id and stamp go into a copy, so a save that does not complete leaves the caller's
    // line as it was.
    LineaAPI escrita = linea;
    Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, comprueba, [&]() -> Error {
        // No unique index keeps a group and type once per application: the read, in the write, does.
        Error e;
        const RowList otra = datos.LeerLista(QStringLiteral("SELECT Id FROM D00DAP WHERE ") + kClaveAPI,
                                             {cifNif, solicitud, linea.cif, linea.tipo}, e);
        if (e) return e;
        // The line's own row is no duplicate: editing Id 7 passes if only row 7 is found and fails
        // if row 9 is. A new line fails on any row.
        for (const QVariantList& f : otra.rows())
            if (linea.id.isNull() || f.value(0) != linea.id)
                return Error::make(ErrorNumber::DuplicateKey, kLineaRegistrada);
        if (linea.id.isNull()) {
            if ((e = datos.InicializaTabla(kTablaAPI))) return e;
            // The owning applicant and application are set only on insertion; an update keeps
            // those of the row just loaded.
            datos.Campo(kTablaAPI, QStringLiteral("FDAPCIFNIF"), cifNif);
            datos.Campo(kTablaAPI, QStringLiteral("FDAPCODSOL"), solicitud);
        } else {
            // The row is loaded by Id because the group CIF or type may be what is being changed.
            // Not finding it means it was deleted meanwhile.
            if (!datos.LeerFila(kTablaAPI, QStringLiteral("Id=?"), {linea.id}, e))
                return e ? e : Error::make(ErrorNumber::RowGone, kTablaAPI);
            // The stamp the window read: a write by somebody else since then fails the update's check.
            datos.Campo(kTablaAPI, kSelloAPI, linea.sello);
        }
        datos.Campo(kTablaAPI, QStringLiteral("FDAPCIFAPI"), linea.cif);
        datos.Campo(kTablaAPI, QStringLiteral("FDAPRAZSOC"), linea.razon);
        datos.Campo(kTablaAPI, QStringLiteral("FDAPTIPO"), linea.tipo);
        if ((e = linea.id.isNull() ? datos.Nuevo(kTablaAPI, false) : datos.Actualizar(kTablaAPI, false))) return e;
        // Taken after the write, so that saving the same line again updates this row with its
        // current stamp.
        escrita.id = datos.Campo(kTablaAPI, QStringLiteral("Id"));
        escrita.sello = datos.Campo(kTablaAPI, kSelloAPI);
        return {};
    });
    // A duplicate is shown as a message and the result reset, so the caller does not receive it as
    // an error too.
    if (g.error.number == ErrorNumber::DuplicateKey) {
        g = {};
        prompter.message(kLineaRegistrada, Icon::Critical);
    }
    if (g.guardado) linea = escrita;
    return g;
}

// The row is chosen by its key values, not by Id or stamp.
Guardado BorraLineaAPI(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                       const QString& cifApi, const QString& tipo, const std::function<bool()>& confirma, bool& borrada)
{
    return BorraLineaSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, kTablaAPI, kClaveAPI,
                               {cifNif, solicitud, cifApi, tipo}, confirma, borrada);
}

// While a new line is being entered both tools are off, even with lines present; with no lines and
// none being entered, only insertion is on.
ToolStates HerramientasAPI(int lineas, bool nueva)
{
    return {{QStringLiteral("ID_Borrar"), lineas > 0 && !nueva}, {QStringLiteral("ID_Insertarnuevo"), !nueva}};
}

}  // namespace Complementarias
