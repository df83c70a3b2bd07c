#pragma once

namespace trevix
{

/** Whether the home folder, where the editor keeps its documents and
    settings, is an absolute path: HOME, or the user database's entry when
    HOME is unset. When it is not, says so on stderr, naming HOME. Touches
    no file.
*/
bool hasUsableHome();

} // namespace trevix
