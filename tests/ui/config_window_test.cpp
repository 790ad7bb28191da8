// The configuration dialog as a user meets it, on Qt's off-screen platform:
// a value changed on every page, the dialog closed in each of its four ways,
// the settings file read back, a second dialog showing what was stored, the
// translated Close button, Enter on its buttons, its links, its one playlist
// editor, and the live effect preview painting on its surface.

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

#include "desktop/credit_link.h"
#include "platform/qt_bitmap.h"
#include "settings/custom_playlist.h"
#include "settings/file_settings_store.h"
#include "settings/saver_data.h"
#include "tests/package/package_fixture.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_link_opener.h"
#include "ui/effect_preview_frame.h"
#include "ui/playlist_editor_window.h"

namespace glimmora::test {
namespace {

// A saver with two melodies and the user's own playlist allowed, and its folders.
struct SaverFixture {
    // The order of these members matters: both the file name and the store are built from the
    // folder's path, and members are initialised in the order they are declared.
    TempDir dir;
    std::string file = dir.file("saver");
    FileSettingsStore store{dir.path()};

    // Writes the package at once, so a test only has to call load(). The Qt application comes
    // first, because widgets cannot be created without one. The two arguments become texts 17 and
    // 2 of the package; left out, they are empty.
    explicit SaverFixture(const std::string& translation = {}, const std::string& website = {}) {
        ensureQtApplication();
        PackageContent c;
        c.texts.SaverName() = "Panel Test";
        c.texts.text[2] = website;
        c.texts.text[17] = translation;
        // Starts at a value other than 0, so that the closing test finds the position group
        // enabled and can then see this setting change to 0.
        c.header.Stretch = 3;
        c.header.Seconds = 5;
        c.header.EffectSpeed = 4;
        c.header.Loop = 1;
        // All four exit conditions start switched on. The closing test switches one off and
        // expects the others to be stored as 1, and the test of the last exit condition counts its
        // clicks from here.
        c.header.ExitMouseMove = c.header.ExitMouseButton = c.header.ExitKeyboard =
            c.header.ExitESC = 1;
        c.header.CustomPlaylistAllowed = 1;
        for (int i = 0; i < 2; ++i) {
            PackagedPiece<MelodyRecord> melody;
            melody.record.Ext = ".ogg";
            // The two melodies differ in their single byte, 1 and 2.
            melody.data = payload({uint8_t(i + 1)}, false);
            c.melodies.push_back(melody);
        }
        EXPECT_TRUE(writePackageFile(file, c).ok);
    }

    // Reads the package together with what the store holds at that moment, so a call after the
    // dialog has closed gives the data a second configuration run would start from. The random
    // source has a fixed seed to keep runs alike. The check is an EXPECT because a gtest ASSERT
    // needs a function that returns void.
    SaverData load() {
        SaverData data;
        Random random(1);
        EXPECT_TRUE(loadSaver(file, ReadMode::Configuration, false, store, random, data).ok);
        return data;
    }
    // What is stored under this saver's key, which is built from the same name the constructor
    // puts into the package. A key without values gives an empty map, so a test can ask for
    // empty() to prove that nothing was written.
    std::map<std::string, SettingValue> stored() {
        return store.values(settingsKey("Panel Test"))
            .value_or(std::map<std::string, SettingValue>{});
    }
};

// Finds a child widget at whatever depth by object name and type; a widget of that name but
// another type is not found either. A miss is reported with the name and comes back as null, and
// the tests that call a method straight on the result count on the widget being there.
template <typename Widget>
Widget* control(QWidget& window, const char* name) {
    Widget* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Runs the event loop until done() holds or the time is up, and tells which it was. The condition
// is tested before the clock, so one that already holds succeeds even with no time left. Events
// have to be processed here, since timers and painting in this thread would otherwise stand still;
// the short wait keeps the loop from spinning.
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

// Changes controls on each page, closes the dialog in the way the parameter names, then compares
// the store with a full list of values and a second dialog with the state seen before closing.
// Since the expectations do not depend on the parameter, the four ways of closing are held to the
// same result.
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
    // This choice is what becomes "Stretch" 0 below, and it makes the place buttons meaningless,
    // hence the disabled group.
    control<QRadioButton>(window, "rbSizeResize")->click();
    EXPECT_FALSE(control<QWidget>(window, "gbPosition")->isEnabled());
    window.showPage(PanelPage::Effects);
    control<QPushButton>(window, "btnSelectAll")->click();
    auto* effects = control<QListWidget>(window, "lbEffects");
    // Rows count from 0 and effects from 1, so row 1 is effect 2, the one missing from the
    // expected "Effect" string.
    effects->item(1)->setCheckState(Qt::Unchecked);
    control<QSlider>(window, "tbEffectSpeed")->setValue(8);
    window.showPage(PanelPage::Sound);
    control<QCheckBox>(window, "cbMute")->click();
    control<QRadioButton>(window, "rbPlayMyOwn")->click();
    control<QCheckBox>(window, "cbShuffle")->click();
    window.showPage(PanelPage::Behavior);
    control<QCheckBox>(window, "cbExitMouseMove")->click();
    // Taken before closing, as the reference for the second dialog.
    const ConfigPanelState changed = window.panelState();

    switch (GetParam()) {
        case CloseBy::CloseButton:
            control<QPushButton>(window, "btnClose")->click();
            break;
        case CloseBy::Enter:
            // Enter on a focused push button would press that button instead of Close, so the
            // focus first goes to a check box, one on the page now shown. The key is then sent to
            // whatever holds the focus, as a real key press would be.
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

    // The stored effect list has one character per checked effect, its code being the effect's
    // number. The string starts as codes 1 to 120; index 1 holds code 2, and erasing it leaves 119
    // characters: 1, 3, 4 and so on up to 120.
    std::string all(120, '\0');
    for (size_t i = 0; i < all.size(); ++i) all[i] = char(i + 1);
    all.erase(1, 1);
    // The whole map is compared, so a missing key fails the test and so does an extra one. Values
    // that no control above touched, such as "Loop" and "ExitESC", are expected too: closing
    // writes the complete settings and not just the changes.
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

// Only the "Close" line of the translation has an effect here: the About button keeps its own text
// in spite of the "about" line, and the title is the saver's name, not the translation's first
// line. The window is never shown, so the texts must be in place once it is constructed.
TEST(ConfigDialog, TranslationRenamesTheCloseButton) {
    SaverFixture saver("Screen Saver\r\nClose=Schliessen\r\nabout=Info\r\n");
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, saver.store);
    EXPECT_EQ(control<QPushButton>(window, "btnClose")->text(), QStringLiteral("Schliessen"));
    EXPECT_EQ(control<QPushButton>(window, "btnAbout")->text(), QStringLiteral("About..."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Panel Test"));
}

// The Website button completes the package's address and opens it, through
// the window's opener.
TEST(ConfigDialog, WebsiteButtonOpensTheCompletedAddress) {
    SaverFixture saver({}, "WWW.example.org/saver");
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    RecordingLinkOpener opener;
    ConfigWindow window(run, saver.store, &opener);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(control<QPushButton>(window, "btnWebsite"), Qt::LeftButton);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://WWW.example.org/saver"});
}

// The class of the modal window that opens within `within`, closed at once;
// empty when none opens.
std::string modalWindowOpenedBy(const std::function<void()>& within) {
    std::string opened;
    QTimer closer;
    // The timer must be running before within() is called, because a dialog run modally does not
    // return until it is closed. Its nested event loop still delivers the timer's ticks, and
    // reject() on one of them ends the dialog and lets within() return.
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = modal->metaObject()->className();
            modal->reject();
        }
    });
    closer.start();
    within();
    // Leaves time for about three more ticks, so that a dialog which opens only after within() has
    // returned is still noticed and closed.
    QTest::qWait(30);
    return opened;
}

// The credit link leads where the chooser says: the home page, the installed
// README, or the About window when neither is there.
TEST(ConfigDialog, CreditLinkOpensTheHomePageTheReadmeOrTheAboutWindow) {
    SaverFixture saver;
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    RecordingLinkOpener opener;
    ConfigWindow window(run, saver.store, &opener);
    window.show();
    QLabel* link = control<QLabel>(window, "Link");
    ASSERT_NE(link, nullptr);
    using Kind = CreditLinkTarget::Kind;
    // Each target is paired with the class of the modal window expected for it; the empty string
    // stands for none.
    const std::pair<CreditLinkTarget, const char*> cases[] = {
        {{Kind::HomePage, "https://example.org/?refid=scr"}, ""},
        {{Kind::Document, "/usr/share/doc/glimmora/README.md"}, ""},
        {{Kind::AboutWindow, ""}, "glimmora::AboutWindow"},
    };
    for (const auto& [target, modal] : cases) {
        // The init-capture gives the chooser its own copy: C++17 does not let a lambda capture a
        // structured binding directly, and the last chooser stays set after the loop has ended.
        window.setCreditLinkChooser([target = target] { return target; });
        // The signal is emitted directly, so the test need not hit the link's text with the mouse.
        // The "#" is only the label's link; where it leads comes from the chooser.
        EXPECT_EQ(modalWindowOpenedBy([&] { emit link->linkActivated(QStringLiteral("#")); }),
                  modal);
    }
    // The two lists are checked after all three cases, which also proves that the About case
    // opened neither an address nor a document.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/?refid=scr"});
    EXPECT_EQ(opener.documents, std::vector<std::string>{"/usr/share/doc/glimmora/README.md"});
    EXPECT_TRUE(window.isVisible());
}

// Enter on a focused button presses that button and the dialog stays; Enter
// anywhere else presses Close, which stores the settings.
struct EnterCase {
    // Object name of the button. It also serves as the suffix of the test's name, so it has to be
    // unique among the cases and made of letters, digits or underscores.
    const char* button;
    PanelPage page;
    const char* modal;  // the class of the window the button opens, if any
};

// gtest finds this overload by argument-dependent lookup and prints the button's name for a case
// instead of its raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.button;
}

class ConfigDialogEnter : public ::testing::TestWithParam<EnterCase> {};

// A key the button did not handle would go on to the dialog, where Enter means Close. The test
// therefore checks both sides: exactly one click on the button, and a dialog that is still visible
// with nothing stored.
TEST_P(ConfigDialogEnter, OnAFocusedButtonPressesThatButton) {
    const EnterCase& c = GetParam();
    SaverFixture saver({}, "example.org");
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    RecordingLinkOpener opener;
    ConfigWindow window(run, saver.store, &opener);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The page has to be shown before setFocus(), since a widget on a hidden page cannot hold the
    // focus.
    window.showPage(c.page);
    auto* button = control<QPushButton>(window, c.button);
    ASSERT_NE(button, nullptr);
    button->setFocus();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // Some of these buttons open a modal window, which would block the key press for good; the
    // helper closes it and returns its class for comparison.
    EXPECT_EQ(modalWindowOpenedBy([&] { QTest::keyClick(button, Qt::Key_Return); }), c.modal);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(window.isVisible()) << "Enter on " << c.button << " closed the dialog";
    EXPECT_TRUE(saver.stored().empty()) << "Enter on " << c.button << " stored the settings";
    window.close();
}

INSTANTIATE_TEST_SUITE_P(Buttons, ConfigDialogEnter,
                         ::testing::Values(EnterCase{"btnAbout", PanelPage::General,
                                                     "glimmora::AboutWindow"},
                                           EnterCase{"btnWebsite", PanelPage::General, ""},
                                           EnterCase{"btnPlaylistEditor", PanelPage::Sound,
                                                     "glimmora::PlaylistEditorWindow"},
                                           EnterCase{"btnSelectAll", PanelPage::Effects, ""},
                                           EnterCase{"btnSelectNone", PanelPage::Effects, ""}),
                         [](const auto& info) { return std::string(info.param.button); });

// A store whose writes can be made to fail, as a settings folder that cannot
// be written; reads come from the saver's file.
class SwitchableStore final : public SettingsStore {
  public:
    // Keeps only a reference, so the inner store must outlive this one.
    explicit SwitchableStore(SettingsStore& inner) : inner_(inner) {}
    bool readOnly = false;
    std::optional<std::map<std::string, SettingValue>> values(const std::string& key) override {
        return inner_.values(key);
    }
    bool write(const std::string& key,
               const std::vector<std::pair<std::string, SettingValue>>& values,
               const std::vector<std::string>& deletions) override {
        // While readOnly is set the inner store is not called at all, so it keeps its earlier
        // values and the caller sees an ordinary failed write.
        return !readOnly && inner_.write(key, values, deletions);
    }

  private:
    SettingsStore& inner_;
};

// "Edit My Playlist..." opens the same editor each time: closing it leaves the
// Sound Preview playing, and after a failed save the next opening shows the
// edited list, not the stored one.
TEST(ConfigDialog, ThePlaylistEditorLivesAsLongAsTheDialog) {
    SaverFixture saver;
    const std::string tune = saver.dir.file("tune.wav");
    writeBytes(tune, {0});
    // Saved through the saver's own store before load(), so the editor has two entries to show
    // when it first opens.
    ASSERT_TRUE(SaveCustomPlayList(saver.store, "Panel Test", {tune, "/m/b.mid"}));
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    // Declared before the window, which uses it, so that it is destroyed after it.
    SwitchableStore store(saver.store);
    ConfigWindow window(run, store);
    // Set when the editor asks for its preview player. The pointer does not own the fake, which
    // belongs to whoever took the unique_ptr, so it can be read between two openings only while
    // that owner keeps the player.
    FakeMediaPlayer* player = nullptr;
    window.playlistEditor().setPreviewPlayerMaker([&] {
        auto made = std::make_unique<FakeMediaPlayer>();
        player = made.get();
        return made;
    });
    window.show();
    window.showPage(PanelPage::Sound);
    auto* openEditor = control<QPushButton>(window, "btnPlaylistEditor");

    // Each opening runs `inEditor` inside the editor's modal loop.
    const auto withEditor = [&](const std::function<void(QDialog&)>& inEditor) {
        // Queued before the click, because the click returns only when the editor has closed; the
        // shot then fires inside the editor's own event loop. That is also why capturing the
        // parameter by reference works: it is still alive while the click is blocked.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_EQ(editor, static_cast<QDialog*>(&window.playlistEditor()));
            inEditor(*editor);
            // Closes the editor if inEditor left it open, for otherwise the click below would
            // never return.
            if (editor->isVisible()) editor->reject();
        });
        QTest::mouseClick(openEditor, Qt::LeftButton);
    };
    const auto editorRows = [&](QDialog& editor) {
        QStringList rows;
        auto* list = editor.findChild<QListWidget*>(QStringLiteral("lbMelodies"));
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    };
    const auto press = [](QDialog& editor, const char* name) {
        QTest::mouseClick(editor.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    };

    withEditor([&](QDialog& editor) {
        EXPECT_EQ(editorRows(editor), (QStringList{QString::fromStdString(tune), "/m/b.mid"}));
        press(editor, "btnPlay");
        // Row 1 is "/m/b.mid", so deleting it leaves the tune alone in the list.
        editor.findChild<QListWidget*>(QStringLiteral("lbMelodies"))->setCurrentRow(1);
        press(editor, "btnMelodyDelete");
        // Has to be set before Close is pressed, since closing the editor is what saves the list.
        store.readOnly = true;
        press(editor, "btnClose");
    });
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->playing) << "closing the editor stopped the Sound Preview";
    // The click has returned and the editor is closed, yet the message is still on the screen. It
    // is therefore looked for among the visible top-level windows.
    QMessageBox* box = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QMessageBox*>(top); found && found->isVisible()) box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Your playlist could not be saved."));
    box->accept();

    // The store still holds both entries, so a list with only the tune can come from nowhere but
    // the editor that was kept. With writing allowed again, this second closing saves it, as the
    // last check of the stored playlist shows.
    store.readOnly = false;
    withEditor([&](QDialog& editor) {
        EXPECT_EQ(editorRows(editor), QStringList{QString::fromStdString(tune)});
        EXPECT_TRUE(player->playing);
        press(editor, "btnStop");
        press(editor, "btnClose");
    });
    EXPECT_FALSE(player->isOpen);
    EXPECT_EQ(readPlaylist(saver.store, "Panel Test"), std::vector<std::string>{tune});
    window.close();
}

TEST(ConfigDialog, TheLastExitConditionCannotBeTurnedOff) {
    SaverFixture saver;
    const SaverData data = saver.load();
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, saver.store);
    window.show();
    window.showPage(PanelPage::Behavior);
    // Switches off three of the four conditions and leaves Escape as the last one, so the next
    // click on it must have no effect. Once the keyboard condition is back on, the same click is
    // accepted.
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
    // No stored settings at all, as for a saver that is configured for the first time.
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
    // Queued before the click, as the click does not return while the message box runs its own
    // event loop. The delay gives the box time to open, because the shot fires only once.
    QTimer::singleShot(50, closeMessage);
    control<QPushButton>(window, "btnClose")->click();
    EXPECT_FALSE(window.isVisible());
    // Closing the already closed window must neither write nor complain again. The second shot
    // would count another message, and the wait of 150 ms is long enough for its 50 ms to pass.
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
    // The checks below tell the pictures apart by comparison and would prove nothing if the two
    // were equal.
    const Bitmap32 a = previewPictureA(), b = previewPictureB();
    ASSERT_FALSE(a == b);
    ASSERT_TRUE(shows(surface, b));

    auto* effects = control<QListWidget>(window, "lbEffects");
    // List items are not widgets, so the click goes to the viewport at the item's centre.
    // Scrolling comes first, because the rectangle of an item out of view lies outside the
    // viewport.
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
    // Stops as soon as two samples were neither A nor B, while the play is still running, because
    // the second click has to interrupt it. It also stops when the play ends early; the result is
    // ignored, as the count is checked next.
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
    // The new play has to be seen starting before its end is awaited: just after the interruption
    // TransBusy is false, and waiting for false alone would succeed at once with picture A still
    // shown.
    ASSERT_TRUE(waitFor([&] { return state.TransBusy.load(); }, 5000));
    ASSERT_TRUE(waitFor([&] { return !state.TransBusy.load(); }, 5000));
    EXPECT_TRUE(shows(surface, b));
    window.close();
}

}  // namespace
}  // namespace glimmora::test
