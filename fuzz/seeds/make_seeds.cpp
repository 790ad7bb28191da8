// Writes the seed corpora of the fuzz targets into fuzz/corpus/<name>/: a few
// valid inputs of each parser, made here with the tests' own fixture builders,
// and a few edge cases (cut short, out of range, damaged). Run from the
// repository's root; fuzz/run-all.sh adds what the fuzzers find on top.
//
//   g++ -std=c++20 -I. fuzz/seeds/make_seeds.cpp -o /tmp/make_seeds $(pkg-config
//       --cflags --libs libturbojpeg zlib gtest)    # one command line
//   /tmp/make_seeds

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/jpeg_fixtures.h"
#include "tests/tools/photo_metadata_fixtures.h"

using namespace glimmora::test;

namespace {

// Paths are relative, so the folder lands under the directory the program is started in.
// Truncation lets a second run replace a seed of the same name, while files of other names in the
// corpus folder stay.
void writeSeed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::filesystem::path folder = std::filesystem::path("fuzz/corpus") / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A plain literal passed here becomes a std::string that ends at its first NUL. Seeds with a NUL
// inside are therefore built with an explicit length or piece by piece.
void writeSeed(const std::string& target, const std::string& name, const std::string& text) {
    writeSeed(target, name, textBytes(text));
}

// Takes its own copy, so the caller's bytes stay whole. The minimum keeps resize from padding with
// zeros: a size past the end returns the input unchanged.
Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// Low byte first, whatever the host's byte order; bits above the low 16 are dropped, which le32
// relies on for its two halves. le32 of 40 gives 28 00 00 00 in hex.
void le16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void le32(Bytes& out, uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// A coded 24x16 picture as stored with this orientation, Exif segment in front.
Bytes orientedJpeg(int orientation, bool bigEndian, int subsampling, int width = 24,
                   int height = 16) {
    // The picture is coded first and the Exif segment added to the finished bytes, so the tag can
    // hold a value, such as 9, that no real turn has.
    const Bytes plain = encodeJpeg(storedCodedPicture(orientation, width, height), subsampling, 50);
    return withSegments(plain, {exifSegment(orientation, bigEndian)});
}

void jpegSeeds() {
    // Both targets read the same kind of file, so every JPEG seed goes into both corpora.
    for (const std::string target : {"exif_orientation", "jpeg_upright"}) {
        // Even orientations get big-endian Exif data and odd ones little-endian, so the eight
        // files cover both byte orders.
        for (int orientation = 1; orientation <= 8; ++orientation)
            writeSeed(target, "orientation_" + std::to_string(orientation) + "_420",
                      orientedJpeg(orientation, orientation % 2 == 0, TJSAMP_420));
        writeSeed(target, "orientation_6_444_big_endian", orientedJpeg(6, true, TJSAMP_444));
        // Sizes that are no multiple of the MCU: the trimmed transform.
        writeSeed(target, "orientation_8_420_partial_blocks",
                  orientedJpeg(8, false, TJSAMP_420, 21, 13));
        writeSeed(target, "orientation_3_gray", orientedJpeg(3, false, TJSAMP_GRAY));
        writeSeed(target, "no_exif", encodeJpeg(storedCodedPicture(1, 16, 8), TJSAMP_444, 50));
        // The orientation target wants a result within 1..8 even when the tag found holds
        // something else; a 9 leads to that case.
        writeSeed(target, "orientation_9_out_of_range", orientedJpeg(9, false, TJSAMP_420));
        // The cut lengths are fixed byte counts, so where they fall depends on the fixture's
        // layout. Check them again when the picture's size or coding changes.
        writeSeed(target, "cut_in_exif", cut(orientedJpeg(6, false, TJSAMP_420), 30));
        writeSeed(target, "cut_in_scan", cut(orientedJpeg(6, true, TJSAMP_420), 400));
    }
}

void pictureFactsSeeds() {
    const Bytes plain = encodeJpeg(storedCodedPicture(1, 16, 8), TJSAMP_420, 50);
    const CameraExif camera{false, "Harbour at dusk", 6, "2024:07:14 19:32:05"};
    // The title has spaces at both ends and a Latin-1 e9 byte, but the target accepts only trimmed
    // UTF-8. Passed through raw, e9 would announce a three-byte sequence, the space after it is no
    // continuation byte, and isUtf8 would return false.
    const CameraExif cameraBig{true, "  Caf\xe9 terrace  ", 1, "2023:01:02 03:04:05"};
    // The zeros still fit the target's digit pattern, so it accepts this time as well as no time
    // at all.
    const CameraExif placeholders{false, "OLYMPUS DIGITAL CAMERA", std::nullopt,
                                  "0000:00:00 00:00:00"};
    writeSeed("picture_facts", "jpeg_exif_little_endian",
              withSegments(plain, {cameraExifSegment(camera)}));
    writeSeed("picture_facts", "jpeg_exif_big_endian_latin1",
              withSegments(plain, {cameraExifSegment(cameraBig)}));
    writeSeed("picture_facts", "jpeg_exif_placeholders",
              withSegments(plain, {cameraExifSegment(placeholders)}));
    // Two titles in one file, the second with named and numeric entities. U+263A becomes three
    // bytes in UTF-8 (e2 98 ba), so decoding it lengthens the text beyond one byte per character.
    writeSeed("picture_facts", "jpeg_exif_and_xmp",
              withSegments(plain, {cameraExifSegment(camera),
                                   xmpSegment("Sea &amp; sky &#x263A; &lt;b&gt;")}));
    // The length 29 counts the 28 characters of the identifier and the NUL that ends it; without
    // it the string would lose that NUL. Here the title is an attribute in single quotes.
    writeSeed(
        "picture_facts", "jpeg_xmp_attribute_title",
        withSegments(plain,
                     {segment(0xE1, textBytes(std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                              "<x:xmpmeta><rdf:Description dc:title='Hills'/>"
                                              "</x:xmpmeta>"))}));
    writeSeed("picture_facts", "jpeg_exif_cut",
              cut(withSegments(plain, {cameraExifSegment(camera)}), 60));
    const Bytes png = tinyPng();
    writeSeed("picture_facts", "png_exif_chunk",
              pngWithChunks(png, {pngChunk("eXIf", cameraTiff(camera))}));
    writeSeed("picture_facts", "png_itxt_xmp",
              pngWithChunks(png, {itxtChunk("XML:com.adobe.xmp", xmpPacket("Orchid"))}));
    // Length 10 is the keyword's five letters, the NUL that separates it and the four letters of
    // the text. A second title follows in an iTXt chunk, this one with a two-byte UTF-8 character.
    writeSeed("picture_facts", "png_text_title",
              pngWithChunks(png, {pngChunk("tEXt", textBytes(std::string("Title\0Moon", 10))),
                                  itxtChunk("Title", "Mond \xc3\xbc")}));
    writeSeed("picture_facts", "tiff_little_endian", cameraTiff(camera));
    writeSeed("picture_facts", "tiff_big_endian", cameraTiff(cameraBig));
    writeSeed("picture_facts", "tiff_cut", cut(cameraTiff(camera), 20));
}

// An icon directory: header, entries, then the payloads.
struct IconImage {
    // Written to the entry as given and not compared with the payload, so a seed may contradict
    // its own image. In an ICO entry a size byte of 0 means 256.
    uint8_t width, height;
    uint16_t bitsPerPixel;
    Bytes payload;
};
// Only the header uses claimedCount; the entries and offsets follow the real images, so a seed can
// promise more entries than it holds.
Bytes icon(const std::vector<IconImage>& images, uint16_t claimedCount) {
    Bytes out;
    le16(out, 0);
    le16(out, 1);
    le16(out, claimedCount);
    // Payloads start after the 6-byte header and 16 bytes an entry. With three images the first
    // lies at 54; if it is the 1128-byte iconBitmap(16, 32), the second lies at 1182.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const IconImage& image : images) {
        out.push_back(image.width);
        out.push_back(image.height);
        out.push_back(0);  // colour count
        out.push_back(0);
        le16(out, 1);  // planes
        le16(out, image.bitsPerPixel);
        le32(out, uint32_t(image.payload.size()));
        le32(out, offset);
        offset += uint32_t(image.payload.size());
    }
    // Must go through the images in the same order as the entries, or the offsets written above
    // point at the wrong payloads.
    for (const IconImage& image : images)
        out.insert(out.end(), image.payload.begin(), image.payload.end());
    return out;
}

// A headerless BMP of an icon: the info header (height doubled for the mask).
Bytes iconBitmap(int size, uint16_t bitsPerPixel) {
    Bytes out;
    le32(out, 40);
    le32(out, uint32_t(size));
    le32(out, uint32_t(2 * size));
    le16(out, 1);
    le16(out, bitsPerPixel);
    // Six zero fields bring the header to the 40 bytes it declares: 16 are written above and 24
    // here.
    for (int i = 0; i < 6; ++i) le32(out, 0);
    // Rows of the picture and of the one-bit mask are each padded to 32 bits. Size 8 at 4 bits
    // gives 4 bytes for both, so 8 rows take 64 bytes and the whole bitmap 104.
    const size_t row = (size_t(size) * bitsPerPixel + 31) / 32 * 4;
    const size_t mask = (size_t(size) + 31) / 32 * 4;
    out.resize(out.size() + (row + mask) * size_t(size), 0x40);
    return out;
}

void icoSeeds() {
    const Bytes png = tinyPng();
    writeSeed(
        "ico_directory", "png_and_bitmaps",
        icon({{16, 16, 32, iconBitmap(16, 32)}, {1, 1, 0, png}, {8, 8, 4, iconBitmap(8, 4)}}, 3));
    writeSeed("ico_directory", "size_256_as_zero", icon({{0, 0, 32, png}, {32, 32, 8, png}}, 2));
    // Both entries give depth 0 and the same size, so the images differ only in the depth of their
    // own headers, 1 and 24 bits.
    writeSeed("ico_directory", "depth_in_bitmap_only",
              icon({{8, 8, 0, iconBitmap(8, 1)}, {8, 8, 0, iconBitmap(8, 24)}}, 2));
    // Forty entries would need 646 bytes, but the file holds one entry and 142 bytes in all.
    writeSeed("ico_directory", "count_past_the_end", icon({{4, 4, 32, iconBitmap(4, 32)}}, 40));
    // The directory ends at byte 22 and stays whole. Its entry still claims 1128 bytes from there,
    // of which the cut leaves 18.
    writeSeed("ico_directory", "offset_past_the_end",
              cut(icon({{16, 16, 32, iconBitmap(16, 32)}}, 1), 40));
    writeSeed("ico_directory", "no_images", icon({}, 0));
}

void manifestSeeds() {
    // Names only files the manifest target puts beside the manifest. If it is accepted, the target
    // compares the counts after writing and reading back: two items and one mask, sound and
    // melody.
    writeSeed("manifest", "small_show",
              "SaverName = \"Fuzz\"\nSeconds = 4\nEffect = [1, 5, 9]\n"
              "TranslationTable = \"\"\"\n[Screen Saver]\nOK=Gut\n\"\"\"\n"
              "logo = \"e.bmp\"\nexit_banner = \"f.png\"\n"
              "[[item]]\nfile = \"a.jpg\"\nCaptionText = \"Dusk\"\nCaptionPosition = 5\n"
              "SoundIndex = 0\nkeep_orientation = true\n"
              "[[item]]\nfile = \"b.gif\"\nMaskIndex = 0\ncompress = false\n"
              "[[mask]]\nfile = \"f.png\"\n"
              "[[sound]]\nfile = \"c.wav\"\n"
              "[[melody]]\nfile = \"d.mid\"\n");
    writeSeed("manifest", "no_exit_allowed",
              "allow_no_exit = true\nExitMouseMove = false\nExitMouseButton = false\n"
              "ExitKeyboard = false\nExitESC = false\n[[item]]\nfile = \"a.jpg\"\n");
    // Differs from the seed above only in lacking allow_no_exit, so the pair isolates that switch.
    writeSeed("manifest", "no_exit_refused",
              "ExitMouseMove = false\nExitMouseButton = false\nExitKeyboard = false\n"
              "ExitESC = false\n[[item]]\nfile = \"a.jpg\"\n");
    writeSeed("manifest", "computed_field", "PictureCount = 3\n[[item]]\nfile = \"a.jpg\"\n");
    writeSeed("manifest", "out_of_range",
              "Seconds = 99999999999\n[[item]]\nfile = \"a.jpg\"\nCaptionColor = -1\n");
    writeSeed("manifest", "long_extension", "[[item]]\nfile = \"a.jpeg2000\"\n");
    writeSeed("manifest", "missing_file", "[[item]]\nfile = \"nothing.jpg\"\n");
    // U+263A has no Latin-1 form, while the accented letter in AboutText has one.
    writeSeed("manifest", "not_latin1",
              "SaverName = \"\xe2\x98\xba\"\nAboutText = \"caf\xc3\xa9\"\n"
              "[[item]]\nfile = \"a.jpg\"\n");
    writeSeed("manifest", "bad_toml", "[[item]\nfile = a.jpg\n");
    // Opened relative to the repository's root, like the corpus folder. When it cannot be opened,
    // the seed is written empty.
    std::ifstream demo("demo/demo.toml", std::ios::binary);
    writeSeed("manifest", "demo", Bytes{std::istreambuf_iterator<char>(demo), {}});
}

// The settings file as the store writes it, and as hands may change it.
const std::string kSettings =
    "# Glimmora saver settings, written by the player.\n"
    "[Software/Glimmora/Demo]\n"
    "Seconds=int:7\nStretch=int:1\nDisplayOrder=int:2\nDesktopStart=int:0\nLoop=int:1\n"
    "Mute=int:0\nShuffleMelody=int:1\nEffect=str:\\x01\\x05x\nEffectSpeed=int:4\n"
    "PlayOneRandom=int:0\nExitMouseMove=int:1\nExitMouseButton=int:1\nExitKeyboard=int:1\n"
    "ExitESC=int:1\nUseCustomPlaylist=int:1\nDisableTwoMonitors=int:0\n";
// Covers an empty entry, an entry of the wrong type and a missing item4 before item5. The playlist
// target aborts if an empty entry is returned.
const std::string kPlaylist =
    "[Software/Glimmora/Demo/PlayList]\n"
    "item0=str:/music/one.mp3\nitem1=str:\nitem2=str:/music/caf\\xC3\\xA9.wav\n"
    "item3=int:5\nitem5=str:/after/the/gap.mid\n";

void settingsSeeds() {
    for (const std::string target : {"settings_file", "custom_playlist"}) {
        writeSeed(target, "settings_and_playlist", kSettings + kPlaylist);
        // The other saver's sections stand before and between Demo's, with a key of the same name,
        // so a lookup has to respect section bounds.
        writeSeed(target, "other_saver_beside",
                  "[Software/Glimmora/Other]\nSeconds=int:3\n" + kSettings +
                      "[Software/Glimmora/Other/PlayList]\nitem0=str:x\n" + kPlaylist);
    }
    // The numbers are the largest unsigned 32-bit value, the smallest signed one and one past the
    // unsigned range. The string holds escapes without valid hex digits and ends in a lone
    // backslash.
    writeSeed("settings_file", "crlf_and_bounds",
              "[Software/Glimmora/Demo]\r\nSeconds=int:4294967295\r\nStretch=int:-2147483648\r\n"
              "Loop=int:4294967296\r\nEffect=str:\\x\\xZZ\\\r\n");
    writeSeed("settings_file", "wrong_type",
              "[Software/Glimmora/Demo]\nSeconds=str:five\nMute=str:\n");
    // Has a key before any section, a repeated key, a reopened section, an empty key, a value with
    // its own equals sign and an unclosed bracket at the end.
    writeSeed("settings_file", "duplicates_and_junk",
              "Seconds=int:1\n[Software/Glimmora/Demo]\nSeconds=int:2\nSeconds=int:9\n"
              "no equals here\n=int:3\n[Software/Glimmora/Demo]\nEffect=str:a=b\n[");
    writeSeed("custom_playlist", "only_empty_entries",
              "[Software/Glimmora/Demo/PlayList]\nitem0=str:\nitem1=str:\n");
    // The escapes are spelled out for the store to decode: 30 is the digit 0, 5C a backslash and
    // 0A a line feed, which must survive saving and loading if it ends up in an entry.
    writeSeed("custom_playlist", "escaped_names",
              "[Software/Glimmora/Demo/PlayList]\nitem\\x30=str:\\x5Cserver\\x0Ashare\n"
              "item1=str:C:\\x5Cmusic\n");
}

void captionSeeds() {
    // OK appears twice, and the target expects the first value, Gut.
    writeSeed("caption_table", "panel_captions",
              "[Screen Saver]\r\nOK=Gut\r\nCancel=Abbrechen\r\nExit when#13the mouse moves="
              "Beenden, wenn#13die Maus sich bewegt\r\nOK=Second\r\n");
    // The letters b and e are written as hex escapes because a C++ hex escape takes in every hex
    // digit that follows it; plain letters would run into \xdc.
    writeSeed("caption_table", "sections",
              "[Other]\nOK=Nein\n\nScreen Saver\nAbout=\xdc\x62\x65r\n\n[Screen Saver]\nA=B=C\n");
    writeSeed("caption_table", "line_ends", "Screen Saver\r\rA=1\n\r\nB=2\rC=3");
    writeSeed("caption_table", "empty_keys", "Screen Saver\n=\n=x\n#13=#13#13\n");
}

void commandLineSeeds() {
    // The first byte is the flag the target tests for oddness, and the first piece follows it with
    // no separator. The preview line becomes 00, demo, 00, /p, 00, 12345.
    auto line = [](bool window, std::vector<std::string> pieces) {
        std::string out(1, window ? '\1' : '\0');
        for (size_t i = 0; i < pieces.size(); ++i)
            out += (i ? std::string(1, '\0') : "") + pieces[i];
        return out;
    };
    writeSeed("run_mode", "full_screen", line(false, {"/usr/lib/glimmora/demo", "/s"}));
    writeSeed("run_mode", "preview", line(false, {"demo", "/p", "12345"}));
    writeSeed("run_mode", "password_glued", line(false, {"demo", "/a:0x1f"}));
    writeSeed("run_mode", "presentation_exe", line(false, {"/media/HOLIDAY.EXE"}));
    writeSeed("run_mode", "overrides",
              line(false, {"glimmora", "--package", "Holiday.glimmora", "--seconds", "12",
                           "--order", "2", "--speed", "10", "--mute", "/s"}));
    writeSeed("run_mode", "out_of_range", line(false, {"glimmora", "--seconds", "0", "/s"}));
    // With the flag set the target takes the last piece as the window variable, so --root is the
    // only argument left here. The next seed ends in an empty piece, which leaves 99 as an
    // argument and the variable empty.
    writeSeed("run_mode", "root_window", line(true, {"glimmora", "--root", "0x2a00003"}));
    writeSeed("run_mode", "window_id", line(true, {"glimmora", "--window-id", "99", ""}));
    writeSeed("run_mode", "help_version", line(false, {"g", "--help", "--version", "--bogus"}));
    writeSeed("run_mode", "missing_value", line(false, {"g", "--package"}));
}

void brokerSeeds() {
    // One byte of kind, then the argument up to the end of the datagram, with neither length nor
    // terminator.
    auto request = [](uint8_t kind, const std::string& argument) {
        Bytes out{kind};
        out.insert(out.end(), argument.begin(), argument.end());
        return out;
    };
    writeSeed("broker_request", "wallpaper_centred", request(1, "1"));
    writeSeed("broker_request", "wallpaper_stretched", request(1, "2"));
    writeSeed("broker_request", "wallpaper_unknown_style", request(1, "3"));
    // The target's broker knows this link without a scheme; the next seed asks for the same link
    // with one.
    writeSeed("broker_request", "own_link", request(2, "www.glimmora.test/exit"));
    writeSeed("broker_request", "own_link_completed", request(2, "http://www.glimmora.test/exit"));
    writeSeed("broker_request", "foreign_link", request(2, "file:///etc/passwd"));
    // The target's only document lies in its scratch folder, so launching this path would make it
    // abort.
    writeSeed("broker_request", "document", request(3, "/usr/share/doc/glimmora/manual.html"));
    writeSeed("broker_request", "start_again", request(4, ""));
    writeSeed("broker_request", "start_again_argument", request(4, "--evil"));
    writeSeed("broker_request", "nul_in_argument", request(2, std::string("a\0b", 3)));
    writeSeed("broker_request", "unknown_kind", request(9, "1"));
}

void idleSeeds() {
    writeSeed(
        "idle_settings", "enabled",
        "# glimmora-idle --enable\nSaver=/usr/lib/glimmora/glimmora-demo\nAfterSeconds=300\n");
    writeSeed("idle_settings", "crlf_spaces",
              "  Saver=/home/a b/My Saver  \r\nAfterSeconds=60\r\n");
    // One delay is negative and the other too large for 64 bits; settings returned with a delay
    // outside the accepted range would abort the target.
    writeSeed("idle_settings", "bad_delay",
              "Saver=/x\nAfterSeconds=-5\nAfterSeconds=9999999999999999999999\n");
    writeSeed("idle_settings", "no_saver", "AfterSeconds=300\nSaver=\n#Saver=/commented\n");
}

}  // namespace

// The steps write to different corpus folders and share no changing state, so their order is free.
// A new target needs its own function called here and a folder named after it.
int main() {
    jpegSeeds();
    pictureFactsSeeds();
    icoSeeds();
    manifestSeeds();
    settingsSeeds();
    captionSeeds();
    commandLineSeeds();
    brokerSeeds();
    idleSeeds();
    return 0;
}
