/*
 * Checks DES in CBC mode against texts made by OpenSSL, by round trip over many lengths, and with
 * keys and ciphertexts that must be refused. Base64 only carries the expected bytes as text. A
 * failed call returns a status and leaves the output empty.
 */
#include "platform/crypto/DesCbc.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Base64.h"

namespace platform {
namespace {

// Eight bytes, the only length that passes: the cases below with six and nine are refused as
// BadKey.
constexpr std::string_view kKey = "VANTOR01";

std::string FromBase64(std::string_view text) {
    std::string bytes;
    EXPECT_EQ(Base64::Decode(text, bytes), Base64::Status::Ok);
    return bytes;
}

// Expected texts made with `openssl enc -des-cbc -K 56414e544f523031 -iv 56414e544f523031 -a -A`.
TEST(DesCbc, MatchesOpenSslBothWays) {
    struct Case {
        std::string plain;
        std::string openssl;
    };
    const Case cases[] = {
        {"", "8RiOFSfhrV0="},
        {"hello", "KLZ2A6nOaMo="},
        {"12345678", "5mHZ+58uqUODa1RkhwmObg=="},
        {"The quick brown fox jumps over the lazy dog",
         "mCGrTyX+FqvSOVJAbsjvx3kuZzW86brl21ffh3kO4PJN9l1COAm/mfOqAsfH2p6h"},
    };
    for (const auto& c : cases) {
        std::string cipher;
        ASSERT_EQ(DesCbc::Encrypt(kKey, c.plain, cipher), DesCbc::Status::Ok);
        EXPECT_EQ(Base64::Encode(cipher), c.openssl) << c.plain;
        std::string plain = "junk";
        ASSERT_EQ(DesCbc::Decrypt(kKey, FromBase64(c.openssl), plain), DesCbc::Status::Ok);
        EXPECT_EQ(plain, c.plain);
    }
}

TEST(DesCbc, EveryLengthRoundTripsAndPadsToWholeBlocks) {
    std::string text;
    for (int length = 0; length <= 40; ++length) {
        std::string cipher;
        ASSERT_EQ(DesCbc::Encrypt(kKey, text, cipher), DesCbc::Status::Ok);
        // Padding is always added, so a text that already fills its blocks gains a whole one: 7
        // bytes give 8, but 8 give 16.
        EXPECT_EQ(cipher.size(), (text.size() / 8 + 1) * 8);
        std::string plain;
        ASSERT_EQ(DesCbc::Decrypt(kKey, cipher, plain), DesCbc::Status::Ok);
        EXPECT_EQ(plain, text);
        text += static_cast<char>('a' + length % 26);
    }
}

TEST(DesCbc, BadInputIsReportedNotDecrypted) {
    std::string cipher;
    ASSERT_EQ(DesCbc::Encrypt(kKey, "some plain text", cipher), DesCbc::Status::Ok);
    std::string tampered = cipher;
    // Changing one byte of the last cipher block scrambles the whole block it decrypts to,
    // including the padding, and that is how the change shows.
    tampered.back() ^= 0x5A;

    struct Case {
        const char* name;
        std::string key;
        std::string cipher;
        DesCbc::Status status;
    };
    // The wrong key must differ above the lowest bit of a byte, which DES ignores: '1' is 0x31 and
    // '2' is 0x32, but '0', 0x30, would act as the same key. The partial block is 12 of the 16
    // cipher bytes.
    const Case cases[] = {
        {"short key", "VANTOR", cipher, DesCbc::Status::BadKey},
        {"long key", "VANTOR012", cipher, DesCbc::Status::BadKey},
        {"empty", std::string(kKey), "", DesCbc::Status::BadLength},
        {"partial block", std::string(kKey), cipher.substr(0, 12), DesCbc::Status::BadLength},
        {"wrong key", "VANTOR02", cipher, DesCbc::Status::BadPadding},
        {"tampered last block", std::string(kKey), tampered, DesCbc::Status::BadPadding},
    };
    for (const auto& c : cases) {
        std::string plain = "junk";
        EXPECT_EQ(DesCbc::Decrypt(c.key, c.cipher, plain), c.status) << c.name;
        EXPECT_TRUE(plain.empty()) << c.name;
    }
    std::string out = "junk";
    EXPECT_EQ(DesCbc::Encrypt("short", "x", out), DesCbc::Status::BadKey);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace platform
