/*
 * Supplies the fixed lists and defaults used when ear tags are entered, deletes a tag with its
 * dependants, and builds the grid row of a saved one. The toolbar texts are interpreted by their
 * first or last letter, while the database functions work with one-letter codes taken from the
 * "code=name" items.
 */
#include "applicants/crotales.h"

#include "shell/text/value_readers.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/text/interaction.h"

namespace Solicitantes {


namespace {
const QString kCro = QStringLiteral("D00CRO");
const QString kPrompt = QStringLiteral("<<Seleccione un valor>>");

// "V=Vaca nodriza" gives "V". The prompt and an empty text give an empty code, which FilaCrotal
// takes as no type to look up.
QString codigoTipo(const QString& tipo)
{
    if (tipo.isEmpty() || tipo == kPrompt) return {};
    return tipo.left(1);
}
}  // namespace

const QStringList& TiposVaca()
{
    static const QStringList tipos = {QStringLiteral("V=Vaca nodriza"), QStringLiteral("N=Novilla")};
    return tipos;
}

// Returns the list's own item, not the text received, so "V=VACA NODRIZA " comes back as "V=Vaca
// nodriza" and can be matched exactly in the combo.
QString TipoVacaDe(const QString& codigoNombre)
{
    for (const QString& t : TiposVaca())
        if (t.compare(codigoNombre.trimmed(), Qt::CaseInsensitive) == 0) return t;
    return {};
}

const QStringList& SexosHerramienta()
{
    static const QStringList s = {QStringLiteral("Sexo"), QStringLiteral("Bov. Macho"), QStringLiteral("Vaca")};
    return s;
}

const QStringList& TiposHerramienta()
{
    static const QStringList t = {QStringLiteral("Elija Tipo"), QStringLiteral("V. Nodriza"),
                                  QStringLiteral("Novilla")};
    return t;
}

bool TiposHerramientaHabilitados(const QString& sexo) { return sexo.startsWith(QLatin1Char('V')); }

// The heading "Sexo" does not begin with "V" either, so a toolbar left untouched gives a male.
SexoCrotal SexoNuevoCrotal(const QString& sexoHerramienta)
{
    return sexoHerramienta.startsWith(QLatin1Char('V')) ? kVaca : kMacho;
}

int IndiceTipoNuevoCrotal(const QString& t)
{
    // "V. Nodriza" gives 1 and "Novilla" gives 2, while the heading "Elija Tipo" matches no test
    // and gives -1.
    if (t.startsWith(QLatin1Char('V')) || t.endsWith(QLatin1Char('1'))) return 1;
    if (t.startsWith(QLatin1Char('N')) || t.endsWith(QLatin1Char('2'))) return 2;
    if (t.startsWith(QLatin1Char('T'))) return 3;
    return -1;
}

// The tag's row is deleted first and its dependants next, in one transaction, so an error in the
// second step does not leave the first one done. A tag that does not exist is no error and deletes
// nothing.
Error BorrarCrotal(cClaseDatosADO& datos, const QString& cifNif, const QString& identificador)
{
    return datos.EnTransaccion([&] {
        Error e;
        const bool existe =
            datos.LeerFila(kCro, QStringLiteral("FCROCIFNIF = ? AND FCRONUMIDE = ?"), {cifNif, identificador}, e);
        if (!e && existe) e = datos.Borrar(kCro, false);
        if (!e && existe) e = Funciones::BorrarEnCascada(datos, QStringLiteral("d00Cro"), {cifNif, identificador});
        return e;
    });
}

QVariantList FilaCrotal(cClaseDatosADO& datos, qint64 orden, const Crotal& c, Error& error)
{
    const QString sexo = c.sexo == kMacho ? QStringLiteral("T") : QStringLiteral("V");
    // Only cows have a type; for a male the code and the type name stay empty, whatever c.tipo
    // holds.
    const QString tipo = c.sexo == kVaca ? codigoTipo(c.tipo) : QString();
    const RowList s =
        datos.LeerLista(QStringLiteral("SELECT FANINOMBRE FROM M00ANI WHERE FANICODIGO = ?"), {sexo}, error);
    if (error) return {};
    QString nombreTipo;
    if (!tipo.isEmpty()) {
        const RowList t =
            datos.LeerLista(QStringLiteral("SELECT FTANNOMBRE FROM M00TAN WHERE FTANCODIGO = ?"), {tipo}, error);
        if (error) return {};
        nombreTipo = Values::asText(t.value(0));
    }
    return {orden, c.identificador.trimmed(), Values::asText(s.value(0)), nombreTipo, QVariant(), tipo};
}

}  // namespace Solicitantes
