#include "presentation/AudioBGMChange.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "presentation/AudioManager.h"

namespace Vantor {

void AudioBGMChange::Start() {
    if (mIsPlayWhenStart) OnClickChangeBGM();
}

void AudioBGMChange::OnClickChangeBGM() {
    if (mBGM.empty()) return;
    // A single tune needs no draw, which keeps the seeded game stream free of the music.
    const int count = static_cast<int>(mBGM.size());
    OnClickChangeBGMIndex(count == 1 ? 0 : platform::Random::Range(0, count));
}

void AudioBGMChange::OnClickChangeBGMIndex(int index) {
    if (index < 0 || index >= static_cast<int>(mBGM.size())) {
        platform::Log::Error("AudioBGMChange on '{}': no music {} (the list has {})", gameObject().name(),
                             index, mBGM.size());
        return;
    }
    if (AudioManager* manager = AudioManager::mInstance) manager->PlayBGM(mBGM[static_cast<size_t>(index)]);
}

}  // namespace Vantor
