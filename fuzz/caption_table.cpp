// Fuzzes the caption (translation) table read from a package's translation
// text: any bytes must give a table, never a crash, and each key of the
// "Screen Saver" section must translate to its first value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "package/caption_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const glimmora::CaptionTable table = glimmora::CaptionTable::fromTranslationText(text);
    std::set<std::string> seen;
    for (const auto& [key, value] : table.pairs()) {
        // A pair comes from one line: no line break, and its key holds no "=".
        if (key.find_first_of("\r\n=") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            std::abort();
        if (!seen.insert(key).second) continue;  // the first matching key wins
        // Keys with the line-break mark stand for captions with CR LF; the
        // others translate as they are.
        if (key.find("#13") != std::string::npos) continue;
        const std::string translated = table.Translate(key);
        std::string expected;
        for (size_t at = 0; at < value.size(); ++at) {
            if (value.compare(at, 3, "#13") == 0) {
                expected += "\r\n";
                at += 2;
            } else {
                expected += value[at];
            }
        }
        if (translated != expected) std::abort();
    }
    // Captions the table does not know stay as designed.
    if (!seen.contains("Glimmora fuzz caption") &&
        table.Translate("Glimmora fuzz caption") != "Glimmora fuzz caption")
        std::abort();
    return 0;
}
