#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

/// The lines of one table file and the problems found while converting it. Field helpers parse a
/// value and, when it is malformed, record a problem naming the file, the line and the column.
class TableReader {
public:
    /// `problems` collects this table's defects; it must outlive the reader.
    explicit TableReader(std::vector<TableProblem>& problems) : mProblems(problems) {}

    /// Reads `folder` + "/" + `file_name`. A missing or unreadable file is recorded as a problem.
    bool Open(const std::string& folder, const std::string& file_name);

    /// Every line of the text (getAllLine), empty ones included; positions count from 0.
    const std::vector<std::string>& Lines() const { return mLines; }
    /// The file as named in messages: "tables/" + file name.
    const std::string& DisplayName() const { return mDisplayName; }

    /// Parses field `column` (from 1) of `fields`; `line` counts from 0. False after recording a problem.
    bool Int(const std::vector<std::string>& fields, size_t column, std::string_view name, size_t line,
             int& out);
    bool Float(const std::vector<std::string>& fields, size_t column, std::string_view name, size_t line,
               float& out);
    /// Parses a comma list of integers held in one field (the boss roller lists).
    bool IntList(std::string_view text, std::string_view name, size_t line, std::vector<int>& out);

    /// Records a defect on line `line` (from 0), or on the whole file when `line` is npos.
    void Problem(size_t line, std::string field, std::string message);

    static constexpr size_t kWholeFile = static_cast<size_t>(-1);

private:
    static std::string FieldName(size_t column, std::string_view name);

    std::vector<TableProblem>& mProblems;
    std::vector<std::string> mLines;
    std::string mDisplayName;
};

}  // namespace Vantor
