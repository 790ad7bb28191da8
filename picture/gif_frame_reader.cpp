/*
 * Composes an animated GIF frame by frame on one canvas. The constructor first walks the whole
 * file, gathering size, frame count and flags without decompressing pixels, and closes giflib
 * again. Each next() then either starts the file afresh or disposes of the frame on show, reads
 * records up to the next image and decodes its rows onto the canvas. The giflib handle, the source
 * position, the canvas and current_ advance together, so after an exception the reader begins
 * again at frame 0.
 */
#include "picture/gif_frame_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "core/blit.h"
#include "picture/picture_decoder.h"

namespace glimmora {

namespace {

// An application extension's first block (its length byte, then the bytes)
// naming the loop block of the common animators.
bool isLoopApplication(const GifByteType* block) {
    // The length byte is tested first, so the comparison stays inside the block.
    return block && block[0] >= 11 &&
           (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
            std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
}

}  // namespace

GifFrameReader::GifFrameReader(std::unique_ptr<GifByteSource> source, Pixel transparentFill,
                               const std::atomic<bool>* cancelled)
    : source_(std::move(source)), cancelled_(cancelled), fill_(transparentFill & 0x00FFFFFFu) {
    try {
        scan();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the giflib handle has to be
        // released here.
        close();
        throw;
    }
}

GifFrameReader::~GifFrameReader() {
    close();
}

void GifFrameReader::open() {
    int error = 0;
    gif_ = DGifOpen(source_.get(), readGifFromSource, &error);
    if (!gif_) throw DecodeError("GIF: damaged file");
}

void GifFrameReader::close() {
    if (gif_) DGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
}

void GifFrameReader::checkCancelled() const {
    if (cancelled_ && cancelled_->load(std::memory_order_relaxed)) throw DecodeCancelled();
}

void GifFrameReader::fail() const {
    const char* text = gif_ ? GifErrorString(gif_->Error) : nullptr;
    throw DecodeError(std::string("GIF: ") + (text ? text : "damaged animation"));
}

// Reads the extension to its last block, even when nothing in it is wanted, because the next
// record type can only be read after that. In a loop application, a block after the name whose
// first byte is 1 sets the flag; the repeat count is not kept.
void GifFrameReader::skipExtension(int code, GifByteType* block, bool* loopBlock) {
    const bool application = code == APPLICATION_EXT_FUNC_CODE && isLoopApplication(block);
    bool first = true;
    while (block) {
        if (!first && application && loopBlock && block[0] >= 1 && block[1] == 1) *loopBlock = true;
        first = false;
        if (DGifGetExtensionNext(gif_, &block) != GIF_OK) fail();
    }
}

bool GifFrameReader::nextImage(Frame& frame) {
    bool control = false;
    frame = Frame{};
    for (;;) {
        checkCancelled();
        GifRecordType record;
        if (DGifGetRecordType(gif_, &record) != GIF_OK) fail();
        if (record == TERMINATE_RECORD_TYPE) return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif_, &code, &block) != GIF_OK) fail();
            // The first graphics control block before an image is that image's.
            GraphicsControlBlock gcb{};
            if (code == GRAPHICS_EXT_FUNC_CODE && block && !control && block[0] >= 4 &&
                DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                control = true;
                frame.disposal = gcb.DisposalMode;
                frame.transparentIndex = gcb.TransparentColor;
                // GIF delays are in hundredths of a second: 7 becomes 70 ms.
                frame.delayMs = gcb.DelayTime * 10;
            }
            bool loopBlock = false;
            skipExtension(code, block, &loopBlock);
            loops_ = loops_ || loopBlock;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif_) != GIF_OK) fail();
        // giflib keeps a record of every image described; nothing of it is
        // needed after this one, so the records do not pile up over a long file.
        GifFreeSavedImages(gif_);
        // giflib stores the next image at this index, so it must return to zero together with the
        // freed array, or the next descriptor would be written past a new one-entry array.
        gif_->ImageCount = 0;
        const GifImageDesc& d = gif_->Image;
        frame.left = d.Left;
        frame.top = d.Top;
        frame.width = d.Width;
        frame.height = d.Height;
        if (frame.transparentIndex < 0 || frame.transparentIndex > 255) frame.transparentIndex = -1;
        return true;
    }
}

void GifFrameReader::scan() {
    open();
    width_ = gif_->SWidth;
    height_ = gif_->SHeight;
    const bool screenGiven = width_ > 0 && height_ > 0;
    if (!screenGiven) width_ = height_ = 0;
    Frame frame;
    while (nextImage(frame)) {
        if (frame.width <= 0 || frame.height <= 0) throw DecodeError("GIF: empty frame");
        // Every LZW code takes at least 3 bits and stands for at most 4096
        // pixels: a frame larger than that bound is not in the bytes left.
        const int64_t bytesLeft = source_->size() - source_->position();
        // With 300 bytes left the bound is 300 * 8 / 3 = 800 codes, or 3,276,800 pixels, so a 2000
        // x 2000 frame is refused.
        if (int64_t(frame.width) * frame.height > bytesLeft * 8 / 3 * 4096)
            throw DecodeError("GIF: frame larger than its data");
        // Without a usable screen size the canvas grows to hold every frame: right edges at 60 and
        // 40 give a width of 60.
        if (!screenGiven) {
            width_ = std::max(width_, frame.left + frame.width);
            height_ = std::max(height_, frame.top + frame.height);
        }
        transparent_ = transparent_ || frame.transparentIndex >= 0;
        ++frameCount_;
        int codeSize = 0;
        GifByteType* block = nullptr;
        // The compressed blocks are passed over undecoded, which still finds a file that is cut
        // short.
        if (DGifGetCode(gif_, &codeSize, &block) != GIF_OK) fail();
        while (block) {
            checkCancelled();
            if (DGifGetCodeNext(gif_, &block) != GIF_OK) fail();
        }
    }
    if (frameCount_ < 1) throw DecodeError("GIF: no picture in the file");
    if (width_ <= 0 || height_ <= 0 || int64_t(width_) * height_ > kMaxGifAnimationPixels)
        throw DecodeError("GIF: unsupported animation size");
    // The background: transparent in a GIF with transparency (as the first
    // frame's screen is drawn), else the logical screen's background colour.
    if (transparent_) {
        background_ = fill_;
    } else if (gif_->SColorMap && gif_->SBackGroundColor < gif_->SColorMap->ColorCount) {
        const GifColorType& c = gif_->SColorMap->Colors[gif_->SBackGroundColor];
        background_ = argb(255, c.Red, c.Green, c.Blue);
    } else {
        background_ = kOpaqueBlack;
    }
    // The colour map read above belongs to the handle, so closing comes last.
    close();
}

void GifFrameReader::restart() {
    close();
    // Opening reads the GIF header at once, so the source must be back at its first byte before
    // open().
    source_->rewind();
    open();
    canvas_.setSize(width_, height_);
    canvas_.fill(background_);
    current_ = -1;
}

int GifFrameReader::next() {
    try {
        // The old frame is disposed of only now, so canvas() shows it until the next call. With 3
        // frames, current_ 2 leads to a restart, which refills the canvas and needs no disposal.
        if (current_ < 0 || current_ + 1 >= frameCount_)
            restart();
        else
            dispose();
        Frame frame;
        if (!nextImage(frame)) throw DecodeError("GIF: the file ended early");
        frame_ = frame;
        drawImage();
        ++current_;
        return current_;
    } catch (...) {
        // The canvas may be half drawn and giflib stopped mid-file; -1 forces a restart on the
        // next call.
        current_ = -1;
        throw;
    }
}

void GifFrameReader::drawImage() {
    const Frame& f = frame_;
    const ColorMapObject* map = gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
    // Indices beyond a short colour table come out opaque black, and 256 entries cover every value
    // a row byte can hold.
    std::fill(std::begin(palette_), std::end(palette_), kOpaqueBlack);
    for (int c = 0; map && c < map->ColorCount && c < 256; ++c)
        palette_[c] = argb(255, map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue);
    if (f.transparentIndex >= 0) palette_[f.transparentIndex] = fill_;
    // The copy must be taken before the first row is drawn, since dispose() puts it back later.
    if (f.disposal == DISPOSE_PREVIOUS) {
        saved_.setSize(width_, height_);
        copyRect(saved_, saved_.bounds(), canvas_, canvas_.bounds());
    }
    row_.resize(size_t(f.width));
    // A frame at left 90, 20 wide, on a screen of 100 gives x0 = 90 and x1 = 100, so only its
    // first 10 columns are drawn.
    const int x0 = std::clamp(f.left, 0, width_), x1 = std::clamp(f.left + f.width, 0, width_);
    auto drawRow = [&](int y) {
        checkCancelled();
        // Rows off the screen are decoded too, because giflib delivers lines strictly in file
        // order.
        if (DGifGetLine(gif_, row_.data(), f.width) != GIF_OK) fail();
        y += f.top;
        if (y < 0 || y >= height_) return;
        Pixel* out = canvas_.row(y);
        for (int x = x0; x < x1; ++x) {
            const int index = row_[size_t(x - f.left)];
            if (index != f.transparentIndex) out[x] = palette_[index];
        }
    };
    // Interlaced rows arrive in four passes; for height 10 they are 0 8, then 4, then 2 6, then 1
    // 3 5 7 9.
    if (gif_->Image.Interlace) {
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < f.height; y += kStep[pass]) drawRow(y);
    } else {
        for (int y = 0; y < f.height; ++y) drawRow(y);
    }
}

void GifFrameReader::dispose() {
    const Frame& f = frame_;
    if (f.disposal == DISPOSE_BACKGROUND) {
        // The clamping matches drawImage(), so a frame wholly outside the screen clears nothing.
        const int x0 = std::clamp(f.left, 0, width_), x1 = std::clamp(f.left + f.width, 0, width_);
        for (int y = std::max(f.top, 0); y < std::min(f.top + f.height, height_); ++y)
            std::fill(canvas_.row(y) + x0, canvas_.row(y) + x1, background_);
    } else if (f.disposal == DISPOSE_PREVIOUS && saved_.width() == width_) {
        copyRect(canvas_, canvas_.bounds(), saved_, saved_.bounds());
    }
}

}  // namespace glimmora
