#include "platform/qt_link_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QString>
#include <QUrl>

#include "exit/links.h"

namespace glimmora {

void QtLinkOpener::openAddress(const std::string& address) {
    const std::optional<std::string> web = webAddressToOpen(address);
    if (!web) return;
    const QUrl url(QString::fromLatin1(web->data(), qsizetype(web->size())), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return;
    QDesktopServices::openUrl(url);
}

void QtLinkOpener::openDocument(const std::string& path) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

}  // namespace glimmora
