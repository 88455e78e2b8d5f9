/*
 * Steps the root tweens once per frame and settles how each of them ends. PostUpdate and
 * completing kills both go through RunRoot, which counts nesting, runs the step and then acts on a
 * requested or natural finish. Bulk kills collect serials first and look each one up again at its
 * turn, since callbacks may end other tweens meanwhile. Marked nodes stay allocated until Sweep
 * runs with no step in progress, so references held by a running step stay valid.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"

#include <algorithm>

namespace platform {

namespace {
// A root whose target or link is gone counts as dead at once, before the next pass sweeps it.
bool Alive(const TweenCore& node) {
    return !node.killed && node.Root().LinksAlive();
}
}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    // The comma expression makes the registration part of a static initialiser, so it happens on
    // the first call only.
    static const bool joined = (Engine::AddSystem(&system), true);
    (void)joined;
    return system;
}

void TweenSystem::Adopt(std::unique_ptr<TweenCore> node) {
    node->createdFrame = Time::frameCount();
    // Nodes keep their heap address when mNodes grows, so this pointer holds until Sweep removes
    // both entries together.
    mBySerial[node->serial()] = node.get();
    mNodes.push_back(std::move(node));
}

TweenCore* TweenSystem::Find(uint64_t serial) const {
    auto it = mBySerial.find(serial);
    // A killed node stays in the map until the next sweep, so being listed is not enough.
    if (it == mBySerial.end() || !Alive(*it->second)) return nullptr;
    return it->second;
}

template <class F>
void TweenSystem::RunRoot(TweenCore& root, F&& step) {
    // Both counters nest: when a callback of one root completes another, mUpdating reaches 2, and
    // Sweep stays blocked until it is back at 0.
    ++root.busy;
    ++mUpdating;
    step();
    --mUpdating;
    --root.busy;
    // Only the outermost step of a root settles it; an inner one leaves that to its caller.
    if (root.busy > 0 || root.killed) return;
    if (root.completeRequested) {
        root.completeRequested = false;
        // busy is 0 again here, so Finish plays to the end now instead of deferring once more.
        Finish(root, true);
    } else if (root.complete()) {
        root.MarkKilled();
    }
}

void TweenSystem::Finish(TweenCore& root, bool complete) {
    // A root already playing to its end ignores another completion, but a plain kill still gets
    // through and marks it.
    if (root.killed || (complete && root.completing)) return;
    if (complete && root.LinksAlive()) {
        if (root.busy > 0) {
            root.completeRequested = true;
            return;
        }
        root.completing = true;
        RunRoot(root, [&root] { root.CompleteNow(); });
    }
    // Needed even after CompleteNow: an endless tween only reaches the end of its current loop.
    root.MarkKilled();
}

template <class P>
std::vector<uint64_t> TweenSystem::LiveRoots(P&& match) const {
    std::vector<uint64_t> out;
    for (const auto& node : mNodes)
        if (!node->parent && match(*node) && Alive(*node)) out.push_back(node->serial());
    return out;
}

int TweenSystem::FinishAll(const std::vector<uint64_t>& serials, bool complete) {
    int count = 0;
    for (uint64_t serial : serials) {
        // An earlier completion may have killed this one already.
        if (TweenCore* node = Find(serial)) {
            // A completion that is merely deferred counts too.
            Finish(*node, complete);
            ++count;
        }
    }
    return count;
}

int TweenSystem::KillById(const std::string& id, bool complete) {
    return FinishAll(LiveRoots([&id](const TweenCore& n) { return n.id == id; }), complete);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    return FinishAll(LiveRoots([&target](const TweenCore& n) { return n.Targets(target); }), complete);
}

int TweenSystem::KillAll(bool complete) {
    return FinishAll(LiveRoots([](const TweenCore&) { return true; }), complete);
}

bool TweenSystem::IsTweening(const std::string& id) const {
    return std::any_of(mNodes.begin(), mNodes.end(),
                       [&id](const auto& n) { return !n->parent && n->id == id && Alive(*n); });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(mNodes.begin(), mNodes.end(), [](const auto& n) { return !n->parent && Alive(*n); }));
}

void TweenSystem::PostUpdate() {
    const int frame = Time::frameCount();
    // Nodes created during the pass start next frame; indices stay valid because nothing is freed here.
    const size_t count = mNodes.size();
    for (size_t i = 0; i < count; ++i) {
        // This refers to the node, not to its slot in mNodes, so a callback that adds tweens and
        // makes the vector reallocate does not invalidate it.
        TweenCore& node = *mNodes[i];
        // A node made earlier in the same frame waits as well: one created in frame 7 is skipped
        // while the count is 7.
        if (node.parent || node.killed || node.paused || node.createdFrame >= frame) continue;
        if (!node.LinksAlive()) {
            node.MarkKilled();
            continue;
        }
        const double dt = node.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        RunRoot(node, [&node, dt] { node.Advance(dt); });
    }
    Sweep();
}

void TweenSystem::Sweep() {
    // An engine reset from inside a callback gets here with mUpdating above 0; its nodes are only
    // marked, and a later PostUpdate frees them.
    if (mUpdating > 0) return;
    std::erase_if(mNodes, [this](const std::unique_ptr<TweenCore>& node) {
        if (!node->killed) return false;
        mBySerial.erase(node->serial());
        return true;
    });
}

void TweenSystem::OnEngineReset() {
    for (const auto& node : mNodes)
        node->MarkKilled();
    Sweep();
}

}  // namespace platform
