#pragma once
// MediaPlayer: what the engine asks of a player of one sound or video file at a
// time. The show owns three: the music, the item sounds and the video items.
// The player adapts the platform's media framework; the playlists, the item
// sounds and the video items drive it from the engine, so they run against a
// fake player in tests and a virtual one in the headless renderer.
//
// The contract every implementation keeps:
// - setFileName() only names the file; open() opens it. open() returns false
//   when the file cannot be opened at all (missing, unreadable, empty). A file
//   that opens but turns out not to be playable (damaged, unknown format) is
//   found out later: a notified play then ends with PlayResult::Failed.
// - play(notify) plays the open file from its start. With notify the
//   end-of-play handler is called exactly once for that play, later, from the
//   event loop (never from inside play() or close()): Successful when the file
//   played to its end, Superseded when a new play() started before that,
//   Aborted when close(true) stopped it, Failed when it could not be played.
//   A play that cannot even start still reports Failed; nothing ever hangs.
// - close(notify) stops and releases the file; the file name is kept. A
//   notified play still running then ends with Aborted when notify is set, and
//   reports nothing when it is clear. Closing a player that is not open does
//   nothing. After close() the file may be deleted.
// - Video: naturalSize() is the clip's size in pixels once the player knows
//   it (0 x 0 before, and for sound files); the video-size handler is called
//   when it becomes known. setDisplayRect() shows the clip stretched into a
//   rectangle of the show's screen; an empty rectangle hides it.
// - setMuted() silences the file's sound (a clip then plays without sound).
// Every call and every handler runs on the user-interface thread.

#include <functional>
#include <string>

#include "core/rect.h"

namespace glimmora {

enum class PlayResult { Successful, Superseded, Aborted, Failed };

struct VideoSize {
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const VideoSize&) const = default;
};

class MediaPlayer {
  public:
    using EndOfPlayHandler = std::function<void(PlayResult)>;
    using VideoSizeHandler = std::function<void(VideoSize)>;

    virtual ~MediaPlayer() = default;

    virtual void setFileName(const std::string& path) = 0;
    virtual const std::string& fileName() const = 0;
    virtual bool open() = 0;
    virtual void play(bool notify) = 0;
    virtual void close(bool notify) = 0;

    virtual VideoSize naturalSize() const = 0;
    virtual void setDisplayRect(const Rect& screenRect) = 0;
    virtual void setMuted(bool muted) = 0;

    virtual void setEndOfPlayHandler(EndOfPlayHandler handler) = 0;
    virtual void setVideoSizeHandler(VideoSizeHandler handler) = 0;
};

}  // namespace glimmora
