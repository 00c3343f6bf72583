// psf2cpp: turns a PSF1 console font with a Unicode table, eight pixels wide,
// into the C++ source of a screen font, one glyph for every code page 866 byte.
//
//   psf2cpp FONT.psf > display/screen/font8x8.cpp               (8 rows, the default)
//   psf2cpp --height 16 FONT.psf > display/screen/font8x16.cpp  (16 rows)
//
// Eight rows make fontGlyphs of font8x8.h, the font of the graphics screen;
// sixteen make textGlyphs of font8x16.h, the font of the text screen. The
// font's own glyph height must be the one asked for.
//
// The font must be uncompressed (zcat FONT.psf.gz > FONT.psf first). Each byte
// takes the glyph the font's Unicode table gives its code point; the control
// codes 0x01..0x1F and 0x7F take the glyphs of their usual screen pictures
// (☺ ☻ ♥ ... ⌂), as on the DOS screen. Bytes 0x00 and 0x20 and bytes the font
// has no glyph for are blank; the latter are listed on standard error.
#include "text/cp866.h"
#include "text/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The fonts the tool makes, by glyph height.
struct Output {
    int height;
    const char* title;  // the opening lines of the generated file
    const char* header; // the header that declares the table
    const char* table;  // the table's name
    const char* file;   // where the generated file goes
    const char* option; // what to pass the tool to make it
};
constexpr Output outputs[] = {
    {8,
     "// The 8x8 screen font, indexed by the code page 866 byte: eight rows per\n"
     "// glyph, row 0 at the top, bit 7 (0x80) the leftmost pixel.\n",
     "screen/font8x8.h", "fontGlyphs", "display/screen/font8x8.cpp", ""},
    {16,
     "// The 8x16 text screen font, indexed by the code page 866 byte: sixteen rows\n"
     "// per glyph, row 0 at the top, bit 7 (0x80) the leftmost pixel.\n",
     "screen/font8x16.h", "textGlyphs", "display/screen/font8x16.cpp", "--height 16 "},
};

// The pictures the screen shows for the control codes, by byte (0x00 stays blank).
constexpr char32_t controlPictures[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, //
};
constexpr char32_t deletePicture = 0x2302; // ⌂

// Where the fonts this tool is used on come from, for the generated header.
// All are fonts of the Debian package console-setup-linux. The graphics screen
// font is made from FullCyrSlav-VGA8: Uni2-VGA8 draws Г and Ф with box drawing
// pieces, ▲ as an arrow, and the double-line box drawing characters
// single-lined. The text screen font is made from FullCyrSlav-VGA16.
struct KnownFont {
    const char* fileName;
    const char* origin;
};
constexpr KnownFont knownFonts[] = {
    {"FullCyrSlav-VGA8.psf",
     "// The bitmaps are those of the console font FullCyrSlav-VGA8.psf.gz of the\n"
     "// Debian package console-setup-linux. Its copyright file says: \"All console\n"
     "// fonts are public domain by nature.\"\n"},
    {"Uni2-VGA8.psf",
     "// The bitmaps are those of the console font Uni2-VGA8.psf.gz of the Debian\n"
     "// package console-setup-linux. Its copyright file says: \"All console fonts\n"
     "// are public domain by nature.\"\n"},
    {"FullCyrSlav-VGA16.psf",
     "// The bitmaps are those of the console font FullCyrSlav-VGA16.psf.gz of the\n"
     "// Debian package console-setup-linux. Its copyright file says: \"All console\n"
     "// fonts are public domain by nature.\"\n"},
};

struct Font {
    std::vector<std::uint8_t> glyphs; // glyphCount * height bytes
    std::map<char32_t, int> glyphOf;  // code point -> glyph index
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "psf2cpp: " << message << '\n';
    std::exit(1);
}

Font readPsf1(const std::string& path, int glyphHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot open " + path);
    }
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        fail(path + " is no PSF1 font (is it still gzipped?)");
    }
    const int mode = data[2];
    const int height = data[3];
    if (height != glyphHeight) {
        fail(path + " has glyphs " + std::to_string(height) + " rows high, not " +
             std::to_string(glyphHeight));
    }
    if ((mode & 0x06) == 0) {
        fail(path + " has no Unicode table");
    }
    const int glyphCount = (mode & 0x01) != 0 ? 512 : 256;
    const std::size_t tableStart =
        4 + static_cast<std::size_t>(glyphCount) * static_cast<std::size_t>(glyphHeight);
    if (data.size() < tableStart) {
        fail(path + " is cut short in its glyphs");
    }

    Font font;
    font.glyphs.assign(data.begin() + 4, data.begin() + static_cast<std::ptrdiff_t>(tableStart));
    // The Unicode table: for every glyph, 16-bit little-endian code points,
    // then optional sequences each opened by 0xFFFE, then 0xFFFF.
    std::size_t pos = tableStart;
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos + 2 > data.size()) {
                fail(path + " is cut short in its Unicode table");
            }
            const auto value = static_cast<char32_t>(data[pos] | (data[pos + 1] << 8));
            pos += 2;
            if (value == 0xFFFF) {
                break;
            }
            if (value == 0xFFFE) {
                inSequence = true;
            } else if (!inSequence) {
                font.glyphOf.emplace(value, glyph); // the first glyph for it stays
            }
        }
    }
    return font;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The code point whose glyph a byte shows, 0 for a blank.
char32_t shownCodePoint(int byte) {
    if (byte < 0x20) {
        return controlPictures[byte];
    }
    if (byte == 0x7F) {
        return deletePicture;
    }
    if (byte == 0x20) {
        return 0;
    }
    return cp866ToUnicode(static_cast<unsigned char>(byte));
}

// The character for the comment after a glyph, empty where it would not show.
std::string commentCharacter(char32_t cp) {
    if (cp <= 0x20 || cp == 0xA0) {
        return {};
    }
    std::string text = "'";
    appendUtf8(text, cp);
    return text + "'";
}

[[noreturn]] void usage() {
    std::cerr << "usage: psf2cpp [--height 8|16] FONT.psf > OUT.cpp\n";
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    int height = 8;
    std::string path;
    if (argc == 2) {
        path = argv[1];
    } else if (argc == 4 && std::string(argv[1]) == "--height") {
        height = std::atoi(argv[2]);
        path = argv[3];
    } else {
        usage();
    }
    const Output* output = nullptr;
    for (const Output& o : outputs) {
        if (o.height == height) {
            output = &o;
        }
    }
    if (output == nullptr) {
        usage();
    }
    const int glyphHeight = output->height;
    const Font font = readPsf1(path, glyphHeight);
    const std::string name = baseName(path);

    // The command goes on a line of its own where it would not fit the comment's.
    const std::string command =
        std::string("psf2cpp ") + output->option + name + " > " + output->file;
    const std::string again = "// again, unpack the font and run:";
    constexpr std::size_t lineLimit = 100;
    std::cout << output->title << "//\n"
              << "// Generated by tools/psf2cpp from " << name << "; do not edit. To make it\n"
              << again << (again.size() + 1 + command.size() <= lineLimit ? " " : "\n//   ")
              << command << '\n';
    bool known = false;
    for (const KnownFont& k : knownFonts) {
        if (name == k.fileName) {
            std::cout << "//\n" << k.origin;
            known = true;
        }
    }
    if (!known) {
        std::cerr << "psf2cpp: " << name << " is no font of known origin; note its source and"
                  << " licence in the header\n";
    }
    std::cout << "\n"
                 "#include \""
              << output->header
              << "\"\n"
                 "\n"
                 "// clang-format off\n"
                 "const unsigned char "
              << output->table << "[256][" << glyphHeight << "] = {\n";

    int missing = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t cp = shownCodePoint(byte);
        const std::uint8_t* rows = nullptr;
        if (cp != 0) {
            const auto found = font.glyphOf.find(cp);
            if (found != font.glyphOf.end()) {
                rows = &font.glyphs[static_cast<std::size_t>(found->second) *
                                    static_cast<std::size_t>(glyphHeight)];
            } else {
                char line[64];
                std::snprintf(line, sizeof line, "psf2cpp: no glyph for 0x%02X (U+%04X)\n", byte,
                              static_cast<unsigned>(cp));
                std::cerr << line;
                ++missing;
            }
        }
        char text[160];
        int at = std::snprintf(text, sizeof text, "    {");
        for (int row = 0; row < glyphHeight; ++row) {
            at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "0x%02X%s",
                                rows != nullptr ? rows[row] : 0, row + 1 < glyphHeight ? ", " : "");
        }
        const char32_t named = cp != 0 ? cp : cp866ToUnicode(static_cast<unsigned char>(byte));
        std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "}, // 0x%02X U+%04X",
                      byte, static_cast<unsigned>(named));
        std::cout << text;
        const std::string shown = commentCharacter(named);
        if (!shown.empty()) {
            std::cout << ' ' << shown;
        }
        std::cout << '\n';
    }
    std::cout << "};\n"
                 "// clang-format on\n";
    if (missing > 0) {
        std::cerr << "psf2cpp: " << missing << " bytes left blank\n";
    }
    return 0;
}
