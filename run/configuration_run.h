#pragma once
// A configuration run: the panel's settings, what the package lets it show and
// its captions, and the end of the run, which writes every setting once,
// however the panel is closed (Close, Enter, Esc or the window's close box).

#include <string>

#include "package/caption_table.h"
#include "run/config_panel_layout.h"
#include "run/config_panel_state.h"
#include "settings/saver_data.h"
#include "settings/settings_store.h"

namespace glimmora {

class ConfigurationRun {
  public:
    // data: the package and the effective settings, read in configuration mode.
    ConfigurationRun(const SaverData& data, int screenCount);

    const SaverData& data() const { return data_; }
    const std::string& saverName() const { return data_.package.texts.SaverName(); }
    const CaptionTable& captions() const { return captions_; }
    const ConfigPanelLayout& layout() const { return layout_; }
    // The controls' state as the panel first shows it.
    const ConfigPanelState& initialState() const { return initial_; }

    enum class CloseOutcome {
        Stored,         // every setting was written
        WriteFailed,    // nothing was written; the settings stored before are kept
        AlreadyClosed,  // a later close of the same run: nothing to do
    };
    // The close of the panel: writes the settings the controls hold, the first time only.
    CloseOutcome FormClose(SettingsStore& store, const ConfigPanelState& state);

    // What the user is told when the settings could not be written.
    std::string writeFailureMessage() const;

  private:
    const SaverData& data_;
    CaptionTable captions_;
    ConfigPanelLayout layout_;
    ConfigPanelState initial_;
    bool closed_ = false;
};

}  // namespace glimmora
