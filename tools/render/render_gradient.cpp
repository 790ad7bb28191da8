// glimmora-render gradient: one gradient painted the way the backdrop paints it.

#include <cstdio>

#include "compose/gradient.h"
#include "tools/render/commands.h"
#include "tools/render/png_io.h"

namespace glimmora::render {

namespace {

int usageError(const char* message) {
    std::fprintf(stderr,
                 "glimmora-render gradient: %s\nusage: glimmora-render gradient --style S "
                 "--color1 C --color2 C --size WxH -o OUT.png\n  colours as the package stores "
                 "them (red in the lowest byte), decimal or 0x hexadecimal\n",
                 message);
    return 2;
}

}  // namespace

int runGradient(const Arguments& arguments) {
    std::optional<uint32_t> style, colour1, colour2;
    int width = 0, height = 0;
    std::string output;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (i + 1 >= arguments.size()) return usageError(("missing value after " + name).c_str());
        const std::string& value = arguments[++i];
        if (name == "--style")
            style = parseNumber(value);
        else if (name == "--color1" || name == "--colour1")
            colour1 = parseNumber(value);
        else if (name == "--color2" || name == "--colour2")
            colour2 = parseNumber(value);
        else if (name == "--size")
            parseSize(value, width, height);
        else if (name == "-o" || name == "--out")
            output = value;
        else
            return usageError(("unknown option " + name).c_str());
    }
    if (!style || !colour1 || !colour2 || width == 0 || output.empty())
        return usageError("every option needs a valid value");
    Bitmap32 canvas(width, height);
    canvas.fill(kOpaqueBlack);
    PaintGradient(canvas, int(int32_t(*style)), *colour1, *colour2, canvas.bounds());
    return savePng(canvas, output) ? 0 : 1;
}

}  // namespace glimmora::render
