#pragma once
// The content package appended to the player: header, texts and the item, mask,
// sound and melody records, with their exact on-disk offsets and sizes. Each
// record's layout is a table of fields (name, offset, kind, member), so reading,
// writing, inspecting and the manifest of the package writer all share one
// description. All integers are little-endian; texts are single-byte characters.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace glimmora {

inline constexpr char kPackageMagic[] = "GlimmoraPk";  // 10 bytes, no terminator on disk
inline constexpr int kMagicSize = 10;
inline constexpr int kHeaderSize = 220;
inline constexpr int kTrailerSize = kHeaderSize + kMagicSize;
inline constexpr int kItemRecordSize = 840;
inline constexpr int kMaskRecordSize = 16;
inline constexpr int kSoundRecordSize = 20;
inline constexpr int kMelodyRecordSize = 840;
inline constexpr int kTextCount = 18;
// Length-prefixed fixed text fields of the item record: one length byte and up to 251 characters.
inline constexpr int kShortTextFieldSize = 252;
inline constexpr int kExtFieldSize = 5;
inline constexpr int kSoundExtFieldSize = 8;
// No colour: a logo colour that keeps every pixel, a caption box that is not drawn.
inline constexpr int32_t kNoColor = 0x1FFFFFFF;

struct PackageHeader {
    int32_t PackageSize = 0;
    int32_t PictureCount = 0;
    int32_t MelodyCount = 0;
    int32_t MaskCount = 0;
    int32_t Seconds = 5;
    int32_t DisplayOrder = 0;
    int32_t PictureTableSize = 0;
    int32_t BackdropPictureStoredSize = 0;
    int32_t BackdropPictureSize = 0;
    int32_t MaskTableSize = 0;
    int32_t PreviewSize = 0;
    int32_t MelodySectionSize = 0;
    int32_t ConfigBannerSize = 0;
    int32_t ItemDataSize = 0;
    int32_t ExitBannerStoredSize = 0;
    int32_t ExitBannerSize = 0;
    int32_t LogoSize = 0;
    int32_t LogoStoredSize = 0;
    int32_t EnterSoundTableSize = 0;
    int32_t EnterSoundCount = 0;
    int32_t BackColor1 = 0;
    int32_t BackColor2 = 0;
    int32_t GradientStyle = 1;
    int32_t BackdropPlacement = 0;
    uint8_t DesktopBackdrop = 0;
    uint8_t RandomColors = 0;
    uint8_t RandomStyle = 0;
    uint8_t RenewPerPicture = 0;
    int32_t Stretch = 0;
    uint8_t Loop = 0;
    uint8_t Mute = 0;
    uint8_t ShuffleMelody = 0;
    uint8_t DesktopStart = 0;
    uint8_t IntroFirst = 0;
    uint8_t VideoSoundOff = 0;
    uint8_t CustomPlaylistAllowed = 0;
    uint8_t PlayOneRandom = 0;
    uint8_t ExitMouseMove = 0;
    uint8_t ExitMouseButton = 0;
    uint8_t ExitKeyboard = 0;
    uint8_t ExitESC = 0;
    uint8_t DisableTwoMonitors = 0;
    uint8_t WallpaperKeyAllowed = 0;
    uint8_t HideGeneralTab = 0;
    uint8_t HidePositionTab = 0;
    uint8_t HideEffectsTab = 0;
    uint8_t HideSoundTab = 0;
    uint8_t HideBehaviorTab = 0;
    int32_t EffectSpeed = 5;
    std::string BackdropPictureExt;
    std::string ExitBannerExt;
    std::string LogoExt;
    int32_t LogoPosition = 0;
    int32_t LogoMarginX = 0;
    int32_t LogoMarginY = 0;
    int32_t LogoTransparentColor = kNoColor;
    uint8_t PresentationAllowed = 0;
    // Reserved bytes, read and kept so a package round-trips byte for byte.
    std::array<uint8_t, 4> Reserved4{};
    std::array<uint8_t, 4> Reserved52{};
    std::array<uint8_t, 1> Reserved131{};
    std::array<uint8_t, 49> Reserved151{};
    std::array<uint8_t, 3> Reserved217{};
};

// The eighteen texts, in file order.
struct PackageTexts {
    std::array<std::string, kTextCount> text;

    std::string& SaverName() { return text[0]; }
    const std::string& SaverName() const { return text[0]; }
    const std::string& AboutText() const { return text[1]; }
    std::string& WebsiteLink() { return text[2]; }
    const std::string& WebsiteLink() const { return text[2]; }
    const std::string& ExitLink() const { return text[11]; }
    const std::string& ConfigBannerLink() const { return text[12]; }
    const std::string& ExitBannerLink() const { return text[13]; }
    std::string& Effect() { return text[16]; }
    const std::string& Effect() const { return text[16]; }
    const std::string& TranslationTable() const { return text[17]; }
};
// "SaverName", "AboutText", ..., "Reserved4" .. "Reserved11", ..., "TranslationTable".
extern const std::array<const char*, kTextCount> kTextNames;
inline constexpr int kEffectTextIndex = 16;

struct ItemRecord {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t StoredSize = 0;
    std::string Ext;
    int32_t CaptionPosition = 0;
    int32_t CaptionColor = 0;
    int32_t CaptionMarginX = 0;
    int32_t CaptionMarginY = 0;
    int32_t CaptionBoxColor = kNoColor;
    std::string CaptionFont;
    int32_t CaptionStyle = 0;
    int32_t CaptionFontSize = 12;
    std::string CaptionText;
    int32_t CaptionTransparent = 1;
    int32_t CaptionSmooth = 1;
    int32_t CaptionShadow = 0;
    int32_t ItemSeconds = 0;
    int32_t ItemStretch = -1;
    int32_t MaskIndex = -1;
    int32_t SoundIndex = -1;
    int32_t PictureFlags = 0;
    std::string ItemEffect;
    int32_t ItemEffectSpeed = -1;
    std::array<uint8_t, 3> Reserved17{};
};

struct MaskRecord {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t StoredSize = 0;
    uint8_t MaskType = 0;  // 0 BMP, 1 PNG, other GIF
    std::array<uint8_t, 3> Reserved13{};
};

struct SoundRecord {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t StoredSize = 0;
    std::string SoundExt;
};

struct MelodyRecord {
    int32_t Offset = 0;  // from the start of the melody area
    int32_t Size = 0;
    int32_t StoredSize = 0;
    std::string Ext;
    std::array<uint8_t, 823> Reserved17{};
};

// --- Field tables -----------------------------------------------------------

enum class FieldKind {
    Int32,      // little-endian signed
    Flag,       // one byte, 0 off
    Byte,       // one byte, a small code
    Ext,        // 5 bytes, cut at the first zero
    ShortText,  // length byte + characters, fixed field size
    Reserved,   // bytes kept as they are
};

template <typename Record>
struct Field {
    const char* name;
    int offset;
    int size;
    FieldKind kind;
    std::variant<int32_t Record::*, uint8_t Record::*, std::string Record::*, std::monostate>
        member;
};

extern const std::vector<Field<PackageHeader>> kHeaderFields;
extern const std::vector<Field<ItemRecord>> kItemFields;
extern const std::vector<Field<MaskRecord>> kMaskFields;
extern const std::vector<Field<SoundRecord>> kSoundFields;
extern const std::vector<Field<MelodyRecord>> kMelodyFields;

// Decoding and encoding of one fixed-size block. decode* expects exactly the
// record's size; encode* returns exactly that many bytes.
PackageHeader decodeHeader(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeHeader(const PackageHeader& header);
ItemRecord decodeItem(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeItem(const ItemRecord& record);
MaskRecord decodeMask(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeMask(const MaskRecord& record);
SoundRecord decodeSound(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeSound(const SoundRecord& record);
MelodyRecord decodeMelody(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeMelody(const MelodyRecord& record);

}  // namespace glimmora
