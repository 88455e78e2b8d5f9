/*
 * Supplies the text work shared by the table converters: reading a file, splitting it, trimming
 * and strict number parsing. ConvertIntoManager is the boot path: it runs the derived class's
 * Convert on the default folder, then keeps and logs the problems returned.
 * ConfigManager::mInstance must be set by then. The other helpers here are static and keep no
 * state between calls.
 */
#include "config/CSVConverter.h"

#include "config/ConfigManager.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
// libstdc++ 12's <regex> trips a false -Wmaybe-uninitialized under -O1 with sanitizers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <sstream>

namespace Vantor {

std::string TableProblem::ToString() const {
    std::string text = mFile;
    if (mLine > 0) text += ":" + std::to_string(mLine);
    text += ": ";
    if (!mField.empty()) text += mField + ": ";
    return text + mMessage;
}

std::vector<std::string> CSVConverter::getAllLine(std::string_view file) {
    return SplitFields(file, '\n');
}

std::vector<std::string> CSVConverter::SplitFields(std::string_view line, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(separator, start);
        // The rest is added even when empty, so the result has at least one piece: "" gives one
        // empty piece and "a,,b" gives three.
        if (end == std::string_view::npos) {
            pieces.emplace_back(line.substr(start));
            return pieces;
        }
        pieces.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> CSVConverter::getSplitString(const std::string& src, const std::string& split) {
    // Declared outside the try because the matching below needs it; the assignment inside is what
    // can throw on a bad pattern.
    std::regex pattern;
    try {
        pattern = std::regex(split, std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error& e) {
        platform::Log::Error("getSplitString: invalid pattern \"{}\": {}", split, e.what());
        return {src};
    }
    std::vector<std::string> pieces;
    auto piece_start = src.begin();
    for (auto it = std::sregex_iterator(src.begin(), src.end(), pattern); it != std::sregex_iterator();
         ++it) {
        // An empty match has no width to cut out. Skipping it leaves piece_start alone, so the
        // text stays in one piece.
        if (it->length(0) == 0) continue;
        auto match_start = src.begin() + it->position(0);
        pieces.emplace_back(piece_start, match_start);
        piece_start = match_start + it->length(0);
    }
    pieces.emplace_back(piece_start, src.end());
    return pieces;
}

std::vector<std::string> CSVConverter::getCSVLineArray(std::string_view src) {
    std::vector<std::string> fields;
    bool in_quotes = false;
    std::string buffer;
    // The line a,"b,c",d is first cut into four pieces. The second opens a quoted field and the
    // third closes it, with the comma put back between them, giving a then b,c then d.
    for (const std::string& piece : SplitFields(src, ',')) {
        bool has_quote = piece.find('"') != std::string::npos;
        if (!in_quotes) {
            if (!has_quote) {
                fields.push_back(piece);
            } else {
                buffer = piece + ",";
                in_quotes = true;
            }
        } else if (!has_quote) {
            buffer += piece + ",";
        } else {
            buffer += piece;
            std::erase(buffer, '"');
            fields.push_back(std::move(buffer));
            // A moved-from string has no specified content, so it is emptied before the next
            // quoted field.
            buffer.clear();
            in_quotes = false;
        }
    }
    return fields;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view CSVConverter::Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

namespace {
// from_chars takes no leading '+'; the tables may write one.
std::string_view NumberBody(std::string_view text) {
    text = CSVConverter::Trim(text);
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it instead of reading
    // -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}
}  // namespace

bool CSVConverter::ParseInt(std::string_view text, int& out) {
    std::string_view body = NumberBody(text);
    if (body.empty()) return false;
    int value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, 10);
    // The whole body must be used up: "12a" stops at the letter and fails, as does a value too
    // large for int. On failure out keeps its old value.
    if (error != std::errc() || end != body.data() + body.size()) return false;
    out = value;
    return true;
}

bool CSVConverter::ParseFloat(std::string_view text, float& out) {
    std::string_view body = NumberBody(text);
    if (body.empty()) return false;
    float value = 0;
    auto [end, error] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which the last test turns away.
    if (error != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string CSVConverter::DefaultTableFolder() {
    return platform::Paths::DataRoot() + "/tables";
}

bool CSVConverter::ReadTableText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit of buffer, not of in, so it counts as read and gives empty
    // text.
    if (in.bad()) return false;
    text = std::move(buffer).str();
    // Left in place, the mark would become part of the first field of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return true;
}

void CSVConverter::ConvertIntoManager() {
    // Cleared first so that the early return below does not leave problems from an earlier run.
    mProblems.clear();
    if (!ConfigManager::mInstance) {
        platform::Log::Error("CSVConverter: no ConfigManager to convert into; the table is not loaded");
        return;
    }
    mProblems = Convert(*ConfigManager::mInstance, DefaultTableFolder());
    for (const TableProblem& problem : mProblems)
        platform::Log::Error("{}", problem.ToString());
}

}  // namespace Vantor
