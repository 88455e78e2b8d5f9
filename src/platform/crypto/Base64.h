#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Base64 with the standard alphabet and "=" padding (RFC 4648 section 4).
class Base64 {
public:
    enum class Status { Ok, BadCharacter, BadLength, BadPadding };

    /// One line of text, padded to a multiple of four characters.
    static std::string Encode(std::string_view bytes);
    /// Decodes `text` into `bytes` (cleared first). ASCII white space is skipped anywhere; any other
    /// character outside the alphabet, a length that is not a multiple of four once white space is
    /// dropped, or misplaced or non-canonical padding fails with a status and leaves `bytes` empty.
    static Status Decode(std::string_view text, std::string& bytes);

    static const char* StatusText(Status status);
};

}  // namespace platform
