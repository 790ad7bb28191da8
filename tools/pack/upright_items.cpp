/*
 * Turns JPEG items according to their EXIF orientation on a few threads while the caller goes on.
 * The constructor completes the list of turns before it starts any thread, so the list keeps its
 * length and order and pointers into it stay valid. Workers claim turns through a shared index
 * under the mutex, fill a claimed turn without the lock, then mark it done under the lock and
 * signal. payload() and notes() read a turn's results only after they have seen that mark.
 */
#include "tools/pack/upright_items.h"

#include <algorithm>

#include "picture/jpeg_decoder.h"
#include "tools/pack/exif_orientation.h"
#include "tools/pack/file_bytes.h"
#include "tools/pack/jpeg_upright.h"
#include "tools/pack/picture_facts.h"

namespace glimmora::pack {

namespace {

// Each turn holds the picture and its copy in memory (tens of megabytes for a
// camera picture): a few at a time.
constexpr unsigned kMostWorkers = 4;

}  // namespace

UprightItems::UprightItems(const Manifest& manifest, const ScratchFolder& scratch)
    : scratch_(scratch) {
    const auto& items = manifest.content.items;
    for (size_t i = 0; i < items.size(); ++i) {
        const Payload& data = items[i].data;
        // keepOrientation may be shorter than the item list; an item past its end counts as not
        // kept.
        const bool kept = i < manifest.keepOrientation.size() && manifest.keepOrientation[i];
        if (kept || data.path.empty() || !isJpegExtension(items[i].record.Ext)) continue;
        // The orientation sits in the header: only a picture that needs turning
        // is read whole.
        std::vector<uint8_t> head;
        if (!readFileHead(data.path, kPictureHeadBytes, head) ||
            exifOrientation(head) == kUprightOrientation)
            continue;
        Turn turn;
        turn.item = i;
        // Copied, so that no worker refers to the manifest.
        turn.planned = data;
        turn.extension = items[i].record.Ext;
        turns_.push_back(std::move(turn));
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0, hence the floor of one above. With 2 turns on 8 cores
    // this gives min(2, min(8, 4)) = 2 workers, and none without turns.
    const size_t count = std::min<size_t>(turns_.size(), std::min(cores, kMostWorkers));
    for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

UprightItems::~UprightItems() {
    {
        // Workers that have not started a turn leave the rest undone.
        const std::lock_guard lock(mutex_);
        // A worker in the middle of a turn finishes it. The lock must be released before the join,
        // because that worker needs it to mark its turn done.
        next_ = turns_.size();
    }
    workers_.clear();  // joins
}

void UprightItems::work() {
    for (;;) {
        Turn* turn = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (next_ >= turns_.size()) return;
            turn = &turns_[next_++];
        }
        // Runs without the lock, so that turns proceed in parallel; until done is set, no other
        // thread reads this turn's results.
        makeUpright(*turn);
        {
            const std::lock_guard lock(mutex_);
            turn->done = true;
        }
        finished_.notify_all();
    }
}

// Leaves turn.upright empty unless a turned copy exists; payload() then falls back to the planned
// payload.
void UprightItems::makeUpright(Turn& turn) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(turn.planned.path, bytes)) return;
    UprightJpeg upright = turnUpright(bytes);
    bytes = {};
    const std::string item = "item " + std::to_string(turn.item) + " (" + turn.planned.path + "): ";
    const std::string orientation =
        "EXIF orientation " + std::to_string(upright.orientation) + ", ";
    const std::string size = std::to_string(upright.width) + "x" + std::to_string(upright.height);
    switch (upright.outcome) {
        case UprightOutcome::AsStored:
            return;
        case UprightOutcome::Failed:
            turn.note = item + orientation + "kept as stored: " + upright.error;
            return;
        case UprightOutcome::Turned:
            turn.note = item + orientation + std::string(orientationTurn(upright.orientation)) +
                        " to " + size;
            break;
        case UprightOutcome::Trimmed:
            turn.note = item + orientation + std::string(orientationTurn(upright.orientation)) +
                        " to " + size + ", trimmed: the partial blocks at the edge of the stored " +
                        std::to_string(upright.storedWidth) + "x" +
                        std::to_string(upright.storedHeight) + " picture cannot turn losslessly";
            break;
    }
    // Written out, the turned pictures of a large show do not all wait in memory.
    Payload copy = turn.planned;
    // The item number keeps names apart when items share a file name: item 3 with extension .jpg
    // becomes item3.jpg.
    const std::string file = scratch_.file("item" + std::to_string(turn.item) + turn.extension);
    if (scratch_.ok() && writeFileBytes(file, upright.bytes)) {
        copy.path = file;
    } else {
        // Without a scratch file the copy travels in memory, and the cleared path keeps it from
        // naming the unturned original.
        copy.path.clear();
        copy.bytes = std::move(upright.bytes);
    }
    turn.upright = std::move(copy);
}

Payload UprightItems::payload(size_t index, const Payload& planned) {
    // The search needs no lock, since item numbers are fixed before the workers start. With turns
    // for items 2 and 5, index 3 lands on 5, does not match and returns planned at once.
    const auto found = std::lower_bound(turns_.begin(), turns_.end(), index,
                                        [](const Turn& t, size_t item) { return t.item < item; });
    if (found == turns_.end() || found->item != index) return planned;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return found->done; });
    return found->upright ? *found->upright : planned;
}

std::vector<std::string> UprightItems::notes() {
    std::vector<std::string> notes;
    std::unique_lock lock(mutex_);
    for (const Turn& turn : turns_) {
        // Waiting releases the mutex, so workers can still claim and finish turns meanwhile.
        finished_.wait(lock, [&] { return turn.done; });
        if (!turn.note.empty()) notes.push_back(turn.note);
    }
    return notes;
}

}  // namespace glimmora::pack
