#include "common/GroupedOrder.h"

#include "common/ReportQuery.h"

#include <algorithm>

namespace {
// A row of the grouped list: a group's first, its sums as numbers, or added into the group before.
void takeRow(db::Rows& out, std::vector<QVariant>&& row, bool sameGroup, const std::vector<int>& sums) {
    if (sameGroup) {
        auto& into = out.rows.back();
        for (int s : sums) into[std::size_t(s)] = into[std::size_t(s)].toDouble() + ReportNumber(row[std::size_t(s)]);
        return;
    }
    for (int s : sums) row[std::size_t(s)] = ReportNumber(row[std::size_t(s)]);
    out.rows.push_back(std::move(row));
}

bool isNumber(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::ULongLong ||
           t == QMetaType::UInt;
}
// Two rows' key columns compared as GROUP BY orders them: a Null first, numbers by value before
// any text, texts as NocaseCompare orders them.
int compareKeys(const std::vector<QVariant>& a, const std::vector<QVariant>& b, const std::vector<int>& keys) {
    for (int c : keys) {
        const QVariant &x = a[std::size_t(c)], &y = b[std::size_t(c)];
        if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString) {
            // Most keys are texts: compared without the variant's general checks.
            const QString &sx = *static_cast<const QString*>(x.constData()),
                          &sy = *static_cast<const QString*>(y.constData());
            if (sx.isNull() || sy.isNull()) {
                if (sx.isNull() && sy.isNull()) continue;
                return sx.isNull() ? -1 : 1;
            }
            if (const int r = NocaseCompare(sx, sy); r != 0) return r;
            continue;
        }
        if (x.isNull() || y.isNull()) {
            if (x.isNull() && y.isNull()) continue;
            return x.isNull() ? -1 : 1;
        }
        const bool nx = isNumber(x), ny = isNumber(y);
        if (nx || ny) {
            if (nx != ny) return nx ? -1 : 1;
            const double dx = x.toDouble(), dy = y.toDouble();
            if (dx != dy) return dx < dy ? -1 : 1;
            continue;
        }
        const int r = x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString
                          ? NocaseCompare(*static_cast<const QString*>(x.constData()),
                                          *static_cast<const QString*>(y.constData()))
                          : NocaseCompare(x.toString(), y.toString());
        if (r != 0) return r;
    }
    return 0;
}
std::vector<int> firstColumns(int keys) {
    std::vector<int> k(std::size_t(std::max(0, keys)));
    for (int c = 0; c < keys; ++c) k[std::size_t(c)] = c;
    return k;
}
}  // namespace

db::Rows MergeGrouped(std::vector<db::Rows> slices, int keys, const std::vector<int>& sums) {
    return MergeGrouped(std::move(slices), firstColumns(keys), sums);
}

db::Rows MergeGrouped(std::vector<db::Rows> slices, const std::vector<int>& keys, const std::vector<int>& sums) {
    db::Rows out;
    std::size_t total = 0;
    bool ordered = true;
    for (const db::Rows& s : slices) {
        if (out.columns.isEmpty()) out.columns = s.columns;
        total += s.rows.size();
        for (std::size_t i = 1; i < s.rows.size() && ordered; ++i)
            ordered = compareKeys(s.rows[i - 1], s.rows[i], keys) <= 0;
    }
    if (!ordered) {
        // Sorted by the same comparison, stable, so equal keys keep the slices' order.
        std::vector<std::vector<QVariant>> all;
        all.reserve(total);
        for (db::Rows& s : slices)
            for (auto& row : s.rows) all.push_back(std::move(row));
        std::stable_sort(all.begin(), all.end(),
                         [&](const auto& a, const auto& b) { return compareKeys(a, b, keys) < 0; });
        out.rows.reserve(all.size());
        for (auto& row : all)
            takeRow(out, std::move(row), !out.rows.empty() && compareKeys(out.rows.back(), row, keys) == 0, sums);
        return out;
    }
    // Each step takes the least head, the earliest slice's among equals, as the stable sort would;
    // the heads stand in a heap, so a long range of many slices costs a few comparisons a row.
    std::vector<std::size_t> at(slices.size(), 0), heads;
    const auto later = [&](std::size_t a, std::size_t b) {
        const int r = compareKeys(slices[a].rows[at[a]], slices[b].rows[at[b]], keys);
        return r != 0 ? r > 0 : a > b;
    };
    for (std::size_t k = 0; k < slices.size(); ++k)
        if (!slices[k].rows.empty()) heads.push_back(k);
    std::make_heap(heads.begin(), heads.end(), later);
    out.rows.reserve(slices.size() == 1 ? total : 0);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        const std::size_t least = heads.back();
        auto& row = slices[least].rows[at[least]++];
        takeRow(out, std::move(row), !out.rows.empty() && compareKeys(out.rows.back(), row, keys) == 0, sums);
        if (at[least] < slices[least].rows.size())
            std::push_heap(heads.begin(), heads.end(), later);
        else
            heads.pop_back();
    }
    return out;
}

int NocaseCompare(QStringView a, QStringView b) {
    const auto unit = [](char16_t c) -> char16_t {
        if (c >= u'A' && c <= u'Z') return char16_t(c - u'A' + u'a');
        // Surrogates (code points above U+FFFF) after U+E000..U+FFFF, as in UTF-8.
        if (c >= 0xD800) return char16_t(c >= 0xE000 ? c - 0x800 : c + 0x2000);
        return c;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        const char16_t fx = unit(x), fy = unit(y);
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
