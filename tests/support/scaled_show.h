#pragma once
// A saver that shows whether a screen got its own device pixels and scale:
// its first item is a picture whose pixels tell their place (red grows to the
// right, green downwards) with a logo and a caption, which grow with the
// screen's scale; its other items are solid colours. And the comparison of a
// screenshot with glimmora-render's composition for the screen.

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/run_command.h"

namespace glimmora::test {

// Items 1 to 3: solid colours, far from black, from grey and from each other.
inline constexpr uint32_t kScaledShowSolids[] = {0xD02020, 0x20B040, 0x2040D0};

// Writes the pictures and the manifest into folder and builds the saver;
// returns its path (empty when glimmora-pack failed, with err filled).
inline std::string buildScaledShow(const std::string& folder, const std::string& pack,
                                   const std::string& engine, std::string& err) {
    QImage place(320, 180, QImage::Format_RGB32);
    for (int y = 0; y < place.height(); ++y)
        for (int x = 0; x < place.width(); ++x)
            place.setPixel(
                x, y, qRgb(x * 255 / (place.width() - 1), y * 255 / (place.height() - 1), 128));
    place.save(QString::fromStdString(folder + "/place.png"));
    QImage logo(80, 40, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, (x / 10 + y / 10) % 2 ? qRgb(255, 255, 255) : qRgb(20, 20, 200));
    logo.save(QString::fromStdString(folder + "/logo.png"));
    std::string manifest =
        "SaverName = \"Scaled\"\nDisplayOrder = 0\nStretch = 1\nSeconds = 3\n"
        "BackColor1 = 0\nBackColor2 = 0\nEffectSpeed = 10\nEffect = [115]\n"
        "ExitMouseMove = false\nExitMouseButton = false\nExitKeyboard = false\n"
        "ExitESC = true\nPresentationAllowed = true\nlogo = \"logo.png\"\nLogoPosition = "
        "2\nLogoMarginX = 10\n"
        "LogoMarginY = 10\n"
        "[[item]]\nfile = \"place.png\"\nCaptionText = \"Every output at its own scale\"\n"
        "CaptionFontSize = 28\nCaptionPosition = 4\nCaptionMarginX = 20\n"
        "CaptionMarginY = 20\nCaptionColor = 0xFFFFFF\n";
    for (size_t i = 0; i < std::size(kScaledShowSolids); ++i) {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(QColor::fromRgb(kScaledShowSolids[i]));
        const std::string name = "solid" + std::to_string(i) + ".png";
        picture.save(QString::fromStdString(folder + "/" + name));
        manifest += "[[item]]\nfile = \"" + name + "\"\n";
    }
    if (std::FILE* file = std::fopen((folder + "/show.toml").c_str(), "w")) {
        std::fputs(manifest.c_str(), file);
        std::fclose(file);
    }
    const std::string saver = folder + "/saver";
    const CommandResult built =
        runCommand(pack + " build " + folder + "/show.toml -o " + saver + " --engine " + engine);
    err = built.err;
    return built.status == 0 ? saver : std::string();
}

// glimmora-render's composition of the first item for a screen of width x
// height device pixels at scale; a null image when it failed.
inline QImage composeScaledShow(const std::string& render, const std::string& saver, int width,
                                int height, double scale, const std::string& file) {
    char scaleText[16];
    std::snprintf(scaleText, sizeof scaleText, "%g", scale);
    const CommandResult result =
        runCommand(render + " compose " + saver + " --item 0 --size " + std::to_string(width) +
                   "x" + std::to_string(height) + " --scale " + scaleText + " -o " + file);
    if (result.status != 0) return {};
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

// How a screenshot compares with the composition for its screen: the share of
// pixels off by more than a clear step (text, logo and picture edges in the
// wrong place show there) and the worst difference at points of a grid.
struct ShotDifference {
    double farOffShare = 1;
    int worstOnGrid = 255;
};

inline int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// pixelAt(x, y): the screenshot's 0xRRGGBB at (x, y), for a screen of the
// expected picture's size.
template <class PixelAt>
ShotDifference compareWithComposition(PixelAt pixelAt, const QImage& expected) {
    ShotDifference d;
    size_t farOff = 0;
    d.worstOnGrid = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            const int distance = channelDistance(pixelAt(x, y), row[x] & 0xFFFFFF);
            farOff += distance > 48;
            if (y % 37 == 0 && x % 41 == 0) d.worstOnGrid = std::max(d.worstOnGrid, distance);
        }
    }
    d.farOffShare = double(farOff) / double(size_t(expected.width()) * size_t(expected.height()));
    return d;
}

}  // namespace glimmora::test
