/*
 * Builds a timeline through a handle that holds only a serial. Each adding call finds the node
 * again through Editable, which refuses once the sequence has started or has a parent, and then
 * hands the item to SequenceCore. The tween calls share Place, which checks the child as well. A
 * refused call still returns *this, so a chain carries on without that item.
 */
#include "platform/tween/Sequence.h"

#include "platform/kernel/Log.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

Sequence Sequence::Create() {
    SequenceCore& node = TweenSystem::Get().Create<SequenceCore>();
    node.ease = Ease::Linear;
    return Sequence(node.serial());
}

SequenceCore* Sequence::Editable(const char* what) const {
    TweenCore* node = core();
    if (!node) return nullptr;
    if (node->started()) {
        Log::Warning("Sequence.{}: the sequence has started; add items before it runs", what);
        return nullptr;
    }
    // The parent read this sequence's Span() when it was inserted, so growing it later would leave
    // the parent's duration too short.
    if (node->parent) {
        Log::Warning("Sequence.{}: the sequence is inside another one; fill it before adding it", what);
        return nullptr;
    }
    return static_cast<SequenceCore*>(node);
}

Sequence& Sequence::Place(Where where, float seconds, Tween tween, const char* what) {
    SequenceCore* seq = Editable(what);
    if (!seq) return *this;
    TweenCore* child = tween.core();
    if (!child) {
        Log::Warning("Sequence.{}: the tween is no longer running", what);
        return *this;
    }
    // A position above 0 catches a tween whose delay is already running although it has not
    // started.
    if (child->parent || child->started() || child->Position() > 0.0) {
        Log::Warning("Sequence.{}: the tween has started or is already inside a sequence", what);
        return *this;
    }
    // Catches s.Append(s): a node that is its own parent would make the climb in Root() endless.
    for (TweenCore* up = seq; up; up = up->parent) {
        if (up == child) {
            Log::Warning("Sequence.{}: a sequence cannot contain itself", what);
            return *this;
        }
    }
    // An endless child has an infinite Span(), which would make the sequence's own duration
    // infinite too.
    if (child->loops < 0) {
        Log::Warning("Sequence.{}: an endless tween inside a sequence plays once", what);
        child->loops = 1;
    }
    // After appending tweens of 2 s and 1 s, End() is 3 and LastStart() is 2, so a Join starts at
    // 2.
    const double start = where == Where::End         ? seq->End()
                         : where == Where::LastStart ? seq->LastStart()
                                                     : seconds;
    seq->Insert(std::max(0.0, start), *child);
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return Place(Where::End, 0.0f, tween, "Append");
}
Sequence& Sequence::Join(Tween tween) {
    return Place(Where::LastStart, 0.0f, tween, "Join");
}
Sequence& Sequence::Insert(float seconds, Tween tween) {
    return Place(Where::At, seconds, tween, "Insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* seq = Editable("AppendInterval")) seq->AppendInterval(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    // The callback takes no time: a tween appended next starts at the same moment and, being added
    // later, is handled after it.
    if (SequenceCore* seq = Editable("AppendCallback")) seq->InsertCallback(seq->End(), std::move(action));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> action) {
    if (SequenceCore* seq = Editable("InsertCallback"))
        seq->InsertCallback(std::max(0.0f, seconds), std::move(action));
    return *this;
}

}  // namespace platform
