/*
 * Feeds lines of text to the command registry before each frame and writes one line of JSON per
 * answer. A pending result is parked in mPending and polled once per frame; after its final
 * answer, the same call goes on to the next lines.
 */
#include "app/AutomationConsole.h"

#include "platform/console/CommandRegistry.h"
#include "platform/kernel/Engine.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <ostream>

namespace app {

platform::CommandResult AutomationConsole::RunLine(const std::string& line) {
    return platform::CommandRegistry::Execute(line);
}

std::string AutomationConsole::Format(const platform::CommandResult& result) {
    if (!result.ok) {
        nlohmann::ordered_json j;
        j["ok"] = false;
        j["error"] = result.error;
        // The replace handler swaps invalid UTF-8 in the error text for U+FFFD; the default one
        // would throw.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    return result.members.empty() ? std::string("{\"ok\":true}") : "{\"ok\":true," + result.members + "}";
}

bool AutomationConsole::NextLine(std::string& line) {
    while (std::getline(mIn, line)) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        const size_t end = line.find_last_not_of(" \t\r");
        // For "  wait 1 \r", start is 2 and end is 7, so substr(2, 6) gives "wait 1".
        line = line.substr(start, end - start + 1);
        return true;
    }
    return false;
}

void AutomationConsole::Answer(const platform::CommandResult& result) {
    if (!result.ok) mFailed = true;
    mOut << Format(result) << '\n';
    mOut.flush();
}

void AutomationConsole::BeforeFrame() {
    if (mFinished) return;
    if (mPending) {
        std::optional<platform::CommandResult> done = mPending->poll();
        if (!done) return;
        mPending.reset();
        // A poll may itself yield a pending result, which then takes the old one's place.
        if (done->pending()) {
            mPending = std::move(*done);
            return;
        }
        Answer(*done);
    }
    if (!platform::CommandRegistry::IsReady()) return;
    std::string line;
    while (!platform::Engine::QuitRequested() && NextLine(line)) {
        platform::CommandResult result = RunLine(line);
        if (result.pending()) {
            mPending = std::move(result);
            return;
        }
        Answer(result);
    }
    // A quit also ends the loop, possibly with lines unread, so only running out of input counts
    // as finished.
    if (!platform::Engine::QuitRequested()) mFinished = true;
}

}  // namespace app
