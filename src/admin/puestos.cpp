/*
 * Reads, checks, saves and deletes workstation rows, and reads and saves the single row with the
 * responsible person. Values travel through the row buffer of cClaseDatosADO: LeerFila loads a
 * row, Campo reads or sets its fields, and Nuevo or Actualizar writes it. The stamp taken at
 * reading goes back with an update, so a caller must pass to the save the same sello it was given.
 * Failures are reported here under the window's name, and callers just see false.
 */
#include "admin/puestos.h"

#include "admin/mantenimiento.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace Administracion {

namespace {

const QString kVentanaPuestos = QStringLiteral("frmPuestos");
const QString kVentanaResponsable = QStringLiteral("frmResponsable");
const QString kColPuesto = QStringLiteral("FPGBCODIGO");
const QString kTablaEntidad = QStringLiteral("M00ENT");

// Reads from the row last loaded for the table, so a successful LeerFila has to come first. A null
// field becomes an empty string.
QString textoCampo(const cClaseDatosADO& datos, const QString& tabla, const char* campo)
{
    const QVariant v = datos.Campo(tabla, QLatin1String(campo));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

bool LeePuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigo, DatosPuesto& puesto, bool& hay)
{
    // Cleared first, so that a failed read or an unknown code leaves no values of an earlier
    // workstation in the caller's struct.
    puesto = DatosPuesto();
    Error e;
    hay = datos.LeerFila(kTablaPuestos, QStringLiteral("fPGBCodigo = ?"), {codigo}, e);
    if (e) {
        prompter.reportError(e.at(kVentanaPuestos, QStringLiteral("CargaDatos")));
        return false;
    }
    // An unknown code is not a failure: the result is true and hay tells the caller that puesto is
    // empty.
    if (!hay) return true;
    puesto.codigo = textoCampo(datos, kTablaPuestos, "FPGBCODIGO");
    puesto.nombre = textoCampo(datos, kTablaPuestos, "FPGBNOMBRE");
    puesto.carpeta = textoCampo(datos, kTablaPuestos, "FPGBDIRPUE");
    puesto.sello = datos.Campo(kTablaPuestos, QStringLiteral("Fecha_Modificacion"));
    return true;
}

bool CompruebaCodigoPuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigoLeido, const QString& codigo)
{
    // An empty code passes without a query.
    if (codigo.isEmpty()) return true;
    bool existe = false;
    if (Error e = ExisteOtro(datos, kTablaPuestos, kColPuesto, codigo, kColPuesto, codigoLeido, existe)) {
        prompter.reportError(e.at(kVentanaPuestos, QStringLiteral("txtCodigoPuesto_Validate")));
        return false;
    }
    if (!existe) return true;
    prompter.message(kPuestoRepetido, Icon::Warning);
    return false;
}

bool GuardaPuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigoLeido, const DatosPuesto& puesto)
{
    // Padded before the check and the write, so that a typed "7" is compared and stored as "0007".
    const QString codigo = RellenaCodigo(puesto.codigo);
    if (!CompruebaCodigoPuesto(datos, prompter, codigoLeido, codigo)) return false;
    const bool nuevo = codigoLeido.isEmpty();
    Error e;
    // Fills the buffer, so it has to run after InicializaTabla or LeerFila has prepared the row
    // and before the write.
    auto campos = [&] {
        datos.Campo(kTablaPuestos, QStringLiteral("FPGBCODIGO"), codigo);
        datos.Campo(kTablaPuestos, QStringLiteral("FPGBNOMBRE"), puesto.nombre);
        datos.Campo(kTablaPuestos, QStringLiteral("FPGBDIRPUE"), puesto.carpeta);
    };
    if (nuevo) {
        e = datos.InicializaTabla(kTablaPuestos);
        if (!e) {
            campos();
            e = datos.Nuevo(kTablaPuestos, false);
        }
    } else if (!datos.LeerFila(kTablaPuestos, QStringLiteral("FPGBCODIGO = ?"), {codigoLeido}, e)) {
        // No error from LeerFila means the row has gone; turning that into an error sends it down
        // the same reporting path as the rest.
        if (!e) e = Error::make(ErrorNumber::RowGone, kBorradoPorOtro);
    } else {
        // Replaces the stamp just loaded with the one from the caller's own read, so that the
        // update carries the stamp of the row the user saw. The row is looked up by codigoLeido
        // because the code itself may change, as from "0003" to "0005".
        if (puesto.sello.isValid()) datos.Campo(kTablaPuestos, QStringLiteral("Fecha_Modificacion"), puesto.sello);
        campos();
        e = datos.Actualizar(kTablaPuestos, false);
    }
    if (!e) return true;
    prompter.reportError(e.at(kVentanaPuestos, QStringLiteral("Guardar")));
    return false;
}

bool BorraPuesto(cClaseDatosADO& datos, Prompter& prompter, const QString& codigo)
{
    return BorraFila(datos, prompter, kTablaPuestos, kColPuesto, codigo, kVentanaPuestos);
}

bool LeeResponsable(cClaseDatosADO& datos, Prompter& prompter, DatosResponsable& r)
{
    r = DatosResponsable();
    Error e;
    // The table holds the post's single row.
    if (!datos.LeerFila(kTablaEntidad, QStringLiteral("1 = 1"), {}, e)) {
        // A table without its row gives true with an empty r; a failed read gives false.
        if (e) prompter.reportError(e.at(kVentanaResponsable, QStringLiteral("Load")));
        return !e;
    }
    r.nombre = textoCampo(datos, kTablaEntidad, "FENTRESPON");
    r.nif = textoCampo(datos, kTablaEntidad, "FENTNIFRES");
    r.cargo = textoCampo(datos, kTablaEntidad, "FENTCARGO");
    r.sello = datos.Campo(kTablaEntidad, QStringLiteral("Fecha_Modificacion"));
    return true;
}

bool GuardaResponsable(cClaseDatosADO& datos, Prompter& prompter, const DatosResponsable& r)
{
    Error e;
    if (!datos.LeerFila(kTablaEntidad, QStringLiteral("1 = 1"), {}, e)) {
        // Unlike the read, a save needs the row to exist: it is updated here, never inserted.
        if (!e) e = Error::make(ErrorNumber::RowGone, kBorradoPorOtro);
    } else {
        if (r.sello.isValid()) datos.Campo(kTablaEntidad, QStringLiteral("Fecha_Modificacion"), r.sello);
        datos.Campo(kTablaEntidad, QStringLiteral("FENTRESPON"), r.nombre);
        datos.Campo(kTablaEntidad, QStringLiteral("FENTNIFRES"), r.nif);
        datos.Campo(kTablaEntidad, QStringLiteral("FENTCARGO"), r.cargo);
        e = datos.Actualizar(kTablaEntidad, false);
    }
    if (!e) return true;
    prompter.reportError(e.at(kVentanaResponsable, QStringLiteral("GuardarDatosResponsable")));
    return false;
}

}  // namespace Administracion
