// glimmora-render effect: plays one transition effect on an off-screen screen
// under a virtual clock and writes the screen after every step, after the final
// copy, and optionally a contact sheet of the steps.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "platform/qt_bitmap.h"
#include "tools/render/commands.h"
#include "trans/effect_catalogue.h"
#include "trans/play_effect.h"

namespace glimmora::render {

namespace {

// Playback drives the output: runEffect checks the values, prepares an old and a new picture of
// the same size and hands both to playEffect, whose callback saves the screen after each step. The
// old picture's bitmap doubles as the screen and is painted over in place, so after playback it
// holds the final picture. Thumbnails are gathered along the way only when a contact sheet is
// wanted. A picture that cannot be saved does not stop the run; it turns the exit status into 1 at
// the end.
struct EffectValues {
    // Kept as text because the operand is converted in runEffect, which answers a bad number with
    // the usage and status 2.
    std::string effect;
    tools::PictureSize size;
    // The table limits this to 1 to 1000000000, so narrowing it to int for EffectOptions loses
    // nothing.
    int64_t steps = 0;
    std::string out, oldPath, newPath, sheet;
};

using tools::Presence;
const tools::Operand<EffectValues> kOperands[] = {{"NUMBER", &EffectValues::effect}};
const tools::Option<EffectValues> kOptions[] = {
    {"--size", "WxH", &EffectValues::size, "the screen's size", Presence::Required},
    {"--steps", "N", &EffectValues::steps, "the steps the effect takes (its speed)",
     Presence::Required, 1, 1000000000},
    {"--out", "DIR", &EffectValues::out, "the folder for step-NNNN.png and final.png",
     Presence::Required},
    {"--old", "A.png", &EffectValues::oldPath, "the picture on screen (else one marked OLD)"},
    {"--new", "B.png", &EffectValues::newPath, "the picture coming in (else one marked NEW)"},
    {"--sheet", "OUT.png", &EffectValues::sheet, "a contact sheet of the steps as well"},
};
const tools::CommandTable<EffectValues> kTable{
    "glimmora-render", "effect",
    "Plays effect NUMBER step by step under a virtual clock and writes the screen\n"
    "after every step and after the final copy.",
    kOperands, kOptions};

// Filled by position in runEffect, so a field added or moved here must be added or moved in that
// initializer too.
struct EffectOptions {
    int effect = 0;
    int width = 0, height = 0;
    int steps = 0;
    std::string out, oldPath, newPath, sheet;
};

// The picture at w x h, scaled smoothly when it has another size.
Bitmap32 toBitmap(const QImage& image, int w, int h) {
    if (image.width() == w && image.height() == h) return toBitmap32(image);
    return toBitmap32(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Two pictures no one can mix up: a cool blue one with a fine grid and the word
// OLD, a warm orange one with broad diagonal bands and the word NEW.
Bitmap32 generatedPicture(bool isNew, int w, int h) {
    Bitmap32 b(w, h);
    // The pattern's unit follows the shorter side: 640x480 gives 480 / 12 = 40 pixels. The floor
    // of 4 keeps tiny pictures from dividing by zero below.
    const int cell = std::max(4, std::min(w, h) / 12);
    for (int y = 0; y < h; ++y) {
        Pixel* row = b.row(y);
        for (int x = 0; x < w; ++x) {
            if (isNew) {
                // Bands follow x + y, which makes them diagonal. With a cell of 40, sums 0 to 79
                // lie in a band, 80 to 159 between bands, and so on.
                const bool band = ((x + y) / (2 * cell)) % 2 == 0;
                // Runs from 160 in the top row to 240 in the bottom one; the max keeps a picture
                // one pixel high from dividing by zero.
                const uint32_t shade = uint32_t(160 + 80 * y / std::max(1, h - 1));
                row[x] = band ? argb(255, 255, shade * 2 / 3, 40) : argb(255, 200, 70, 20);
            } else {
                const bool line = x % cell == 0 || y % cell == 0;
                const uint32_t shade = uint32_t(60 + 120 * x / std::max(1, w - 1));
                row[x] = line ? argb(255, 200, 220, 255) : argb(255, 20, 40, shade);
            }
        }
    }
    // The word is painted on this image, so the image and not b is converted back at the end.
    QImage image = toQImage(b);
    QPainter painter(&image);
    QFont font;
    // A quarter of the height, 120 pixels for 480; the floor matters because heights under 4 would
    // give a size of 0, which QFont does not accept.
    font.setPixelSize(std::max(8, h / 4));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(isNew ? QColor(60, 20, 0) : QColor(255, 255, 255));
    painter.drawText(image.rect(), Qt::AlignCenter, isNew ? "NEW" : "OLD");
    painter.end();
    return toBitmap(image, w, h);
}

// An empty path selects the generated picture. A file that cannot be read is reported here, and
// the empty result makes runEffect stop with status 1.
std::optional<Bitmap32> loadPicture(const std::string& path, bool isNew, int w, int h) {
    if (path.empty()) return generatedPicture(isNew, w, h);
    QImage image;
    if (!image.load(QString::fromStdString(path))) {
        std::fprintf(stderr, "glimmora-render: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return toBitmap(image, w, h);
}

// Up to 11 steps spread evenly over the effect, then the final screen, in a grid.
QImage contactSheet(int effect, int steps, const std::vector<QImage>& thumbs, const QImage& final) {
    std::vector<std::pair<QString, QImage>> cells;
    const int shown = std::min<int>(int(thumbs.size()), 11);
    for (int i = 0; i < shown; ++i) {
        // Spreads the picks so that the first and last steps are both shown: 30 thumbnails give
        // indices 0, 2, 5, 8 and so on up to 29. With 11 or fewer, each index is simply i. A
        // single thumbnail is handled apart because shown - 1 would be a zero divisor.
        const int index = shown == 1 ? 0 : int((long(i) * (long(thumbs.size()) - 1)) / (shown - 1));
        cells.emplace_back(QString("step %1").arg(index + 1), thumbs[size_t(index)]);
    }
    cells.emplace_back("final", final);
    const int columns = 4, pad = 6, label = 14, title = 22;
    // The final picture sets the tile size for the whole grid, so the caller has to pass it scaled
    // to the same size as the thumbnails.
    const int tw = final.width(), th = final.height();
    // Rounds up so a partly filled row still gets its space: 5 cells take 2 rows, and the largest
    // sheet, 11 steps plus the final, takes 3.
    const int rows = (int(cells.size()) + columns - 1) / columns;
    QImage sheet(columns * (tw + pad) + pad, title + rows * (th + label + pad) + pad,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(230, 230, 230));
    const std::string_view name = effectName(effect);
    painter.drawText(pad, 16,
                     QString("%1  %2  (%3 steps)")
                         .arg(effect)
                         .arg(QString::fromUtf8(name.data(), int(name.size())))
                         .arg(steps));
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells fill row by row. With 200x112 tiles, cell 5 is in column 1 of row 1, at x = 6 +
        // 206 = 212 and y = 22 + 132 = 154.
        const int x = pad + int(i % columns) * (tw + pad);
        const int y = title + int(i / columns) * (th + label + pad);
        painter.drawText(x, y + 11, cells[i].first);
        painter.drawImage(x, y + label, cells[i].second);
    }
    painter.end();
    return sheet;
}

}  // namespace

tools::CommandHelp effectHelp() {
    return kTable.describe();
}

int runEffect(const Arguments& arguments) {
    EffectValues values;
    if (const std::optional<int> status = parseCommandLine(kTable, arguments, values))
        return *status;
    const std::optional<int64_t> effect =
        tools::parseInteger(values.effect, -1000000000, 1000000000);
    if (!effect) {
        std::fprintf(stderr, "glimmora-render effect: %s is not an effect number\nusage:\n%s",
                     values.effect.c_str(), kTable.usageLine().c_str());
        return 2;
    }
    const EffectOptions options{int(*effect),      values.size.width, values.size.height,
                                int(values.steps), values.out,        values.oldPath,
                                values.newPath,    values.sheet};
    const EffectOptions& o = options;
    // mkpath creates missing parent folders as well and succeeds when the folder already exists.
    if (!QDir().mkpath(QString::fromStdString(o.out))) {
        std::fprintf(stderr, "glimmora-render: cannot create %s\n", o.out.c_str());
        return 1;
    }
    std::optional<Bitmap32> oldPicture = loadPicture(o.oldPath, false, o.width, o.height);
    const std::optional<Bitmap32> newPicture = loadPicture(o.newPath, true, o.width, o.height);
    if (!oldPicture || !newPicture) return 1;

    const QDir dir(QString::fromStdString(o.out));
    const int thumbWidth = std::min(o.width, 200);
    // Keeps the proportions, so 1920x1080 becomes 200x112; a very flat screen such as 10000x20
    // would round to 0 and is held at 1.
    const int thumbHeight = std::max(1, o.height * thumbWidth / o.width);
    std::vector<QImage> thumbs;
    bool written = true;
    int step = 0;
    // A failure only clears the flag, so the remaining steps are still played and saved, and one
    // message follows at the end.
    auto save = [&](const QImage& image, const QString& name) {
        if (!image.save(dir.filePath(name), "PNG")) written = false;
    };
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    Bitmap32& screen = *oldPicture;  // the screen starts showing the old picture
    // Returns the number of steps played, which the sheet's title and the closing line report
    // instead of the number asked for.
    const int steps = playEffect(
        screen, *newPicture, {o.effect, o.steps, 9, 1}, clock, pool, state, [&](const Bitmap32& s) {
            const QImage image = toQImage(s);
            // The increment comes first, so numbering starts at step-0001.png. Four digits are a
            // minimum width: step 10000 gets a longer name and is not cut.
            save(image, QString("step-%1.png").arg(++step, 4, 10, QChar('0')));
            // Only the reduced copy is kept for each step, so a long effect does not hold every
            // full-size screen in memory.
            if (!o.sheet.empty())
                thumbs.push_back(image.scaled(thumbWidth, thumbHeight, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation));
        });
    // Must be taken after playEffect has returned, when the screen also holds the final copy that
    // follows the last step.
    const QImage final = toQImage(screen);
    save(final, "final.png");
    if (!o.sheet.empty()) {
        const QImage sheet = contactSheet(
            o.effect, steps, thumbs,
            final.scaled(thumbWidth, thumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (!sheet.save(QString::fromStdString(o.sheet), "PNG")) written = false;
    }
    if (!written) {
        std::fprintf(stderr, "glimmora-render: could not write every picture\n");
        return 1;
    }
    std::printf("effect %d: %d steps\n", o.effect, steps);
    return 0;
}

}  // namespace glimmora::render
