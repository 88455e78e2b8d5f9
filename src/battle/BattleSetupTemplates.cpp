/*
 * Turns JSON component entries into stage scenery, props, enemy placeholders and units on a game
 * object. Register ties a builder function to each class name. A builder wraps the entry in a
 * FieldReader, fills a local component value through a chain of checks joined by &&, and adds the
 * component once the whole chain has passed. The chain stops at the first failure, whose message
 * ends up in the caller's error string, so a rejected entry leaves the game object as it was.
 */
#include "battle/BattleSetupTemplates.h"

#include "battle/RobotEnemyPlaceholder.h"
#include "battle/RobotUnit.h"
#include "battle/StageProp.h"
#include "battle/StageScenery.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <initializer_list>
#include <string>

namespace Vantor {
namespace {

using Json = nlohmann::json;

/// Reads the optional fields of one component entry into a detached value; the first bad one is the error.
class FieldReader {
public:
    // Keeps references to both arguments, so a reader must not outlive the builder call that made
    // it.
    FieldReader(const Json& json, std::string& error) : mJson(json), mError(error) {}

    /// No member other than "type" and `known`; must come first.
    bool OnlyKnown(std::initializer_list<const char*> known) {
        // Checking the names before the values means a misspelt field is reported ahead of a bad
        // value elsewhere in the entry.
        for (auto it = mJson.begin(); it != mJson.end(); ++it) {
            bool ok = it.key() == "type";
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok) return Fail("unknown field \"" + it.key() + "\"");
        }
        return true;
    }
    bool Number(const char* key, float& out, bool positive = false) {
        // An absent key counts as success and leaves the class default in place. The check has to
        // come first, because operator[] on a const Json requires the key to exist.
        if (!mJson.contains(key)) return true;
        const Json& v = mJson[key];
        // Written as "not greater than 0", so with positive set a 0 is refused just like a
        // negative number.
        if (!v.is_number() || (positive && !(v.get<float>() > 0)))
            return Fail(Quote(key) + (positive ? " must be a number > 0" : " must be a number"));
        out = v.get<float>();
        return true;
    }
    bool Bool(const char* key, bool& out) {
        if (!mJson.contains(key)) return true;
        if (!mJson[key].is_boolean()) return Fail(Quote(key) + " must be true or false");
        out = mJson[key].get<bool>();
        return true;
    }
    /// [x, y] or [x, y, z] of numbers, each > 0 when `positive`.
    bool Numbers(const char* key, float* out, size_t count, bool positive) {
        if (!mJson.contains(key)) return true;
        const Json& v = mJson[key];
        // The size is settled before any element is read, and the loop condition tests ok first,
        // so a short array is not indexed past its end.
        bool ok = v.is_array() && v.size() == count;
        for (size_t i = 0; ok && i < count; ++i)
            ok = v[i].is_number() && (!positive || v[i].get<float>() > 0);
        if (!ok)
            return Fail(Quote(key) + " must be [" + (count == 2 ? "x, z" : "x, y, z") + "]" +
                        (positive ? " of numbers > 0" : ""));
        // Copying waits until every element has passed: [1, "a", 2] fails without changing the 1
        // into out[0].
        for (size_t i = 0; i < count; ++i)
            out[i] = v[i].get<float>();
        return true;
    }
    bool Vector(const char* key, platform::Vector3& out, bool positive = false) {
        // Starts from the current value, so that when the key is absent and Numbers returns true
        // untouched, the default is written back unchanged.
        float xyz[3] = {out.x, out.y, out.z};
        if (!Numbers(key, xyz, 3, positive)) return false;
        out = {xyz[0], xyz[1], xyz[2]};
        return true;
    }
    bool Color(const char* key, platform::Color& out) {
        if (!mJson.contains(key)) return true;
        const Json& v = mJson[key];
        // A value that is not a string becomes empty text and then fails the length test, which
        // needs no separate type error.
        const std::string text = v.is_string() ? v.get<std::string>() : std::string();
        bool ok = text.size() == 7 && text[0] == '#';
        // The cast matters: isxdigit has undefined behaviour for negative char values, which
        // non-ASCII bytes can give.
        for (size_t i = 1; ok && i < text.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(text[i]));
        if (!ok) return Fail(Quote(key) + " must be \"#rrggbb\"");
        // Six hex digits are certain here, so stoul cannot throw. "#ff8000" drops its first
        // character and is parsed in base 16 as 0xff8000.
        out = platform::Color::FromRgb(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
        return true;
    }
    bool Int(const char* key, int& out, int min) {
        if (!mJson.contains(key)) return true;
        const Json& v = mJson[key];
        // A number written with a fraction, such as 3.0, is refused too, since the parser stores
        // it as floating point.
        if (!v.is_number_integer() || v.get<long long>() < min)
            return Fail(Quote(key) + " must be an integer >= " + std::to_string(min));
        out = v.get<int>();
        return true;
    }
    bool UnitType(const char* key, RobotUnitType& out) {
        if (!mJson.contains(key)) return true;
        const Json& v = mJson[key];
        // Both a value of the wrong type and an unknown name end up as an empty optional, so one
        // message covers the two.
        const auto type = v.is_string() ? ParseRobotUnitType(v.get<std::string>()) : std::nullopt;
        if (!type)
            return Fail(Quote(key) +
                        " must be one of Officer, ChairThrower, Fatty, StickMan, spear, bomber, magic, boss");
        out = *type;
        return true;
    }
    bool Shape(const char* key, StagePropShape& out) {
        if (!mJson.contains(key)) return true;
        const Json& v = mJson[key];
        const auto shape = v.is_string() ? StageProp::ParseShape(v.get<std::string>()) : std::nullopt;
        if (!shape) return Fail(Quote(key) + " must be one of Box, Cylinder, Sphere, Cone");
        out = *shape;
        return true;
    }

private:
    // Returns false so that a check can set the message and leave in a single statement.
    bool Fail(const std::string& what) {
        mError = what;
        return false;
    }
    static std::string Quote(const char* key) { return std::string("\"") + key + "\""; }

    const Json& mJson;
    std::string& mError;
};

// The size goes through a two-element array because Numbers writes to plain floats. It starts from
// the class default, which survives when mNavSize is left out; the second JSON number, the z
// extent, lands in mNavSize.y.
bool BuildScenery(const Json& json, platform::GameObject& target, std::string& error) {
    FieldReader f(json, error);
    StageScenery value;
    float size[2] = {value.mNavSize.x, value.mNavSize.y};
    const bool ok = f.OnlyKnown({"mHorizonColor", "mNavCenter", "mNavSize", "mAgentRadius", "mCellSize"}) &&
                    f.Color("mHorizonColor", value.mHorizonColor) &&
                    f.Vector("mNavCenter", value.mNavCenter) && f.Numbers("mNavSize", size, 2, true) &&
                    f.Number("mAgentRadius", value.mAgentRadius, true) &&
                    f.Number("mCellSize", value.mCellSize, true);
    if (!ok) return false;
    value.mNavSize = {size[0], size[1]};
    target.AddComponent<StageScenery>(value);
    return true;
}

// mSize must be positive on all three axes, so a flat prop needs a small thickness rather than 0.
bool BuildProp(const Json& json, platform::GameObject& target, std::string& error) {
    FieldReader f(json, error);
    StageProp value;
    const bool ok = f.OnlyKnown({"mShape", "mColor", "mSize", "mIsObstacle"}) &&
                    f.Shape("mShape", value.mShape) && f.Color("mColor", value.mColor) &&
                    f.Vector("mSize", value.mSize, true) && f.Bool("mIsObstacle", value.mIsObstacle);
    if (!ok) return false;
    target.AddComponent<StageProp>(value);
    return true;
}

bool BuildPlaceholder(const Json& json, platform::GameObject& target, std::string& error) {
    FieldReader f(json, error);
    // With an empty list of known names, "type" is the one member the entry may have.
    if (!f.OnlyKnown({})) return false;
    target.AddComponent<RobotEnemyPlaceholder>();
    return true;
}

// mUnitID and mLevel start at 1, so an explicit 0 is an error and not a way to ask for the
// default.
bool BuildUnit(const Json& json, platform::GameObject& target, std::string& error) {
    FieldReader f(json, error);
    RobotUnit value;
    const bool ok = f.OnlyKnown({"mUnitID", "mRobotUnitType", "mLevel", "mHP", "mDamage"}) &&
                    f.Int("mUnitID", value.mUnitID, 1) &&
                    f.UnitType("mRobotUnitType", value.mRobotUnitType) && f.Int("mLevel", value.mLevel, 1) &&
                    f.Number("mHP", value.mHP) && f.Number("mDamage", value.mDamage);
    if (!ok) return false;
    target.AddComponent<RobotUnit>(value);
    return true;
}

}  // namespace

// The strings are the names that template data has to use, so renaming a class here must leave
// them alone or change the data as well.
void BattleSetupTemplates::Register() {
    platform::TemplateFactory::RegisterComponent("StageScenery", BuildScenery);
    platform::TemplateFactory::RegisterComponent("StageProp", BuildProp);
    platform::TemplateFactory::RegisterComponent("RobotEnemyPlaceholder", BuildPlaceholder);
    platform::TemplateFactory::RegisterComponent("RobotUnit", BuildUnit);
}

}  // namespace Vantor
