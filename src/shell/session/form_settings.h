#pragma once

#include <QList>
#include <QString>
#include <optional>

// Where windows and grids keep their layout between sessions: one settings section per window ("Left", "Top",
// "Width", "Height") and one per grid, named after the grid alone ("ColPos" + i, "ColWidth" + i, "Grupo" + i,
// "ColSort" + i, "SortOrder" + i). Sizes are kept in twips, as the program's forms measure them.
namespace FormSettings {

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
inline int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
inline int toPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// At most four grouping levels and four sort keys are kept.
inline constexpr int kMaxLevels = 4;

struct WindowPosition {
    int left = 0, top = 0, width = 0, height = 0;  // twips
};
// The saved position, each value defaulting to the one given.
WindowPosition position(const QString& window, const WindowPosition& defaults);
void savePosition(const QString& window, const WindowPosition& position);

// Sort order as stored: 1 ascending, -1 descending, 0 none.
struct SortKey {
    int column = 0;  // 1-based
    int order = 1;
};

struct GridLayout {
    QList<std::optional<int>> positions;  // per column (0-based index = column - 1): 1-based position
    QList<std::optional<int>> widths;     // per column: twips
    QList<int> groups;                    // 1-based columns, in grouping order
    QList<SortKey> sort;
};
// Reads the layout of a grid with this many columns; entries never saved are empty.
GridLayout gridLayout(const QString& grid, int columns);

void saveColumnPositions(const QString& grid, const QList<int>& positions);  // 1-based, per column
void saveColumnWidth(const QString& grid, int column, int twips);
// Writes "Grupo" + i for each level and deletes the entries after the last, up to four.
void saveGroups(const QString& grid, const QList<int>& columns);
// Writes "ColSort" + i and "SortOrder" + i for each key and deletes the entries after the last, up to four.
void saveSort(const QString& grid, const QList<SortKey>& keys);

// Settings section names come from object names; only plain names are used as sections.
bool isValidSection(const QString& name);

}  // namespace FormSettings
