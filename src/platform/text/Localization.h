#pragma once

#include <string>

namespace platform {

/// Localized terms from data/text/<Language>.json (an object of term → text).
class Localization {
public:
    /// Loads the language's file; false (logged) when it is missing or malformed — lookups then
    /// return the terms themselves.
    static bool SetLanguage(const std::string& language);
    static const std::string& CurrentLanguage();
    /// The term's text in the current language; the term itself when it has none.
    static std::string GetTermTranslation(const std::string& term);
};

}  // namespace platform
