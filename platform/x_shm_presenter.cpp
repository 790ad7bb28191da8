/*
 * Shows pictures on an X11 window through one memory segment that this process and the X server
 * both attach. create() checks the window's pixel layout and sets up the segment; copy() and
 * copyScaled() write into it and note the rectangles in copied_; send() asks the server to put
 * those on the window. After a send the server may still be reading, so both writers first call
 * waitForServer(), which collects the answer to a request sent behind the puts.
 */
#include "platform/x_shm_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QPainter>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/x_window.h"

namespace glimmora {

namespace {

constexpr uint8_t kDepth = 24;

// The visual of window, found among the screens' visuals.
const xcb_visualtype_t* visualOf(xcb_connection_t* c, xcb_visualid_t id) {
    // The visual returned points into the connection's setup data, so it is not freed by the
    // caller and stays valid as long as the connection.
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem;
         xcb_screen_next(&s))
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem;
             xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
                 xcb_visualtype_next(&v))
                if (v.data->visual_id == id) return v.data;
    return nullptr;
}

// Depth counts the colour bits, not the storage: a server may pack depth 24 into 24-bit pixels,
// and the rows of 4 bytes a pixel written here would not fit that.
bool depthHas32BitPixels(xcb_connection_t* c, uint8_t depth) {
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); f.rem;
         xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel == 32;
    return false;
}

}  // namespace

bool XShmPresenter::supported(uint64_t window) {
    xcb_connection_t* c = xConnection();
    if (!c || !window) return false;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return false;
    // Compares two truths, so both matching cases pass: a little-endian client with an LSB-first
    // server, and a big-endian client with an MSB-first one.
    const bool serverOrderIsOurs =
        (xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
        (std::endian::native == std::endian::little);
    if (!serverOrderIsOurs || !depthHas32BitPixels(c, kDepth)) return false;

    const xcb_window_t id = xcb_window_t(window);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    // A window that no longer exists gives null replies, which leave visual or geometry null and
    // make the result false.
    const xcb_visualtype_t* visual = attributes ? visualOf(c, attributes->visual) : nullptr;
    const bool xrgb = geometry && geometry->depth == kDepth && visual &&
                      visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                      visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
                      visual->blue_mask == 0x0000FF;
    std::free(geometry);
    std::free(attributes);
    return xrgb;
}

std::unique_ptr<XShmPresenter> XShmPresenter::create(uint64_t window, QSize size) {
    if (size.isEmpty() || !supported(window)) return nullptr;
    std::unique_ptr<XShmPresenter> presenter(new XShmPresenter(window, size));
    if (!presenter->attach()) return nullptr;
    return presenter;
}

bool XShmPresenter::attach() {
    xcb_connection_t* c = xConnection();
    // Four bytes a pixel without row padding: 1920x1080 takes 8,294,400 bytes. The same stride is
    // given to image_ below.
    const size_t bytes = size_t(size_.width()) * size_t(size_.height()) * 4;
    shmId_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmId_ < 0) return false;
    void* memory = shmat(shmId_, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(shmId_, IPC_RMID, nullptr);
        shmId_ = -1;
        return false;
    }
    memory_ = static_cast<uchar*>(memory);
    segment_ = xcb_generate_id(c);
    // The checked attach waits for the server's verdict, so the server has attached the segment,
    // or refused it, before the id is marked for removal.
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_shm_attach_checked(c, segment_, uint32_t(shmId_), 0));
    // Marked for removal at once: the segment goes when both sides have let
    // go of it, however this process ends.
    shmctl(shmId_, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        // Zero keeps the destructor from detaching a segment the server never attached; memory_
        // stays set, so this process's own mapping is still released there.
        segment_ = 0;
        return false;
    }
    gc_ = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // QImage only borrows this memory and does not free it; the destructor releases it with shmdt.
    image_ =
        QImage(memory_, size_.width(), size_.height(), size_.width() * 4, QImage::Format_RGB32);
    return true;
}

XShmPresenter::~XShmPresenter() {
    if (xcb_connection_t* c = xConnection()) {
        // Collects an answer still due before the segment is detached, so it is not left waiting
        // in the toolkit's connection.
        waitForServer();
        if (gc_) xcb_free_gc(c, gc_);
        if (segment_) xcb_shm_detach(c, segment_);
        xcb_flush(c);
    }
    if (memory_) shmdt(memory_);
}

// The server handles one connection's requests in order, so the answer to the focus request proves
// that the puts sent before it are done. The focus itself is of no interest and the reply is freed
// unread. Without a send since the last wait this returns at once.
void XShmPresenter::waitForServer() {
    if (!awaitingServer_) return;
    awaitingServer_ = false;
    if (xcb_connection_t* c = xConnection())
        std::free(
            xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{serverSequence_}, nullptr));
}

void XShmPresenter::copy(const QImage& picture, std::span<const QRect> rects) {
    waitForServer();
    const QRect window(QPoint(), size_);
    const QRect pictureRect = picture.rect().intersected(window);
    for (const QRect& rect : rects) {
        const QRect r = rect.intersected(window);
        if (r.isEmpty()) continue;
        // The picture's top-left corner is the window's, so a row of r is the
        // picture's from its left end and black past the picture's right edge.
        const QRect inside = r.intersected(pictureRect);
        // For a picture 60 pixels wide and an r covering x 40 to 79, inside covers 40 to 59: 80
        // bytes are copied from the picture and the other 80 of the row are set to black.
        const size_t pictureBytes = inside.isEmpty() ? 0 : size_t(inside.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uchar* to = image_.scanLine(y) + r.left() * 4;
            // Rows below the picture take nothing from it and become black over their whole width.
            const size_t fromPicture = y <= inside.bottom() ? pictureBytes : 0;
            if (fromPicture) std::memcpy(to, picture.constScanLine(y) + r.left() * 4, fromPicture);
            std::memset(to + fromPicture, 0, size_t(r.width()) * 4 - fromPicture);
        }
        // The clipped rectangle is noted, so each put stays within the shared image.
        copied_.push_back(r);
    }
}

void XShmPresenter::copyScaled(const QImage& picture) {
    waitForServer();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fills the whole image without keeping the picture's proportions.
    painter.drawImage(image_.rect(), picture);
    painter.end();
    copied_.push_back(image_.rect());
}

void XShmPresenter::send() {
    xcb_connection_t* c = xConnection();
    if (!c || copied_.empty()) return;
    // Source and destination positions are the same, because the image and the window share one
    // coordinate system.
    for (const QRect& r : copied_)
        xcb_shm_put_image(c, window_, gc_, uint16_t(size_.width()), uint16_t(size_.height()),
                          int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height()),
                          int16_t(r.x()), int16_t(r.y()), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                          segment_, 0);
    copied_.clear();
    // Asked now, collected before the image is written again: its answer
    // says the server has read the image.
    serverSequence_ = xcb_get_input_focus(c).sequence;
    awaitingServer_ = true;
    // xcb collects requests in a buffer of its own; without the flush the puts could sit there
    // unsent.
    xcb_flush(c);
}

}  // namespace glimmora
