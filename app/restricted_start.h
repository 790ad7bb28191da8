#pragma once
// The start of a restricted run: the broker forked, the run's folders made and
// its paths restricted, while the process has its one thread (before the
// toolkit starts). The system calls are filtered later, by the run itself,
// once its windows and media players are made (restrictRunSystemCalls).

#include <memory>
#include <string>
#include <vector>

#include "run/broker.h"
#include "run/run_mode.h"
#include "settings/saver_data.h"

namespace glimmora {

// True for the runs that play or show package content.
bool restrictsItself(const StartupRequest& request);

// This process's run folder (TempFolder()), empty when none can be had.
std::string runFolderOrNone();

// data: the saver as read (null for a preview, which reads only the preview
// picture). startAgain: the command line of a fresh show (empty: none).
// Returns the run's broker, null when the restriction is turned off or no
// broker could be started (the run then opens no links and sets no desktop
// wallpaper setting, but is restricted all the same).
std::unique_ptr<RunBroker> startRestrictedRun(const StartupRequest& request,
                                              const std::string& packageFile, const SaverData* data,
                                              std::vector<std::string> startAgain);

}  // namespace glimmora
