/*
 * Edits the program's one-column lookup tables, one table at a time. A list button calls choose,
 * which writes the table's name into Label1; table() reads it back, so the title text is the state
 * that loading, showing, adding and writing all go by. ListEditorFrame is the base: this class
 * fills in its hooks (refresh, showRow, writeFields, deleteQuestion) and leaves the row handling
 * to it. The constructor builds all widgets, and Form_Load then opens the file before the first
 * list is chosen.
 */
#include "customers/Frm客户基本设置.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {
constexpr int kHelpTopic = 120;
constexpr int kColEntry = 2;  // after the row header and the hidden first column
const char* kHelpGrid = "回车:修改    ESC:返回";
const char* kHelpEntry = "回车:确认    ESC:切换窗口";
// The constructor compares these texts with List::frame to place each button, so the two must
// match exactly. A list whose frame is not named here would get no button and upset the pairing by
// index in ListButtons.
const char* kFrames[] = {"客户参数", "客户联系", "客户服务", "其它"};
}  // namespace

// Entries must stay grouped by frame, in the order of kFrames, because buttons are created frame
// by frame and later matched to entries by index. The vector is static, so references to its
// entries stay valid for the button handlers. The table text serves as table name, column name and
// title at once.
const std::vector<Frm客户基本设置::List>& Frm客户基本设置::Lists() {
    // The service buttons keep the old table names behind their captions.
    static const std::vector<List> lists = {
        {"SmartNetXpButton客户级别", "客户级别", "客户参数", "客户级别"},
        {"SmartNetXpButton客户阶段", "客户阶段", "客户参数", "客户阶段"},
        {"SmartNetXpButton客户来源", "客户来源", "客户参数", "客户来源"},
        {"SmartNetXpButton客户状态", "客户状态", "客户参数", "客户状态"},
        {"SmartNetXpButton行业类别", "行业类别", "客户参数", "行业类别"},
        {"SmartNetXpButton联系类型", "联系类型", "客户联系", "联系类型"},
        {"SmartNetXpButton联系主题", "联系主题", "客户联系", "联系主题"},
        {"SmartNetXpButton维修方式", "服务方式", "客户服务", "维修方式"},
        {"SmartNetXpButton维修主题", "服务主题", "客户服务", "维修主题"},
        {"SmartNetXpButton费用内容", "费用内容", "其它", "费用内容"},
    };
    return lists;
}

void Frm客户基本设置::Run() { ui::RunLoaded<Frm客户基本设置>(); }

Frm客户基本设置::Frm客户基本设置()
    : ListEditorFrame("Frm客户基本设置", QStringLiteral("基本设置"),
                      {.lastCol = kColEntry,
                       .markFocused = false,
                       .rowsAboveNew = 11,
                       .keepTopOnConfirm = true,
                       .keepTopOnDelete = true,
                       .clampTop = true,
                       .noShowsStored = false,
                       .addErrorRereads = false}) {
    setFixedSize(ui::TwipsToPixelsX(7400), ui::TwipsToPixelsY(7000));
    setHelpTopic(kHelpTopic);

    // The list buttons, grouped in their frames on the left.
    int fy = 60;
    for (const char* caption : kFrames) {
        auto* f = new QGroupBox(QString::fromUtf8(caption), this);
        f->setObjectName(QStringLiteral("Frame%1").arg(Frames.size() + 1));
        f->setAutoFillBackground(true);
        // Top of the next button inside the frame, in twips; it also yields the frame's height.
        // With five buttons it ends at 260 + 5 * 420 = 2360, so the frame is 2420 high and the
        // next one starts at 60 + 2360 + 120 = 2540, leaving a gap of 60.
        int by = 260;
        for (const List& l : Lists()) {
            if (QString::fromUtf8(l.frame) != f->title()) continue;
            auto* b = new ui::XpButton(l.button, QString::fromUtf8(l.caption), f);
            b->setGeometry(ui::TwipsRect(120, by, 1500, 380));
            by += 420;
            ListButtons.push_back(b);
        }
        f->setGeometry(ui::TwipsRect(60, fy, 1740, by + 60));
        fy += by + 120;
        Frames.push_back(f);
    }
    // ListButtons were made frame by frame, which is Lists() order as well.

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(ui::TwipsRect(1950, 60, 3200, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(1950, 400, 3500, 5000));
    MSFlexGrid1->setRows(1);

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(ui::TwipsRect(1950, 5560, 1000, 300));
    Text1 = ui::NewField("Text1", 0, this, ui::TwipsRect(2950, 5520, 2500, 340));
    // Locked until SmartNetXpButton修改_Click enables it; showRow locks it again.
    Text1->setEnabled(false);

    auto* actions = new QGroupBox(this);
    actions->setObjectName("Frame5");
    actions->setAutoFillBackground(true);
    actions->setGeometry(ui::TwipsRect(5600, 400, 1700, 3000));
    Frames.push_back(actions);
    // The entries with an empty handler fill inherited button members; only this class's own three
    // buttons get their action here.
    NewButtons(actions, QRect(150, 150, 1400, 400), {0, 460},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&N)", {}},
                {&SmartNetXpButton修改, "SmartNetXpButton修改", "修改(&E)", [this] { SmartNetXpButton修改_Click(); }},
                {&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", {}},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }},
                {&SmartNetXpButton帮助, "SmartNetXpButton帮助", "帮助(&H)", [this] { SmartNetXpButton帮助_Click(); }}});
    statusBar()->setObjectName("StatusBar1");

    setTabOrder(MSFlexGrid1, Text1);

    // The signal reports focus changes of the whole application, hence the test for Text1. Passing
    // this as context ends the connection together with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != Text1) return;
        Text1->selectAll();
        statusBar()->setPanelText(2, QString::fromUtf8(kHelpEntry));
    });

    // Button i belongs to entry i. The handler keeps a reference into the static vector, not to a
    // loop copy.
    for (size_t i = 0; i < Lists().size(); ++i) {
        const List& l = Lists()[i];
        ListButtons[i]->onClick = [this, &l] { choose(l); };
    }
    useList(&Data1, [this] { SmartNetXpButton返回_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    // Nothing stored; the typed text stays until the next row change.
    setFieldKey(Text1, Qt::Key_Escape, [this] { focusGrid(); });

}

void Frm客户基本设置::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    SetColor();
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 900}, {QString(), 5000}});
    // Without the file every action does nothing.
    file_ = OpenOrTell(CustomerDbPath());
    // Comes after the file is opened, since choose loads the rows through file_.
    choose(Lists().front());
}

// The result is used as a table name and as a column name, so Label1 may hold nothing but a table
// from Lists().
QString Frm客户基本设置::table() const { return Label1->text(); }

// The title has to change first: refresh asks table() what to load. The row handler is then called
// by hand, so that the entry field follows the new list.
void Frm客户基本设置::choose(const List& list) {
    Label1->setText(QString::fromUtf8(list.table));
    Label2->setText(QString::fromUtf8(list.table));
    refresh();
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm客户基本设置::refresh() {
    Data1.reset();  // never the rows of the list shown before
    LoadTable(Data1, file_, table());
    // The entry column lands in grid column 2 (kColEntry), behind the fixed column and 编号.
    bindList({QStringLiteral("编号"), table()});
    SetMSFlexgrid();
}

// Runs after every bind. 编号 stays in the grid at width 0, so only the entry is visible.
void Frm客户基本设置::SetMSFlexgrid() {
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(kColEntry, 3000);
}

void Frm客户基本设置::SetColor() {
    for (QGroupBox* f : Frames) ui::SetBackColor(f, AreaColor);
    for (ui::XpButton* b : ListButtons) b->setFaceColor(AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton修改, SmartNetXpButton确认, SmartNetXpButton删除,
                            SmartNetXpButton返回, SmartNetXpButton帮助})
        b->setFaceColor(AreaColor);
}

// Needs Data1 to stand on a row; showNoRow covers the other case. Text typed but not confirmed is
// replaced here.
void Frm客户基本设置::showRow() {
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpGrid));
    Text1->setText(Data1->text(table()));
    Text1->setEnabled(false);
}

// Enabling comes first because a disabled field cannot take the focus.
void Frm客户基本设置::SmartNetXpButton修改_Click() {
    Text1->setEnabled(true);
    ui::Window::focusField(Text1);
    // Also here: a window not yet active reports no focus change.
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpEntry));
}

// Only the entry column is set, so the row keeps its 编号.
void Frm客户基本设置::writeFields(db::Recordset& rs) {
    rs.setField(table(), Text1->text());  // as typed: blanks, empties and repeats included
}

// Customers carrying the word keep it.
QString Frm客户基本设置::deleteQuestion() { return QStringLiteral("是否确定删除<") + Text1->text() + QStringLiteral("> ?"); }

void Frm客户基本设置::SmartNetXpButton返回_Click() {
    hide();
    reject();
}

void Frm客户基本设置::SmartNetXpButton帮助_Click() { ui::ShowWindowHelp(this, kHelpTopic); }
