/*
 * Prepares the captions, layout and first control values on construction, then writes the settings
 * on the first FormClose.
 */
#include "run/configuration_run.h"

namespace glimmora {

// Keeps a reference to data, which must outlive the run.
ConfigurationRun::ConfigurationRun(const SaverData& data, int screenCount)
    : data_(data),
      captions_(CaptionTable::fromTranslationText(data.package.texts.TranslationTable())),
      layout_(configPanelLayout(data.package.header, data.package.texts, screenCount)),
      initial_(panelStateFromSettings(data.settings)) {
    // Must follow the filling of initial_, because it overrides the stored playlist choice.
    applySoundPageRules(data.package.header, initial_);
}

ConfigurationRun::CloseOutcome ConfigurationRun::FormClose(SettingsStore& store,
                                                           const ConfigPanelState& state) {
    if (closed_) return CloseOutcome::AlreadyClosed;
    // Set before the write, so a failed write is not tried again by a later close.
    closed_ = true;
    return writeSettings(store, saverName(), settingsFromPanelState(state))
               ? CloseOutcome::Stored
               : CloseOutcome::WriteFailed;
}

std::string ConfigurationRun::writeFailureMessage() const {
    return "The settings of \"" + saverName() +
           "\" could not be saved. The settings saved before are unchanged.";
}

}  // namespace glimmora
