#pragma once
// The actions of glimmora-idle, each returning the process exit status.

#include <chrono>
#include <string>

namespace glimmora::idle {

// Watches in the foreground until a signal ends it (watch_command.cpp).
int runWatcher(const std::string& saverFile, std::chrono::seconds after);
// --autostart: runWatcher with the settings --enable stored (watch_command.cpp).
int runAutostart();
// --enable and --disable (enable_command.cpp).
int runEnable(const std::string& saverFile, std::chrono::seconds after);
int runDisable();

}  // namespace glimmora::idle
