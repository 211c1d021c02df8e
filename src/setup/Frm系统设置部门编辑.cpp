/*
 * Edits the rows of one table through a grid and two text fields, on top of ListEditorFrame. The
 * constructor builds the controls and wires the keys; Form_Load colours them, clears the fields
 * and opens the list; refresh loads the table into Dat部门 and the grid. The other overrides carry
 * one row between the data and the fields. Closing empties both Dat部门 and file_, so they must be
 * filled again before a row is shown or written.
 */
#include "setup/Frm系统设置部门编辑.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
const char* kTable = "部门表";
const char* kHelpGrid = "回车:编辑     ESC:返回";
const char* kHelpText1 = "回车:下一项     F2:切换窗口";
const char* kHelpText2 = "回车:确认     F1:帮助     F2:切换窗口";
constexpr int kHelpTopic = 2000;
}  // namespace

Frm系统设置部门编辑& Frm系统设置部门编辑::Instance() { return ui::KeptWindow([] { return new Frm系统设置部门编辑(); }); }

void Frm系统设置部门编辑::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置部门编辑::Frm系统设置部门编辑()
    : ListEditorFrame("Frm系统设置部门编辑", QStringLiteral("部门编辑"), {.lastCol = 3}) {
    setFixedSize(ui::TwipsToPixelsX(4110), ui::TwipsToPixelsY(5580));
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(9);

    Frame2 = makeButtonBar(QRect(0, 0, 4110, 750), SmartNetXpButton返回, QRect(240, 120, 700, 550), 920);

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(547, 840, 3015, 855));
    Label1 = ui::NewLabel("Label1", "部门", Frame1, ui::TwipsRect(240, 150, 600, 255));
    Text1 = ui::NewField("Text1", 15, Frame1, ui::TwipsRect(900, 120, 1900, 300));
    Label2 = ui::NewLabel("Label2", "后缀", Frame1, ui::TwipsRect(240, 500, 600, 255));
    Text2 = ui::NewField("Text2", 15, Frame1, ui::TwipsRect(900, 470, 1900, 300));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Text1, Text2}) w->setFont(song);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(547, 1800, 3015, 3135));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    for (QWidget* w : std::initializer_list<QWidget*>{MSFlexGrid1, Text1, Text2}) setHelpTopic(w, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    setHelpLine(Text1, QString::fromUtf8(kHelpText1));
    setHelpLine(Text2, QString::fromUtf8(kHelpText2));

    ui::SetTabChain({MSFlexGrid1, Text1, Text2, SmartNetXpButton添加});

    selectOnFocus({Text1, Text2});
    useList(&Dat部门, [this] { SmartNetXpButton返回_Click(); });
    // Enter walks from 部门 to 后缀 and then confirms; F2 in either field goes back to the grid, the
    // one place where Esc closes.
    setFieldKey(Text1, Qt::Key_Return, [this] { ui::Window::focusField(Text2); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });
    setFieldKey(Text2, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text2, Qt::Key_F2, [this] { focusGrid(); });
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置部门编辑::Form_Load() {
    statusBar()->setPanels(2, {{QString(), 1}, {QString(), 5000}});

    SetColor();
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);

    Text1->clear();
    Text2->clear();
    // Comes last, so that clearing the fields above cannot wipe anything the opening puts into
    // them.
    openList(CashDbPath());
}

void Frm系统设置部门编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    colourButtonBar(Frame2, SmartNetXpButton返回);
}

void Frm系统设置部门编辑::refresh() {
    LoadTable(Dat部门, file_, QString::fromUtf8(kTable));
    // Binds what was just loaded, so it cannot go before LoadTable.
    bindList();
    // Fixed widths at every reading; none are stored.
    MSFlexGrid1->setColWidthTwips(0, 0);
    // Width 0 hides columns 0 and 1; the two shown take 2000 + 800 = 2800 of the grid's 3015
    // twips.
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 2000);
    MSFlexGrid1->setColWidthTwips(3, 800);
}

qint64 Frm系统设置部门编辑::addNew() { return AddEmptyRow(file_, QString::fromUtf8(kTable), "部门"); }

// Dat部门 must hold a value here: it is an optional, empty until a load and again after closing.
void Frm系统设置部门编辑::showRow() {
    Text1->setText(Dat部门->text("部门"));
    Text2->setText(Dat部门->text("后缀"));
}

void Frm系统设置部门编辑::writeFields(db::Recordset& rs) {
    rs.setField("部门", Text1->text());
    rs.setField("后缀", Text2->text());
}

// Names the department from the loaded row, not from Text1, so unsaved typing does not change the
// question.
QString Frm系统设置部门编辑::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + Dat部门->text("部门") + QStringLiteral(">?");
}

void Frm系统设置部门编辑::SmartNetXpButton返回_Click() {
    // The rows go before the file they were read from.
    Dat部门.reset();
    file_.reset();
    reject();
}
