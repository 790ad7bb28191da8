// The configuration panel's rules without a window: settings into the
// controls and back out with their codes, what a package lets the panel
// show, the captions, and the one write at the end of a configuration run.

#include <gtest/gtest.h>

#include <set>

#include "run/config_panel_layout.h"
#include "run/config_panel_state.h"
#include "run/configuration_run.h"
#include "run/panel_captions.h"
#include "settings/memory_settings_store.h"

namespace glimmora::test {
namespace {

// One row of the sizing table: the code read from the settings, the two buttons it must select,
// and the code saved if the user changes nothing. stored and written differ only where the stored
// code has no button pair of its own.
struct StretchCase {
    int32_t stored;
    SizeButton size;
    PlaceButton place;
    int32_t written;
};

class StretchEncoding : public ::testing::TestWithParam<StretchCase> {};

// Runs both directions in one pass: the code is split into a size and a place button, then the
// untouched state is joined into a code again. A wrong split and a wrong join that cancel each
// other out would still fail on the button checks in between.
TEST_P(StretchEncoding, ShowsTheButtonsAndWritesTheSizingMode) {
    const StretchCase& c = GetParam();
    EffectiveSettings settings;
    settings.Stretch = c.stored;
    const ConfigPanelState state = panelStateFromSettings(settings);
    EXPECT_EQ(state.size, c.size);
    EXPECT_EQ(state.place, c.place);
    EXPECT_EQ(settingsFromPanelState(state).Stretch, c.written);
}

// Position matters for two sizes only: None gives 2 centred and 3 random, ResizeBig gives 4 and 5.
// Resize and Stretch have a single code each, 0 and 1, and therefore show Center.
INSTANTIATE_TEST_SUITE_P(
    Panel, StretchEncoding,
    ::testing::Values(StretchCase{0, SizeButton::Resize, PlaceButton::Center, 0},
                      StretchCase{1, SizeButton::Stretch, PlaceButton::Center, 1},
                      StretchCase{2, SizeButton::None, PlaceButton::Center, 2},
                      StretchCase{3, SizeButton::None, PlaceButton::Random, 3},
                      StretchCase{4, SizeButton::ResizeBig, PlaceButton::Center, 4},
                      StretchCase{5, SizeButton::ResizeBig, PlaceButton::Random, 5},
                      // Outside 0..5: the designed Resize and Center, written as 0.
                      StretchCase{6, SizeButton::Resize, PlaceButton::Center, 0},
                      StretchCase{-1, SizeButton::Resize, PlaceButton::Center, 0}));

// Switching to Resize disables the position group but leaves its Random choice in the state. The
// encoder has to ignore that leftover: Resize with Random becomes 0, and Stretch with Random
// becomes 1.
TEST(ConfigPanel, ResizeAfterRandomPositionStoresZero) {
    EffectiveSettings settings;
    settings.Stretch = 3;
    ConfigPanelState state = panelStateFromSettings(settings);
    EXPECT_TRUE(positionGroupEnabled(state.size));
    state.size = SizeButton::Resize;
    EXPECT_FALSE(positionGroupEnabled(state.size));
    EXPECT_EQ(state.place, PlaceButton::Random);
    EXPECT_EQ(settingsFromPanelState(state).Stretch, 0);
    EXPECT_EQ(stretchCode(SizeButton::Stretch, PlaceButton::Random), 1);
}

// The state holds the raw order code, not a button. Code 7 is displayed as Sequential, yet saving
// without a choice writes 7 back; reading the value from the checked button instead would silently
// replace it.
TEST(ConfigPanel, OrderCodeOutsideTheButtonsIsKeptUntilTheUserChooses) {
    EffectiveSettings settings;
    settings.DisplayOrder = 7;
    ConfigPanelState state = panelStateFromSettings(settings);
    EXPECT_EQ(checkedOrderButton(state.orderCode), OrderButton::Sequential);
    EXPECT_EQ(settingsFromPanelState(state).DisplayOrder, 7);
    state.orderCode = int32_t(OrderButton::Shuffle);
    EXPECT_EQ(settingsFromPanelState(state).DisplayOrder, 2);
    EXPECT_EQ(checkedOrderButton(1), OrderButton::Random);
}

// The numbers lie inside their controls' ranges and Stretch 5 has its own button pair, so no
// clamping or fallback can alter them and whole-struct equality is a fair check. A setting that
// one of the two conversions forgets shows up here once its value differs from the default.
TEST(ConfigPanel, EveryOtherSettingRoundTripsThroughTheControls) {
    EffectiveSettings settings;
    settings.Seconds = 17;
    settings.Stretch = 5;
    settings.DisplayOrder = 1;
    settings.DesktopStart = true;
    settings.Loop = false;
    settings.Mute = true;
    settings.ShuffleMelody = true;
    // The braces build a string of three raw bytes, 1, 7 and 120, which are effect codes and not
    // readable text.
    settings.Effect = std::string{1, 7, 120};
    settings.EffectSpeed = 9;
    settings.PlayOneRandom = true;
    settings.ExitMouseMove = false;
    settings.ExitMouseButton = true;
    settings.ExitKeyboard = false;
    settings.ExitESC = true;
    settings.UseCustomPlaylist = true;
    settings.DisableTwoMonitors = true;
    EXPECT_EQ(settingsFromPanelState(panelStateFromSettings(settings)), settings);
}

TEST(ConfigPanel, OneExitConditionIsAlwaysLeft) {
    ConfigPanelState state;
    // Escape is not touched here, so the first check relies on a default state having it switched
    // on; clearing it as well removes the last way out.
    state.exitMouseMove = state.exitMouseButton = state.exitKeyboard = false;
    EXPECT_FALSE(noExitConditionLeft(state));
    state.exitEscape = false;
    EXPECT_TRUE(noExitConditionLeft(state));
}

// Values are clamped when the settings enter the panel state, at both ends: seconds to 1..60, so 0
// becomes 1 and 500 becomes 60, and speed to 1..10, so 99 becomes 10 and -3 becomes 1.
TEST(ConfigPanel, SecondsAndSpeedStayWithinTheirControlsRanges) {
    EffectiveSettings settings;
    settings.Seconds = 0;
    settings.EffectSpeed = 99;
    ConfigPanelState state = panelStateFromSettings(settings);
    EXPECT_EQ(state.seconds, 1);
    EXPECT_EQ(state.effectSpeed, 10);
    settings.Seconds = 500;
    settings.EffectSpeed = -3;
    state = panelStateFromSettings(settings);
    EXPECT_EQ(state.seconds, 60);
    EXPECT_EQ(state.effectSpeed, 1);
}

// Starts from an empty header and texts with one monitor, where all five pages show and the
// optional parts are hidden, then turns the options on together with a second monitor. Hiding
// Position and Behavior clears entries 1 and 4 of pageVisible.
TEST(ConfigPanel, PackageDecidesPagesButtonsBannerAndMonitors) {
    PackageHeader header;
    PackageTexts texts;
    ConfigPanelLayout layout = configPanelLayout(header, texts, 1);
    EXPECT_EQ(layout.pageVisible, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_FALSE(layout.websiteButtonVisible);
    EXPECT_FALSE(layout.bannerVisible);
    EXPECT_FALSE(layout.dualMonitorGroupVisible);

    header.HidePositionTab = 1;
    header.HideBehaviorTab = 1;
    header.ConfigBannerSize = 10;
    texts.text[2] = "example.org";
    layout = configPanelLayout(header, texts, 2);
    EXPECT_EQ(layout.pageVisible, (std::array<bool, 5>{true, false, true, true, false}));
    EXPECT_TRUE(layout.websiteButtonVisible);
    EXPECT_TRUE(layout.bannerVisible);
    EXPECT_FALSE(layout.bannerClickable);
    EXPECT_TRUE(layout.dualMonitorGroupVisible);
    // Nothing else changes between the two layouts, so a visible banner becomes clickable through
    // this text alone.
    texts.text[12] = "https://example.org/banner";
    EXPECT_TRUE(configPanelLayout(header, texts, 2).bannerClickable);
}

struct SoundCase {
    int32_t melodies;
    bool customAllowed;
    // The first three are expected from the layout; forcedCustom is expected in the panel state
    // after the sound rules have run.
    bool choiceVisible, builtInEnabled, orderChoicesVisible, forcedCustom;
};

class SoundPage : public ::testing::TestWithParam<SoundCase> {};

// Layout and state come from separate functions fed with the same header. They have to agree:
// where the built-in playlist is disabled, the state must not leave it selected.
TEST_P(SoundPage, FollowsTheMelodiesAndThePlaylistPermission) {
    const SoundCase& c = GetParam();
    PackageHeader header;
    header.MelodyCount = c.melodies;
    header.CustomPlaylistAllowed = c.customAllowed;
    const ConfigPanelLayout layout = configPanelLayout(header, PackageTexts{}, 1);
    EXPECT_EQ(layout.playlistChoiceVisible, c.choiceVisible);
    EXPECT_EQ(layout.builtInPlaylistEnabled, c.builtInEnabled);
    EXPECT_EQ(layout.melodyOrderChoicesVisible, c.orderChoicesVisible);
    ConfigPanelState state;
    applySoundPageRules(header, state);
    EXPECT_EQ(state.useCustomPlaylist, c.forcedCustom);
}

// The order choices need something to order: several melodies, or a permitted playlist of the
// user's own. One melody without that permission hides them, and one melody with it shows them.
// With no melodies the built-in list is disabled and the custom one is forced.
INSTANTIATE_TEST_SUITE_P(Panel, SoundPage,
                         ::testing::Values(SoundCase{3, true, true, true, true, false},
                                           SoundCase{3, false, false, true, true, false},
                                           SoundCase{1, false, false, true, false, false},
                                           SoundCase{1, true, true, true, true, false},
                                           SoundCase{0, true, true, false, true, true}));

TEST(PanelCaptions, TranslateTheirKeysAndKeepTheirSuffixes) {
    // The first line has no equals sign and must not disturb the entries after it. The lower-case
    // "general" comes before "General" to show that keys are matched by exact case; otherwise "x"
    // could turn up as a caption.
    const CaptionTable table = CaptionTable::fromTranslationText(
        "Screen Saver\r\nClose=Schliessen\r\nAbout=Info\r\ngeneral=x\r\n"
        "&Resize to fit screen=&Anpassen\r\nGeneral=Allgemein\r\n");
    EXPECT_EQ(panelCaption(table, "btnClose"), "Schliessen");
    // The key is looked up without its dots, and the suffix is added after translation, giving
    // "Info...". The " *" of the size buttons works the same way, while the ampersand belongs to
    // the key.
    EXPECT_EQ(panelCaption(table, "btnAbout"), "Info...");
    EXPECT_EQ(panelCaption(table, "btnWebsite"), "Website...");
    EXPECT_EQ(panelCaption(table, "rbSizeResize"), "&Anpassen *");
    EXPECT_EQ(panelCaption(table, "rbSizeResizeBig"), "Resize &only if too big to fit screen *");
    EXPECT_EQ(panelCaption(table, "tsGeneral"), "Allgemein");
    EXPECT_EQ(panelCaption(table, "GroupBox10"), "Allgemein");
    // A name without a row in the caption table yields an empty string.
    EXPECT_EQ(panelCaption(table, "gbDualMonitor"), "");

    // Untranslated, every control keeps its design caption; each control has one row.
    const auto renamed = RenameFormControls(CaptionTable{});
    ASSERT_EQ(renamed.size(), kPanelCaptions.size());
    std::set<std::string> controls;
    for (const auto& [control, caption] : renamed) {
        // insert reports false in second for a name already in the set, which exposes a control
        // listed twice.
        EXPECT_TRUE(controls.insert(control).second) << control;
        EXPECT_FALSE(caption.empty()) << control;
    }
    EXPECT_EQ(renamed.front(), (std::pair<std::string, std::string>{"btnAbout", "About..."}));
    EXPECT_EQ(renamed.back().first, "cbDisableDualMonitor");
}

// Records the writes a store receives and can refuse them.
class RecordingStore final : public SettingsStore {
  public:
    bool refuse = false;
    // Filled before the refusal is decided, so a refused write is recorded too.
    std::vector<std::vector<std::pair<std::string, SettingValue>>> writes;

    std::optional<std::map<std::string, SettingValue>> values(const std::string&) override {
        return std::nullopt;
    }
    bool write(const std::string&, const std::vector<std::pair<std::string, SettingValue>>& values,
               const std::vector<std::string>&) override {
        writes.push_back(values);
        return !refuse;
    }
};

// The stored 3 means None with Random; choosing Resize must turn it into 0 in the saved values.
// The second close returns AlreadyClosed and leaves the store with a single write.
TEST(ConfigurationRun, WritesEveryValueInOrderOnceHoweverOftenItCloses) {
    SaverData data;
    data.package.texts.SaverName() = "Panel";
    data.package.header.MelodyCount = 2;
    data.settings.Stretch = 3;
    ConfigurationRun run(data, 1);
    ConfigPanelState state = run.initialState();
    state.size = SizeButton::Resize;
    RecordingStore store;
    EXPECT_EQ(run.FormClose(store, state), ConfigurationRun::CloseOutcome::Stored);
    EXPECT_EQ(run.FormClose(store, state), ConfigurationRun::CloseOutcome::AlreadyClosed);
    ASSERT_EQ(store.writes.size(), 1u);
    const auto& written = store.writes[0];
    ASSERT_EQ(written.size(), kSettingsTable.size());
    // Names are compared position by position with the settings table, so a missing, extra or
    // reordered value fails.
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i].first, kSettingsTable[i].name);
    EXPECT_EQ(written[1].second, SettingValue::integer(0));  // Stretch
}

// A failed write closes the run as well: the second call does not try again, although the store
// would still refuse, and reports AlreadyClosed instead of a second failure.
TEST(ConfigurationRun, AFailedWriteIsReportedOnce) {
    SaverData data;
    data.package.texts.SaverName() = "Panel";
    ConfigurationRun run(data, 1);
    RecordingStore store;
    store.refuse = true;
    EXPECT_EQ(run.FormClose(store, run.initialState()),
              ConfigurationRun::CloseOutcome::WriteFailed);
    EXPECT_EQ(run.FormClose(store, run.initialState()),
              ConfigurationRun::CloseOutcome::AlreadyClosed);
    EXPECT_NE(run.writeFailureMessage().find("\"Panel\""), std::string::npos);
}

// The starting state must already obey the sound page rule, before the user touches a control. A
// new run is built after the count changes, and a single melody is enough to keep the built-in
// playlist selected.
TEST(ConfigurationRun, PackageWithoutMelodiesSelectsTheUsersOwnPlaylist) {
    SaverData data;
    data.package.header.MelodyCount = 0;
    EXPECT_TRUE(ConfigurationRun(data, 1).initialState().useCustomPlaylist);
    data.package.header.MelodyCount = 1;
    EXPECT_FALSE(ConfigurationRun(data, 1).initialState().useCustomPlaylist);
}

}  // namespace
}  // namespace glimmora::test
