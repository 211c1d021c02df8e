#pragma once
// The back-office reports on the query frame: what is theirs alone. The start
// date remembered in 状态表 (GetStateDate / SetState), the end date today, the
// widths kept in 显示宽度表 by grid key (LoadGoodsWidth / SaveGoodsWidth, the
// slots of GoodsWidths). A window creates the controls it has, hands them to the
// frame and keeps its own query, captions, keys and layout; reports that need
// more (a goods tree, further steps) derive from this frame or add a mode here.
#include "common/QueryFrame.h"

// What one back-office report has of the frame.
struct BackOfficeParams {
    QString startKey{};              // 状态表 key of the start date; empty: start today
    QString gridName{};              // 显示宽度表 key of the widths; empty: none kept
    bool storeWidthsOnClose = true;  // the close button stores the widths
    bool minimumWidth = true;        // widened to kReportMinWidth on resize
    bool mainWindowState = true;     // takes MainWindowState at load (else as designed)
};

class BackOfficeReport : public QueryFrame {
public:
    BackOfficeReport(const QString& objectName, const QString& caption, BackOfficeParams params);

    const BackOfficeParams& frame() const { return params_; }

    // The goods category tree (商品分类 of car.mdb, by key) in TreeView1, for the
    // reports that have one (makeTree). Its first node stands for all goods.
    void SetTreeShow();
    // The selected category's key; "" while the first node (or none) is selected.
    QString goodsCategory() const;

protected:
    QString startCaption() override;  // remembered, or today
    void keepOnClose() override;      // the start date remembered (an existing key only)

private:
    BackOfficeParams params_;
};
