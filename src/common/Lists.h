#pragma once
// Short lists kept in one text with a one-character delimiter ("1,2,3",
// "C1-0001", "2004-05-06"). Fields are numbered from 1; the empty text is one
// empty field.
#include <QString>

// Number of fields (at least 1); the delimiter matches regardless of case.
int CountFields(const QString& text, const QString& delim);
// Field n; a number below 1 or beyond the last field gives the last field.
QString GetField(const QString& text, int n, const QString& delim);
// The list without its first field equal to item (case counts), and one
// delimiter beside it; a list without such a field comes back unchanged.
QString RemoveListItem(const QString& list, const QString& item, const QString& delim);
// The text with the first occurrence of search (case counts) replaced.
QString ReplaceFirst(const QString& text, const QString& search, const QString& repl);
