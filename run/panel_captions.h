#pragma once
// The captions of the configuration panel's controls, in the package author's
// language: RenameFormControls gives each captioned control, named as in the
// panel, its design caption put through the caption table. A few controls are
// looked up by a key without their decoration ("About" for "About...", the two
// resize buttons without their " *"), which is added again afterwards.
// The dual-monitor group, the effect names and the window caption keep their
// own texts.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "package/caption_table.h"

namespace glimmora {

struct PanelCaption {
    std::string_view control;  // the control's name
    std::string_view key;      // the caption table key
    std::string_view suffix;   // added after the translation
};

// Every captioned control of the panel, in the order the captions are set.
extern const std::vector<PanelCaption> kPanelCaptions;

// (control, caption) for every row of kPanelCaptions, in its order.
std::vector<std::pair<std::string, std::string>> RenameFormControls(const CaptionTable& captions);

// The caption of one control; empty for a control without a row.
std::string panelCaption(const CaptionTable& captions, std::string_view control);

}  // namespace glimmora
