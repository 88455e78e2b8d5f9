/*
 * Checks Base64 encoding and decoding against fixed pairs, by round trip, with white space and
 * with malformed text. Decoding replaces the output string on success and empties it on failure,
 * which the tests show by filling it with junk beforehand.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Base64, KnownVectorsEncodeAndDecode) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The last pair has its length given because it starts with a zero byte. Its bytes 00 FF FE
    // split into the six-bit values 0, 15, 63 and 62, which reach both non-alphanumeric symbols.
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        std::string decoded = "junk";
        ASSERT_EQ(Base64::Decode(c.text, decoded), Base64::Status::Ok) << c.text;
        EXPECT_EQ(decoded, c.bytes);
    }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Steps of 7 go from 0 to 252 and meet all three remainders modulo 3, so both kinds of padding
    // and none occur.
    for (size_t length = 0; length <= bytes.size(); length += 7) {
        std::string decoded;
        ASSERT_EQ(Base64::Decode(Base64::Encode(bytes.substr(0, length)), decoded), Base64::Status::Ok);
        EXPECT_EQ(decoded, bytes.substr(0, length));
    }
}

TEST(Base64, WhiteSpaceIsSkipped) {
    std::string decoded;
    ASSERT_EQ(Base64::Decode(" Zm9v\r\nYmFy\n\t", decoded), Base64::Status::Ok);
    EXPECT_EQ(decoded, "foobar");
}

TEST(Base64, InvalidInputIsRejectedWithAStatus) {
    struct Case {
        std::string text;
        Base64::Status status;
    };
    // Some texts break more than one rule, which fixes the order of the checks: the one starting
    // with EF BB BF has seven characters, yet reports a bad character and not a bad length. In the
    // last, '9' stands for 61, binary 111101, whose low two bits should be zero when one '='
    // follows.
    const Case cases[] = {
        {"Zg=", Base64::Status::BadLength},
        {"Zg", Base64::Status::BadLength},
        {"Zm9vY", Base64::Status::BadLength},
        {"Z!==", Base64::Status::BadCharacter},
        {"Zm9v-_==", Base64::Status::BadCharacter},
        {"\xEF\xBB\xBFZm9v", Base64::Status::BadCharacter},
        {std::string("Zm\0v", 4), Base64::Status::BadCharacter},
        {"=Zg=", Base64::Status::BadPadding},
        {"Zg==Zm9v", Base64::Status::BadPadding},
        {"Z===", Base64::Status::BadPadding},
        {"====", Base64::Status::BadPadding},
        {"Zh==", Base64::Status::BadPadding},  // stray bits below the last byte
        {"Zm9=", Base64::Status::BadPadding},
    };
    for (const auto& c : cases) {
        std::string decoded = "junk";
        EXPECT_EQ(Base64::Decode(c.text, decoded), c.status) << c.text;
        EXPECT_TRUE(decoded.empty()) << c.text;
    }
}

}  // namespace
}  // namespace platform
