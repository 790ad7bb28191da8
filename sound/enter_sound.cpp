/*
 * Plays one item sound at a time from an extracted temporary file, with the player's file name as
 * the record of what to delete. LoadEnterSound() therefore begins with stop(), before a new name
 * replaces the old.
 */
#include "sound/enter_sound.h"

#include <unistd.h>

#include "package/extract.h"
#include "package/temp_folder.h"

namespace glimmora {

EnterSounds::EnterSounds(const Package& package, MediaPlayer& player)
    : package_(package), player_(player) {}

void EnterSounds::LoadEnterSound(int32_t index) {
    stop();
    if (index < 0 || size_t(index) >= package_.sounds.size()) return;
    // Set before extraction can fail, so current() names the sound asked for even when it stays
    // silent.
    current_ = index;
    try {
        const SoundRecord& sound = package_.sounds[size_t(index)];
        const std::string path = tempFilePath(kItemSoundFilePrefix, sound.SoundExt);
        unlink(path.c_str());
        player_.setFileName(path);  // from here on stop() deletes the file
        if (!Extract(soundRequest(package_, sound, path))) {
            unlink(path.c_str());
            return;
        }
        if (player_.open()) player_.play(false);
    } catch (const std::exception&) {
        // No temporary folder: the item shows without its sound.
    }
}

void EnterSounds::stop() {
    player_.close(false);
    if (!player_.fileName().empty()) unlink(player_.fileName().c_str());
}

}  // namespace glimmora
