/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time, through a
 * 24-bit group. Encode indexes the alphabet with each 6-bit slice. Decode uses the reverse table,
 * built at compile time, first to filter the text and then to rebuild the groups. It collects its
 * output in a local string and hands it over only when the whole text has passed.
 */
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSpace = -2;
constexpr int8_t kInvalid = -1;

// Maps each byte value to its 6-bit value or to one of the two negative markers. The '=' sign
// stays kInvalid, so Decode has to handle it by itself.
constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'})
        table[static_cast<uint8_t>(c)] = kSpace;
    return table;
}

constexpr std::array<int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = static_cast<uint8_t>(bytes[i]) << 16 |
                               static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One left-over byte fills 8 bits and needs two characters, two bytes fill 16 bits and
        // need three; the unused low bits stay zero. "M" becomes "TQ==" and "Ma" becomes "TWE=".
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

Base64::Status Base64::Decode(std::string_view text, std::string& bytes) {
    bytes.clear();
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const int8_t value = kTable[static_cast<uint8_t>(c)];
        if (value == kSpace) continue;
        if (value == kInvalid && c != '=') return Status::BadCharacter;
        clean += c;
    }
    if (clean.size() % 4 != 0) return Status::BadLength;

    // The length is a multiple of four here, so a non-empty text has a second-last character to
    // look at. Only one or two closing signs count as padding: "a===" gives 2, and its first '='
    // at index 1 lies before 4 - 2, which is refused.
    size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') padding = clean[clean.size() - 2] == '=' ? 2 : 1;
    // '=' may only close the last group.
    if (clean.find('=') < clean.size() - padding) return Status::BadPadding;

    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        const size_t pad = last ? padding : 0;
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            // Padding positions count as zero bits; looking them up would give -1 and set all the
            // bits of the group. "TWE=" builds 0x4D6100, whose low byte is zero, and yields "Ma".
            // "TWF=" builds 0x4D6140 and is refused.
            const uint32_t value =
                j < 4 - pad ? static_cast<uint32_t>(kTable[static_cast<uint8_t>(clean[i + j])]) : 0;
            group = group << 6 | value;
        }
        // Bits below the last whole byte must be zero, so every byte string has exactly one text.
        if ((pad == 1 && (group & 0xFF) != 0) || (pad == 2 && (group & 0xFFFF) != 0))
            return Status::BadPadding;
        out += static_cast<char>(group >> 16 & 0xFF);
        if (pad < 2) out += static_cast<char>(group >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(group & 0xFF);
    }
    bytes = std::move(out);
    return Status::Ok;
}

const char* Base64::StatusText(Status status) {
    switch (status) {
        case Status::Ok:
            return "ok";
        case Status::BadCharacter:
            return "a character outside the Base64 alphabet";
        case Status::BadLength:
            return "a length that is not a multiple of four";
        case Status::BadPadding:
            return "bad padding";
    }
    return "unknown";
}

}  // namespace platform
