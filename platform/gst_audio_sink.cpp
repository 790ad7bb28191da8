#include "platform/gst_audio_sink.h"

namespace glimmora {

GstElement* makeAudioSink(SoundRoute route) {
    if (route == SoundRoute::Device) {
        const char* name = findSoundOutputsAtStart().server ? "pulsesink" : "autoaudiosink";
        if (GstElement* sink = gst_element_factory_make(name, nullptr)) return sink;
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) return sink;
    }
    GstElement* sink = gst_element_factory_make("fakeaudiosink", nullptr);
    if (!sink) sink = gst_element_factory_make("fakesink", nullptr);
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

}  // namespace glimmora
