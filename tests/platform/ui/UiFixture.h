#pragma once

#include "platform/input/InputFixture.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiCommands.h"

#include <map>
#include <string>

/// An empty engine with the input and UI commands registered, and helpers that build widgets placed in
/// console coordinates (1080x1920 reference pixels, origin top-left).
class UiTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        platform::RegisterUiCommands();
    }

    static platform::Canvas& MakeCanvas(const std::string& name, int sorting_order = 0) {
        platform::GameObject* go = platform::GameObject::Create(name);
        platform::Canvas& c = go->AddComponent<platform::Canvas>();
        c.SetSortingOrder(sorting_order);
        return c;
    }

    /// A widget whose centre is at console point `centre`, anchored to the parent's top-left corner.
    static platform::GameObject* MakeWidget(platform::Component& parent, const std::string& name,
                                            platform::Vector2 centre, platform::Vector2 size) {
        platform::GameObject* go = platform::UI::CreateWidget(name, &parent.transform());
        auto& rt = *go->GetComponent<platform::RectTransform>();
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition({centre.x, -centre.y});
        return go;
    }

    /// A button with an image that counts its clicks in `clicks[name]`.
    platform::Button& MakeButton(platform::Component& parent, const std::string& name,
                                 platform::Vector2 centre, platform::Vector2 size = {200, 100}) {
        platform::GameObject* go = MakeWidget(parent, name, centre, size);
        go->AddComponent<platform::Image>().SetSprite("pill");
        platform::Button& b = go->AddComponent<platform::Button>();
        clicks[name] = 0;
        b.onClick().AddListener([this, name] { ++clicks[name]; });
        return b;
    }

    /// Names with a click count above zero, joined by ","; "" when nothing was clicked.
    std::string Clicked() const {
        std::string out;
        for (const auto& [name, n] : clicks)
            if (n > 0) out += (out.empty() ? "" : ",") + name + (n > 1 ? "x" + std::to_string(n) : "");
        return out;
    }
    void ResetClicks() {
        for (auto& [name, n] : clicks)
            n = 0;
    }

    std::map<std::string, int> clicks;
};
