#include "common/GroupedOrder.h"

#include "common/ReportQuery.h"

#include <algorithm>

namespace {
// One text that orders as the key columns do: a Null before any text, the columns apart by a
// byte below any a text holds.
QByteArray groupKey(const std::vector<QVariant>& row, int keys) {
    QByteArray k;
    for (int c = 0; c < keys; ++c) {
        const QVariant& v = row[std::size_t(c)];
        if (!v.isNull()) k += '\1' + NocaseOrder(v.toString());
        k += '\0';
    }
    return k;
}
}  // namespace

db::Rows SumAsGrouped(db::Rows rows, int keys, const std::vector<int>& sums) {
    std::vector<std::pair<QByteArray, std::size_t>> order;
    order.reserve(rows.rows.size());
    for (std::size_t i = 0; i < rows.rows.size(); ++i) order.push_back({groupKey(rows.rows[i], keys), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    db::Rows out;
    out.columns = rows.columns;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto& row = rows.rows[order[i].second];
        if (i > 0 && order[i].first == order[i - 1].first) {
            auto& into = out.rows.back();
            for (int s : sums) into[std::size_t(s)] = into[std::size_t(s)].toDouble() + ReportNumber(row[std::size_t(s)]);
            continue;
        }
        for (int s : sums) row[std::size_t(s)] = ReportNumber(row[std::size_t(s)]);
        out.rows.push_back(std::move(row));
    }
    return out;
}

void SortAsGrouped(db::Rows& rows, int keys) {
    std::vector<std::pair<QByteArray, std::size_t>> order;
    order.reserve(rows.rows.size());
    for (std::size_t i = 0; i < rows.rows.size(); ++i) order.push_back({groupKey(rows.rows[i], keys), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<QVariant>> sorted;
    sorted.reserve(rows.rows.size());
    for (const auto& o : order) sorted.push_back(std::move(rows.rows[o.second]));
    rows.rows = std::move(sorted);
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
