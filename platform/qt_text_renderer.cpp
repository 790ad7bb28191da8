/*
 * Measures and draws captions with Qt fonts, without antialiasing. qtFont() turns a caption's font
 * into a Qt font sized in pixels, and the measuring and drawing methods both go through it, so a
 * measured box fits the text drawn later. measure() and drawText() work line by line at normal
 * size. The double-size pair handles a single line and leaves a coverage mask in place of coloured
 * pixels.
 */
#include "platform/qt_text_renderer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "compose/caption.h"
#include "core/integer_math.h"
#include "platform/qt_bitmap.h"

namespace glimmora {

namespace {

// Font sizes beyond this many pixels are cut down: no caption needs more, and a
// crafted size must not make the smoothing pass allocate without bound.
constexpr int kLargestPixelSize = 1000;

// Each byte becomes the character of the same number, 0xE9 giving é, so no byte sequence is
// invalid. The length is passed because a string_view need not end in a zero.
QString fromPackageText(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

int screenDotsPerInch() {
    // A fixed value keeps offscreen rendering independent of the machine it runs on.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 96;
    return std::max(1, int(std::lround(screen->logicalDotsPerInchY())));
}

QtTextRenderer::QtTextRenderer(int dotsPerInch)
    : dpi_(dotsPerInch > 0 ? dotsPerInch : screenDotsPerInch()) {}

QString QtTextRenderer::familyFor(const QString& requested) {
    const QStringList families = QFontDatabase::families();
    // Returns the family as the font database spells it, so the case used in a package does not
    // matter.
    for (const QString& family : families)
        if (family.compare(requested, Qt::CaseInsensitive) == 0) return family;
    // Stand-ins of similar width for the usual caption fonts, then the desktop's own.
    for (const char* standIn : {"DejaVu Sans", "Nimbus Sans", "Liberation Sans"})
        if (families.contains(QLatin1String(standIn))) return QLatin1String(standIn);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont QtTextRenderer::qtFont(const CaptionFont& font, int factor) const {
    const QString name =
        font.name.empty() ? QString::fromLatin1(kDefaultCaptionFont) : fromPackageText(font.name);
    QFont qt(familyFor(name));
    // Points to pixels at the screen's resolution, rounded like the platform's
    // MulDiv; on a scaled screen, to its device pixels.
    const int logical = MulDiv(font.pointSize, dpi_, 72);
    // A scale of zero or less, above 16 or not a number counts as 1.
    const double scale = font.pixelScale > 0 && font.pixelScale <= 16 ? font.pixelScale : 1.0;
    // Scales before rounding: 10 points at 96 dpi and scale 1.25 are 16.67 and give 17, whereas
    // scaling the already rounded 13 would give 16.
    const int device =
        scale == 1.0 ? logical : int(std::lround(double(font.pointSize) * dpi_ * scale / 72));
    const int pixels = std::clamp(device, 1, kLargestPixelSize);
    // The factor comes after rounding and clamping, so the double size is exactly twice the normal
    // one: 10 points at 96 dpi give 13 and 26, not 27.
    qt.setPixelSize(pixels * factor);
    qt.setUnderline((font.style & kUnderline) != 0);
    qt.setBold((font.style & kBold) != 0);
    qt.setItalic((font.style & kItalic) != 0);
    qt.setStrikeOut((font.style & kStrikeOut) != 0);
    qt.setStyleStrategy(QFont::NoAntialias);
    qt.setHintingPreference(QFont::PreferFullHinting);
    return qt;
}

TextSize QtTextRenderer::measure(const CaptionFont& font, std::string_view text) {
    const QFontMetrics metrics(qtFont(font));
    const auto lines = splitCaptionLines(text);
    int widest = 0;
    for (const std::string_view line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(fromPackageText(line)));
    // The same line height by which drawText() steps down; both must change together.
    return {widest, int(lines.size()) * metrics.height()};
}

void QtTextRenderer::drawText(Bitmap32& target, const CaptionFont& font, std::string_view text,
                              const Rect& box, Pixel colour) {
    if (target.isEmpty()) return;
    QImage image = imageView(target);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont qt = qtFont(font);
    painter.setFont(qt);
    // The alpha is forced to full, as a colour such as 0x00FF0000 would otherwise draw nothing.
    painter.setPen(QColor::fromRgba(colour | 0xFF000000u));
    const QFontMetrics metrics(qt);
    int top = box.top;
    for (const std::string_view line : splitCaptionLines(text)) {
        // Qt places text by its baseline, so the ascent is added to the line's top. The box gives
        // only the starting corner: text is neither wrapped nor cut to it.
        painter.drawText(QPoint(box.left, top + metrics.ascent()), fromPackageText(line));
        top += metrics.height();
    }
}

TextSize QtTextRenderer::measureDoubleSize(const CaptionFont& font, std::string_view line) {
    const QFontMetrics metrics(qtFont(font, 2));
    const QString text = fromPackageText(line);
    // Room for letters that overhang their advance.
    const QRect bounds = metrics.boundingRect(text);
    // bounds.right() is the last pixel inside, hence the + 1; two more are spare. An advance of 40
    // with ink up to pixel 41 gives 42 + 2 = 44.
    return {std::max(metrics.horizontalAdvance(text), bounds.right() + 1) + 2, metrics.height()};
}

void QtTextRenderer::renderDoubleSize(const CaptionFont& font, std::string_view line, int x, int y,
                                      Coverage& coverage) {
    if (coverage.width <= 0 || coverage.height <= 0) return;
    const QFont big = qtFont(font, 2);
    // The painter writes straight into the coverage values, one byte a pixel. The row length is
    // given because Qt would otherwise expect rows padded to four bytes. Values the text does not
    // touch stay as the caller left them.
    QImage mask(coverage.values.data(), coverage.width, coverage.height, coverage.width,
                QImage::Format_Alpha8);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(big);
    // The mask stores alpha alone, so what counts is that white is opaque: covered pixels become
    // 255.
    painter.setPen(Qt::white);
    painter.drawText(QPoint(x, y + QFontMetrics(big).ascent()), fromPackageText(line));
}

}  // namespace glimmora
