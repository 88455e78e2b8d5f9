/*
 * Turns JSON template objects into render components on a GameObject. RegisterRenderTemplates
 * hands TemplateFactory one builder per component name, and the builders follow one path: wrap the
 * JSON in TemplateFields, refuse unknown field names, add the component, then pass the fields that
 * are present to its setters. An absent field leaves the component's own default in place.
 * Problems are gathered by the TemplateFields object, which is built around the caller's error
 * string, and the builder's bool result tells whether the template was accepted.
 */
#include "platform/render/RenderTemplates.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/render/CameraTargetGroup.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TemplateFields.h"
#include "platform/render/TrailRenderer.h"

#include <nlohmann/json.hpp>

#include <string>

namespace platform {
namespace {

using nlohmann::json;

// The Only check runs before AddComponent, so a template with a misspelt field is refused before
// the object gains a component. Its list must name the same fields as the reads below: a new field
// has to be added in both places, or templates that use it are refused.
bool BuildModel(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    if (!f.Only({"model", "primary", "secondary", "trim", "tint", "dimmed", "greyed", "visible",
                 "castShadows", "level", "scale"}))
        return false;
    ModelRenderer& r = go.AddComponent<ModelRenderer>();
    if (auto s = f.String("model")) r.SetModel(*s);
    if (const auto c = f.ColorField("primary")) r.SetPrimaryColor(*c);
    if (const auto c = f.ColorField("secondary")) r.SetSecondaryColor(*c);
    if (const auto c = f.ColorField("trim")) r.SetTrimColor(*c);
    if (const auto c = f.ColorField("tint")) r.SetTint(*c);
    // The condition tests whether the optional holds a value, not the value itself, so "dimmed":
    // false still reaches SetDimmed(false).
    if (const auto b = f.Bool("dimmed")) r.SetDimmed(*b);
    if (const auto b = f.Bool("greyed")) r.SetGreyed(*b);
    if (const auto b = f.Bool("visible")) r.SetVisible(*b);
    if (const auto b = f.Bool("castShadows")) r.SetCastShadows(*b);
    if (const auto l = f.Integer("level")) r.SetLevel(*l);
    if (const auto s = f.Number("scale")) r.SetScale(*s);
    return f.ok();
}

// An unknown shape name ends the build at once. A bad size is only recorded through f.Fail, the
// later fields are still read, and f.ok() gives the result at the end.
bool BuildPrimitive(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    if (!f.Only({"shape", "size", "center", "color", "glow", "visible"})) return false;
    PrimitiveRenderer& r = go.AddComponent<PrimitiveRenderer>();
    if (auto s = f.String("shape")) {
        const auto shape = ParsePrimitiveShape(*s);
        if (!shape) return f.Fail("\"shape\" must be Box, Sphere, Capsule, Cylinder, Cone or Disc");
        r.SetShape(*shape);
    }
    if (const auto size = f.Numbers<3>("size")) {
        const auto [x, y, z] = *size;
        // SetSize would refuse such edges with just a log line and keep the old size, so this
        // check turns them into a template error. One bad edge is enough: [2, 0, 2] fails as a
        // whole.
        if (x <= 0 || y <= 0 || z <= 0)
            f.Fail("\"size\" needs positive edges");
        else
            r.SetSize({x, y, z});
    }
    if (const auto center = f.Numbers<3>("center")) {
        const auto [x, y, z] = *center;
        r.SetCenter({x, y, z});
    }
    if (const auto c = f.ColorField("color")) r.SetColor(*c);
    if (const auto g = f.Number("glow")) r.SetGlow(*g);
    if (const auto b = f.Bool("visible")) r.SetVisible(*b);
    return f.ok();
}

bool BuildSprite(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    if (!f.Only({"sprite", "color", "size", "facing", "lift", "sortingOrder", "visible"})) return false;
    SpriteRenderer& r = go.AddComponent<SpriteRenderer>();
    if (auto s = f.String("sprite")) r.SetSprite(*s);
    if (const auto c = f.ColorField("color")) r.SetColor(*c);
    if (const auto size = f.Numbers<2>("size")) {
        const auto [x, y] = *size;
        r.SetSize({x, y});
    }
    // The names are compared exactly, so "Ground" with a capital is refused like any other unknown
    // word.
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
    if (const auto v = f.Number("lift")) r.SetLift(*v);
    if (const auto v = f.Integer("sortingOrder")) r.SetSortingOrder(*v);
    if (const auto b = f.Bool("visible")) r.SetVisible(*b);
    return f.ok();
}

bool BuildEmitter(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    if (!f.Only({"preset", "color", "sizeScale", "loop", "playOnEnable"})) return false;
    // The preset is looked up before AddComponent, so an unknown name fails without leaving an
    // emitter on the object.
    if (auto s = f.String("preset"); s && !ParticlePresets::Find(*s))
        return f.Fail("no particle preset \"" + *s + "\"");
    ParticleEmitter& r = go.AddComponent<ParticleEmitter>();
    if (auto s = f.String("preset")) r.SetPreset(*s);
    if (const auto c = f.ColorField("color")) r.SetColor(*c);
    if (const auto v = f.Number("sizeScale")) r.SetSizeScale(*v);
    if (const auto b = f.Bool("loop")) r.SetLoop(*b);
    if (const auto b = f.Bool("playOnEnable")) r.SetPlayOnEnable(*b);
    return f.ok();
}

bool BuildTrail(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    if (!f.Only({"time", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance", "emitting",
                 "additive"}))
        return false;
    TrailRenderer& r = go.AddComponent<TrailRenderer>();
    if (const auto v = f.Number("time")) r.SetTime(*v);
    // SetWidths takes both ends at once, so each field is paired with the component's current
    // value for the other end. With only "startWidth": 0.5 the end width keeps its default; with
    // both, the second call reads back the 0.5 just stored. The colours below work the same way.
    if (const auto v = f.Number("startWidth")) r.SetWidths(*v, r.endWidth());
    if (const auto v = f.Number("endWidth")) r.SetWidths(r.startWidth(), *v);
    if (const auto c = f.ColorField("startColor")) r.SetColors(*c, r.endColor());
    if (const auto c = f.ColorField("endColor")) r.SetColors(r.startColor(), *c);
    if (const auto v = f.Number("minVertexDistance")) r.SetMinVertexDistance(*v);
    if (const auto b = f.Bool("emitting")) r.SetEmitting(*b);
    if (const auto b = f.Bool("additive")) r.SetAdditive(*b);
    return f.ok();
}

bool BuildFloatingText(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    if (!f.Only({"duration", "rise", "fontSize", "color", "outlineColor"})) return false;
    FloatingText& r = go.AddComponent<FloatingText>();
    if (const auto v = f.Number("duration")) r.SetDuration(*v);
    if (const auto v = f.Number("rise")) r.SetRise(*v);
    if (const auto v = f.Integer("fontSize")) r.SetFontSize(*v);
    if (const auto c = f.ColorField("color")) r.SetColor(*c);
    if (const auto c = f.ColorField("outlineColor")) r.SetOutlineColor(*c);
    return f.ok();
}

bool BuildGroup(const json& j, GameObject& go, std::string& error) {
    TemplateFields f(j, error);
    // The empty list makes any field an error; with nothing to read afterwards, the build can
    // simply return true.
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
