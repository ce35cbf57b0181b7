#pragma once

namespace Toolbar {

// An Alt and a key that no control or command of the window answered types nothing, with the system's beep, in a
// text box, cell editor or combo box of any window: Qt would type the key's character, and a clerk's miss of a
// button's letter would end up in a stored text. AltGr's characters still type: X11 reports them without Alt, Windows
// with Ctrl and Alt. Installed once on the application, before its first window.
void instalaFiltroAlt();

}  // namespace Toolbar
