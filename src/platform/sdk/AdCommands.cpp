/*
 * Passes the one optional word of the console command `ad` to AdService and replies with the
 * service's state as JSON. The service's calls return only once its worker has dealt with the
 * request, so the reply already shows the effect: after `ad watch` the video is gone, unless a
 * callback started another.
 */
#include "platform/sdk/AdCommands.h"

#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/sdk/AdService.h"

#include <cmath>

namespace platform {
namespace {

CommandResult StateAnswer() {
    const AdServiceStatus s = AdService::Status();
    nlohmann::ordered_json j;
    j["initialised"] = s.initialized;
    j["initialising"] = s.initializing;
    // The counts over the units become yes or no here, so two loads under way read the same as
    // one.
    j["loading"] = s.loading > 0;
    j["ready"] = s.ready > 0;
    j["showing"] = s.showing;
    j["secondsLeft"] = std::round(s.secondsLeft * 100.0f) / 100.0f;
    j["rewarded"] = s.rewarded;
    j["loads"] = s.loads;
    j["loadFailures"] = s.loadFailures;
    j["shown"] = s.shown;
    return OkJson({{"ad", std::move(j)}});
}

CommandResult Ad(const CommandArgs& args) {
    if (args.size() == 0) return StateAnswer();
    if (args.size() != 1) return CommandResult::Error("usage: ad [watch|close|fail-next|debugger]");
    const std::string& what = args[0];
    if (what == "watch") {
        if (!AdService::WatchToEnd()) return CommandResult::Error("no video is showing");
        return StateAnswer();
    }
    if (what == "close") {
        if (!AdService::CloseAd()) return CommandResult::Error("no video is showing");
        return StateAnswer();
    }
    if (what == "fail-next") {
        AdService::FailNextLoad();
        return StateAnswer();
    }
    if (what == "debugger") {
        AdService::ShowMediationDebugger();
        return StateAnswer();
    }
    return CommandResult::Error("usage: ad [watch|close|fail-next|debugger]");
}

}  // namespace

void AdCommands::Register() {
    CommandRegistry::Register("ad", "[watch|close|fail-next|debugger]", Ad);
}

}  // namespace platform
