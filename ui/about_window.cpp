/*
 * Builds a dialog once, in the constructor, with stand-by texts in its labels, and fills in the
 * package's own texts each time it is shown. Showing runs showEvent, which calls FormShow to read
 * the texts before the dialog is centred. A click on the link goes through LinkClick to the
 * opener, and the close button accepts the dialog.
 */
#include "ui/about_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/centre_on_screen.h"
#include "ui/link_label.h"
#include "ui/package_text.h"
#include "ui/program_icon.h"

namespace glimmora {

namespace {

// The designed measures, in pixels at 1x: the least the window gives them.
constexpr int kIconSize = 32;
constexpr int kTextWidth = 281;
constexpr int kTextHeight = 85;
constexpr int kLinkMaxWidth = 193;
constexpr int kButtonWidth = 82;
// The name is bold and larger than the text, in the designed proportion 16 : 11.
constexpr qreal kTitleScale = 16.0 / 11.0;

QFont titleFont(QFont font) {
    font.setBold(true);
    // A QFont has its size either in points or in pixels, and the unused one reads as -1, so the
    // one in use is scaled: 11 points become 16, and 13 pixels become 18.9, rounded to 19.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * kTitleScale);
    else
        font.setPixelSize(qRound(font.pixelSize() * kTitleScale));
    return font;
}

// The box of the author's text keeps its designed size however long the text
// is: a longer text scrolls. It grows only with the window.
class TextBox : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    // The layout asks for this size, so a long text cannot make the dialog open larger.
    QSize sizeHint() const override { return minimumSize(); }
};

}  // namespace

// The opener is kept by reference and must outlive the window; captions is read only during
// construction.
AboutWindow::AboutWindow(const PackageTexts& texts, const CaptionTable& captions,
                         LinkOpener& opener, QWidget* parent)
    : QDialog(parent), texts_(texts), opener_(opener) {
    setWindowTitle(translatedCaption(captions, "About"));

    auto* imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(programIcon().pixmap(kIconSize, kIconSize));
    imgIcon->setFixedSize(kIconSize, kIconSize);

    Title_ = new QLabel(QStringLiteral("Screen Saver"), this);
    Title_->setObjectName(QStringLiteral("Title"));
    Title_->setTextFormat(Qt::PlainText);
    Title_->setFont(titleFont(Title_->font()));

    // Made without a parent: page takes it over through its layout, and the scroll area then takes
    // over page.
    Text_ = new QLabel(QStringLiteral("Version 1.0"));
    Text_->setObjectName(QStringLiteral("Text"));
    Text_->setTextFormat(Qt::PlainText);
    Text_->setWordWrap(true);
    Text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scrollBox = new TextBox(this);
    scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox->setFrameShape(QFrame::NoFrame);
    scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Page gets the viewport's width, so the text wraps there and only its height can call for
    // scrolling.
    scrollBox->setWidgetResizable(true);
    scrollBox->setMinimumSize(kTextWidth, kTextHeight);
    // The box follows a wrapped text's height through a layout around it.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Text_);
    pageLayout->addStretch(1);
    scrollBox->setWidget(page);
    // The text lies on the window's own background, as if there were no box.
    scrollBox->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the page's background filling on.
    page->setAutoFillBackground(false);

    Link_ = new LinkLabel(this);
    Link_->setObjectName(QStringLiteral("Link"));
    connect(Link_, &LinkLabel::clicked, this, &AboutWindow::LinkClick);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    btnClose_ = new QPushButton(translatedCaption(captions, "Close"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setDefault(true);
    btnClose_->setMinimumWidth(kButtonWidth);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(Title_);
    textColumn->addWidget(scrollBox, 1);
    textColumn->addWidget(Link_, 0, Qt::AlignLeft);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    top->addLayout(textColumn, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 8, 10);
    layout->addLayout(top, 1);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
}

// The texts are set first because they can change the size that centring works with. A spontaneous
// show, such as restoring a minimised window, reads the texts again but leaves the window where
// the user put it.
void AboutWindow::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    if (!event->spontaneous()) centreOnScreen(*this);
}

// An empty name or text leaves its label as it was, at first the constructor's wording. An empty
// link hides its label, which then takes no room in the layout.
void AboutWindow::FormShow() {
    if (!texts_.SaverName().empty()) Title_->setText(fromPackageText(texts_.SaverName()));
    if (!texts_.AboutText().empty()) Text_->setText(fromPackageText(texts_.AboutText()));
    if (!texts_.WebsiteLink().empty())
        Link_->setLinkText(fromPackageText(texts_.WebsiteLink()), kLinkMaxWidth);
    else
        Link_->hide();
}

// Passes on the package's link as it stands at the click, not the text prepared for the label.
void AboutWindow::LinkClick() {
    opener_.openAddress(texts_.WebsiteLink());
}

}  // namespace glimmora
