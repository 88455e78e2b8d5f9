#pragma once

#include "platform/anim/AnimatorController.h"

#include <memory>
#include <string>

namespace platform {

/// Reads animator controllers and keeps the library of loaded ones.
///
/// A controller is data/animators/<Name>.json:
///
///   {
///     "parameters": [                                        (optional)
///       { "name": "Show", "type": "trigger" },
///       { "name": "die11", "type": "bool", "default": false },
///       { "name": "ui", "type": "int", "default": 0 },
///       { "name": "AttackSpeed", "type": "float", "default": 1.0 }
///     ],
///     "default": "Idle",                                     (optional: the first state)
///     "states": [
///       { "name": "Idle", "length": 1.5, "loop": true },
///       { "name": "Attack", "length": 1.0, "loop": true, "speed": 1, "speedParameter": "AttackSpeed",
///         "events": [ { "time": 0.5, "handler": "AddAttackEffect" } ] },
///       { "name": "Showing", "length": 0.25,
///         "curves": { "scale": [[0, 0.8], [0.6, 1.05], [1, 1]], "alpha": [[0, 0], [0.6, 1]] } }
///     ],
///     "transitions": [
///       { "from": "any", "to": "Attack", "conditions": [ { "parameter": "attack" } ] },
///       { "from": ["Idle", "Walk"], "to": "Die", "conditions": [ { "parameter": "die11", "value": true } ]
///       }, { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "ui", "mode": "greater", "value":
///       2 } ] }, { "from": "Hiding", "to": "exit", "exitTime": 1.0, "blend": 0.1 }
///     ]
///   }
///
/// Parameters: unique names; "type" is trigger, bool, int or float; "default" (not for triggers) is
/// false / 0 / 0.0 when left out.
/// States: unique names ("any" and "exit" are reserved); "length" is the seconds of one pass at speed 1
/// (positive, default 1); "loop" (default false); "speed" (>= 0, default 1); "speedParameter" names a
/// float parameter that multiplies the speed. "events" call the handlers components registered under
/// "handler" when the state's normalized time reaches "time" (0..1): once per pass, every pass of a
/// looping state, in time order even when one frame crosses several. "curves" (optional) drive the
/// object's uniform local scale ("scale") and the opacity of its Fadeable components ("alpha") from
/// [normalized time, value] keys in rising time order, linear in between.
/// Transitions: "from" is a state, a list of states or "any"; "to" is a state or "exit" (the default
/// state). Every condition must hold: a trigger is set (no "mode" or "value"); a bool has "value" true
/// or false, "mode" equals (default) or notEqual; an int has an integer "value", "mode" equals (default),
/// notEqual, greater or less; a float has "mode" greater or less and a number "value". "exitTime" (>= 0)
/// makes the transition wait until the state's normalized time reaches it (for a looping state the
/// time counts passes: 1.5 is the middle of the second pass). A transition needs conditions, an exit
/// time or both. Taking a transition resets the triggers of its conditions. Any-state transitions are
/// tried first, then those of the current state, each list in file order, and at most one is taken per
/// moment. A transition into the state already playing only resets its triggers (so a trigger fired at
/// a state that is already showing does not linger), unless "toSelf" is true, which restarts the state.
/// "blend" (seconds, default 0) is for renderers that blend poses.
/// Unknown members are errors. Errors read "<file>: <JSON path>: <what is wrong>".
class AnimatorControllerLoader {
public:
    /// Parses controller JSON `text` read from `source` as the controller `name`; nullptr with `error`
    /// set when it is not valid.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& text, const std::string& name,
                                                           const std::string& source, std::string& error);
    /// Reads and parses a file; the controller is named after the file's stem.
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& file, std::string& error);

    /// The library controller `name`, loaded from FileFor(name) the first time; nullptr with `error` set
    /// on failure (which is remembered until Clear).
    static std::shared_ptr<const AnimatorController> Load(const std::string& name, std::string& error);
    /// As above; a failure is logged once as an error.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    /// data/animators/<name>.json under the data root.
    static std::string FileFor(const std::string& name);
    /// Forgets every loaded controller (animators keep the ones they hold).
    static void Clear();
};

}  // namespace platform
