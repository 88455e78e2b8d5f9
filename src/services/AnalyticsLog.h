#pragma once

#include <string>
#include <vector>

namespace Vantor {

/// Where the game's analytics events go until an analytics service exists: one log line each
/// ("analytics: NAME key=value ..."), and a record of the lines sent so far that tests read.
class AnalyticsLog {
public:
    /// Sends `event` with `params` ("key=value" words, in order).
    static void Send(const std::string& event, const std::vector<std::string>& params = {});
    /// The lines sent since the last Clear, oldest first ("RW_FREE level=5").
    static const std::vector<std::string>& Sent();
    static void Clear();
};

}  // namespace Vantor
