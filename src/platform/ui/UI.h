#pragma once

#include "platform/kernel/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Button;
class GameObject;
class Graphic;
class Transform;

/// Widget-tree queries: lookup by path, layout, draw order and hit testing. Points are screen pixels with
/// the origin at the bottom-left.
class UI {
public:
    /// A new active object with a RectTransform under `parent` (a root when nullptr).
    static GameObject* CreateWidget(std::string name, Transform* parent);
    /// The object at a slash path from a root ("MainUI/MainPanel/StartBut"), inactive ones included; when no
    /// root matches, the first object whose path ends with it. Templates are never found; nullptr when none.
    static GameObject* FindByPath(std::string_view path);

    /// Places every root canvas on the screen and applies anchors below it. The UI event system runs it at
    /// the start of every frame; the renderer runs it before drawing.
    static void UpdateLayout();
    /// Every enabled graphic of the shown canvases, in draw order (first drawn first). Fills `out`.
    static void GetGraphicsInDrawOrder(std::vector<Graphic*>& out);
    /// The raycast-target graphics under a screen point that the pointer can reach (canvas groups that let
    /// raycasts through are skipped), top-most first. Fills `out`.
    static void Raycast(Vector2 screen, std::vector<Graphic*>& out);
    /// The top-most raycast target under the point; nullptr when none.
    static Graphic* TopGraphicAt(Vector2 screen);
    /// The button a press at this point goes to: the nearest button at or above the top-most raycast target,
    /// interactable or not; nullptr when the point is over no button's graphic.
    static Button* ButtonAt(Vector2 screen);
    /// The nearest button at or above a graphic; nullptr when none.
    static Button* ButtonOf(const Graphic& graphic);
    /// The pointer (Input::mousePosition) is over a raycast target: game code ignores touches there.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vector2 screen);

    /// Shown to a player: active in the hierarchy, under an enabled root canvas with every canvas between
    /// enabled, and not faded out by canvas groups (group alpha > 0).
    static bool IsShown(const GameObject& object);
};

}  // namespace platform
