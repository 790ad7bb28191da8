#pragma once
// The threads the media libraries start of their own. GStreamer's MIDI
// synthesiser (fluidsynth) renders through OpenMP, and the OpenMP runtime
// gives every thread that calls it a team of one thread per further core
// (14 on a 15-core machine), kept for as long as the calling thread lives.
// The calling threads are GStreamer's streaming threads, which return to
// GLib's pool after each file: every melody played left its team behind, and
// a run gathered threads (and their stacks and heaps) melody after melody.
// One MIDI melody needs a few percent of one core; one thread renders it.
//
// The runtime reads its environment when it is loaded, and it is loaded with
// the program (other libraries of the process use it too), so the limit is
// set where the synthesiser works: on the streaming thread that plugs it in
// and starts it (its soundfont is loaded there, in parallel) and on the one
// that feeds it, each thread's own team size is set to one
// (omp_set_num_threads, looked up in the loaded runtime).

#include <gst/gst.h>

namespace glimmora {

// Watches pipeline for synthesiser elements and limits the threads that run them.
void limitSynthesizerThreads(GstElement* pipeline);

}  // namespace glimmora
