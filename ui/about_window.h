#pragma once
// The About window: the saver's icon, its name, the author's text and the
// website link, as the package describes the saver. Opened modally by the
// configuration panel's About button. Controls carry their design names as
// object names (imgIcon, Title, ScrollBox1, Text, Link, btnClose).

#include <QDialog>

#include "desktop/link_opener.h"
#include "package/caption_table.h"
#include "package/format.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace glimmora {

class LinkLabel;

class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    // texts must outlive the window: each showing reads SaverName, AboutText
    // and WebsiteLink as they stand then (the Website button may have
    // completed WebsiteLink meanwhile).
    AboutWindow(const PackageTexts& texts, const CaptionTable& captions, LinkOpener& opener,
                QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
    void LinkClick();

    const PackageTexts& texts_;
    LinkOpener& opener_;
    QLabel* Title_;
    QLabel* Text_;
    LinkLabel* Link_;
    QPushButton* btnClose_;
};

}  // namespace glimmora
