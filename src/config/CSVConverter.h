#pragma once

#include "platform/kernel/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class ConfigManager;

/// One defect of a shipped table: the file (relative to the data folder), the 1-based line
/// (0 for the file as a whole), the field and what is wrong with it.
struct TableProblem {
    std::string mFile;
    int mLine = 0;
    std::string mField;
    std::string mMessage;

    /// "tables/robot.csv:12: column 4 (mHp): "abc" is not a number".
    std::string ToString() const;
};

/// Base of the table converters. Each converter reads its table text and fills ConfigManager;
/// the account converter reads no table and creates or loads the record instead.
///
/// Every virtual here is defined in this header on purpose: the account converter lives in the core
/// module, which must not need the config module's objects at link time.
class CSVConverter : public platform::ComponentT<CSVConverter> {
public:
    /// The boot step of this converter; the base version does nothing.
    virtual void OnLoadedConverter() {}

    /// Reads this converter's tables from `table_folder` (a directory holding the .csv files) into
    /// `config`. Returns every defect found; rows with a defect are left out, the rest is loaded.
    virtual std::vector<TableProblem> Convert(ConfigManager& /*config*/,
                                              const std::string& /*table_folder*/) {
        return {};
    }

    /// Defects found by the last OnLoadedConverter (empty when the tables are sound).
    const std::vector<TableProblem>& Problems() const { return mProblems; }

    /// Splits at every line feed and nothing else; empty pieces are kept, so "a\n" gives "a" and "".
    static std::vector<std::string> getAllLine(std::string_view file);
    /// Splits `src` at every match of the regular expression `split`, ignoring letter case. Empty
    /// matches split nothing. An invalid pattern is logged and gives `src` as the only piece.
    static std::vector<std::string> getSplitString(const std::string& src, const std::string& split);
    /// Splits at commas and joins double-quoted pieces back into one field (quotes removed); a quoted
    /// field still open at the end of the line is dropped.
    static std::vector<std::string> getCSVLineArray(std::string_view src);
    /// Splits at every occurrence of `separator`; empty fields are kept. No quoting, no escaping.
    static std::vector<std::string> SplitFields(std::string_view line, char separator = ',');

    /// Strips spaces, tabs, carriage returns and line feeds from both ends.
    static std::string_view Trim(std::string_view text);
    /// Decimal integer with optional sign and surrounding white space, independent of the locale.
    static bool ParseInt(std::string_view text, int& out);
    /// Decimal number with "." as the point and an optional exponent; finite values only.
    static bool ParseFloat(std::string_view text, float& out);

    /// The folder of the shipped tables: the data root + "/tables".
    static std::string DefaultTableFolder();
    /// Reads a table file as UTF-8 text, dropping a leading byte-order mark. False when it cannot be read.
    static bool ReadTableText(const std::string& path, std::string& text);

protected:
    /// Shared boot step of the table converters: Convert into ConfigManager::mInstance from the
    /// shipped folder, keep and log the problems.
    void ConvertIntoManager();

    std::vector<TableProblem> mProblems;
};

}  // namespace Vantor
