#pragma once
// Package texts and translated captions as Qt strings. The package's texts
// are single-byte (Latin-1) text whose line breaks are CR LF; Qt shows "\n".

#include <QString>
#include <string_view>

#include "package/caption_table.h"

namespace glimmora {

QString fromPackageText(std::string_view text);

// The caption for a design caption: translated, then as fromPackageText.
QString translatedCaption(const CaptionTable& captions, std::string_view designCaption);

}  // namespace glimmora
