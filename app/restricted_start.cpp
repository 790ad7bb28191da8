/*
 * Prepares a run's confinement in a fixed order. startRestrictedRun finds the run folder, gathers
 * what the broker may be asked to do (brokerFactsFor), starts the broker, and then fills a
 * RunFiles with the files and folders this run mode needs. Fields left at their defaults grant
 * nothing extra, so each mode adds only its own. Restricting the paths is the last step.
 */
#include "app/restricted_start.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "desktop/credit_link.h"
#include "desktop/wallpaper.h"
#include "package/temp_folder.h"
#include "platform/media_registry.h"
#include "platform/run_restriction.h"
#include "settings/file_settings_store.h"

namespace glimmora {

namespace {

// Drops what follows the last slash, so a trailing slash costs one step: /a/b/ gives /a/b, while
// /a/b gives /a.
std::string parentFolder(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

const char* environmentOrNull(const char* name) {
    return std::getenv(name);
}

BrokerFacts brokerFactsFor(const SaverData* data, std::vector<std::string> startAgain) {
    BrokerFacts facts;
    facts.wallpaperFile =
        wallpaperFilePath(environmentOrNull("XDG_DATA_HOME"), environmentOrNull("HOME"));
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    facts.desktop =
        sessionDesktopKind({desktop ? desktop : "", set("SWAYSOCK"),
                            set("HYPRLAND_INSTANCE_SIGNATURE"), set("WAYLAND_DISPLAY")});
    // Without a read saver, as for a preview, the broker gets no links from the package.
    if (data) {
        const PackageTexts& texts = data->package.texts;
        facts.links = {texts.ExitLink(), texts.ExitBannerLink(), texts.WebsiteLink(),
                       texts.ConfigBannerLink()};
    }
    if (!projectHomePage().empty()) facts.links.push_back(creditAddress(projectHomePage()));
    facts.documents = installedReadmePaths();
    facts.startAgain = std::move(startAgain);
    return facts;
}

}  // namespace

bool restrictsItself(const StartupRequest& request) {
    return request.mode != RunMode::Password;
}

// Only a std::runtime_error becomes the empty string; other exceptions pass through to the caller.
std::string runFolderOrNone() {
    try {
        return TempFolder();
    } catch (const std::runtime_error&) {
        return {};
    }
}

std::unique_ptr<RunBroker> startRestrictedRun(const StartupRequest& request,
                                              const std::string& packageFile, const SaverData* data,
                                              std::vector<std::string> startAgain) {
    // Leaving here also skips the folder creation and the media registry loading further down.
    if (restrictionTurnedOff()) {
        std::fprintf(stderr, "%s is set: the run is not restricted.\n", kUnrestrictedVariable);
        return nullptr;
    }
    // No private folder: the run extracts nothing, and fails where it would.
    const std::string runFolder = runFolderOrNone();
    // The broker removes the run folder when the run has ended, however it ended.
    BrokerFacts facts = brokerFactsFor(data, std::move(startAgain));
    facts.runFolder = runFolder;
    std::string error;
    // Has to come before restrictRunPaths, so that the path limits of this process do not bind the
    // broker.
    std::unique_ptr<RunBroker> broker = startRunBroker(facts, &error);
    if (!broker) std::fprintf(stderr, "%s\n", error.c_str());

    RunFiles files;
    files.packageFile = packageFile;
    if (!runFolder.empty()) files.privateFolder = parentFolder(parentFolder(runFolder));
    const bool configuration = request.mode == RunMode::Configuration;
    files.settingsFolder = FileSettingsStore().folder();
    files.writeSettings = configuration;
    files.readHome = configuration;
    std::error_code ignored;
    // A failure to create the folder is ignored and the run goes on.
    if (configuration) std::filesystem::create_directories(files.settingsFolder, ignored);
    if (data) {
        files.readFiles = data->customPlaylist;
        // Only a full-screen show or presentation outside display mode can have the wallpaper key,
        // and the package must allow it too; otherwise wallpaperFolder stays unset.
        const bool wallpaperKey = !request.hack && (request.mode == RunMode::FullScreen ||
                                                    request.mode == RunMode::Presentation);
        if (wallpaperKey && data->package.header.WallpaperKeyAllowed) {
            files.wallpaperFolder = parentFolder(
                wallpaperFilePath(environmentOrNull("XDG_DATA_HOME"), environmentOrNull("HOME")));
            std::filesystem::create_directories(files.wallpaperFolder, ignored);
        }
    }
    // A preview plays no media.
    if (request.mode != RunMode::Preview) loadMediaRegistry();
    // Must stay last: the folders above are created and the media registry is loaded while paths
    // are still unrestricted.
    restrictRunPaths(files);
    return broker;
}

}  // namespace glimmora
