/*
 * Links and documents go to the run's broker when there is one, otherwise to the desktop through
 * QDesktopServices.
 */
#include "platform/qt_link_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QString>
#include <QUrl>

#include "desktop/links.h"
#include "run/broker.h"

namespace glimmora {

void QtLinkOpener::openAddress(const std::string& address) {
    // A restricted run starts no program: its broker opens the link.
    if (RunBroker* broker = runBroker()) {
        BrokerLinkOpener(*broker).openAddress(address);
        return;
    }
    const std::optional<std::string> web = webAddressToOpen(address);
    if (!web) return;
    const QUrl url(QString::fromLatin1(web->data(), qsizetype(web->size())), QUrl::TolerantMode);
    // A URL can be valid without a host; such an address is dropped silently.
    if (!url.isValid() || url.host().isEmpty()) return;
    QDesktopServices::openUrl(url);
}

void QtLinkOpener::openDocument(const std::string& path) {
    if (RunBroker* broker = runBroker()) {
        BrokerLinkOpener(*broker).openDocument(path);
        return;
    }
    // fromLocalFile keeps a name such as "a#1.pdf" whole, where parsing it as a URL would take
    // "#1.pdf" for a fragment.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

}  // namespace glimmora
