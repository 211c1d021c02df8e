#pragma once
// The text a PDF reader extracts from the documents we write. Qt names, in each
// font's ToUnicode map, the lowest code point the font draws with a glyph; CJK
// fonts draw many ideographs and their radicals (⻔ 门, ⾦ 金, ⽩ 白) or strokes
// with one glyph, so the ideograph would read back as the radical. This points
// those entries at the ideograph again; the glyphs on paper are the same.
#include <QByteArray>

namespace print {

// The ideograph a radical or stroke stands for; 0 for any other character.
char16_t UnifiedIdeographOf(char16_t c);

// Rewrites the radicals in the PDF's ToUnicode maps in place; the length stays, so
// the cross-reference offsets do too. Returns the entries changed.
int FixRadicalsInPdfText(QByteArray& pdf);

}  // namespace print
