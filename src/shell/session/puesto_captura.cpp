/*
 * Composes and checks the nine-character entity code, and records the capture post in M00ENT when
 * that table has no row. The look-up and the insert share one transaction, which is cancelled on
 * an error. The process-wide identity is taken only after the commit, so it does not name a post
 * that failed to be stored.
 */
#include "shell/session/puesto_captura.h"

#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/settings.h"

namespace Funciones {

namespace {
const QString kTabla = QStringLiteral("M00ENT");
}  // namespace

// The digit must stay in front: ComponeCodigoEntidad takes only the first character of the chosen
// text.
QStringList TiposEntidad() { return {QStringLiteral("2=COLABORADORA"), QStringLiteral("1=RECEPTORA")}; }

QString ComponeCodigoEntidad(const QString& tipo, const QString& provincia, const QString& entidad,
                             const QString& oficina)
{
    // "2=COLABORADORA", "31", "05" and "0012" give "231050012". Nothing is padded, so an office
    // typed as "12" gives seven characters, which CodigoEntidadCompleto refuses.
    return tipo.left(1) + provincia.trimmed() + entidad.trimmed() + oficina.trimmed();
}

bool CodigoEntidadCompleto(const QString& codigo)
{
    // The length is tested first, so that codigo[0] is not read from an empty text.
    if (codigo.size() != 9 || (codigo[0] != QLatin1Char('1') && codigo[0] != QLatin1Char('2'))) return false;
    for (qsizetype i = 1; i < codigo.size(); ++i) {
        // Compared with the plain digits because QChar::isDigit() also accepts those of other
        // scripts.
        if (codigo[i] < QLatin1Char('0') || codigo[i] > QLatin1Char('9')) return false;
    }
    return true;
}

Error GuardaPuestoCaptura(cClaseDatosADO& datos, const PuestoCaptura& puesto)
{
    // The test and the insert in one write transaction: two workstations starting on a new database write one post.
    if (Error e = datos.AbrirTransaccion()) return e;
    Error e;
    const RowList existente = datos.LeerLista(QStringLiteral("SELECT 1 FROM M00ENT"), e);
    // An empty list counts as a new database only when the query itself succeeded.
    const bool nuevo = !e && existente.isEmpty();
    if (nuevo) {
        e = datos.InicializaTabla(kTabla);
        if (!e) {
            datos.Campo(kTabla, QStringLiteral("FENTCODIGO"), puesto.codigo);
            datos.Campo(kTabla, QStringLiteral("FENTNOMBRE"), puesto.nombre);
            datos.Campo(kTabla, QStringLiteral("FENTRESPON"), puesto.responsable);
            datos.Campo(kTabla, QStringLiteral("FENTNIFRES"), puesto.nifResponsable);
            datos.Campo(kTabla, QStringLiteral("FENTCARGO"), puesto.cargo);
            for (const char* contador : {"FENTNENVIO", "FENTREMAMB", "FENTREMINC", "FENTREMSIP"})
                datos.Campo(kTabla, QLatin1String(contador), 0);
            datos.Campo(kTabla, QStringLiteral("FENTIXENWEB"), Settings::ixenWeb());
            datos.Campo(kTabla, QStringLiteral("FENTVERSION"), kVersionPuestoNuevo);
            e = datos.Nuevo(kTabla, false);
        }
    }
    if (e) {
        (void)datos.CancelarTransaccion();
        return e;
    }
    if ((e = datos.ConfirmarTransaccion())) return e;
    if (!nuevo) {
        bool hay = false;
        return LeePuestoCaptura(datos, hay);
    }
    TomaIdentidadPuesto(puesto.codigo, puesto.nombre, kVersionPuestoNuevo, Settings::ixenWeb());
    return {};
}

}  // namespace Funciones
