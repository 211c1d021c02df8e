/*
 * Patches the bytes of a finished PDF so that radicals and strokes in its character maps read back
 * as ordinary ideographs. FixRadicalsInPdfText finds the bfchar and bfrange sections and picks
 * out, line by line, the tokens that hold text; fixToken overwrites a token's digits when
 * UnifiedIdeographOf knows a replacement. The search is on the raw bytes, so maps inside
 * compressed streams are not found. Each edit puts four digits in place of four, which keeps
 * positions already collected valid.
 */
#include "platform/print/PdfText.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace print {

namespace {

// CJK Radicals Supplement and CJK Strokes with an equivalent in the basic plane
// (Unicode's EquivalentUnifiedIdeograph.txt); the Kangxi radicals decompose to theirs.
constexpr struct {
    // Entries must stay in ascending order of `from`, since the lookup is a binary search.
    char16_t from, to;
} kEquivalents[] = {
    {0x2E81, 0x5382}, {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E84, 0x4E59}, {0x2E85, 0x4EBB}, {0x2E86, 0x5182},
    {0x2E88, 0x5200}, {0x2E89, 0x5202}, {0x2E8A, 0x535C}, {0x2E8B, 0x353E}, {0x2E8C, 0x5C0F}, {0x2E8D, 0x5C0F},
    {0x2E8E, 0x5140}, {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E94, 0x5F51},
    {0x2E96, 0x5FC4}, {0x2E97, 0x5FC3}, {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9C, 0x65E5},
    {0x2E9D, 0x6708}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD}, {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA2, 0x6C3A},
    {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA5, 0x722B}, {0x2EA6, 0x4E2C}, {0x2EA7, 0x725B}, {0x2EA8, 0x72AD},
    {0x2EA9, 0x738B}, {0x2EAB, 0x76EE}, {0x2EAC, 0x793A}, {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F},
    {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52}, {0x2EB3, 0x34C1}, {0x2EB4, 0x5197}, {0x2EB6, 0x7F8A}, {0x2EB9, 0x8002},
    {0x2EBA, 0x8080}, {0x2EBB, 0x807F}, {0x2EBC, 0x8089}, {0x2EBE, 0x8279}, {0x2EBF, 0x8279}, {0x2EC0, 0x8279},
    {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980}, {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2},
    {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66}, {0x2ECC, 0x8FB6}, {0x2ECD, 0x8FB6}, {0x2ECE, 0x8FB6},
    {0x2ECF, 0x9091}, {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8},
    {0x2ED6, 0x961D}, {0x2ED7, 0x96E8}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE},
    {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8},
    {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4},
    {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EED, 0x6B6F}, {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC},
    {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F}, {0x31CF, 0x4E40}, {0x31D0, 0x4E00},
    {0x31D1, 0x4E28}, {0x31D2, 0x4E3F}, {0x31D3, 0x4E3F}, {0x31D4, 0x4E36}, {0x31D6, 0x4E5B}, {0x31DA, 0x4E85},
    {0x31DD, 0x4E40}, {0x31DF, 0x4E5A}, {0x31E0, 0x4E59},
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The 4-digit hex token <XXXX> at i, rewritten when it names a radical.
bool fixToken(QByteArray& pdf, qsizetype i) {
    // Only a token of exactly four digits passes, with the closing bracket five bytes on. Longer
    // ones, such as <D840DC0B>, hold more than one UTF-16 unit and are left alone. The length test
    // comes first to keep the reads within the array.
    if (i + 5 >= pdf.size() || pdf[i] != '<' || pdf[i + 5] != '>') return false;
    int v = 0;
    for (int k = 1; k <= 4; ++k) {
        const int h = hexValue(pdf[i + k]);
        if (h < 0) return false;
        v = v * 16 + h;
    }
    const char16_t to = UnifiedIdeographOf(char16_t(v));
    if (to == 0) return false;
    // For <2ED4> the value 0x2ED4 maps to 0x95E8 and the token becomes <95E8>.
    const QByteArray digits = QByteArray::number(int(to), 16).toUpper().rightJustified(4, '0');
    for (int k = 0; k < 4; ++k) pdf[i + 1 + k] = digits[k];
    return true;
}

// Positions of the <...> tokens of one line of a map.
std::vector<qsizetype> tokens(const QByteArray& pdf, qsizetype from, qsizetype to) {
    std::vector<qsizetype> out;
    for (qsizetype i = from; i < to; ++i)
        if (pdf[i] == '<') out.push_back(i);
    return out;
}

}  // namespace

char16_t UnifiedIdeographOf(char16_t c) {
    if (c >= 0x2F00 && c <= 0x2FD5) {
        // Unicode gives each Kangxi radical a one-character compatibility decomposition: U+2FA6
        // yields U+91D1.
        const QString d = QChar(c).decomposition();
        return d.size() == 1 ? d[0].unicode() : 0;
    }
    const auto* it = std::lower_bound(std::begin(kEquivalents), std::end(kEquivalents), c,
                                      [](const auto& e, char16_t v) { return e.from < v; });
    // lower_bound returns the first entry not below c, which may be a different one: 0x2E87 lands
    // on the entry for 0x2E88 and so gives 0.
    return it != std::end(kEquivalents) && it->from == c ? it->to : 0;
}

int FixRadicalsInPdfText(QByteArray& pdf) {
    int fixed = 0;
    for (const char* kind : {"bfchar", "bfrange"}) {
        const QByteArray begin = QByteArray("begin") + kind, end = QByteArray("end") + kind;
        // The next search starts at the end keyword of the section just done, which does not
        // contain the begin keyword; this is what moves the loop forward.
        for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at)) {
            const qsizetype stop = pdf.indexOf(end, at);
            if (stop < 0) break;
            // Starts on the line after the begin keyword. If no newline follows, indexOf gives -1,
            // line becomes 0 and the loop does not run.
            for (qsizetype line = pdf.indexOf('\n', at) + 1; line > 0 && line < stop;) {
                qsizetype next = pdf.indexOf('\n', line);
                // The last line is cut at the end keyword, so tokens beyond the section are never
                // touched.
                if (next < 0 || next > stop) next = stop;
                const std::vector<qsizetype> t = tokens(pdf, line, next);
                // bfchar: <glyph> <text>; bfrange: <first> <last> [<text> ...], or <first> <last> <text>
                // whose text counts up, which only a single glyph's range may change.
                if (std::strcmp(kind, "bfchar") == 0) {
                    // The first token is the glyph's code and must stay as it is, even when its
                    // value equals that of a radical.
                    if (t.size() == 2) fixed += fixToken(pdf, t[1]);
                } else if (pdf.mid(line, next - line).contains('[')) {
                    // The first two tokens are the range's glyph codes; the array's texts start at
                    // the third, one for each glyph.
                    for (std::size_t k = 2; k < t.size(); ++k) fixed += fixToken(pdf, t[k]);
                } else if (t.size() == 3 && pdf.mid(t[0], 6) == pdf.mid(t[1], 6)) {
                    // The six bytes compared are a four-digit token with its brackets, as in
                    // <0012> <0012> <2ED4>, a range of one glyph.
                    fixed += fixToken(pdf, t[2]);
                }
                line = next + 1;
            }
            at = stop;
        }
    }
    return fixed;
}

}  // namespace print
