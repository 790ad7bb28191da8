// Package files as the desktop sees them: the MIME type and the entry that
// opens them, installed into a scratch prefix the way the Debian package
// installs them, asked through xdg-mime as a file manager would.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/package/package_fixture.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

bool installed(const char* program) {
    return runCommand(std::string("command -v ") + program).status == 0;
}

TEST(PackageFileMime, FileManagersKnowPackageFilesAndWhoOpensThem) {
    for (const char* program :
         {"update-mime-database", "update-desktop-database", "xdg-mime", "gio"})
        if (!installed(program)) GTEST_SKIP() << program << " is not installed";
    TempDir dir;
    const std::string share = dir.file("share");
    std::filesystem::create_directories(share + "/mime/packages");
    std::filesystem::create_directories(share + "/applications");
    const std::string data = std::string(GLIMMORA_SOURCE_DIR) + "/data/";
    std::filesystem::copy_file(data + "glimmora-package.xml",
                               share + "/mime/packages/glimmora.xml");
    std::filesystem::copy_file(data + "glimmora-player.desktop",
                               share + "/applications/glimmora-player.desktop");
    ASSERT_EQ(runCommand("update-mime-database " + share + "/mime").status, 0);
    ASSERT_EQ(runCommand("update-desktop-database " + share + "/applications").status, 0);

    // A package file whose first item is a JPEG: its name decides, not its first bytes.
    PackageContent content;
    PackagedPiece<ItemRecord> item;
    item.record.Ext = ".jpg";
    item.data = payload({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, false);
    content.items.push_back(item);
    const std::string file = dir.file("Holiday.glimmora");
    ASSERT_TRUE(writePackageFile(file, content, 0).ok);

    const std::string environment =
        "XDG_DATA_DIRS=" + share + " XDG_DATA_HOME=" + dir.file("home") +
        " XDG_CONFIG_HOME=" + dir.file("config") + " DBUS_SESSION_BUS_ADDRESS=disabled: ";
    // GNOME's and Xfce's file managers decide through the shared MIME database.
    for (const char* desktop : {"GNOME", "XFCE"}) {
        const auto type = runCommand(environment + "XDG_CURRENT_DESKTOP=" + desktop +
                                     " xdg-mime query filetype " + file);
        EXPECT_EQ(type.out, "application/x-glimmora-package\n") << desktop << ": " << type.err;
    }
    const auto opener =
        runCommand(environment + "xdg-mime query default application/x-glimmora-package");
    EXPECT_EQ(opener.out, "glimmora-player.desktop\n") << opener.err;
}

}  // namespace
}  // namespace glimmora::test
