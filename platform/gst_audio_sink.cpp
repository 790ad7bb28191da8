/*
 * Turns the route chosen for a file into a sink element, falling back from the sound server to the
 * automatic sink and then to silent ones.
 */
#include "platform/gst_audio_sink.h"

namespace glimmora {

const char* mediaRoleName(MediaRole role) {
    switch (role) {
        case MediaRole::Music:
            return "music";
        case MediaRole::Event:
            return "event";
        case MediaRole::Video:
            return "video";
    }
    return "music";
}

GstElement* makeAudioSink(SoundRoute route, MediaRole role) {
    if (route == SoundRoute::Device) {
        if (findSoundOutputsAtStart().server)
            if (GstElement* sink = gst_element_factory_make("pulsesink", nullptr)) {
                GstStructure* properties = gst_structure_new(
                    "properties", "media.role", G_TYPE_STRING, mediaRoleName(role), nullptr);
                g_object_set(sink, "stream-properties", properties, nullptr);
                // The sink holds its own copy, so this one is freed here.
                gst_structure_free(properties);
                return sink;
            }
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) return sink;
    }
    GstElement* sink = gst_element_factory_make("fakeaudiosink", nullptr);
    if (!sink) sink = gst_element_factory_make("fakesink", nullptr);
    // A plain fakesink does not wait for the clock by default; without sync the file would run
    // through as fast as it decodes.
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

}  // namespace glimmora
