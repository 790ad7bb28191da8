// QtLinkOpener hands web addresses to the desktop and nothing else. The
// desktop's handlers for the schemes are replaced by a recorder.

#include "platform/qt_link_opener.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "tests/support/qt_application.h"

namespace glimmora::test {

// QDesktopServices finds the slot by its name, "open", so the name and the QUrl parameter must
// stay as they are. Q_OBJECT in a source file needs the .moc include at its end.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

namespace {

TEST(QtLinkOpener, OpensWebAddressesOnly) {
    ensureQtApplication();
    UrlRecorder recorder;
    // The refused schemes get the recorder too, so an address passed on by mistake is recorded
    // instead of starting a program.
    for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");

    QtLinkOpener opener;
    // The last of these has a web scheme but no host, and the second has no scheme at all.
    for (const char* refused : {"file:///usr/bin/xterm", "/usr/bin/xterm", "mailto:a@example.org",
                                "ftp://example.org/", "http:///etc/passwd"})
        opener.openAddress(refused);
    EXPECT_TRUE(recorder.opened.isEmpty());

    opener.openAddress("HTTP://Example.org/a b?refid=scr");
    opener.openAddress("https://example.org/caf\xe9");  // a Latin-1 package text
    // Without a scheme, the address is taken as http.
    opener.openAddress("www.example.org");
    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened[0].host(), QStringLiteral("example.org"));
    EXPECT_EQ(recorder.opened[0].path(), QStringLiteral("/a b"));
    EXPECT_EQ(recorder.opened[0].query(), QStringLiteral("refid=scr"));
    EXPECT_EQ(recorder.opened[1].path(), QStringLiteral("/caf\u00e9"));
    EXPECT_EQ(recorder.opened[2], QUrl(QStringLiteral("http://www.example.org")));

    // The handlers refer to recorder, which is local to this test.
    for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

}  // namespace
}  // namespace glimmora::test

#include "qt_link_opener_test.moc"
