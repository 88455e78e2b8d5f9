/*
 * Builds the battle components, from teams and looks to units and bosses, out of JSON entries. A
 * read function names each field of a component once, and that single list both fills the value
 * and tells Fields which names are known. Builder wraps such a function into the callback the
 * template factory stores: create a local value, read into it, call NoOthers, then add the
 * component. An error does not interrupt the read function; Fields remembers it, turns the
 * remaining reads into no-ops and lets NoOthers report the failure.
 */
#include "battle/BattleTemplates.h"

#include "battle/BossAlienHorror.h"
#include "battle/BossAlienSerpent.h"
#include "battle/BossBase.h"
#include "battle/BossMetalon.h"
#include "battle/BossRobot.h"
#include "battle/BossSpiderlingVenom.h"
#include "battle/BossToonLizard.h"
#include "battle/RobotArcher.h"
#include "battle/RobotAwardBoss.h"
#include "battle/RobotBase.h"
#include "battle/RobotBomber.h"
#include "battle/RobotDog.h"
#include "battle/RobotFireDemon.h"
#include "battle/RobotGiant.h"
#include "battle/RobotGolem.h"
#include "battle/RobotMagic.h"
#include "battle/RobotMesh.h"
#include "battle/RobotShadow.h"
#include "battle/RobotShowUpEffect.h"
#include "battle/RobotSoldier.h"
#include "battle/RobotTeam.h"
#include "battle/RobotTeamCollider.h"
#include "battle/RobotTeamEnemy.h"
#include "battle/UnitLook.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Json = nlohmann::json;

/// Reads optional fields of one component entry; the first bad one sets the error and stops the rest.
class Fields {
public:
    // Both references belong to the caller, so a Fields object is good for one builder call and
    // must not be kept.
    Fields(const Json& json, std::string& error) : mJson(json), mError(error) {}

    bool ok() const { return mOk; }

    /// Every member other than "type" must have been read by now.
    bool NoOthers() {
        // This is where an earlier failure reaches the builder, as the read methods return
        // nothing. A bad value is therefore reported in preference to an unknown name.
        if (!mOk) return false;
        for (auto it = mJson.begin(); it != mJson.end(); ++it) {
            if (it.key() == "type") continue;
            bool seen = false;
            // Compares against the names the read function asked for, so calling this before all
            // reads are done would reject valid fields.
            for (const std::string& k : mSeen)
                seen = seen || k == it.key();
            if (!seen) return Fail("unknown field \"" + it.key() + "\"");
        }
        return true;
    }

    void Int(const char* key, int& out, int min) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        // Type first, then range: get would throw on a string, and the || keeps it from being
        // reached. A number with a fraction part, even 2.0, is not an integer here.
        if (!v.is_number_integer() || v.get<long long>() < min)
            Fail(Quote(key) + " must be an integer >= " + std::to_string(min));
        else
            out = v.get<int>();
    }
    // The default minimum of -1e30 stands for "no lower bound" and also selects the shorter
    // message. With a minimum of 0 the message ends in ">= 0.0".
    void Float(const char* key, float& out, float min = -1e30f) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        if (!v.is_number() || v.get<float>() < min)
            Fail(Quote(key) +
                 (min > -1e30f ? " must be a number >= " + Json(min).dump() : " must be a number"));
        else
            out = v.get<float>();
    }
    void Bool(const char* key, bool& out) {
        if (!Has(key)) return;
        if (!mJson[key].is_boolean())
            Fail(Quote(key) + " must be true or false");
        else
            out = mJson[key].get<bool>();
    }
    void String(const char* key, std::string& out) {
        if (!Has(key)) return;
        if (!mJson[key].is_string())
            Fail(Quote(key) + " must be a string");
        else
            out = mJson[key].get<std::string>();
    }
    // An empty list is valid and replaces the class default, unlike a field that is left out.
    void Strings(const char* key, std::vector<std::string>& out) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        std::vector<std::string> list;
        if (v.is_array())
            for (const Json& e : v)
                if (e.is_string()) list.push_back(e.get<std::string>());
        // Elements that are not strings were skipped above, so a shorter list reveals them: ["a",
        // 3] collects one entry out of two and fails as a whole.
        if (!v.is_array() || list.size() != v.size())
            Fail(Quote(key) + " must be a list of strings");
        else
            out = std::move(list);
    }
    void Vector(const char* key, platform::Vector3& out) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        // The size test stands before the element tests because indexing a const array past its
        // end is undefined.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            Fail(Quote(key) + " must be [x, y, z]");
        else
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    void UnitType(const char* key, RobotUnitType& out) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        // The empty optional covers both a non-string and a name the parser does not know.
        const auto type = v.is_string() ? ParseRobotUnitType(v.get<std::string>()) : std::nullopt;
        if (!type)
            Fail(Quote(key) +
                 " must be one of Officer, ChairThrower, Fatty, StickMan, spear, bomber, magic, boss");
        else
            out = *type;
    }
    void Scheme(const char* key, UnitColorScheme& out) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        // Compares with the names UnitLook itself gives the schemes, so the accepted spelling
        // follows SchemeName. A scheme added to the enum has to be added to this list and to the
        // message below.
        for (auto s :
             {UnitColorScheme::Player, UnitColorScheme::Enemy, UnitColorScheme::Boss, UnitColorScheme::Bonus})
            if (v.is_string() && v.get<std::string>() == UnitLook::SchemeName(s)) {
                out = s;
                return;
            }
        Fail(Quote(key) + " must be one of Player, Enemy, Boss, Bonus");
    }
    void Material(const char* key, UnitMaterial& out) {
        if (!Has(key)) return;
        // ReadMaterial may already have changed the name when it fails on a later member. That
        // does no harm, since the builder then discards the whole value.
        if (!ReadMaterial(mJson[key], out))
            Fail(Quote(key) + " must be { \"name\": \"...\", \"color\": \"#rrggbb\" }");
    }
    void Materials(const char* key, std::vector<UnitMaterial>& out) {
        if (!Has(key)) return;
        const Json& v = mJson[key];
        std::vector<UnitMaterial> list;
        // Starts as the array test and turns false at the first bad entry, after which
        // ReadMaterial is no longer called. The list still grows but is dropped; it replaces the
        // old materials only when every entry was good.
        bool good = v.is_array();
        if (good)
            for (const Json& e : v) {
                UnitMaterial m;
                good = good && ReadMaterial(e, m);
                list.push_back(m);
            }
        if (!good)
            Fail(Quote(key) +
                 " must be a list of { \"name\": \"...\", \"color\": \"#rrggbb\", \"dim\": false }");
        else
            out = std::move(list);
    }

private:
    // The gate of every read method: true when the key is there and nothing has failed so far.
    bool Has(const char* key) {
        // Recorded before the tests, so the name counts as known even when the entry leaves it
        // out.
        mSeen.emplace_back(key);
        return mOk && mJson.contains(key);
    }
    bool Fail(const std::string& what) {
        // Keeps the first message; a later failure cannot overwrite it.
        if (mOk) mError = what;
        mOk = false;
        return false;
    }
    static std::string Quote(const char* key) { return std::string("\"") + key + "\""; }
    // Only the name is required. A missing color or dim leaves that member of out as it was.
    static bool ReadMaterial(const Json& v, UnitMaterial& out) {
        if (!v.is_object()) return false;
        // Unknown members are refused here because NoOthers looks at the top level of the entry
        // and does not descend into a material.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "name" && it.key() != "color" && it.key() != "dim") return false;
        if (!v.contains("name") || !v["name"].is_string()) return false;
        out.mName = v["name"].get<std::string>();
        if (v.contains("color")) {
            unsigned rgb = 0;
            const Json& c = v["color"];
            if (!c.is_string() || c.get<std::string>().size() != 7 || c.get<std::string>()[0] != '#' ||
                std::sscanf(c.get<std::string>().c_str() + 1, "%6x", &rgb) != 1)
                return false;
            out.mColor = platform::Color::FromRgb(rgb);
        }
        if (v.contains("dim")) {
            if (!v["dim"].is_boolean()) return false;
            out.mIsDim = v["dim"].get<bool>();
        }
        return true;
    }

    const Json& mJson;
    std::string& mError;
    // Names asked for so far, present in the entry or not; NoOthers uses them as the list of known
    // fields.
    std::vector<std::string> mSeen;
    bool mOk = true;
};

// Shared by RobotTeam and RobotTeamEnemy. A field added here becomes valid for both, and one not
// read here is reported as unknown.
void ReadTeam(Fields& f, RobotTeam& t) {
    f.Int("mTeamID", t.mTeamID, 1);
    f.String("mTeamName", t.mTeamName);
    f.Vector("mForceDirection", t.mForceDirection);
    f.Float("mForceFator", t.mForceFator);
    f.Bool("mIsSeperateHitTeammate", t.mIsSeperateHitTeammate);
    f.Strings("mTeamIconSprite", t.mTeamIconSprite);
    f.Vector("mVelocity", t.mVelocity);
    f.Float("mPowerUpRate", t.mPowerUpRate);
}

// Works on the RobotBase part of a unit, so every class registered through RegisterUnit accepts
// the same fields. The order of the calls decides which of several bad fields gets reported.
void ReadUnit(Fields& f, RobotBase& u) {
    f.Int("mUnitID", u.mUnitID, 1);
    f.UnitType("mRobotUnitType", u.mRobotUnitType);
    f.Int("mLevel", u.mLevel, 1);
    // A minimum of 0 allows 0 itself, so a unit with "mHP": 0 passes while -1 is an error.
    f.Float("mHP", u.mHP, 0);
    f.Float("mDamage", u.mDamage, 0);
    f.Float("mCurrentHp", u.mCurrentHp);
    f.Vector("mForceDirection", u.mForceDirection);
    f.Float("mForceFator", u.mForceFator);
    f.Float("mCurrentForceFator", u.mCurrentForceFator);
    f.Float("mAttackCD", u.mAttackCD, 0);
    f.Float("mCurrentCD", u.mCurrentCD);
    f.Bool("mIsAwardBoss", u.mIsAwardBoss);
    f.Vector("mAwardBossPos", u.mAwardBossPos);
    f.Float("mAnimationSpeed", u.mAnimationSpeed, 0);
    f.Material("DeadMat", u.DeadMat);
    f.Material("mDotMat", u.mDotMat);
}

// mMaterials replaces the whole list; entries are not merged with those the look had by default.
void ReadLook(Fields& f, UnitLook& look) {
    f.Scheme("mScheme", look.mScheme);
    f.UnitType("mKind", look.mKind);
    f.Int("mLevel", look.mLevel, 1);
    f.Materials("mMaterials", look.mMaterials);
}

/// A builder that reads every field into a detached value first, so bad data adds nothing to the object.
template <class T, class Part>
platform::TemplateFactory::ComponentBuilder Builder(void (*read)(Fields&, Part&)) {
    // T is the component to create and Part the type whose fields are read, deduced from the
    // function; T must be Part or derive from it. The function pointer is captured by value, so
    // the callback stays valid after Register has returned.
    return [read](const Json& json, platform::GameObject& target, std::string& error) {
        T value;
        Fields f(json, error);
        read(f, value);
        // Must follow read, which fills the list of known names, and must precede AddComponent, so
        // that a failed entry adds no component.
        if (!f.NoOthers()) return false;
        target.AddComponent<T>(value);
        return true;
    };
}

void ReadShadow(Fields& f, RobotShadow& shadow) {
    f.Vector("mOffset", shadow.mOffset);
    f.Vector("mAngleY", shadow.mAngleY);
}

/// A component without fields of its own.
template <class T>
platform::TemplateFactory::ComponentBuilder Plain() {
    // Nothing is read before NoOthers, so any member besides "type" is an error.
    return [](const Json& json, platform::GameObject& target, std::string& error) {
        Fields f(json, error);
        if (!f.NoOthers()) return false;
        target.AddComponent<T>();
        return true;
    };
}

// Builds the concrete class T with the field list of RobotBase. A unit with fields of its own
// needs its own read function, passed to Builder directly.
template <class T>
void RegisterUnit(const char* name) {
    platform::TemplateFactory::RegisterComponent(name, Builder<T>(ReadUnit));
}

}  // namespace

// The strings are the type names used by template data. A new unit class needs a line here before
// templates can name it, and must derive from RobotBase to go through RegisterUnit.
void BattleTemplates::Register() {
    using platform::TemplateFactory;
    TemplateFactory::RegisterComponent("RobotTeam", Builder<RobotTeam>(ReadTeam));
    // Reads the RobotTeam fields but creates a RobotTeamEnemy, so the derived class keeps its own
    // defaults for fields left out.
    TemplateFactory::RegisterComponent("RobotTeamEnemy", Builder<RobotTeamEnemy>(ReadTeam));
    TemplateFactory::RegisterComponent(
        "RobotTeamCollider", [](const Json& json, platform::GameObject& target, std::string& error) {
            // Without a single read, the list of known names stays empty and only "type" is
            // accepted.
            Fields f(json, error);
            if (!f.NoOthers()) return false;
            target.AddComponent<RobotTeamCollider>();
            return true;
        });
    TemplateFactory::RegisterComponent("UnitLook", Builder<UnitLook>(ReadLook));
    TemplateFactory::RegisterComponent("RobotMesh", Plain<RobotMesh>());
    TemplateFactory::RegisterComponent("RobotShadow", Builder<RobotShadow>(ReadShadow));
    TemplateFactory::RegisterComponent("RobotShowUpEffect", Plain<RobotShowUpEffect>());
    RegisterUnit<RobotBase>("RobotBase");
    RegisterUnit<RobotSoldier>("RobotSoldier");
    RegisterUnit<RobotDog>("RobotDog");
    RegisterUnit<RobotGiant>("RobotGiant");
    RegisterUnit<RobotAwardBoss>("RobotAwardBoss");
    RegisterUnit<RobotArcher>("RobotArcher");
    RegisterUnit<RobotBomber>("RobotBomber");
    RegisterUnit<RobotMagic>("RobotMagic");
    RegisterUnit<BossBase>("BossBase");
    RegisterUnit<BossAlienHorror>("BossAlienHorror");
    RegisterUnit<BossAlienSerpent>("BossAlienSerpent");
    RegisterUnit<BossMetalon>("BossMetalon");
    RegisterUnit<BossRobot>("BossRobot");
    RegisterUnit<BossSpiderlingVenom>("BossSpiderlingVenom");
    RegisterUnit<BossToonLizard>("BossToonLizard");
    RegisterUnit<RobotFireDemon>("RobotFireDemon");
    RegisterUnit<RobotGolem>("RobotGolem");
}

}  // namespace Vantor
