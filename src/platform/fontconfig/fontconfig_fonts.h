// The font system over fontconfig: the fonts of the current configuration, read once per family
// enumeration, so that a new family scan sees fonts installed since the last one.
#pragma once

#include "platform/fonts.h"

#include <memory>

struct _FcCharSet; // fontconfig's FcCharSet

namespace kv::platform {

// Makes fontconfig's configuration current as its own first use would, from the same files (the one
// FONTCONFIG_FILE names, else fonts.conf, and what they include), but without also reading every
// template in its conf.avail folder, which it does only to list them and which is about a third
// of its start. Call it before anything else uses fontconfig; where the files do not load it leaves
// the configuration to that first use.
void loadFontconfigConfiguration();

class FontconfigFontSystem : public FontSystem {
  public:
    FontconfigFontSystem();
    ~FontconfigFontSystem() override;
    FontconfigFontSystem(const FontconfigFontSystem&) = delete;
    FontconfigFontSystem& operator=(const FontconfigFontSystem&) = delete;

    std::vector<FontRecord> enumerateFonts(TextView faceName) override;
    std::vector<CodeRange> unicodeRanges(TextView faceName) override;
    // The code points above U+FFFF that the family's most regular style covers, ascending.
    std::vector<char32_t> codePointsBeyondBmp(TextView faceName);

  private:
    struct Snapshot;
    std::unique_ptr<Snapshot> snapshot_;
    void reload();
    ::_FcCharSet* charsetOf(TextView faceName);
};

} // namespace kv::platform
