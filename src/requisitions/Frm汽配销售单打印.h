#pragma once
// The printout of one requisition (SaleDocId, the list's current requisition): on every
// page the title and the header block, the page's lines with serials and the total row,
// and the footer with the amount in words, the business's lines, the staff line and the
// page text, with the print layout "销售单". It writes nothing.
#include "common/PrintoutWindow.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace requisitions {

inline const QString kPrintLayout = QStringLiteral("销售单");
inline const QString kPrintTitle = QStringLiteral("内部领料单");

// The requisition as printed, read together in one read transaction: its header
// (HeaderColumns), per line 编码 型号 名称 规格 品牌 车型 产地 数量 单位 价格 金额 (the last two
// at 单价, the cost, in the amount format), and rows 1 to 4 of 用户信息表 (address, phone, fax,
// postcode).
struct PrintedRequisition {
    std::optional<db::Rows> head;
    std::vector<QStringList> lines;
    std::array<QString, 4> company{};
    QString text(const QString& column) const;  // a header field as text; empty without a header
};
PrintedRequisition ReadPrintedRequisition(db::Connection& car, qint64 docId);

// The 12 printed columns from the loaded layout: 序号, the goods fields, 产地, 数量, 单位,
// and 价格 and 金额 both as wide as 金额; 车型 0.
std::vector<print::Column> PrintColumns();

// What one drawing needs besides the requisition.
struct PrintContext {
    int rowsPerPage = 0;    // SalesPrintRows; 0: every line on one page
    QString operatorName;   // 制  单
    QDate today;            // 日  期
};
// Draws the requisition into `doc` (started afresh) with the layout "销售单". False, nothing
// drawn, for a requisition without lines; a missing layout row throws db::Error.
bool DrawRequisition(print::Document& doc, const PrintedRequisition& r, const PrintContext& context);

}  // namespace requisitions

class Frm汽配销售单打印 : public PrintoutWindow {
public:
    Frm汽配销售单打印();
    static void Run();  // load, show modally, unload

    void SetSQL();  // reads the requisition SaleDocId, its lines and the business's lines
    void ShowImage() override;

    const requisitions::PrintedRequisition& printed() const { return doc_; }

protected:
    void LoadRows() override { SetSQL(); }

private:
    requisitions::PrintedRequisition doc_;
};
