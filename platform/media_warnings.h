#pragma once
// The one filter of Qt's messages about media, installed once per process.
// Qt passes on every warning of a media file's pipeline, and a show plays the
// same files again and again: a clip whose decoder is missing would add the
// same line to the output at every pass, all night. The first time says what
// is wrong. And Qt's list of audio devices warns whenever it cannot reach the
// sound server, which the run says once in its own words.

namespace glimmora {

// Each of Qt Multimedia's warnings passes the first time only. Messages of
// other categories, and other kinds of Qt Multimedia's messages, pass as
// they are.
void sayMediaWarningsOnce();

// From now on, the audio device list's warnings about the sound server
// ("PulseAudioService: ...") are dropped.
void dropSoundServerWarnings();

}  // namespace glimmora
