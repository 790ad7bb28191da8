// The About window and the playlist editor lay out without clipped captions
// or overlapping controls, with the design's English captions and with long
// translated ones, at whatever scale the test runs (QT_SCALE_FACTOR=2 runs it
// at twice the size). With GLIMMORA_SCREENSHOTS=FOLDER set, the English
// windows are also saved there as PNG pictures, named with their scale.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>

#include "settings/custom_playlist.h"
#include "settings/memory_settings_store.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_link_opener.h"
#include "ui/about_window.h"
#include "ui/link_label.h"
#include "ui/playlist_editor_window.h"

namespace glimmora::test {
namespace {

// The escapes are single Latin-1 bytes, not UTF-8. The literal is split after \xdf because a hex
// escape takes in every hex digit that follows, and the "e" of the next syllable is one. The
// letters after \xfc and \xf6 are not hex digits, so those lines need no split.
const char* const kLongCaptions =
    "Screen Saver\n"
    "About=Informationen zu diesem Bildschirmschoner\n"
    "Close=Schlie\xdf"
    "en und speichern\n"
    "My Playlist=Meine eigene Wiedergabeliste\n"
    "Add=Titel hinzuf\xfcgen\n"
    "Remove=Titel entfernen\n"
    "Remove All=Alle Titel entfernen\n"
    "Sound Preview=Vorh\xf6ren der Titel\n";

// Every button and one-line label is at least as large as its text needs, and
// no two controls of the window cover each other.
void expectLaidOut(QWidget& window) {
    // Sizes and positions are final only once the window has been shown and its pending events
    // handled; measuring earlier could compare provisional geometry.
    window.show();
    QApplication::processEvents();
    // Direct children only, because geometry() is relative to the parent and rectangles can be
    // compared only between siblings.
    const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (!control->isVisible()) continue;
        const auto* label = qobject_cast<QLabel*>(control);
        // Link labels may shorten their text and wrapped labels may run over several lines, so the
        // one-line size hint is no measure for them. They still take part in the overlap check
        // below.
        const bool cutOnPurpose = qobject_cast<LinkLabel*>(control) || (label && label->wordWrap());
        // Other controls, such as the playlist's list, have no caption to clip and are checked for
        // overlap only.
        if (!qobject_cast<QAbstractButton*>(control) && !label) continue;
        if (cutOnPurpose) continue;
        EXPECT_GE(control->width(), control->sizeHint().width())
            << control->objectName().toStdString();
        EXPECT_GE(control->height(), control->sizeHint().height())
            << control->objectName().toStdString();
    }
    for (QWidget* a : controls) {
        for (QWidget* b : controls) {
            // Comparing the pointers takes each pair once and never a control with itself: three
            // controls give nine combinations, of which three are tested. Controls that merely
            // touch at an edge don't intersect.
            if (a < b && a->isVisible() && b->isVisible()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " and " << b->objectName().toStdString();
            }
        }
    }
}

void saveScreenshot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("GLIMMORA_SCREENSHOTS");
    // Without the variable nothing is written, so an ordinary run leaves no files behind.
    if (folder.isEmpty()) return;
    const QPixmap picture = window.grab();
    // The pixel ratio goes into the name so that runs at different scales don't overwrite each
    // other: at twice the size the About window becomes about-window-2x.png.
    const QString file = QStringLiteral("%1/%2-%3x.png")
                             .arg(folder, QLatin1String(name))
                             .arg(qRound(picture.devicePixelRatio()));
    // mkpath() also succeeds when the folder is already there, so repeated runs can share one.
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

class WindowLayout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureQtApplication(); }
    RecordingLinkOpener opener;
};

// Long on purpose: a paragraph that has to wrap, a blank line within the text and a web address
// with several parts put the layout under strain.
PackageTexts aboutTexts() {
    PackageTexts texts;
    texts.SaverName() = "Northern Lights";
    texts.text[1] =
        "Photographs of the aurora over the fjords of the far north, taken on winter nights "
        "between November and February.\r\n\r\nVersion 2.3. Free to share with friends; "
        "please keep this notice with the pictures.";
    texts.WebsiteLink() = "http://www.example.org/northern-lights/gallery/winter-nights";
    return texts;
}

TEST_F(WindowLayout, AboutWindow) {
    const PackageTexts texts = aboutTexts();
    for (const char* translation : {"", kLongCaptions}) {
        SCOPED_TRACE(*translation ? "long captions" : "design captions");
        // Captions are passed in at construction, so each pass needs a window of its own.
        AboutWindow window(texts, CaptionTable::fromTranslationText(translation), opener);
        expectLaidOut(window);
        // Taken after expectLaidOut(), which has already shown the window and let its layout
        // settle.
        if (!*translation) saveScreenshot(window, "about-window");
    }
}

TEST_F(WindowLayout, PlaylistEditorWindow) {
    MemorySettingsStore store;
    // Long paths with spaces fill the list, so the window is measured and pictured with realistic
    // rows rather than empty.
    ASSERT_TRUE(SaveCustomPlayList(
        store, "Demo",
        {"/home/anna/Music/Evening Calm.mp3", "/home/anna/Music/Classics/Gymnopedie No 1.mid",
         "/home/anna/Music/Sea Waves (long version).wav",
         "/media/usb/Recordings/Birdsong at dawn in the garden.wma"}));
    for (const char* translation : {"", kLongCaptions}) {
        SCOPED_TRACE(*translation ? "long captions" : "design captions");
        PlaylistEditorWindow window(store, "Demo", CaptionTable::fromTranslationText(translation));
        expectLaidOut(window);
        if (!*translation) saveScreenshot(window, "playlist-editor");
    }
}

}  // namespace
}  // namespace glimmora::test
