#pragma once
// The one Qt application object of a test program, made on first use on the
// offscreen platform and kept until the program ends.

#include <QApplication>
#include <cstdlib>

namespace glimmora::test {

inline void ensureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

}  // namespace glimmora::test
