// UTF-8 to code points, for text layout. Bad bytes become U+FFFD instead of stopping the text.
#pragma once

#include <string>

namespace engine {

std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
