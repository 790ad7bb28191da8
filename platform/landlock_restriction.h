#pragma once
// Landlock: the kernel's own restriction of what a process may do with files
// and TCP ports, for a process and the threads and children it starts from
// then on. Without a library: the kernel's three system calls. A kernel that
// knows fewer access rights than this file restricts what it can ("best
// effort"); one without Landlock leaves the process as it was.

#include <string>
#include <vector>

namespace glimmora {

// What a path beneath a rule may be used for.
enum class PathAccess {
    List,       // list folders, open no file
    Read,       // read files and list folders
    ReadWrite,  // and create, write, rename and remove files and folders
    Device,     // read, write and control devices (ioctl)
};

struct PathRule {
    std::string path;  // a folder (the rule covers everything beneath) or a file
    PathAccess access;
};

struct LandlockOutcome {
    int abi = 0;  // the kernel's Landlock version; 0: none
    bool restricted = false;
    std::string problem;  // when not restricted on a kernel that has Landlock: why
};

// The kernel's Landlock version (0 when it has none or it is turned off).
int landlockAbi();

// Restricts the calling thread, and what it starts from now on, to the rules:
// every other path may not be opened (nor executed, written, made or
// removed), and no TCP port may be bound or connected to (version 4 on),
// nor a signal sent to a process outside the restriction (version 6 on).
// Rules for paths that do not exist are left out. Sets no_new_privs.
LandlockOutcome restrictPathsAndPorts(const std::vector<PathRule>& rules);

}  // namespace glimmora
