#pragma once
// The picture formats Qt's image readers decode for the player: PNG, ICO (the
// largest, deepest image of the icon) and TIFF ("tif", "tiff", "fax"); the engine
// decodes BMP itself. Windows metafiles ("wmf", "emf") have no decoder: no library of
// the platform renders them faithfully, so they fail like any unknown extension.

#include <QByteArray>

#include "picture/picture_decoder.h"

namespace glimmora {

class QtPictureDecoder final : public PictureDecoder {
  public:
    // format: the Qt image format name ("png", "ico", "tiff").
    explicit QtPictureDecoder(QByteArray format) : format_(std::move(format)) {}

    // Decodes at the natural size whatever the hint: these formats cannot decode
    // at a reduced size any faster.
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override;

  private:
    QByteArray format_;
};

// Registers the Qt decoders for their extensions.
void registerQtPictureDecoders(PictureDecoderRegistry& registry);

}  // namespace glimmora
