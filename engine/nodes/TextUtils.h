#pragma once
// What labels need of text beyond decoding it (engine/base/Utf8.h, included here): where lines
// may break.
#include "engine/base/Utf8.h"

namespace engine {

// Characters that separate words for line breaking (space, tab; not the no-break space).
bool isBreakingSpace(char32_t c);
// Scripts written without spaces (CJK ideographs, kana, Hangul, full-width forms): a line may
// break before or after any of them.
bool isUnspacedScriptCharacter(char32_t c);

}  // namespace engine
