// The configuration dialog as a user meets it, on Qt's off-screen platform:
// a value changed on every page, the dialog closed in each of its four ways,
// the settings file read back, a second dialog showing what was stored, the
// translated Close button, and the live effect preview painting on its surface.

#include "ui/config_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include "exit/links.h"
#include "platform/qt_bitmap.h"
#include "settings/file_settings_store.h"
#include "settings/saver_data.h"
#include "tests/package/package_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_link_opener.h"
#include "ui/effect_preview_frame.h"

namespace glimmora::test {
namespace {

// A saver with two melodies and the user's own playlist allowed, and its folders.
struct SaverFixture {
    TempDir dir;
    std::string file = dir.file("saver");
    FileSettingsStore store{dir.path()};

    explicit SaverFixture(const std::string& translation = {}, const std::string& website = {}) {
        ensureQtApplication();
        PackageContent c;
        c.texts.SaverName() = "Panel Test";
        c.texts.text[2] = website;
        c.texts.text[17] = translation;
        c.header.Stretch = 3;
        c.header.Seconds = 5;
        c.header.EffectSpeed = 4;
        c.header.Loop = 1;
        c.header.ExitMouseMove = c.header.ExitMouseButton = c.header.ExitKeyboard =
            c.header.ExitESC = 1;
        c.header.CustomPlaylistAllowed = 1;
        for (int i = 0; i < 2; ++i) {
            PackagedPiece<MelodyRecord> melody;
            melody.record.Ext = ".ogg";
            melody.data = payload({uint8_t(i + 1)}, false);
            c.melodies.push_back(melody);
        }
        EXPECT_TRUE(writePackageFile(file, c).ok);
    }

    SaverData load() {
        SaverData data;
        Random random(1);
        EXPECT_TRUE(loadSaver(file, ReadMode::Configuration, false, store, random, data).ok);
        return data;
    }
    std::map<std::string, SettingValue> stored() {
        return store.values(settingsKey("Panel Test"))
            .value_or(std::map<std::string, SettingValue>{});
    }
};

template <typename Widget>
Widget* control(QWidget& window, const char* name) {
    Widget* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

bool waitFor(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(2);
    }
    return true;
}

enum class CloseBy { CloseButton, Enter, Escape, CloseBox };

class ConfigDialogClose : public ::testing::TestWithParam<CloseBy> {};

TEST_P(ConfigDialogClose, StoresEveryValueAndShowsItAgain) {
    SaverFixture saver;
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, saver.store);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // One change on every page.
    control<QSpinBox>(window, "edSeconds")->setValue(9);
    control<QRadioButton>(window, "rbMixed")->click();
    control<QCheckBox>(window, "cbDesktop")->click();
    window.showPage(PanelPage::Position);
    EXPECT_TRUE(control<QWidget>(window, "gbPosition")->isEnabled());  // stored 3
    control<QRadioButton>(window, "rbSizeResize")->click();
    EXPECT_FALSE(control<QWidget>(window, "gbPosition")->isEnabled());
    window.showPage(PanelPage::Effects);
    control<QPushButton>(window, "btnSelectAll")->click();
    auto* effects = control<QListWidget>(window, "lbEffects");
    effects->item(1)->setCheckState(Qt::Unchecked);
    control<QSlider>(window, "tbEffectSpeed")->setValue(8);
    window.showPage(PanelPage::Sound);
    control<QCheckBox>(window, "cbMute")->click();
    control<QRadioButton>(window, "rbPlayMyOwn")->click();
    control<QCheckBox>(window, "cbShuffle")->click();
    window.showPage(PanelPage::Behavior);
    control<QCheckBox>(window, "cbExitMouseMove")->click();
    const ConfigPanelState changed = window.panelState();

    switch (GetParam()) {
        case CloseBy::CloseButton:
            control<QPushButton>(window, "btnClose")->click();
            break;
        case CloseBy::Enter:
            control<QCheckBox>(window, "cbExitKeyboard")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case CloseBy::Escape:
            QTest::keyClick(&window, Qt::Key_Escape);
            break;
        case CloseBy::CloseBox:
            window.close();
            break;
    }
    EXPECT_FALSE(window.isVisible());

    std::string all(120, '\0');
    for (size_t i = 0; i < all.size(); ++i) all[i] = char(i + 1);
    all.erase(1, 1);
    const std::map<std::string, SettingValue> expected = {
        {"Seconds", SettingValue::integer(9)},
        {"Stretch", SettingValue::integer(0)},
        {"DisplayOrder", SettingValue::integer(2)},
        {"DesktopStart", SettingValue::integer(1)},
        {"Loop", SettingValue::integer(1)},
        {"Mute", SettingValue::integer(1)},
        {"ShuffleMelody", SettingValue::integer(1)},
        {"Effect", SettingValue::string(all)},
        {"EffectSpeed", SettingValue::integer(8)},
        {"PlayOneRandom", SettingValue::integer(0)},
        {"ExitMouseMove", SettingValue::integer(0)},
        {"ExitMouseButton", SettingValue::integer(1)},
        {"ExitKeyboard", SettingValue::integer(1)},
        {"ExitESC", SettingValue::integer(1)},
        {"UseCustomPlaylist", SettingValue::integer(1)},
        {"DisableTwoMonitors", SettingValue::integer(0)},
    };
    EXPECT_EQ(saver.stored(), expected);

    // A second configuration run shows what was stored; "Stretch" 0 has no
    // place, so the position buttons are back at Center.
    const SaverData again = saver.load();
    ConfigurationRun secondRun(again, 1);
    ConfigWindow second(secondRun, saver.store);
    ConfigPanelState shown = changed;
    shown.place = PlaceButton::Center;
    EXPECT_EQ(second.panelState(), shown);
}

INSTANTIATE_TEST_SUITE_P(Dialog, ConfigDialogClose,
                         ::testing::Values(CloseBy::CloseButton, CloseBy::Enter, CloseBy::Escape,
                                           CloseBy::CloseBox));

TEST(ConfigDialog, TranslationRenamesTheCloseButton) {
    SaverFixture saver("Screen Saver\r\nClose=Schliessen\r\nabout=Info\r\n");
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, saver.store);
    EXPECT_EQ(control<QPushButton>(window, "btnClose")->text(), QStringLiteral("Schliessen"));
    EXPECT_EQ(control<QPushButton>(window, "btnAbout")->text(), QStringLiteral("About..."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Panel Test"));
}

// The Website button completes the package's address and opens it; the credit
// link opens the project's page. Both go through the window's opener.
TEST(ConfigDialog, WebsiteButtonAndCreditLinkOpenTheirAddresses) {
    SaverFixture saver({}, "WWW.example.org/saver");
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    RecordingLinkOpener opener;
    ConfigWindow window(run, saver.store, &opener);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(control<QPushButton>(window, "btnWebsite"), Qt::LeftButton);
    QLabel* link = control<QLabel>(window, "Link");
    ASSERT_NE(link, nullptr);
    emit link->linkActivated(QStringLiteral("credit"));
    const std::vector<std::string> expected{"http://WWW.example.org/saver", creditAddress()};
    EXPECT_EQ(opener.opened, expected);
}

TEST(ConfigDialog, TheLastExitConditionCannotBeTurnedOff) {
    SaverFixture saver;
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, saver.store);
    window.show();
    window.showPage(PanelPage::Behavior);
    for (const char* name : {"cbExitMouseMove", "cbExitMouseButton", "cbExitKeyboard"})
        control<QCheckBox>(window, name)->click();
    auto* escape = control<QCheckBox>(window, "cbExitEscape");
    escape->click();
    EXPECT_TRUE(escape->isChecked());
    control<QCheckBox>(window, "cbExitKeyboard")->click();
    escape->click();
    EXPECT_FALSE(escape->isChecked());
    EXPECT_TRUE(window.panelState().exitKeyboard);
}

// A store that cannot be written, like a full disk.
class RefusingStore final : public SettingsStore {
  public:
    int writes = 0;
    std::optional<std::map<std::string, SettingValue>> values(const std::string&) override {
        return std::nullopt;
    }
    bool write(const std::string&, const std::vector<std::pair<std::string, SettingValue>>&,
               const std::vector<std::string>&) override {
        ++writes;
        return false;
    }
};

TEST(ConfigDialog, AFailedWriteIsToldOnceAndTheDialogStillCloses) {
    SaverFixture saver;
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    RefusingStore store;
    ConfigWindow window(run, store);
    window.show();
    int messages = 0;
    QString text;
    // The message box is modal: it is read and closed from the event loop it runs.
    const auto closeMessage = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++messages;
            text = box->text();
            box->accept();
        }
    };
    QTimer::singleShot(50, closeMessage);
    control<QPushButton>(window, "btnClose")->click();
    EXPECT_FALSE(window.isVisible());
    window.close();
    QTimer::singleShot(50, closeMessage);
    QTest::qWait(150);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(store.writes, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("could not be saved"))) << text.toStdString();
}

// Whether the preview surface shows exactly this picture.
bool shows(ScreenWidget& surface, const Bitmap32& picture) {
    return surface.display() == picture;
}

TEST(ConfigDialog, EffectClickPlaysInThePreviewAndASecondClickTurnsItRound) {
    SaverFixture saver;
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, saver.store);
    window.show();
    window.showPage(PanelPage::Effects);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ScreenWidget& surface = window.effectPreview().surfaceWidget();
    const Bitmap32 a = previewPictureA(), b = previewPictureB();
    ASSERT_FALSE(a == b);
    ASSERT_TRUE(shows(surface, b));

    auto* effects = control<QListWidget>(window, "lbEffects");
    const auto clickItem = [&](int row) {
        effects->scrollToItem(effects->item(row));
        QTest::mouseClick(effects->viewport(), Qt::LeftButton, {},
                          effects->visualItemRect(effects->item(row)).center());
    };
    TransitionState& state = window.effectPreview().transitionState();
    // Effect 16 (a fade or slide shows intermediate pictures at every step).
    clickItem(15);
    ASSERT_TRUE(waitFor([&] { return state.TransBusy.load(); }, 5000));
    int between = 0;
    waitFor(
        [&] {
            if (!shows(surface, a) && !shows(surface, b)) ++between;
            return between >= 2 || !state.TransBusy.load();
        },
        5000);
    EXPECT_GE(between, 2) << "no picture between the two was on the surface";

    // A second click stops this preview on picture A and plays back to B.
    ASSERT_TRUE(state.TransBusy.load()) << "the preview ended before the second click";
    clickItem(15);
    ASSERT_TRUE(waitFor([&] { return !state.TransBusy.load(); }, 1000));
    EXPECT_TRUE(shows(surface, a));
    ASSERT_TRUE(waitFor([&] { return state.TransBusy.load(); }, 5000));
    ASSERT_TRUE(waitFor([&] { return !state.TransBusy.load(); }, 5000));
    EXPECT_TRUE(shows(surface, b));
    window.close();
}

}  // namespace
}  // namespace glimmora::test
