#include "services/AnalyticsLog.h"

#include "platform/kernel/Log.h"

namespace Vantor {
namespace {

// Only ever a few hundred events in a long run; the oldest are dropped past this.
constexpr size_t kKept = 1000;

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

void AnalyticsLog::Send(const std::string& event, const std::vector<std::string>& params) {
    std::string line = event;
    for (const std::string& p : params)
        line += " " + p;
    platform::Log::Info("analytics: {}", line);
    std::vector<std::string>& lines = Lines();
    if (lines.size() >= kKept) lines.erase(lines.begin());
    lines.push_back(std::move(line));
}

const std::vector<std::string>& AnalyticsLog::Sent() {
    return Lines();
}

void AnalyticsLog::Clear() {
    Lines().clear();
}

}  // namespace Vantor
