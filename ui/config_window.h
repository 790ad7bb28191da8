#pragma once
// ConfigWindow: the dialog of a configuration run, which holds the configuration
// panel "CfgBox". Five tabbed pages of settings, the About, Website and Close
// buttons, the credit link and, when the package has one, the web banner.
// The controls carry the panel's control names as object names. What the
// panel shows, its codes and what it writes are the engine's
// (run/configuration_run.h); this class builds the widgets and adapts them.
// Close, Esc and the window's close box all store the settings and end the
// dialog, and so does Enter outside the buttons: a focused button takes Enter
// itself. The dialog keeps one playlist editor for its whole life.

#include <QDialog>
#include <array>
#include <functional>
#include <span>

#include "desktop/credit_link.h"
#include "desktop/link_opener.h"
#include "platform/qt_link_opener.h"
#include "run/configuration_run.h"
#include "settings/settings_store.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QPushButton;

namespace glimmora {

class EffectPreviewFrame;
class PlaylistEditorWindow;

class ConfigWindow final : public QDialog {
    Q_OBJECT
  public:
    // Web addresses go to `opener`, or to the desktop when it is null.
    ConfigWindow(ConfigurationRun& run, SettingsStore& store, LinkOpener* opener = nullptr,
                 QWidget* parent = nullptr);
    ~ConfigWindow() override;

    // The settings as the controls hold them now.
    ConfigPanelState panelState() const;
    // Brings a page to the front; false when the package hides it.
    bool showPage(PanelPage page);

    EffectPreviewFrame& effectPreview() { return *preview_; }
    // The editor "Edit My Playlist..." opens, made with the dialog and only
    // hidden when closed.
    PlaylistEditorWindow& playlistEditor() { return *playlistEditor_; }

    // Where the credit link leads; asked at each click. The dialog starts
    // with this build's and this machine's answer (creditLinkTarget()).
    using CreditLinkChooser = std::function<CreditLinkTarget()>;
    void setCreditLinkChooser(CreditLinkChooser chooser) { chooseCreditLink_ = std::move(chooser); }

    // Every way of closing the dialog ends here: the settings are stored once.
    void done(int result) override;

  private:
    QWidget* buildBanner();
    QWidget* buildGeneralPage();
    QWidget* buildPositionPage();
    QWidget* buildEffectsPage();
    QWidget* buildSoundPage();
    QWidget* buildBehaviorPage();
    void addPages();
    void applyCaptions();
    void applyLayout();
    // Sets the controls from state, by the table of controls and members
    // (config_window_controls.cpp) that panelState() reads them back by.
    void showState(const ConfigPanelState& state);
    struct ControlRow;
    static std::span<const ControlRow> controlRows();
    void setAllEffects(bool checked);
    void sizeChanged();
    void LinkClick();
    void btnPlaylistEditorClick();

    ConfigurationRun& run_;
    SettingsStore& store_;
    QtLinkOpener desktopOpener_;
    LinkOpener& opener_;
    // The package's texts as the About window shows them: the website address
    // as the Website button last opened it.
    PackageTexts texts_;
    std::array<QWidget*, kPanelPageCount> pages_{};
    QTabWidget* pageControl_ = nullptr;
    QWidget* hiddenPages_ = nullptr;
    QWidget* bannerArea_ = nullptr;
    QLabel* banner_ = nullptr;
    QPushButton* btnWebsite_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QLabel* link_ = nullptr;
    QSpinBox* edSeconds_ = nullptr;
    QButtonGroup* orderGroup_ = nullptr;
    QButtonGroup* sizeGroup_ = nullptr;
    QButtonGroup* placeGroup_ = nullptr;
    QGroupBox* gbPosition_ = nullptr;
    QCheckBox* cbDesktop_ = nullptr;
    QListWidget* lbEffects_ = nullptr;
    EffectPreviewFrame* preview_ = nullptr;
    QSlider* tbEffectSpeed_ = nullptr;
    QCheckBox* cbMute_ = nullptr;
    QButtonGroup* playlistGroup_ = nullptr;
    QRadioButton* rbPlayBuiltIn_ = nullptr;
    QRadioButton* rbPlayMyOwn_ = nullptr;
    QPushButton* btnPlaylistEditor_ = nullptr;
    PlaylistEditorWindow* playlistEditor_ = nullptr;
    CreditLinkChooser chooseCreditLink_;
    QCheckBox* cbLoop_ = nullptr;
    QCheckBox* cbShuffle_ = nullptr;
    QCheckBox* cbPlayOneRandom_ = nullptr;
    QCheckBox* cbExitMouseMove_ = nullptr;
    QCheckBox* cbExitMouseButton_ = nullptr;
    QCheckBox* cbExitKeyboard_ = nullptr;
    QCheckBox* cbExitEscape_ = nullptr;
    QGroupBox* gbDualMonitor_ = nullptr;
    QCheckBox* cbDisableDualMonitor_ = nullptr;
    // The order code, kept as stored until the user picks an order.
    int32_t orderCode_ = 0;
};

}  // namespace glimmora
