#include "grid/GridMarker.h"

#include "battle/BattleManager.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace Vantor {

void GridMarker::SetSprite(std::string sprite) {
    mSprite = std::move(sprite);
    ShowSprite();
}

bool GridMarker::IsLockedSprite() const {
    return mSprite.find("lock") != std::string::npos;
}

float GridMarker::TargetAlpha() const {
    if (!IsLockedSprite()) return 1.0f;
    const BattleManager* battle = BattleManager::mInstance;
    return battle && battle->mIsBattleStart ? 0.0f : kLockedAlpha;
}

void GridMarker::ShowSprite() {
    platform::SpriteRenderer* tile = GetComponent<platform::SpriteRenderer>();
    if (!tile) return;
    tile->SetSprite(mSprite);
    tile->SetColor(platform::Color::white().WithAlpha(mAlpha));
    // Nothing to draw before the grid names a sprite, nor once a tile has faded out.
    tile->SetVisible(!mSprite.empty() && mAlpha > 0.0f);
}

void GridMarker::Awake() {
    platform::GameObject& go = gameObject();
    if (!go.GetComponent<platform::SpriteRenderer>()) {
        auto& tile = go.AddComponent<platform::SpriteRenderer>();
        tile.SetSize({kTileSize, kTileSize});
        tile.SetFacing(platform::SpriteFacing::Ground);
    }
    mAlpha = TargetAlpha();
    ShowSprite();
}

void GridMarker::LateUpdate() {
    const float target = TargetAlpha();
    if (mAlpha == target) return;
    // A new sprite of another kind (a slot unlocked) shows at once; the battle's fade takes its time.
    const float step = platform::Time::deltaTime() / kFadeSeconds;
    mAlpha = mAlpha < target ? std::min(target, mAlpha + step) : std::max(target, mAlpha - step);
    if (!IsLockedSprite()) mAlpha = target;
    ShowSprite();
}

}  // namespace Vantor
