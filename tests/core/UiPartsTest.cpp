/*
 * Builds a small tree, Panel/Card1/Name with a Text on the last object, and checks path lookup and
 * visibility against it. The engine is reset before and after a test, so the raw pointers in the
 * fixture hold for one test and must not be kept longer.
 */
#include "core/UiParts.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using platform::GameObject;
using Vantor::UiParts;

namespace {

class UiPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        root = GameObject::Create("Panel");
        card = GameObject::Create("Card1", &root->transform());
        name = GameObject::Create("Name", &card->transform());
        name->AddComponent<platform::Text>();
    }
    void TearDown() override { platform::Engine::Reset(); }

    GameObject* root = nullptr;
    GameObject* card = nullptr;
    GameObject* name = nullptr;
};

}  // namespace

TEST_F(UiPartsTest, ChildAndChildComponentFollowPathsAndAnswerNullForWhatIsNotThere) {
    // A typed null, so that the calls below go through the pointer form, as those with `root` do.
    const GameObject* no_root = nullptr;
    EXPECT_EQ(UiParts::Child(*root, "Card1/Name"), name);
    EXPECT_EQ(UiParts::Child(root, "Card1"), card);
    // Card2 is missing at the first step of the path, while Card1/Level further down is missing at
    // the last step.
    EXPECT_EQ(UiParts::Child(*root, "Card2/Name"), nullptr);
    EXPECT_EQ(UiParts::Child(no_root, "Card1"), nullptr);

    platform::Text* text = name->GetComponent<platform::Text>();
    // The starting point may be an object, a transform or a pointer, and all three must reach the
    // same Text.
    EXPECT_EQ(UiParts::ChildComponent<platform::Text>(*root, "Card1/Name"), text);
    EXPECT_EQ(UiParts::ChildComponent<platform::Text>(root->transform(), "Card1/Name"), text);
    EXPECT_EQ(UiParts::ChildComponent<platform::Text>(root, "Card1/Name"), text);
    EXPECT_EQ(UiParts::ChildComponent<platform::Image>(*root, "Card1/Name"), nullptr) << "no such component";
    EXPECT_EQ(UiParts::ChildComponent<platform::Text>(*root, "Card1/Level"), nullptr) << "no such child";
    EXPECT_EQ(UiParts::ChildComponent<platform::Text>(no_root, "Card1/Name"), nullptr);
}

TEST_F(UiPartsTest, ShowingFollowsTheHierarchyAndIgnoresWhatIsGone) {
    const platform::Ref<GameObject> ref = name;
    const platform::Text* text = name->GetComponent<platform::Text>();
    UiParts::SetShown(ref, false);
    EXPECT_FALSE(name->activeSelf());
    EXPECT_FALSE(UiParts::IsActive(ref));
    UiParts::SetShown(ref, true);
    EXPECT_TRUE(UiParts::IsActive(ref));
    EXPECT_TRUE(UiParts::IsActive(text));

    // The child's own flag stays on here, so IsActive has to take the parents into account.
    card->SetActive(false);
    EXPECT_FALSE(UiParts::IsActive(ref)) << "an inactive parent hides the child";
    EXPECT_FALSE(UiParts::IsActive(text));
    card->SetActive(true);

    // After this line `name` and `text` dangle; `ref` is the one handle that may still be used,
    // because it can tell that its object is gone.
    GameObject::DestroyImmediate(name);
    UiParts::SetShown(ref, true);  // must not touch the destroyed object
    EXPECT_FALSE(UiParts::IsActive(ref));
    EXPECT_FALSE(UiParts::IsActive(static_cast<const platform::Component*>(nullptr)));
}
