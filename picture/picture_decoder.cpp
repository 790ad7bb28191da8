#include "picture/picture_decoder.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "picture/bmp_decoder.h"
#include "picture/gif_decoder.h"
#include "picture/jpeg_decoder.h"
#include "picture/sandbox_probe.h"

namespace glimmora {

namespace {

std::string extensionKey(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string key(extension);
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string_view extensionOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

}  // namespace

void PictureDecoderRegistry::add(std::string_view extension,
                                 std::shared_ptr<const PictureDecoder> decoder) {
    decoders_[extensionKey(extension)] = std::move(decoder);
}

const PictureDecoder* PictureDecoderRegistry::find(std::string_view extension) const {
    const auto it = decoders_.find(extensionKey(extension));
    return it == decoders_.end() ? nullptr : it->second.get();
}

namespace {

// Runs one decode with the registry's rules: every failure a DecodeError, and
// an empty result a failure. decode returns false when it decoded nothing.
template <typename Decode>
bool decodeChecked(DecodedPicture& out, Decode decode) {
    // A reused result must not keep what the last decoder knew about its picture.
    out.opaque = false;
    bool decoded = false;
    try {
        decoded = decode();
    } catch (const DecodeError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw DecodeError("out of memory");
    } catch (const std::exception& error) {
        throw DecodeError(error.what());
    }
    if (decoded && (out.bitmap.isEmpty() || out.naturalWidth <= 0 || out.naturalHeight <= 0))
        throw DecodeError("empty picture");
    return decoded;
}

}  // namespace

void PictureDecoderRegistry::decode(std::string_view extension, std::span<const uint8_t> data,
                                    const DecodeHint& hint, DecodedPicture& out) const {
    const PictureDecoder* decoder = find(extension);
    if (!decoder) throw DecodeError("no decoder for \"" + std::string(extension) + "\"");
    decodeChecked(out, [&] {
        decoder->decode(data, hint, out);
        return true;
    });
}

void PictureDecoderRegistry::decodeFile(const std::string& path, const DecodeHint& hint,
                                        DecodedPicture& out) const {
#ifdef GLIMMORA_SANDBOX_PROBE
    if (probeSandboxIfMarked(path)) throw DecodeError("a sandbox probe, not a picture");
#endif
    const std::string_view extension = extensionOf(path);
    const PictureDecoder* decoder = find(extension);
    if (!decoder) throw DecodeError("no decoder for \"" + path + "\"");
    if (decodeChecked(out, [&] { return decoder->decodeFile(path, hint, out); })) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DecodeError("cannot open \"" + path + "\"");
    // One buffer per thread: item files of several megabytes are read again and
    // again, so their buffer is kept.
    thread_local std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) throw DecodeError("cannot read \"" + path + "\"");
    bytes.resize(size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw DecodeError("cannot read \"" + path + "\"");
    decode(extension, bytes, hint, out);
}

void registerEngineDecoders(PictureDecoderRegistry& registry) {
    const auto jpeg = std::make_shared<JpegDecoder>();
    for (const std::string_view extension : kJpegExtensions) registry.add(extension, jpeg);
    registry.add("gif", std::make_shared<GifDecoder>());
    // ".dib" files carry the same file header as ".bmp" ones; ".rle" files hold
    // run-length compressed BMPs.
    const auto bmp = std::make_shared<BmpDecoder>();
    for (const char* extension : {"bmp", "dib", "rle"}) registry.add(extension, bmp);
}

DecodeHint decodeHintForMode(int mode, int screenWidth, int screenHeight) {
    switch (mode) {
        case 1:
            return {screenWidth, screenHeight, false};
        case 2:
        case 3:
            return {};
        default:
            // Mode 0 scales to fit; modes 4 and 5 and the values outside 0..5 fit a
            // picture larger than the screen and draw a smaller one at its own size.
            return {screenWidth, screenHeight, true};
    }
}

}  // namespace glimmora
