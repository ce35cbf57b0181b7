/*
 * Works out what a form needs from a control's Tag, name and text, without touching a window. The
 * Tag is cut at its bars: EtiquetaCampo takes the label for the warnings, and
 * PreparaConsultaCodigo turns the rest into a table, a condition and the values to bind, finding
 * sibling controls through ControlClave. The required-field checks show their warning through the
 * Prompter and answer false, leaving it to the caller to stop. Nothing is kept between calls but
 * the constant patterns.
 */
#include "shell/text/funciones_formularios.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "shell/text/interaction.h"

namespace Funciones {

namespace {
bool isIdentifier(const QString& name)
{
    // Table and column names cannot be bound as values, so they must match this pattern before
    // they enter a condition. It takes 1 to 64 characters and no leading digit; an empty name
    // fails.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return pattern.match(name).hasMatch();
}
}  // namespace

QString EtiquetaCampo(const QString& tag, bool combo)
{
    // For an empty Tag the count is -1, and left then gives the whole text, which is still empty.
    if (combo) return tag.left(tag.size() - 1);
    QString label = tag.section(QLatin1Char('|'), 0, 0);
    if (label.endsWith(QLatin1Char(':'))) label.chop(1);
    return label;
}

QString MensajeCampoObligatorio(const QString& etiqueta)
{
    if (etiqueta.isEmpty()) return QStringLiteral("Debe seleccionar un valor");
    return QStringLiteral("El campo ") + etiqueta + QStringLiteral(" es obligatorio. Debe rellenarlo");
}

QString TextoBarraEstado(const QString& texto)
{
    const qsizetype bar = texto.indexOf(QLatin1Char('|'));
    // Later bars stay in the text, and a bar at the very end gives a single space, not "
    // Preparado".
    if (bar >= 0) return QStringLiteral(" ") + texto.mid(bar + 1);
    if (texto.isEmpty()) return QStringLiteral(" Preparado");
    return QStringLiteral(" ") + texto;
}

QString RellenaCerosTexto(const QString& texto, int longitud)
{
    const QString t = texto.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // A sign, a point or a letter fails the digits test, and the text then comes back untrimmed.
    if (t.isEmpty() || !digits.match(t).hasMatch()) return texto;
    // The value is worked out on the text, so a long code cannot overflow an integer. With length
    // 3, "0007" becomes "7" and then "007"; the loop leaves one digit, so "0000" becomes "0" and
    // then "000". A value longer than the length is not cut.
    QString value = t;
    while (value.size() > 1 && value.front() == u'0') value.remove(0, 1);
    return value.rightJustified(longitud, QLatin1Char('0'));
}

QString ControlClave(const QString& control, const QString& columna) { return control.left(6) + columna.mid(4); }

QString ColumnaDescripcion(const QString& etiqueta) { return QStringLiteral("f") + etiqueta.mid(3, 9); }

std::optional<ConsultaCodigo> PreparaConsultaCodigo(const QString& tag, const QString& control, const QString& texto,
                                                    const std::function<QString(const QString&)>& siblingText)
{
    if (!tag.contains(QLatin1Char('|'))) return std::nullopt;
    const QStringList parts = tag.split(QLatin1Char('|'));
    ConsultaCodigo out;
    // tabla is filled only after the checks have passed, so each early return from here on leaves
    // it empty. Test tabla, not valores, which may already hold the values of earlier keys.
    if (parts.size() < 4) return out;
    const QString table = parts[1].trimmed();
    const QStringList keys = parts[2].split(QLatin1Char(','));
    if (!isIdentifier(table)) return out;
    QStringList terms;
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i].trimmed();
        // An empty key, as a doubled or trailing comma leaves, fails here too and rejects the
        // whole look-up.
        if (!isIdentifier(key)) return out;
        terms << key + QStringLiteral("=?");
        // The last key is the field itself; earlier ones are read from siblings, in the order of
        // the "?" marks. For txtSolCodMun with keys FMUNCODPRV,FMUNCODMUN the first value is the
        // text of txtSolCODPRV and the second is texto.
        out.valores << (i + 1 == keys.size() ? texto : siblingText(ControlClave(control, key)));
    }
    out.tabla = table;
    out.condicion = terms.join(QStringLiteral(" And "));
    out.etiquetaDescripcion = parts[3].trimmed();
    return out;
}

QList<int> FilasPorIniciales(const QVariantList& nombres, const QString& letras)
{
    const QString upper = letras.toUpper();
    QList<int> out;
    for (int i = 0; i < nombres.size(); ++i) {
        const QString name = nombres[i].toString();
        // front needs at least one character, so unnamed rows are skipped first. Empty letras
        // selects no row.
        if (!name.isEmpty() && upper.contains(name.front().toUpper())) out << i;
    }
    return out;
}

QList<int> FilasQueContienen(const QVariantList& nombres, const QString& texto)
{
    QList<int> out;
    // An empty texto is contained in every name, so it selects all the rows.
    for (int i = 0; i < nombres.size(); ++i)
        if (nombres[i].toString().contains(texto, Qt::CaseInsensitive)) out << i;
    return out;
}

bool Relleno(Prompter& prompter, const QString& valor, const QString& tag)
{
    if (!valor.isEmpty()) return true;
    prompter.message(MensajeCampoObligatorio(EtiquetaCampo(tag, false)), Icon::Warning);
    return false;
}

bool Relleno(Prompter& prompter, double valor, const QString& tag)
{
    if (valor != 0) return true;
    prompter.message(MensajeCampoObligatorio(EtiquetaCampo(tag, false)), Icon::Warning);
    return false;
}

bool Rellenocbo(Prompter& prompter, int indice, const QString& tag)
{
    // Both -1 (nothing chosen) and 0 (the first item) count as not filled.
    if (indice > 0) return true;
    prompter.message(MensajeCampoObligatorio(EtiquetaCampo(tag, true)), Icon::Warning);
    return false;
}

QString AvisoRutaInexistente(const QString& ruta, bool carpeta)
{
    if (ruta.isEmpty()) return {};
    // Only the check uses the converted separators; the warning repeats the path as given. The
    // kind counts as well: a folder where a file is expected warns as missing.
    const QFileInfo info(QDir::fromNativeSeparators(ruta));
    if (carpeta ? info.isDir() : info.isFile()) return {};
    return (carpeta ? QStringLiteral("El directorio ") : QStringLiteral("El fichero ")) + ruta +
           QStringLiteral(" no existe");
}

}  // namespace Funciones
