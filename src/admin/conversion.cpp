/*
 * Loads, saves and deletes one row of the conversion table at a time, and supplies the names its
 * lists offer. Rows pass through the fields that datos holds per table: a read fills them, and a
 * save sets them before inserting or updating. The stamp taken by LeeConversion travels in
 * FilaConversion to GuardaConversion, so an edit has to start from a row read here, or from a
 * fresh one with id 0.
 */
#include "admin/conversion.h"

#include "admin/mantenimiento.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace Administracion {

namespace {

QString textoConversion(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
const QStringList& CamposFicha()
{
    static const QStringList campos{
        QStringLiteral("NumPAC"), QStringLiteral("NumPAR"), QStringLiteral("SecReg"), QStringLiteral("CodPrd"),
        QStringLiteral("LinAyu"), QStringLiteral("CodPrv"), QStringLiteral("CodMun"), QStringLiteral("Poligo"),
        QStringLiteral("Parce"),  QStringLiteral("Recint"), QStringLiteral("SupSem"), QStringLiteral("SupCat"),
        QStringLiteral("SuCaCa"), QStringLiteral("SupTot"), QStringLiteral("SupEle"), QStringLiteral("NumSoG"),
        QStringLiteral("TipSol"), QStringLiteral("NumCro"), QStringLiteral("Linea"),  QStringLiteral("NumOrd"),
        QStringLiteral("Crotal"), QStringLiteral("TipCro"), QStringLiteral("Tramo"),  QStringLiteral("CodExp"),
        QStringLiteral("Valor1"), QStringLiteral("NumSoO"), QStringLiteral("Valor2"), QStringLiteral("Propu"),
        QStringLiteral("Valor3"), QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
    };
    return campos;
}

// Asked of the connection at each call, unlike the fixed list above.
QStringList CamposDiagnostico(cClaseDatosADO& datos) { return datos.Conexion().columns(QStringLiteral("D00INC")); }

// With names A and B, a stored C gives A, B, C; a stored B or an empty one gives A, B. The
// comparison is case-sensitive.
QStringList EntradasLista(const QStringList& nombres, const QString& guardado)
{
    if (guardado.isEmpty() || nombres.contains(guardado)) return nombres;
    return nombres + QStringList{guardado};
}

// Test the result before hay: false means the read failed, while true with hay false means there
// is no such row.
bool LeeConversion(cClaseDatosADO& datos, Prompter& prompter, qint64 id, FilaConversion& fila, bool& hay)
{
    // Cleared first, so a failed or empty read leaves id 0, which GuardaConversion would take for
    // a new row.
    fila = FilaConversion();
    Error e;
    hay = datos.LeerFila(kTablaConversion, QStringLiteral("Id = ?"), {id}, e);
    if (e) {
        prompter.reportError(e.at(kVentanaConversion, QStringLiteral("CargaDatos")));
        return false;
    }
    if (!hay) return true;
    fila.id = id;
    fila.codigo = datos.Campo(kTablaConversion, QStringLiteral("FINCCODIGO")).toLongLong();
    fila.campoDbf = textoConversion(datos.Campo(kTablaConversion, QStringLiteral("FINCCAMDBF")));
    fila.campoMdb = textoConversion(datos.Campo(kTablaConversion, QStringLiteral("FINCCAMMDB")));
    // Kept as a variant so that Null and empty stay distinct.
    fila.cultivo = datos.Campo(kTablaConversion, QStringLiteral("Cultivo"));
    fila.sello = datos.Campo(kTablaConversion, QStringLiteral("Fecha_Modificacion"));
    return true;
}

bool GuardaConversion(cClaseDatosADO& datos, Prompter& prompter, FilaConversion& fila)
{
    const bool nueva = fila.id == 0;
    const QVariant cultivo = nueva ? QVariant(QString()) : fila.cultivo;
    // Worked on apart from fila, which stays unchanged if the transaction fails.
    qint64 id = fila.id;
    Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        // The row being saved must not count as its own duplicate: for id 7 the last condition
        // skips row 7, while for a new row it becomes "Id IS NOT NULL" and skips none.
        const RowList otras = datos.LeerLista(
            QStringLiteral("SELECT Id FROM M00INC WHERE FINCCODIGO = ? AND ifnull(FINCCAMDBF, '') = ? "
                           "AND ifnull(Cultivo, '') = ? AND Id IS NOT ?"),
            {fila.codigo, fila.campoDbf, textoConversion(cultivo), nueva ? QVariant() : QVariant(fila.id)}, f);
        if (f) return f;
        if (!otras.isEmpty()) return Error::make(ErrorNumber::DuplicateKey, QStringLiteral("Ese registro ya existe"));
        if (nueva) {
            datos.Campo(kTablaConversion, QStringLiteral("FINCCODIGO"), fila.codigo);
            datos.Campo(kTablaConversion, QStringLiteral("FINCCAMDBF"), fila.campoDbf);
            datos.Campo(kTablaConversion, QStringLiteral("FINCCAMMDB"), fila.campoMdb);
            datos.Campo(kTablaConversion, QStringLiteral("Cultivo"), cultivo);
            if ((f = datos.Nuevo(kTablaConversion, false))) return f;
            id = datos.Campo(kTablaConversion, QStringLiteral("Id")).toLongLong();
            return {};
        }
        // False with f set is a failed read; false without it means the row has gone since it was
        // loaded.
        if (!datos.LeerFila(kTablaConversion, QStringLiteral("Id = ?"), {fila.id}, f))
            return f ? f : Error::make(ErrorNumber::RowGone, kBorradoPorOtro);
        // The reread brought in the current stamp; the one from when fila was loaded replaces it,
        // so that the update is checked against what the user saw.
        if (fila.sello.isValid()) datos.Campo(kTablaConversion, QStringLiteral("Fecha_Modificacion"), fila.sello);
        // Cultivo is not set here: an update leaves the stored crop mark alone.
        datos.Campo(kTablaConversion, QStringLiteral("FINCCODIGO"), fila.codigo);
        datos.Campo(kTablaConversion, QStringLiteral("FINCCAMDBF"), fila.campoDbf);
        datos.Campo(kTablaConversion, QStringLiteral("FINCCAMMDB"), fila.campoMdb);
        return datos.Actualizar(kTablaConversion, false);
    });
    if (e) {
        prompter.reportError(e.at(kVentanaConversion, QStringLiteral("Guardar")));
        return false;
    }
    fila.id = id;
    fila.cultivo = cultivo;
    // A later save of the same row checks against the stamp just written.
    fila.sello = datos.Campo(kTablaConversion, QStringLiteral("Fecha_Modificacion"));
    return true;
}

// No stamp is passed, so unlike an update this does not depend on what was read earlier.
bool BorraConversion(cClaseDatosADO& datos, Prompter& prompter, qint64 id)
{
    return BorraFila(datos, prompter, kTablaConversion, QStringLiteral("Id"), QString::number(id), kVentanaConversion);
}

}  // namespace Administracion
