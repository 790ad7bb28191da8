/*
 * Checks how a translation text turns into caption pairs and how a caption is looked up in them. A
 * row of the case table gives a text, one caption and the expected answer, and the table is built
 * afresh for it. A separate test looks at the parsed pairs themselves, since a lookup shows
 * neither their order nor what was skipped.
 */
#include "package/caption_table.h"

#include <gtest/gtest.h>

namespace glimmora::test {

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits. Where no pair applies, expected repeats the caption.
struct TranslationCase {
    const char* name;
    std::string text;
    std::string caption;
    std::string expected;
};

class CaptionTableTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(CaptionTableTest, TranslatesAsTheTableSays) {
    const TranslationCase& c = GetParam();
    EXPECT_EQ(CaptionTable::fromTranslationText(c.text).Translate(c.caption), c.expected);
}

// In LineBreaksAsMark the text writes #13 where the caption has CR LF, on both sides of the equals
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTableTest,
    ::testing::Values(
        TranslationCase{"PairInSection", "Screen Saver\r\nClose=Schliessen", "Close", "Schliessen"},
        TranslationCase{"LfLines", "Screen Saver\nClose=Schliessen\n", "Close", "Schliessen"},
        TranslationCase{"CrLines", "Screen Saver\rClose=Schliessen\r", "Close", "Schliessen"},
        TranslationCase{"KeysAreCaseSensitive", "Screen Saver\r\nclose=schliessen", "Close",
                        "Close"},
        TranslationCase{"SectionIsCaseSensitive", "screen saver\r\nClose=Schliessen", "Close",
                        "Close"},
        TranslationCase{"ValueKeepsLaterEquals", "Screen Saver\r\nClose=a=b", "Close", "a=b"},
        TranslationCase{"EmptyLineEndsSection", "Screen Saver\r\n\r\nClose=Schliessen", "Close",
                        "Close"},
        TranslationCase{"OtherSectionSkipped", "Other\r\nClose=Zu\r\nScreen Saver\r\nAbout=Info",
                        "Close", "Close"},
        TranslationCase{"LaterSectionCounts",
                        "Other\r\nClose=Zu\r\nScreen Saver\r\nClose=Schliessen", "Close",
                        "Schliessen"},
        TranslationCase{"FirstKeyWins", "Screen Saver\r\nClose=Eins\r\nClose=Zwei", "Close",
                        "Eins"},
        TranslationCase{"UnknownCaptionUnchanged", "Screen Saver\r\nClose=Schliessen", "About",
                        "About"},
        TranslationCase{"EmptyTextTranslatesNothing", "", "Close", "Close"},
        TranslationCase{"LineBreaksAsMark", "Screen Saver\r\nOne#13Two=Eins#13Zwei", "One\r\nTwo",
                        "Eins\r\nZwei"},
        TranslationCase{"EmptyValue", "Screen Saver\r\nClose=", "Close", ""},
        TranslationCase{"SectionLineWithSpaceIsAnotherSection", "Screen Saver \r\nClose=Schliessen",
                        "Close", "Close"}),
    [](const ::testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

// The section is opened twice, with Other between: X=9 is dropped and A=1 joins B=2. B before A
// shows file order, not sorted order.
TEST(CaptionTable, KeepsOnlyTheSectionsPairsInOrder) {
    const CaptionTable table = CaptionTable::fromTranslationText(
        "Screen Saver\r\nB=2\r\nOther\r\nX=9\r\nScreen Saver\nA=1");
    const std::vector<std::pair<std::string, std::string>> expected{{"B", "2"}, {"A", "1"}};
    EXPECT_EQ(table.pairs(), expected);
}

}  // namespace glimmora::test
