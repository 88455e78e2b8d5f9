/*
 * Holds a short list of timed texts and lists the component for the renderer while it is enabled.
 * An entry stores only its start time: Progress derives its age from the clock, Active filters by
 * that, and LateUpdate drops the finished ones.
 */
#include "platform/render/FloatingText.h"

#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"

namespace platform {

// mEnabledIndex stays -1, so the copy does not claim the source's slot in the list.
FloatingText::FloatingText(const FloatingText& other)
    : ComponentT(other),
      mDuration(other.mDuration),
      mRise(other.mRise),
      mFontSize(other.mFontSize),
      mColor(other.mColor),
      mOutlineColor(other.mOutlineColor) {}

FloatingText::~FloatingText() {
    EnabledList<FloatingText>::Remove(this, mEnabledIndex);
}

void FloatingText::Show(std::string text, const Vector3& world_position) {
    Show(std::move(text), world_position, mColor);
}

void FloatingText::Show(std::string text, const Vector3& world_position, const Color& color) {
    // Entries are stored in the order shown, so the front one is the oldest and makes room.
    if (mEntries.size() >= kMaxEntries) mEntries.erase(mEntries.begin());
    mEntries.push_back({std::move(text), world_position, Time::time(), color});
}

void FloatingText::Show(std::string text, const Transform& from) {
    Show(std::move(text), from.position());
}

// The pointers lead into mEntries, so use them before the next Show or LateUpdate.
std::vector<const FloatingText::Entry*> FloatingText::Active() const {
    std::vector<const Entry*> out;
    for (const Entry& e : mEntries)
        if (Progress(e) < 1.0f) out.push_back(&e);
    return out;
}

float FloatingText::Progress(const Entry& entry) const {
    // SetDuration keeps the divisor at 0.05 or more. Changing the duration also rescales texts
    // already rising.
    return Mathf::Clamp01(static_cast<float>((Time::time() - entry.start) / mDuration));
}

void FloatingText::OnEnable() {
    EnabledList<FloatingText>::Add(this, mEnabledIndex);
}

void FloatingText::OnDisable() {
    EnabledList<FloatingText>::Remove(this, mEnabledIndex);
}

void FloatingText::LateUpdate() {
    std::erase_if(mEntries, [this](const Entry& e) { return Progress(e) >= 1.0f; });
}

}  // namespace platform
