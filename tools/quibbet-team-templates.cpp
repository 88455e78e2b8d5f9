// quibbet-team-templates: writes the player's team templates, data/templates/Team/<id>.json, one for
// every id the roster holds (levels 1 to 5 of kinds 1 to 7, and 106 and 206).
//   quibbet-team-templates [--data DIR] [--out DIR]
// Unit health and damage come from DIR/tables/robot.csv; everything else (unit class, count, layout,
// body sizes, icons) from the table below. The output is committed; run it again after changing either.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

struct Spot {
    float x;
    float z;
};

/// One kind of team: its unit class and kind, how many units stand where, and each unit's body.
struct KindSpec {
    int kind;
    const char* unitClass;
    const char* unitType;
    const char* teamName;
    const char* iconName;
    std::vector<Spot> spots;  // level-1 layout on the slot, front (+z) first
    float radius;             // capsule at level 1, metres
    float height;
    int direction;  // capsule axis: 1 upright, 2 lying along z (the dog)
    float mass;
    bool hasFirePoint;
};

// Unit counts per kind are the ones the unit stat table was tuned for (data/tables/README.md): with
// health x2.1 and damage x2 a level, one team of level n + 1 outweighs the two level-n teams merged
// into it. The layouts keep every unit inside its 1.6 m slot up to level 6 (+8 % size a level).
const std::vector<KindSpec> kKinds = {
    {1,
     "RobotSoldier",
     "Officer",
     "Officer",
     "Officer",
     {{-0.36f, 0.36f}, {0.36f, 0.36f}, {0, 0}, {-0.36f, -0.36f}, {0.36f, -0.36f}},
     0.2f,
     0.9f,
     1,
     1,
     false},
    {2,
     "RobotArcher",
     "ChairThrower",
     "Chair Thrower",
     "ChairThrower",
     {{0, 0.36f}, {-0.38f, -0.24f}, {0.38f, -0.24f}},
     0.2f,
     0.9f,
     1,
     1,
     true},
    {3, "RobotGiant", "Fatty", "Giant", "Giant", {{0, 0}}, 0.42f, 1.5f, 1, 4, false},
    {4,
     "RobotDog",
     "spear",
     "Dog",
     "Dog",
     {{0, 0.3f}, {-0.38f, -0.25f}, {0.38f, -0.25f}},
     0.17f,
     0.6f,
     2,
     1,
     false},
    {5,
     "RobotSoldier",
     "StickMan",
     "Stick Man",
     "StickMan",
     {{-0.32f, 0.32f}, {0.32f, 0.32f}, {-0.32f, -0.32f}, {0.32f, -0.32f}},
     0.15f,
     1.1f,
     1,
     1,
     false},
    {6, "RobotBomber", "bomber", "Bomber", "Bomber", {{-0.34f, 0}, {0.34f, 0}}, 0.24f, 0.85f, 1, 1, true},
    {7, "RobotMagic", "magic", "Magic", "Magic", {{-0.34f, 0}, {0.34f, 0}}, 0.2f, 1.0f, 1, 1, true},
};

constexpr float kLevelGrowth = 1.08f;
constexpr float kSlotReach = 0.78f;    // slots stand 1.6 m apart: a unit ends within this of the centre
constexpr float kUnitAttackCD = 1.0f;  // the stat table's attack rate column is 1 for every unit

struct Stats {
    float hp = 0;
    float damage = 0;
};

// Numbers as the nearest double with three decimals, so files show 0.2 rather than 0.20000000298023224.
double Num(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

Json Vec(float x, float y, float z) {
    return Json::array({Num(x), Num(y), Num(z)});
}

bool ReadStats(const std::string& file, std::map<int, Stats>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');)
            cells.push_back(cell);
        if (cells.size() < 5) continue;
        try {
            out[std::stoi(cells[0])] = {std::stof(cells[3]), std::stof(cells[4])};
        } catch (const std::exception&) {
            error = file + ":" + std::to_string(number) + ": not a number";
            return false;
        }
    }
    return true;
}

// Units grow with their level; their spacing grows with them as far as the slot allows.
float Spread(const KindSpec& k, float s) {
    const float reach_x = k.radius * s;
    const float reach_z = (k.direction == 2 ? k.height / 2 : k.radius) * s;
    float spread = s;
    for (const Spot& p : k.spots) {
        if (p.x != 0) spread = std::min(spread, (kSlotReach - reach_x) / std::abs(p.x));
        if (p.z != 0) spread = std::min(spread, (kSlotReach - reach_z) / std::abs(p.z));
    }
    return spread;
}

Json Unit(const KindSpec& k, int level, int index, const Stats& stats) {
    const float s = std::pow(kLevelGrowth, static_cast<float>(level - 1));
    const float spread = Spread(k, s);
    const Spot spot = k.spots[index];
    const int id = k.kind * 100 + level;
    const float centerY = k.direction == 2 ? k.radius : k.height / 2;

    Json unit = Json::object();
    unit["name"] = std::string(k.iconName) + "_" + std::to_string(index + 1);
    unit["layer"] = "Player";
    unit["position"] = Vec(spot.x * spread, 0, spot.z * spread);
    unit["scale"] = Num(s);
    Json components = Json::array();
    components.push_back({{"type", k.unitClass},
                          {"mUnitID", id},
                          {"mRobotUnitType", k.unitType},
                          {"mLevel", level},
                          {"mHP", Num(stats.hp)},
                          {"mDamage", Num(stats.damage)},
                          {"mCurrentHp", Num(stats.hp)},
                          {"mAttackCD", Num(kUnitAttackCD)},
                          {"mForceDirection", Vec(0, 0, 1)}});
    // Units stand still on the grid; the separation makes their bodies dynamic.
    components.push_back({{"type", "Rigidbody"},
                          {"mass", Num(k.mass)},
                          {"isKinematic", true},
                          {"constraints", Json::array({"FreezeRotation"})}});
    components.push_back({{"type", "CapsuleCollider"},
                          {"radius", Num(k.radius)},
                          {"height", Num(k.height)},
                          {"direction", k.direction},
                          {"center", Vec(0, centerY, 0)}});
    components.push_back({{"type", "NavMeshAgent"}});
    components.push_back({{"type", "Animator"}, {"controller", "Unit"}});
    // Relays the ready and attack animation events to the unit.
    components.push_back({{"type", "RobotMesh"}});
    components.push_back(
        {{"type", "UnitLook"}, {"mScheme", "Player"}, {"mKind", k.unitType}, {"mLevel", level}});
    unit["components"] = components;

    Json children = Json::array();
    children.push_back({{"name", "PerfectTail"}, {"active", false}, {"position", Vec(0, centerY, -0.2f)}});
    if (k.hasFirePoint)
        children.push_back({{"name", "FirePoint"}, {"position", Vec(0, k.height * 0.9f, 0.25f)}});
    unit["children"] = children;
    return unit;
}

Json Team(const KindSpec& k, int level, const std::map<int, Stats>& stats, std::string& error) {
    const int id = k.kind * 100 + level;
    auto row = stats.find(id);
    if (row == stats.end()) {
        error = "robot.csv has no row for unit id " + std::to_string(id);
        return {};
    }
    const float s = std::pow(kLevelGrowth, static_cast<float>(level - 1));
    const float blockHeight = static_cast<float>(Num((k.direction == 2 ? 2 * k.radius : k.height) * s));
    const std::string icon = std::string("Team_") + k.iconName;

    Json team = Json::object();
    team["name"] = "Team_" + std::to_string(id);
    team["layer"] = "Player";
    team["components"] =
        Json::array({{{"type", "RobotTeam"},
                      {"mTeamID", id},
                      {"mTeamName", k.teamName},
                      {"mForceDirection", Vec(0, 0, 1)},
                      {"mTeamIconSprite", Json::array({icon, icon + "_Boss", icon + "_Up"})}},
                     {{"type", "Animator"}, {"controller", "Team"}}});

    Json children = Json::array();
    children.push_back(
        {{"name", "robot_root"},
         {"layer", "Block"},
         {"components", Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                     {{"type", "BoxCollider"},
                                      {"size", Vec(1.4f, blockHeight, 1.4f)},
                                      {"center", Vec(0, blockHeight / 2, 0)}},
                                     {{"type", "RobotTeamCollider"}}})}});
    if (level >= 5) children.push_back({{"name", "5StarGrow"}, {"position", Vec(0, 0.02f, 0)}});
    for (size_t i = 0; i < k.spots.size(); ++i)
        children.push_back(Unit(k, level, static_cast<int>(i), row->second));
    team["children"] = children;
    return team;
}

bool Flat(const Json& j) {
    for (const Json& e : j)
        if (e.is_structured() && (e.is_object() || !Flat(e))) return false;
    return true;
}

// Pretty JSON with short arrays and small objects of plain values on one line, so a team file reads
// like a table.
void Write(std::ostream& out, const Json& j, int indent) {
    const std::string pad(indent, ' ');
    const std::string inner(indent + 2, ' ');
    if (j.is_object() && Flat(j) && j.dump().size() < 100) {
        out << "{";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out << (i ? ", " : "") << Json(it.key()).dump() << ": ";
            Write(out, it.value(), indent);
        }
        out << "}";
    } else if (j.is_object()) {
        if (j.empty()) {
            out << "{}";
            return;
        }
        out << "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out << inner << Json(it.key()).dump() << ": ";
            Write(out, it.value(), indent + 2);
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "}";
    } else if (j.is_array()) {
        if (Flat(j)) {
            out << "[";
            for (size_t i = 0; i < j.size(); ++i)
                out << (i ? ", " : "") << j[i].dump();
            out << "]";
            return;
        }
        out << "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out << inner;
            Write(out, j[i], indent + 2);
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "]";
    } else {
        out << j.dump();
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the team templates data/templates/Team/<id>.json"};
    std::string data_dir = "data";
    std::string out_dir;
    app.add_option("--data", data_dir, "the data folder (tables are read from DIR/tables)");
    app.add_option("--out", out_dir, "where to write the files (default DIR/templates/Team)");
    CLI11_PARSE(app, argc, argv);
    if (out_dir.empty()) out_dir = data_dir + "/templates/Team";

    std::map<int, Stats> stats;
    std::string error;
    if (!ReadStats(data_dir + "/tables/robot.csv", stats, error)) {
        std::cerr << "quibbet-team-templates: " << error << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);

    int written = 0;
    for (const KindSpec& k : kKinds) {
        std::vector<int> levels = {1, 2, 3, 4, 5};
        if (k.kind == 1 || k.kind == 2) levels.push_back(6);  // the level-six upgrades 106 and 206
        for (int level : levels) {
            const Json team = Team(k, level, stats, error);
            if (!error.empty()) {
                std::cerr << "quibbet-team-templates: " << error << "\n";
                return 1;
            }
            const std::string file = out_dir + "/" + std::to_string(k.kind * 100 + level) + ".json";
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            Write(out, team, 0);
            out << "\n";
            if (!out) {
                std::cerr << "quibbet-team-templates: " << file << ": cannot be written\n";
                return 1;
            }
            ++written;
        }
    }
    std::cout << "wrote " << written << " team templates to " << out_dir << "\n";
    return 0;
}
