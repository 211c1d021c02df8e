/*
 * Adds up the columns of a text from a table with one bit per UTF-16 code unit, set for the
 * two-column characters. The table is built once, on the first call, by converting single
 * characters to GBK with iconv and looking at how many bytes come out.
 */
#include "platform/text/GbkWidth.h"

#include <iconv.h>

#include <bitset>
#include <cstddef>

namespace {

using WideTable = std::bitset<0x10000>;

WideTable buildWideTable() {
    WideTable wide;
    iconv_t cd = iconv_open("GBK", "UTF-16LE");
    if (cd == iconv_t(-1)) {
        // Without the converter, the CJK and full-width blocks are a close guess.
        for (char32_t c = 0x2E80; c <= 0x9FFF; ++c) wide.set(c);
        for (char32_t c = 0xF900; c <= 0xFAFF; ++c) wide.set(c);
        for (char32_t c = 0xFF01; c <= 0xFF60; ++c) wide.set(c);
        for (char32_t c = 0xFFE0; c <= 0xFFE6; ++c) wide.set(c);
        return wide;
    }
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // The low byte goes first, as UTF-16LE wants: U+4E2D is passed as 2D 4E.
        char in[2] = {char(c & 0xFF), char(c >> 8)};
        char out[8];
        char* pin = in;
        char* pout = out;
        std::size_t inLeft = 2, outLeft = sizeof out;
        // A failed conversion leaves the bit clear, which means one column, and the converter is
        // reset so that the failure does not affect the next character.
        if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != std::size_t(-1))
            wide[c] = sizeof out - outLeft == 2;
        else
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return wide;
}

}  // namespace

int GbkDisplayWidth(const QString& text) {
    static const WideTable wide = buildWideTable();
    int len = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A pair outside the BMP has no GBK form: one column.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            ++len;
        } else {
            len += wide[c.unicode()] ? 2 : 1;
        }
    }
    return len;
}
