/*
 * Reads and writes window and grid layouts through QSettings, one group per window or grid. Every
 * load and save first checks the section name: with a bad one a save writes nothing and a load
 * gives the defaults or an empty layout. Numbers are stored as text and read back through number,
 * which treats an unreadable value as one never saved.
 */
#include "shell/session/form_settings.h"

#include <QRegularExpression>
#include <QSettings>

namespace FormSettings {

namespace {
std::optional<int> number(const QSettings& s, const QString& key)
{
    const QVariant v = s.value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    // The whole text must be an integer: " 240 " gives 240, while "12.5" or an empty text counts
    // as absent.
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// Numbered keys start at 1: key("ColPos", 3) gives "ColPos3".
QString key(const char* name, int i) { return QLatin1String(name) + QString::number(i); }
}  // namespace

bool isValidSection(const QString& name)
{
    // One to 64 characters, the first not a digit. A slash is refused, as QSettings would read it
    // as a nested group.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return pattern.match(name).hasMatch();
}

WindowPosition position(const QString& window, const WindowPosition& defaults)
{
    if (!isValidSection(window)) return defaults;
    QSettings s;
    s.beginGroup(window);
    WindowPosition p;
    p.left = number(s, QStringLiteral("Left")).value_or(defaults.left);
    p.top = number(s, QStringLiteral("Top")).value_or(defaults.top);
    p.width = number(s, QStringLiteral("Width")).value_or(defaults.width);
    p.height = number(s, QStringLiteral("Height")).value_or(defaults.height);
    return p;
}

void savePosition(const QString& window, const WindowPosition& p)
{
    if (!isValidSection(window)) return;
    QSettings s;
    s.beginGroup(window);
    s.setValue(QStringLiteral("Left"), QString::number(p.left));
    s.setValue(QStringLiteral("Top"), QString::number(p.top));
    s.setValue(QStringLiteral("Width"), QString::number(p.width));
    s.setValue(QStringLiteral("Height"), QString::number(p.height));
}

GridLayout gridLayout(const QString& grid, int columns)
{
    GridLayout layout;
    if (!isValidSection(grid)) {
        // Filled with empty entries, so a caller can index every column just as after a normal
        // read.
        layout.positions.resize(columns);
        layout.widths.resize(columns);
        return layout;
    }
    QSettings s;
    s.beginGroup(grid);
    for (int i = 1; i <= columns; ++i) {
        layout.positions.append(number(s, key("ColPos", i)));
        layout.widths.append(number(s, key("ColWidth", i)));
    }
    for (int i = 1; i <= kMaxLevels; ++i) {
        // Missing, zero and negative levels are skipped and later ones move up: "Grupo1" = 3 and
        // "Grupo3" = 5 with no "Grupo2" gives {3, 5}.
        const int g = number(s, key("Grupo", i)).value_or(0);
        if (g > 0) layout.groups.append(g);
    }
    for (int i = 1; i <= kMaxLevels; ++i) {
        const int c = number(s, key("ColSort", i)).value_or(0);
        // A sort column saved without a readable order sorts ascending.
        if (c > 0) layout.sort.append({c, number(s, key("SortOrder", i)).value_or(1)});
    }
    return layout;
}

void saveColumnPositions(const QString& grid, const QList<int>& positions)
{
    if (!isValidSection(grid)) return;
    QSettings s;
    s.beginGroup(grid);
    // The list counts from 0 and the keys from 1, so positions[0] goes to "ColPos1".
    for (int i = 0; i < positions.size(); ++i) s.setValue(key("ColPos", i + 1), QString::number(positions[i]));
}

void saveColumnWidth(const QString& grid, int column, int twips)
{
    if (!isValidSection(grid)) return;
    QSettings s;
    s.beginGroup(grid);
    s.setValue(key("ColWidth", column), QString::number(twips));
}

void saveGroups(const QString& grid, const QList<int>& columns)
{
    if (!isValidSection(grid)) return;
    QSettings s;
    s.beginGroup(grid);
    // Runs over all the levels, not just those given: saving {4} over {2, 5} writes "Grupo1" = 4
    // and removes "Grupo2", which would otherwise come back as a group on the next load. Columns
    // past the fourth are not saved.
    for (int i = 1; i <= kMaxLevels; ++i) {
        if (i <= columns.size())
            s.setValue(key("Grupo", i), QString::number(columns[i - 1]));
        else
            s.remove(key("Grupo", i));
    }
}

void saveSort(const QString& grid, const QList<SortKey>& keys)
{
    if (!isValidSection(grid)) return;
    QSettings s;
    s.beginGroup(grid);
    for (int i = 1; i <= kMaxLevels; ++i) {
        if (i <= keys.size()) {
            s.setValue(key("ColSort", i), QString::number(keys[i - 1].column));
            s.setValue(key("SortOrder", i), QString::number(keys[i - 1].order));
        } else {
            // Column and order go together, so that a key saved later at this level does not meet
            // an old order.
            s.remove(key("ColSort", i));
            s.remove(key("SortOrder", i));
        }
    }
}

}  // namespace FormSettings
