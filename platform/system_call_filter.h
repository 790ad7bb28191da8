#pragma once
// The seccomp filter of a restricted run, built with libseccomp: the system
// calls a show has no use for, and which code taken over through a crafted
// file would want, fail with EPERM (the process goes on and sees a clean
// error, as when any other call fails).

#include <string>

namespace glimmora {

// Installs the filter on every thread of the process and sets no_new_privs;
// false with the reason when the kernel or the library refused.
bool installSystemCallFilter(std::string* error);

}  // namespace glimmora
