/*
 * Checks the text layer under the config tables: cutting text into lines, a line into fields, a
 * string by a pattern, and turning text into numbers. The tests walk tables of inputs and expected
 * results through static CSVConverter functions, so they share no objects. The one piece of
 * process-wide state involved is the C locale, which the number test changes and puts back at its
 * end.
 */
#include "config/CSVConverter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Lines = std::vector<std::string>;

// A piece follows each line feed, so "a\n" yields "a" and an empty line, and empty text still
// yields one line. Carriage returns stay at the end of the piece, which is why the number parsers
// below have to accept " 12\r".
TEST(CsvText, LinesSplitAtLineFeedsOnlyAndKeepEveryPiece) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\r\nb\r\n", {"a\r", "b\r", ""}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"a\rb", {"a\rb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVConverter::getAllLine(c.text), c.lines) << c.text;
}

// Text after a quote that never closes is lost rather than returned: a,b,"c,d gives two fields,
// and "w",x gives none at all. Code that indexes the result must therefore check its size first.
TEST(CsvText, QuoteAwareSplitJoinsQuotedFieldsAndDropsAnUnclosedOne) {
    struct Case {
        std::string line;
        Lines fields;
    };
    const Case cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"a,b,\"c,d", {"a", "b"}},
        {"\"x,y,z\"", {"x,y,z"}},
        {"a,,b", {"a", "", "b"}},
        {"", {""}},
        // A quoted word without commas opens a field that only the next quote closes.
        {"\"w\",x,\"y\",z", {"w,x,y", "z"}},
        {"\"w\",x", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVConverter::getCSVLineArray(c.line), c.fields) << c.line;
}

TEST(CsvText, RegularExpressionSplitIgnoresCaseAndKeepsEmptyPieces) {
    struct Case {
        std::string src;
        std::string pattern;
        Lines pieces;
    };
    const Case cases[] = {
        {"1x2X3", "x", {"1", "2", "3"}},
        {"a, b ,c", "\\s*,\\s*", {"a", "b", "c"}},
        {"aSEPbsepc", "sep", {"a", "b", "c"}},
        {",a,", ",", {"", "a", ""}},
        {"abc", "z", {"abc"}},
        {"abc", "", {"abc"}},
        {"a(b", "(", {"a(b"}},  // invalid pattern: logged, the text comes back whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVConverter::getSplitString(c.src, c.pattern), c.pieces) << c.pattern;
}

TEST(CsvText, NumbersParseTheSameWhateverTheLocale) {
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    const IntCase ints[] = {
        {"42", true, 42},    {"-7", true, -7},          {"+3", true, 3},
        {" 12\r", true, 12}, {"\t5 ", true, 5},         {"", false, 0},
        {" ", false, 0},     {"1.5", false, 0},         {"12a", false, 0},
        {"0x10", false, 0},  {"+-1", false, 0},         {"++1", false, 0},
        {"1 2", false, 0},   {"99999999999", false, 0},
    };
    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    const FloatCase floats[] = {
        {"1.5", true, 1.5f}, {"-0.25", true, -0.25f}, {"2e3", true, 2000.0f}, {"1E-1", true, 0.1f},
        {"+7", true, 7.0f},  {" 3.5\r", true, 3.5f},  {"1,5", false, 0},      {"", false, 0},
        {"nan", false, 0},   {"inf", false, 0},       {"1.5.2", false, 0},    {"abc", false, 0},
    };
    // A comma-decimal locale must change nothing (when the system has one).
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The copy is needed because later setlocale calls may overwrite the string that the returned
    // pointer refers to.
    std::string restore = previous ? previous : "C";
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        for (const IntCase& c : ints) {
            // No case expects -1000, so the value shows whether a failed parse wrote to its
            // output.
            int value = -1000;
            EXPECT_EQ(CSVConverter::ParseInt(c.text, value), c.ok) << locale << " \"" << c.text << "\"";
            EXPECT_EQ(value, c.ok ? c.value : -1000) << c.text << " (a failed parse leaves the output alone)";
        }
        for (const FloatCase& c : floats) {
            float value = -1000;
            EXPECT_EQ(CSVConverter::ParseFloat(c.text, value), c.ok) << locale << " \"" << c.text << "\"";
            EXPECT_FLOAT_EQ(value, c.ok ? c.value : -1000.0f) << c.text;
        }
    }
    std::setlocale(LC_ALL, restore.c_str());
}

}  // namespace
}  // namespace Vantor
