#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glimmora {

// The captions of the configuration panel, the playlist editor and the About
// window in the package author's language. Built once from the package's
// translation text: only the pairs of the section "Screen Saver" count, in
// the order they appear, and the first matching key wins.
class CaptionTable {
  public:
    // An empty table translates nothing: every caption stays as designed.
    CaptionTable() = default;

    // Reads the translation text: lines end at CR, LF or CR LF; a line
    // without "=" names the current section (an empty line too, which ends
    // the section before it); a line with "=" is a pair, split at its first
    // "=", kept only under the section named exactly "Screen Saver".
    static CaptionTable fromTranslationText(std::string_view text);

    // The caption to show for `designCaption`. Line breaks (CR LF) of a
    // caption are written "#13" in the keys and values of the table.
    std::string Translate(std::string_view designCaption) const;

    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

  private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace glimmora
