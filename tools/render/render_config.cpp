// glimmora-render config: the configuration dialog of a package as a user
// sees it on the first run (the package's defaults, its captions translated,
// its pages, banner and buttons), drawn off screen into a PNG file. --page
// brings page N (1 General .. 5 Behavior) to the front; --size sets the
// window's size instead of the size its captions need.

#include <QApplication>
#include <QLayout>
#include <QPixmap>
#include <cstdio>

#include "core/random.h"
#include "run/configuration_run.h"
#include "settings/memory_settings_store.h"
#include "settings/saver_data.h"
#include "tools/render/commands.h"
#include "tools/render/png_io.h"
#include "ui/config_window.h"

namespace glimmora::render {

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr,
                 "glimmora-render config: %s\nusage: glimmora-render config FILE -o OUT.png "
                 "[--page N] [--size WxH]\n",
                 message.c_str());
    return 2;
}

}  // namespace

int runConfig(const Arguments& arguments) {
    std::string file, output;
    std::optional<uint32_t> page = 1;
    int width = 0, height = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name.empty() || name[0] != '-' || name == "-") {
            if (!file.empty()) return usageError("more than one package file");
            file = name;
            continue;
        }
        if (i + 1 >= arguments.size()) return usageError("missing value after " + name);
        const std::string& value = arguments[++i];
        if (name == "--page")
            page = parseNumber(value);
        else if (name == "--size") {
            if (!parseSize(value, width, height)) return usageError("bad size " + value);
        } else if (name == "-o" || name == "--out")
            output = value;
        else
            return usageError("unknown option " + name);
    }
    if (file.empty() || output.empty()) return usageError("a package file and -o are needed");
    if (!page || *page < 1 || *page > kPanelPageCount) return usageError("--page is 1 to 5");

    // The package's own defaults: what the panel shows before anything is stored.
    MemorySettingsStore store;
    Random random(1);
    SaverData data;
    const SaverLoad load = loadSaver(file, ReadMode::Configuration, false, store, random, data);
    if (!load.ok) {
        std::fprintf(stderr, "glimmora-render config: %s: %s\n", file.c_str(), load.error.c_str());
        return 1;
    }
    ConfigurationRun run(data, 1);
    ConfigWindow window(run, store);
    if (!window.showPage(PanelPage(*page - 1))) {
        std::fprintf(stderr, "glimmora-render config: the package hides page %u\n", *page);
        return 1;
    }
    if (width > 0) {
        // The window's own size follows its captions; an asked-for size replaces it.
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        window.setFixedSize(width, height);
    }
    window.show();
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    if (!picture.save(QString::fromStdString(output), "PNG")) {
        std::fprintf(stderr, "glimmora-render config: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace glimmora::render
