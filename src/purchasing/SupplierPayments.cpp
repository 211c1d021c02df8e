/*
 * Turns an amount paid to a supplier into stored rows: payments in 进货结帐单, the settled mark and
 * sometimes a new 金额 in 进库表, and a cash book entry. Both posting methods open a unit of work, read
 * the documents again, compare them with what the window showed and return before the first write
 * if something differs. After that they fix the voucher and summary, write, and commit last.
 * Limits, allocation and settlement are decided by functions that touch no database, so a window
 * can ask the same questions before posting. The confirmation slip is computed apart from this,
 * from figures copied into one shared object.
 */
#include "purchasing/SupplierPayments.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/db/ReusedStatements.h"
#include "purchasing/PaymentRecords.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace purchasing {

namespace {

const QString kVoucherCounter = QStringLiteral("采购凭证");

// Carries the unit of work's connection to the helpers below, so that their writes belong to the
// caller's transaction.
struct Posting {
    db::Connection& c;
    void exec(const QString& sql, const db::Params& p) {
        c.exec(sql, p);
    }
};

// The voucher the rows carry: an untouched proposal is taken from the counter now, so two
// workstations shown the same number never store it twice; a typed one is stored back.
QString takeVoucher(Posting& w, const Payment& p) {
    if (!p.voucherProposed) return p.voucher;
    const QString v = ReserveDocNo(w.c, kVoucherCounter);
    // If the counter gives no number, the proposal the operator saw is used.
    return v.isEmpty() ? p.voucher : v;
}

// Only a number the counter can count on from: a bank reference leaves it as it is.
void storeTypedVoucher(Posting& w, const Payment& p) {
    // A proposed number was already taken from the counter by takeVoucher, so only a typed one is
    // stored back.
    if (p.voucherProposed || p.voucher.isEmpty()) return;
    SaveTypedDocNo(w.c, kVoucherCounter, p.voucher);
}

void addCashBook(Posting& w, const Payment& p, const QString& supplier) {
    AddCashBook(w.c, QStringLiteral("采购"), p.method, CentAmount(p.amount), p.handler, supplier);
}

// A docId of 0 with an empty number makes a row that is tied to no single document. inSummary goes
// to 标志 and marks a share whose money is also contained in a summary row of the same payment, so
// adding up both would count it twice.
void addRow(Posting& w, const Payment& p, const QString& supplier, qint64 supplierId, qint64 docId,
            const QString& number, double amount, bool settled, bool inSummary, const QString& voucher,
            const QString& summary) {
    w.exec(QStringLiteral("INSERT INTO 进货结帐单 (日期, 进货单编号, 采购单号, 供应商, 供应商编号, 本次付款, 付款方式, "
                          "经手人, 备注, 帐单凭证, 摘要, 结清, 标志) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
           {p.date, docId, number, supplier, supplierId, CentAmount(amount), p.method, p.handler, p.remark, voucher,
            summary, settled, inSummary});
}

}  // namespace

QString OnlyNeedsMessage(const QString& owedText) {
    return QStringLiteral("本次结帐只需") + owedText + QStringLiteral("元!");
}

bool ExceedsOwed(double amount, double owed) {
    // With 500 owed, 500 passes and 501 exceeds. With -300 owed, both -200 and -400 exceed, so a
    // negative total can only be met exactly.
    return CompareNumbers(amount, owed) > 0 || (CompareNumbers(owed, 0) < 0 && CompareNumbers(amount, owed) < 0);
}

DocumentAmount CheckDocumentAmount(double amount, double owed) {
    const bool refund = CompareNumbers(owed, 0) < 0;
    // With -300 owed, the range is -300 to 0 and a positive amount counts as too much. With 500
    // owed it is 0 to 500, and an amount below 0 falls through to the Negative test.
    if (refund ? CompareNumbers(amount, owed) < 0 || CompareNumbers(amount, 0) > 0 : CompareNumbers(amount, owed) > 0)
        return DocumentAmount::TooMuch;
    if (!refund && CompareNumbers(amount, 0) < 0) return DocumentAmount::Negative;
    return DocumentAmount::Within;
}

double OwedAsShown(double owed) {
    const QString shown = FormatAmount(owed);
    // The shown text is read back as a number; where the format gives an empty text, the owed
    // figure itself is used.
    return CentAmount(shown.isEmpty() ? owed : LeadingNumber(shown));
}

bool SettlesOwed(double amount, double owed) {
    // If 100.4 is owed and the setting shows it as 100, paying 100 settles it.
    return NumbersEqual(amount, owed) || NumbersEqual(amount, OwedAsShown(owed));
}

std::vector<std::size_t> AllocationOrder(const std::vector<ListedDocument>& docs) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < docs.size(); ++i)
        if (docs[i].ticked) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = CompareNumbers(docs[a].balance, docs[b].balance);
        // The id decides between equal balances, so the window and the posting arrive at the same
        // order.
        return c != 0 ? c < 0 : docs[a].id < docs[b].id;
    });
    return order;
}

// Covers the smallest balances first and gives the rest to the first document it can't cover. An
// amount of 500 over balances of 100, 200 and 400 gives shares of 100, 200 and 200.
std::vector<std::optional<double>> Allocate(const std::vector<ListedDocument>& docs, double amount) {
    std::vector<std::optional<double>> shares(docs.size());
    double r = amount;
    for (std::size_t i : AllocationOrder(docs)) {
        const double b = docs[i].balance;
        // A negative balance comes first and enlarges the rest: 100 against -50 leaves 150 for the
        // documents after it.
        if (CompareNumbers(r, b) > 0) {
            shares[i] = b;
            r = CentAmount(r - b);
        } else {
            shares[i] = CentAmount(r);
            r = 0;
        }
    }
    return shares;
}

QString ComposeSummary(const Payment& p, const QString& supplier, bool withUnit) {
    const QString amount = p.amountText.isEmpty() ? NumberText(p.amount) : p.amountText;
    return QStringLiteral("【") + p.method + QStringLiteral("】付款给【") + supplier + QStringLiteral("】") + amount +
           (withUnit ? QStringLiteral("元:") : QStringLiteral(":")) + p.handler;
}

PaymentSlip& ShownPayment() {
    // One object serves the whole program, so each payment must fill it completely or it shows
    // remains of the one before.
    static PaymentSlip slip;
    return slip;
}

SlipFigures FiguresOf(const PaymentSlip& s) {
    const PaymentFigures& n = s.figures;
    SlipFigures f{n.discount, n.actual, n.owed, 0};
    // Under 实付结清 the actual amount becomes all that was paid, and the discount is its difference
    // from the purchase. With a purchase of 1000, 300 paid before and 600 now, actual is 900,
    // discount -100 and nothing stays owed. Otherwise an actual amount of 950 would leave 50 owed.
    if (s.atPaid) {
        f.discount = CentAmount(n.paid + n.amount - n.purchase);
        f.actual = CentAmount(n.paid + n.amount);
        f.due = n.amount;
    } else {
        f.owedAfter = CentAmount(n.actual - n.paid - n.amount);
    }
    // Judged by the shown figure, so a remainder that is displayed as 0 counts as settled.
    f.settled = NumbersEqual(OwedAsShown(f.owedAfter), 0);
    return f;
}

SlipTexts ShownTexts(const PaymentSlip& s) {
    const SlipFigures f = FiguresOf(s);
    const QString amount = s.amountText.isEmpty() ? FormatAmount(s.figures.amount) : s.amountText;
    // Under 实付结清 the due text repeats the amount's text, so a typed figure reads the same in both
    // places.
    return {FormatAmount(s.figures.purchase), FormatAmount(f.discount), FormatAmount(f.actual),
            FormatAmount(s.figures.paid),     amount,                   s.atPaid ? amount : FormatAmount(f.due),
            FormatAmount(f.owedAfter),        f.settled};
}

SettleKind SupplierPayments::KindOf(const Payment& p, double owed) {
    return p.atPaid || SettlesOwed(p.amount, owed) ? SettleKind::Full : SettleKind::Partial;
}

PayResult SupplierPayments::SettleSupplier(qint64 supplierId, const std::vector<ListedDocument>& listed,
                                           const Payment& p) {
    PayResult r;
    if (p.method.isEmpty() || p.handler.isEmpty() || supplierId == 0) {
        r.status = PayStatus::Nothing;
        return r;
    }
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    db::ReusedStatements reuse(c);  // one statement for every ticked document's writes
    // What the window showed must still stand: the same open documents at the same balances.
    const std::vector<PaymentRecords::OpenDocument> docs = PaymentRecords::OpenDocuments(c, supplierId);
    if (docs.size() != listed.size()) r.status = PayStatus::Changed;
    // Testing r.done() first keeps lists of different lengths from being indexed against each
    // other. An unticked document must still be there, but its balance may have changed, as this
    // payment doesn't touch it.
    for (std::size_t i = 0; r.done() && i < docs.size(); ++i)
        if (docs[i].id != listed[i].id || (listed[i].ticked && !NumbersEqual(docs[i].balance(), listed[i].balance)))
            r.status = PayStatus::Changed;
    if (!r.done()) return r;
    for (const ListedDocument& d : listed)
        if (d.ticked) r.owed = CentAmount(r.owed + d.balance);
    if (ExceedsOwed(p.amount, r.owed)) {
        r.status = PayStatus::TooMuch;
        return r;
    }
    // Amount 0 is accepted under 实付结清, where it closes the documents at what has been paid
    // already.
    if (!p.atPaid && NumbersEqual(p.amount, 0)) {
        r.status = PayStatus::Nothing;
        return r;
    }
    r.kind = KindOf(p, r.owed);
    const QString supplier =
        c.scalar(QStringLiteral("SELECT 供应商 FROM 进库表 WHERE 编号=?"), {listed.empty() ? 0 : listed[0].id}).toString();
    Posting w{c};
    // Voucher and summary are fixed before the first row, since all rows of this payment carry the
    // same ones.
    r.voucher = takeVoucher(w, p);
    r.summary = p.summary.isEmpty() ? ComposeSummary(p, supplier, false) : p.summary;

    // The cash book gets the whole amount once, however many documents it covers.
    addCashBook(w, p, supplier);
    const auto settle = [&](qint64 id) {
        w.exec(QStringLiteral("UPDATE 进库表 SET 结清=1 WHERE 编号=?"), {id});
    };
    // The supplier is part of the condition because rows with 进货单编号 0 exist for different
    // suppliers, and closeRowsOf(0) must reach this one's only. An empty 结清 counts as open.
    const auto closeRowsOf = [&](qint64 id) {
        c.exec(QStringLiteral("UPDATE 进货结帐单 SET 结清=1 WHERE 进货单编号=? AND 供应商编号=? AND coalesce(结清,0)=0"),
               {id, supplierId});
    };

    if (r.kind == SettleKind::Full) {
        // The single payment row names a document only if the supplier has just one open document,
        // ticked or not.
        const bool one = docs.size() == 1;
        addRow(w, p, supplier, supplierId, one ? docs[0].id : 0, one ? docs[0].number : QString(), p.amount, true,
               false, r.voucher, r.summary);
        double s = 0;
        bool anyTicked = false;
        // The figure shown paid in place of what is owed settles at what is paid, as 实付结清 does.
        const bool atPaid = p.atPaid || !NumbersEqual(p.amount, r.owed);
        for (std::size_t i = 0; i < docs.size(); ++i) {
            if (!listed[i].ticked) continue;
            anyTicked = true;
            const PaymentRecords::OpenDocument& d = docs[i];
            if (atPaid) {
                // Each document may take what is left of the payment on top of what it had been
                // paid, up to its own 金额. With 250 paid for two unpaid documents of 100 and 200,
                // the first stays at 100 and the second is stored as 150. The documents are taken
                // in list order here, not by balance.
                double amount = std::min(d.amount, CentAmount(d.paid + (p.amount - s)));
                if (amount < 0) amount = 0;
                // Only the part beyond d.paid came out of this payment, so only that reduces the
                // rest.
                s = CentAmount(s + amount - d.paid);
                w.exec(QStringLiteral("UPDATE 进库表 SET 结清=1, 金额=? WHERE 编号=?"), {CentAmount(amount), d.id});
            } else {
                settle(d.id);
            }
            closeRowsOf(d.id);
        }
        // The payments not tied to one document (earlier summary rows) close with the supplier's settlement.
        if (anyTicked) closeRowsOf(0);
    } else {
        const std::vector<std::optional<double>> shares = Allocate(listed, p.amount);
        int closed = 0;
        bool splitOnly = false;
        // The indexes fit `docs` as well as `listed`, because the check above proved the same ids
        // in the same order. Documents covered in full are settled without a row of their own, and
        // the loop ends at the first one that isn't.
        for (std::size_t i : AllocationOrder(listed)) {
            const double x = shares[i].value_or(0);
            if (NumbersEqual(x, listed[i].balance)) {
                settle(docs[i].id);
                closeRowsOf(docs[i].id);
                ++closed;
                continue;
            }
            // With 500 over 100, 200 and 400, the third document gets a row of 200 with 标志 set,
            // and the summary row below carries the 500. With 50, the first document gets an
            // unmarked row of 50 and no summary row follows.
            addRow(w, p, supplier, supplierId, docs[i].id, docs[i].number, x, false, closed > 0, r.voucher, r.summary);
            splitOnly = closed == 0;
            break;
        }
        if (!splitOnly && !NumbersEqual(p.amount, 0))
            addRow(w, p, supplier, supplierId, 0, QString(), p.amount, false, false, r.voucher, r.summary);
    }
    // Done in the same unit of work, so the counter changes only if the payment is committed.
    storeTypedVoucher(w, p);
    u.commit();
    return r;
}

PayResult SupplierPayments::PayDocument(qint64 docId, double owedShown, const Payment& p) {
    PayResult r;
    if (p.method.isEmpty() || p.handler.isEmpty()) {
        r.status = PayStatus::Nothing;
        return r;
    }
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT 采购单号, 供应商, 供应商编号, 金额, coalesce(结清,0) FROM 进库表 "
                                              "WHERE 编号=?"),
                               {docId});
    // A document that is gone and one that is settled already are reported alike.
    if (h.empty() || StoredYes(h.rows[0][4])) {
        r.status = PayStatus::Changed;
        return r;
    }
    const double paid = PaymentRecords::PaidAmount(c, docId);
    // Computed from the stored 金额 and payments, so a new price or a payment made elsewhere shows
    // up as a difference from owedShown.
    r.owed = CentAmount(h.rows[0][3].toDouble() - paid);
    if (!NumbersEqual(r.owed, owedShown)) {
        r.status = PayStatus::Changed;
        return r;
    }
    switch (CheckDocumentAmount(p.amount, r.owed)) {
    case DocumentAmount::Within: break;
    case DocumentAmount::TooMuch: r.status = PayStatus::TooMuch; return r;
    case DocumentAmount::Negative: r.status = PayStatus::Negative; return r;
    }
    r.settled = p.atPaid || SettlesOwed(p.amount, r.owed);
    const QString supplier = h.rows[0][1].toString();
    Posting w{c};
    r.voucher = takeVoucher(w, p);
    r.summary = p.summary.isEmpty() ? ComposeSummary(p, supplier, true) : p.summary;
    addRow(w, p, supplier, h.rows[0][2].toLongLong(), docId, h.rows[0][0].toString(), p.amount, r.settled, false,
           r.voucher, r.summary);
    if (r.settled) {
        // Earlier part payments of the document close together with it.
        w.exec(QStringLiteral("UPDATE 进货结帐单 SET 结清=1 WHERE 进货单编号=?"), {docId});
        // Settled at what is paid under 实付结清, or when the figure shown was paid.
        const bool atPaid = p.atPaid || !NumbersEqual(p.amount, r.owed);
        // With 300 paid before and 600 now, a document of 1000 is stored as 900; paid exactly, it
        // keeps its 金额.
        const QVariant amount = atPaid ? QVariant(CentAmount(paid + p.amount)) : h.rows[0][3];
        w.exec(QStringLiteral("UPDATE 进库表 SET 结清=1, 金额=? WHERE 编号=?"), {amount, docId});
    }
    addCashBook(w, p, supplier);
    storeTypedVoucher(w, p);
    u.commit();
    return r;
}

std::optional<double> SupplierPayments::ApplyDocumentDiscount(qint64 docId, double percent) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT 小计 FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) return std::nullopt;
    const double p = DiscountPercent(percent);
    // Taken from 小计, not from the current 金额, so a second discount replaces the first instead of
    // adding to it.
    const double amount = DiscountedAmount(h.rows[0][0].toDouble(), p);
    c.exec(QStringLiteral("UPDATE 进库表 SET 折扣=?, 金额=? WHERE 编号=?"), {p, amount, docId});
    u.commit();
    return amount;
}

void SupplierPayments::ApplySupplierDiscount(qint64 supplierId, double percent) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const double p = DiscountPercent(percent);
    // The list is read completely before the first update, and the single commit gives all the
    // documents the new percentage or none.
    for (const PaymentRecords::OpenDocument& d : PaymentRecords::OpenDocuments(c, supplierId)) {
        c.exec(QStringLiteral("UPDATE 进库表 SET 折扣=?, 金额=? WHERE 编号=?"), {p, DiscountedAmount(d.subtotal, p), d.id});
    }
    u.commit();
}

}  // namespace purchasing
