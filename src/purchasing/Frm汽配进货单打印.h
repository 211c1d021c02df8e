#pragma once
// The printout of one purchase-side document (DocId, in the list's mode DocMode):
// the supplier and number, the lines with their prices and amounts, the header's
// totals and amount in words, remarks, warehouse and signatures, with the print
// layout "采购单", in a preview that prints on request. It writes nothing.
#include "common/PrintoutWindow.h"
#include "platform/db/Database.h"
#include "purchasing/DocumentKinds.h"
#include "purchasing/DocumentView.h"

#include <QStringList>
#include <cstdint>
#include <vector>

namespace purchasing {

// The document as printed: its header, and per line 编码 型号 名称 规格 品牌 车型 产地
// 数量 单位, the unit price and the line amount (with tax when prices include tax),
// both in the amount format. Read together in one read transaction.
struct PrintedDocument {
    DocumentView head;  // header only
    std::vector<QStringList> lines;
};
PrintedDocument ReadPrintedDocument(db::Connection& car, std::int32_t docId, bool taxIncluded);

// Draws the document into `doc` (started afresh) with the layout "采购单". False, nothing
// drawn, for a document without lines; a missing layout row throws db::Error.
bool DrawPurchaseDocument(print::Document& doc, const PrintedDocument& d, const DocumentMode& mode);

}  // namespace purchasing

class Frm汽配进货单打印 : public PrintoutWindow {
public:
    Frm汽配进货单打印();
    static void Run();  // load, show modally, unload

    void SetSQL();  // reads the list's document DocId and its lines
    void ShowImage() override;

    const purchasing::PrintedDocument& printed() const { return doc_; }

protected:
    void LoadRows() override { SetSQL(); }

private:
    purchasing::PrintedDocument doc_;
};
