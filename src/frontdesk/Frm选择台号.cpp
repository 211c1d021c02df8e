/*
 * Collects table numbers into one comma-separated text, picked from a grid of the department's
 * tables or typed by hand. Form_Load reads the tables once and records in listed_ which record
 * stands behind each grid row, and both ways of entry look numbers up through it. An accepted
 * number passes ChrckSame and then append, and Text2 alone holds the choice until finish copies it
 * to ChosenTables and sets DataChanged. Both are reset at load, so a failed load or a cancel
 * leaves the opener with no choice.
 */
#include "frontdesk/Frm选择台号.h"

#include "common/Lists.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableStates.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {

const char* kHelpInput = "回车:下一项";
const char* kHelpGrid = "回车:确认     ESC:返回编辑 ";
constexpr Colour kIdleBack = 0xE0E0E0;
// Column 0 is the grid's own leading column, given zero width in Form_Load, so the bound fields
// start at 1.
constexpr int kColNo = 1, kColType = 2, kColState = 3;

// Joins the numbers in append and splits them in ChrckSame; a table number must not contain it.
const QString kComma = QStringLiteral(",");

// Decides whether a table is listed. Mode 2 also leaves out the current table, which cannot join
// itself; an empty 主台面编号 converts to 0 and so counts as not joined. Modes other than 1 and 2 list
// every table.
bool fitsMode(const db::Recordset& t, int mode) {
    const QString state = t.text(QStringLiteral("状态")).trimmed();
    switch (mode) {
    case 1: return state == tablestate::Free();
    case 2:
        return state == tablestate::Occupied() && t.field(QStringLiteral("编号")).toLongLong() != TableId &&
               t.field(QStringLiteral("主台面编号")).toLongLong() == 0 &&
               t.text(QStringLiteral("宴席台面表")).trimmed().isEmpty();
    default: return true;
    }
}

}  // namespace

void Frm选择台号::Run() {
    Frm选择台号 w;
    if (!w.Form_Load()) return;
    ui::ShowModal(&w);
}

Frm选择台号::Frm选择台号() : ui::Window("Frm选择台号", QStringLiteral("选择台号")) {
    setFixedSize(ui::TwipsToPixelsX(6900), ui::TwipsToPixelsY(6000));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 120, 3900, 5160));
    MSFlexGrid1->setSelectByRow(true);

    Frame1 = ui::NewGroup(this, "Frame1", "输入台号", ui::TwipsRect(4140, 60, 2580, 780));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(120, 300, 2340, 360));

    Frame2 = ui::NewGroup(this, "Frame2", "新添的台面", ui::TwipsRect(4140, 900, 2580, 2940));
    Text2 = new QPlainTextEdit(Frame2);
    Text2->setObjectName("Text2");
    Text2->setReadOnly(true);
    Text2->setGeometry(ui::TwipsRect(120, 300, 2340, 2520));

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(4140, 3960, 2580, 1320));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame3);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame3);
    SmartNetXpButton确认->setGeometry(ui::TwipsRect(360, 180, 1860, 420));
    SmartNetXpButton取消->setGeometry(ui::TwipsRect(360, 720, 1860, 420));

    statusBar()->setPanelCount(1);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));
    setHelpLine(Text1, QString::fromUtf8(kHelpInput), 1);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid), 1);

    setTabOrder(Text1, MSFlexGrid1);
    setFieldKey(Text1, Qt::Key_Return, [this] { Text1_KeyEnter(); });
    OnGridEnterEscape(
        MSFlexGrid1, [this] { MSFlexGrid1_Pick(); }, [this] { focusField(Text1); });
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_Pick(); };
    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    // Selects the text however the field got the focus, so that the next typing replaces it.
    // Passing this as context ends the connection with the window, although qApp lives on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1) Text1->selectAll();
    });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

bool Frm选择台号::Form_Load() {
    // Cleared before the tables are read, so that the early return below cannot leave an earlier
    // choice behind.
    ChosenTables.clear();
    DataChanged = false;
    ui::SetBackColor(this, FormBackColor);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    MSFlexGrid1->setFocusColours(GridColor, kIdleBack, ListSelFocused, ListSelIdle);
    SetColor();

    // The retail counter's row is no table to join: the department's list leaves it out.
    if (!LoadRecords(Dat台面, [] { return DepartmentTables(WorkDept); })) return false;
    listed_.clear();
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < Dat台面->recordCount(); ++i) {
        Dat台面->move(i);
        if (!fitsMode(*Dat台面, TableChooseMode)) continue;
        // Must stay paired with the row added next: if only records 1 and 3 fit, listed_ is {1, 3}
        // and grid row 2 stands for record 3.
        listed_.push_back(i);
        rows.push_back({Dat台面->field(QStringLiteral("台号")), Dat台面->field(QStringLiteral("类型")),
                        Dat台面->field(QStringLiteral("状态"))});
    }
    // The loop left the position on the last record it visited; MSFlexGrid1_RowColChange below
    // sets it to the grid's current row.
    Dat台面->moveFirst();
    MSFlexGrid1->bind({QStringLiteral("台号"), QStringLiteral("类型"), QStringLiteral("状态")}, rows);
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(kColNo, 1500);
    MSFlexGrid1->setColWidthTwips(kColType, 1000);
    MSFlexGrid1->setColWidthTwips(kColState, 800);
    MSFlexGrid1_RowColChange();

    Text2->clear();
    // Nothing is chosen yet; append turns the button on.
    SmartNetXpButton确认->setEnabled(false);
    Text1->setFocus();
    return true;
}

void Frm选择台号::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

// Compares whole fields, so "A1" is not found in "A10,A12". The comparison is exact, which is why
// callers pass the stored number from listedNo and not the typed text.
bool Frm选择台号::ChrckSame(const QString& tableNo) const {
    const QString list = Text2->toPlainText();
    if (list.isEmpty()) return false;
    const int n = CountFields(list, kComma);
    for (int i = 1; i <= n; ++i)
        if (GetField(list, i, kComma) == tableNo) return true;
    return false;
}

// Marks the current row across all columns; with only the heading row there is nothing to mark.
void Frm选择台号::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, MSFlexGrid1->cols() - 1);
}

// Reads the stored number without moving the position of Dat台面, so a search can run over all rows.
// The heading row and rows past the end give an empty string.
QString Frm选择台号::listedNo(int gridRow) const {
    if (!Dat台面 || gridRow < 1 || gridRow > int(listed_.size())) return {};
    return ValueText(Dat台面->rows()[std::size_t(listed_[std::size_t(gridRow - 1)])]
                                    [std::size_t(Dat台面->fieldIndex(QStringLiteral("台号")))]);
}

// Does not look for duplicates; callers ask ChrckSame first. "A1" followed by "B2" gives "A1,B2".
void Frm选择台号::append(const QString& tableNo) {
    const QString list = Text2->toPlainText();
    Text2->setPlainText(list.isEmpty() ? tableNo : list + kComma + tableNo);
    SmartNetXpButton确认->setEnabled(true);
}

// ---- the input field

void Frm选择台号::Text1_KeyEnter() {
    const QString typed = Text1->text().trimmed();
    if (typed.isEmpty()) {
        MSFlexGrid1->setFocus();
        Adjst();
        return;
    }
    // The number is a value: "a3" names the table stored as "A3".
    int found = 0;
    // Only listed rows are searched, so a table that exists but does not fit the mode is also
    // reported as not found. Rows start at 1, which leaves 0 to mean no match.
    for (int r = 1; r <= int(listed_.size()) && !found; ++r)
        if (listedNo(r).compare(typed, Qt::CaseInsensitive) == 0) found = r;
    if (!found) {
        Tell(u'<' + typed + QStringLiteral(">没有该台号!"));
        Text1->clear();
        return;
    }
    const QString no = listedNo(found);
    if (ChrckSame(no))
        Tell(u'<' + no + QStringLiteral(">已选择!"));
    else
        append(no);
    Text1->clear();
    Text1->setFocus();
}

// ---- the grid

void Frm选择台号::MSFlexGrid1_RowColChange() {
    // Keeps the record position in step with the grid; the range check skips the heading row and
    // an empty list.
    const int r = MSFlexGrid1->row();
    if (Dat台面 && r >= 1 && r <= int(listed_.size())) Dat台面->move(listed_[std::size_t(r - 1)]);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

void Frm选择台号::MSFlexGrid1_Pick() {
    if (listed_.empty()) return;
    const QString no = listedNo(MSFlexGrid1->row());
    if (no.isEmpty()) return;
    if (ChrckSame(no))
        Tell(u'<' + no + QStringLiteral(">已选择!"));
    else
        append(no);
    SmartNetXpButton确认->setEnabled(true);
}

// ---- closing

void Frm选择台号::SmartNetXpButton确认_Click() {
    // Keeps an empty list from being confirmed if the handler is called while the button is off.
    if (!SmartNetXpButton确认->isEnabled()) return;
    const bool yes = ui::Msg(QStringLiteral("是否确认当前选择?"), QStringLiteral("添加确认"), ui::Icon::Question,
                             ui::Buttons::YesNo, ui::Answer::Yes) == ui::Answer::Yes;
    // Answering no closes the window just as cancel does: the collected list is dropped, not kept
    // for further editing.
    finish(yes);
}

void Frm选择台号::SmartNetXpButton取消_Click() { finish(false); }

void Frm选择台号::finish(bool chosen) {
    // Both results are written before accept or reject ends the dialog, because the opener reads
    // them afterwards.
    ChosenTables = chosen ? Text2->toPlainText() : QString();
    DataChanged = chosen;
    hide();
    if (chosen)
        accept();
    else
        reject();
}
