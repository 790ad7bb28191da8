#pragma once
// A private headless KWin (kwin_wayland --virtual) for one test, inside a
// session bus of its own (dbus-run-session), with screenshots of each output
// at its device pixels through KWin's own screenshot service
// (org.kde.KWin.ScreenShot2, its permission check turned off for the test).
// KWin's binary carries a file capability, which makes exec fail in a
// container: the session runs a copy of it. The compositor ends with the
// object.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"

namespace glimmora::test {

class KWinSession {
  public:
    static constexpr const char* kProgram = "/usr/bin/kwin_wayland";
    static bool installed() {
        return access(kProgram, X_OK) == 0 && access("/usr/bin/dbus-run-session", X_OK) == 0;
    }

    // outputs virtual outputs of width x height logical pixels each at scale.
    KWinSession(int width, int height, double scale, int outputs) : outputs_(outputs) {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmora-kwin-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            fail("no folder for the compositor");
            return;
        }
        folder_ = pattern;
        chmod(folder_.c_str(), 0755);
        runtime_ = folder_ + "/runtime";
        std::filesystem::create_directory(runtime_);
        chmod(runtime_.c_str(), 0700);
        const std::string copy = folder_ + "/kwin_wayland";
        std::error_code error;
        std::filesystem::copy_file(kProgram, copy, error);
        if (error) {
            fail("cannot copy " + std::string(kProgram));
            return;
        }
        chmod(copy.c_str(), 0755);
        const std::string script = folder_ + "/start.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s' \"$DBUS_SESSION_BUS_ADDRESS\" > '" << folder_
                              << "/bus.tmp' && mv '" << folder_ << "/bus.tmp' '" << folder_
                              << "/bus'\n"
                              << "exec '" << copy << "' --virtual --width " << width << " --height "
                              << height << " --scale " << scale << " --output-count " << outputs
                              << " --socket glimmora-kwin\n";
        chmod(script.c_str(), 0755);
        kwin_ = std::make_unique<ChildProcess>(
            "/usr/bin/env",
            std::vector<std::string>{"-i", "PATH=/usr/bin:/bin", "HOME=" + folder_,
                                     "XDG_RUNTIME_DIR=" + runtime_, "QT_QPA_PLATFORM=offscreen",
                                     "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1",
                                     "/usr/bin/dbus-run-session", "--", script},
            std::map<std::string, std::string>{}, "/dev/null", folder_ + "/kwin.log");
        waitUntilReady();
    }
    ~KWinSession() {
        if (bus_) QDBusConnection::disconnectFromBus(kConnectionName);
        bus_.reset();
        kwin_.reset();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    KWinSession(const KWinSession&) = delete;
    KWinSession& operator=(const KWinSession&) = delete;

    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    std::string log() const {
        std::ifstream in(folder_ + "/kwin.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // KWin's names of its outputs: Virtual-0, Virtual-1, ...
    std::string outputName(int index) const { return "Virtual-" + std::to_string(index); }

    std::map<std::string, std::string> clientEnvironment() const {
        return {{"WAYLAND_DISPLAY", runtime_ + "/glimmora-kwin"},
                {"DISPLAY", ""},
                {"QT_QPA_PLATFORM", "wayland"},
                {"XDG_SESSION_TYPE", "wayland"},
                {"XDG_CURRENT_DESKTOP", "KDE"}};
    }

    // What the output shows, at its device pixels; a null image when KWin
    // gives none.
    QImage screenshot(int output) const {
        if (!bus_) return {};
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return {};
        // KWin writes the pixels after it has answered: read them meanwhile,
        // until KWin closes its end of the pipe.
        auto pixels = std::make_shared<std::vector<char>>();
        std::thread reader([pixels, fd = fds[0]] {
            char buffer[65536];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
                pixels->insert(pixels->end(), buffer, buffer + n);
            close(fd);
        });
        QDBusMessage reply;
        {
            // The message holds a copy of the pipe's write end: it goes before
            // the reader waits for the end of the pixels.
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureScreen"));
            QVariantMap options;
            options.insert(QStringLiteral("native-resolution"), true);
            call << QString::fromStdString(outputName(output)) << options
                 << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
            close(fds[1]);
            reply = bus_->call(call, QDBus::Block, 20000);
        }
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // Without an answer KWin may still hold its copy of the write end:
            // the reader finishes (into its own buffer) when KWin lets go.
            reader.detach();
            lastError_ =
                reply.errorName().toStdString() + ": " + reply.errorMessage().toStdString();
            return {};
        }
        reader.join();
        const std::vector<char>& data = *pixels;
        const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().value(0));
        const int width = results.value(QStringLiteral("width")).toInt();
        const int height = results.value(QStringLiteral("height")).toInt();
        const int stride = results.value(QStringLiteral("stride")).toInt();
        const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
        if (width <= 0 || height <= 0 || size_t(stride) * size_t(height) > data.size()) {
            lastError_ = "an image of " + std::to_string(data.size()) + " bytes for " +
                         std::to_string(width) + "x" + std::to_string(height);
            return {};
        }
        QImage image(reinterpret_cast<const uchar*>(data.data()), width, height, stride, format);
        return image.convertToFormat(QImage::Format_RGB32);
    }

  private:
    static constexpr const char* kConnectionName = "glimmora-test-kwin";

    void fail(const std::string& why) { why_ = why; }

    void waitUntilReady() {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end && kwin_->running()) {
            std::ifstream in(folder_ + "/bus");
            std::string address;
            std::getline(in, address);
            if (!address.empty() && std::filesystem::exists(runtime_ + "/glimmora-kwin")) {
                if (!bus_) {
                    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
                        QString::fromStdString(address), QString::fromLatin1(kConnectionName)));
                }
                if (bus_->isConnected() && !screenshot(outputs_ - 1).isNull()) {
                    ready_ = true;
                    return;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        fail("kwin did not come up (" + lastError_ + "): " + log());
    }

    int outputs_;
    std::string folder_;
    std::string runtime_;
    std::string why_;
    mutable std::string lastError_;  // why the last screenshot failed
    bool ready_ = false;
    std::unique_ptr<ChildProcess> kwin_;
    std::unique_ptr<QDBusConnection> bus_;
};

}  // namespace glimmora::test
