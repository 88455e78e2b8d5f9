#include "platform/ui/UiTemplates.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace platform {
namespace {

using nlohmann::json;

// Reads the fields of one component entry, remembering the first problem.
class Fields {
public:
    Fields(const json& fields, std::string& error) : mFields(fields), mError(error) {}

    bool Only(std::initializer_list<const char*> known) {
        for (auto it = mFields.begin(); it != mFields.end(); ++it) {
            if (it.key() == "type") continue;
            bool found = false;
            for (const char* k : known)
                found = found || it.key() == k;
            if (!found) return Fail("unknown field \"" + it.key() + "\"");
        }
        return true;
    }

    std::optional<Vector2> Vec2(const char* key) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            Fail(std::string("\"") + key + "\" must be [x, y]");
            return std::nullopt;
        }
        return Vector2{(*v)[0].get<float>(), (*v)[1].get<float>()};
    }

    std::optional<float> Number(const char* key) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (!v->is_number()) {
            Fail(std::string("\"") + key + "\" must be a number");
            return std::nullopt;
        }
        return v->get<float>();
    }

    std::optional<int> Integer(const char* key) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (!v->is_number_integer()) {
            Fail(std::string("\"") + key + "\" must be an integer");
            return std::nullopt;
        }
        return v->get<int>();
    }

    std::optional<bool> Bool(const char* key) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) {
            Fail(std::string("\"") + key + "\" must be true or false");
            return std::nullopt;
        }
        return v->get<bool>();
    }

    std::optional<std::string> String(const char* key) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            Fail(std::string("\"") + key + "\" must be a string");
            return std::nullopt;
        }
        return v->get<std::string>();
    }

    std::optional<Color> ColorField(const char* key) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
                return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            }
        } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
            bool numbers = true;
            for (const json& e : *v)
                numbers = numbers && e.is_number();
            if (numbers)
                return Color{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                             v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
        }
        Fail(std::string("\"") + key + "\" must be [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"");
        return std::nullopt;
    }

    /// One of `names` (index into it).
    template <class E, size_t N>
    std::optional<E> Enum(const char* key, const std::pair<const char*, E> (&names)[N]) {
        const std::optional<std::string> s = String(key);
        if (!s) return std::nullopt;
        std::string allowed;
        for (const auto& [name, value] : names) {
            if (*s == name) return value;
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        }
        Fail(std::string("\"") + key + "\" must be one of " + allowed);
        return std::nullopt;
    }

    bool ok() const { return mError.empty(); }

private:
    const json* Find(const char* key) const {
        if (!mError.empty() || !mFields.contains(key)) return nullptr;
        return &mFields[key];
    }
    bool Fail(const std::string& what) {
        if (mError.empty()) mError = what;
        return false;
    }

    const json& mFields;
    std::string& mError;
};

constexpr std::pair<const char*, RenderMode> kRenderModes[] = {{"overlay", RenderMode::ScreenSpaceOverlay},
                                                               {"camera", RenderMode::ScreenSpaceCamera}};
constexpr std::pair<const char*, ImageType> kImageTypes[] = {{"simple", ImageType::Simple},
                                                             {"sliced", ImageType::Sliced},
                                                             {"tiled", ImageType::Tiled},
                                                             {"filled", ImageType::Filled}};
constexpr std::pair<const char*, FillMethod> kFillMethods[] = {{"horizontal", FillMethod::Horizontal},
                                                               {"vertical", FillMethod::Vertical},
                                                               {"radial90", FillMethod::Radial90},
                                                               {"radial180", FillMethod::Radial180},
                                                               {"radial360", FillMethod::Radial360}};
constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

bool BuildRectTransform(const json& fields, GameObject& go, std::string& error) {
    Fields f(fields, error);
    if (!f.Only({"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"})) return false;
    const auto anchor_min = f.Vec2("anchorMin");
    const auto anchor_max = f.Vec2("anchorMax");
    const auto pivot = f.Vec2("pivot");
    const auto position = f.Vec2("anchoredPosition");
    const auto size = f.Vec2("sizeDelta");
    if (!f.ok()) return false;
    RectTransform& rt = RectTransform::Ensure(go);
    if (anchor_min || anchor_max)
        rt.SetAnchors(anchor_min.value_or(rt.anchorMin()), anchor_max.value_or(rt.anchorMax()));
    if (pivot) rt.SetPivot(*pivot);
    if (size) rt.SetSizeDelta(*size);
    if (position) rt.SetAnchoredPosition(*position);
    return true;
}

bool BuildCanvas(const json& fields, GameObject& go, std::string& error) {
    Fields f(fields, error);
    if (!f.Only({"renderMode", "sortingOrder", "planeDistance", "referenceResolution"})) return false;
    const auto mode = f.Enum("renderMode", kRenderModes);
    const auto order = f.Integer("sortingOrder");
    const auto distance = f.Number("planeDistance");
    const auto reference = f.Vec2("referenceResolution");
    if (!f.ok()) return false;
    if (reference && (reference->x < 1.0f || reference->y < 1.0f)) {
        error = "\"referenceResolution\" must be at least [1, 1]";
        return false;
    }
    RectTransform::Ensure(go);
    Canvas& c = go.AddComponent<Canvas>();
    if (mode) c.SetRenderMode(*mode);
    if (order) c.SetSortingOrder(*order);
    if (distance) c.SetPlaneDistance(*distance);
    if (reference) c.SetReferenceResolution(*reference);
    return true;
}

bool BuildCanvasGroup(const json& fields, GameObject& go, std::string& error) {
    Fields f(fields, error);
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

bool BuildImage(const json& fields, GameObject& go, std::string& error) {
    Fields f(fields, error);
    if (!f.Only({"sprite", "color", "raycastTarget", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                 "fillClockwise", "preserveAspect"}))
        return false;
    const auto sprite = f.String("sprite");
    const auto color = f.ColorField("color");
    const auto target = f.Bool("raycastTarget");
    const auto type = f.Enum("imageType", kImageTypes);
    const auto method = f.Enum("fillMethod", kFillMethods);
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
    if (type) image.SetType(*type);
    if (method) image.SetFillMethod(*method);
    if (origin) image.SetFillOrigin(*origin);
    if (amount) image.SetFillAmount(*amount);
    if (clockwise) image.SetFillClockwise(*clockwise);
    if (aspect) image.SetPreserveAspect(*aspect);
    return true;
}

bool BuildText(const json& fields, GameObject& go, std::string& error) {
    Fields f(fields, error);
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
    if (outline_color) t.SetOutlineColor(*outline_color);
    return true;
}

bool BuildButton(const json& fields, GameObject& go, std::string& error) {
    Fields f(fields, error);
    if (!f.Only({"interactable"})) return false;
    const auto interactable = f.Bool("interactable");
    if (!f.ok()) return false;
    RectTransform::Ensure(go);
    Button& b = go.AddComponent<Button>();
    if (interactable) b.SetInteractable(*interactable);
    return true;
}

}  // namespace

void RegisterUiTemplates() {
    TemplateFactory::RegisterComponent("RectTransform", BuildRectTransform);
    TemplateFactory::RegisterComponent("Canvas", BuildCanvas);
    TemplateFactory::RegisterComponent("CanvasGroup", BuildCanvasGroup);
    TemplateFactory::RegisterComponent("Image", BuildImage);
    TemplateFactory::RegisterComponent("Text", BuildText);
    TemplateFactory::RegisterComponent("Button", BuildButton);
}

}  // namespace platform
