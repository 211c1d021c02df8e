#pragma once
// Pinyin abbreviations of names (dish 拼音, goods 代码): the first letters of
// the pinyin of the name's double-byte characters, at most four, looked up in
// the workstation's dictionary 字典 in local.mdb. A character the dictionary
// lacks gives a space and is added to it with an empty 拼音, so it gives
// nothing from then on until someone fills its pinyin in.
#include <QString>

namespace db {
class Connection;
}

// Every character of the name is examined unless the caller names fewer
// (the stock window's recomputation looks at the first 8 only).
inline constexpr int kAllCharacters = -1;

// Letters as 字典 stores them (no change of case); characters that GBK
// encodes in one byte, or not at all, add nothing. Throws db::Error when
// local.mdb cannot be read or written.
QString PinyinAbbreviation(const QString& name, int leadingCharacters = kAllCharacters);
// The same against an open local.mdb, for abbreviating many names in a row.
QString PinyinAbbreviation(const QString& name, db::Connection& localDb, int leadingCharacters = kAllCharacters);

// The dish dialog's name for the same computation.
inline QString SetPinyin(const QString& name) { return PinyinAbbreviation(name); }
