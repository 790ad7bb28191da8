#pragma once
// A private folder for the tool's intermediate files, removed with everything in
// it when the object goes.

#include <string>

namespace glimmora::pack {

class ScratchFolder {
  public:
    ScratchFolder();  // under the system's temporary folder, mode 0700
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    // The path of name inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace glimmora::pack
