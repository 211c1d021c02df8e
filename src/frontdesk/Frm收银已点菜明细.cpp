/*
 * Shows the ordered lines of the occupancy in SessionId through two grids, one with a row per line
 * and one merged per dish. SetSQL reads both recordsets over one connection and binds both grids,
 * and the option buttons decide which grid placeControls shows and centres. Column widths travel
 * through the shared CashWidths: SetShow and SetShow2 load and apply them, SaveWidth reads them
 * back from the grids. Run depends on the order Form_Load, Layout, ShowModal, because widths can
 * be applied only to columns that are already bound. A double click on the bare window surface and
 * closing are the two moments at which dragged widths are stored.
 */
#include "frontdesk/Frm收银已点菜明细.h"

#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "frontdesk/DishPicking.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/LineMarks.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Detail grid columns (the query's), and the last one a row mark spans.
constexpr int kColConfirmed = 10, kColDiscount = 11, kLastDetailCol = 14, kLastMergedCol = 5;
// Alignment codes for setColAlignmentCode: 3 is used for the centred columns, 6 for the money
// columns that stand to the right.
constexpr int kCentreTop = 3, kRightTop = 6;
constexpr int kMinWidth = 12000;
constexpr int kFrame1Width = 2800, kBarHeight = 700;
// Keys of the two stored width rows. The views have separate rows, so a slot such as 单价 can have
// one width in the detail grid and another in the merged one.
const char* const kDetailKey = "菜单明细";
const char* const kMergedKey = "菜单明细统计";

// Grid column and the width slot it is shown with; 价格 and 金额 share 单价, 输入员 and
// 经办人 share 经办人, and 台号 takes 提成's.
const std::pair<int, const char*> kDetailSlots[] = {{1, "名称"}, {2, "份数"},   {3, "单位"},   {4, "单价"},
                                                    {5, "单价"}, {6, "分类"},   {7, "日期"},   {8, "时间"},
                                                    {9, "经办人"}, {12, "经办人"}, {13, "提成"}, {14, "备注"}};
// What is stored from which column: a shared slot from the later of its columns.
const std::pair<int, const char*> kDetailStored[] = {{1, "名称"}, {2, "份数"}, {3, "单位"},    {5, "单价"},
                                                     {6, "分类"}, {7, "日期"}, {8, "时间"},    {12, "经办人"},
                                                     {13, "提成"}, {14, "备注"}};
// No slot is used twice here, so the same table serves loading and storing. 数量 is kept under 份数
// and 金额 under 单价.
const std::pair<int, const char*> kMergedSlots[] = {{1, "名称"}, {2, "份数"}, {3, "单位"}, {4, "单价"}, {5, "分类"}};

QGroupBox* frame(const char* name, QWidget* parent) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(name);
    return f;
}


void readSlots(const ui::FlexGrid* grid, const std::pair<int, const char*>* begin,
               const std::pair<int, const char*>* end) {
    // The widths go into the shared CashWidths as 16-bit numbers. Where two columns name one slot
    // the later entry wins, which is why the detail grid is stored from kDetailStored and not from
    // kDetailSlots.
    for (auto it = begin; it != end; ++it) CashWidths[it->second] = std::int16_t(grid->colWidthTwips(it->first));
}

}  // namespace

const QStringList& Frm收银已点菜明细::DetailColumns() {
    // The order must match the SELECT list in SetSQL and the column constants above. Grid columns
    // count from 1 after the fixed column 0, so 确认, the tenth name, is kColConfirmed = 10.
    static const QStringList columns{"名称", "份数",   "单位", "价格",   "金额", "分类", "日期",
                                     "时间", "输入员", "确认", "折扣", "经办人", "台号", "备注"};
    return columns;
}

const QStringList& Frm收银已点菜明细::MergedColumns() {
    static const QStringList columns{"名称", "数量", "单位", "金额", "分类"};
    return columns;
}

void Frm收银已点菜明细::Run() {
    Frm收银已点菜明细 w;
    w.Form_Load();
    w.Layout();
    ui::ShowModal(&w);
}

Frm收银已点菜明细::Frm收银已点菜明细() : ui::LaidOutWindow("Frm收银已点菜明细", QStringLiteral("已消费明细"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(7800));

    Frame2 = frame("Frame2", this);
    Frame2->setGeometry(ui::TwipsRect(60, 0, kMinWidth - kFrame1Width - 130, kBarHeight));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(100, 160, 1300, 420));
    Frame1 = frame("Frame1", this);
    Frame1->setGeometry(ui::TwipsRect(kMinWidth - 100 - kFrame1Width, 0, kFrame1Width, kBarHeight));
    Opt合并 = NamedOption("Opt合并", QStringLiteral("菜肴合并"), Frame1);
    Opt合并->setGeometry(ui::TwipsRect(150, 240, 1250, 300));
    Opt明细 = NamedOption("Opt明细", QStringLiteral("菜肴明细"), Frame1);
    Opt明细->setGeometry(ui::TwipsRect(1450, 240, 1250, 300));
    // The detail view is chosen before anything is loaded. As a result SetShow2 in Form_Load
    // returns at once, and the merged widths are first loaded when placeControls shows that view.
    Opt明细->setChecked(true);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setSelectByRow(true);
    MSFlexGrid2->hide();
    Picture1 = MarkPicture("Picture1", 1, this);
    Picture2 = MarkPicture("Picture2", 2, this);
    Picture3 = MarkPicture("Picture3", 3, this);

    ui::SetTabChain({MSFlexGrid1, MSFlexGrid2, SmartNetXpButton返回, Opt合并, Opt明细});

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2})
        g->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
            // The keypad flag is masked out first, so Esc closes with or without it, while Esc
            // together with Shift, Ctrl or Alt returns false and does not close the window.
            if (key != Qt::Key_Escape || (mods & ~Qt::KeypadModifier)) return false;
            SmartNetXpButton返回_Click();
            return true;
        };
    connect(Opt合并, &QRadioButton::clicked, this, [this] { Opt合并_Click(); });
    connect(Opt明细, &QRadioButton::clicked, this, [this] { Opt明细_Click(); });
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm收银已点菜明细::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    SetColor();
    UseGridFont(this, {MSFlexGrid1, MSFlexGrid2});
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2}) {
        g->setBackColor(GridColor);
        g->setBackColorBkg(GridColor);
    }
    // The query comes before the widths because binding gives the grids the columns that SetShow
    // sizes. The row handler is then called by hand to mark the first row.
    SetSQL();
    SetShow();
    SetShow2();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// ---- the queries

void Frm收银已点菜明细::SetSQL() {
    const db::Params session{qint64(SessionId)};
    // Lines added by order entry carry no 编号: among equal codes the lines keep their stored order.
    const QString detail = QStringLiteral("SELECT 名称,份数,单位,") + SqlFormatAmount(QStringLiteral("单价")) +
                           QStringLiteral(" AS 价格,") + SqlFormatAmount(QStringLiteral("单价*份数")) +
                           QStringLiteral(" AS 金额,分类,日期,时间,输入员,确认,折扣,经办人,台号,备注 FROM 已点菜单表 "
                                          "WHERE 库编号=? ORDER BY 编号, 自动编号");
    // The price is not part of the grouping: 2 portions at 10 and 1 portion at 8 of the same dish,
    // unit and category give one row with 数量 3 and 金额 28.
    const QString merged = QStringLiteral("SELECT 名称,") + SqlFormatAmount(QStringLiteral("sum(份数)")) +
                           QStringLiteral(" AS 数量, 单位, ") + SqlFormatAmount(QStringLiteral("sum(份数*单价)")) +
                           QStringLiteral(" AS 金额, 分类 FROM 已点菜单表 WHERE 库编号=? GROUP BY 名称,单位,分类 "
                                          "ORDER BY 分类, 名称, 单位");
    auto menu = OpenOrTell(MenuDbPath());
    // One failure told once: the second query would fail the same way.
    if (menu && LoadRecords(Dat已点菜单, [&] { return db::Recordset::query(menu, detail, session); })) {
        LoadRecords(Dat已点菜统计, [&] { return db::Recordset::query(menu, merged, session); });
    } else {
        Dat已点菜单.reset();
        Dat已点菜统计.reset();
    }
    BindRecords(MSFlexGrid1, Dat已点菜单, following_, DetailColumns());
    BindRecords(MSFlexGrid2, Dat已点菜统计, following_, MergedColumns());
    ShowColor();
}

void Frm收银已点菜明细::ShowColor() {
    if (!Dat已点菜单 || Dat已点菜单->recordCount() == 0) return;
    // The grid is hidden while its cells are rewritten and then gets its former flag back.
    // isHidden is the grid's own flag; isVisible would be false before the window is shown, and
    // the grid would stay hidden.
    const bool hidden = MSFlexGrid1->isHidden();
    MSFlexGrid1->hide();
    const int confirmed = Dat已点菜单->fieldIndex(QStringLiteral("确认"));
    const int discount = Dat已点菜单->fieldIndex(QStringLiteral("折扣"));
    int r = 1;
    for (const auto& row : Dat已点菜单->rows()) {
        MSFlexGrid1->setTextMatrix(r, kColDiscount, {});
        // The stored value is replaced by a picture, so this has to run after the binding that
        // wrote the text. BoardMark limits the kind to its three pictures.
        MSFlexGrid1->setCellPicture(r, kColDiscount, BoardMark(DiscountMark(row[std::size_t(discount)])));
        MSFlexGrid1->setTextMatrix(r, kColConfirmed, {});
        MSFlexGrid1->setCellPicture(r, kColConfirmed, BoardMark(ConfirmedMark(row[std::size_t(confirmed)])));
        ++r;
    }
    // Recordset and grid are both put back on the first line, so they point at the same row again.
    Dat已点菜单->moveFirst();
    MSFlexGrid1->setRow(1);
    MSFlexGrid1->setHidden(hidden);
}

// ---- widths and layout

void Frm收银已点菜明细::applyWidths(ui::FlexGrid* grid, const std::vector<std::pair<int, int>>& widths, int lastCol,
                                  int& total) {
    // Columns that are not in the list stay at width 0 and are therefore invisible. A negative
    // stored width is also taken as 0.
    for (int c = 0; c < grid->cols(); ++c) grid->setColWidthTwips(c, 0);
    for (auto [c, twips] : widths) grid->setColWidthTwips(c, std::max(0, twips));
    int sum = 0;
    for (int c = 1; c <= lastCol; ++c) sum += grid->colWidthTwips(c);
    // The 500 twips are added to the visible columns to give the width placeControls wants for the
    // grid: columns of 8500 in sum give a total of 9000.
    total = sum + 500;
}

void Frm收银已点菜明细::SetShow() {
    // CashWidths is shared by the windows, so the row is loaded right before it is used. Since
    // placeControls calls this at each layout, stored widths replace dragged ones unless SaveWidth
    // ran first.
    LoadCashWidthOrKeep(QString::fromUtf8(kDetailKey));
    std::vector<std::pair<int, int>> widths;
    for (auto [c, slot] : kDetailSlots) widths.emplace_back(c, CashWidths[slot]);
    // The two mark columns have no stored width. They are as wide as five hyphens in the window's
    // font, turned from pixels into twips.
    const int mark = 5 * ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QLatin1Char('-')));
    widths.emplace_back(kColConfirmed, mark);
    widths.emplace_back(kColDiscount, mark);
    applyWidths(MSFlexGrid1, widths, kLastDetailCol, detailWidth_);
    for (int c = 2; c <= 13; ++c) MSFlexGrid1->setColAlignmentCode(c, c == 4 || c == 5 ? kRightTop : kCentreTop);
}

void Frm收银已点菜明细::SetShow2() {
    if (!Opt合并->isChecked()) return;
    LoadCashWidthOrKeep(QString::fromUtf8(kMergedKey));
    std::vector<std::pair<int, int>> widths;
    for (auto [c, slot] : kMergedSlots) widths.emplace_back(c, CashWidths[slot]);
    applyWidths(MSFlexGrid2, widths, kLastMergedCol, mergedWidth_);
    for (int c : {2, 3, 5}) MSFlexGrid2->setColAlignmentCode(c, kCentreTop);
    MSFlexGrid2->setColAlignmentCode(4, kRightTop);
}

void Frm收银已点菜明细::SaveWidth() {
    // An error is told and ends here, so closeWindow still hides and accepts the window when the
    // widths cannot be stored.
    try {
        // Each row as stored first, so the slots this window does not use go back unchanged.
        if (detailShown_) {
            LoadCashWidth(QString::fromUtf8(kDetailKey));
            readSlots(MSFlexGrid1, std::begin(kDetailStored), std::end(kDetailStored));
            SaveCashWidth(QString::fromUtf8(kDetailKey));
        }
        if (mergedShown_) {
            LoadCashWidth(QString::fromUtf8(kMergedKey));
            readSlots(MSFlexGrid2, std::begin(kMergedSlots), std::end(kMergedSlots));
            SaveCashWidth(QString::fromUtf8(kMergedKey));
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm收银已点菜明细::placeControls() {
    if (ui::PixelsToTwipsX(width()) < kMinWidth) resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int frame1Width = ui::PixelsToTwipsX(Frame1->width());
    Frame1->move(ui::TwipsToPixelsX(W - 100 - frame1Width), Frame1->y());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - frame1Width - 130)), Frame2->height());
    // The detail widths are applied before detailWidth_ is read below, since applyWidths works it
    // out from the grid's columns.
    SetShow();
    ui::FlexGrid* shown = MSFlexGrid1;
    int total = detailWidth_;
    if (Opt明细->isChecked()) {
        MSFlexGrid1->show();
        MSFlexGrid2->hide();
        detailShown_ = true;
    } else {
        MSFlexGrid2->show();
        MSFlexGrid1->hide();
        SetShow2();
        mergedShown_ = true;
        shown = MSFlexGrid2;
        total = mergedWidth_;
    }
    const int top = ui::PixelsToTwipsY(Frame2->y() + Frame2->height()) + 500;
    // The grid is centred, or starts at 100 when it is wider than the window. With W = 12000 a
    // total of 9000 starts at 1500; a total of 13000 would start at -500, so it starts at 100 and
    // is cut to 11600.
    int left = W / 2 - total / 2;
    if (left < 0) left = 100;
    shown->setGeometry(ui::TwipsRect(left, top, std::min(total, W - 400), std::max(0, H - top - 1000)));
}

// A double click on the window's own surface keeps the dragged widths and fits the grid to them.
void Frm收银已点菜明细::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    if (childAt(e->position().toPoint())) return;
    Form_DblClick();
}

void Frm收银已点菜明细::Form_DblClick() {
    // The order matters: SetShow loads the stored row, so dragged widths have to be stored before
    // it or they would be overwritten.
    SaveWidth();
    SetShow();
    Layout();
}

void Frm收银已点菜明细::Opt合并_Click() {
    // Both queries run again at a change of view, so lines written since the last read show up.
    // Layout then swaps the grids.
    SetSQL();
    Layout();
}

void Frm收银已点菜明细::Opt明细_Click() {
    SetSQL();
    Layout();
}

// ---- rows and colours

void Frm收银已点菜明细::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastDetailCol);
}

void Frm收银已点菜明细::MSFlexGrid1_RowColChange() {
    // While following_ is set the row moves by program, and recordset and marks must not follow
    // it.
    if (following_) return;
    FollowGridRow(MSFlexGrid1, Dat已点菜单);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

void Frm收银已点菜明细::SetColor() {
    // The list type is written out because the elements are pointers to different classes, from
    // which no common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Opt合并, Opt明细}) ui::SetBackColor(w, MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

void Frm收银已点菜明细::SmartNetXpButton返回_Click() { closeWindow(); }

void Frm收银已点菜明细::closeWindow() {
    SaveWidth();
    hide();
    accept();
}
