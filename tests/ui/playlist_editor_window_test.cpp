// The playlist editor window: loading on showing, the buttons' states, the
// preview and its failures, and the store after closing.

#include "ui/playlist_editor_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "settings/custom_playlist.h"
#include "settings/memory_settings_store.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/qt_application.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

using Entries = std::vector<std::string>;
// Also the title the editor gives its message boxes, which the preview test checks.
const std::string kSaver = "Demo";
// The buttons that need an entry to work on. Add and Close are left out because they must work on
// an empty list too: the Remove All test clicks Add while these six are disabled.
const char* const kEditingButtons[] = {"btnMelodyDelete", "btnMelodyDelAll", "btnMelodyUp",
                                       "btnMelodyDown",   "btnPlay",         "btnStop"};

// A store whose writes fail, as a settings folder that cannot be written.
class ReadOnlyStore : public SettingsStore {
  public:
    // Reads go on working while writes fail, so a test can compare the store with what the window
    // shows after a failed save.
    std::optional<std::map<std::string, SettingValue>> values(const std::string& key) override {
        return memory.values(key);
    }
    bool write(const std::string& key,
               const std::vector<std::pair<std::string, SettingValue>>& values,
               const std::vector<std::string>& deletions = {}) override {
        // The flag is tested first, so a refused write never reaches the memory store and the
        // values saved earlier stay whole.
        return !readOnly && memory.write(key, values, deletions);
    }
    // Starts false so that a test can fill the store through storeEntries() and only then make the
    // next save fail.
    bool readOnly = false;

  private:
    MemorySettingsStore memory;
};

class PlaylistEditor : public ::testing::Test {
  protected:
    // The window is a member of the fixture, and a widget can't be built before the application
    // object. This runs once, ahead of the first fixture's construction; SetUp() would be too
    // late.
    static void SetUpTestSuite() { ensureQtApplication(); }
    // Runs before the fixture's members are destroyed. A box owned by the window is therefore
    // deleted first and takes itself out of its parent's children, so it isn't deleted twice.
    void TearDown() override {
        // Message boxes left open by a test.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(top)) delete top;
    }

    // The ASSERT needs a void function, and on failure it leaves only this helper; the calling
    // test runs on with the failure recorded.
    void storeEntries(const Entries& entries) {
        ASSERT_TRUE(SaveCustomPlayList(store, kSaver, entries));
    }
    QPushButton* button(const char* name) {
        auto* found = window.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* list() { return window.findChild<QListWidget*>(QStringLiteral("lbMelodies")); }
    // Reads the texts from the widget, in row order, so edits show here before they are saved.
    QStringList rows() {
        QStringList shown;
        for (int i = 0; i < list()->count(); ++i) shown << list()->item(i)->text();
        return shown;
    }
    // The six buttons must change together. A button that differs from the first is reported by
    // name without ending the test, and the first one's state is the answer.
    bool editingEnabled() {
        for (const char* name : kEditingButtons)
            if (button(name)->isEnabled() != button(kEditingButtons[0])->isEnabled())
                ADD_FAILURE() << name << " differs from the other editing buttons";
        return button(kEditingButtons[0])->isEnabled();
    }
    // Hidden boxes are passed over because an accepted box may still exist as an object. Tests
    // accept each box before they look for the next, as only the first visible one is returned.
    QMessageBox* messageBox() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
        return nullptr;
    }

    // Declared before the window, which works on this store: it has to exist when the window is
    // built and to outlive it.
    ReadOnlyStore store;
    PlaylistEditorWindow window{
        store, kSaver,
        CaptionTable::fromTranslationText("Screen Saver\nMy Playlist=Meine Liste\nAdd=Hinzu")};
};

TEST_F(PlaylistEditor, ShowingLoadsTheStoreAndSelectsTheFirstEntry) {
    EXPECT_FALSE(editingEnabled());  // the design state
    // Written item by item rather than through storeEntries(), to put an empty entry in the
    // middle.
    ASSERT_TRUE(store.write(playlistKey(kSaver), {{"item0", SettingValue::string("/m/a.mid")},
                                                  {"item1", SettingValue::string("")},
                                                  {"item2", SettingValue::string("/m/c.wav")}}));
    // The list is still empty here. If closing an unshown window saved it, the three stored
    // entries would be lost, which the next line rules out.
    window.reject();  // never shown: nothing loaded, nothing written
    EXPECT_EQ(readPlaylist(store, kSaver), (Entries{"/m/a.mid", "", "/m/c.wav"}));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Meine Liste"));
    EXPECT_EQ(button("btnMelodyAdd")->text(), QStringLiteral("Hinzu"));
    // The translation text has no line for Remove or Sound Preview, so both keep their English
    // captions.
    EXPECT_EQ(button("btnMelodyDelete")->text(), QStringLiteral("Remove"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblSoundPreview"))->text(),
              QStringLiteral("Sound Preview"));
    // The empty item1 gets no row: three stored items give two rows, though readPlaylist() above
    // returns all three.
    EXPECT_EQ(rows(), (QStringList{"/m/a.mid", "/m/c.wav"}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(editingEnabled());
}

TEST_F(PlaylistEditor, EditingThenClosingWritesTheStore) {
    storeEntries({"a", "b", "c", "d", "e"});
    window.show();
    // Removing the last row, 4, leaves a to d, so the selection has to fall back to row 3.
    // Removing row 0 afterwards leaves b, c, d with the selection still on row 0.
    list()->setCurrentRow(4);
    QTest::mouseClick(button("btnMelodyDelete"), Qt::LeftButton);
    EXPECT_EQ(list()->currentRow(), 3);  // the new last entry
    list()->setCurrentRow(0);
    QTest::mouseClick(button("btnMelodyDelete"), Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(list()->currentRow(), 0);
    QTest::mouseClick(button("btnMelodyUp"), Qt::LeftButton);  // on the first: nothing
    // Swaps b and c, and the selection follows the moved entry from row 0 to row 1.
    QTest::mouseClick(button("btnMelodyDown"), Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{"c", "b", "d"}));
    EXPECT_EQ(list()->currentRow(), 1);

    QTest::keyClick(&window, Qt::Key_Escape);  // every way of closing stores
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readPlaylist(store, kSaver), (Entries{"c", "b", "d"}));
    // Three entries fill item0 to item2, and item3 is deleted to mark the end. Reading stops at
    // that gap, so the old item4 can stay without coming back into the list.
    EXPECT_FALSE(store.value(playlistKey(kSaver), "item3").has_value());
    EXPECT_EQ(store.value(playlistKey(kSaver), "item4")->text, "e");  // beyond the gap

    // The next opening reads the store again.
    storeEntries({"x"});
    window.show();
    EXPECT_EQ(rows(), QStringList{"x"});
}

// Enter on a focused button presses it and the editor stays; Enter in the
// list presses Close, which stores the list.
TEST_F(PlaylistEditor, EnterPressesTheFocusedButtonAndInTheListCloses) {
    storeEntries({"a", "b", "c"});
    // Replaces the file dialog, which would otherwise wait for a user.
    window.setFileChooser([](QWidget*, const QString&) { return QStringList{"/m/d.wav"}; });
    window.setPreviewPlayerMaker([] { return std::make_unique<FakeMediaPlayer>(); });
    window.show();
    // The order matters, as each row starts from the list and selection the row before left. Down
    // moves "a" to row 1, Up brings it back to row 0, Add appends without moving the selection,
    // and so Delete removes "a".
    const std::pair<const char*, QStringList> presses[] = {
        {"btnMelodyDown", {"b", "a", "c"}},
        {"btnMelodyUp", {"a", "b", "c"}},
        {"btnPlay", {"a", "b", "c"}},  // "a" is missing: a message, not a closing
        {"btnStop", {"a", "b", "c"}},
        {"btnMelodyAdd", {"a", "b", "c", "/m/d.wav"}},
        {"btnMelodyDelete", {"b", "c", "/m/d.wav"}},
    };
    for (const auto& [name, expected] : presses) {
        QPushButton* pressed = button(name);
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible()) << "Enter on " << name << " closed the editor";
        EXPECT_EQ(rows(), expected) << name;
        // The Play step leaves a message open. It has to be closed before the next button is given
        // the focus and the key.
        if (QMessageBox* box = messageBox()) box->accept();
    }
    // Still the entries from the start: the buttons change only the list on screen, and the store
    // is written on closing.
    EXPECT_EQ(readPlaylist(store, kSaver), (Entries{"a", "b", "c"}));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readPlaylist(store, kSaver), (Entries{"b", "c", "/m/d.wav"}));
}

TEST_F(PlaylistEditor, RemoveAllDisablesTheEditingButtonsAndAddEnablesThem) {
    storeEntries({"a", "b"});
    // One answer for each click on Add, taken from the front. The empty one stands for a cancelled
    // dialog; a third click would find no answer left.
    std::vector<QStringList> answers = {{}, {"/music/one.mp3", "/music/two.wav"}};
    std::vector<QString> startFolders;
    window.setFileChooser([&](QWidget*, const QString& folder) {
        startFolders.push_back(folder);
        QStringList answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    window.show();
    QTest::mouseClick(button("btnMelodyDelAll"), Qt::LeftButton);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(editingEnabled());

    QTest::mouseClick(button("btnMelodyAdd"), Qt::LeftButton);  // cancelled
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(editingEnabled());
    QTest::mouseClick(button("btnMelodyAdd"), Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{"/music/one.mp3", "/music/two.wav"}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(editingEnabled());
    // The chooser was asked both times, so the unchanged list after the first click comes from the
    // cancelled answer and not from a click that did nothing.
    ASSERT_EQ(startFolders.size(), 2u);

    QTest::mouseClick(button("btnClose"), Qt::LeftButton);
    EXPECT_EQ(readPlaylist(store, kSaver), (Entries{"/music/one.mp3", "/music/two.wav"}));
}

TEST_F(PlaylistEditor, PlayPreviewsTheSelectedFileOrSaysWhyItCannot) {
    TempDir dir;
    const std::string present = dir.file("tune.wav");
    const std::string damaged = dir.file("damaged.ogg");
    // The content doesn't matter because the fake player decides what opens; the files only have
    // to exist.
    writeBytes(present, {0});
    writeBytes(damaged, {0});
    storeEntries({present, dir.file("gone.wav"), damaged});
    // The window owns the player, so the test keeps a plain pointer to watch and steer it. That
    // holds only while the window keeps the same player, which the count at the end confirms.
    FakeMediaPlayer* player = nullptr;
    int playersMade = 0;
    window.setPreviewPlayerMaker([&] {
        ++playersMade;
        auto made = std::make_unique<FakeMediaPlayer>();
        player = made.get();
        player->unopenable.push_back(damaged);
        return made;
    });
    window.show();

    QTest::mouseClick(button("btnPlay"), Qt::LeftButton);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->played, Entries{present});
    QTest::mouseClick(button("btnStop"), Qt::LeftButton);
    EXPECT_FALSE(player->isOpen);
    EXPECT_EQ(messageBox(), nullptr);

    list()->setCurrentRow(1);
    QTest::mouseClick(button("btnPlay"), Qt::LeftButton);
    // Still one: the missing file is caught before the player is asked to play it.
    EXPECT_EQ(player->played.size(), 1u);
    QMessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Specified file does not exist."));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Demo"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->accept();

    // A file the player cannot open is told at once, and the editor stays usable.
    list()->setCurrentRow(2);
    QTest::mouseClick(button("btnPlay"), Qt::LeftButton);
    box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              QStringLiteral("The file cannot be played.\n") + QString::fromStdString(damaged));
    box->accept();

    // A file that opens but fails while it plays is told when the player finds out.
    list()->setCurrentRow(0);
    QTest::mouseClick(button("btnPlay"), Qt::LeftButton);
    // This file opens, so there is nothing to report until the player signals the failure through
    // finish().
    EXPECT_EQ(messageBox(), nullptr);
    player->finish(PlayResult::Failed);
    box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              QStringLiteral("The file cannot be played.\n") + QString::fromStdString(present));
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(playersMade, 1);
}

TEST_F(PlaylistEditor, AFailedSaveIsReportedAndTheEditsAreKept) {
    storeEntries({"a", "b"});
    window.show();
    QTest::mouseClick(button("btnMelodyDelete"), Qt::LeftButton);
    // Set after the edit and just before closing, so the save on closing is the one that fails.
    store.readOnly = true;
    QTest::mouseClick(button("btnClose"), Qt::LeftButton);
    QMessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Your playlist could not be saved."));
    box->accept();
    EXPECT_EQ(readPlaylist(store, kSaver), (Entries{"a", "b"}));

    // Showing normally reads the store again, which would bring back "a". After a failed save the
    // window skips that and keeps the unsaved list, so closing again can store it.
    window.show();  // the edited list, not the store's
    EXPECT_EQ(rows(), QStringList{"b"});
    store.readOnly = false;
    QTest::mouseClick(button("btnClose"), Qt::LeftButton);
    EXPECT_EQ(readPlaylist(store, kSaver), Entries{"b"});
}

}  // namespace
}  // namespace glimmora::test
