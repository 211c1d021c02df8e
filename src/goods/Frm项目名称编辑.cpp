/*
 * Edits the display text of the entries in 商品项目表 that are marked for 餐饮娱乐. query fills rows_ and
 * the grid; moving to a row copies it into the edit area and keeps its rowid in current_.
 * Confirming writes the text to that rowid, then reads the list again and restores the position.
 * Leaving through the return button or Escape loads the item captions again, so the shared
 * captions follow the edits.
 */
#include "goods/Frm项目名称编辑.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {
// Read by name, never by position: the stored 名称 is the field's fixed name.
const QString kListQuery = QStringLiteral(
    "SELECT rowid AS 编号, 名称 AS 内容, 显示, 餐饮娱乐, 商业管理, 汽车行业 FROM 商品项目表 "
    "WHERE 餐饮娱乐 <> 0 ORDER BY rowid");
// Grid columns, counted from 1 in the order of the query's select list; the cells in rows_ count
// from 0, hence the - 1 where they are read.
constexpr int kColId = 1, kCol内容 = 2, kCol显示 = 3, kLastCol = 6;
}  // namespace

void Frm项目名称编辑::Run() { ui::RunLoaded<Frm项目名称编辑>(); }

Frm项目名称编辑::Frm项目名称编辑() : ui::Window("Frm项目名称编辑", QStringLiteral("项目名称编辑")) {
    resize(ui::TwipsToPixelsX(4200), ui::TwipsToPixelsY(6600));
    Frame按钮 = new QFrame(this);
    Frame按钮->setObjectName("Frame按钮");
    Frame按钮->setAutoFillBackground(true);
    Frame按钮->setGeometry(ui::TwipsRect(60, 0, 4000, 560));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame按钮, ui::TwipsRect(100, 80, 1200, 400));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame按钮, ui::TwipsRect(1400, 80, 1200, 400));

    Frame编辑 = ui::NewGroup(this, "Frame编辑", "编辑", ui::TwipsRect(60, 620, 4000, 1100));
    auto* l内容 = new QLabel(QStringLiteral("内容"), Frame编辑);
    l内容->setGeometry(ui::TwipsRect(150, 300, 600, 300));
    Label1 = new QLabel(Frame编辑);
    Label1->setObjectName("Label1");
    Label1->setGeometry(ui::TwipsRect(800, 300, 2800, 300));
    auto* l显示 = new QLabel(QStringLiteral("显示"), Frame编辑);
    l显示->setGeometry(ui::TwipsRect(150, 680, 600, 300));
    Text1 = ui::NewField("Text1", 0, Frame编辑, ui::TwipsRect(800, 650, 2800, 340));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setGeometry(ui::TwipsRect(60, 1800, 4000, 4000));
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setPanelCount(2);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(3000));
    setHelpLine(MSFlexGrid1, QStringLiteral("回车:编辑     ESC:返回"), 1);
    setHelpLine(Text1, QStringLiteral("回车:下一区     ESC:窗口切换"), 1);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    // Keys other than Enter and Escape return false and stay with the grid, so the arrows still
    // move the row.
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
        MSFlexGrid1_KeyDown(key);
        return true;
    };
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Escape})
        setFieldKey(Text1, key, [this, key] { Text1_KeyDown(key); });
    // The signal covers the whole application, so the text is selected whether the focus came by
    // key, mouse or code.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1) Text1->selectAll();
    });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm项目名称编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    UseListColours(MSFlexGrid1);
    query();
    setTabOrder(MSFlexGrid1, Text1);
    MSFlexGrid1->setFocus();
    // Called by hand so that the edit area shows the current row from the start.
    MSFlexGrid1_RowColChange();
}

void Frm项目名称编辑::SetColor() {
    ui::SetBackColor(Frame编辑, AreaColor);
    ui::SetBackColor(Frame按钮, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

void Frm项目名称编辑::query() {
    // Emptied first, so a failed read shows an empty list and not the old rows.
    rows_ = db::Rows{};
    // The same names as the query's columns, so the grid keeps its columns when the read fails.
    QStringList names{"编号", "内容", "显示", "餐饮娱乐", "商业管理", "汽车行业"};
    try {
        auto c = db::Connection::open(CarDbPath());
        rows_ = c->query(kListQuery);
        names = rows_.columns;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    MSFlexGrid1->bind(names, rows_.rows);
    // Index 0 is the grid's own first column. Just 内容 and 显示 are visible; the id and the three
    // flags are hidden.
    const int widths[] = {0, 0, 1200, 1200, 0, 0, 0};
    for (int c = 0; c < int(std::size(widths)) && c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setColWidthTwips(c, widths[c]);
}

void Frm项目名称编辑::Adjst() {
    if (listed() > 0) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastCol);
}

// Grid row 3 is rows_.rows[2]. On the heading or past the end, the edit area and current_ keep
// their values.
void Frm项目名称编辑::MSFlexGrid1_RowColChange() {
    const int r = MSFlexGrid1->row();
    if (r < 1 || r > listed()) return;
    const auto& row = rows_.rows[std::size_t(r - 1)];
    current_ = row[std::size_t(kColId - 1)].toLongLong();
    Label1->setText(row[std::size_t(kCol内容 - 1)].toString());
    Text1->setText(row[std::size_t(kCol显示 - 1)].toString());
    Adjst();
}

void Frm项目名称编辑::MSFlexGrid1_KeyDown(int key) {
    if (key == Qt::Key_Escape) SmartNetXpButton返回_Click();
    else if (listed() > 0) focusField(Text1);
}

// Escape goes back to the grid without saving; Enter and Down both save at once.
void Frm项目名称编辑::Text1_KeyDown(int key) {
    if (key == Qt::Key_Escape) {
        MSFlexGrid1->setFocus();
        return;
    }
    SmartNetXpButton确认_Click();
}

void Frm项目名称编辑::SmartNetXpButton确认_Click() {
    // current_ stays 0 until a row has been shown, and then there is nothing to update.
    if (listed() == 0 || current_ == 0) return;
    // Taken before query binds the grid again.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    try {
        auto c = db::Connection::open(CarDbPath());
        // A failed write is reported and the list is still read again, so the box goes back to the
        // stored text.
        c->exec(QStringLiteral("UPDATE 商品项目表 SET 显示=? WHERE rowid=?"), {Text1->text(), current_});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    query();
    if (listed() > 0) {
        // If row 7 was current and 5 rows remain, row 5 is chosen. The test above keeps the upper
        // limit from falling below 1, which std::clamp does not allow.
        MSFlexGrid1->setRow(std::clamp(row, 1, listed()));
        MSFlexGrid1->setTopRow(std::clamp(top, 1, listed()));
    }
    MSFlexGrid1->setFocus();
    MSFlexGrid1_RowColChange();
}

void Frm项目名称编辑::SmartNetXpButton返回_Click() {
    try {
        // A failure here is shown but does not keep the window open.
        LoadItemCaptions();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    hide();
    reject();
}
