#pragma once
// Where the media players' sound goes. GStreamer's automatic audio sink tries
// every kind it knows (PulseAudio, ALSA, OpenAL, JACK, OSS); on a machine
// without a sound card or sound server each try prints errors of its own, at
// every file played, and the PulseAudio client makes the sound server's
// runtime folder. So the choice is made once, before the first player: with
// a server the players play into it, with a card alone GStreamer's own
// choice stands; without either, one line says so and every file plays into
// GStreamer's fake audio sink, which outputs nothing but keeps the files'
// timing (a melody still lasts as long as it plays). A sound server found at
// start is looked for again as each file opens (soundRouteForNextFile()) and,
// while it does not answer, by the players until it does.

#include <string>

namespace glimmora {

// When no sound server answers, names one for this process that cannot
// answer: a file in folder (the run's private folder) that is never made.
// A PulseAudio client that has no server named looks for one in the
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
// What the run found at its start (looked at once, the first time asked).
const SoundOutputs& findSoundOutputsAtStart();
// True when the run started with a sound server and one answers now.
bool soundServerAnswersAgain();
// Says once per run that the sound server stopped answering.
void saySoundServerStopped();

// Sets the players' audio output up once per process (later calls only
// answer); says so on stderr when there is nowhere to play sound. True when
// there is; false when every file's sound goes to the fake audio sink.
bool chooseAudioOutput();

// Where the sound of a file goes.
enum class SoundRoute {
    Device,    // the sound server, or the sound card
    FakeSink,  // the fake audio sink, for the whole run: there is nowhere to play
    None,      // the fake audio sink while the sound server found at start is away
};

// The route of the file opened next. A run that found a sound server at
// start looks again each time: a server that has stopped answering (ended,
// crashed, restarting) would fail every play that sends it sound, a clip's
// with its picture. While it does not answer, files play in time into the
// fake audio sink (the first time, one line says so); once it answers again,
// into the server.
SoundRoute soundRouteForNextFile();

// Sets aside every audio sink and audio device provider of GStreamer: the
// automatic sink then plays into the fake audio sink, in time. For machines
// without a sound card or server, where nothing of the process (the probe,
// the renderer's players) is to look for one.
void setAudioSinksAside();

}  // namespace glimmora
