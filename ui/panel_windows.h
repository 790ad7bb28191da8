#pragma once
// The About window as the configuration panel opens it: modal, returning when
// closed. (The playlist editor is the panel's own, kept for its whole life.)

#include "desktop/link_opener.h"
#include "package/caption_table.h"
#include "package/format.h"

class QWidget;

namespace glimmora {

void showAboutWindow(const PackageTexts& texts, const CaptionTable& captions, LinkOpener& opener,
                     QWidget* parent);

}  // namespace glimmora
