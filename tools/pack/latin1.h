#pragma once
// Package texts are single-byte characters; manifests and JSON are UTF-8.
// Latin-1 maps one to one onto the first 256 code points.

#include <optional>
#include <string>
#include <string_view>

namespace glimmora::pack {

// Nothing when the text holds a character above U+00FF or is not valid UTF-8.
std::optional<std::string> utf8ToLatin1(std::string_view utf8);
std::string latin1ToUtf8(std::string_view latin1);
// Every character above U+00FF (and every byte that is not UTF-8) becomes '?'.
std::string utf8ToLatin1Lossy(std::string_view utf8);

}  // namespace glimmora::pack
