#pragma once
// What the media framework reports about the show's files, said on stderr
// once per process each. A show plays the same files again and again: a
// clip whose decoder is missing would add the same line to the output at
// every pass, all night. The first time says what is wrong.

#include <string>

namespace glimmora {

// Prints line (and a line break) on stderr the first time it is asked for;
// later calls with the same line print nothing. Any thread.
void sayMediaProblemOnce(const std::string& line);

}  // namespace glimmora
