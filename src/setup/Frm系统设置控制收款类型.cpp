/*
 * Keeps the list of payment type names in table 付款方式, shown in a grid with one text field for the
 * current row. The constructor builds the controls and hands the still empty record source to the
 * list editor base, and Form_Load then opens the file through it. The overrides supply what is
 * particular to this table: reading it, adding a row, and moving the name between record and
 * field. Closing drops the records and the connection, so every opening reads the file afresh.
 */
#include "setup/Frm系统设置控制收款类型.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
const char* kTable = "付款方式";
const char* kHelpGrid = "回车:编辑     F1:帮助     ESC:返回";
const char* kHelpText1 = "回车:确认     F1:帮助     F2:切换窗口";
constexpr int kHelpTopic = 2050;
}  // namespace

Frm系统设置控制收款类型& Frm系统设置控制收款类型::Instance() { return ui::KeptWindow([] { return new Frm系统设置控制收款类型(); }); }

void Frm系统设置控制收款类型::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置控制收款类型::Frm系统设置控制收款类型()
    : ListEditorFrame("Frm系统设置控制收款类型", QStringLiteral("收款类型定义"),
                      {.lastCol = 2, .noShowsStored = false, .deleteTitle = "请确认"}) {
    setFixedSize(ui::TwipsToPixelsX(3510), ui::TwipsToPixelsY(4995));
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(9);

    // Sets SmartNetXpButton返回, so it has to run before the button's onClick is assigned below.
    Frame2 = makeButtonBar(QRect(0, 0, 3510, 750), SmartNetXpButton返回, QRect(120, 120, 780, 550), 820);

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(307, 840, 2895, 495));
    Label1 = ui::NewLabel("Label1", "类型", Frame1, ui::TwipsRect(180, 150, 600, 255));
    Text1 = ui::NewField("Text1", 15, Frame1, ui::TwipsRect(840, 110, 1900, 300));
    Label1->setFont(song);
    Text1->setFont(song);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(307, 1440, 2895, 2895));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(MSFlexGrid1, kHelpTopic);
    setHelpTopic(Text1, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    setHelpLine(Text1, QString::fromUtf8(kHelpText1));

    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, SmartNetXpButton添加);

    selectOnFocus({Text1});
    // The base gets the address because the optional is still empty here; refresh fills it later.
    useList(&Dat收款类型, [this] { SmartNetXpButton返回_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置控制收款类型::Form_Load() {
    statusBar()->setPanels(2, {{QString(), 1}, {QString(), 5000}});

    SetColor();
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);

    // The window object is kept between openings, so the field could still show the previous
    // session's text.
    Text1->clear();
    openList(CarDbPath());
}

void Frm系统设置控制收款类型::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    colourButtonBar(Frame2, SmartNetXpButton返回);
}

void Frm系统设置控制收款类型::refresh() {
    // Load first, then bind: the grid is filled from what Dat收款类型 holds.
    LoadTable(Dat收款类型, file_, QString::fromUtf8(kTable));
    bindList();
    // Fixed widths at every reading; none are stored.
    MSFlexGrid1->setColWidthTwips(0, 0);
    // Columns 0 and 1 are hidden; column 2 takes 2500 of the grid's 2895 twips.
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 2500);
}

qint64 Frm系统设置控制收款类型::addNew() { return AddEmptyRow(file_, QString::fromUtf8(kTable), "付款方式"); }

// Needs a loaded list with a current row, since Dat收款类型 is dereferenced without a check.
void Frm系统设置控制收款类型::showRow() { Text1->setText(Dat收款类型->text("付款方式")); }

// Writes into the record set passed in and leaves edit and update to the caller. The text goes in
// untrimmed, at most 15 characters long.
void Frm系统设置控制收款类型::writeFields(db::Recordset& rs) { rs.setField("付款方式", Text1->text()); }

// No keeps what the field shows, so an unconfirmed change can still be confirmed.
QString Frm系统设置控制收款类型::deleteQuestion() {
    return QStringLiteral("是否确定删除当前") + Dat收款类型->text("付款方式") + QStringLiteral("?");
}

void Frm系统设置控制收款类型::SmartNetXpButton返回_Click() {
    // Records go before the connection they were read through.
    Dat收款类型.reset();
    file_.reset();
    reject();
}
