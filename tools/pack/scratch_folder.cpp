/*
 * Lets mkdtemp fill in a unique folder name; path_ is set only on success, so ok() reports failure
 * and the destructor then removes nothing.
 */
#include "tools/pack/scratch_folder.h"

#include <cstdlib>
#include <filesystem>

namespace glimmora::pack {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "glimmora-pack-XXXXXX").string();
    if (!error && mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (ok()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace glimmora::pack
