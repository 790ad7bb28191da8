#pragma once
// The sounds of a show as it played them, for the sound of a video: each play
// of a melody, an item sound or a clip, from the virtual millisecond it started
// to the one it ended or was cut short at. The show deletes a file it has
// extracted once its play is over, so the recording keeps a copy of each file,
// one per content (a looping melody is extracted afresh every time it starts),
// until the recording itself is dropped.

#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/render/sound_clip.h"

namespace glimmora::render {

class SoundRecording {
  public:
    // False when no folder for the copies could be made.
    bool ok() const { return copies_.isValid(); }

    // A play of the file at path begins (the clip names the copy); its number, or -1 when the file
    // cannot be read or kept (the play is then left out).
    int started(const std::string& path, uint64_t milliseconds);
    void stopped(int clip, uint64_t milliseconds);

    const std::vector<SoundClip>& clips() const { return clips_; }

  private:
    QTemporaryDir copies_;
    std::map<std::string, std::string> copyByContent_;
    std::vector<SoundClip> clips_;
};

}  // namespace glimmora::render
