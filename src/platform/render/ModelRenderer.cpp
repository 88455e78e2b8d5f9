/*
 * Keeps the look of one drawn model and lists the renderer among the enabled ones between OnEnable
 * and OnDisable. The model is stored by name and looked up when asked for, and the flash is
 * computed from game time, so neither needs a per-frame update.
 */
#include "platform/render/ModelRenderer.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"
#include "platform/render/ModelLibrary.h"

#include <set>

namespace platform {

// Flash state and mEnabledIndex are left at their defaults, so a copy neither flashes nor claims
// the original's list slot. New look fields must be added here by hand.
ModelRenderer::ModelRenderer(const ModelRenderer& other)
    : ComponentT(other),
      mModel(other.mModel),
      mPrimary(other.mPrimary),
      mSecondary(other.mSecondary),
      mHasSecondary(other.mHasSecondary),
      mTrim(other.mTrim),
      mTint(other.mTint),
      mDimmed(other.mDimmed),
      mGreyed(other.mGreyed),
      mVisible(other.mVisible),
      mCastShadows(other.mCastShadows),
      mLevel(other.mLevel),
      mScale(other.mScale) {}

ModelRenderer::~ModelRenderer() {
    // The list holds raw pointers, so none may outlive its renderer.
    EnabledList<ModelRenderer>::Remove(this, mEnabledIndex);
}

void ModelRenderer::SetModel(std::string name) {
    mModel = std::move(name);
}

const Model& ModelRenderer::resolvedModel() const {
    if (const Model* m = ModelLibrary::Find(mModel)) return *m;
    static std::set<std::string> reported;
    // The set is shared by all renderers, giving one warning per unknown name. The default name
    // "Missing" stays silent.
    if (mModel != "Missing" && reported.insert(mModel).second)
        Log::Warning("ModelRenderer on '{}': no model '{}' in the library; drawing a placeholder",
                     gameObject().name(), mModel);
    return ModelLibrary::Missing();
}

Color ModelRenderer::secondaryColor() const {
    if (mHasSecondary) return mSecondary;
    return {mPrimary.r * 0.55f, mPrimary.g * 0.55f, mPrimary.b * 0.6f, 1.0f};
}

void ModelRenderer::SetSecondaryColor(const Color& color) {
    mSecondary = color;
    mHasSecondary = true;
}

void ModelRenderer::Flash(float seconds) {
    mFlashStart = Time::time();
    mFlashLength = seconds > 0.0f ? seconds : 0.0f;
}

float ModelRenderer::flashAmount() const {
    if (mFlashStart < 0.0 || mFlashLength <= 0.0f) return 0.0f;
    const double elapsed = Time::time() - mFlashStart;
    if (elapsed < 0.0 || elapsed >= mFlashLength) return 0.0f;
    // Fades linearly: 0.025 s into a 0.1 s flash gives 0.75.
    return 1.0f - static_cast<float>(elapsed / mFlashLength);
}

void ModelRenderer::OnEnable() {
    EnabledList<ModelRenderer>::Add(this, mEnabledIndex);
}

void ModelRenderer::OnDisable() {
    EnabledList<ModelRenderer>::Remove(this, mEnabledIndex);
}

}  // namespace platform
