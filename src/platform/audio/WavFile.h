#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// Where the samples of a parsed PCM16 WAV file are.
struct WavFormat {
    int frequency = 0;      ///< samples per second per channel
    int channels = 0;       ///< 1 or 2
    size_t dataOffset = 0;  ///< byte offset of the first sample in the file
    size_t frames = 0;      ///< samples per channel
};

/// The RIFF/WAVE container for 16-bit PCM, the one format the game's clips use.
class WavFile {
public:
    /// Bytes before the samples in a file made by Encode.
    static constexpr size_t kHeaderSize = 44;
    /// A complete WAV file of interleaved `samples` (frames x channels).
    static std::vector<uint8_t> Encode(std::span<const int16_t> samples, int frequency, int channels);
    /// Reads the header of a 16-bit PCM WAV file; false with `error` set when it is not one.
    static bool Parse(std::span<const uint8_t> bytes, WavFormat& out, std::string& error);
};

}  // namespace platform
