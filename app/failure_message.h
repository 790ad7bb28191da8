#pragma once
// The one message a run shows when its package cannot be read.

#include <string>

namespace glimmora {

// Prints the message on stderr and, when a real display is in use, shows it in
// a modal message box with an error icon. The application object must exist.
void showPackageFailure(const std::string& title, const std::string& detail);

}  // namespace glimmora
