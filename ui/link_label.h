#pragma once
// A text link: blue, underlined, with the hand cursor; a click (or Space or
// Enter while it has the keyboard focus) emits clicked(). The text is shown as
// plain text, never as markup, so a package's text shows as written. A width
// limit cuts a longer text with an ellipsis; the whole text is the tooltip then.

#include <QLabel>

namespace glimmora {

class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // maxWidth: the widest the link may be, 0 for no limit.
    void setLinkText(const QString& text, int maxWidth = 0);
    const QString& linkText() const { return linkText_; }

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showCutText();

    QString linkText_;
    int maxWidth_ = 0;
};

}  // namespace glimmora
