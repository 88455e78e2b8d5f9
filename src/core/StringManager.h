#pragma once

#include <string>
#include <vector>

namespace Vantor {

/// Text helpers for ids and stamps. Stamps are local wall-clock time.
class StringManager {
public:
    /// `length` characters drawn uniformly from the digits and the lower- and upper-case letters,
    /// with the game's random source. "" for a length of 0 or less.
    static std::string getRndomString(int length);
    /// Now as "yyyyMMddHHmmss".
    static std::string getDateString();
    /// Today as "yyyyMMdd".
    static std::string getDateDayString();
    /// getDateString() followed by getRndomString(16): 30 characters.
    static std::string getAccountID();
    /// The numbers joined by "," (how the record stores id lists); "" for none.
    static std::string JoinNumbers(const std::vector<int>& numbers);
};

}  // namespace Vantor
