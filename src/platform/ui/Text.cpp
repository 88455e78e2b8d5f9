/*
 * Keeps the font size at 1 or more, so zero and negative sizes become 1.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace platform {

void Text::SetFontSize(int size) {
    mFontSize = std::max(size, 1);
}

}  // namespace platform
