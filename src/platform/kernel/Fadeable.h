#pragma once

namespace platform {

/// Something with an opacity that fade tweens can drive (images, texts, canvas groups, materials).
class Fadeable {
public:
    virtual ~Fadeable() = default;
    /// Opacity in [0, 1].
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace platform
