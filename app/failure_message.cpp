/*
 * Reports an unreadable package on stderr, with the technical detail in brackets, and then in a
 * modal box that leaves the detail out.
 */
#include "app/failure_message.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "package/reader.h"

namespace glimmora {

void showPackageFailure(const std::string& title, const std::string& detail) {
    std::string text = kPackageFailureMessage;
    std::string plain;
    // Carriage returns are dropped for the terminal only; the box gets the text unchanged.
    for (char c : text)
        if (c != '\r') plain += c;
    std::fprintf(stderr, "%s\n%s\n(%s)\n", title.c_str(), plain.c_str(), detail.c_str());
    // Nobody could click the box away on the off-screen platform.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return;
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(title.c_str()),
                    QString::fromLatin1(text.c_str()), QMessageBox::Ok);
    // Blocks until the user closes the box.
    box.exec();
}

}  // namespace glimmora
