/*
 * Applies the steps in order, so the last one for a repeated identifier decides.
 */
#include "shell/ui/tool_states.h"

#include <QAction>

namespace Toolbar {

void apply(const QHash<QString, QAction*>& tools, const ToolStates& steps)
{
    for (const ToolState& s : steps)
        if (QAction* a = tools.value(s.id)) a->setEnabled(s.enabled);
}

}  // namespace Toolbar
