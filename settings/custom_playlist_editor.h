#pragma once
// The playlist editor's list, its selection and the rules for its buttons,
// without a window: the Qt editor shows this state and forwards its clicks here.
//
// The editing buttons (Remove, Remove All, Up, Down, Play, Stop) follow the
// button update, which runs after loading, adding, removing and clearing: an
// empty list disables them; otherwise the first entry is selected when none
// is, and they are enabled. Up and Down move the selected entry without
// running the update.

#include <string>
#include <vector>

namespace glimmora {

// What Play does with the selected entry.
struct PreviewChoice {
    enum class Kind { NothingSelected, MissingFile, Play };
    Kind kind = Kind::NothingSelected;
    std::string path;  // the selected entry's path, for MissingFile and Play
};

class CustomPlaylistEditor {
  public:
    // Replaces the list (the store's entries when the editor opens).
    void load(std::vector<std::string> entries);
    const std::vector<std::string>& entries() const { return entries_; }

    // The selected entry's index, -1 for none.
    int selected() const { return selected_; }
    // Selects an entry; an index outside the list selects none.
    void select(int index);

    // Appends the chosen files in the order given (the file dialog's); no
    // paths (a cancelled dialog) leave the list as it was.
    void add(const std::vector<std::string>& paths);
    // Removes the selected entry and selects the one that took its place, or
    // the new last entry when it was the last.
    void removeSelected();
    void removeAll();
    // Move the selected entry one place up or down; it stays selected. Up on
    // the first entry and Down on the last do nothing.
    void moveUp();
    void moveDown();

    // The state of the six editing buttons, as the last button update left it.
    bool editingEnabled() const { return editingEnabled_; }

    // Play: the selected entry's file when it exists, else why not.
    PreviewChoice choosePreview() const;

  private:
    void updateButtons();

    std::vector<std::string> entries_;
    int selected_ = -1;
    bool editingEnabled_ = false;
};

}  // namespace glimmora
