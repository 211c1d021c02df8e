/*
 * Shows the rows of 出品表 in a grid and lets the operator edit a row's place and printer in two
 * fields above it. ListEditorFrame is handed Dat出品, and the overrides here supply the steps:
 * refresh reads the table into the grid, showRow copies the current record into the fields,
 * writeFields copies them back, and afterSave warns about a printer this machine lacks. Form_Load
 * opens the list on the menu database; SmartNetXpButton返回_Click drops the recordset and the file,
 * so the list has to be opened again before the next use.
 */
#include "setup/Frm系统设置出品定义.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {
const char* kHelpGrid = "回车:编辑     ESC:返回     F1:帮助";
const char* kHelpName = "回车:确认     F1:帮助     F2:切换窗口";
constexpr int kHelpTopic = 2010;
}  // namespace

Frm系统设置出品定义& Frm系统设置出品定义::Instance() { return ui::KeptWindow([] { return new Frm系统设置出品定义(); }); }

void Frm系统设置出品定义::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置出品定义::Frm系统设置出品定义()
    : ListEditorFrame("Frm系统设置出品定义", QStringLiteral("系统设置出品定义"),
                      {.lastCol = 3, .rowsAboveNew = 8, .noShowsStored = false, .focusWhenShown = true,
                       .deleteTitle = "请确认"}),
      printerList(print::installedPrinters) {
    setFixedSize(ui::TwipsToPixelsX(6135), ui::TwipsToPixelsY(6900));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 6135, 500));
    // The step of 1320 leaves 120 between buttons 1200 wide, so they start at 120, 1440 and 2760.
    // 添加 and 删除 are given no handler here, while 返回 brings its own.
    NewButtons(Frame2, QRect(120, 100, 1200, 300), {1320, 0},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", {}},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(120, 600, 5895, 1215));
    Label1 = ui::NewLabel("Label1", "出品地点", Frame1, ui::TwipsRect(120, 300, 900, 270));
    Text1 = ui::NewField("Text1", 15, Frame1, ui::TwipsRect(1050, 260, 2600, 315));
    Label2 = ui::NewLabel("Label2", "打 印 机", Frame1, ui::TwipsRect(120, 740, 900, 270));
    Combo1 = new ui::DataCombo("Combo1", true, Frame1);
    Combo1->setGeometry(ui::TwipsRect(1050, 700, 2600, 315));
    Label3 = new QLabel(QStringLiteral("打印机参数空为缺省打印机"), Frame1);
    Label3->setObjectName("Label3");
    Label3->setWordWrap(true);
    Label3->setGeometry(ui::TwipsRect(3780, 660, 2000, 480));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(4200, 240, 1215, 345));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 1920, 5895, 4455));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    for (QWidget* w : {static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Combo1)})
        setHelpTopic(w, kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid), 1);

    ui::SetTabChain({MSFlexGrid1, Text1, Combo1, SmartNetXpButton确认});

    // The address is passed, not the recordset: Dat出品 is still empty at this point and is filled
    // and reset later.
    useList(&Dat出品, [this] { SmartNetXpButton返回_Click(); });
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    // Esc puts back the text from when the field was entered. The focus handler then selects it
    // and remembers the same text, so a second Esc gives the same result.
    setFieldKey(Text1, Qt::Key_Escape, [this] {
        Text1->setText(focusText_);
        Text1_GotFocus();
    });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });

    // The signal fires for focus changes in the whole application, hence the test for Text1.
    // Coming back from another application has a null old widget and counts as entering, so
    // focusText_ is then taken from the text as it stands.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == Text1 && old != Text1) Text1_GotFocus();
    });
}

void Frm系统设置出品定义::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    openList(MenuDbPath());

    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));
    statusBar()->setPanelText(2, {});

    SetColor();
    // Text remembered at an earlier showing must not come back on Esc.
    focusText_.clear();

    // Only names the print layer knows are offered; typed names are kept as typed.
    Combo1->fill(printerList ? printerList() : QStringList());
}

void Frm系统设置出品定义::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    SmartNetXpButton确认->setCaptionColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

// Without a recordset the grid still gets its three headings and no rows. Otherwise the current
// position is noted before rows() and put back after it, so filling the grid does not change the
// current record.
void Frm系统设置出品定义::refresh() {
    LoadTable(Dat出品, file_, QStringLiteral("出品表"));
    QStringList columns{"编号", "出品地点", "打印机"};
    std::vector<std::vector<QVariant>> rows;
    if (Dat出品) {
        columns = Dat出品->fields();
        const int keep = Dat出品->absolutePosition();
        rows = Dat出品->rows();
        Dat出品->move(keep);
    }
    // Stays set until the function returns, so it covers the bind, the widths and the setCol
    // below.
    const ScopedFlag following(following_);
    MSFlexGrid1->bind(columns, rows);
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 2800);
    MSFlexGrid1->setColWidthTwips(3, 2500);
    // The arrow keys move only from a visible column.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setCol(2);
}

void Frm系统设置出品定义::Text1_GotFocus() {
    Text1->selectAll();
    focusText_ = Text1->text();
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpName));
}

// Dereferences Dat出品, so it may run only while a recordset is open.
void Frm系统设置出品定义::showRow() {
    Text1->setText(Dat出品->text(QStringLiteral("出品地点")));
    Combo1->setText(Dat出品->text(QStringLiteral("打印机")));
}

// Sets the fields and nothing more; starting the edit and calling update are left to the caller.
void Frm系统设置出品定义::writeFields(db::Recordset& rs) {
    rs.setField(QStringLiteral("出品地点"), Text1->text());
    rs.setField(QStringLiteral("打印机"), Combo1->text());
}

void Frm系统设置出品定义::afterSave() {
    // Stored all the same (another workstation may have that printer); printing here would fail.
    const QString printer = Combo1->text();
    // The comparison is case-sensitive, so a name differing only in case brings the warning. An
    // empty printerList would throw if called and is read as no printers.
    if (!printer.isEmpty() && !(printerList ? printerList() : QStringList()).contains(printer))
        ui::Msg(QStringLiteral("本机没有安装打印机<") + printer + QStringLiteral(">,在本机打印出品单时将提示打印机不存在"),
                QStringLiteral("提示"), ui::Icon::Warning);
}

// Returns the new row's 编号, or 0 on failure. No field is set, so the row keeps the table's
// defaults. Opening a missing recordset happens inside the try, so that failure is reported too;
// cancelUpdate drops a record begun but not stored.
qint64 Frm系统设置出品定义::addNew() {
    try {
        if (!Dat出品) Dat出品 = db::Recordset::table(file_, QStringLiteral("出品表"));
        Dat出品->addNew();
        Dat出品->update();
        return Dat出品->lastAddedId();
    } catch (const std::exception& e) {
        // Told here: the list is read again and the grid goes to its last row all the same.
        if (Dat出品) Dat出品->cancelUpdate();
        ShowDbError(e);
        return 0;
    }
}

// Names the stored place, not what is typed in Text1, so an unconfirmed change does not alter the
// question.
QString Frm系统设置出品定义::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + Dat出品->text(QStringLiteral("出品地点")) + QStringLiteral("> ?");
}

// The recordset was opened on file_, so it is released first, and both are gone before the window
// closes.
void Frm系统设置出品定义::SmartNetXpButton返回_Click() {
    Dat出品.reset();
    file_.reset();
    reject();
}
