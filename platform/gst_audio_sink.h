#pragma once
// The audio sink of one media file, for its sound route: the session's sound
// server (PulseAudio, or PipeWire through its PulseAudio protocol) when one
// answered at start, GStreamer's automatic choice for a sound card alone,
// and the fake audio sink, which plays into nothing in time, when there is
// nowhere to play (a melody then still lasts as long as it plays).

#include <gst/gst.h>

#include "platform/audio_output_choice.h"

namespace glimmora {

// What a player's sound is, told to the sound server with each stream
// (PulseAudio's media roles), so that the desktop's mixer lists and treats
// the show's music, item sounds and clips as what they are.
enum class MediaRole { Music, Event, Video };

// The role's name in the sound server's stream properties.
const char* mediaRoleName(MediaRole role);

// A new floating element; null only when GStreamer has none of the sinks.
GstElement* makeAudioSink(SoundRoute route, MediaRole role);

}  // namespace glimmora
