#pragma once

#include <QHash>
#include <QString>

#include "shell/text/tool_state.h"

class QAction;

namespace Toolbar {

// Enables and disables a window's tools (by identifier) as a core rule's steps say, in order; identifiers the
// window lacks are left out.
void apply(const QHash<QString, QAction*>& tools, const ToolStates& steps);

}  // namespace Toolbar
