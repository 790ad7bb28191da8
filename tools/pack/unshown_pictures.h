#pragma once
// Items the player cannot show although they are pictures by their extension:
// Windows metafiles (".wmf", ".emf"). The player has no decoder for them, so a
// show skips such an item as it skips any picture it cannot decode; the
// author is told when the package is built or inspected.

#include <string>
#include <vector>

namespace glimmora::pack {

// One sentence for each item whose extension (compared without regard to case)
// names a Windows metafile; itemExtensions in item order, with the leading dot.
std::vector<std::string> metafileItemWarnings(const std::vector<std::string>& itemExtensions);

}  // namespace glimmora::pack
