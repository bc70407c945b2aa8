// The font system over fontconfig: the fonts of the current configuration, read once per family
// enumeration, so that a new family scan sees fonts installed since the last one.
#pragma once

#include "platform/fonts.h"

#include <memory>

namespace kv::platform {

class FontconfigFontSystem : public FontSystem {
  public:
    FontconfigFontSystem();
    ~FontconfigFontSystem() override;
    FontconfigFontSystem(const FontconfigFontSystem&) = delete;
    FontconfigFontSystem& operator=(const FontconfigFontSystem&) = delete;

    std::vector<FontRecord> enumerateFonts(TextView faceName) override;
    std::vector<CodeRange> unicodeRanges(TextView faceName) override;

  private:
    struct Snapshot;
    std::unique_ptr<Snapshot> snapshot_;
    void reload();
};

} // namespace kv::platform
