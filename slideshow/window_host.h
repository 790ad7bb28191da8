#pragma once
// WindowHost: everything the engine asks of the window a run plays in. The
// show, the presentation controls and the end of a run reach the screen, the
// cursor, the desktop and the media players through this one interface; the
// player's main window implements it on Qt, and the tests with a recorder.
// Every call comes on the user-interface thread.

#include <cstdint>
#include <string>

#include "core/rect.h"

namespace glimmora {

enum class PresentationAction { Play, Pause, Back, Next, Close };

class WindowHost {
  public:
    virtual ~WindowHost() = default;

    // Closes the main window: its close event runs the end of the run (FormClose).
    virtual void closeWindow() = 0;
    // Hides the main window and the second monitor's; input is no longer filtered.
    virtual void hideWindow() = 0;
    // Shows or hides the system cursor (through CursorSwitch, which remembers the state).
    virtual void setSystemCursorVisible(bool visible) = 0;
    virtual ScreenPoint cursorPosition() const = 0;

    // The presentation's control strip and the states of its five buttons.
    virtual void setStripVisible(bool visible) = 0;
    virtual void setActionEnabled(PresentationAction action, bool enabled) = 0;
    // Starts the player's own program again, without arguments.
    virtual void startSelfAgain() = 0;

    // Opens a web address with the desktop's default handler.
    virtual void openAddress(const std::string& address) = 0;
    // Shows the exit banner window and returns when it is closed.
    virtual void showExitBanner() = 0;
    // Makes the picture on screen the desktop's wallpaper.
    virtual void setCurrentPictureAsWallpaper() = 0;

    // Stops the GIF animation and closes the three media players without
    // notification, deleting their files; the melody's file only when
    // deleteMelodyFile (a melody of the user's own playlist is never deleted).
    virtual void stopMedia(bool deleteMelodyFile) = 0;
    // The melody playing, as an index into the package's melody records; -1 for none.
    virtual int32_t currentMelodyIndex() const = 0;
    // Deletes a file of the private temporary folder by its fixed name.
    virtual void deleteTempFile(const std::string& name) = 0;
    // Stores the settings of a configuration run.
    virtual void writeSettings() = 0;
};

}  // namespace glimmora
