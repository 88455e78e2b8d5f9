#pragma once

#include "platform/console/CommandResult.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Reads one command per line (`#` starts a comment), answers each with one line of JSON on the
/// answer stream, flushed at once. Runs before every frame; a pending command holds the queue
/// until it answers.
class AutomationConsole {
public:
    AutomationConsole(std::istream& in, std::ostream& out) : mIn(in), mOut(out) {}

    /// Called at the start of every frame. Runs commands until one is pending or input ends.
    void BeforeFrame();
    /// True once the input has ended and no command is pending.
    bool finished() const { return mFinished; }
    bool anyFailed() const { return mFailed; }

    /// Answers one command line now (used by tests); pending results are returned as they are.
    static platform::CommandResult RunLine(const std::string& line);
    static std::string Format(const platform::CommandResult& result);

private:
    bool NextLine(std::string& line);
    void Answer(const platform::CommandResult& result);

    std::istream& mIn;
    std::ostream& mOut;
    std::optional<platform::CommandResult> mPending;
    bool mFinished = false;
    bool mFailed = false;
};

}  // namespace app
