#pragma once
// The payment voucher "付款单" of the payment being confirmed (ShownPayment()): the
// payee, voucher number, figures and amount in words; below it for one document its
// lines (when the details are asked for), for a supplier's settlement its list of
// documents with a totals row and the ticked documents' lines. Layout "采购结帐".
#include "common/PrintoutWindow.h"
#include "purchasing/SupplierPayments.h"

#include <QStringList>
#include <map>
#include <vector>

namespace purchasing {

// Per document 编号: its lines as printed, 编码 型号 名称 规格 品牌 车型 产地 数量 单位 单价 小计.
using VoucherLines = std::map<qint64, std::vector<QStringList>>;

// The documents whose lines the voucher prints: the one paid (docId) or the ticked ones.
std::vector<qint64> VoucherDocuments(const PaymentSlip& s, qint64 docId);
// Those documents' lines, read in one read transaction.
VoucherLines ReadVoucherLines(const std::vector<qint64>& ids);

// Draws the voucher into `doc` (started afresh); `docId` is the one document paid. A missing
// layout row throws db::Error.
void DrawSettlementVoucher(print::Document& doc, const PaymentSlip& s, qint64 docId, const VoucherLines& lines);

}  // namespace purchasing

class Frm汽配进货结帐打印 : public PrintoutWindow {
public:
    Frm汽配进货结帐打印();
    static void Run();  // load, show modally, unload

    void ShowImage() override;

protected:
    void LoadRows() override;

private:
    purchasing::PaymentSlip slip_;
    qint64 docId_ = 0;
    purchasing::VoucherLines lines_;
};
