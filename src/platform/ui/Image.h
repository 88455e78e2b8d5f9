#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

/// How an image covers its rectangle.
enum class ImageType { Simple, Sliced, Tiled, Filled };

/// How a Filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A sprite drawn over the widget's rectangle, tinted by the colour. A Filled image shows the part given by
/// `fillAmount`, growing from `fillOrigin`: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
/// Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top,
/// 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left (radial fills turn clockwise unless told otherwise).
class Image : public ComponentT<Image, Graphic> {
public:
    /// The sprite's name in the sprite library ("" draws a plain colour block).
    const std::string& sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
    ImageType type() const { return mType; }
    void SetType(ImageType type) { mType = type; }
    FillMethod fillMethod() const { return mFillMethod; }
    /// Also brings the fill origin into the method's range.
    void SetFillMethod(FillMethod method);
    /// Fraction shown, in [0, 1].
    float fillAmount() const { return mFillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);
    int fillOrigin() const { return mFillOrigin; }
    /// Clamped to the method's origins (0..1 for Horizontal and Vertical, 0..3 for radial fills).
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool clockwise) { mFillClockwise = clockwise; }
    /// Keep the sprite's aspect inside the rectangle.
    bool preserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool preserve) { mPreserveAspect = preserve; }

private:
    std::string mSprite;
    ImageType mType = ImageType::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    float mFillAmount = 1.0f;
    int mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mPreserveAspect = false;
};

}  // namespace platform
