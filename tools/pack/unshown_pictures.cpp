/*
 * Turns a list of item extensions into one warning per Windows metafile, in item order; an empty
 * result means none was found.
 */
#include "tools/pack/unshown_pictures.h"

#include <algorithm>
#include <cctype>

namespace glimmora::pack {

namespace {

// Takes a copy because it lowercases in place: ".WMF" matches. The leading dot is required, so
// "wmf" does not.
bool isMetafileExtension(std::string extension) {
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".wmf" || extension == ".emf";
}

}  // namespace

std::vector<std::string> metafileItemWarnings(const std::vector<std::string>& itemExtensions) {
    std::vector<std::string> warnings;
    for (size_t i = 0; i < itemExtensions.size(); ++i)
        if (isMetafileExtension(itemExtensions[i]))
            warnings.push_back("item " + std::to_string(i) + " (" + itemExtensions[i] +
                               ") is a Windows metafile, which the player cannot show: the "
                               "show skips it");
    return warnings;
}

}  // namespace glimmora::pack
