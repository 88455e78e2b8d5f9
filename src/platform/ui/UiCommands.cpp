/*
 * Answers three automation console commands: one describes a UI object as JSON, one prints the
 * widget tree, and one clicks a button. The two reading commands build their answer at once from
 * the components they find. The click first checks that a press would reach the button, then
 * queues a press and a release with the input system and returns a pending result. That result is
 * polled until both events are applied and compares the click recorded by UIEventSystem with the
 * button it aimed at.
 */
#include "platform/ui/UiCommands.h"

#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Scene.h"
#include "platform/kernel/Time.h"
#include "platform/render/Letterbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIEventSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Two decimals are plenty for pixels and fractions, and keep the answers readable.
double Round(float v) {
    // The division is done in double so the JSON stays short: 0.126f becomes 12.6, rounds to 13
    // and prints as 0.13, where a float widened afterwards would print a long tail of digits.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// Each channel is clamped to 0..1 before scaling, so an overbright 1.7 gives FF. Halves round up:
// 0.5 * 255 = 127.5 becomes 128, printed as 80.
std::string Hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Exactly the hash, eight digits and the terminator. The clamp keeps every channel at two
    // digits; a longer text would be cut off.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

const char* FillMethodName(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return "horizontal";
        case FillMethod::Vertical:
            return "vertical";
        case FillMethod::Radial90:
            return "radial90";
        case FillMethod::Radial180:
            return "radial180";
        case FillMethod::Radial360:
            return "radial360";
    }
    // Reached only by a value outside the cases above.
    return "radial360";
}

// Component kinds a tree node lists.
Json Widgets(const GameObject& go) {
    Json kinds = Json::array();
    if (go.GetComponent<Canvas>()) kinds.push_back("Canvas");
    if (go.GetComponent<CanvasGroup>()) kinds.push_back("CanvasGroup");
    if (go.GetComponent<Image>()) kinds.push_back("Image");
    if (go.GetComponent<Text>()) kinds.push_back("Text");
    if (go.GetComponent<Button>()) kinds.push_back("Button");
    return kinds;
}

// Collects what every known component of the object has to say into one flat JSON object, so a key
// is present only when its component is. Two components on one object must not write the same key,
// or the later one wins.
Json Describe(const GameObject& go) {
    Json j;
    j["path"] = go.transform().Path();
    j["active"] = go.activeInHierarchy();
    j["visible"] = UI::IsShown(go);
    // The group alpha is multiplied by the graphic's own: a graphic at 0.5 in groups that come to
    // 0.5 reports 0.25. Without a graphic the group alpha stands alone.
    float alpha = CanvasGroup::GroupAlpha(go);
    if (const Graphic* g = go.GetComponent<Graphic>()) alpha *= g->alpha();
    j["alpha"] = Round(alpha);
    // An object outside a canvas has neither "rect" nor "center" in its answer, rather than zeros.
    if (const RectTransform* rt = go.GetComponent<RectTransform>(); rt && rt->canvas()) {
        const Rect r = rt->referenceRect();
        j["rect"] = {Round(r.x), Round(r.y), Round(r.width), Round(r.height)};
        j["center"] = {Round(r.center().x), Round(r.center().y)};
    }
    if (const Image* image = go.GetComponent<Image>()) {
        j["sprite"] = image->sprite();
        j["color"] = Hex(image->color());
        j["fill"] = Round(image->fillAmount());
        if (image->type() == ImageType::Filled) j["fillMethod"] = FillMethodName(image->fillMethod());
    }
    if (const Text* text = go.GetComponent<Text>()) {
        j["text"] = text->text();
        j["fontSize"] = text->fontSize();
        // When an Image shares the object it has already written "color", so the text colour moves
        // to "textColor" instead of replacing it.
        j[go.GetComponent<Image>() ? "textColor" : "color"] = Hex(text->color());
    }
    // A button answers for itself, and the group's answer is used only when there is no button,
    // since both would write "interactable".
    if (const Button* button = go.GetComponent<Button>()) {
        j["interactable"] = button->IsInteractable();
        j["state"] = SelectionStateName(button->state());
    } else if (go.GetComponent<CanvasGroup>()) {
        j["interactable"] = CanvasGroup::GroupsAllowInteraction(go);
    }
    if (const Canvas* canvas = go.GetComponent<Canvas>()) {
        j["sortingOrder"] = canvas->sortingOrder();
        j["renderMode"] = canvas->usesCamera() ? "camera" : "overlay";
    }
    return j;
}

// Walks the hierarchy depth first, calling itself for each child. Objects without widgets are
// still listed, as they may hold widgets further down.
Json Tree(const GameObject& go) {
    Json j;
    j["name"] = go.name();
    j["visible"] = UI::IsShown(go);
    const Json kinds = Widgets(go);
    if (!kinds.empty()) j["widgets"] = kinds;
    if (const Text* text = go.GetComponent<Text>()) j["text"] = text->text();
    const std::vector<GameObject*> children = go.ChildObjects();
    // Tested before dead children are skipped, so an object whose children are all dead still gets
    // an empty "children" list.
    if (!children.empty()) {
        Json list = Json::array();
        for (const GameObject* child : children)
            if (child->IsAlive()) list.push_back(Tree(*child));
        j["children"] = std::move(list);
    }
    return j;
}

CommandResult UiCommand(const CommandArgs& args) {
    if (args.size() != 1) return CommandResult::Error("usage: ui PATH");
    // Brings the rectangles up to date with changes made since the last layout, as Describe reads
    // them.
    UI::UpdateLayout();
    const GameObject* go = UI::FindByPath(args[0]);
    if (!go) return CommandResult::Error("no UI object at " + args[0]);
    return OkJson(Describe(*go));
}

CommandResult UiTreeCommand(const CommandArgs& args) {
    if (args.size() > 1) return CommandResult::Error("usage: ui-tree [PATH]");
    if (args.size() == 1) {
        const GameObject* go = UI::FindByPath(args[0]);
        if (!go) return CommandResult::Error("no UI object at " + args[0]);
        return OkJson({{"tree", Tree(*go)}});
    }
    // Every root canvas, shown or not, in creation order.
    Json list = Json::array();
    for (const GameObject* go : Engine::Objects()) {
        if (!go->IsAlive() || !go->scene() || !go->scene()->live()) continue;
        // Nested canvases are left out here because they already appear inside the tree of their
        // root.
        if (const Canvas* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) list.push_back(Tree(*go));
    }
    return OkJson({{"canvases", std::move(list)}});
}

// Checks run from missing to covered, each with its own message, and no pointer event is queued
// until all of them pass. The result is pending because the click happens only when the frame loop
// handles the events.
CommandResult ClickCommand(const CommandArgs& args) {
    if (args.size() != 1) return CommandResult::Error("usage: click PATH");
    const std::string path = args[0];
    UI::UpdateLayout();
    GameObject* go = UI::FindByPath(path);
    if (!go) return CommandResult::Error("no UI object at " + path);
    Button* button = go->GetComponent<Button>();
    if (!button) return CommandResult::Error(path + " is not a button");
    if (!UI::IsShown(*go)) return CommandResult::Error(path + " is hidden");
    if (!button->IsInteractable()) return CommandResult::Error(path + " is not interactable");
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return CommandResult::Error(path + " has no rectangle");
    const Vector2 centre = rt->screenRect().center();
    const Letterbox box = Letterbox::OfScreen();
    const Vector2 at = box.ScreenToTopLeft(centre);
    const Json where = {Round(at.x), Round(at.y)};
    // Only the centre counts: a button partly on the screen is refused when its centre lies
    // outside the letterbox area.
    if (!box.area().Contains(centre)) return CommandResult::Error(path + " is off the screen");
    // Fails both when no button is there and when another one is; the topmost graphic then only
    // picks the message.
    if (UI::ButtonAt(centre) != button) {
        const Graphic* top = UI::TopGraphicAt(centre);
        if (!top)
            return CommandResult::Error("nothing takes a press at the centre of " + path +
                                        " (no raycast target)");
        return CommandResult::Error(path + " is covered by " + top->gameObject().transform().Path());
    }
    InputSystem::PushPointer(PointerAction::Press, centre.x, centre.y, 0);
    // The release is queued after the press, so waiting for its number alone covers both.
    const uint64_t last = InputSystem::PushPointer(PointerAction::Release, centre.x, centre.y, 0);
    // Tells this click from an older one on the same button: issued in frame 100, a click recorded
    // in frame 100 or before is refused and one in 101 counts.
    const int issued = Time::frameCount();
    // The button may be destroyed before the poll, which a Ref can detect and a raw pointer
    // cannot. The lambda copies all it needs, as it outlives this call.
    const Ref<Button> target(button);
    return CommandResult::Pending([=]() -> std::optional<CommandResult> {
        // An empty optional means not finished yet.
        if (!InputSystem::Applied(last)) return std::nullopt;
        const UIEventSystem::Click& click = UIEventSystem::Instance().lastClick();
        if (!target || click.button != target || click.frame <= issued)
            return CommandResult::Error("the press at the centre of " + path + " did not click it");
        return OkJson({{"path", path}, {"at", where}, {"frame", Time::frameCount()}});
    });
}

}  // namespace

void RegisterUiCommands() {
    // Comes with the commands because `click` reads the click that this system records from the
    // pointer.
    UIEventSystem::Install();
    CommandRegistry::Register(
        "ui", "ui PATH  (a widget: visible, text, sprite, colour, fill, interactable, rect)", UiCommand);
    CommandRegistry::Register("ui-tree",
                              "ui-tree [PATH]  (the widget tree with visibility; every canvas without PATH)",
                              UiTreeCommand);
    CommandRegistry::Register("click",
                              "click PATH  (press and release a button at its centre; an error if it is "
                              "missing, hidden, covered or "
                              "not interactable)",
                              ClickCommand);
}

}  // namespace platform
