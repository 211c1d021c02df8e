#pragma once
// Supplier payments in car.mdb of a fresh program folder, as the payment tests read and make them.
#include "TestRows.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierPayments.h"

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace paydata {

// The payment rows as "进货单编号:本次付款:结清:标志", in stored order.
inline QStringList rows() {
    QStringList out;
    for (const auto& r : car()->query("SELECT 进货单编号, 本次付款, 结清, 标志 FROM 进货结帐单 ORDER BY 编号").rows)
        out << QString("%1:%2:%3:%4").arg(r[0].toLongLong()).arg(r[1].toDouble()).arg(r[2].toInt()).arg(r[3].toInt());
    return out;
}
inline double cashOut() { return cell("SELECT coalesce(sum(支出),0) FROM 内部帐务").toDouble(); }

// Every row of the documents, payments, cash book and counters.
inline std::string snapshot() {
    QStringList out;
    auto c = car();
    for (const char* t : {"进库表", "进货结帐单", "内部帐务", "基本参数"})
        for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t))).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join('|');
        }
    return out.join('\n').toStdString();
}

// The supplier's open documents as its window lists them, ticked unless told.
inline std::vector<purchasing::ListedDocument> listed(const std::vector<bool>& ticks = {}, qint64 supplier = 7) {
    std::vector<purchasing::ListedDocument> out;
    auto c = car();
    const auto docs = purchasing::PaymentRecords::OpenDocuments(*c, supplier);
    for (std::size_t i = 0; i < docs.size(); ++i)
        out.push_back({docs[i].id, docs[i].balance(), i < ticks.size() ? bool(ticks[i]) : true});
    return out;
}

// A cash payment by 张三 on 2026-12-05 with the typed voucher "88".
inline purchasing::Payment payment(double amount, bool atPaid = false) {
    purchasing::Payment p;
    p.amount = amount;
    p.amountText = QString::number(amount);
    p.atPaid = atPaid;
    p.method = "现金";
    p.handler = "张三";
    p.date = QDate(2026, 12, 5);
    p.voucher = "88";
    return p;
}

}  // namespace paydata
