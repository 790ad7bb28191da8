#pragma once
// Qt Multimedia's warnings, each said once per run. Qt passes on every
// warning of a media file's pipeline, and a show plays the same files again
// and again: a clip whose decoder is missing would add the same line to the
// output at every pass, all night. The first time says what is wrong.

namespace glimmora {

// Installs the filter once per process; later calls do nothing. Messages of
// other categories, and other kinds of Qt Multimedia's messages, pass as
// they are.
void sayMediaWarningsOnce();

}  // namespace glimmora
