/*
 * Checks how findSoundOutputs judges the sound server named by PULSE_SERVER, using Unix sockets
 * opened in a temporary folder. One socket listens throughout, one has been closed and a third
 * path was never created, so an answering server is told apart from a mere path. The variable
 * belongs to the whole process, so the test keeps its old value and puts it back after the cases.
 */
#include "platform/audio_output_choice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

// A local socket that accepts connections, as a sound server's does.
class ListeningSocket {
  public:
    explicit ListeningSocket(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 4) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~ListeningSocket() {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

TEST(AudioOutputChoice, ASoundServerCountsOnlyWhenItAnswers) {
    TempDir dir;
    const std::string server = dir.file("native"), gone = dir.file("gone");
    ListeningSocket listening(server);
    ASSERT_TRUE(listening.ok());
    {
        // The destructor closes the descriptor but does not unlink the path, so after this block
        // the file is still there and a connection to it is refused.
        ListeningSocket stale(gone);  // a socket file whose server has ended
    }
    struct Case {
        std::string pulseServer;
        bool answers;
    };
    const Case cases[] = {
        {"unix:" + server, true},
        {server, true},
        {"{0123abcd}unix:" + server, true},
        {"unix:" + gone, false},
        {"unix:" + dir.file("missing"), false},
        {"unix:" + gone + " unix:" + server, true},  // the second of a list
        {"tcp:sound.example.org:4713", true},        // over the network: taken as there
    };
    const char* saved = std::getenv("PULSE_SERVER");
    // Copied because the setenv calls below may replace the text getenv points to; afterwards
    // saved only tells whether the variable was set.
    const std::string before = saved ? saved : "";
    for (const Case& c : cases) {
        setenv("PULSE_SERVER", c.pulseServer.c_str(), 1);
        EXPECT_EQ(findSoundOutputs().server, c.answers) << c.pulseServer;
    }
    if (saved) {
        setenv("PULSE_SERVER", before.c_str(), 1);
    } else {
        unsetenv("PULSE_SERVER");
    }
}

}  // namespace
}  // namespace glimmora::test
