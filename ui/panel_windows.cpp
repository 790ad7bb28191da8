/*
 * Builds the About window on the stack and runs it modally, so it is gone on return.
 */
#include "ui/panel_windows.h"

#include "ui/about_window.h"

namespace glimmora {

void showAboutWindow(const PackageTexts& texts, const CaptionTable& captions, LinkOpener& opener,
                     QWidget* parent) {
    AboutWindow about(texts, captions, opener, parent);
    about.exec();
}

}  // namespace glimmora
