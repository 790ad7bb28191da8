#include "ui/program_icon.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: they are registered by hand, once,
// before the first use (Q_INIT_RESOURCE must be used outside any namespace).
static void registerProgramResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(glimmora);
        return true;
    }();
    (void)registered;
}

namespace glimmora {

namespace {

const char* const kIconResource = ":/glimmora/glimmora.svg";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

QIcon programIcon() {
    registerProgramResources();
    QSvgRenderer renderer{QString::fromLatin1(kIconResource)};
    QIcon icon;
    if (!renderer.isValid()) return icon;
    // Drawn once per size: a scaled screen takes the next larger picture.
    for (const int size : kIconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void applyProgramIcon(QApplication& application) {
    application.setWindowIcon(programIcon());
}

}  // namespace glimmora
