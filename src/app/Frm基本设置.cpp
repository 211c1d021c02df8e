/*
 * Edits six short lookup lists, one at a time, in a grid with a single name field. The title text
 * in Label1 is the state that ties it together: choose() sets it, and shownList() looks it up in
 * Lists() to find the table and column that loading, adding, writing and deleting work on. The
 * overridden hooks supply those steps to ListEditorFrame. Form_Load() has to open file_ before a
 * list is chosen, because refresh() loads through it, and SmartNetXpButton返回_Click() lets both the
 * records and the file go.
 */
#include "app/Frm基本设置.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
const char* kHelpGrid = "回车:修改    ESC:返回";
const char* kHelpText = "回车:确认    F1:帮助     ESC:切换窗口";
constexpr int kHelpTopic = 120;

}  // namespace

const std::vector<Frm基本设置::List>& Frm基本设置::Lists() {
    // The position of an entry counts: the constructor builds the list buttons with listButton(0)
    // to listButton(5), and the click handlers choose Lists()[0] to Lists()[5]. Moving an entry
    // means changing both. The titles must also stay distinct, because shownList() returns the
    // first entry whose title matches.
    static const std::vector<List> lists{
        {"SmartNetXpButton仓库分类", "仓库分类", "仓库", "仓库", "仓库表", "仓库"},
        {"SmartNetXpButton职务", "职务名称", "职务", "职务", "职务", "职务"},
        {"SmartNetXpButton计量单位", "计量单位", "计量单位", "计量单位", "计量单位", "计量单位"},
        {"SmartNetXpButton商品产地", "商品产地", "商品产地", "产地", "商品产地", "商品产地"},
        {"SmartNetXpButton部门", "部门名称", "部门", "部门", "部门", "部门"},
        {"SmartNetXpButton常用品牌", "常用品牌", "常用品牌", "品牌", "常用品牌", "品牌"},
    };
    return lists;
}

Frm基本设置& Frm基本设置::Instance() { return ui::KeptWindow([] { return new Frm基本设置(); }); }

void Frm基本设置::Run() { ui::ShowLoaded(Instance()); }

// Only widgets and handlers are set up here; colours, the file and the first list wait for
// Form_Load().
Frm基本设置::Frm基本设置()
    : ListEditorFrame("Frm基本设置", QStringLiteral("基本设置"),
                      {.lastCol = 2,
                       .markFocused = false,
                       .rowsAboveNew = 11,
                       .keepTopOnConfirm = true,
                       .keepTopOnDelete = true,
                       .noShowsStored = false,
                       .focusWhenShown = true}),
      alertSound(PlayAlertSound) {
    setFixedSize(ui::TwipsToPixelsX(7950), ui::TwipsToPixelsY(8115));

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, 7950, 550));
    // The entries with {} get no click handler in this class, which writes its own only for 修改 and
    // 返回. SmartNetXpButton确认_Click(), which Return in Text1 calls further down, is inherited from
    // ListEditorFrame.
    NewButtons(Frame3, QRect(120, 125, 1050, 300), {1150, 0},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&N)", {}},
                {&SmartNetXpButton修改, "SmartNetXpButton修改", "修改(&E)", [this] { SmartNetXpButton修改_Click(); }},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}},
                {&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", {}},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont title(QStringLiteral("宋体"));
    title.setPointSize(18);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setStyleSheet("color: #ff0000;");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(ui::TwipsRect(120, 620, 4695, 420));

    Frame1 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setGeometry(ui::TwipsRect(120, 1080, 4695, 615));
    Label2 = new QLabel(Frame1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(ui::TwipsRect(120, 250, 900, 300));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(40);
    Text1->setGeometry(ui::TwipsRect(1080, 230, 3450, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 1800, 4695, 5295));
    MSFlexGrid1->setRows(1);

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(4935, 1800, 1815, 5295));
    auto listButton = [this](int i) {
        const List& l = Lists()[std::size_t(i)];
        return new ui::XpButton(QString::fromUtf8(l.button), QString::fromUtf8(l.caption), Frame2);
    };
    SmartNetXpButton仓库分类 = listButton(0);
    SmartNetXpButton职务 = listButton(1);
    SmartNetXpButton计量单位 = listButton(2);
    SmartNetXpButton商品产地 = listButton(3);
    SmartNetXpButton部门 = listButton(4);
    SmartNetXpButton常用品牌 = listButton(5);
    int y = 240;
    // The order on screen differs from the order in Lists(), so the buttons are placed by this
    // sequence and not by index. The tops run 240, 960, 1680 and so on to 3840, and the last
    // button ends at 4260, inside the frame's height of 5295.
    for (ui::XpButton* b : {SmartNetXpButton常用品牌, SmartNetXpButton计量单位, SmartNetXpButton商品产地,
                            SmartNetXpButton职务, SmartNetXpButton仓库分类, SmartNetXpButton部门}) {
        b->setGeometry(ui::TwipsRect(262, y, 1290, 420));
        y += 720;
    }

    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(MSFlexGrid1, kHelpTopic);
    setHelpTopic(Text1, kHelpTopic);
    setHelpLine(Text1, QString::fromUtf8(kHelpText));

    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, SmartNetXpButton添加);

    // The base gets the address of the optional itself, so it keeps pointing at the right place
    // while Data1 is reset and filled again.
    useList(&Data1, [this] { SmartNetXpButton返回_Click(); });
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    // Escape in the field goes back to the grid, whereas the window's own onEscape() closes the
    // editor.
    setFieldKey(Text1, Qt::Key_Escape, [this] { focusGrid(); });

    SmartNetXpButton仓库分类->onClick = [this] { SmartNetXpButton仓库分类_Click(); };
    SmartNetXpButton职务->onClick = [this] { SmartNetXpButton职务_Click(); };
    SmartNetXpButton计量单位->onClick = [this] { SmartNetXpButton计量单位_Click(); };
    SmartNetXpButton商品产地->onClick = [this] { SmartNetXpButton商品产地_Click(); };
    SmartNetXpButton部门->onClick = [this] { SmartNetXpButton部门_Click(); };
    SmartNetXpButton常用品牌->onClick = [this] { SmartNetXpButton常用品牌_Click(); };
}

void Frm基本设置::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);

    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("翎岫软件"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(900));
    statusBar()->setPanelText(2, {});
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(5000));

    SetColor();
    MSFlexGrid1->setColWidthTwips(0, 0);
    SetMSFlexgrid();

    // Records left from an earlier showing go first, and then the file they were read from.
    Data1.reset();
    file_.reset();
    // Without the file every action does nothing.
    file_ = OpenOrTell(CarDbPath());

    // With the title empty, shownList() returns null, so no list counts as shown until the click
    // below chooses one.
    Label1->clear();
    Text1->clear();
    Text1->setEnabled(false);
    MSFlexGrid1->setFocus();
    SmartNetXpButton常用品牌_Click();
    MSFlexGrid1_RowColChange();
}

void Frm基本设置::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton常用品牌, SmartNetXpButton计量单位, SmartNetXpButton商品产地,
                            SmartNetXpButton职务, SmartNetXpButton仓库分类, SmartNetXpButton部门})
        b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton修改, SmartNetXpButton删除, SmartNetXpButton确认,
                            SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

// Of the four columns only column 2 has a width here; column 0 is hidden once in Form_Load().
void Frm基本设置::SetMSFlexgrid() {
    MSFlexGrid1->setCols(4);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 4000);
    MSFlexGrid1->setColWidthTwips(3, 0);
}

// Finds the list by comparing the title on screen, so there is no separate index to keep in step.
// The result is null while Label1 is empty; showRow(), addNew(), writeFields() and
// deleteQuestion() use it directly and therefore need a list to have been chosen.
const Frm基本设置::List* Frm基本设置::shownList() const {
    const QString title = Label1->text();
    for (const List& l : Lists())
        if (title == QString::fromUtf8(l.title)) return &l;
    return nullptr;
}

void Frm基本设置::bindGrid() {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    if (Data1) {
        columns = Data1->fields();
        // Data1 also marks the record being worked on, so its position is saved before the rows
        // are read out and put back afterwards.
        const int keep = Data1->absolutePosition();
        rows = Data1->rows();
        Data1->move(keep);
    }
    {
        // The inner block limits the flag to the bind, so it is down again before the widths are
        // set.
        const ScopedFlag following(following_);
        MSFlexGrid1->bind(columns, rows);
    }
    // Each list brings its own table's columns, so the widths are applied again after every bind.
    SetMSFlexgrid();
}

void Frm基本设置::refresh() {
    // Without a chosen list Data1 stays as it is, and the grid is simply bound again.
    if (const List* list = shownList()) LoadTable(Data1, file_, QString::fromUtf8(list->table));
    bindGrid();
}

void Frm基本设置::choose(const List& list) {
    // The title has to be set before refresh(), which finds the table through it. For Lists()[3]
    // the title becomes 商品产地, the field label 产地, and refresh() then loads the table 商品产地.
    Label1->setText(QString::fromUtf8(list.title));
    Label2->setText(QString::fromUtf8(list.label));
    refresh();
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm基本设置::SmartNetXpButton仓库分类_Click() { choose(Lists()[0]); }
void Frm基本设置::SmartNetXpButton职务_Click() { choose(Lists()[1]); }
void Frm基本设置::SmartNetXpButton计量单位_Click() { choose(Lists()[2]); }
void Frm基本设置::SmartNetXpButton商品产地_Click() { choose(Lists()[3]); }
void Frm基本设置::SmartNetXpButton部门_Click() { choose(Lists()[4]); }
void Frm基本设置::SmartNetXpButton常用品牌_Click() { choose(Lists()[5]); }

void Frm基本设置::showRow() {
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpGrid));
    Text1->setText(Data1->text(QString::fromUtf8(shownList()->column)));
    // Moving to a row ends any editing: the field shows the stored name and stays disabled until
    // startEditing().
    Text1->setEnabled(false);
}

void Frm基本设置::MSFlexGrid1_GotFocus() { MSFlexGrid1->setSelectionColours(ListSelFocused); }
void Frm基本设置::MSFlexGrid1_LostFocus() { MSFlexGrid1->setSelectionColours(ListSelIdle); }

void Frm基本设置::startEditing() {
    // Enabling comes first because Qt gives no focus to a disabled widget. Selecting the whole
    // text lets typing replace the old name.
    Text1->setEnabled(true);
    ui::Window::focusField(Text1);
    Text1->selectAll();
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpText));
}

void Frm基本设置::SmartNetXpButton修改_Click() { startEditing(); }

qint64 Frm基本设置::addNew() {
    // A fresh record set on the shown table replaces Data1, and the new row's id is read from the
    // same set that added it.
    Data1 = db::Recordset::table(file_, QString::fromUtf8(shownList()->table));
    // Stored blank at once, so the name is typed into a row that exists.
    Data1->addNew();
    Data1->update();
    return Data1->lastAddedId();
}

// Only puts the typed name into its column; storing the record with update() is left to the
// caller.
void Frm基本设置::writeFields(db::Recordset& rs) { rs.setField(QString::fromUtf8(shownList()->column), Text1->text()); }

// Named by the stored value: that is the row deleted, whatever the field holds now.
QString Frm基本设置::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + Data1->text(QString::fromUtf8(shownList()->column)) +
           QStringLiteral("> ?");
}

void Frm基本设置::SmartNetXpButton返回_Click() {
    Data1.reset();
    file_.reset();
    reject();
}
