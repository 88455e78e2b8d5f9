#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/EnabledList.h"

#include <string>
#include <vector>

namespace platform {

class Transform;

/// Short texts that rise from a point in the world and fade ("+25" over a kill). Each Show starts one;
/// it lives `duration` seconds of game time. The renderer draws them over the field, under the panels;
/// headless they are kept for inspection only.
class FloatingText : public ComponentT<FloatingText> {
public:
    struct Entry {
        std::string text;
        Vector3 position;
        double start = 0.0;
        Color color;
    };

    FloatingText() = default;
    /// Copies the settings, not the texts on show.
    FloatingText(const FloatingText& other);
    ~FloatingText() override;

    /// Starts `text` rising from `world_position` in the default colour.
    void Show(std::string text, const Vector3& world_position);
    void Show(std::string text, const Vector3& world_position, const Color& color);
    /// Starts `text` rising from where `from` stands now.
    void Show(std::string text, const Transform& from);

    /// Seconds a text lives (at least 0.05).
    float duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds < 0.05f ? 0.05f : seconds; }
    /// Metres a text rises over its life.
    float rise() const { return mRise; }
    void SetRise(float metres) { mRise = metres; }
    /// Size in reference pixels (1080x1920 layout).
    int fontSize() const { return mFontSize; }
    void SetFontSize(int size) { mFontSize = size < 1 ? 1 : size; }
    Color color() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    Color outlineColor() const { return mOutlineColor; }
    void SetOutlineColor(const Color& color) { mOutlineColor = color; }

    /// Texts still on show, oldest first.
    std::vector<const Entry*> Active() const;
    /// 0..1 of an entry's life so far.
    float Progress(const Entry& entry) const;

    static const std::vector<FloatingText*>& Enabled() { return EnabledList<FloatingText>::Items(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class EnabledList<FloatingText>;
    static constexpr size_t kMaxEntries = 64;

    float mDuration = 1.0f;
    float mRise = 1.4f;
    int mFontSize = 64;
    Color mColor = Color::FromRgb(0xffd23a);
    Color mOutlineColor = Color::FromRgb(0x3a2200);
    std::vector<Entry> mEntries;
    int mEnabledIndex = -1;
};

}  // namespace platform
