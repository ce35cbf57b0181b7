#pragma once

#include <QList>
#include <QString>

// One step of a window's tool rule: a toolbar tool (by its "ID_" identifier) enabled or disabled. A rule answers a
// list of steps; later steps override earlier ones.
struct ToolState {
    QString id;
    bool enabled;
    bool operator==(const ToolState&) const = default;
};
using ToolStates = QList<ToolState>;
