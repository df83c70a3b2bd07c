#pragma once

namespace trevix
{

/** Whether the X display that DISPLAY names can be opened and offers a
    visual the editor can draw on. When not (or DISPLAY is unset), says so on
    stderr: which display was tried and what the editor needs. Touches no file.
*/
bool canOpenDisplay();

} // namespace trevix
