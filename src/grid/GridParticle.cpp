#include "grid/GridParticle.h"

#include "platform/kernel/Time.h"

namespace Vantor {

void GridParticle::Play() {
    mPlaying = true;
    mStartTime = platform::Time::time();
    ++mPlayCount;
}

void GridParticle::Stop() {
    mPlaying = false;
}

bool GridParticle::isPlaying() const {
    return mPlaying && (mLoop || playTime() < mDuration);
}

float GridParticle::playTime() const {
    return mPlayCount == 0 ? 0.0f : static_cast<float>(platform::Time::time() - mStartTime);
}

}  // namespace Vantor
