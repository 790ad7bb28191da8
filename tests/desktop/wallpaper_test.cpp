// F2's wallpaper: the item written as a BMP at its natural size (or copied
// when it is one), the temporary file gone, the desktop told with the style
// of the Stretch setting; and the desktop side: which implementation a
// session gets, the commands each one runs, GSettings for real with a
// private keyfile backend.

#include "desktop/wallpaper.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "desktop/command_runner.h"
#include "desktop/command_wallpapers.h"
#include "package/reader.h"
#include "package/temp_folder.h"
#include "picture/bmp_file_writer.h"
#include "tests/package/package_fixture.h"
#include "tests/picture/encoded_pictures.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

// Stands in for the desktop, so no test of the fixture changes the real wallpaper. A call is
// recorded before the answer is given, so refused calls are in the list too.
struct RecordingDesktop final : DesktopWallpaper {
    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override {
        calls.push_back({file, style});
        // The message is written only on refusal and only when the caller passed somewhere to put
        // it.
        if (refuse && error) *error = "refused";
        return !refuse;
    }
    std::vector<std::pair<std::string, WallpaperStyle>> calls;
    bool refuse = false;
};

// A picture whose pixel values encode their own position.
Bitmap32 positionPicture(int width, int height) {
    // Pixel (2, 1), for example, is argb(255, 14, 5, 60), so a shifted column, a flipped row or
    // swapped channels show up in a comparison. The mask wraps values above 255, and the constant
    // blue keeps even pixel (0, 0) from being black.
    Bitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.row(y)[x] = argb(255, x * 7 & 0xFF, y * 5 & 0xFF, 60);
    return picture;
}

// Each test gets its own folder, package and recording desktop. A test first calls writePackage,
// then setWallpaper with the index of an item, and inspects the file, the desktop's calls and the
// notice count.
class Wallpaper : public ::testing::Test {
  protected:
    void SetUp() override {
        // The XDG base directory rules want a runtime folder that only its owner can enter, hence
        // mode 0700.
        chmod(dir_.path().c_str(), 0700);
        // The last argument overwrites an existing value, so the session's own runtime folder is
        // not used and each test moves on to its own.
        setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
        registerEngineDecoders(decoders_);
    }

    // A package of the given items (extension, bytes, compressed).
    void writePackage(
        const std::vector<std::tuple<std::string, std::vector<uint8_t>, bool>>& items) {
        // The items go through a real package file and back, so the tests see them as the reader
        // delivers them, compressed or not. A failing ASSERT leaves only this helper; the calling
        // test goes on.
        PackageContent content;
        for (const auto& [ext, bytes, compress] : items) {
            PackagedPiece<ItemRecord> piece;
            piece.record.Ext = ext;
            piece.data = payload(bytes, compress);
            content.items.push_back(piece);
        }
        ASSERT_TRUE(writePackageFile(dir_.file("saver"), content).ok);
        ASSERT_TRUE(readPackage(dir_.file("saver"), ReadMode::Full, package_).ok);
    }

    // Passes the raw Stretch number, not a style, so the mapping between them is under test as
    // well. The callback only counts, which lets tests check that a notice comes with a set
    // wallpaper and not when there is no picture.
    WallpaperResult setWallpaper(int32_t index, int32_t stretch) {
        return SetCurrentImageAsWallpaper({package_, decoders_, desktop_, index, stretch,
                                           wallpaperFile(), [this] { ++notices_; }});
    }

    // The tests do not create data/glimmora beforehand; setting the wallpaper has to work without
    // it.
    std::string wallpaperFile() const {
        return dir_.file("data/glimmora/Screen Saver Wallpaper.bmp");
    }
    bool temporaryFilesLeft() const {
        // Only names beginning with SSWIMG count, so other content of the folder does not disturb
        // the check. The iterator throws if the folder does not exist.
        for (const auto& entry : std::filesystem::directory_iterator(TempFolder()))
            if (entry.path().filename().string().starts_with("SSWIMG")) return true;
        return false;
    }

    // Declared first and therefore destroyed last: the folder outlives the other members.
    TempDir dir_;
    PictureDecoderRegistry decoders_;
    Package package_;
    RecordingDesktop desktop_;
    int notices_ = 0;
};

TEST_F(Wallpaper, JpegItemBecomesABmpOfItsNaturalSizeInTheStretchSettingsStyle) {
    // An odd width makes row padding matter: 123 pixels of 3 bytes are 369 bytes, which a BMP
    // fills up to 372.
    const std::vector<uint8_t> jpeg = encodeJpeg(123, 77);
    writePackage({{".JPG", jpeg, true}});
    // Only 1 stretches. The value 2 has to fall back to centred, just like 0.
    for (const auto& [stretch, style] :
         std::vector<std::pair<int32_t, WallpaperStyle>>{{0, WallpaperStyle::Centred},
                                                         {1, WallpaperStyle::Stretched},
                                                         {2, WallpaperStyle::Centred}}) {
        // Cleared in each round, so that the size check below means exactly one call per setting.
        desktop_.calls.clear();
        ASSERT_EQ(setWallpaper(0, stretch).outcome, WallpaperOutcome::Set);
        ASSERT_EQ(desktop_.calls.size(), 1u);
        EXPECT_EQ(desktop_.calls[0], std::make_pair(wallpaperFile(), style)) << stretch;
    }
    EXPECT_EQ(notices_, 3);
    // JPEG loses detail, so the written file is compared with a direct decoding of the same bytes,
    // not with the pixels that were encoded.
    DecodedPicture written, original;
    decoders_.decodeFile(wallpaperFile(), {}, written);
    decoders_.decode("jpg", jpeg, {}, original);
    // The sizes are asserted first because the loops below read up to column 122 and row 76, which
    // a smaller bitmap would not have.
    ASSERT_EQ(written.bitmap.width(), 123);
    ASSERT_EQ(written.bitmap.height(), 77);
    for (int y : {0, 38, 76})
        for (int x : {0, 61, 122})
            EXPECT_EQ(written.bitmap.row(y)[x], original.bitmap.row(y)[x]) << x << "," << y;
    EXPECT_FALSE(temporaryFilesLeft());
}

TEST_F(Wallpaper, BmpItemIsCopiedUnchangedWhateverTheCaseOfItsExtension) {
    ASSERT_TRUE(writeBmpFile(dir_.file("item.bmp"), positionPicture(31, 9)));
    const std::vector<uint8_t> bmp = readBytes(dir_.file("item.bmp"));
    // The same bytes are stored twice, once plain and once compressed, under differently cased
    // extensions. Both must come out identical to the original file.
    writePackage({{".Bmp", bmp, false}, {".BMP", bmp, true}});
    for (int32_t index : {0, 1}) {
        // Without this the second round could pass on the file the first one left. Removing a file
        // that does not exist yet is no error.
        std::filesystem::remove(wallpaperFile());
        ASSERT_EQ(setWallpaper(index, 0).outcome, WallpaperOutcome::Set);
        EXPECT_EQ(readBytes(wallpaperFile()), bmp) << index;
    }
    EXPECT_FALSE(temporaryFilesLeft());
}

TEST_F(Wallpaper, NoPictureOnScreenDoesNothing) {
    writePackage({{".jpg", encodeJpeg(8, 8), true}});
    // An index of -1 means that no item is on screen. This is an outcome of its own, not a
    // failure, and it must come before any file, desktop call or notice.
    EXPECT_EQ(setWallpaper(-1, 0).outcome, WallpaperOutcome::NoPicture);
    EXPECT_EQ(notices_, 0);
    EXPECT_TRUE(desktop_.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(wallpaperFile()));
}

TEST_F(Wallpaper, FailuresKeepTheOldWallpaperAndLeaveNoTemporaryFile) {
    // The second item calls itself a JPEG but holds five bytes that cannot be decoded.
    writePackage({{".jpg", encodeJpeg(20, 10), true}, {".jpg", {1, 2, 3, 4, 5}, false}});
    ASSERT_EQ(setWallpaper(0, 0).outcome, WallpaperOutcome::Set);
    const std::vector<uint8_t> before = readBytes(wallpaperFile());

    const WallpaperResult undecodable = setWallpaper(1, 0);
    EXPECT_EQ(undecodable.outcome, WallpaperOutcome::Failed);
    EXPECT_FALSE(undecodable.error.empty());
    // The undecodable item must be noticed before the wallpaper file is touched, so the bytes of
    // the earlier success are still there.
    EXPECT_EQ(readBytes(wallpaperFile()), before);
    EXPECT_FALSE(temporaryFilesLeft());

    desktop_.refuse = true;
    const WallpaperResult refused = setWallpaper(0, 0);
    EXPECT_EQ(refused.outcome, WallpaperOutcome::Failed);
    // Searched for rather than compared, since the desktop's message may be wrapped in a longer
    // one.
    EXPECT_NE(refused.error.find("refused"), std::string::npos) << refused.error;

    // A folder where the wallpaper file should go cannot be written over.
    desktop_.refuse = false;
    // The file from the earlier success has to go first, because a directory cannot be created
    // under a name that is taken. With refuse off again, the failure can only come from writing
    // the file.
    std::filesystem::remove(wallpaperFile());
    std::filesystem::create_directory(wallpaperFile());
    EXPECT_EQ(setWallpaper(0, 0).outcome, WallpaperOutcome::Failed);
    EXPECT_FALSE(temporaryFilesLeft());
}

TEST(WallpaperFile, LivesInTheUsersDataFolder) {
    // An absolute data folder is used as it is. A null or relative one is ignored, as the XDG
    // rules ask, and .local/share below the home folder takes its place.
    EXPECT_EQ(wallpaperFilePath("/data", "/home/u"), "/data/glimmora/Screen Saver Wallpaper.bmp");
    EXPECT_EQ(wallpaperFilePath(nullptr, "/home/u"),
              "/home/u/.local/share/glimmora/Screen Saver Wallpaper.bmp");
    EXPECT_EQ(wallpaperFilePath("relative", "/home/u"),
              "/home/u/.local/share/glimmora/Screen Saver Wallpaper.bmp");
}

TEST(BmpFileWriter, WritesPixelsOverBlackAndReadsBackThroughTheDecoder) {
    TempDir dir;
    Bitmap32 picture = positionPicture(5, 3);  // rows of 15 bytes: padding on every row
    // Half transparent, so the writer has to blend it over black: 200 * 128 / 255 is about 100,
    // and likewise 100 gives 50 and 50 gives 25. The file keeps no alpha, so the pixel is expected
    // back opaque and is left out of the loop below.
    picture.row(1)[2] = argb(128, 200, 100, 50);
    ASSERT_TRUE(writeBmpFile(dir.file("p.bmp"), picture));
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    DecodedPicture back;
    decoders.decodeFile(dir.file("p.bmp"), {}, back);
    ASSERT_EQ(back.bitmap.width(), 5);
    ASSERT_EQ(back.bitmap.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            if (x != 2 || y != 1) {
                EXPECT_EQ(back.bitmap.row(y)[x], picture.row(y)[x]) << x << "," << y;
            }
    EXPECT_EQ(back.bitmap.row(1)[2], argb(255, 100, 50, 25));
    // The writer does not create folders; a missing one makes it return false.
    EXPECT_FALSE(writeBmpFile(dir.file("missing/p.bmp"), picture));
}

TEST(DrawWallpaper, CentresAtNaturalSizeOrStretches) {
    const Bitmap32 picture = positionPicture(4, 2);
    Bitmap32 screen(8, 6);
    // The margins are (8 - 4) / 2 = 2 columns and (6 - 2) / 2 = 2 rows. Picture pixel (0, 0)
    // therefore lands on column 2 of row 2, the last one, (3, 1), on column 5 of row 3, and the
    // rest is black.
    drawWallpaper(picture, WallpaperStyle::Centred, screen);
    EXPECT_EQ(screen.row(0)[0], kOpaqueBlack);
    EXPECT_EQ(screen.row(2)[2], picture.row(0)[0]);
    EXPECT_EQ(screen.row(3)[5], picture.row(1)[3]);
    EXPECT_EQ(screen.row(4)[2], kOpaqueBlack);
    // Larger than the screen: its middle shows.
    Bitmap32 small(2, 2);
    // Here the left margin is (2 - 4) / 2 = -1, so the first picture column is cut off and column
    // 1 shows at the left edge. The height fits exactly.
    drawWallpaper(picture, WallpaperStyle::Centred, small);
    EXPECT_EQ(small.row(0)[0], picture.row(0)[1]);
    // Draws over the centred result from above, so the corners that were black must now carry the
    // picture's own corners.
    drawWallpaper(picture, WallpaperStyle::Stretched, screen);
    EXPECT_EQ(screen.row(0)[0], picture.row(0)[0]);
    EXPECT_NE(screen.row(0)[0], kOpaqueBlack);
    EXPECT_EQ(screen.row(5)[7], picture.row(1)[3]);
}

TEST(DesktopKind, FirstKnownNameOfTheListDecides) {
    // Names are separated by colons, as in XDG_CURRENT_DESKTOP. Unknown ones are skipped, so
    // ubuntu:GNOME is GNOME, while Budgie:GNOME stops at Budgie. A list without a known name, an
    // empty one included, means a bare X session.
    const std::vector<std::pair<const char*, DesktopKind>> cases = {
        {"GNOME", DesktopKind::Gnome},
        {"ubuntu:GNOME", DesktopKind::Gnome},
        {"Budgie:GNOME", DesktopKind::Budgie},
        {"X-Cinnamon", DesktopKind::Cinnamon},
        {"MATE", DesktopKind::Mate},
        {"KDE", DesktopKind::Plasma},
        {"xfce", DesktopKind::Xfce},
        {"", DesktopKind::BareX},
        {"i3", DesktopKind::BareX},
        {"LXQt:", DesktopKind::BareX},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(desktopKindFor(name), kind) << name;
}

// Runs nothing. A command without a prepared answer succeeds with empty output, so a test prepares
// only the outputs that matter to it.
struct RecordingRunner final : CommandRunner {
    CommandOutcome run(const std::vector<std::string>& arguments) override {
        commands.push_back(arguments);
        // The whole argument list is the key; one differing argument gives the default answer.
        const auto answer = answers.find(arguments);
        return answer != answers.end() ? answer->second : CommandOutcome{0, ""};
    }
    std::vector<std::vector<std::string>> commands;
    std::map<std::vector<std::string>, CommandOutcome> answers;
};

const std::string kFile = "/home/u/.local/share/glimmora/Screen Saver Wallpaper.bmp";
// The same path as a URI: spaces become %20, slashes stay, and the path's own leading slash makes
// the third one after file:.
const std::string kUri = "file:///home/u/.local/share/glimmora/Screen%20Saver%20Wallpaper.bmp";

TEST(CommandWallpapers, GsettingsDesktopsSetTheirOwnKeys) {
    // Budgie shares GNOME's schema. MATE differs from the others in taking a plain path under
    // picture-filename instead of a URI.
    for (const auto& [kind, schema, key, value] :
         std::vector<std::tuple<DesktopKind, std::string, std::string, std::string>>{
             {DesktopKind::Gnome, "org.gnome.desktop.background", "picture-uri", kUri},
             {DesktopKind::Budgie, "org.gnome.desktop.background", "picture-uri", kUri},
             {DesktopKind::Cinnamon, "org.cinnamon.desktop.background", "picture-uri", kUri},
             {DesktopKind::Mate, "org.mate.background", "picture-filename", kFile}}) {
        RecordingRunner runner;
        std::string error;
        ASSERT_TRUE(
            commandWallpaperFor(kind, runner)->apply(kFile, WallpaperStyle::Stretched, &error));
        // Only the first two commands are fixed, the option and then the picture; a desktop may
        // need more after them.
        ASSERT_GE(runner.commands.size(), 2u);
        EXPECT_EQ(runner.commands[0], (std::vector<std::string>{"gsettings", "set", schema,
                                                                "picture-options", "stretched"}));
        EXPECT_EQ(runner.commands[1],
                  (std::vector<std::string>{"gsettings", "set", schema, key, value}));
    }
}

TEST(CommandWallpapers, PlasmaScriptCarriesTheEncodedUriAndFillMode) {
    RecordingRunner runner;
    std::string error;
    // The URI sits between single quotes in the script, so a raw quote in the path would end the
    // string early. Encoding turns ' into %27, \" into %22 and the backslash into %5C.
    const std::string odd = "/tmp/it's \"odd\"\\.bmp";
    ASSERT_TRUE(commandWallpaperFor(DesktopKind::Plasma, runner)
                    ->apply(odd, WallpaperStyle::Centred, &error));
    ASSERT_EQ(runner.commands.size(), 1u);
    const std::string& script = runner.commands[0].back();
    EXPECT_EQ(runner.commands[0][0], "dbus-send");
    EXPECT_NE(script.find("'file:///tmp/it%27s%20%22odd%22%5C.bmp'"), std::string::npos) << script;
    EXPECT_NE(script.find("writeConfig('FillMode', 6)"), std::string::npos) << script;
}

TEST(CommandWallpapers, XfceSetsEveryBackdropAndFailsWithoutOne) {
    RecordingRunner runner;
    // Two backdrops, with a color-style line between them that must not be taken for a third.
    runner.answers[{"xfconf-query", "-c", "xfce4-desktop", "-l"}] = {
        0,
        "/backdrop/screen0/monitorVirtual1/workspace0/last-image\n"
        "/backdrop/screen0/monitorVirtual1/workspace0/color-style\n"
        "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n"};
    std::string error;
    ASSERT_TRUE(commandWallpaperFor(DesktopKind::Xfce, runner)
                    ->apply(kFile, WallpaperStyle::Centred, &error));
    // One listing, then two commands per backdrop, the style before the image. The style property
    // is named by swapping last-image for image-style in the listed path. Centred is written as 1.
    const std::vector<std::vector<std::string>> expected = {
        {"xfconf-query", "-c", "xfce4-desktop", "-l"},
        {"xfconf-query", "-c", "xfce4-desktop", "-p",
         "/backdrop/screen0/monitorVirtual1/workspace0/image-style", "--create", "-t", "int", "-s",
         "1"},
        {"xfconf-query", "-c", "xfce4-desktop", "-p",
         "/backdrop/screen0/monitorVirtual1/workspace0/last-image", "--create", "-t", "string",
         "-s", kFile},
        {"xfconf-query", "-c", "xfce4-desktop", "-p",
         "/backdrop/screen0/monitorHDMI-1/workspace1/image-style", "--create", "-t", "int", "-s",
         "1"},
        {"xfconf-query", "-c", "xfce4-desktop", "-p",
         "/backdrop/screen0/monitorHDMI-1/workspace1/last-image", "--create", "-t", "string", "-s",
         kFile},
    };
    EXPECT_EQ(runner.commands, expected);

    // With no prepared answer the listing succeeds but is empty. Having no backdrop to set must
    // count as a failure with a message, although no command failed.
    RecordingRunner empty;
    EXPECT_FALSE(commandWallpaperFor(DesktopKind::Xfce, empty)
                     ->apply(kFile, WallpaperStyle::Centred, &error));
    EXPECT_FALSE(error.empty());
}

// GNOME's keys through the real gsettings, into a keyfile in a scratch
// configuration folder instead of the user's settings.
TEST(CommandWallpapers, GnomeThroughRealGsettingsWithAKeyfileBackend) {
    ProcessCommandRunner runner;
    if (runner.run({"gsettings", "list-keys", "org.gnome.desktop.background"}).status != 0)
        GTEST_SKIP() << "gsettings or the GNOME desktop schemas are not installed";
    TempDir dir;
    // Both variables are inherited by the gsettings processes started below. They must be set
    // before the first apply, or it would change the user's real background.
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    std::string error;
    // GNOME spells the option centered. gsettings prints a string value in single quotes followed
    // by a newline, so the expected texts include both.
    for (const auto& [style, options] : std::vector<std::pair<WallpaperStyle, std::string>>{
             {WallpaperStyle::Stretched, "'stretched'"}, {WallpaperStyle::Centred, "'centered'"}}) {
        ASSERT_TRUE(commandWallpaperFor(DesktopKind::Gnome, runner)->apply(kFile, style, &error))
            << error;
        EXPECT_EQ(
            runner.run({"gsettings", "get", "org.gnome.desktop.background", "picture-options"})
                .output,
            options + "\n");
        EXPECT_EQ(
            runner.run({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"}).output,
            "'" + kUri + "'\n");
    }
    // Finding the encoded name here shows that the values went into the scratch folder.
    const std::vector<uint8_t> keyfile = readBytes(dir.file("glib-2.0/settings/keyfile"));
    EXPECT_NE(std::string(keyfile.begin(), keyfile.end()).find("Screen%20Saver"),
              std::string::npos);
    // A program that cannot be started gives -1, which no exit status from 0 to 255 can be
    // confused with.
    EXPECT_EQ(runner.run({"no-such-program-anywhere"}).status, -1);
}

}  // namespace
}  // namespace glimmora::test
