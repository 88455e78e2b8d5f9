/*
 * Checks how the persistent save store comes to life inside the engine and which cipher key it
 * picks up. Adding a loader to an object puts a DataManager on that object and publishes it as
 * DataManager::mInstance; a later loader finds that instance and removes its own object. The key
 * tests write a save with a store made in the scene, then read it with a bare DataManager given a
 * known key, so a successful load reveals the key that was used.
 */
#include "core/DataManagerLoader.h"

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/SceneManager.h"
#include "platform/kernel/Settings.h"
#include "platform/storage/TempDir.h"

namespace Vantor {
namespace {

class DataManagerLoaderTest : public ::testing::Test {
protected:
    // The engine and the data path are global state, so they are set before a loader runs; the
    // store derives its save folder from that path.
    void SetUp() override {
        platform::Engine::Reset();
        platform::Paths::SetPersistentDataPath(mDir.path());
    }
    void TearDown() override { platform::Engine::Reset(); }
    platform::testing::TempDir mDir;
};

TEST_F(DataManagerLoaderTest, TheFirstLoaderMakesThePersistentStoreLaterOnesRemoveThemselves) {
    platform::GameObject* first = platform::GameObject::Create("DataManager");
    first->AddComponent<DataManagerLoader>();
    DataManager* store = first->GetComponent<DataManager>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(DataManager::mInstance, store);
    EXPECT_EQ(first->scene(), platform::SceneManager::PersistentScene());
    EXPECT_EQ(store->GetSaveFolder(), mDir.path() + "/Save");

    // The Ref turns false once its object is destroyed, so the test can still ask about the object
    // after the tick. A raw pointer would dangle there.
    platform::Ref<platform::GameObject> second(platform::GameObject::Create("DataManager again"));
    second->AddComponent<DataManagerLoader>();
    EXPECT_EQ(second->GetComponent<DataManager>(), nullptr);
    platform::Engine::Tick(1.0f / 30.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(DataManager::mInstance, store);

    // Destroying the holder must clear mInstance, otherwise the next loader would take the dead
    // store for a live one.
    platform::Object::DestroyImmediate(first);
    EXPECT_EQ(DataManager::mInstance, nullptr);
}

TEST_F(DataManagerLoaderTest, TheStoreTakesItsKeyFromSettingsOrTheShippedFile) {
    // The store receives no SetCipherKey call here, so it has to find the key by itself. The
    // holder is destroyed at the end so that the second call does not run beside an earlier store.
    auto saveWithAwokenStore = [&](const char* name) {
        platform::GameObject* holder = platform::GameObject::Create(name);
        DataManager& store = holder->AddComponent<DataManager>();
        store.SetSaveFolder(mDir / name);
        store.AddData("Account.Money", "5");
        EXPECT_EQ(store.SaveDataItem("Account", "Account.dat"), DataManager::SaveResult::Saved);
        platform::Object::DestroyImmediate(holder);
    };
    // Outcomes other than Loaded count as a wrong key, including a recovery or a new account.
    auto loadsWith = [&](const char* name, const std::string& key) {
        DataManager reader;
        reader.SetSaveFolder(mDir / name);
        reader.SetCipherKey(key);
        return reader.LoadOrRecover("Account", "Account.dat") == LoadOutcome::Loaded;
    };

    platform::Settings::Clear();
    saveWithAwokenStore("shipped");
    EXPECT_TRUE(loadsWith("shipped", "VANTOR01"));  // data/settings.json
    EXPECT_FALSE(platform::Settings::Has("save_cipher_key"))
        << "the shipped file is read, Settings left alone";

    // The key in Settings wins over the shipped file. Clearing it afterwards keeps it from
    // reaching later tests in the same process.
    platform::Settings::Set("save_cipher_key", "OTHERKEY");
    saveWithAwokenStore("configured");
    EXPECT_TRUE(loadsWith("configured", "OTHERKEY"));
    platform::Settings::Clear();
}

}  // namespace
}  // namespace Vantor
