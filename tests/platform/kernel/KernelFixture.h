#pragma once

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Every kernel test starts and ends with an empty engine.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Engine::Reset(); }
    void TearDown() override { platform::Engine::Reset(); }
    /// Journal shared by Recorders; outlives TearDown's reset.
    std::vector<std::string> j;
    static void Frames(int n, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(dt);
    }
};

/// Records its callbacks into a shared journal as "name:Callback".
class Recorder : public platform::ComponentT<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string tag = "r")
        : mJournal(journal), mTag(tag) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (mJournal) mJournal->push_back(mTag + ":" + what);
    }
    std::vector<std::string>* mJournal;
    std::string mTag;
};
