#include "ui/panel_windows.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace glimmora {

namespace {

QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void openAddress(const std::string& address) {
    if (!address.empty()) QDesktopServices::openUrl(QUrl::fromUserInput(latin1(address)));
}

}  // namespace

void showAboutWindow(const PackageTexts& texts, const CaptionTable& captions, QWidget* parent) {
    const std::string name = texts.SaverName().empty() ? "Screen Saver" : texts.SaverName();
    const std::string about = texts.AboutText().empty() ? "Version 1.0" : texts.AboutText();
    QMessageBox box(QMessageBox::NoIcon, latin1(captions.Translate("About")),
                    QStringLiteral("<b>%1</b><p>%2</p>")
                        .arg(latin1(name).toHtmlEscaped(), latin1(about).toHtmlEscaped()),
                    QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(latin1(captions.Translate("Close")));
    box.exec();
}

void showPlaylistEditor(SettingsStore&, const std::string&, const CaptionTable& captions,
                        QWidget* parent) {
    QMessageBox::information(parent, latin1(captions.Translate("My Playlist")),
                             QStringLiteral("The playlist editor is not available in this build."));
}

std::string openWebsite(const std::string& websiteLink) {
    openAddress(websiteLink);
    return websiteLink;
}

void openCreditLink() {}

void openBannerLink(const std::string& configBannerLink) {
    openAddress(configBannerLink);
}

}  // namespace glimmora
