/*
 * Converts Latin-1 text to Qt strings with plain \n line breaks; captions take the same path after
 * their lookup.
 */
#include "ui/package_text.h"

namespace glimmora {

QString fromPackageText(std::string_view text) {
    QString converted = QString::fromLatin1(text.data(), qsizetype(text.size()));
    // Pairs go first, or each would become two breaks.
    converted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    converted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return converted;
}

QString translatedCaption(const CaptionTable& captions, std::string_view designCaption) {
    return fromPackageText(captions.Translate(designCaption));
}

}  // namespace glimmora
