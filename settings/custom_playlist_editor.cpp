/*
 * Keeps list and selection in step through every edit: selected_ is either -1 or a valid index
 * into entries_, and the methods index the list relying on that.
 */
#include "settings/custom_playlist_editor.h"

#include <filesystem>
#include <utility>

namespace glimmora {

void CustomPlaylistEditor::load(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    selected_ = -1;
    updateButtons();
}

// The button update is not run, so an index outside a filled list leaves nothing selected while
// the buttons stay enabled.
void CustomPlaylistEditor::select(int index) {
    selected_ = index >= 0 && size_t(index) < entries_.size() ? index : -1;
}

void CustomPlaylistEditor::add(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (!path.empty()) entries_.push_back(path);
    updateButtons();
}

void CustomPlaylistEditor::removeSelected() {
    if (selected_ >= 0) {
        entries_.erase(entries_.begin() + selected_);
        // After the erase the index already names the next entry. Removing index 2 of three leaves
        // two entries, so it becomes 1; removing the only entry gives -1.
        if (size_t(selected_) >= entries_.size()) selected_ = int(entries_.size()) - 1;
    }
    updateButtons();
}

void CustomPlaylistEditor::removeAll() {
    entries_.clear();
    selected_ = -1;
    updateButtons();
}

void CustomPlaylistEditor::moveUp() {
    if (selected_ <= 0) return;
    std::swap(entries_[size_t(selected_)], entries_[size_t(selected_) - 1]);
    --selected_;
}

void CustomPlaylistEditor::moveDown() {
    if (selected_ < 0 || size_t(selected_) + 1 >= entries_.size()) return;
    std::swap(entries_[size_t(selected_)], entries_[size_t(selected_) + 1]);
    ++selected_;
}

PreviewChoice CustomPlaylistEditor::choosePreview() const {
    if (selected_ < 0) return {};
    const std::string& path = entries_[size_t(selected_)];
    std::error_code error;
    // The error_code form does not throw; a path that cannot be checked counts as missing.
    const bool exists = std::filesystem::exists(path, error);
    return {exists ? PreviewChoice::Kind::Play : PreviewChoice::Kind::MissingFile, path};
}

void CustomPlaylistEditor::updateButtons() {
    editingEnabled_ = !entries_.empty();
    if (editingEnabled_ && selected_ < 0) selected_ = 0;
}

}  // namespace glimmora
