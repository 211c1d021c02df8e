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
    std::vector<std::pair<std::vector<QByteArray>, std::size_t>> order;
    order.reserve(rows.rows.size());
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        std::vector<QByteArray> k;
        k.reserve(std::size_t(keys));
        for (int c = 0; c < keys; ++c) {
            const QVariant& v = rows.rows[i][std::size_t(c)];
            k.push_back(v.isNull() ? QByteArray() : QByteArray(1, '\1') + NocaseOrder(v.toString()));
        }
        order.push_back({std::move(k), i});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<QVariant>> sorted;
    sorted.reserve(rows.rows.size());
    for (const auto& o : order) sorted.push_back(std::move(rows.rows[o.second]));
    rows.rows = std::move(sorted);
}
