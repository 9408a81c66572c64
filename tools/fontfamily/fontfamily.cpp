// fontfamily IN.ttf OUT.ttf FAMILY: writes a copy of a TrueType font whose family is FAMILY.
//
// The app builds in its icon font from the system's package, and the same package installs
// that font under the same family name three times (TrueType, WOFF and WOFF2). The font
// database then hands the screens one of the system's files (the WOFF2, which FreeType
// decompresses on every start) instead of the copy built in, and on a machine with another
// version of the font installed, a glyph the app names could be missing. A family of the
// app's own cannot clash with anything installed.
//
// The family, full and PostScript names (and the typographic family, when present) of the
// naming table are replaced; the new table is appended and its directory entry points at
// it, the rest of the file is kept byte for byte, and the checksums are made right again.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

uint16_t read16(const Bytes &b, size_t at)
{
    return uint16_t(b.at(at) << 8 | b.at(at + 1));
}

uint32_t read32(const Bytes &b, size_t at)
{
    return uint32_t(read16(b, at)) << 16 | read16(b, at + 2);
}

void put16(Bytes &b, size_t at, uint16_t v)
{
    b.at(at) = uint8_t(v >> 8);
    b.at(at + 1) = uint8_t(v);
}

void put32(Bytes &b, size_t at, uint32_t v)
{
    put16(b, at, uint16_t(v >> 16));
    put16(b, at + 2, uint16_t(v));
}

void push16(Bytes &b, uint16_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// The sum of the big-endian 32-bit words of [at, at + length), the last one zero-padded.
uint32_t checksum(const Bytes &b, size_t at, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < length ? b.at(at + i + k) : 0u);
        sum += word;
    }
    return sum;
}

// The name as the record's platform writes it: UTF-16BE for Unicode and Windows, one byte
// per character for Macintosh (the names given are ASCII).
Bytes encoded(const std::string &text, uint16_t platform)
{
    Bytes out;
    for (const char c : text) {
        if (platform == 1) {
            out.push_back(uint8_t(c));
        } else {
            out.push_back(0);
            out.push_back(uint8_t(c));
        }
    }
    return out;
}

int fail(const char *what)
{
    std::fprintf(stderr, "fontfamily: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4)
        return fail("usage: fontfamily IN.ttf OUT.ttf FAMILY");
    const std::string family = argv[3];
    std::string postscript;
    for (const char c : family) {
        if (static_cast<unsigned char>(c) > 0x7e || c < 0x20)
            return fail("the family must be printable ASCII");
        if (c != ' ')
            postscript += c;
    }
    postscript += "-Regular";

    std::ifstream in(argv[1], std::ios::binary);
    Bytes font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (font.size() < 12)
        return fail("not a font file");

    try {
        const uint16_t tables = read16(font, 4);
        size_t nameRecord = 0, headRecord = 0;
        for (uint16_t i = 0; i < tables; ++i) {
            const size_t record = 12 + size_t(i) * 16;
            const uint32_t tag = read32(font, record);
            if (tag == 0x6e616d65)   // 'name'
                nameRecord = record;
            else if (tag == 0x68656164)   // 'head'
                headRecord = record;
        }
        if (!nameRecord || !headRecord)
            return fail("the font has no naming or header table");

        const size_t name = read32(font, nameRecord + 8);
        if (read16(font, name) != 0)
            return fail("only naming tables of format 0 are handled");
        const uint16_t count = read16(font, name + 2);
        const size_t storage = name + read16(font, name + 4);

        // The new table: the same records in the same order, the replaced strings and the
        // others copied into a storage of its own.
        Bytes table;
        push16(table, 0);
        push16(table, count);
        push16(table, uint16_t(6 + size_t(count) * 12));
        Bytes strings;
        for (uint16_t i = 0; i < count; ++i) {
            const size_t record = name + 6 + size_t(i) * 12;
            const uint16_t platform = read16(font, record);
            const uint16_t nameId = read16(font, record + 6);
            Bytes text;
            if (nameId == 1 || nameId == 4 || nameId == 16)
                text = encoded(family, platform);
            else if (nameId == 6)
                text = encoded(postscript, platform);
            else {
                const size_t from = storage + read16(font, record + 10);
                const size_t length = read16(font, record + 8);
                if (from + length > font.size())
                    return fail("a name lies outside the file");
                text.assign(font.begin() + long(from), font.begin() + long(from + length));
            }
            for (size_t k = 0; k < 6; ++k)
                push16(table, k < 4 ? read16(font, record + k * 2) : 0);
            put16(table, table.size() - 4, uint16_t(text.size()));
            put16(table, table.size() - 2, uint16_t(strings.size()));
            strings.insert(strings.end(), text.begin(), text.end());
        }
        table.insert(table.end(), strings.begin(), strings.end());

        while (font.size() % 4)
            font.push_back(0);
        const size_t at = font.size();
        font.insert(font.end(), table.begin(), table.end());
        while (font.size() % 4)
            font.push_back(0);
        put32(font, nameRecord + 4, checksum(font, at, table.size()));
        put32(font, nameRecord + 8, uint32_t(at));
        put32(font, nameRecord + 12, uint32_t(table.size()));

        // The whole file sums to 0xB1B0AFBA with the header's adjustment in it.
        const size_t head = read32(font, headRecord + 8);
        put32(font, head + 8, 0);
        put32(font, head + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));
    } catch (const std::out_of_range &) {
        return fail("the font file is cut short");
    }

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(font.data()), std::streamsize(font.size()));
    return out ? 0 : fail("the new font could not be written");
}
