#include "platform/media_library_threads.h"

#include <dlfcn.h>

#include <cstring>

namespace glimmora {

namespace {

// The synthesiser elements that work through OpenMP.
constexpr const char* kSynthesizers[] = {"fluiddec"};

using SetNumThreads = void (*)(int);

// The OpenMP runtime's omp_set_num_threads, when the process has it loaded.
SetNumThreads setNumThreads() {
    static const auto function =
        reinterpret_cast<SetNumThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    return function;
}

// Once per thread: the setting belongs to the calling thread.
void limitThisThread() {
    thread_local bool limited = false;
    if (limited) return;
    if (const SetNumThreads set = setNumThreads()) set(1);
    limited = true;
}

GstPadProbeReturn onSynthesizerInput(GstPad*, GstPadProbeInfo*, gpointer) {
    limitThisThread();
    return GST_PAD_PROBE_OK;
}

bool isSynthesizer(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const char* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
    if (!name) return false;
    for (const char* synthesizer : kSynthesizers)
        if (std::strcmp(name, synthesizer) == 0) return true;
    return false;
}

// Called in the thread that plugged the element in, which then starts it:
// the synthesiser loads its soundfont (in parallel, through OpenMP) there.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
    if (!isSynthesizer(element)) return;
    limitThisThread();
    // The thread that renders the music is the one that feeds the element.
    if (GstPad* input = gst_element_get_static_pad(element, "sink")) {
        gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_DATA_DOWNSTREAM, onSynthesizerInput, nullptr,
                          nullptr);
        gst_object_unref(input);
    }
}

}  // namespace

void limitSynthesizerThreads(GstElement* pipeline) {
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(onElementAdded), nullptr);
}

}  // namespace glimmora
