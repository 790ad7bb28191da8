/*
 * Builds the settings dialog, fills it from the run's state and hands the result back when it
 * closes. The constructor makes the widgets page by page, attaches the pages to the tabs or to a
 * hidden holder, and only then applies captions, state and layout, because those three steps work
 * on finished controls. Object names tie captions to widgets, and button ids tie radio buttons to
 * setting codes. While the dialog is open the choices live in the controls, apart from the order
 * code, which has its own member. Closing reads them all back once and passes them to the run for
 * storing.
 */
#include "ui/config_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "desktop/links.h"
#include "picture/config_banner.h"
#include "platform/qt_bitmap.h"
#include "platform/qt_picture_decoder.h"
#include "run/panel_captions.h"
#include "trans/effect_catalogue.h"
#include "ui/effect_preview_frame.h"
#include "ui/panel_windows.h"
#include "ui/playlist_editor_window.h"

namespace glimmora {

namespace {

// The designed sizes, kept as minimums: the pages, the effect list, the banner.
constexpr int kPageControlWidth = 399, kPageControlHeight = 281;
constexpr int kEffectListWidth = 209, kEffectListHeight = 105;
constexpr int kBannerWidth = 468, kBannerHeight = 60;
// A minimum only: a longer caption may still widen the side buttons.
constexpr int kSideButtonWidth = 83;

// Turns each byte into the character of the same number, so byte 0xE9 becomes é. The length comes
// from the view, so the text needs no terminating zero.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Returns the widget with its own type, so that creating, naming and storing fit in one
// expression. The name is a lookup key: applyCaptions() finds controls by it, and a control whose
// name matches no caption entry silently keeps the text it has.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The page builders pass a null page: a box has no parent until pageWith() gives it one.
QGroupBox* groupBox(const char* name, QWidget* page) {
    return named(new QGroupBox(page), name);
}

// A page: its group boxes from the top, the rest of the page empty.
QWidget* pageWith(const char* name, std::initializer_list<QWidget*> groups) {
    // The page starts without a parent; addPages() later puts it under the tab control or under
    // hiddenPages_, and from then on Qt deletes it with the dialog.
    auto* page = named(new QWidget, name);
    auto* layout = new QVBoxLayout(page);
    for (QWidget* group : groups) {
        group->setParent(page);
        layout->addWidget(group);
    }
    layout->addStretch(1);
    return page;
}

// A label whose clicks open an address: the web banner.
class ClickableLabel final : public QLabel {
  public:
    using QLabel::QLabel;
    // May stay empty, in which case a click does nothing.
    std::function<void()> onClick;

  protected:
    // A click counts on release, and only if the left button is let go inside the label, so
    // dragging off it cancels. The callback runs before the base handler, so it must not delete
    // the label.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onClick && event->button() == Qt::LeftButton && rect().contains(event->pos()))
            onClick();
        QLabel::mouseReleaseEvent(event);
    }
};

}  // namespace

// run and store are kept as references and must outlive the dialog. With a null opener, opener_
// refers to the dialog's own desktopOpener_, which lives as long as the reference does. texts_ is
// a copy, so completing the website address leaves the package's own texts as they were.
ConfigWindow::ConfigWindow(ConfigurationRun& run, SettingsStore& store, LinkOpener* opener,
                           QWidget* parent)
    : QDialog(parent),
      run_(run),
      store_(store),
      opener_(opener ? *opener : desktopOpener_),
      texts_(run.data().package.texts),
      chooseCreditLink_(creditLinkTarget) {
    setObjectName(QStringLiteral("TSSWindow"));
    setWindowTitle(latin1(run_.saverName()));
    // This name belongs to the whole application, not just to this window.
    QGuiApplication::setApplicationDisplayName(latin1(run_.saverName()));

    auto* cfgBox = new QVBoxLayout(this);
    cfgBox->setObjectName(QStringLiteral("CfgBox"));
    // No margin or spacing here: the banner area and the controls panel each bring their own.
    cfgBox->setContentsMargins(0, 0, 0, 0);
    cfgBox->setSpacing(0);
    cfgBox->addWidget(buildBanner());

    auto* controls = named(new QWidget(this), "ConfigControlsPanel");
    cfgBox->addWidget(controls);
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(10, 7, 10, 8);
    pageControl_ = named(new QTabWidget(controls), "PageControl");
    pageControl_->setMinimumSize(kPageControlWidth, kPageControlHeight);
    grid->addWidget(pageControl_, 0, 0);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 21, 0, 0);
    auto* btnAbout = named(new QPushButton(controls), "btnAbout");
    btnWebsite_ = named(new QPushButton(controls), "btnWebsite");
    btnClose_ = named(new QPushButton(controls), "btnClose");
    for (QPushButton* button : {btnAbout, btnWebsite_, btnClose_})
        button->setMinimumWidth(kSideButtonWidth);
    // Close is the default button. Every button of the dialog stays
    // auto-default, as buttons in a dialog are: a focused button takes Enter
    // itself, and Enter anywhere else presses Close.
    btnClose_->setDefault(true);
    buttons->addWidget(btnAbout);
    buttons->addWidget(btnWebsite_);
    buttons->addStretch(1);
    buttons->addWidget(btnClose_);
    grid->addLayout(buttons, 0, 1);

    link_ = named(new QLabel(controls), "Link");
    link_->setCursor(Qt::PointingHandCursor);
    // Makes the anchor that applyCaptions() puts into the label clickable. QLabel then reports
    // linkActivated instead of opening the address itself, since opening external links is off by
    // default.
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    grid->addWidget(link_, 1, 0, 1, 2);

    // Parent for pages without a tab. It must exist before addPages() runs, and it keeps those
    // pages inside the dialog, where findChild() still reaches them.
    hiddenPages_ = new QWidget(this);
    hiddenPages_->hide();
    // The order is fixed: addPages() uses the position to look up visibility and tab name, and
    // showPage() uses the PanelPage value as the index.
    pages_ = {buildGeneralPage(), buildPositionPage(), buildEffectsPage(), buildSoundPage(),
              buildBehaviorPage()};
    addPages();

    connect(btnAbout, &QPushButton::clicked, this,
            [this] { showAboutWindow(texts_, run_.captions(), opener_, this); });
    // The About window shows the address as the Website button completed it.
    connect(btnWebsite_, &QPushButton::clicked, this, [this] { openWebsite(texts_, opener_); });
    // accept() leads to done(), where the settings are stored; nothing is saved here.
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(link_, &QLabel::linkActivated, this, &ConfigWindow::LinkClick);

    // Comes after addPages(), because captions are found by searching the dialog's descendants and
    // a tab can be renamed only once it exists.
    applyCaptions();
    showState(run_.initialState());
    applyLayout();
    // A dialog frame: the size the captions need, not resizable.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The widget pointers need no cleanup: Qt deletes children with their parent.
ConfigWindow::~ConfigWindow() = default;

// Built in every case; applyLayout() decides whether the area shows and loads the picture into it.
QWidget* ConfigWindow::buildBanner() {
    bannerArea_ = named(new QWidget(this), "BannerPlaceHolderPanel");
    auto* layout = new QHBoxLayout(bannerArea_);
    layout->setContentsMargins(22, 5, 22, 2);
    auto* frame = named(new QFrame(bannerArea_), "PanelWebBanner");
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    auto* banner = named(new ClickableLabel(frame), "imgBanner");
    // The label keeps this size whatever picture it gets. The picture is centred and not scaled.
    banner->setFixedSize(kBannerWidth, kBannerHeight);
    banner->setAlignment(Qt::AlignCenter);
    // Clickability is checked at each click, so the handler can be set before the layout is
    // applied.
    banner->onClick = [this] {
        if (run_.layout().bannerClickable)
            openConfigBannerLink(run_.data().package.texts.ConfigBannerLink(), opener_);
    };
    // banner_ is a plain QLabel pointer; the local variable keeps the derived type that onClick
    // needs.
    banner_ = banner;
    inner->addWidget(banner_);
    layout->addWidget(frame, 0, Qt::AlignCenter);
    return bannerArea_;
}

QWidget* ConfigWindow::buildGeneralPage() {
    auto* duration = groupBox("GroupBox3", nullptr);
    auto* durationRow = new QHBoxLayout(duration);
    auto* label12 = named(new QLabel(duration), "Label12");
    edSeconds_ = named(new QSpinBox(duration), "edSeconds");
    // Set before showState() fills in a value, because the spin box clamps to its range: a value
    // below kMinSeconds would read back as kMinSeconds.
    edSeconds_->setRange(kMinSeconds, kMaxSeconds);
    edSeconds_->setMinimumWidth(57);
    // A mnemonic in the label's caption moves the focus to the spin box.
    label12->setBuddy(edSeconds_);
    durationRow->addWidget(label12);
    durationRow->addWidget(edSeconds_);
    durationRow->addWidget(named(new QLabel(duration), "Label13"));
    durationRow->addStretch(1);

    auto* order = groupBox("gbOrder", nullptr);
    auto* orderColumn = new QVBoxLayout(order);
    orderGroup_ = new QButtonGroup(this);
    const std::pair<const char*, OrderButton> orderButtons[] = {
        {"rbSequential", OrderButton::Sequential},
        {"rbRandom", OrderButton::Random},
        {"rbMixed", OrderButton::Shuffle}};
    for (const auto& [name, code] : orderButtons) {
        auto* button = named(new QRadioButton(order), name);
        // The id is the setting's code, so the checked button can be turned straight into a value.
        // No code may be -1, which QButtonGroup uses for "no button" and for "pick an id
        // yourself".
        orderGroup_->addButton(button, int(code));
        orderColumn->addWidget(button);
    }
    // Only a choice of the user replaces the stored order code.
    connect(orderGroup_, &QButtonGroup::idClicked, this, [this](int id) { orderCode_ = id; });

    auto* startup = groupBox("GroupBox2", nullptr);
    auto* startupColumn = new QVBoxLayout(startup);
    cbDesktop_ = named(new QCheckBox(startup), "cbDesktop");
    startupColumn->addWidget(cbDesktop_);
    return pageWith("tsGeneral", {duration, order, startup});
}

QWidget* ConfigWindow::buildPositionPage() {
    auto* size = groupBox("gbSize", nullptr);
    auto* sizeGrid = new QGridLayout(size);
    sizeGroup_ = new QButtonGroup(this);
    const std::pair<const char*, SizeButton> sizeButtons[] = {
        {"rbSizeResize", SizeButton::Resize},
        {"rbSizeResizeBig", SizeButton::ResizeBig},
        {"rbSizeStretch", SizeButton::Stretch},
        {"rbSizeNone", SizeButton::None}};
    int row = 0;
    for (const auto& [name, code] : sizeButtons) {
        auto* button = named(new QRadioButton(size), name);
        sizeGroup_->addButton(button, int(code));
        sizeGrid->addWidget(button, row++, 0);
    }
    // After four buttons row is 4, so the label lands in row 3, beside the last button,
    // rbSizeNone.
    sizeGrid->addWidget(named(new QLabel(size), "Label37"), row - 1, 1,
                        Qt::AlignRight | Qt::AlignVCenter);
    sizeGrid->setColumnStretch(1, 1);
    // Unlike idClicked, idToggled also fires when showState() checks a button. A change toggles
    // two buttons, the old one off and the new one on, so sizeChanged() reads the group instead of
    // the arguments. Nothing is checked during the build, so it does not run before gbPosition_
    // exists.
    connect(sizeGroup_, &QButtonGroup::idToggled, this, [this](int, bool) { sizeChanged(); });

    gbPosition_ = groupBox("gbPosition", nullptr);
    auto* positionColumn = new QVBoxLayout(gbPosition_);
    placeGroup_ = new QButtonGroup(this);
    const std::pair<const char*, PlaceButton> placeButtons[] = {
        {"rbPosCenter", PlaceButton::Center}, {"rbPosRandom", PlaceButton::Random}};
    for (const auto& [name, code] : placeButtons) {
        auto* button = named(new QRadioButton(gbPosition_), name);
        placeGroup_->addButton(button, int(code));
        positionColumn->addWidget(button);
    }
    return pageWith("tsPosition", {size, gbPosition_});
}

QWidget* ConfigWindow::buildEffectsPage() {
    auto* selection = groupBox("GroupBox9", nullptr);
    auto* selectionGrid = new QGridLayout(selection);
    lbEffects_ = named(new QListWidget(selection), "lbEffects");
    lbEffects_->setMinimumSize(kEffectListWidth, kEffectListHeight);
    lbEffects_->setUniformItemSizes(true);
    // Effects count from 1 and rows from 0: effect 1 is row 0, effect 5 is row 4. The state's
    // check marks are read and written by row, so the list must keep this order; sorting it would
    // assign marks to the wrong effects.
    for (int32_t effect = 1; effect <= kEffectCount; ++effect) {
        auto* item = new QListWidgetItem(latin1(effectName(effect)), lbEffects_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the unchecked state is set
        // explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    // A current item from the start: the list would otherwise make its first
    // item current when it gets the focus, which is no choice of the user's.
    lbEffects_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // The frame gets a function rather than a number, so it can ask for the row current at that
    // moment; the row is 0-based, and -1 when there is none.
    preview_ = new EffectPreviewFrame([this] { return lbEffects_->currentRow(); }, selection);
    // Every click on an item plays its effect, whether or not it changed the mark.
    connect(lbEffects_, &QListWidget::clicked, this, [this] { preview_->effectClicked(); });
    connect(lbEffects_, &QListWidget::currentRowChanged, this, [this] {
        // Lets moving through the list with the keyboard play effects too. The focus test keeps
        // out changes of row made while the user is elsewhere.
        if (lbEffects_->hasFocus()) preview_->effectClicked();
    });
    auto* selectAll = named(new QPushButton(selection), "btnSelectAll");
    auto* selectNone = named(new QPushButton(selection), "btnSelectNone");
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllEffects(true); });
    connect(selectNone, &QPushButton::clicked, this, [this] { setAllEffects(false); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(selectAll);
    buttonRow->addWidget(selectNone);
    buttonRow->addStretch(1);
    selectionGrid->addWidget(lbEffects_, 0, 0);
    selectionGrid->addWidget(preview_, 0, 1, Qt::AlignTop);
    selectionGrid->addLayout(buttonRow, 1, 0, 1, 2);

    auto* speed = groupBox("GroupBox6", nullptr);
    auto* speedRow = new QHBoxLayout(speed);
    tbEffectSpeed_ = named(new QSlider(Qt::Horizontal, speed), "tbEffectSpeed");
    tbEffectSpeed_->setRange(kMinEffectSpeed, kMaxEffectSpeed);
    // Page keys then move one speed at a time, as the arrow keys do; Qt's default page step is 10.
    tbEffectSpeed_->setPageStep(1);
    tbEffectSpeed_->setTickPosition(QSlider::TicksBelow);
    tbEffectSpeed_->setTickInterval(1);
    speedRow->addWidget(named(new QLabel(speed), "Label16"));
    speedRow->addWidget(tbEffectSpeed_, 1);
    speedRow->addWidget(named(new QLabel(speed), "Label26"));
    return pageWith("tsEffects", {selection, speed});
}

QWidget* ConfigWindow::buildSoundPage() {
    auto* general = groupBox("GroupBox10", nullptr);
    auto* generalColumn = new QVBoxLayout(general);
    cbMute_ = named(new QCheckBox(general), "cbMute");
    generalColumn->addWidget(cbMute_);

    auto* playlist = groupBox("gbPlaylist", nullptr);
    auto* playlistColumn = new QVBoxLayout(playlist);
    // These buttons get no codes: the group only makes them exclusive, and the state is read from
    // rbPlayMyOwn_ alone.
    playlistGroup_ = new QButtonGroup(this);
    rbPlayBuiltIn_ = named(new QRadioButton(playlist), "rbPlayBuiltIn");
    rbPlayMyOwn_ = named(new QRadioButton(playlist), "rbPlayMyOwn");
    playlistGroup_->addButton(rbPlayBuiltIn_);
    playlistGroup_->addButton(rbPlayMyOwn_);
    btnPlaylistEditor_ = named(new QPushButton(playlist), "btnPlaylistEditor");
    // Made once, as a child of the dialog, and reused each time the button is pressed.
    playlistEditor_ = new PlaylistEditorWindow(store_, run_.saverName(), run_.captions(), this);
    connect(btnPlaylistEditor_, &QPushButton::clicked, this, &ConfigWindow::btnPlaylistEditorClick);
    // The choice of playlist takes no room when the package hides it.
    auto* choices = new QVBoxLayout;
    choices->addWidget(rbPlayBuiltIn_);
    choices->addWidget(rbPlayMyOwn_);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addLayout(choices);
    choiceRow->addStretch(1);
    choiceRow->addWidget(btnPlaylistEditor_, 0, Qt::AlignVCenter);
    playlistColumn->addLayout(choiceRow);
    cbLoop_ = named(new QCheckBox(playlist), "cbLoop");
    cbShuffle_ = named(new QCheckBox(playlist), "cbShuffle");
    cbPlayOneRandom_ = named(new QCheckBox(playlist), "cbPlayOneRandom");
    for (QCheckBox* box : {cbLoop_, cbShuffle_, cbPlayOneRandom_}) playlistColumn->addWidget(box);
    return pageWith("tsSound", {general, playlist});
}

QWidget* ConfigWindow::buildBehaviorPage() {
    auto* exits = groupBox("GroupBox12", nullptr);
    auto* exitColumn = new QVBoxLayout(exits);
    cbExitMouseMove_ = named(new QCheckBox(exits), "cbExitMouseMove");
    cbExitMouseButton_ = named(new QCheckBox(exits), "cbExitMouseButton");
    cbExitKeyboard_ = named(new QCheckBox(exits), "cbExitKeyboard");
    cbExitEscape_ = named(new QCheckBox(exits), "cbExitEscape");
    for (QCheckBox* box : {cbExitMouseMove_, cbExitMouseButton_, cbExitKeyboard_, cbExitEscape_}) {
        exitColumn->addWidget(box);
        // clicked arrives after the box has changed, so panelState() already holds the new marks.
        // If the user clears the last exit box, noExitConditionLeft() reports it and the same box
        // is checked again. setChecked() does not emit clicked, so the handler does not call
        // itself.
        connect(box, &QCheckBox::clicked, this, [this, box] {
            if (noExitConditionLeft(panelState())) box->setChecked(true);
        });
    }

    gbDualMonitor_ = groupBox("gbDualMonitor", nullptr);
    // Stands unless the caption table has an entry for gbDualMonitor, which then replaces it.
    gbDualMonitor_->setTitle(QStringLiteral("Dual Monitor Support"));
    auto* dualColumn = new QVBoxLayout(gbDualMonitor_);
    cbDisableDualMonitor_ = named(new QCheckBox(gbDualMonitor_), "cbDisableDualMonitor");
    dualColumn->addWidget(cbDisableDualMonitor_);
    return pageWith("tsBehavior", {exits, gbDualMonitor_});
}

// Tab numbers can differ from page numbers: if page 1 is hidden, page 2 becomes tab 1. That is why
// other methods find a tab with indexOf() on the page widget.
void ConfigWindow::addPages() {
    const ConfigPanelLayout& layout = run_.layout();
    for (size_t page = 0; page < kPanelPageCount; ++page) {
        // A hidden page keeps its controls, and with them its settings.
        if (layout.pageVisible[page])
            pageControl_->addTab(pages_[page], latin1(kPanelPageNames[page]));
        else
            pages_[page]->setParent(hiddenPages_);
    }
}

// Matches each caption to a widget by object name and sets it the way that kind of widget needs.
// Entries that name no widget are skipped, and so is the caption of a hidden page, which has no
// tab.
void ConfigWindow::applyCaptions() {
    for (const auto& [control, caption] : RenameFormControls(run_.captions())) {
        const QString text = latin1(caption);
        QWidget* widget = findChild<QWidget*>(latin1(control));
        if (!widget) continue;
        // Must come before the general label case, since link_ is a QLabel too and would lose its
        // anchor there. Escaping keeps characters such as < and & in the caption from being read
        // as markup; the "#" target only makes the link clickable.
        if (widget == link_) {
            link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(text);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(text);
        } else if (const int tab = pageControl_->indexOf(widget); tab >= 0) {
            pageControl_->setTabText(tab, text);
        }
    }
}

void ConfigWindow::applyLayout() {
    const ConfigPanelLayout& layout = run_.layout();
    bannerArea_->setVisible(layout.bannerVisible);
    // A package without a visible banner costs no decoding.
    if (layout.bannerVisible) {
        PictureDecoderRegistry decoders;
        registerEngineDecoders(decoders);
        registerQtPictureDecoders(decoders);
        DecodedPicture picture;
        try {
            if (loadConfigBanner(run_.data().package, decoders, picture))
                banner_->setPixmap(QPixmap::fromImage(toQImage(picture.bitmap)));
        } catch (const std::exception&) {
            // A banner that cannot be read leaves its frame empty.
        }
        if (layout.bannerClickable) banner_->setCursor(Qt::PointingHandCursor);
    }
    // Hiding a control does not change its value: panelState() still reads the hidden boxes and
    // buttons, so their settings go back as they were loaded.
    btnWebsite_->setVisible(layout.websiteButtonVisible);
    gbDualMonitor_->setVisible(layout.dualMonitorGroupVisible);
    rbPlayBuiltIn_->setVisible(layout.playlistChoiceVisible);
    rbPlayMyOwn_->setVisible(layout.playlistChoiceVisible);
    btnPlaylistEditor_->setVisible(layout.playlistChoiceVisible);
    rbPlayBuiltIn_->setEnabled(layout.builtInPlaylistEnabled);
    cbShuffle_->setVisible(layout.melodyOrderChoicesVisible);
    cbPlayOneRandom_->setVisible(layout.melodyOrderChoicesVisible);
}

void ConfigWindow::sizeChanged() {
    const int checked = sizeGroup_->checkedId();
    // checkedId() is -1 while no button is checked, which is no SizeButton value.
    if (checked < 0) return;
    gbPosition_->setEnabled(positionGroupEnabled(SizeButton(checked)));
}

// Changes only the marks. The current row stays where it is and no click is reported, so no
// preview starts.
void ConfigWindow::setAllEffects(bool checked) {
    for (int i = 0; i < lbEffects_->count(); ++i)
        lbEffects_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ConfigWindow::LinkClick() {
    // Asked anew at each click, so a chooser set after construction takes effect at once.
    const CreditLinkTarget target = chooseCreditLink_();
    if (target.kind == CreditLinkTarget::Kind::AboutWindow)
        showAboutWindow(texts_, run_.captions(), opener_, this);
    else
        openCreditLink(target, opener_);
}

void ConfigWindow::btnPlaylistEditorClick() {
    // The editor loads the custom playlist when it is shown and saves it when
    // it closes, however it is closed.
    playlistEditor_->exec();
}

// Looks the page up by widget, because hidden pages shift the tab numbers. For a hidden page
// indexOf() gives -1 and the current tab stays in front.
bool ConfigWindow::showPage(PanelPage page) {
    const int tab = pageControl_->indexOf(pages_[size_t(page)]);
    if (tab < 0) return false;
    pageControl_->setCurrentIndex(tab);
    return true;
}

// The result is passed on but not looked at, so rejecting the dialog stores the settings just as
// accepting does; there is no way to cancel changes.
void ConfigWindow::done(int result) {
    // Comes first, so that no preview keeps running while the settings are written or the warning
    // waits for an answer.
    preview_->stop();
    // A failed write is reported while the dialog is still open, but does not keep it open: once
    // the message is dismissed, closing goes on.
    if (run_.FormClose(store_, panelState()) == ConfigurationRun::CloseOutcome::WriteFailed)
        QMessageBox::warning(this, latin1(run_.saverName()), latin1(run_.writeFailureMessage()));
    QDialog::done(result);
}

}  // namespace glimmora
