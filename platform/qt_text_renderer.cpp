#include "platform/qt_text_renderer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "slideshow/caption.h"
#include "slideshow/gradient.h"

namespace glimmora {

namespace {

// Font sizes beyond this many pixels are cut down: no caption needs more, and a
// crafted size must not make the smoothing pass allocate without bound.
constexpr int kLargestPixelSize = 1000;

QString fromPackageText(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// A view of the bitmap's pixels as a Qt image (same layout: 0xAARRGGBB words).
QImage imageOf(Bitmap32& bitmap) {
    return QImage(reinterpret_cast<uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                  qsizetype(bitmap.width()) * 4, QImage::Format_ARGB32);
}

}  // namespace

int screenDotsPerInch() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 96;
    return std::max(1, int(std::lround(screen->logicalDotsPerInchY())));
}

QtTextRenderer::QtTextRenderer(int dotsPerInch)
    : dpi_(dotsPerInch > 0 ? dotsPerInch : screenDotsPerInch()) {}

QString QtTextRenderer::familyFor(const QString& requested) {
    const QStringList families = QFontDatabase::families();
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
    // Points to pixels at the screen's resolution, rounded like the platform's MulDiv.
    const int pixels = std::clamp(MulDiv(font.pointSize, dpi_, 72), 1, kLargestPixelSize);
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
    const auto lines = SplitCaptionLines(text);
    int widest = 0;
    for (const std::string_view line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(fromPackageText(line)));
    return {widest, int(lines.size()) * metrics.height()};
}

void QtTextRenderer::drawText(Bitmap32& target, const CaptionFont& font, std::string_view text,
                              const Rect& box, Pixel colour) {
    if (target.isEmpty()) return;
    QImage image = imageOf(target);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont qt = qtFont(font);
    painter.setFont(qt);
    painter.setPen(QColor::fromRgba(colour | 0xFF000000u));
    const QFontMetrics metrics(qt);
    int top = box.top;
    for (const std::string_view line : SplitCaptionLines(text)) {
        painter.drawText(QPoint(box.left, top + metrics.ascent()), fromPackageText(line));
        top += metrics.height();
    }
}

void QtTextRenderer::drawSmoothLine(Bitmap32& target, const CaptionFont& font,
                                    std::string_view line, int x, int y, Pixel colour) {
    const QFont big = qtFont(font, 2);
    const QFontMetrics metrics(big);
    const QString text = fromPackageText(line);
    // The line's extent at twice the size, with room for overhanging letters.
    const QRect bounds = metrics.boundingRect(text);
    const int bigWidth = std::max(metrics.horizontalAdvance(text), bounds.right() + 1) + 2;
    const int bigHeight = metrics.height();
    // Only the part that lands on the target is rendered.
    const Rect visible =
        intersect(Rect{x, y, x + (bigWidth + 1) / 2, y + (bigHeight + 1) / 2}, target.bounds());
    if (visible.isEmpty()) return;
    QImage mask(visible.width() * 2, visible.height() * 2, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(big);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(2 * (x - visible.left), 2 * (y - visible.top) + metrics.ascent()),
                         text);
    }
    const uint32_t red = redOf(colour), green = greenOf(colour), blue = blueOf(colour);
    for (int row = 0; row < visible.height(); ++row) {
        const auto* upper = reinterpret_cast<const uint32_t*>(mask.constScanLine(2 * row));
        const auto* lower = reinterpret_cast<const uint32_t*>(mask.constScanLine(2 * row + 1));
        Pixel* out = target.row(visible.top + row) + visible.left;
        for (int column = 0; column < visible.width(); ++column) {
            const uint32_t sum = alphaOf(upper[2 * column]) + alphaOf(upper[2 * column + 1]) +
                                 alphaOf(lower[2 * column]) + alphaOf(lower[2 * column + 1]);
            if (sum == 0) continue;
            const uint32_t a = (sum + 2) / 4, keep = 255 - a;
            const Pixel under = out[column];
            out[column] = (under & 0xFF000000u) |
                          ((red * a + redOf(under) * keep + 127) / 255) << 16 |
                          ((green * a + greenOf(under) * keep + 127) / 255) << 8 |
                          ((blue * a + blueOf(under) * keep + 127) / 255);
        }
    }
}

}  // namespace glimmora
