/*
 * Lists the ordered lines of the current session and lets the cashier turn a line into a gift or
 * take a gift back. Double-click and Enter both lead to SetReturn, which asks first, has the
 * ordered lines' service write the change, then reads the list again and restores row and scroll
 * position. The 折扣 code of a line decides its mark, its help text and the question asked.
 * Form_Load must succeed before Layout, since it opens menu_ and SetShow works out the grid width
 * that placeControls uses. DataChanged is the shared flag raised once SetReturn has run through.
 */
#include "frontdesk/Frm菜单赠送.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/dialogs/Frm输入.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {

// Grid columns: the lines' record positions.
constexpr int kColName = 2, kColQty = 3, kColPrice = 4, kColUnit = 5, kColDate = 7, kColTime = 8, kColTable = 10,
              kColDiscount = 14, kColHandler = 19, kColRemark = 20;
// In twips, like the other positions in this window.
constexpr int kMinWidth = 12000, kTop = 840, kFrameHeight = 500;
constexpr int kCentreTop = 3;  // the grid's alignment code for centre-top

const char* kHelpGive = "回车:确认赠送     ESC:返回     F1:帮助";
const char* kHelpTakeBack = "回车:取消赠送     ESC:返回     F1:帮助";

// The ten shown columns and the width slot each keeps under "赠送".
const std::pair<int, const char*> kShown[] = {
    {kColName, "名称"}, {kColQty, "份数"},  {kColPrice, "单价"},      {kColUnit, "单位"},       {kColDate, "日期"},
    {kColTime, "时间"}, {kColTable, "台号"}, {kColDiscount, "折扣"}, {kColHandler, "经办人"}, {kColRemark, "备注"}};

// SetShow and SaveWidth share this key, so the widths saved are the ones loaded next time.
const QString kWidthKey = QStringLiteral("赠送");

// 折扣 as the window reads it; an empty cell is neither ordinary nor a gift.
int discountCode(const QVariant& v) { return v.isNull() ? -1 : v.toInt(); }

// Only codes 0 and 1 can be given away; an empty cell (-1) or a higher code gets the question for
// taking back when the quantity is 1.
bool ordinary(int code) { return code == 0 || code == 1; }

}  // namespace

// Serves as both the SELECT list and the grid's columns. A grid column is the position here plus
// one: 名称 is at 1 and kColName is 2, 折扣 is at 13 and kColDiscount is 14. Inserting or moving a
// name therefore means changing the kCol constants too.
const QStringList& Frm菜单赠送::LineColumns() {
    static const QStringList columns{"自动编号", "名称",     "份数",     "单价",     "单位",       "分类",    "日期",
                                     "时间",     "输入员",   "台号",     "确认",     "分类代码",   "出品",    "折扣",
                                     "统计日期", "部门",     "编号",     "成本",     "经办人",     "备注",    "菜单编号",
                                     "提成",     "打印确认", "打印编号", "收银表序号", "库编号"};
    return columns;
}

void Frm菜单赠送::Run() {
    Frm菜单赠送 w;
    if (!w.Form_Load()) return;
    w.Layout();
    ui::ShowModal(&w);
}

Frm菜单赠送::Frm菜单赠送() : ui::LaidOutWindow("Frm菜单赠送", QStringLiteral("赠送"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(7200));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(ui::TwipsRect(60, 0, kMinWidth - 130, kFrameHeight));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame1, ui::TwipsRect(100, 80, 1300, 380));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);

    // The three labels are never shown; they only keep the pictures that ShowColor copies into the
    // cells.
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(BoardMark(1));
    Picture2 = new QLabel(this);
    Picture2->setObjectName("Picture2");
    Picture2->setPixmap(BoardMark(2));
    Picture3 = new QLabel(this);
    Picture3->setObjectName("Picture3");
    Picture3->setPixmap(BoardMark(3));
    for (QLabel* p : {Picture1, Picture2, Picture3}) p->hide();

    statusBar()->setObjectName("StatusBar1");
    setTabOrder(MSFlexGrid1, SmartNetXpButton返回);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_DblClick(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers m) { return MSFlexGrid1_KeyDown(key, m); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

bool Frm菜单赠送::Form_Load() {
    // Cleared at every opening, so a value left by an earlier window is not taken for a change
    // made in this one.
    DataChanged = false;
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    ui::SetBackColor(this, FormBackColor);
    UseGridFont(this, {MSFlexGrid1});
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(9000));

    // Dishes are looked up by the ordered lines' service when a gift is taken back: the
    // catalogue is not read here.
    menu_ = OpenOrTell(MenuDbPath());
    // Returning false makes Run end before anything is laid out or shown.
    if (!menu_) return false;
    SetColor();
    // The lines are bound before SetShow, which goes through the columns the grid has at that
    // moment.
    readLines();
    SetShow();

    MSFlexGrid1->setRow(1);
    // Called directly so that record, help text and row mark fit the first line from the start.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
    return true;
}

void Frm菜单赠送::readLines() {
    // The order by rowid stays the same from one reading to the next, so a remembered row number
    // leads back to the same line as long as none before it was added or removed.
    LoadRecords(Dat已点菜单, [this] {
        return db::Recordset::query(menu_,
                                    "SELECT " + LineColumns().join(',') +
                                        QStringLiteral(" FROM 已点菜单表 WHERE 库编号=? ORDER BY rowid"),
                                    {SessionId});
    });
    BindRecords(MSFlexGrid1, Dat已点菜单, following_, LineColumns());
    // ShowColor and SetXSD overwrite cells, so they must run after each binding, which puts the
    // stored values there.
    ShowColor();
    SetXSD();
}

// ---- widths and layout

void Frm菜单赠送::SetShow() {
    LoadCashWidthOrKeep(kWidthKey);
    // All columns are hidden first, then the ten in kShown get their stored widths. Ten columns of
    // 1000 twips give a gridWidth_ of 10500, including the extra 500.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    int sum = 0;
    for (auto [c, slot] : kShown) {
        MSFlexGrid1->setColWidthTwips(c, CashWidths[slot]);
        sum += MSFlexGrid1->colWidthTwips(c);
    }
    gridWidth_ = sum + 500;
}

void Frm菜单赠送::SaveWidth() {
    // An error while saving is told and goes no further, so closing continues.
    try {
        SaveShownCashWidths(kWidthKey, *MSFlexGrid1, kShown);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Enforces the minimum width, stretches the frame and centres the grid. With a width of 12000 and
// a gridWidth_ of 10500, the grid starts at 6000 - 5250 = 750. The clamps keep small windows from
// giving negative sizes.
void Frm菜单赠送::placeControls() {
    if (ui::PixelsToTwipsX(width()) < kMinWidth) resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int frameHeight = ui::PixelsToTwipsY(Frame1->height());
    Frame1->setGeometry(ui::TwipsRect(ui::PixelsToTwipsX(Frame1->x()), ui::PixelsToTwipsY(Frame1->y()),
                                      std::max(0, W - 130), frameHeight));
    MSFlexGrid1->setGeometry(ui::TwipsRect(W / 2 - gridWidth_ / 2, kTop, gridWidth_,
                                           std::max(0, H - kTop - 500 - frameHeight)));
}

// ---- drawing

void Frm菜单赠送::ShowColor() {
    if (!Dat已点菜单 || Dat已点菜单->recordCount() == 0) return;
    // Repainting is held back until all marks are set; an early exit added between here and the
    // end would leave the grid frozen.
    MSFlexGrid1->setUpdatesEnabled(false);
    const int k = Dat已点菜单->fieldIndex(QStringLiteral("折扣"));
    int r = 1;
    for (const auto& row : Dat已点菜单->rows()) {
        const int code = discountCode(row[std::size_t(k)]);
        // The code's text is removed so that the cell shows only its picture.
        MSFlexGrid1->setTextMatrix(r, kColDiscount, {});
        // Code 0 gets the first mark and 3 the third; all others, including 1 and an empty cell,
        // get the second.
        const QLabel* mark = code == 0 ? Picture1 : code == 3 ? Picture3 : Picture2;
        MSFlexGrid1->setCellPicture(r, kColDiscount, mark->pixmap());
        ++r;
    }
    Dat已点菜单->moveFirst();
    MSFlexGrid1->setUpdatesEnabled(true);
}

void Frm菜单赠送::SetXSD() {
    if (Dat已点菜单) {
        const int p = Dat已点菜单->fieldIndex(QStringLiteral("单价"));
        // Starts at 1 because row 0 is the heading.
        int r = 1;
        for (const auto& row : Dat已点菜单->rows())
            MSFlexGrid1->setTextMatrix(r++, kColPrice, FormatAmount(row[std::size_t(p)].toDouble()));
    }
    for (int c : {kColQty, kColUnit, kColDate, kColTime, kColTable, kColHandler})
        MSFlexGrid1->setColAlignmentCode(c, kCentreTop);
}

void Frm菜单赠送::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

// ---- rows and keys

void Frm菜单赠送::Adjst() {
    // With only the heading row there is nothing to mark.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColRemark);
}

void Frm菜单赠送::MSFlexGrid1_RowColChange() {
    // following_ guards against row changes that arise while the grid is being bound. A row
    // without a record is skipped as well, so the help text stays as it was.
    if (following_ || !FollowGridRow(MSFlexGrid1, Dat已点菜单)) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    const bool give = ordinary(discountCode(Dat已点菜单->field(QStringLiteral("折扣"))));
    statusBar()->setPanelText(1, QString::fromUtf8(give ? kHelpGive : kHelpTakeBack));
    Adjst();
}

void Frm菜单赠送::MSFlexGrid1_DblClick() { SetReturn(); }

bool Frm菜单赠送::MSFlexGrid1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    // The keypad flag is ignored, so Enter works on both parts of the keyboard. Other modified
    // keys are left to the grid.
    if (mods & ~Qt::KeypadModifier) return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: SetReturn(); return true;
    case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
    default: return false;
    }
}

// ---- giving away and taking back

void Frm菜单赠送::SetReturn() {
    if (!FollowGridRow(MSFlexGrid1, Dat已点菜单)) return;
    // Row and scroll position are noted now because readLines binds the grid anew.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // Refers to the recordset that readLines reloads, so the values needed are taken out here and
    // the reference must not be used after that call.
    const db::Recordset& line = *Dat已点菜单;
    const qint64 id = line.field(QStringLiteral("自动编号")).toLongLong();
    const QString name = line.text(QStringLiteral("名称"));
    const double qty = line.field(QStringLiteral("份数")).toDouble();
    const int code = discountCode(line.field(QStringLiteral("折扣")));

    // Asked first, written after: no write waits on the cashier.
    try {
        // A single portion cannot be split, so a yes/no question is enough. A line with code 0 or
        // 1 is set as a gift, and one with another code is taken back.
        if (NumbersEqual(qty, 1)) {
            const bool give = ordinary(code);
            const QString question = "是否确定'" + name + (give ? "' 设置为赠送?" : "' 设置为取消赠送?");
            if (ui::Msg(question, QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) !=
                ui::Answer::No)
                SetLineGift(id, give);
        } else if (code == 3) {
            // With several portions, a line of code 3 is taken back whole, without a question.
            SetLineGift(id, false);
        } else {
            InputPrompt = QStringLiteral("请输入增送份数");
            InputTitle = name;
            // The line's own quantity is proposed, so accepting it gives the whole line away; for
            // a line of 3, typing 1 passes on one portion.
            InputDefault = ValueText(line.field(QStringLiteral("份数")));
            Frm输入::Run();
            // An empty answer counts as cancelling: nothing is written, the list is not read again
            // and DataChanged stays as it was.
            if (InputResult.isEmpty()) {
                MSFlexGrid1->setFocus();
                return;
            }
            const std::optional<double> typed = LeadingFieldNumber(InputResult, QStringLiteral("份数"));
            if (!typed) {
                MSFlexGrid1->setFocus();
                return;
            }
            const double portions = *typed;
            // Written as a negation so that a value that is not a number is refused along with
            // zero and negative ones.
            if (!(portions > 0)) {
                ui::Msg(QStringLiteral("份数必须大于0,请重新输入!"), QStringLiteral("提示"), ui::Icon::Information);
                MSFlexGrid1->setFocus();
                return;
            }
            GiveAwayPortions(id, portions);
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }

    // A line gone meanwhile is simply no longer listed.
    readLines();
    // Also set after a declined question or a failed write; only the early returns above skip it.
    DataChanged = true;
    // The row is selected first and the scroll position set after it, so the latter is what the
    // cashier sees. The row-change handler then brings record and help text into line with the
    // code just read.
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1->setTopRow(top);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// ---- closing

void Frm菜单赠送::SmartNetXpButton返回_Click() { closeWindow(true); }

void Frm菜单赠送::closeWindow(bool storeWidths) {
    // The widths are read from the grid before the window is hidden and the modal loop ends.
    if (storeWidths) SaveWidth();
    hide();
    accept();
}
