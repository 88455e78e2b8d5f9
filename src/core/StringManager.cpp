/*
 * Builds stamps, random text and ids from the clock and the game's random source, and joins
 * numbers into comma lists; it keeps no state of its own.
 */
#include "core/StringManager.h"

#include "platform/kernel/DateTime.h"
#include "platform/kernel/Random.h"

#include <string_view>

namespace Vantor {

namespace {
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

std::string StringManager::getRndomString(int length) {
    std::string text;
    if (length <= 0) return text;
    text.reserve(static_cast<size_t>(length));
    // The alphabet has 62 characters with indexes 0 to 61, so this needs Range to leave out its
    // upper bound.
    for (int i = 0; i < length; ++i)
        text +=
            kAlphabet[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(kAlphabet.size())))];
    return text;
}

std::string StringManager::getDateString() {
    return platform::DateTime::Now().ToString("yyyyMMddHHmmss");
}

std::string StringManager::getDateDayString() {
    return platform::DateTime::Now().ToString("yyyyMMdd");
}

std::string StringManager::getAccountID() {
    return getDateString() + getRndomString(16);
}

std::string StringManager::JoinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The comma goes in front of each number but the first: 3, 7 and 12 give "3,7,12", with
        // none left at the end.
        if (i) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace Vantor
