// font-chart FONT [IMAGE.pgm]
// font-chart FONT --draw FOLDER [PIXELS]
// A legacy 8-bit font's byte chart: for each byte 0x20 to 0xFF, its Windows-1252 character, the
// glyph the font draws for it, and the Tamil characters the font's Unicode map sends to that same
// glyph. With IMAGE, the glyphs are also drawn in a 16-column grid (a row per high nibble, as a
// printed chart has them) into a greyscale PGM picture.
// With --draw, each line of the standard input (UTF-8) is shaped with HarfBuzz in the font and
// drawn into FOLDER/NNNN.pgm (0001.pgm for the first line), PIXELS high (48 unless given): legacy
// text as the Windows-1252 characters of its bytes, Unicode Tamil as it is; this is how a word is
// seen in the font.
#include "base/text.h"
#include "tool_support/tool_support.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Cell = 48;    // pixels per chart cell
constexpr int GlyphPx = 32; // the glyphs' size
constexpr int LinePx = 48;  // the size of drawn lines unless given: large enough for OCR

constexpr char Usage[] =
    "usage: font-chart FONT [IMAGE.pgm]\n"
    "       font-chart FONT --draw FOLDER [PIXELS]\n"
    "The byte chart of a legacy font on standard output (its glyphs drawn into IMAGE), or\n"
    "each line of standard input drawn in the font into FOLDER/0001.pgm and on.\n";

void drawGlyph(FT_Face face, unsigned glyph, std::vector<unsigned char>& image, int width, int x0, int y0) {
    if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER)) return;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // A mark drawn to the left of its origin (a vowel sign, the virama) stays inside its cell.
    const int left = x0 + Cell / 3 + face->glyph->bitmap_left, top = y0 + Cell - 12 - face->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned c = 0; c < bm.width; ++c) {
            const int x = left + int(c), y = top + int(r);
            if (x < x0 || x >= x0 + Cell || y < y0 || y >= y0 + Cell) continue;
            unsigned char& px = image[std::size_t(y * width + x)];
            px = std::min<unsigned char>(px, 255 - bm.buffer[r * unsigned(bm.pitch) + c]);
        }
}

// Writes the image as a binary PGM; why it could not be written (the system's words: "No such
// file or directory"), empty when it was.
std::string writePgm(const std::string& path, const std::vector<unsigned char>& image, int width,
                     int height) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return std::strerror(errno);
    const std::string head = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    bool written = std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
                   std::fwrite(image.data(), 1, image.size(), out) == image.size();
    int error = written ? 0 : errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    return written ? std::string() : std::strerror(error);
}

// One line of text shaped in the font and drawn black on white, with a margin around it.
// Empty when the image was written, else why not (writePgm).
std::string drawLine(FT_Face face, hb_font_t* font, int size, const std::string& utf8,
                     const std::string& path) {
    constexpr int Margin = 24;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), int(utf8.size()), 0, int(utf8.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    int advance = 0;
    for (unsigned i = 0; i < count; ++i)
        advance += pos[i].x_advance / 64;
    const int width = std::max(advance, 1) + 2 * Margin, height = size * 2 + 2 * Margin;
    const int baseline = Margin + size * 3 / 2;
    std::vector<unsigned char> image(std::size_t(width * height), 255);
    int penX = Margin;
    for (unsigned i = 0; i < count; ++i) {
        if (!FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_RENDER)) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int left = penX + pos[i].x_offset / 64 + face->glyph->bitmap_left;
            const int top = baseline - pos[i].y_offset / 64 - face->glyph->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r)
                for (unsigned c = 0; c < bm.width; ++c) {
                    const int x = left + int(c), y = top + int(r);
                    if (x < 0 || x >= width || y < 0 || y >= height) continue;
                    unsigned char& px = image[std::size_t(y * width + x)];
                    px = std::min<unsigned char>(px, 255 - bm.buffer[r * unsigned(bm.pitch) + c]);
                }
        }
        penX += pos[i].x_advance / 64;
    }
    hb_buffer_destroy(buffer);
    return writePgm(path, image, width, height);
}

int drawLines(FT_Face face, int px, const std::string& folder) {
    hb_font_t* font = hb_ft_font_create_referenced(face);
    std::string line;
    int n = 0, failed = 0;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        char name[16];
        std::snprintf(name, sizeof name, "/%04d.pgm", ++n);
        if (const std::string why = drawLine(face, font, px, line, folder + name); !why.empty()) {
            std::fprintf(stderr, "font-chart: cannot write %s%s: %s\n", folder.c_str(), name, why.c_str());
            failed = 1;
            break;
        }
    }
    hb_font_destroy(font);
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    if (kv::tools::printUsageIfAsked(argc, argv, Usage)) return 0;
    std::vector<std::string> words; // FONT and what follows it, --draw apart
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--draw" && !draw && words.size() == 1)
            draw = true;
        else if (a == "--draw")
            return kv::tools::usageError("font-chart", "--draw comes once, right after FONT", Usage);
        else if (kv::tools::isOption(a))
            return kv::tools::usageError("font-chart", "unknown option " + a, Usage);
        else
            words.push_back(a);
    }
    if (words.empty()) return kv::tools::usageError("font-chart", "no FONT given", Usage);
    if (draw && words.size() == 1) return kv::tools::usageError("font-chart", "--draw takes a FOLDER", Usage);
    if (words.size() > (draw ? 3u : 2u))
        return kv::tools::usageError("font-chart", "too many arguments", Usage);
    int px = LinePx;
    if (draw && words.size() == 3) {
        char* end = nullptr;
        const long given = std::strtol(words[2].c_str(), &end, 10);
        if (*end || given < 8 || given > 512)
            return kv::tools::usageError("font-chart", "PIXELS is a whole number from 8 to 512", Usage);
        px = int(given);
    }
    const std::string& fontFile = words[0];
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontFile.c_str(), 0, &face)) {
        std::fprintf(stderr, "font-chart: cannot read %s\n", fontFile.c_str());
        return 1;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_Set_Pixel_Sizes(face, 0, GlyphPx);
    if (draw) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        const int result = drawLines(face, px, words[1]);
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
        return result;
    }

    // Glyph -> the Tamil characters mapped to it.
    std::map<unsigned, std::string> tamil;
    for (char32_t cp = 0x0B80; cp <= 0x0BFF; ++cp)
        if (const unsigned g = FT_Get_Char_Index(face, cp))
            tamil[g] += (tamil[g].empty() ? "" : " ") + kv::toUtf8(kv::fromCodePoints({cp}));

    const int width = 16 * Cell, height = 14 * Cell;
    std::vector<unsigned char> image(std::size_t(width * height), 255);
    for (int b = 0x20; b <= 0xFF; ++b) {
        const char16_t c = kv::cp1252ToUnicode(std::uint8_t(b));
        const unsigned glyph = FT_Get_Char_Index(face, c);
        const auto t = tamil.find(glyph);
        std::printf("%02X  %-3s glyph %-4u %s\n", b, kv::toUtf8(kv::Text(1, c)).c_str(), glyph,
                    glyph && t != tamil.end() ? t->second.c_str() : "");
        drawGlyph(face, glyph, image, width, (b % 16) * Cell, (b / 16 - 2) * Cell);
    }
    if (const std::string why = words.size() == 2 ? writePgm(words[1], image, width, height) : std::string();
        !why.empty()) {
        std::fprintf(stderr, "font-chart: cannot write %s: %s\n", words[1].c_str(), why.c_str());
        return 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
