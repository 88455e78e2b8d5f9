/*
 * Provides the storage for the shared instance pointer, null until Awake.
 */
#include "core/LoadGameManager.h"

namespace Vantor {
LoadGameManager* LoadGameManager::mInstance = nullptr;
}  // namespace Vantor
