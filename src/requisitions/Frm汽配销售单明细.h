#pragma once
// One sales-side document, read-only: its 出库表 header in Frame1 and its 出库明细 lines in
// the grid. The document comes in SaleDocId, the captions follow DocMode and the type;
// nothing but the grid's widths is stored.
#include "common/DocumentViewFrame.h"
#include "requisitions/IssueReports.h"

class Frm汽配销售单明细 : public DocumentViewFrame {
public:
    Frm汽配销售单明细();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void ShowItemName();
    void SetShow() override;
    void SaveWidth() override;

    // The header as read; its lines are the grid's.
    const requisitions::SaleDocument& document() const { return doc_; }

private:
    requisitions::SaleDocument doc_;
};
