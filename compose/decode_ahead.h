#pragma once
// Decoding the next item while the current one is on screen. At a tick the show
// still does everything it does at a tick (backdrop, mask, placing, logo,
// caption, effect choice); only the slow part, extracting and decoding the
// item's file, has already happened on this object's worker thread.
//
// One picture ahead: the show names the item that will come next (request), and
// at the tick asks for it (take). take waits for a decode still running rather
// than decoding the file a second time, and hands over a picture only when it
// is the one asked for; otherwise the caller decodes as it always has. The
// worker decodes into one buffer of its own, which take swaps with the caller's
// previous picture, so two picture buffers are in use however long the show.
// An item whose file is read again after its first picture (an animated GIF)
// is requested with keepFile: take then hands over the extracted file as well,
// which the caller deletes.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

class DecodeAhead {
  public:
    // package and decoders must outlive this object; both are only read.
    DecodeAhead(const Package& package, const PictureDecoderRegistry& decoders);
    // Gives up an extraction in progress (at its next megabyte) and waits for
    // a decode in progress (a decoder cannot be interrupted).
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The item that comes next, to be decoded with hint. Replaces an earlier
    // request that has not been taken; asking again for the same one does nothing.
    // keepFile: the extracted file is kept for take (else deleted once decoded).
    void request(int index, const DecodeHint& hint, bool keepFile = false);

    // If item index with hint is the one requested: waits until it is decoded,
    // swaps it into picture (picture's old buffer becomes the worker's) and
    // returns true, or throws the DecodeError its extraction or decoding raised.
    // False when it was not requested, or when the worker is still busy with an
    // earlier request and has not begun this one (the show went back): the
    // caller's own decode is then sooner, and the request is dropped. picture is
    // untouched when the result is false. file: set to the extracted file of a
    // request with keepFile (the caller's to delete), else emptied.
    bool take(int index, const DecodeHint& hint, DecodedPicture& picture,
              std::string* file = nullptr);

  private:
    struct Job {
        int index = -1;
        DecodeHint hint;
        bool keepFile = false;
        bool operator==(const Job& other) const {
            return index == other.index && hint.width == other.hint.width &&
                   hint.height == other.hint.height && hint.fitted == other.hint.fitted &&
                   keepFile == other.keepFile;
        }
    };

    void work(std::stop_token stop);
    // On the worker, into picture_; throws DecodeError. Returns the extracted
    // file when the job keeps it.
    std::string decode(const Job& job);
    void dropKeptFile();  // with the lock held

    const Package& package_;
    const PictureDecoderRegistry& decoders_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<Job> wanted_;   // the item asked for
    std::optional<Job> done_;     // the item picture_ holds (error_ set when it failed)
    std::optional<Job> running_;  // the item the worker decodes now
    bool busy_ = false;           // the worker is writing picture_
    DecodedPicture picture_;
    std::exception_ptr error_;
    std::string keptFile_;                 // the extracted file of done_, kept for take
    std::atomic<bool> cancelled_ = false;  // the object is going: no more extracting
    std::jthread worker_;                  // last: started once everything above exists
};

}  // namespace glimmora
