/*
 * Writes and reads PCM16 WAV data through small little-endian helpers. Encode appends a fixed
 * 44-byte header and then the samples to one growing buffer. Parse walks the chunk list from byte
 * 12, skips chunks it does not know, and stops at the first data chunk. It copies no samples: the
 * caller gets an offset and a frame count into its own bytes.
 */
#include "platform/audio/WavFile.h"

#include <cstring>

namespace platform {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
// Does no bounds check, like U16 and Tag: the caller must know that the bytes from at onwards
// exist. Parse proves this with its size tests before each read.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<uint8_t> WavFile::Encode(std::span<const int16_t> samples, int frequency, int channels) {
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
    // plus the samples. Three mono samples give 6 data bytes, a RIFF size of 42 and a file of 50
    // bytes.
    PutU32(out, 36 + data_bytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(frequency));
    PutU32(out, static_cast<uint32_t>(frequency * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, data_bytes);
    for (int16_t s : samples)
        PutU16(out, static_cast<uint16_t>(s));
    return out;
}

bool WavFile::Parse(std::span<const uint8_t> bytes, WavFormat& out, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool have_format = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const size_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap.
        // Adding size to body instead could overflow where size_t is 32 bits.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            const int format = U16(bytes, body);
            out.channels = U16(bytes, body + 2);
            out.frequency = static_cast<int>(U32(bytes, body + 4));
            const int bits = U16(bytes, body + 14);
            if (format != 1 || bits != 16) {
                error = "only 16-bit PCM is supported";
                return false;
            }
            if (out.channels < 1 || out.channels > 2 || out.frequency <= 0) {
                error = "bad channel count or sample rate";
                return false;
            }
            have_format = true;
        } else if (Tag(bytes, at, "data")) {
            if (!have_format) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            out.dataOffset = body;
            // The format chunk has been checked by now, so channels is 1 or 2 and the divisor is
            // not zero. A partial last frame is dropped: 10 bytes of stereo give 10 / 4 = 2
            // frames.
            out.frames = size / (2 * static_cast<size_t>(out.channels));
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = have_format ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace platform
