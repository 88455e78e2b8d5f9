#pragma once

#include "platform/tween/Tween.h"

#include <functional>

namespace platform {

/// A handle to a sequence: a timeline of tweens, intervals and callbacks played as one tween.
///   Sequence s = Sequence::Create();
///   s.Append(Tween::Scale(t, 1.2f, 0.1f)).AppendCallback(show).Append(Tween::Scale(t, 1.0f, 0.1f));
///   s.SetId("GamingPanel_AddScore");
/// Items are added before the sequence starts (it starts on the frame after its creation); an added tween
/// must not have started and belongs to the sequence from then on. Sequences play linearly (no ease).
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    /// Adds `tween` at the current end.
    Sequence& Append(Tween tween);
    /// Adds `tween` at the start of the item added last.
    Sequence& Join(Tween tween);
    /// Adds `tween` at `seconds` from the start.
    Sequence& Insert(float seconds, Tween tween);
    /// Lengthens the sequence by `seconds` of waiting.
    Sequence& AppendInterval(float seconds);
    /// Calls `action` at the current end.
    Sequence& AppendCallback(std::function<void()> action);
    /// Calls `action` at `seconds` from the start.
    Sequence& InsertCallback(float seconds, std::function<void()> action);

private:
    explicit Sequence(uint64_t serial) : Tween(serial) {}
    /// Places `tween` at `seconds`, or at the end / the last item's start when `where` says so.
    enum class Where { At, End, LastStart };
    Sequence& Place(Where where, float seconds, Tween tween, const char* what);
    class SequenceCore* Editable(const char* what) const;
};

}  // namespace platform
