#pragma once

#include <string>
#include <string_view>

namespace platform {

/// DES in CBC mode with PKCS#7 padding, byte-compatible with `openssl enc -des-cbc`.
/// The key doubles as the initialisation vector (the save format needs it).
class DesCbc {
public:
    enum class Status { Ok, BadKey, BadLength, BadPadding };

    static constexpr size_t kKeySize = 8;
    static constexpr size_t kBlockSize = 8;

    /// Encrypts `plain` into `cipher` (always a whole number of blocks, at least one). BadKey unless
    /// the key is exactly 8 bytes; `cipher` is then empty.
    static Status Encrypt(std::string_view key, std::string_view plain, std::string& cipher);
    /// Decrypts `cipher` into `plain`. BadLength for an empty text or one that is not whole blocks,
    /// BadPadding when the padding does not check out (a wrong key, mostly); `plain` is then empty.
    static Status Decrypt(std::string_view key, std::string_view cipher, std::string& plain);

    static const char* StatusText(Status status);
};

}  // namespace platform
