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

struct ConfigValues {
    std::string file, output;
    int64_t page = 1;
    tools::PictureSize size;
};

using tools::Presence;
const tools::Operand<ConfigValues> kOperands[] = {{"FILE", &ConfigValues::file}};
const tools::Option<ConfigValues> kOptions[] = {
    {"-o|--out", "OUT.png", &ConfigValues::output, "the PNG file to write", Presence::Required},
    {"--page", "N", &ConfigValues::page, "the page in front, 1 General to 5 Behavior",
     Presence::Optional, 1, kPanelPageCount},
    {"--size", "WxH", &ConfigValues::size, "the window's size (else the size its captions need)"},
};
const tools::CommandTable<ConfigValues> kTable{
    "glimmora-render", "config",
    "The configuration dialog of the package FILE as a user sees it on the first run.", kOperands,
    kOptions};

}  // namespace

tools::CommandHelp configHelp() {
    return kTable.describe();
}

int runConfig(const Arguments& arguments) {
    ConfigValues values;
    if (const std::optional<int> status = parseCommandLine(kTable, arguments, values))
        return *status;
    const std::string& file = values.file;
    const std::string& output = values.output;
    const int width = values.size.width, height = values.size.height;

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
    if (!window.showPage(PanelPage(values.page - 1))) {
        std::fprintf(stderr, "glimmora-render config: the package hides page %d\n",
                     int(values.page));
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
