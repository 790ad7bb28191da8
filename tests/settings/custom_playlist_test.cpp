// The custom playlist in the store and the playlist editor's list rules.

#include "settings/custom_playlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/custom_playlist_editor.h"
#include "settings/file_settings_store.h"
#include "settings/memory_settings_store.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

using Entries = std::vector<std::string>;
// The store key is built from this name in the helpers, and the load and save calls get the same
// name, so both sides work on the same playlist.
const std::string kSaver = "Demo";

// Writes raw "item<index>" values without going through SaveCustomPlayList, so a test can set up
// gaps and empty entries. The ASSERT inside ends only this helper on failure; the calling test
// runs on.
void storeItems(SettingsStore& store, const std::vector<std::pair<int, std::string>>& items) {
    std::vector<std::pair<std::string, SettingValue>> values;
    for (const auto& [index, path] : items)
        values.emplace_back("item" + std::to_string(index), SettingValue::string(path));
    ASSERT_TRUE(store.write(playlistKey(kSaver), values));
}

// Reads one raw value past the loader's rules: nullopt means the value is absent, which is not the
// same as present with empty text. It also reaches values behind a gap, which LoadCustomPlayList
// does not return.
std::optional<std::string> storedItem(SettingsStore& store, int index) {
    const auto value = store.value(playlistKey(kSaver), "item" + std::to_string(index));
    if (!value) return std::nullopt;
    return value->text;
}

TEST(CustomPlaylist, ReadsUpToTheFirstGap) {
    MemorySettingsStore store;
    EXPECT_TRUE(LoadCustomPlayList(store, kSaver).empty());  // no key at all
    // Index 2 is absent, so reading ends there and item3 is not returned although it is stored.
    storeItems(store, {{0, "/m/a.mid"}, {1, "/m/b.mp3"}, {3, "/m/after-gap.wav"}});
    EXPECT_EQ(LoadCustomPlayList(store, kSaver), (Entries{"/m/a.mid", "/m/b.mp3"}));
}

TEST(CustomPlaylist, EmptyValuesAreSkippedAndDroppedOnSave) {
    MemorySettingsStore store;
    // Item1 exists with empty text, so it is no gap: the loader steps over it and still reaches
    // item2.
    storeItems(store, {{0, "/m/a.mid"}, {1, ""}, {2, "/m/c.wav"}});
    // A value of the wrong type counts as empty too; reading goes on after it.
    ASSERT_TRUE(store.write(playlistKey(kSaver), {{"item3", SettingValue::integer(5)},
                                                  {"item4", SettingValue::string("/m/e.wav")}}));
    const Entries entries = LoadCustomPlayList(store, kSaver);
    EXPECT_EQ(entries, (Entries{"/m/a.mid", "/m/c.wav", "/m/e.wav"}));

    // Three entries are saved as item0 to item2 and item3 is deleted. That new gap keeps the old
    // item4 from being read as a fourth entry.
    ASSERT_TRUE(SaveCustomPlayList(store, kSaver, entries));
    EXPECT_EQ(storedItem(store, 1), "/m/c.wav");  // the entries after the empty one moved up
    EXPECT_EQ(storedItem(store, 2), "/m/e.wav");
    EXPECT_EQ(storedItem(store, 3), std::nullopt);
    EXPECT_EQ(LoadCustomPlayList(store, kSaver), entries);
}

// The first index after the new list has to be deleted, since only a gap ends the list. If item3
// stayed, loading would return x, y, z, d, e.
TEST(CustomPlaylist, ShrinkingFromFiveToThreeDeletesItem3AndLeavesItem4) {
    MemorySettingsStore store;
    storeItems(store, {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}});
    ASSERT_TRUE(SaveCustomPlayList(store, kSaver, {"x", "y", "z"}));
    EXPECT_EQ(storedItem(store, 0), "x");
    EXPECT_EQ(storedItem(store, 2), "z");
    EXPECT_EQ(storedItem(store, 3), std::nullopt);
    EXPECT_EQ(storedItem(store, 4), "e");  // beyond the gap: kept, never read
    EXPECT_EQ(LoadCustomPlayList(store, kSaver), (Entries{"x", "y", "z"}));

    // For an empty list the gap falls at index 0, so loading returns nothing whatever is still
    // stored at higher indices.
    ASSERT_TRUE(SaveCustomPlayList(store, kSaver, {}));
    EXPECT_EQ(storedItem(store, 0), std::nullopt);
    EXPECT_TRUE(LoadCustomPlayList(store, kSaver).empty());
}

// The paths hold non-ASCII letters and the characters '=' and ';', which a text file could take
// for syntax. The order is unsorted and one path occurs twice, so sorting or dropping duplicates
// would fail here too.
TEST(CustomPlaylist, RoundTripsThroughTheSettingsFile) {
    TempDir dir;
    FileSettingsStore store(dir.path());
    const Entries entries{"/music/Été.mp3", "/music/a=b;c.wav", "/music/a.mid", "/music/a.mid"};
    ASSERT_TRUE(SaveCustomPlayList(store, kSaver, entries));
    EXPECT_EQ(LoadCustomPlayList(store, kSaver), entries);
}

// The editor's list -------------------------------------------------------

CustomPlaylistEditor editorWith(Entries entries, int selected) {
    // The selection has to come after the load, because loading sets it itself. Passing -1 gives
    // an editor with entries but nothing selected.
    CustomPlaylistEditor editor;
    editor.load(std::move(entries));
    editor.select(selected);
    return editor;
}

TEST(CustomPlaylistEditor, LoadingSelectsTheFirstEntryAndSetsTheButtons) {
    CustomPlaylistEditor editor;
    editor.load({});
    EXPECT_FALSE(editor.editingEnabled());
    EXPECT_EQ(editor.selected(), -1);
    // A second load on the same editor replaces the empty state: the selection goes from -1 to 0
    // and editing is enabled again.
    editor.load({"a", "b"});
    EXPECT_TRUE(editor.editingEnabled());
    EXPECT_EQ(editor.selected(), 0);
}

TEST(CustomPlaylistEditor, EditOperations) {
    // The edit is a plain function pointer, so the lambdas in the table cannot capture anything.
    // In every row editing ends up disabled exactly when the resulting list is empty.
    struct Case {
        const char* what;
        Entries entries;
        int selected;
        void (*edit)(CustomPlaylistEditor&);
        Entries after;
        int selectedAfter;
        bool enabledAfter;
    };
    // Removing keeps the selected index unless it falls off the end: 2 of three becomes 1, while a
    // removed middle entry leaves 1, now on "c". Without a selection nothing is removed, but the
    // first entry becomes selected. A move takes the selection along, so "c" going from 2 to 1
    // stays selected. Adding leaves the selection alone unless the list was empty.
    const Case cases[] = {
        {"remove the last of three",
         {"a", "b", "c"},
         2,
         [](CustomPlaylistEditor& e) { e.removeSelected(); },
         {"a", "b"},
         1,
         true},
        {"remove the middle one",
         {"a", "b", "c"},
         1,
         [](CustomPlaylistEditor& e) { e.removeSelected(); },
         {"a", "c"},
         1,
         true},
        {"remove the only one",
         {"a"},
         0,
         [](CustomPlaylistEditor& e) { e.removeSelected(); },
         {},
         -1,
         false},
        {"remove without a selection",
         {"a", "b"},
         -1,
         [](CustomPlaylistEditor& e) { e.removeSelected(); },
         {"a", "b"},
         0,
         true},
        {"remove all",
         {"a", "b"},
         1,
         [](CustomPlaylistEditor& e) { e.removeAll(); },
         {},
         -1,
         false},
        {"up",
         {"a", "b", "c"},
         2,
         [](CustomPlaylistEditor& e) { e.moveUp(); },
         {"a", "c", "b"},
         1,
         true},
        {"up on the first",
         {"a", "b"},
         0,
         [](CustomPlaylistEditor& e) { e.moveUp(); },
         {"a", "b"},
         0,
         true},
        {"down",
         {"a", "b", "c"},
         0,
         [](CustomPlaylistEditor& e) { e.moveDown(); },
         {"b", "a", "c"},
         1,
         true},
        {"down on the last",
         {"a", "b"},
         1,
         [](CustomPlaylistEditor& e) { e.moveDown(); },
         {"a", "b"},
         1,
         true},
        {"add in the dialog's order",
         {"a"},
         0,
         [](CustomPlaylistEditor& e) { e.add({"/x/2.mp3", "/x/1.mid", "/x/2.mp3"}); },
         {"a", "/x/2.mp3", "/x/1.mid", "/x/2.mp3"},
         0,
         true},
        {"add to an empty list selects the first",
         {},
         -1,
         [](CustomPlaylistEditor& e) { e.add({"/x/1.mid"}); },
         {"/x/1.mid"},
         0,
         true},
        {"cancelled dialog",
         {"a", "b"},
         1,
         [](CustomPlaylistEditor& e) { e.add({}); },
         {"a", "b"},
         1,
         true},
    };
    for (const Case& c : cases) {
        // All rows share the same three checks, so the row's name is needed to tell which one
        // failed.
        SCOPED_TRACE(c.what);
        CustomPlaylistEditor editor = editorWith(c.entries, c.selected);
        c.edit(editor);
        EXPECT_EQ(editor.entries(), c.after);
        EXPECT_EQ(editor.selected(), c.selectedAfter);
        EXPECT_EQ(editor.editingEnabled(), c.enabledAfter);
    }
}

TEST(CustomPlaylistEditor, PlayNeedsASelectedFileThatExists) {
    TempDir dir;
    const std::string present = dir.file("tune.wav");
    // These three bytes are no playable sound: the choice depends on the file's existence, not on
    // its content.
    writeBytes(present, {1, 2, 3});
    const std::string missing = dir.file("gone.wav");

    CustomPlaylistEditor editor = editorWith({present, missing}, 0);
    EXPECT_EQ(editor.choosePreview().kind, PreviewChoice::Kind::Play);
    EXPECT_EQ(editor.choosePreview().path, present);
    editor.select(1);
    // The path is filled in for a missing file as well, so the caller can say which one is gone.
    EXPECT_EQ(editor.choosePreview().kind, PreviewChoice::Kind::MissingFile);
    EXPECT_EQ(editor.choosePreview().path, missing);
    editor.select(-1);
    EXPECT_EQ(editor.choosePreview().kind, PreviewChoice::Kind::NothingSelected);
}

}  // namespace
}  // namespace glimmora::test
