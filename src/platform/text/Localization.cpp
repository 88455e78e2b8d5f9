/*
 * Holds one language's terms in process-wide state that SetLanguage replaces and the lookups read.
 * Lookups never fail: an unknown term comes back as its own text, also before any language is set.
 */
#include "platform/text/Localization.h"

#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

struct State {
    std::string language;
    std::map<std::string, std::string> terms;
};

// Created on first use, so it is ready even for calls made during static initialization.
State& S() {
    static State state;
    return state;
}

}  // namespace

bool Localization::SetLanguage(const std::string& language) {
    State& s = S();
    // The name is stored and the old terms dropped before any check, so after a failure
    // CurrentLanguage gives the new name and no terms from the previous language remain.
    s.language = language;
    s.terms.clear();
    // The name becomes part of a path; "../x" would otherwise lead out of the text folder.
    if (language.find('/') != std::string::npos || language.find("..") != std::string::npos) {
        Log::Error("Localization: '{}' is not a language name", language);
        return false;
    }
    const std::string file = Paths::DataRoot() + "/text/" + language + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Localization: no text file {}", file);
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Localization: {} is not a JSON object of terms", file);
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            Log::Error("Localization: {}: term \"{}\" must be a string", file, it.key());
            // One bad term is skipped without failing the load, so the result is still true.
            continue;
        }
        s.terms[it.key()] = it.value().get<std::string>();
    }
    return true;
}

const std::string& Localization::CurrentLanguage() {
    return S().language;
}

std::string Localization::GetTermTranslation(const std::string& term) {
    auto it = S().terms.find(term);
    return it == S().terms.end() ? term : it->second;
}

}  // namespace platform
