/*
 * Passes one decoded picture at a time from a worker thread to the caller. request stores a job in
 * wanted_, work decodes it into picture_ with the lock released and records it in done_, and take
 * swaps the picture out once done_ equals wanted_. While busy_ is set picture_ belongs to the
 * worker. An exception on the worker is kept in error_ and rethrown by take.
 */
#include "compose/decode_ahead.h"

#include <unistd.h>

#include <utility>

#include "package/extract.h"
#include "package/temp_folder.h"

namespace glimmora {

DecodeAhead::DecodeAhead(const Package& package, const PictureDecoderRegistry& decoders)
    : package_(package),
      decoders_(decoders),
      worker_([this](std::stop_token stop) { work(stop); }) {}

DecodeAhead::~DecodeAhead() {
    // The flag makes a running extraction throw at its next progress call; the stop request ends
    // the wait in work. The kept file is dropped only after the join, because a finishing job may
    // still set keptFile_.
    cancelled_ = true;
    worker_.request_stop();
    {
        // Taking the lock orders the stop request before the worker's next wait.
        std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
    worker_.join();
    dropKeptFile();
}

void DecodeAhead::dropKeptFile() {
    if (!keptFile_.empty()) unlink(keptFile_.c_str());
    keptFile_.clear();
}

void DecodeAhead::request(int index, const DecodeHint& hint, bool keepFile) {
    {
        std::lock_guard lock(mutex_);
        const Job job{index, hint, keepFile};
        if (wanted_ == job) return;
        wanted_ = job;
    }
    changed_.notify_all();
}

bool DecodeAhead::take(int index, const DecodeHint& hint, DecodedPicture& picture,
                       std::string* file) {
    std::unique_lock lock(mutex_);
    if (file) file->clear();
    // Whether the file is kept is the request's business, not the taker's.
    if (!wanted_ || *wanted_ != Job{index, hint, wanted_->keepFile}) return false;
    // For example, item 3 is still being decoded when item 4 is requested and taken at once:
    // waiting would cost both decodes.
    if (busy_ && running_ != wanted_) {
        wanted_.reset();
        return false;
    }
    changed_.wait(lock, [&] { return !busy_ && done_ == wanted_; });
    std::swap(picture, picture_);
    wanted_.reset();
    // picture_ now holds the caller's old buffer. If done_ stayed set, a new request for the same
    // job would count as finished and hand that buffer out.
    done_.reset();
    if (file)
        file->swap(keptFile_);
    else
        dropKeptFile();
    if (std::exception_ptr error = std::exchange(error_, nullptr)) std::rethrow_exception(error);
    return true;
}

void DecodeAhead::work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        // A job equal to done_ is not decoded again: its picture, or its error, is still there for
        // take.
        changed_.wait(lock, stop, [&] { return wanted_ && wanted_ != done_; });
        if (stop.stop_requested()) return;
        const Job job = *wanted_;
        busy_ = true;
        running_ = job;
        done_.reset();
        dropKeptFile();  // of a decode that was not taken
        lock.unlock();
        std::exception_ptr error;
        std::string file;
        try {
            file = decode(job);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        busy_ = false;
        running_.reset();
        done_ = job;
        error_ = error;
        keptFile_ = std::move(file);
        changed_.notify_all();
    }
}

std::string DecodeAhead::decode(const Job& job) {
    if (job.index < 0 || size_t(job.index) >= package_.items.size())
        throw DecodeError("no such item");
    const ItemRecord& item = package_.items[size_t(job.index)];
    // A file name of its own: the show may extract another item meanwhile.
    const std::string path = tempFilePath(kNextItemFilePrefix, item.Ext);
    struct Remove {
        const std::string& path;
        bool keep = false;
        ~Remove() {
            if (!keep) unlink(path.c_str());
        }
    } remove{path};
    // A large item takes a while to extract: the end of the run does not wait for it.
    const auto giveUpWhenCancelled = [this](int64_t) {
        if (cancelled_.load(std::memory_order_relaxed)) throw DecodeCancelled();
    };
    if (!Extract(itemRequest(package_, item, path), giveUpWhenCancelled))
        throw DecodeError("extraction failed");
    decoders_.decodeFile(path, job.hint, picture_);
    // Set only after decoding succeeded, so a failed job leaves no file behind.
    remove.keep = job.keepFile;
    return job.keepFile ? path : std::string();
}

}  // namespace glimmora
