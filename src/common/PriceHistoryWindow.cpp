/*
 * Builds and runs what the price history windows have in common on top of the report frame. A
 * derived window assembles its controls with makeDates, makeGoods and makeGrid, then calls
 * loadHistory, which fills the goods boxes and ends in SetSQL. readHistory keeps the rows in
 * rows_, binds them to the grid and calls the window's ValuePrice. The grid must exist before
 * loadHistory or readHistory runs, because both reach it through MSFlexGrid1.
 */
#include "common/PriceHistoryWindow.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <utility>

namespace {
constexpr int kAlignCentreTop = 3, kAlignRightTop = 6;

BackOfficeParams historyParams(const QString& startKey, const QString& gridName) {
    BackOfficeParams p;
    p.startKey = startKey;
    p.gridName = gridName;
    p.minimumWidth = false;     // a small window of its own size
    p.mainWindowState = false;  // centred, as designed
    return p;
}
}  // namespace

PriceHistoryWindow::PriceHistoryWindow(const char* name, const QString& caption, const QString& startKey,
                                       const QString& gridName, int width, int height)
    : BackOfficeReport(name, caption, historyParams(startKey, gridName)) {
    resize(ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(height));
    statusBar()->setObjectName("StatusBar1");
}

QFrame* PriceHistoryWindow::makeDates(const char* name, int left, int width, const char* startLabel,
                                      const char* endLabel, QLabel*& start, QLabel*& end) {
    QFrame* f = ui::NewFrame(this, name, ui::TwipsRect(left, 0, width, 600));
    start = ui::NewLabel(startLabel, "开始日期", f, ui::TwipsRect(200, 170, 850, 300));
    makeDateButton("Cmd开始日期", f)->setGeometry(ui::TwipsRect(1080, 100, 1500, 400));
    end = ui::NewLabel(endLabel, "结束日期", f, ui::TwipsRect(2800, 170, 850, 300));
    makeDateButton("Cmd结束日期", f)->setGeometry(ui::TwipsRect(3680, 100, 1500, 400));
    return f;
}

void PriceHistoryWindow::makeGrid(int cols, int lastCol, int typeCol, int partnerCol) {
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    // cols counts the data columns only. The extra one is column 0, which the slot without a name
    // below sets to width 0, so data columns are numbered from 1.
    grid->setCols(cols + 1);
    useGrid(grid, lastCol);  // Enter does nothing, Esc closes
    useWidths({{0, nullptr}, {typeCol, "单据类型"}, {partnerCol, "客户名称"}},
              {{typeCol, "单据类型"}, {partnerCol, "客户名称"}});
}

QGroupBox* PriceHistoryWindow::makeGoods(const char* name, int width, std::initializer_list<GoodsBox> boxes) {
    QGroupBox* g = ui::NewGroup(this, name, "商品", ui::TwipsRect(60, 660, width - 120, 760));
    // labelOut and fieldOut are references to the caller's own pointers, so this loop is what sets
    // the window's label and field members.
    for (const GoodsBox& b : boxes) {
        b.labelOut = ui::NewLabel(b.label, b.caption, g, ui::TwipsRect(b.left, 330, 500, 300));
        b.fieldOut = ui::NewField(b.field, 0, g, ui::TwipsRect(b.left + 520, 280, b.width, 360));
        b.fieldOut->setReadOnly(true);
    }
    return g;
}

void PriceHistoryWindow::loadHistory(QLineEdit* code, QLineEdit* name, QLineEdit* model, QLineEdit* size,
                                     const QString& lineTable, const QString& goodsCode) {
    LoadLooks();
    ShowHistoryGoods(code, name, model, size, lineTable, goodsCode);
    LoadDates();
    // showSummary writes into panels 2 and 4, so the panels are laid out before SetSQL starts the
    // read.
    statusBar()->setPanels(4, {{QStringLiteral("记录数量"), 1000}, {QString(), 1200}, {QStringLiteral("平均价格"), 1000},
                               {QString(), 1200}});
    SetShow();
    SetSQL();
}

void PriceHistoryWindow::readHistory(const QStringList& columns, const std::function<db::Rows(db::Connection&)>& read,
                                     std::initializer_list<int> centred, int priceCol) {
    // Emptied first, so that a failed read goes on to bind an empty grid instead of keeping the
    // rows of the read before.
    rows_ = {};
    try {
        auto car = db::Connection::open(CarDbPath());
        rows_ = read(*car);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The rows as one held page: no item per cell.
    {
        // The row handler is held off while the rows are exchanged. Grid_RowColChange is called
        // once by hand further down, when the summary and the alignments are done.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bindPaged(columns, std::make_shared<const ui::FlexGrid::Values>(rows_.rows));
    }
    ValuePrice();
    for (int c : centred) MSFlexGrid1->setColAlignmentCode(c, kAlignCentreTop);
    MSFlexGrid1->setColAlignmentCode(priceCol, kAlignRightTop);
    Grid_RowColChange();
    // During load the window is still hidden, and useGrid has already made the grid the first
    // control to get the focus.
    if (isVisible()) MSFlexGrid1->setFocus();
}

void PriceHistoryWindow::showSummary(const PriceSummary& s) {
    // Panels are numbered from 1: 1 and 3 hold the captions set in loadHistory, 2 and 4 the
    // figures.
    statusBar()->setPanelText(2, QString::number(s.count));
    statusBar()->setPanelText(4, FormatAmount(s.average));
}

int PriceHistoryWindow::digitWidth() const {
    return ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('0'));
}

void PriceHistoryWindow::layoutHistory(QWidget* dates, int datesInset, QWidget* goods, int gridTop) {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    dates->resize(ui::TwipsToPixelsX(std::max(0, W - datesInset)), dates->height());
    goods->resize(ui::TwipsToPixelsX(std::max(0, W - 120)), goods->height());
    // What is left under gridTop, less the status bar and a margin of 60 twips: a height of 6000,
    // a gridTop of 1500 and a bar of 300 leave 4140. The lower bound of 0 keeps a very small
    // window from asking for a negative size.
    MSFlexGrid1->setGeometry(ui::TwipsRect(60, gridTop, std::max(0, W - 120), std::max(0, H - gridTop - bar - 60)));
}

// Row 0 is no record: grid row n stands for rows_.rows[n - 1], and with an empty history no row is
// accepted.
bool PriceHistoryWindow::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }
