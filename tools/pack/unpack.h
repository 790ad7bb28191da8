#pragma once
// A saver taken apart: every piece of its package written to a folder, with a
// manifest that builds the same package again (the same bytes where the pieces
// were stored as they are, the same content where they were compressed), so a
// saver someone sent can be changed and rebuilt.

#include <string>
#include <vector>

namespace glimmora::pack {

struct Unpacked {
    bool ok = false;
    std::string error;
    std::string manifest;            // the path of the manifest written
    std::vector<std::string> notes;  // what the manifest cannot say
};

// folder must not exist yet or be empty: nothing of the user's is replaced.
Unpacked unpackSaver(const std::string& saver, const std::string& folder);

}  // namespace glimmora::pack
