/*
 * Builds a lookup list from translation text and replaces captions by it. fromTranslationText
 * walks the text once and copies the wanted pairs into pairs_; Translate then searches them in
 * order and falls back to the caption it was given when no key matches.
 */
#include "package/caption_table.h"

namespace glimmora {

namespace {

constexpr std::string_view kSection = "Screen Saver";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kLineBreakMark = "#13";

// `from` must not be empty, because the search would then stay at the same position. Inserted text
// is not searched again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace

CaptionTable CaptionTable::fromTranslationText(std::string_view text) {
    CaptionTable table;
    std::string_view section;
    size_t lineStart = 0;
    // Views into `text` carry the line and section through the loop; the pairs are copied out of
    // them.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);

        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            section = line;
        } else if (section == kSection) {
            table.pairs_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }

        if (lineEnd == text.size()) break;
        // CR LF ends one line, not two.
        lineStart = lineEnd + 1;
        if (text[lineEnd] == '\r' && lineStart < text.size() && text[lineStart] == '\n')
            ++lineStart;
    }
    return table;
}

std::string CaptionTable::Translate(std::string_view designCaption) const {
    if (pairs_.empty()) return std::string(designCaption);
    // A pair line cannot contain a real line break, so the caption takes the "#13" form before
    // comparing.
    const std::string key = replaceAll(designCaption, kLineBreak, kLineBreakMark);
    for (const auto& [pairKey, value] : pairs_) {
        if (pairKey == key) return replaceAll(value, kLineBreakMark, kLineBreak);
    }
    return std::string(designCaption);
}

}  // namespace glimmora
