#pragma once

#include "core/BasePanel.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/Ref.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

/// The unlock gallery: nine cards of team kinds, shown when a kind (or the second chapter) is unlocked. The
/// kinds the player has are lit, the others tinted; the two spare cards are always locked.
///
/// Built by Build; its parts are found by name at Awake: "Backdrop", "Title", "Cards/Card0" ... "Card8" (each
/// with "Mask", "Icon", "Name", "NewTag" and, for the kinds, "Star") and "BackButton". UnLockCardClip on the
/// same object plays its sound.
class UnlockTeamPanel : public platform::ComponentT<UnlockTeamPanel, BasePanel> {
public:
    static constexpr const char* kController = "UnlockTeamPanel";
    static constexpr int kCardCount = 9;
    /// Cards 0 to 6 are kinds 1 to 7; cards 7 and 8 are the spare ones.
    static constexpr int kKindCount = 7;
    /// What the main controller announces for the opening of the second chapter.
    static constexpr int kSecondChapterId = 10000;
    static constexpr platform::Color kLockColor{0.2f, 0.22f, 0.3f, 1.0f};

    UnlockTeamPanel() = default;
    /// Copies the settings; the copy finds its own parts.
    UnlockTeamPanel(const UnlockTeamPanel& other);

    /// Builds the panel's widget tree under `canvas` as `name` (hidden) and adds the component.
    static UnlockTeamPanel& Build(platform::Transform& canvas, const std::string& name);

    /// Tint of a locked card's mask, icon, name and star.
    platform::Color mLockColor = kLockColor;

    /// Shows the gallery for the unlock `team_id` (a level-1 team id, or kSecondChapterId) and hides the main
    /// panel.
    void UnlockTeam(int team_id);
    /// Closes the gallery; the main panel comes back (and, at the second chapter's level, the tutorial
    /// check).
    void OnClickBack();

    /// Whether gallery card `index` is lit.
    bool IsCardLit(int index) const;
    /// Shown and still taking input (not closing).
    bool IsOpen() const;
    /// The full-screen backdrop is up: the grid takes no input.
    bool IsBackdropShown() const;

    void Awake() override;

private:
    struct GalleryCard {
        platform::Ref<platform::Image> mMask;
        platform::Ref<platform::Image> mIcon;
        platform::Ref<platform::Text> mName;
        platform::Ref<platform::Image> mStar;
        platform::Ref<platform::GameObject> mNewTag;
    };

    /// White and outlined when lit, else tinted mLockColor without outline.
    void PaintCard(const GalleryCard& card, bool lit) const;
    /// The kinds' icons and names from the roster's templates.
    void FillFaces() const;

    std::vector<GalleryCard> mCards;
    platform::Ref<platform::GameObject> mBackdrop;
    platform::Ref<platform::Text> mTitle;
};

}  // namespace Vantor
