#pragma once

#include "platform/audio/AudioClip.h"

#include <array>
#include <string>

namespace Vantor {

/// The game's sounds, synthesised once per process at first use (no sound files) and kept in the engine's
/// clip library under the names below: short tones with envelopes, a little noise for the whooshes and
/// thuds, and a calm music loop. Mono, 44.1 kHz, 16-bit.
class AudioSoundBank {
public:
    static constexpr const char* kWin = "WinCip";               ///< fanfare: a win screen shows
    static constexpr const char* kLose = "LoseClip";            ///< descending sting: the lose screen
    static constexpr const char* kCard = "CarClip";             ///< card-flip whoosh
    static constexpr const char* kRobotDown = "RobotDown";      ///< soft thud: a team lands on the grid
    static constexpr const char* kUnLockCard = "UnLockCard";    ///< sparkle: a new kind's card
    static constexpr const char* kCardBig = "CardBig";          ///< swell (no flow plays it)
    static constexpr const char* kFuse = "FuseClip";            ///< merge (no flow plays it)
    static constexpr const char* kStartGame = "StartGameClip";  ///< rising start (no flow plays it)
    static constexpr const char* kPerfect = "Perfect";          ///< bright chime: a perfect launch
    static constexpr const char* kOoops = "Ooops";              ///< dull buzz: an ooops launch
    static constexpr const char* kHit = "Hit";                  ///< tick on a hit
    static constexpr const char* kBGM = "BGM";                  ///< the music loop
    static constexpr std::array<const char*, 12> kAllNames = {kWin,        kLose,    kCard, kRobotDown,
                                                              kUnLockCard, kCardBig, kFuse, kStartGame,
                                                              kPerfect,    kOoops,   kHit,  kBGM};

    /// Puts every clip into the clip library unless it is there already; their samples are made on first
    /// play.
    static void Install();
    /// The clip of that name (installing the bank first); nullptr for a name that is not a game sound.
    static platform::AudioClipPtr Clip(const std::string& name);
};

}  // namespace Vantor
