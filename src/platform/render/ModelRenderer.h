#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/render/EnabledList.h"

#include <string>
#include <vector>

namespace platform {

struct Model;

/// Draws a procedural model of the model library (data/models) at its object, posed by the animator on the
/// object or, failing that, on its parent (state name and normalized time). Parts take the primary,
/// secondary or trim colour (or their own); the whole model is multiplied by the tint, shown dimmed
/// (desaturated and darkened: "cannot merge") or greyed (a corpse), and flashes white when hit. Models are
/// instanced by part shape: drawing many units costs a few draw calls, not one per unit.
class ModelRenderer : public ComponentT<ModelRenderer> {
public:
    ModelRenderer() = default;
    /// Copies the look; the copy is listed on its own when enabled.
    ModelRenderer(const ModelRenderer& other);
    ~ModelRenderer() override;

    const std::string& model() const { return mModel; }
    /// The library name ("Officer", "BossRobot"); an unknown name draws a grey placeholder (logged once).
    void SetModel(std::string name);
    /// The library model drawn (the placeholder when the name is unknown).
    const Model& resolvedModel() const;

    Color primaryColor() const { return mPrimary; }
    void SetPrimaryColor(const Color& color) { mPrimary = color; }
    /// The secondary colour: as set, or a darker shade of the primary one until set.
    Color secondaryColor() const;
    void SetSecondaryColor(const Color& color);
    Color trimColor() const { return mTrim; }
    void SetTrimColor(const Color& color) { mTrim = color; }
    /// Multiplies every part (alpha is ignored: models are opaque).
    Color tint() const { return mTint; }
    void SetTint(const Color& color) { mTint = color; }
    bool dimmed() const { return mDimmed; }
    void SetDimmed(bool dimmed) { mDimmed = dimmed; }
    bool greyed() const { return mGreyed; }
    void SetGreyed(bool greyed) { mGreyed = greyed; }
    bool visible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool castShadows() const { return mCastShadows; }
    void SetCastShadows(bool cast) { mCastShadows = cast; }
    /// Picks the parts shown for a level (extra details of high levels).
    int level() const { return mLevel; }
    void SetLevel(int level) { mLevel = level < 1 ? 1 : level; }
    /// Uniform size factor on top of the object's scale (the level's growth); at least 0.01.
    float scale() const { return mScale; }
    void SetScale(float scale) { mScale = scale < 0.01f ? 0.01f : scale; }

    /// Flashes white for `seconds` of game time from now (a hit).
    void Flash(float seconds = 0.1f);
    /// 0..1 strength of the flash now.
    float flashAmount() const;

    /// The enabled renderers (any order).
    static const std::vector<ModelRenderer*>& Enabled() { return EnabledList<ModelRenderer>::Items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<ModelRenderer>;

    std::string mModel = "Missing";
    Color mPrimary = Color::FromRgb(0x2f8fd8);
    Color mSecondary;
    bool mHasSecondary = false;
    Color mTrim = Color::FromRgb(0xb0703a);
    Color mTint = Color::white();
    bool mDimmed = false;
    bool mGreyed = false;
    bool mVisible = true;
    bool mCastShadows = true;
    int mLevel = 1;
    float mScale = 1.0f;
    double mFlashStart = -1.0;
    float mFlashLength = 0.0f;
    int mEnabledIndex = -1;
};

}  // namespace platform
