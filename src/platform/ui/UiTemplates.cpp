/*
 * Builds UI components on a game object from the JSON fields of a template. The builders share one
 * order: refuse unknown field names, read all fields as optionals, stop if a read failed, check
 * ranges where there are any, and only then touch the object. A refused template entry therefore
 * leaves the object as it was, with the reason in `error` and false as the result. Setters run
 * only for fields that were given, so an omitted field keeps the component's own default.
 */
#include "platform/ui/UiTemplates.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/render/TemplateFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace platform {
namespace {

using nlohmann::json;

// These tables pair the words a template may use with the enum values. A new enumerator cannot be
// named in a template until it has a pair here.
constexpr std::pair<const char*, RenderMode> kRenderModes[] = {{"overlay", RenderMode::ScreenSpaceOverlay},
                                                               {"camera", RenderMode::ScreenSpaceCamera}};
constexpr std::pair<const char*, ImageType> kImageTypes[] = {{"simple", ImageType::Simple},
                                                             {"sliced", ImageType::Sliced},
                                                             {"tiled", ImageType::Tiled},
                                                             {"filled", ImageType::Filled}};
// The same five words that FillMethodName writes in the `ui` command's answer, so a change here
// belongs there too.
constexpr std::pair<const char*, FillMethod> kFillMethods[] = {{"horizontal", FillMethod::Horizontal},
                                                               {"vertical", FillMethod::Vertical},
                                                               {"radial90", FillMethod::Radial90},
                                                               {"radial180", FillMethod::Radial180},
                                                               {"radial360", FillMethod::Radial360}};
// Alignment names are written in capitalised form, unlike the lower-case words of the tables
// above: three rows by three columns.
constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// Changes the rectangle the object already has, or gives it one first. It can therefore adjust a
// rectangle that another builder's Ensure call created earlier.
bool BuildRectTransform(const json& fields, GameObject& go, std::string& error) {
    TemplateFields f(fields, error);
    // A misspelt name such as "anchorMn" is refused here instead of being silently ignored.
    if (!f.Only({"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"})) return false;
    const auto anchor_min = f.Vec2("anchorMin");
    const auto anchor_max = f.Vec2("anchorMax");
    const auto pivot = f.Vec2("pivot");
    const auto position = f.Vec2("anchoredPosition");
    const auto size = f.Vec2("sizeDelta");
    // One test after the last read covers all five fields. It must stay ahead of Ensure so that a
    // bad value does not leave a half-built object.
    if (!f.ok()) return false;
    RectTransform& rt = RectTransform::Ensure(go);
    // The setter takes both anchors at once, so a missing one is filled from the present value:
    // with anchorMin at [0.5, 0.5] and only anchorMax [1, 1] given, the pair becomes [0.5, 0.5]
    // and [1, 1].
    if (anchor_min || anchor_max)
        rt.SetAnchors(anchor_min.value_or(rt.anchorMin()), anchor_max.value_or(rt.anchorMax()));
    if (pivot) rt.SetPivot(*pivot);
    if (size) rt.SetSizeDelta(*size);
    if (position) rt.SetAnchoredPosition(*position);
    return true;
}

// Adds a Canvas, and a rectangle when the object has none. Besides the field checks it has a range
// rule of its own for the reference resolution.
bool BuildCanvas(const json& fields, GameObject& go, std::string& error) {
    TemplateFields f(fields, error);
    if (!f.Only({"renderMode", "sortingOrder", "planeDistance", "referenceResolution"})) return false;
    const auto mode = f.Enum("renderMode", kRenderModes);
    const auto order = f.Integer("sortingOrder");
    const auto distance = f.Number("planeDistance");
    const auto reference = f.Vec2("referenceResolution");
    if (!f.ok()) return false;
    // Both sides must reach 1: [1280, 0] is refused, [1, 1] is the smallest accepted. Without the
    // field there is nothing to check and the default resolution stays.
    if (reference && (reference->x < 1.0f || reference->y < 1.0f)) {
        error = "\"referenceResolution\" must be at least [1, 1]";
        return false;
    }
    // Ensured before the component is added, so the canvas finds its rectangle in place.
    RectTransform::Ensure(go);
    Canvas& c = go.AddComponent<Canvas>();
    if (mode) c.SetRenderMode(*mode);
    if (order) c.SetSortingOrder(*order);
    if (distance) c.SetPlaneDistance(*distance);
    if (reference) c.SetReferenceResolution(*reference);
    return true;
}

// The one builder that does not ensure a RectTransform: a group can sit on an object that has no
// rectangle.
bool BuildCanvasGroup(const json& fields, GameObject& go, std::string& error) {
    TemplateFields f(fields, error);
    if (!f.Only({"alpha", "interactable", "blocksRaycasts"})) return false;
    const auto alpha = f.Number("alpha");
    const auto interactable = f.Bool("interactable");
    const auto blocks = f.Bool("blocksRaycasts");
    if (!f.ok()) return false;
    CanvasGroup& g = go.AddComponent<CanvasGroup>();
    if (alpha) g.SetAlpha(*alpha);
    if (interactable) g.SetInteractable(*interactable);
    if (blocks) g.SetBlocksRaycasts(*blocks);
    return true;
}

// Reads nine independent fields. None of them requires or implies another, so a combination that
// has no visible effect is still accepted.
bool BuildImage(const json& fields, GameObject& go, std::string& error) {
    TemplateFields f(fields, error);
    if (!f.Only({"sprite", "color", "raycastTarget", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                 "fillClockwise", "preserveAspect"}))
        return false;
    const auto sprite = f.String("sprite");
    const auto color = f.ColorField("color");
    const auto target = f.Bool("raycastTarget");
    const auto type = f.Enum("imageType", kImageTypes);
    const auto method = f.Enum("fillMethod", kFillMethods);
    // A plain integer with no table of words behind it; it is handed to the image as given.
    const auto origin = f.Integer("fillOrigin");
    const auto amount = f.Number("fillAmount");
    const auto clockwise = f.Bool("fillClockwise");
    const auto aspect = f.Bool("preserveAspect");
    if (!f.ok()) return false;
    RectTransform::Ensure(go);
    Image& image = go.AddComponent<Image>();
    if (sprite) image.SetSprite(*sprite);
    if (color) image.SetColor(*color);
    if (target) image.SetRaycastTarget(*target);
    // Fill settings do not switch the type: a template with fillAmount 0.4 but no imageType stores
    // the 0.4 and keeps the default type.
    if (type) image.SetType(*type);
    if (method) image.SetFillMethod(*method);
    if (origin) image.SetFillOrigin(*origin);
    if (amount) image.SetFillAmount(*amount);
    if (clockwise) image.SetFillClockwise(*clockwise);
    if (aspect) image.SetPreserveAspect(*aspect);
    return true;
}

// Adds a Text, and a rectangle when the object has none. The font size has a lower limit that is
// checked here, before the object is touched.
bool BuildText(const json& fields, GameObject& go, std::string& error) {
    TemplateFields f(fields, error);
    if (!f.Only(
            {"text", "fontSize", "color", "raycastTarget", "alignment", "bold", "outline", "outlineColor"}))
        return false;
    const auto text = f.String("text");
    const auto size = f.Integer("fontSize");
    const auto color = f.ColorField("color");
    const auto target = f.Bool("raycastTarget");
    const auto alignment = f.Enum("alignment", kAnchors);
    const auto bold = f.Bool("bold");
    const auto outline = f.Bool("outline");
    const auto outline_color = f.ColorField("outlineColor");
    if (!f.ok()) return false;
    // 0 and -3 are refused and 1 is the smallest size accepted. The presence test comes first
    // because an empty optional must not be read.
    if (size && *size < 1) {
        error = "\"fontSize\" must be at least 1";
        return false;
    }
    RectTransform::Ensure(go);
    Text& t = go.AddComponent<Text>();
    if (text) t.SetText(*text);
    if (size) t.SetFontSize(*size);
    if (color) t.SetColor(*color);
    if (target) t.SetRaycastTarget(*target);
    if (alignment) t.SetAlignment(*alignment);
    if (bold) t.SetBold(*bold);
    if (outline) t.SetOutline(*outline);
    // Independent of "outline": giving a colour alone does not turn the outline on.
    if (outline_color) t.SetOutlineColor(*outline_color);
    return true;
}

// Adds the Button and, if needed, a rectangle, but no graphic. An Image or Text has to come from
// its own template entry.
bool BuildButton(const json& fields, GameObject& go, std::string& error) {
    TemplateFields f(fields, error);
    if (!f.Only({"interactable"})) return false;
    const auto interactable = f.Bool("interactable");
    if (!f.ok()) return false;
    RectTransform::Ensure(go);
    Button& b = go.AddComponent<Button>();
    if (interactable) b.SetInteractable(*interactable);
    return true;
}

}  // namespace

// The strings are the component names that templates use, so renaming one breaks the templates
// that mention it. The builders are private to this unit and are reached only through this
// registration.
void RegisterUiTemplates() {
    TemplateFactory::RegisterComponent("RectTransform", BuildRectTransform);
    TemplateFactory::RegisterComponent("Canvas", BuildCanvas);
    TemplateFactory::RegisterComponent("CanvasGroup", BuildCanvasGroup);
    TemplateFactory::RegisterComponent("Image", BuildImage);
    TemplateFactory::RegisterComponent("Text", BuildText);
    TemplateFactory::RegisterComponent("Button", BuildButton);
}

}  // namespace platform
