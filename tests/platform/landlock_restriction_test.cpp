// Landlock as the run uses it, in a child process (a restriction cannot be
// undone): the rules' paths open as their access says, every other path is
// refused, and no TCP connection can be made, even where a socket is at hand.
// The running show's probe cannot reach the TCP rule (its filter refuses the
// socket first); this test does.

#include "platform/landlock_restriction.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

// The checks the child makes; a failed check sets its bit of the exit status.
enum Check {
    kRestricted = 1,
    kWritesItsFolder = 2,
    kReadsItsFile = 4,
    kCannotReadElsewhere = 8,
    kCannotWriteElsewhere = 16,
    kCannotWriteTheReadOnlyFile = 32,
    kCannotConnect = 64,
};

int errorOfOpen(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

TEST(LandlockRestriction, OnlyTheRulesPathsOpenAndNoTcpConnection) {
    const int abi = landlockAbi();
    if (abi == 0) GTEST_SKIP() << "this kernel has no Landlock";
    TempDir dir;
    for (const char* folder : {"own", "other"}) std::filesystem::create_directory(dir.file(folder));
    writeBytes(dir.file("readable"), {'r'});
    writeBytes(dir.file("other/secret"), {'s'});
    // A port that accepts connections: only the restriction can refuse one.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        const LandlockOutcome outcome =
            restrictPathsAndPorts({{dir.file("own"), PathAccess::ReadWrite},
                                   {dir.file("readable"), PathAccess::Read},
                                   {dir.file("missing"), PathAccess::Read}});
        if (!outcome.restricted) failed |= kRestricted;
        if (errorOfOpen(dir.file("own/new"), O_WRONLY | O_CREAT) != 0) failed |= kWritesItsFolder;
        if (errorOfOpen(dir.file("readable"), O_RDONLY) != 0) failed |= kReadsItsFile;
        if (errorOfOpen(dir.file("other/secret"), O_RDONLY) != EACCES)
            failed |= kCannotReadElsewhere;
        if (errorOfOpen(dir.file("other/new"), O_WRONLY | O_CREAT) != EACCES)
            failed |= kCannotWriteElsewhere;
        if (errorOfOpen(dir.file("readable"), O_WRONLY) != EACCES)
            failed |= kCannotWriteTheReadOnlyFile;
        if (abi >= 4) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool connected =
                fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (connected || errno != EACCES) failed |= kCannotConnect;
        }
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(listener);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits of Check): " << WEXITSTATUS(status);
    if (abi < 4) std::cout << "Landlock " << abi << ": the TCP rule is not checked\n";
}

}  // namespace
}  // namespace glimmora::test
