/*
 * Builds a search frame, a category tree and a result grid for stock windows and keeps them fitted
 * to the window. The constructor makes the controls except the grid, which a derived window adds
 * through makeGrid with its own column count. The search fields and the tree's category meet in
 * search(). A resize runs Layout, which ends in a fresh query, so the list is reloaded as well as
 * resized.
 */
#include "stock/GoodsChangeFrame.h"

#include "common/Windows.h"
#include "platform/Log.h"
#include "platform/ui/Twips.h"

namespace stock {

namespace {
const QString kFieldHelp = QStringLiteral("回车:下一项    F2:切换窗口 ");
}

GoodsChangeFrame::GoodsChangeFrame(const QString& objectName, const QString& caption, BackOfficeParams params)
    : BackOfficeReport(objectName, caption, std::move(params)) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 560));
    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(100, 620, 11600, 650));
    Label2 = ui::NewLabel("Label2", "代码", Frame1, ui::TwipsRect(100, 280, 600, 300));
    Text1 = ui::NewField("Text1", 10, Frame1, ui::TwipsRect(700, 240, 1500, 330));
    Label1 = ui::NewLabel("Label1", "编码", Frame1, ui::TwipsRect(2350, 280, 600, 300));
    Text2 = ui::NewField("Text2", 20, Frame1, ui::TwipsRect(2950, 240, 1800, 330));
    Label3 = ui::NewLabel("Label3", "名称", Frame1, ui::TwipsRect(4900, 280, 600, 300));
    Text3 = ui::NewField("Text3", 50, Frame1, ui::TwipsRect(5500, 240, 2500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(8150, 200, 1000, 380));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(9250, 200, 1000, 380));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    makeTree(this)->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, 5600));
}

// Has to run before the first Layout or openItem, since both use the grid without asking whether
// it exists.
void GoodsChangeFrame::makeGrid(int cols, int lastCol, const QString& gridHelp) {
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    grid->setCols(cols);
    // The left edge is 120 + 2500 + 60 = 2680 twips: the tree's left edge, its width and a gap.
    // Layout repeats the same sum, so change both together.
    grid->setGeometry(ui::TwipsRect(120 + kTreeWidth + 60, kGridTop, 8800, 5600));
    useReportGrid(grid, lastCol, Text1, gridHelp);
    useTreeEvents();
    // 代码: Enter and Down on, Up stays; 编码: on, Up back; 名称: Enter runs, Up back.
    useFilters({{Text1, kFieldHelp, true, false}, {Text2, kFieldHelp, true, true}, {Text3, kFieldHelp, false, true}});
    setTabOrder(MSFlexGrid1, Text1);
}

// The new query can still be narrowed, because search() goes on reading the category from the
// tree.
void GoodsChangeFrame::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

GoodsSearch GoodsChangeFrame::search() const {
    return {Text1->text(), Text2->text(), Text3->text(), goodsCategory()};
}

void GoodsChangeFrame::Layout() {
    const int W = ui::PixelsToTwipsX(width());
    // Each step on its own: a failing one leaves the next to run.
    const auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
            qCWarning(lcStock, "a layout step failed: %s", qUtf8Printable(CurrentFailure()));
        }
    };
    step([&] { Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height()); });
    // At the design width of 12000 twips this gives 11600, the width set in the constructor; max
    // keeps a very narrow window from asking for a negative size.
    step([&] { Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 2 * (100 + 100))), Frame1->height()); });
    step([&] {
        const int h = gridHeight(kGridTop);
        MSFlexGrid1->setGeometry(ui::TwipsRect(120 + kTreeWidth + 60, kGridTop, std::max(0, W - kTreeWidth - 600), h));
        TreeView1->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, h));
    });
    step([&] { layoutStrip(W); });
    // Selected before SetSQL, so that search() reads this node's category and not the one chosen
    // before the resize.
    if (TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
    TreeView1->setFocus();
    SetShow();
    SetSQL();
    Grid_RowColChange();
}

void GoodsChangeFrame::openItem(const char* window, const char* function, int codeCol, int nameCol) {
    if (!hasRow()) return;
    const int r = MSFlexGrid1->row();
    // OpenWindow is handed just two names, so the row's code and name travel in these shared
    // variables and must be set before the call.
    LookupCode = MSFlexGrid1->textMatrix(r, codeCol);
    LookupName = MSFlexGrid1->textMatrix(r, nameCol);
    try {
        OpenWindow(QString::fromUtf8(window), QString::fromUtf8(function));
    } catch (...) {
        // a failure of the item window leaves this one as it was
        qCWarning(lcStock, "%s failed: %s", window, qUtf8Printable(CurrentFailure()));
    }
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

}  // namespace stock
