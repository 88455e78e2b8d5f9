/*
 * Encrypts and decrypts whole strings with Nettle's DES and CBC functions. Both directions check
 * the key length first, because the Cipher constructor reads eight bytes from the key without
 * looking at its size. Encrypt pads a copy of the input and then runs the cipher; Decrypt runs the
 * cipher into a local buffer and verifies the padding before it fills the result. The output
 * string is cleared at the start, so the input view must not point into it.
 */
#include "platform/crypto/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Holds the state of one call. Nettle's CBC functions update iv as they go, so a Cipher must not
// be reused for a second message.
struct Cipher {
    des_ctx ctx{};
    uint8_t iv[DES_BLOCK_SIZE]{};

    explicit Cipher(std::string_view key) {
        // A weak key only makes des_set_key return 0; the context is set all the same, as OpenSSL does.
        des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
        std::memcpy(iv, key.data(), DES_BLOCK_SIZE);
    }
};

// Exact nettle_cipher_func signatures, so no call goes through a cast function pointer.
void EncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

uint8_t* Bytes(std::string& s) {
    return reinterpret_cast<uint8_t*>(s.data());
}

}  // namespace

static_assert(DesCbc::kKeySize == DES_KEY_SIZE && DesCbc::kBlockSize == DES_BLOCK_SIZE);

DesCbc::Status DesCbc::Encrypt(std::string_view key, std::string_view plain, std::string& cipher) {
    cipher.clear();
    if (key.size() != kKeySize) return Status::BadKey;
    // Ranges from 1 to 8 and is never 0, so Decrypt can rely on a padding byte being there. Five
    // bytes get three bytes of value 3; eight bytes get a full extra block of value 8.
    const size_t pad = kBlockSize - plain.size() % kBlockSize;
    std::string padded(plain);
    padded.append(pad, static_cast<char>(pad));

    Cipher c(key);
    cipher.resize(padded.size());
    cbc_encrypt(&c.ctx, EncryptBlocks, kBlockSize, c.iv, padded.size(), Bytes(cipher), Bytes(padded));
    return Status::Ok;
}

DesCbc::Status DesCbc::Decrypt(std::string_view key, std::string_view cipher, std::string& plain) {
    plain.clear();
    if (key.size() != kKeySize) return Status::BadKey;
    if (cipher.empty() || cipher.size() % kBlockSize != 0) return Status::BadLength;

    Cipher c(key);
    std::string out(cipher.size(), '\0');
    cbc_decrypt(&c.ctx, DecryptBlocks, kBlockSize, c.iv, cipher.size(), Bytes(out),
                reinterpret_cast<const uint8_t*>(cipher.data()));

    // The text has at least one block, so back() exists, and a pad of at most 8 cannot make
    // out.size() - pad wrap below.
    const auto pad = static_cast<uint8_t>(out.back());
    if (pad == 0 || pad > kBlockSize) return Status::BadPadding;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<uint8_t>(out[i]) != pad) return Status::BadPadding;
    plain.assign(out.data(), out.size() - pad);
    return Status::Ok;
}

const char* DesCbc::StatusText(Status status) {
    switch (status) {
        case Status::Ok:
            return "ok";
        case Status::BadKey:
            return "the key is not 8 bytes";
        case Status::BadLength:
            return "the cipher text is not a whole number of blocks";
        case Status::BadPadding:
            return "bad padding (wrong key or damaged data)";
    }
    return "unknown";
}

}  // namespace platform
