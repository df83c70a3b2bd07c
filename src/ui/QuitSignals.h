#pragma once

#include <functional>

namespace trevix
{

/** Turns SIGTERM and SIGHUP, which a logout, a shutdown or a closed terminal
    send, into a call on the message thread, where the program can end the
    way it always does, instead of ending at once with the last edits unsaved.
    One at a time in the process.
*/
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onSignal);

    /** Gives both signals back their default action. */
    ~QuitSignals();

private:
    std::function<void()> onSignal;
    int readEnd = -1;

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;
};

} // namespace trevix
