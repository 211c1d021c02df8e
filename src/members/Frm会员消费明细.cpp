/*
 * Displays one settled bill, with a header of seven read-only boxes above a grid of its lines. The
 * constructor builds the boxes from the table kHeader, and Form_Load reads the bill named by
 * DetailSessionId, fills the boxes by the same table and binds the lines. The caller must
 * therefore set DetailSessionId before the window loads. Nothing is written back; both ways out,
 * Esc in the grid and the button, end in FlatBttn退出_Click.
 */
#include "members/Frm会员消费明细.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {
// The caption and the column are kept apart because they can differ: 日期 is filled from 结束日期 and 时间
// from 结束时间.
struct HeaderField {
    const char* label;
    const char* column;
    int x, y;  // twips within Frame1
};
// Two rows: 台号, 日期, 折扣, 价格 above; 部门, 时间, 实收 below.
constexpr std::array<HeaderField, 7> kHeader{{
    {"台号", "台号", 120, 300},
    {"部门", "部门", 120, 700},
    {"日期", "结束日期", 2220, 300},
    {"时间", "结束时间", 2220, 700},
    {"折扣", "折扣", 4320, 300},
    {"价格", "价格", 6420, 300},
    {"实收", "实收", 4320, 700},
}};
// Line columns by grid position; every other position is hidden.
struct LineColumn {
    int position, width, alignment;  // alignment code, -1: the grid's default
};
// Positions refer to the order of SettledLineColumns, so a column inserted there shifts the
// entries here. The entry {3, 700, 3} makes position 3 700 twips wide with alignment code 3.
constexpr std::array<LineColumn, 8> kLineColumns{{
    {2, 2500, -1}, {3, 700, 3}, {4, 800, 6}, {5, 1000, 3}, {7, 1000, 3}, {8, 1000, 3}, {9, 800, 3}, {18, 800, 6},
}};
}  // namespace

void Frm会员消费明细::Run() { ui::RunLoaded<Frm会员消费明细>(); }

Frm会员消费明细::Frm会员消费明细() : ui::Window("Frm会员消费明细", QStringLiteral("会员消费明细")) {
    setFixedSize(ui::TwipsToPixelsX(9000), ui::TwipsToPixelsY(6600));

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, 60, 8760, 1150));
    // The index ties each box to its kHeader entry here and again in Form_Load; Text and Label
    // hold seven elements and must grow with the table. Names count from 1, so i = 0 gives Label1
    // and Text1.
    for (std::size_t i = 0; i < kHeader.size(); ++i) {
        const HeaderField& f = kHeader[i];
        Label[i] = new QLabel(QString::fromUtf8(f.label), Frame1);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Label[i]->setGeometry(ui::TwipsRect(f.x, f.y + 40, 500, 255));
        Text[i] = new QLineEdit(Frame1);
        Text[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        Text[i]->setReadOnly(true);  // the bill is settled: nothing typed here could reach it
        Text[i]->setGeometry(ui::TwipsRect(f.x + 550, f.y, 1500, 300));
    }

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 1300, 8760, 4400));
    MSFlexGrid1->setRows(1);

    FlatBttn退出 = new QPushButton(QStringLiteral("退出 ds&Q"), this);
    FlatBttn退出->setObjectName("FlatBttn退出");
    FlatBttn退出->setFlat(true);
    FlatBttn退出->setStyleSheet(QStringLiteral("color: red;"));
    FlatBttn退出->setGeometry(ui::TwipsRect(7600, 5850, 1200, 450));
    connect(FlatBttn退出, &QPushButton::clicked, this, [this] { FlatBttn退出_Click(); });

    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { FlatBttn退出_Click(); });
    setTabOrder(MSFlexGrid1, FlatBttn退出);
}

void Frm会员消费明细::Form_Load() {
    ui::SetBackColor(Frame1, AreaColor);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(FlatBttn退出, FormBackColor);

    try {
        bill = members::ReadSettledBill(DetailSessionId);
    } catch (const std::exception& e) {
        // After a failed read the window still opens, filled from an empty bill.
        bill = {};
        ShowDbError(e);
    }
    for (std::size_t i = 0; i < kHeader.size(); ++i)
        Text[i]->setText(ui::FlexGrid::valueText(bill.field(QString::fromUtf8(kHeader[i].column))));

    MSFlexGrid1->bind(members::SettledLineColumns(), bill.lines.rows);
    // Hides all columns first, so that just those listed in kLineColumns come back with a width.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const LineColumn& l : kLineColumns) {
        MSFlexGrid1->setColWidthTwips(l.position, l.width);
        // A code of -1, as at position 2, leaves the column's alignment untouched.
        if (l.alignment >= 0) MSFlexGrid1->setColAlignmentCode(l.position, l.alignment);
    }
    MSFlexGrid1->setFocus();
}

void Frm会员消费明细::FlatBttn退出_Click() {
    hide();
    reject();
}
