#pragma once
// Puts pictures on an X11 window through a shared-memory image of the
// window's size, bypassing the toolkit's backing store. The toolkit's path
// paints each change into its own image, then waits for the X server to
// finish with that image before the next paint (a round trip at the start of
// every paint); here the copy goes straight into the shared image, and the
// wait for the server is asked for when a put is sent and collected only
// when the image is written again, by which time the answer has long been
// there. A transition step's time on the GUI thread is then the copy of its
// changed rectangles and nothing else.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace glimmora {

class XShmPresenter {
  public:
    // True when the application runs on X11, the server offers shared-memory
    // images and window's pixels are 32-bit xRGB in the client's byte order,
    // the layout of the player's pictures.
    static bool supported(uint64_t window);
    // A presenter for window with an image of the given size; nothing when not
    // supported or the shared memory cannot be had.
    static std::unique_ptr<XShmPresenter> create(uint64_t window, QSize size);
    ~XShmPresenter();
    XShmPresenter(const XShmPresenter&) = delete;
    XShmPresenter& operator=(const XShmPresenter&) = delete;

    QSize size() const { return size_; }
    uint64_t window() const { return window_; }
    // Copies the rectangles of picture (RGB32) into the shared image, at the
    // same places as on the window; where they reach past the picture, the
    // window will be black. Rectangles may overlap: each is copied and sent as
    // it is, which for a step's many small rectangles is far cheaper than
    // merging them.
    void copy(const QImage& picture, std::span<const QRect> rects);
    // Draws picture scaled smoothly over the whole shared image.
    void copyScaled(const QImage& picture);
    // Has the server put everything copied since the last send() on the
    // window: quick, and the same time whatever was copied. The toolkit's
    // connection may be used from any thread; the presenter's own state is not
    // guarded: one thread at a time.
    void send();

  private:
    XShmPresenter(uint64_t window, QSize size) : window_(uint32_t(window)), size_(size) {}
    bool attach();
    // Returns once the server has read everything put before: the image may
    // then be written.
    void waitForServer();

    uint32_t window_;
    QSize size_;
    uint32_t gc_ = 0;
    uint32_t segment_ = 0;
    int shmId_ = -1;
    uchar* memory_ = nullptr;
    QImage image_;               // over memory_
    std::vector<QRect> copied_;  // not sent yet
    bool awaitingServer_ = false;
    unsigned int serverSequence_ = 0;
};

}  // namespace glimmora
