#include "shell/db/query_catalog.h"

#include <QRegularExpression>

#include "shell/db/resource_text.h"
#include "shell/db/tabparams.h"
#include "shell/text/settings.h"

namespace {
// Forms of a name that some callers spell in another letter case, and the entry each one means.
const QHash<QString, QString>& caseAliases()
{
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("[Crotales en Bajas]"), QStringLiteral("[Crotales en bajas]")},
        {QStringLiteral("[Crotales para Bajas]"), QStringLiteral("[Crotales para bajas]")},
        {QStringLiteral("[Solicitudes Ficha]"), QStringLiteral("[Solicitudes ficha]")},
        {QStringLiteral("[parcelas subrogadas]"), QStringLiteral("[Parcelas subrogadas]")},
        {QStringLiteral("[Consulta Estado Fichas]"), QStringLiteral("[Consulta estado fichas]")},
        {QStringLiteral("[Precarga de Derechos]"), QStringLiteral("[Precarga de derechos]")},
        {QStringLiteral("[Consulta Linea MOD-RAS]"), QStringLiteral("[Consulta linea MOD-RAS]")},
    };
    return aliases;
}

bool isEntryLine(const QString& line)
{
    return line.startsWith(QLatin1String("-- [")) && line.endsWith(QLatin1Char(']'));
}
}  // namespace

const QueryCatalog& QueryCatalog::instance()
{
    static const QueryCatalog catalog = fromText(Schema::resourceText(QStringLiteral("shell/queries.sql")));
    return catalog;
}

QueryCatalog QueryCatalog::fromText(const QString& text)
{
    QueryCatalog c;
    QString current;
    QStringList lines;
    auto flush = [&] {
        if (current.isEmpty()) return;
        if (c.texts_.contains(current)) {
            c.duplicates_ << current;
        } else {
            c.names_ << current;
            c.texts_.insert(current, lines.join(QLatin1Char('\n')));
        }
        lines.clear();
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (isEntryLine(line)) {
            flush();
            current = line.mid(3);
        } else if (!current.isEmpty()) {
            lines << line;
        }
    }
    flush();
    // The file's last line break is not part of the last text.
    for (auto it = c.texts_.begin(); it != c.texts_.end(); ++it) {
        while (it->endsWith(QLatin1Char('\n'))) it->chop(1);
    }
    return c;
}

void QueryCatalog::normaliseName(QString& name)
{
    if (!name.startsWith(QLatin1Char('['))) name.prepend(QLatin1Char('['));
    if (!name.endsWith(QLatin1Char(']'))) name.append(QLatin1Char(']'));
}

QString QueryCatalog::lookup(QString& name) const
{
    normaliseName(name);
    auto it = texts_.constFind(name);
    if (it != texts_.constEnd()) return *it;
    const QString alias = caseAliases().value(name);
    return alias.isEmpty() ? QString() : texts_.value(alias);
}

namespace Funciones {

namespace {
bool isPlainCode(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return pattern.match(code).hasMatch();
}
}  // namespace

Error ConsultaSinTexto()
{
    return Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se ha definido el texto de la consulta"));
}

QString DameConsulta(QString& nombre, const QString& usuario, const QString& region)
{
    // The marks are looked for as UTF-16 text: a Latin-1 needle is several times slower over the long texts.
    static const QString kUsuario = QStringLiteral("{u}");
    static const QString kRegion = QStringLiteral("{r}");
    // A run asks for the same few texts once per application: each name's text for a user is filled in once (the
    // catalogue never changes; the region's code may, so it is filled in on every call).
    struct Rellena {
        QString nombre, texto;
        bool region = false;
    };
    thread_local QHash<QString, Rellena> rellenas;
    thread_local QString usuarioRellenas;
    if (usuario != usuarioRellenas || rellenas.size() > 1024) {
        rellenas.clear();
        usuarioRellenas = usuario;
    }
    auto hecha = rellenas.constFind(nombre);
    if (hecha == rellenas.cend()) {
        const QString dado = nombre;
        Rellena r;
        r.texto = QueryCatalog::instance().lookup(nombre);
        r.nombre = nombre;
        if (r.texto.contains(kUsuario)) {
            if (!TabParams::isValidUserCode(usuario)) return {};
            r.texto.replace(kUsuario, usuario);
        }
        r.region = r.texto.contains(kRegion);
        hecha = rellenas.insert(dado, r);
    }
    nombre = hecha->nombre;
    QString text = hecha->texto;
    if (hecha->region) {
        const QString code = region.isEmpty() ? Settings::codigoComunidad() : region;
        if (!isPlainCode(code)) return {};
        text.replace(kRegion, code);
    }
    return text;
}

}  // namespace Funciones
