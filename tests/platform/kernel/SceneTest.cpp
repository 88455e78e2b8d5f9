/*
 * Checks how loading and unloading scenes decides which objects live and which scene is active.
 * Two registered scenes each build one named object, so finding that name shows whether the
 * scene's contents exist. Synchronous loads take effect within the call, while asynchronous ones
 * are checked through their AsyncOperation after a frame.
 */
#include "KernelFixture.h"

#include "platform/kernel/Scene.h"
#include "platform/kernel/SceneManager.h"

using namespace platform;

class SceneTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The builder runs when the scene is loaded, not here; until then a search for its object
        // finds nothing.
        SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("fromA"); });
        SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("fromB"); });
    }
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("A");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> fromA(GameObject::Find("fromA"));
    ASSERT_TRUE(fromA);
    SceneManager::LoadScene("B");
    EXPECT_FALSE(fromA);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    // The persistent scene that holds the keeper is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameAndAdditiveKeepsTheActiveScene) {
    SceneManager::LoadScene("A");
    AsyncOperation op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(GameObject::Find("fromB"), nullptr);
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    Scene* b = SceneManager::GetSceneByName("B");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(SceneManager::SetActiveScene(b));
    EXPECT_EQ(GameObject::Create("new")->scene(), b) << "new objects go to the active scene";
}

TEST_F(SceneTest, UnloadDestroysOnlyThatScenesObjects) {
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    // A is still the active scene here, since the additive load did not change that; unloading it
    // must hand the active role to B.
    AsyncOperation op = SceneManager::UnloadSceneAsync("A");
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneTest, UnknownScenesFailWithoutCrashing) {
    EXPECT_EQ(SceneManager::LoadScene("Nope"), nullptr);
    AsyncOperation load = SceneManager::LoadSceneAsync("Nope");
    AsyncOperation unload = SceneManager::UnloadSceneAsync("Nope");
    Frames(1);
    // A failed operation still counts as done, so code polling isDone does not wait forever;
    // failed tells the two outcomes apart.
    EXPECT_TRUE(load.isDone() && load.failed());
    EXPECT_TRUE(unload.isDone() && unload.failed());
}

TEST_F(SceneTest, ChildrenBelongToTheirRootsScene) {
    SceneManager::LoadScene("A");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    // Only the root is moved, and the child must follow it into the persistent scene and survive
    // the next load.
    GameObject::DontDestroyOnLoad(root);
    EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
    SceneManager::LoadScene("B");
    EXPECT_NE(GameObject::Find("root/child"), nullptr);
}
