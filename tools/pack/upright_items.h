#pragma once
// The build step that shows camera pictures upright: every JPEG item whose EXIF
// orientation is not 1 is replaced by its losslessly turned copy before it is
// packaged, unless its manifest table says keep_orientation = true. The package
// holds no trace of it; the author reads what happened in the notes.
//
// Turning a camera picture costs most of a second of work (every block of it is
// decoded and coded again), so the pictures are turned on worker threads while
// the package writer copies the items before them: the writer asks for each
// item's payload in order and waits only for a picture not yet turned.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/pack/manifest.h"
#include "tools/pack/scratch_folder.h"

namespace glimmora::pack {

class UprightItems {
  public:
    // Reads the header of each JPEG item of the manifest (only the pictures that
    // need turning are read whole, later) and starts turning those. The turned
    // copies are written into scratch, which must outlive this object and the
    // package writing.
    UprightItems(const Manifest& manifest, const ScratchFolder& scratch);
    ~UprightItems();
    UprightItems(const UprightItems&) = delete;
    UprightItems& operator=(const UprightItems&) = delete;

    // The payload item `index` is written from: its upright copy (waiting for
    // it), or planned when it needs no turning or cannot be turned. A file
    // that cannot be read is left to the package writer, which names it.
    Payload payload(size_t index, const Payload& planned);

    // One note per item turned, trimmed, or left as stored because it could not
    // be turned, in item order; waits for every turn.
    std::vector<std::string> notes();

  private:
    struct Turn {
        size_t item = 0;
        Payload planned;
        std::string extension;
        bool done = false;
        std::optional<Payload> upright;  // the turned copy
        std::string note;                // empty when nothing was done
    };
    void work();
    void makeUpright(Turn& turn);

    const ScratchFolder& scratch_;
    std::vector<Turn> turns_;  // in item order
    size_t next_ = 0;          // the next turn a worker takes
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<std::jthread> workers_;
};

}  // namespace glimmora::pack
