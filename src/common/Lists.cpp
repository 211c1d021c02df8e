/*
 * Splits delimited text by position instead of building a list of fields. With the delimiters'
 * places in at, field k begins after at[k - 2] and ends before at[k - 1]; the first field begins
 * at 0 and the last ends with the text. GetField and RemoveListItem both rely on this numbering.
 */
#include "common/Lists.h"

#include <QList>

namespace {

// Where each delimiter stands, scanning on after each one.
QList<qsizetype> delimiterPositions(const QString& text, const QString& delim) {
    QList<qsizetype> at;
    // An empty delimiter would match everywhere without moving the scan on, so the loop would not
    // end; the whole text then counts as one field.
    if (delim.isEmpty()) return at;
    for (qsizetype i = text.indexOf(delim, 0, Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(delim, i + delim.size(), Qt::CaseInsensitive))
        at.append(i);
    return at;
}

}  // namespace

int CountFields(const QString& text, const QString& delim) {
    return int(delimiterPositions(text, delim).size()) + 1;
}

QString GetField(const QString& text, int n, const QString& delim) {
    const auto at = delimiterPositions(text, delim);
    const qsizetype fields = at.size() + 1;
    // With three fields, both 0 and 9 become 3.
    const qsizetype k = n >= 1 && n <= fields ? n : fields;
    // For "1,2,3" at is 1, 3; field 2 runs from 2 to 3 and gives "2".
    const qsizetype start = k == 1 ? 0 : at[k - 2] + delim.size();
    const qsizetype end = k == fields ? text.size() : at[k - 1];
    return text.mid(start, end - start);
}

QString RemoveListItem(const QString& list, const QString& item, const QString& delim) {
    const auto at = delimiterPositions(list, delim);
    const qsizetype fields = at.size() + 1;
    if (fields == 1) return list == item ? QString() : list;

    for (qsizetype k = 1; k <= fields; ++k) {
        const qsizetype start = k == 1 ? 0 : at[k - 2] + delim.size();
        const qsizetype end = k == fields ? list.size() : at[k - 1];
        if (QStringView(list).mid(start, end - start) != item) continue;
        if (k == 1) return list.mid(at[0] + delim.size());
        // The head stops before the delimiter in front of the field: "1,2,3" without "2" joins "1"
        // and "3" with one delimiter.
        const QString head = list.left(at[k - 2]);
        const QString tail = k == fields ? QString() : list.mid(at[k - 1] + delim.size());
        return tail.isEmpty() ? head : head + delim + tail;
    }
    // Not held: keep the list rather than lose it.
    return list;
}

QString ReplaceFirst(const QString& text, const QString& search, const QString& repl) {
    // An empty search would be found at 0 and put repl in front of the text, so it counts as not
    // found.
    const qsizetype i = search.isEmpty() ? -1 : text.indexOf(search, 0, Qt::CaseSensitive);
    if (i < 0) return text;
    return text.left(i) + repl + text.mid(i + search.size());
}
