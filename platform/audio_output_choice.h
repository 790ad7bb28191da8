#pragma once
// Where the media players' sound goes. Qt Multimedia lets GStreamer pick an
// audio sink by trying every kind it knows (PulseAudio, ALSA, OpenAL, JACK,
// OSS); on a machine without a sound card or sound server each try prints
// errors of its own, at every file played, and the PulseAudio client makes
// the sound server's runtime folder. So the choice is made once, before the
// first player: with a server or a card GStreamer's own choice stands;
// without, one line says so and every audio sink is set aside but GStreamer's
// fake audio sink, which outputs nothing but keeps the files' timing (a
// melody still lasts as long as it plays). A sound server found at start is
// looked for again as each file opens (soundRouteForNextFile()).

#include <string>

namespace glimmora {

// When no sound server answers, names one for this process that cannot
// answer: a file in folder (the run's private folder) that is never made.
// Qt's list of audio devices starts the PulseAudio client whatever the
// players ask, and a client that has no server named looks for one in the
// session's runtime folder and makes its folder there ($XDG_RUNTIME_DIR/pulse),
// which a restricted run may not, and says so. Call while the process has one
// thread (it sets PULSE_SERVER), after anything that starts other programs
// with the user's environment.
void nameNoSoundServerWhenNoneAnswers(const std::string& folder);

// What this machine offers for sound, looked at without opening any device.
struct SoundOutputs {
    bool server = false;  // a PulseAudio or PipeWire server answers
    bool card = false;    // the kernel has a sound card with a playback device
    bool any() const { return server || card; }
};

SoundOutputs findSoundOutputs();

// Sets the players' audio output up once per process (later calls only
// answer); says so on stderr when there is nowhere to play sound. True when
// there is: players then use the default device; false when sound goes to the
// fake audio sink, and players must not ask Qt for the default device (its
// device list connects to the sound server and complains when there is none).
bool chooseAudioOutput();

// Where the sound of a file goes.
enum class SoundRoute {
    Device,    // the default audio device
    FakeSink,  // GStreamer's automatic sink, which the run has set to its fake audio sink
    None,      // nowhere: a clip's picture plays on without its sound, a sound alone fails
};

// The route of the file opened next. A run that found a sound server at
// start looks again each time: a server that has stopped answering (ended,
// crashed, restarting) fails every play that sends it sound, a clip's with
// its picture, and Qt still names the server's device as the default one.
// While it does not answer, files play without an audio output (the first
// time, one line says so); once it answers again, on the device.
SoundRoute soundRouteForNextFile();

// Sets aside every audio sink and audio device provider of GStreamer: the
// automatic sink then plays into the fake audio sink, in time. For machines
// without a sound card or server.
void setAudioSinksAside();

}  // namespace glimmora
