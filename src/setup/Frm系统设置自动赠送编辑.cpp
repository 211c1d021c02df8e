/*
 * Edits the lines of 自动点菜表 in a grid, with one row of edit fields above it. Form_Load opens the
 * menu file as file_ and fills the table types from the cash file; refresh then reads the lines
 * into Dat增送, binds them to the grid and draws marks and prices over the raw values. A new line
 * copies the dish named by the shared DishId once the picker has closed. checkFields has to run
 * before writeFields, because the checked quantity passes between them in qty_. Record k - 1 of
 * Dat增送 belongs to grid row k.
 */
#include "setup/Frm系统设置自动赠送编辑.h"

#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Convert.h"
#include "common/Formats.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置选择菜单.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace {
const char* kHelpGrid = "回车:查询编辑     ESC:返回     F1:帮助";
const char* kHelpQty = "回车:下一项     F1:帮助     F2:切换窗口";
const char* kHelpType = "回车:确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";
constexpr int kHelpTopic = 2100;
// Grid positions are one higher than the places in LineColumns, since column 0 holds the row
// titles: 人数 is entry 11 and so column 12, 折扣 entry 6 and column 7, 单价 entry 2 and column 3. They
// have to move with that list.
constexpr int kPerGuestCol = 12, kDiscountCol = 7, kPriceCol = 3;
}  // namespace

const QStringList& Frm系统设置自动赠送编辑::LineColumns() {
    // The order is shared knowledge: the SELECT in readLines, the width table in SetShow, the
    // alignments in ShowColor and the column constants above all count on it. A column inserted in
    // the middle shifts every one of them.
    static const QStringList columns{"名称", "份数", "单价", "单位", "分类", "出品", "折扣",
                                     "部门", "分类代码", "成本", "编号", "人数", "台面类型", "菜单编号"};
    return columns;
}

Frm系统设置自动赠送编辑& Frm系统设置自动赠送编辑::Instance() { return ui::KeptWindow([] { return new Frm系统设置自动赠送编辑(); }); }

void Frm系统设置自动赠送编辑::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置自动赠送编辑::Frm系统设置自动赠送编辑()
    : ListEditorFrame("Frm系统设置自动赠送编辑", QStringLiteral("自动加单编辑"),
                      {.lastCol = 13, .keepTopOnConfirm = true, .keepTopOnDelete = true, .deleteTitle = "台面删除确认"}),
      Picture1(ui::YesNoMark(true)),
      Picture2(ui::YesNoMark(false)) {
    openDishPicker = [] { Frm系统设置选择菜单::Run(); };
    setFixedSize(ui::TwipsToPixelsX(11880), ui::TwipsToPixelsY(8970));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11880, 500));  // the window's width
    SmartNetXpButton添加 = ui::NewButton("SmartNetXpButton添加", "添加(&A)", Frame2, ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton删除 = ui::NewButton("SmartNetXpButton删除", "删除(&D)", Frame2, ui::TwipsRect(1320, 100, 1050, 300));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(2400, 100, 1050, 300));

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(360, 720, 11295, 735));
    Label2 = ui::NewLabel("Label2", "份数", Frame1, ui::TwipsRect(120, 300, 560, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(720, 270, 735, 330));
    Label3 = ui::NewLabel("Label3", "台面类型", Frame1, ui::TwipsRect(1680, 300, 900, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(2640, 270, 1215, 330));
    Check1 = new QCheckBox(QStringLiteral("按人数计算份数"), Frame1);
    Check1->setObjectName("Check1");
    Check1->setAutoFillBackground(true);
    Check1->setGeometry(ui::TwipsRect(4440, 270, 1800, 330));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(6360, 270, 1050, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(360, 1560, 11295, 6255));
    MSFlexGrid1->setSelectByRow(true);

    statusBar()->setPanelCount(2);
    setHelpTopic(MSFlexGrid1, kHelpTopic);
    setHelpTopic(Text1, kHelpTopic);
    setHelpTopic(DBCombo1, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid), 1);
    setHelpLine(Text1, QString::fromUtf8(kHelpQty), 1);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpType), 1);

    ui::SetTabChain({MSFlexGrid1, Text1, DBCombo1, Check1, SmartNetXpButton确认});

    // The base class gets the address of the optional itself, not of a recordset, so it still
    // points at the right place after readLines has reset and refilled Dat增送.
    useList(&Dat增送, [this] { SmartNetXpButton返回_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { focusField(DBCombo1); });
    setFieldKey(Text1, Qt::Key_Down, [this] { focusField(DBCombo1); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });
    // Esc takes back what was typed since the field got the focus; the list and the stored line
    // are not touched.
    setFieldKey(Text1, Qt::Key_Escape, [this] { restore(Text1); });
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(DBCombo1, Qt::Key_F3, [this] { focusField(Text1); });
    setFieldKey(DBCombo1, Qt::Key_F4, [this] { ui::OpenDropDown(DBCombo1); });
    setFieldKey(DBCombo1, Qt::Key_F2, [] {});
    setFieldKey(DBCombo1, Qt::Key_Escape, [this] { restore(DBCombo1); });

    // Notes a field's text at the moment it gets the focus, which is what restore puts back. The
    // loop climbs from the focused widget through its parents, because the focus may rest on a
    // widget inside the combo box rather than on the combo box itself; it stops at this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* w = now; w && w != this; w = w->parentWidget())
            if (w == Text1 || w == DBCombo1) {
                remember(w);
                return;
            }
    });

    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置自动赠送编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Check1, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    SmartNetXpButton确认->setCaptionColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回}) b->setFaceColor(MenuColor);
}

void Frm系统设置自动赠送编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    UseGridFont(this, {MSFlexGrid1});
    UseListColours(MSFlexGrid1);
    SetColor();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));

    // Fourteen columns from LineColumns plus the row titles in column 0. This comes before
    // SetShow, which sets widths up to column 14.
    MSFlexGrid1->setCols(15);
    try {
        SetShow();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }

    // The window object is used again for later openings, so the recordset, the file and the
    // fields of the last one are cleared before anything is read.
    Dat增送.reset();
    file_.reset();
    Text1->clear();
    DBCombo1->setText({});
    Check1->setChecked(false);
    try {
        // file_ stays open while the window is in use, as readLines and addNew both work through
        // it. If opening fails it stays empty, and readLines then shows a list without rows.
        file_ = db::Connection::open(MenuDbPath());
        QStringList types;
        // The table types come from a different file than the order lines. This connection is
        // needed for one query and closes at the end of the block.
        auto cash = db::Connection::open(CashDbPath());
        for (const auto& r : cash->query(QStringLiteral("SELECT 类型 FROM 类型表 ORDER BY rowid")).rows)
            types << r[0].toString();
        DBCombo1->fill(types);
        DBCombo1->setText({});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm系统设置自动赠送编辑::SetShow() {
    LoadCashWidth(QStringLiteral("自动赠送"));
    // Width of one dash in the window's font, in twips; the two columns that show a mark are five
    // dashes wide, so they follow the font instead of a saved width.
    const int tw = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QStringLiteral("-")));
    // Pairs of grid column and width in twips. Width 0 hides a column whose value is still needed
    // in the record: 9 分类代码, 10 成本, 11 编号 and 14 菜单编号. Columns 6 and 13 borrow the slots 经办人 and
    // 备注, since the slot names are not this table's column names.
    const std::pair<int, int> widths[] = {
        {0, 0},
        {1, CashWidths["名称"]},
        {2, CashWidths["份数"]},
        {3, CashWidths["单价"]},
        {4, CashWidths["单位"]},
        {5, CashWidths["分类"]},
        {6, CashWidths["经办人"]},
        {kDiscountCol, 5 * tw},
        {8, CashWidths["部门"]},
        {9, 0},
        {10, 0},
        {11, 0},
        {kPerGuestCol, 5 * tw},
        {13, CashWidths["备注"]},
        {14, 0},
    };
    for (const auto& [c, w] : widths) MSFlexGrid1->setColWidthTwips(c, w);
}

void Frm系统设置自动赠送编辑::readLines() {
    Dat增送.reset();
    std::vector<std::vector<QVariant>> rows;
    if (file_) {
        try {
            QStringList cols{"rowid"};
            cols << LineColumns();
            // Ordering by rowid puts the newest line at the end, which SmartNetXpButton添加_Click
            // relies on to find the line it has just made.
            Dat增送 = db::Recordset::query(
                file_, QStringLiteral("SELECT %1 FROM 自动点菜表 ORDER BY rowid").arg(cols.join(',')), {},
                QStringLiteral("自动点菜表"));
            for (int i = 0; i < Dat增送->recordCount(); ++i) {
                Dat增送->move(i);
                std::vector<QVariant> row;
                for (int c = 0; c < LineColumns().size(); ++c) row.push_back(Dat增送->field(c));
                rows.push_back(std::move(row));
            }
            Dat增送->moveFirst();
        } catch (const std::exception& e) {
            // A failure halfway through drops the rows already collected as well, so the grid
            // shows an empty list rather than part of one, and ShowColor finds no recordset and
            // returns.
            Dat增送.reset();
            rows.clear();
            ShowDbError(e);
        }
    }
    {
        // Binding moves the grid's current row; the flag marks this as the program's own move
        // until the block ends.
        const ScopedFlag following(following_);
        MSFlexGrid1->bind(LineColumns(), rows);
    }
    SetShow();
}

void Frm系统设置自动赠送编辑::ShowColor() {
    // With no lines there is no row 1 to select further down, so nothing is drawn.
    if (!Dat增送 || Dat增送->recordCount() == 0) return;
    const ScopedFlag following(following_);
    MSFlexGrid1->setUpdatesEnabled(false);
    // Grid rows count from 1 and records from 0: grid row 3 is drawn from record 2.
    for (int k = 1; k <= Dat增送->recordCount(); ++k) {
        try {
            Dat增送->move(k - 1);
            MSFlexGrid1->setTextMatrix(k, kPerGuestCol, {});
            MSFlexGrid1->setCellPicture(k, kPerGuestCol, StoredYes(Dat增送->field("人数")) ? Picture1 : Picture2);
            MSFlexGrid1->setTextMatrix(k, kDiscountCol, {});
            // The tick stands for a stored 折扣 of 0 and the cross for any other value, the reverse
            // of the 人数 column, where a stored yes gives the tick.
            MSFlexGrid1->setCellPicture(k, kDiscountCol, Dat增送->field("折扣").toDouble() == 0 ? Picture1 : Picture2);
            MSFlexGrid1->setTextMatrix(k, kPriceCol, FormatAmount(Dat增送->field("单价").toDouble()));
        } catch (const std::exception& e) {
            // One bad cell does not stop the rest of the list.
            qCWarning(lcSetup, "Frm系统设置自动赠送编辑: row %d not shown: %s", k, e.what());
        }
    }
    // The loop leaves the recordset on its last line. Both it and the grid go back to the first,
    // so that showRow and deleteQuestion, which read the current record, agree with the marked
    // row.
    Dat增送->moveFirst();
    MSFlexGrid1->setRow(1);
    MSFlexGrid1->setUpdatesEnabled(true);
    for (int c : {2, 4, 5, 6, 8, 13}) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
    MSFlexGrid1->setColAlignment(kPriceCol, Qt::AlignRight | Qt::AlignVCenter);
}

void Frm系统设置自动赠送编辑::refresh() {
    readLines();
    ShowColor();
}

// Needs a recordset standing on a line; it is read here without a check for an empty list.
void Frm系统设置自动赠送编辑::showRow() {
    Text1->setText(ui::FlexGrid::valueText(Dat增送->field("份数")));
    DBCombo1->setText(Dat增送->text("台面类型"));
    Check1->setChecked(StoredYes(Dat增送->field("人数")));
}

// Copies the dish DishId into a new line and returns -1 when that dish is gone, otherwise 0, which
// is not the new line's key. file_ must be open. The line keeps its own copy of name, price and
// the rest, so a later change to the dish does not reach it.
qint64 Frm系统设置自动赠送编辑::addNew() {
    const db::Rows dish = file_->query(
        QStringLiteral("SELECT 名称, 单价, 单位, 分类, 分类代码, 出品, 折扣, 部门, 成本, 编号, 自动编号 "
                       "FROM 菜单表 WHERE 自动编号 = ?"),
        {DishId});
    // Deleted meanwhile by another workstation: nothing to copy.
    if (dish.empty()) return -1;
    const auto& d = dish.rows[0];
    // A new line starts with quantity 1, not per guest and without a table type. 菜单编号 takes the
    // dish's 自动编号 (d[10]), while 编号 is the dish's own 编号 (d[9]).
    file_->exec(QStringLiteral("INSERT INTO 自动点菜表 (名称, 份数, 单价, 单位, 分类, 分类代码, 出品, 折扣, 部门, 成本, "
                               "编号, 菜单编号, 人数, 台面类型) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '')"),
                {d[0].toString(), d[1], d[2], d[3].toString(), d[4].toString(), d[5].toString(), d[6], d[7], d[8],
                 d[9], d[10]});
    return 0;
}

void Frm系统设置自动赠送编辑::SmartNetXpButton添加_Click() {
    if (openDishPicker) openDishPicker();
    // Without a change reported by DataChanged, or without an open menu file, no line is made; the
    // current row is shown again and the grid gets the focus.
    if (!DataChanged || !file_) {
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    try {
        if (addNew() < 0) {
            MSFlexGrid1_RowColChange();
            focusGrid();
            return;
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    refresh();
    // The line just made is the last.
    const int last = MSFlexGrid1->rows() - 1;
    if (last >= 1) {
        const ScopedFlag following(following_);
        MSFlexGrid1->setRow(last);
        // Scrolls so that the new line has up to eight lines above it: with 20 lines the top row
        // becomes 12, with 5 lines the result of -3 is raised to 1.
        MSFlexGrid1->setTopRow(std::max(1, last - 8));
    }
    MSFlexGrid1_RowColChange();
    editRow();
}

bool Frm系统设置自动赠送编辑::checkFields() {
    const std::optional<double> typed = NumberFieldValue(Text1, Label2, {.leading = true});
    if (!typed) return false;
    if (CompareNumbers(*typed, 0) <= 0) {
        // A line of no or negative quantity would put nothing, or a refund, on every opened table.
        ui::Msg(QStringLiteral("份数必须大于0,请重新输入!"), QStringLiteral("提示"), ui::Icon::Warning);
        focusField(Text1);
        return false;
    }
    // Set only once the number has passed both tests. writeFields stores this value and does not
    // read Text1 again.
    qty_ = *typed;
    return true;
}

void Frm系统设置自动赠送编辑::writeFields(db::Recordset& rs) {
    rs.setField("份数", qty_);
    rs.setField("台面类型", DBCombo1->text());
    rs.setField("人数", Check1->isChecked() ? 1 : 0);
}

QString Frm系统设置自动赠送编辑::deleteQuestion() {
    return QStringLiteral("是否删除<") + Dat增送->text("名称") + QStringLiteral(">? ");
}

void Frm系统设置自动赠送编辑::SmartNetXpButton返回_Click() {
    hide();
    // The recordset goes before the connection it was read through. Form_Load opens both again the
    // next time.
    Dat增送.reset();
    file_.reset();
    reject();
}

// Text1 is also selected as a whole, so that typing replaces the old quantity.
void Frm系统设置自动赠送编辑::remember(QWidget* field) {
    if (field == Text1) {
        focusText1_ = Text1->text();
        Text1->selectAll();
    } else {
        focusCombo_ = DBCombo1->text();
    }
}

void Frm系统设置自动赠送编辑::restore(QWidget* field) {
    if (field == Text1) {
        Text1->setText(focusText1_);
        Text1->selectAll();
    } else {
        DBCombo1->setText(focusCombo_);
    }
}
