// The playlist editor's Sound Preview on a fake player: a file that cannot be
// opened and one that fails while playing are both reported, by path; a
// file that plays, one that is stopped and one replaced by the next are not.

#include "run/sound_preview.h"

#include <gtest/gtest.h>

#include "tests/support/fake_media_player.h"

namespace glimmora::test {
namespace {

struct PreviewCase {
    const char* name;
    bool opens;
    // What happens to the play after it started; nullopt: nothing yet.
    std::optional<PlayResult> ending;
    bool stoppedFirst;
    std::vector<std::string> reported;
};

class SoundPreviewFailure : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(SoundPreviewFailure, IsReportedOnlyForAFileThatCannotBePlayed) {
    const PreviewCase& c = GetParam();
    FakeMediaPlayer player;
    if (!c.opens) player.unopenable.push_back("/m/tune.ogg");
    std::vector<std::string> reported;
    {
        SoundPreview preview(player);
        preview.setFailureHandler([&](const std::string& path) { reported.push_back(path); });
        preview.play("/m/tune.ogg");
        if (c.opens) {
            EXPECT_EQ(player.played, std::vector<std::string>{"/m/tune.ogg"});
            EXPECT_TRUE(player.notifying) << "a play whose failure nobody hears of";
        }
        if (c.stoppedFirst) preview.stop();
        if (c.ending) player.finish(*c.ending);
        player.deliverPending();
        EXPECT_EQ(reported, c.reported);
    }
    EXPECT_FALSE(player.isOpen) << "the preview left its player open";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPreviewFailure,
    ::testing::Values(PreviewCase{"cannot open", false, std::nullopt, false, {"/m/tune.ogg"}},
                      PreviewCase{
                          "fails playing", true, PlayResult::Failed, false, {"/m/tune.ogg"}},
                      PreviewCase{"plays to its end", true, PlayResult::Successful, false, {}},
                      PreviewCase{"still playing", true, std::nullopt, false, {}},
                      PreviewCase{"stopped", true, std::nullopt, true, {}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(SoundPreview, ANewPlayClosesTheOldOneWithoutAReport) {
    FakeMediaPlayer player;
    std::vector<std::string> reported;
    SoundPreview preview(player);
    preview.setFailureHandler([&](const std::string& path) { reported.push_back(path); });
    preview.play("/m/a.wav");
    preview.play("/m/b.mid");
    player.deliverPending();
    EXPECT_EQ(player.played, (std::vector<std::string>{"/m/a.wav", "/m/b.mid"}));
    EXPECT_EQ(player.closeCount, 1);
    player.finish(PlayResult::Failed);
    EXPECT_EQ(reported, std::vector<std::string>{"/m/b.mid"});
}

}  // namespace
}  // namespace glimmora::test
