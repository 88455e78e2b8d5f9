#pragma once

#include "GridFixture.h"
#include "core/UiBuilder.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiCommands.h"

#include <string>

namespace Vantor::testing {

/// The grid of a fresh account (GridTest) under the main canvas "MainUI" that the reveal panels are built
/// on, with the UI commands, so that buttons are pressed through the pointer as a player presses them.
class RevealTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        if (HasFatalFailure()) return;
        platform::Screen::Reset();
        platform::RegisterUiCommands();
        mCanvas = &UiBuilder::Canvas("MainUI", 0);
    }

public:
    platform::Transform& Canvas() { return mCanvas->transform(); }

    static platform::GameObject* Object(const std::string& path) {
        platform::GameObject* go = platform::UI::FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    static T* Widget(const std::string& path) {
        platform::GameObject* go = Object(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// Shown to a player (active, on the canvas, not faded out).
    static bool Shown(const std::string& path) {
        const platform::GameObject* go = Object(path);
        return go && platform::UI::IsShown(*go);
    }
    static std::string TextOf(const std::string& path) {
        const auto* text = Widget<platform::Text>(path);
        return text ? text->text() : "<no text>";
    }
    static std::string SpriteOf(const std::string& path) {
        const auto* image = Widget<platform::Image>(path);
        return image ? image->sprite() : "<no image>";
    }
    static platform::Color ColorOf(const std::string& path) {
        const auto* graphic = Widget<platform::Graphic>(path);
        return graphic ? graphic->color() : platform::Color::clear();
    }
    static bool Interactable(const std::string& path) {
        const auto* button = Widget<platform::Button>(path);
        return button && button->IsInteractable();
    }
    /// Presses and releases a button at its centre; "" when it clicked, else why not.
    static std::string Click(const std::string& path) {
        const platform::CommandResult r = Command("click " + path);
        return r.ok ? "" : r.error;
    }
    /// The money of the record on disk.
    int SavedMoney() { return std::stoi(Saved("Account.Money")); }
    /// How many grid teams have this id.
    int CountOnGrid(int team_id) const {
        int n = 0;
        for (const auto& ref : mGrid->mGridList)
            if (const RobotTeam* team = ref ? ref->team() : nullptr; team && team->mTeamID == team_id) ++n;
        return n;
    }

    platform::Canvas* mCanvas = nullptr;
};

}  // namespace Vantor::testing
