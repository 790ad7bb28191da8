// The About window's texts, its design texts, the link and the program icon.

#include "ui/about_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/support/qt_application.h"
#include "tests/support/recording_link_opener.h"
#include "ui/link_label.h"
#include "ui/program_icon.h"

namespace glimmora::test {
namespace {

class About : public ::testing::Test {
  protected:
    // Qt needs its application object before the first widget, so it is made once before the
    // suite's tests.
    static void SetUpTestSuite() { ensureQtApplication(); }

    // Finds a control by its object name and type. A missing one is reported by name and returned
    // as null; this cannot be an ASSERT, which does not work in a function that returns a value.
    template <typename Widget>
    static Widget* control(const QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Each test gets a fixture of its own, so the list of opened links starts empty.
    RecordingLinkOpener opener;
};

TEST_F(About, ShowsThePackageTextsWithTranslatedCaptions) {
    PackageTexts texts;
    texts.SaverName() = "Sea \xe9toiles";  // Latin-1
    texts.text[1] = "Made by the sea.\r\nSecond line <b>plain</b>";
    texts.WebsiteLink() = "http://example.org/stars";
    // The literals are split because a hex escape takes in all hex digits that follow: without the
    // break, the b and e of "ber" and the e of "en" would become part of the character before
    // them.
    const CaptionTable captions = CaptionTable::fromTranslationText(
        "Screen Saver\r\nAbout=\xdc"
        "ber\r\nClose=Schlie\xdf"
        "en");
    AboutWindow window(texts, captions, opener);
    window.show();

    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Über"));
    EXPECT_EQ(control<QLabel>(window, "Title")->text(), QString::fromUtf8("Sea étoiles"));
    EXPECT_TRUE(control<QLabel>(window, "Title")->font().bold());
    // Markup in a package text is shown as written.
    EXPECT_EQ(control<QLabel>(window, "Text")->text(),
              QStringLiteral("Made by the sea.\nSecond line <b>plain</b>"));
    EXPECT_EQ(control<QLabel>(window, "Text")->textFormat(), Qt::PlainText);
    auto* link = control<LinkLabel>(window, "Link");
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), QStringLiteral("http://example.org/stars"));
    auto* close = control<QPushButton>(window, "btnClose");
    EXPECT_EQ(close->text(), QString::fromUtf8("Schließen"));
    EXPECT_TRUE(close->isDefault());
    EXPECT_FALSE(control<QLabel>(window, "imgIcon")->pixmap().isNull());

    // Close hides the window and must not touch the link on the way.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(About, EmptyTextsKeepTheDesignTextsAndHideTheLink) {
    PackageTexts texts;
    AboutWindow window(texts, CaptionTable{}, opener);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(control<QLabel>(window, "Title")->text(), QStringLiteral("Screen Saver"));
    EXPECT_EQ(control<QLabel>(window, "Text")->text(), QStringLiteral("Version 1.0"));
    EXPECT_FALSE(control<QLabel>(window, "Link")->isVisible());
    EXPECT_EQ(control<QPushButton>(window, "btnClose")->text(), QStringLiteral("Close"));
}

TEST_F(About, LinkOpensTheWebsiteLinkAsItStandsWhenShown) {
    PackageTexts texts;
    texts.WebsiteLink() =
        "www.example.org/a-very-long-address/that/goes/on/and/on/"
        "beyond/the/width/of/the/link/index.html";
    AboutWindow window(texts, CaptionTable{}, opener);
    window.show();
    auto* link = control<LinkLabel>(window, "Link");
    // Cut at 193 pixels; the whole address is its tooltip.
    EXPECT_LE(link->width(), 193);
    // The label shows a shortened text, while linkText still has the whole address.
    EXPECT_NE(link->text(), link->linkText());
    EXPECT_EQ(link->toolTip(), QString::fromStdString(texts.WebsiteLink()));

    QTest::mouseClick(link, Qt::LeftButton);
    // The Website button completes the address for the rest of the run; the
    // next showing shows and opens the completed one.
    window.hide();
    // Changing the caller's texts while the window is hidden is enough: the window is expected to
    // read them afresh at each showing, not to keep what it was built with.
    texts.WebsiteLink() = "http://" + texts.WebsiteLink();
    window.show();
    // The second opening uses the keyboard, so the link is checked for mouse and Space alike.
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Space);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0],
              "www.example.org/a-very-long-address/that/goes/on/and/on/"
              "beyond/the/width/of/the/link/index.html");
    EXPECT_EQ(opener.opened[1], texts.WebsiteLink());
    EXPECT_EQ(link->toolTip(), QString::fromStdString(texts.WebsiteLink()));
}

TEST_F(About, LongTextWrapsAndScrollsVertically) {
    PackageTexts texts;
    std::string longText;
    // About 1800 characters, far more than the box can show at once.
    for (int i = 0; i < 40; ++i) longText += "A sentence about the pictures of this saver. ";
    texts.text[1] = longText;
    AboutWindow window(texts, CaptionTable{}, opener);
    window.show();
    // Sizes and scroll ranges are settled in the event loop, so it has to run before they are
    // read.
    QApplication::processEvents();
    auto* box = control<QScrollArea>(window, "ScrollBox1");
    auto* text = control<QLabel>(window, "Text");
    EXPECT_TRUE(text->wordWrap());
    // Together with the hidden horizontal bar this shows that the text wraps to the visible width
    // instead of growing sideways.
    EXPECT_LE(text->width(), box->viewport()->width());
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
}

TEST_F(About, ProgramIconIsDrawnAndEveryWindowGetsIt) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    const QPixmap pixmap = icon.pixmap(48, 48);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // On a screen with a pixel ratio of 2 the 48-pixel icon has 96 real pixels a side, so the
    // expected size follows the ratio.
    const int size = qRound(48 * pixmap.devicePixelRatio());
    ASSERT_EQ(image.size(), QSize(size, size));
    // Opaque in the middle, transparent in the rounded corner.
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    applyProgramIcon(*qApp);
    // Made after the icon was applied and given none of its own, so it must take the
    // application's. Icons have no equality operator; their cache keys are compared instead.
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // Two null icons would also have equal keys, so this check gives the one before it its
    // meaning.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

}  // namespace
}  // namespace glimmora::test
