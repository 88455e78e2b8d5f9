#include "platform/render/RenderTemplates.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/render/CameraTargetGroup.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>

namespace platform {
namespace {

using nlohmann::json;

// Reads the fields of one component entry, keeping the first problem.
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

    template <class F>
    void Vec(const char* key, size_t n, F&& apply) {
        const json* v = Find(key);
        if (!v) return;
        bool ok = v->is_array() && v->size() == n;
        for (size_t i = 0; ok && i < n; ++i)
            ok = (*v)[i].is_number();
        if (!ok) {
            Fail(std::string("\"") + key + "\" must be a list of " + std::to_string(n) + " numbers");
            return;
        }
        float f[3] = {};
        for (size_t i = 0; i < n; ++i)
            f[i] = (*v)[i].get<float>();
        apply(f);
    }

    template <class F>
    void Number(const char* key, F&& apply) {
        if (const json* v = Find(key)) {
            if (v->is_number())
                apply(v->get<float>());
            else
                Fail(std::string("\"") + key + "\" must be a number");
        }
    }

    template <class F>
    void Integer(const char* key, F&& apply) {
        if (const json* v = Find(key)) {
            if (v->is_number_integer())
                apply(v->get<int>());
            else
                Fail(std::string("\"") + key + "\" must be an integer");
        }
    }

    template <class F>
    void Bool(const char* key, F&& apply) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                apply(v->get<bool>());
            else
                Fail(std::string("\"") + key + "\" must be true or false");
        }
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

    template <class F>
    void ColorField(const char* key, F&& apply) {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
                apply(Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f});
                return;
            }
        } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
            bool numbers = true;
            for (const json& e : *v)
                numbers = numbers && e.is_number();
            if (numbers) {
                apply(Color{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                            v->size() == 4 ? (*v)[3].get<float>() : 1.0f});
                return;
            }
        }
        Fail(std::string("\"") + key + "\" must be [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"");
    }

    bool Fail(const std::string& what) {
        if (mError.empty()) mError = what;
        return false;
    }
    bool ok() const { return mError.empty(); }

private:
    const json* Find(const char* key) const {
        if (!mError.empty() || !mFields.contains(key)) return nullptr;
        return &mFields[key];
    }

    const json& mFields;
    std::string& mError;
};

bool BuildModel(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({"model", "primary", "secondary", "trim", "tint", "dimmed", "greyed", "visible",
                 "castShadows", "level", "scale"}))
        return false;
    ModelRenderer& r = go.AddComponent<ModelRenderer>();
    if (auto s = f.String("model")) r.SetModel(*s);
    f.ColorField("primary", [&](Color c) { r.SetPrimaryColor(c); });
    f.ColorField("secondary", [&](Color c) { r.SetSecondaryColor(c); });
    f.ColorField("trim", [&](Color c) { r.SetTrimColor(c); });
    f.ColorField("tint", [&](Color c) { r.SetTint(c); });
    f.Bool("dimmed", [&](bool b) { r.SetDimmed(b); });
    f.Bool("greyed", [&](bool b) { r.SetGreyed(b); });
    f.Bool("visible", [&](bool b) { r.SetVisible(b); });
    f.Bool("castShadows", [&](bool b) { r.SetCastShadows(b); });
    f.Integer("level", [&](int l) { r.SetLevel(l); });
    f.Number("scale", [&](float s) { r.SetScale(s); });
    return f.ok();
}

bool BuildPrimitive(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({"shape", "size", "center", "color", "glow", "visible"})) return false;
    PrimitiveRenderer& r = go.AddComponent<PrimitiveRenderer>();
    if (auto s = f.String("shape")) {
        const auto shape = ParsePrimitiveShape(*s);
        if (!shape) return f.Fail("\"shape\" must be Box, Sphere, Capsule, Cylinder, Cone or Disc");
        r.SetShape(*shape);
    }
    f.Vec("size", 3, [&](const float* v) {
        if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0)
            f.Fail("\"size\" needs positive edges");
        else
            r.SetSize({v[0], v[1], v[2]});
    });
    f.Vec("center", 3, [&](const float* v) { r.SetCenter({v[0], v[1], v[2]}); });
    f.ColorField("color", [&](Color c) { r.SetColor(c); });
    f.Number("glow", [&](float g) { r.SetGlow(g); });
    f.Bool("visible", [&](bool b) { r.SetVisible(b); });
    return f.ok();
}

bool BuildSprite(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({"sprite", "color", "size", "facing", "lift", "sortingOrder", "visible"})) return false;
    SpriteRenderer& r = go.AddComponent<SpriteRenderer>();
    if (auto s = f.String("sprite")) r.SetSprite(*s);
    f.ColorField("color", [&](Color c) { r.SetColor(c); });
    f.Vec("size", 2, [&](const float* v) { r.SetSize({v[0], v[1]}); });
    if (auto s = f.String("facing")) {
        if (*s == "ground")
            r.SetFacing(SpriteFacing::Ground);
        else if (*s == "billboard")
            r.SetFacing(SpriteFacing::Billboard);
        else if (*s == "upright")
            r.SetFacing(SpriteFacing::Upright);
        else
            return f.Fail("\"facing\" must be ground, billboard or upright");
    }
    f.Number("lift", [&](float v) { r.SetLift(v); });
    f.Integer("sortingOrder", [&](int v) { r.SetSortingOrder(v); });
    f.Bool("visible", [&](bool b) { r.SetVisible(b); });
    return f.ok();
}

bool BuildEmitter(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({"preset", "color", "sizeScale", "loop", "playOnEnable"})) return false;
    if (auto s = f.String("preset"); s && !ParticlePresets::Find(*s))
        return f.Fail("no particle preset \"" + *s + "\"");
    ParticleEmitter& r = go.AddComponent<ParticleEmitter>();
    if (auto s = f.String("preset")) r.SetPreset(*s);
    f.ColorField("color", [&](Color c) { r.SetColor(c); });
    f.Number("sizeScale", [&](float v) { r.SetSizeScale(v); });
    f.Bool("loop", [&](bool b) { r.SetLoop(b); });
    f.Bool("playOnEnable", [&](bool b) { r.SetPlayOnEnable(b); });
    return f.ok();
}

bool BuildTrail(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({"time", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance", "emitting",
                 "additive"}))
        return false;
    TrailRenderer& r = go.AddComponent<TrailRenderer>();
    f.Number("time", [&](float v) { r.SetTime(v); });
    f.Number("startWidth", [&](float v) { r.SetWidths(v, r.endWidth()); });
    f.Number("endWidth", [&](float v) { r.SetWidths(r.startWidth(), v); });
    f.ColorField("startColor", [&](Color c) { r.SetColors(c, r.endColor()); });
    f.ColorField("endColor", [&](Color c) { r.SetColors(r.startColor(), c); });
    f.Number("minVertexDistance", [&](float v) { r.SetMinVertexDistance(v); });
    f.Bool("emitting", [&](bool b) { r.SetEmitting(b); });
    f.Bool("additive", [&](bool b) { r.SetAdditive(b); });
    return f.ok();
}

bool BuildFloatingText(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({"duration", "rise", "fontSize", "color", "outlineColor"})) return false;
    FloatingText& r = go.AddComponent<FloatingText>();
    f.Number("duration", [&](float v) { r.SetDuration(v); });
    f.Number("rise", [&](float v) { r.SetRise(v); });
    f.Integer("fontSize", [&](int v) { r.SetFontSize(v); });
    f.ColorField("color", [&](Color c) { r.SetColor(c); });
    f.ColorField("outlineColor", [&](Color c) { r.SetOutlineColor(c); });
    return f.ok();
}

bool BuildGroup(const json& j, GameObject& go, std::string& error) {
    Fields f(j, error);
    if (!f.Only({})) return false;
    go.AddComponent<CameraTargetGroup>();
    return true;
}

}  // namespace

void RegisterRenderTemplates() {
    TemplateFactory::RegisterComponent("ModelRenderer", BuildModel);
    TemplateFactory::RegisterComponent("PrimitiveRenderer", BuildPrimitive);
    TemplateFactory::RegisterComponent("SpriteRenderer", BuildSprite);
    TemplateFactory::RegisterComponent("ParticleEmitter", BuildEmitter);
    TemplateFactory::RegisterComponent("TrailRenderer", BuildTrail);
    TemplateFactory::RegisterComponent("FloatingText", BuildFloatingText);
    TemplateFactory::RegisterComponent("CameraTargetGroup", BuildGroup);
}

}  // namespace platform
