#pragma once
// One purchase-side stock document, read-only: its header in Frame1 and its lines in
// the grid. The document comes in DocId; nothing but the grid's widths is stored.
#include "common/DocumentViewFrame.h"
#include "purchasing/DocumentView.h"

class Frm汽配进货单明细 : public DocumentViewFrame {
public:
    Frm汽配进货单明细();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void ShowItemName();
    void SetShow() override;
    void SaveWidth() override;

    ui::XpButton* SmartNetXpButton尺码颜色;

    const purchasing::DocumentView& document() const { return doc_; }

private:
    purchasing::DocumentView doc_;
};
