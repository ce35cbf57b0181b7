/*
 * Keeps a table from entry names to functions, so that callers run an entry without knowing who
 * registered it. A name may be present without a function: contains accepts it, while available
 * and call treat it as not built.
 */
#include "shell/session/entry_points.h"

#include <QHash>

#include "shell/text/funciones_confirmacion.h"

namespace EntryPoints {

namespace {

struct Registered {
    QString caption;
    EntryPoint entry;
};

QHash<QString, Registered>& registry()
{
    // Built on first use, so add works even from another file's static initialisers.
    static QHash<QString, Registered> table;
    return table;
}

}  // namespace

void add(const QString& name, const QString& caption, EntryPoint entry)
{
    registry().insert(name, {caption, std::move(entry)});
}

bool contains(const QString& name) { return registry().contains(name); }

bool available(const QString& name)
{
    const auto it = registry().constFind(name);
    return it != registry().cend() && static_cast<bool>(it->entry);
}

QString caption(const QString& name)
{
    const auto it = registry().constFind(name);
    // Without a caption the name itself stands in, so the answer in call always has a text.
    return it != registry().cend() && !it->caption.isEmpty() ? it->caption : name;
}

QStringList names() { return registry().keys(); }

bool call(const QString& name, EntryCall& call)
{
    const auto it = registry().constFind(name);
    if (it == registry().cend() || !it->entry) {
        Funciones::NoDisponible(call.prompter, caption(name));
        return false;
    }
    // A copy: the entry may register others while it runs.
    const EntryPoint entry = it->entry;
    return entry(call);
}

}  // namespace EntryPoints
