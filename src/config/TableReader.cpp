/*
 * Loads a table file as lines and parses single fields for the converters. Each failure becomes an
 * entry in the caller's problem list, so converters can go on to the next field or line. Open must
 * come first, because it sets the file name that the entries carry.
 */
#include "config/TableReader.h"

#include <fmt/format.h>

namespace Vantor {

bool TableReader::Open(const std::string& folder, const std::string& file_name) {
    // Set before anything can fail, since Problem copies it into each entry.
    mDisplayName = "tables/" + file_name;
    mLines.clear();
    if (file_name.empty()) {
        Problem(kWholeFile, "", "no table file is set");
        return false;
    }
    std::string text;
    if (!CSVConverter::ReadTableText(folder + "/" + file_name, text)) {
        Problem(kWholeFile, "", "the table file is missing or cannot be read");
        return false;
    }
    mLines = CSVConverter::getAllLine(text);
    return true;
}

std::string TableReader::FieldName(size_t column, std::string_view name) {
    return fmt::format("column {} ({})", column, name);
}

bool TableReader::Int(const std::vector<std::string>& fields, size_t column, std::string_view name,
                      size_t line, int& out) {
    // Columns count from 1 and at() checks the range: a column past the end throws
    // std::out_of_range, so callers test the field count beforehand.
    const std::string& text = fields.at(column - 1);
    if (CSVConverter::ParseInt(text, out)) return true;
    Problem(line, FieldName(column, name), fmt::format("\"{}\" is not an integer", CSVConverter::Trim(text)));
    return false;
}

bool TableReader::Float(const std::vector<std::string>& fields, size_t column, std::string_view name,
                        size_t line, float& out) {
    const std::string& text = fields.at(column - 1);
    if (CSVConverter::ParseFloat(text, out)) return true;
    Problem(line, FieldName(column, name), fmt::format("\"{}\" is not a number", CSVConverter::Trim(text)));
    return false;
}

// All or nothing: for "1,x,3" it records a problem naming "x", empties out and returns false,
// dropping the 1 already read.
bool TableReader::IntList(std::string_view text, std::string_view name, size_t line, std::vector<int>& out) {
    out.clear();
    for (const std::string& piece : CSVConverter::SplitFields(text, ',')) {
        int value = 0;
        if (!CSVConverter::ParseInt(piece, value)) {
            Problem(
                line, std::string(name),
                fmt::format("\"{}\" is not an integer in the list \"{}\"", CSVConverter::Trim(piece), text));
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

void TableReader::Problem(size_t line, std::string field, std::string message) {
    // Positions from 0 become line numbers from 1, which leaves 0 free to mean the whole file.
    int line_number = line == kWholeFile ? 0 : static_cast<int>(line) + 1;
    mProblems.push_back({mDisplayName, line_number, std::move(field), std::move(message)});
}

}  // namespace Vantor
