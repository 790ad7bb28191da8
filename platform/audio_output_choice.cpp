#include "platform/audio_output_choice.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

namespace glimmora {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// True when a server accepts a connection on the local socket at path.
bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answered;
}

// PULSE_SERVER lists servers separated by spaces: "unix:PATH", a plain path,
// or a network address, each perhaps after "{machine id}".
bool pulseServerListAnswers(const std::string& list) {
    std::istringstream entries(list);
    std::string entry;
    while (entries >> entry) {
        if (entry.front() == '{') {
            const size_t close = entry.find('}');
            if (close == std::string::npos) continue;
            entry.erase(0, close + 1);
        }
        if (entry.rfind("unix:", 0) == 0) entry.erase(0, 5);
        if (entry.empty()) continue;
        // A server over the network is not tried from here: it is taken as there.
        if (entry.front() != '/') return true;
        if (socketAnswers(entry)) return true;
    }
    return false;
}

bool soundServerAnswers() {
    const std::string pulse = environment("PULSE_SERVER");
    if (!pulse.empty()) return pulseServerListAnswers(pulse);
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && socketAnswers(runtime + "/pulse/native")) return true;
    if (socketAnswers("/run/pulse/native")) return true;
    std::string pipewireDir = environment("PIPEWIRE_RUNTIME_DIR");
    if (pipewireDir.empty()) pipewireDir = runtime;
    std::string pipewireName = environment("PIPEWIRE_REMOTE");
    if (pipewireName.empty()) pipewireName = "pipewire-0";
    return !pipewireDir.empty() && socketAnswers(pipewireDir + "/" + pipewireName);
}

// A playback device of a sound card: /dev/snd/pcmC<card>D<device>p.
bool playbackDeviceExists() {
    DIR* dir = opendir("/dev/snd");
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool isAudioSinkClass(const char* klass) {
    return klass && std::strstr(klass, "Sink") && std::strstr(klass, "Audio");
}

}  // namespace

const SoundOutputs& findSoundOutputsAtStart() {
    static const SoundOutputs found = findSoundOutputs();
    return found;
}

bool soundServerAnswersAgain() {
    return findSoundOutputsAtStart().server && soundServerAnswers();
}

void saySoundServerStopped() {
    static const bool said = [] {
        std::fprintf(stderr,
                     "The sound server stopped answering: media play without sound until it "
                     "answers again.\n");
        return true;
    }();
    (void)said;
}

SoundOutputs findSoundOutputs() {
    return {soundServerAnswers(), playbackDeviceExists()};
}

void nameNoSoundServerWhenNoneAnswers(const std::string& folder) {
    if (folder.empty() || soundServerAnswers()) return;
    const std::string none =
        "unix:" + folder + (folder.back() == '/' ? "" : "/") + "no-sound-server";
    setenv("PULSE_SERVER", none.c_str(), 1);
}

SoundRoute soundRouteForNextFile() {
    if (!chooseAudioOutput()) return SoundRoute::FakeSink;
    // A card alone is there for the whole run: nothing to look at again.
    if (!findSoundOutputsAtStart().server || soundServerAnswers()) return SoundRoute::Device;
    saySoundServerStopped();
    return SoundRoute::None;
}

bool chooseAudioOutput() {
    static const bool soundOutput = [] {
        if (findSoundOutputsAtStart().any()) return true;
        std::fprintf(stderr, "No sound card or sound server found: media play without sound.\n");
        setAudioSinksAside();
        return false;
    }();
    return soundOutput;
}

void setAudioSinksAside() {
    gst_init(nullptr, nullptr);
    GstRegistry* registry = gst_registry_get();
    GList* sinks = gst_registry_get_feature_list(registry, GST_TYPE_ELEMENT_FACTORY);
    for (GList* f = sinks; f; f = f->next) {
        auto* factory = GST_ELEMENT_FACTORY(f->data);
        if (isAudioSinkClass(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS)))
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(sinks);
    // The automatic sink then takes the fake audio sink, which keeps time like
    // a sound card does; without it, it falls back to a plain fake sink and
    // warns at every file.
    if (GstPluginFeature* fake = gst_registry_lookup_feature(registry, "fakeaudiosink")) {
        gst_plugin_feature_set_rank(fake, GST_RANK_PRIMARY);
        gst_object_unref(fake);
    }
    // The device providers are what a list of audio devices asks.
    GList* providers = gst_registry_get_feature_list(registry, GST_TYPE_DEVICE_PROVIDER_FACTORY);
    for (GList* f = providers; f; f = f->next) {
        auto* factory = GST_DEVICE_PROVIDER_FACTORY(f->data);
        const char* klass =
            gst_device_provider_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        if (klass && std::strstr(klass, "Audio"))
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(providers);
}

}  // namespace glimmora
