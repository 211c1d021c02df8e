/*
 * Edits the branches of 分店表: the grid chooses a row, showRow copies it into three boxes, and a
 * confirm passes through checkFields, writeFields and afterConfirm, steps that ListEditorFrame
 * drives. typed_ carries the typed text from writeFields to afterConfirm, so that it survives a
 * save that failed. The head office is known only by its place, row 1, which is why stored order
 * matters: that row cannot be deleted, and storing it reloads settings.
 */
#include "branches/Frm分店编辑.h"

#include "branches/HeadOffice.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char* kTable = "分店表";
constexpr int kLastCol = 5;
// Seven entries for the grid's kLastCol + 2 columns; columns 0, 1, 5 and 6 get 0 and take no room.
constexpr int kWidths[] = {0, 0, 2500, 5500, 1500, 0, 0};
constexpr int kRowsAboveNew = 10;
constexpr Colour kGrey = 0xE0E0E0;
const char* kHelpGrid = "回车:查询   ESC:返回 ";
const char* kHelpBox = "回车:下一项     F2:切换窗口";
// Joined to the folder exactly as typed, hence the leading slash: /data/b1 gives
// /data/b1/mdb/收银表.mdb.
const char* kTestFile = "/mdb/收银表.mdb";
}  // namespace

void Frm分店编辑::Run() { ui::RunLoaded<Frm分店编辑>(); }

Frm分店编辑::Frm分店编辑()
    : ListEditorFrame("Frm分店编辑", QStringLiteral("分店编辑"),
                      {.lastCol = kLastCol,
                       .rowsAboveNew = kRowsAboveNew,
                       .keepTopOnConfirm = true,
                       .keepTopOnDelete = true,
                       .clampTop = true}) {
    setFixedSize(ui::TwipsToPixelsX(10200), ui::TwipsToPixelsY(5900));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(120, 60, 9960, 720));
    // 添加, 删除, 确认 and the grid are pointers inherited from ListEditorFrame; they are created here,
    // before useList is called.
    NewButtons(Frame2, QRect(150, 180, 1420, 420), {1560, 0},
               {{&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }},
                {&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", {}},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}}});

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(120, 840, 9960, 1380));
    Label1 = ui::NewLabel("Label1", "分店名称", Frame1, ui::TwipsRect(150, 370, 1000, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(1200, 330, 3200, 330));
    Label3 = ui::NewLabel("Label3", "上传远程文件名", Frame1, ui::TwipsRect(4650, 370, 1500, 300));
    Text3 = ui::NewField("Text3", 0, Frame1, ui::TwipsRect(6200, 330, 1400, 330));
    Label2 = ui::NewLabel("Label2", "数据路径", Frame1, ui::TwipsRect(150, 850, 1000, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(1200, 810, 6040, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(7260, 810, 340, 330));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(8100, 560, 1500, 420));

    // About ten rows of the usual height: a new row shows with ten rows above it.
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 2340, 9960, 3000));
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(kLastCol + 2);

    statusBar()->setObjectName("StatusBar1");
    // Name, path, remote name: Text3 comes after Text2 although it stands above it, beside the
    // name. The Return key follows the same order but skips the folder button.
    ui::SetTabChain({MSFlexGrid1, Text1, Text2, Command1, Text3, SmartNetXpButton确认, SmartNetXpButton返回,
                     SmartNetXpButton添加, SmartNetXpButton删除});

    useList(&Dat分店, [this] { SmartNetXpButton返回_Click(); });
    // Assigned after useList, so this handler with its head-office check is the one that stands,
    // whatever the base class has set.
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };

    selectOnFocus({Text1, Text2, Text3});
    for (QLineEdit* t : {Text1, Text2, Text3}) {
        setHelpLine(t, QString::fromUtf8(kHelpBox), 1);
        setFieldKey(t, Qt::Key_F2, [this] { MSFlexGrid1->setFocus(); });
    }
    setFieldKey(Text1, Qt::Key_Return, [this] { ui::Window::focusField(Text2); });
    setFieldKey(Text2, Qt::Key_Return, [this] { ui::Window::focusField(Text3); });
    // Return in the last box saves, so a branch can be entered without the mouse.
    setFieldKey(Text3, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
}

void Frm分店编辑::Form_Load() {
    // Cleared at each load; afterConfirm raises it once a row has been stored.
    DataChanged = false;
    statusBar()->setPanels(2, {{QString(), 5000}});
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame2, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton返回, SmartNetXpButton添加, SmartNetXpButton删除}) b->setFaceColor(MenuColor);
    Command1->setFaceColor(kGrey);
    // The window starts in the colours of the grid having the focus, the first stop of the tab
    // chain.
    editColours(kGrey);
    MSFlexGrid1->setGridFontSize(GridFontSize);
    UseListColours(MSFlexGrid1);
    openList(LocalDbPath());
}

void Frm分店编辑::refresh() {
    LoadTable(Dat分店, file_, QString::fromUtf8(kTable));
    bindList();
    for (int c = 0; c < MSFlexGrid1->cols() && c < int(std::size(kWidths)); ++c)
        MSFlexGrid1->setColWidthTwips(c, kWidths[c]);
}

// Shows where the keys go: kGrey while the grid has the focus, GridColor once it has left the
// grid.
void Frm分店编辑::editColours(Colour c) {
    ui::SetBackColor(Frame1, c);
    SmartNetXpButton确认->setFaceColor(c);
    SmartNetXpButton确认->setCaptionColor(c);
}

void Frm分店编辑::MSFlexGrid1_GotFocus() {
    ListEditorFrame::MSFlexGrid1_GotFocus();
    editColours(kGrey);
    statusBar()->setPanelText(1, QString::fromUtf8(kHelpGrid));
}

void Frm分店编辑::MSFlexGrid1_LostFocus() {
    ListEditorFrame::MSFlexGrid1_LostFocus();
    editColours(GridColor);
}

void Frm分店编辑::showRow() {
    // Undoes showNoRow: without this the boxes would stay disabled after the first row is added to
    // an empty table.
    Frame1->setEnabled(true);
    Text1->setText(Dat分店->text(QStringLiteral("分店名称")));
    Text2->setText(Dat分店->text(QStringLiteral("数据库路径")));
    Text3->setText(Dat分店->text(QStringLiteral("远程文件名称")));
}

void Frm分店编辑::showNoRow() {
    // Only an empty table locks the boxes; rows without a current one leave them as they are.
    if (!Dat分店 || Dat分店->recordCount() == 0) Frame1->setEnabled(false);
}

qint64 Frm分店编辑::addNew() {
    // Every column empty; the new row comes last in stored order.
    file_->exec(QStringLiteral("INSERT INTO 分店表 DEFAULT VALUES"));
    // Read straight after the insert on the same connection, as a later insert would replace it.
    // The row exists before anything is typed; writeFields fills it on confirm.
    return file_->lastInsertId();
}

// An empty path is accepted, so a branch can be stored before its folder is known. Otherwise the
// cashier database must exist under it: if /data/b1 is a folder without that file, the message
// names the full file path; if /data/b1 is no folder, it names the folder. The path box then gets
// the focus.
bool Frm分店编辑::checkFields() {
    const QString file = Text2->text() + QString::fromUtf8(kTestFile);
    if (Text2->text().isEmpty() || FileExists(file)) return true;
    // The running program keeps its data root, and the box what was typed: only this row's
    // folder is refused, naming what is missing so that it can be mended.
    const QString missing = QFileInfo(Text2->text()).isDir()
                                ? QStringLiteral("找不到收银数据库<%1>,请检查数据路径!").arg(file)
                                : QStringLiteral("找不到数据路径<%1>!").arg(Text2->text());
    ui::Msg(missing, QStringLiteral("提示"), ui::Icon::Information);
    ui::Window::focusField(Text2);
    return false;
}

void Frm分店编辑::writeFields(db::Recordset& rs) {
    // Taken before any field is set, so the text is kept even when setting or storing fails. The
    // row id tells afterConfirm which row it belongs to.
    typed_ = {rs.rowId(), Text1->text(), Text2->text(), Text3->text()};
    // As typed, blanks included.
    rs.setField(QStringLiteral("分店名称"), Text1->text());
    rs.setField(QStringLiteral("数据库路径"), Text2->text());
    rs.setField(QStringLiteral("远程文件名称"), Text3->text());
}

// After a failed save the boxes are filled only if the current row is still the one typed into;
// otherwise another branch would be shown with this one's text. Focus and DataChanged are then
// left alone.
void Frm分店编辑::afterConfirm(int row, bool stored) {
    if (!stored) {
        // The row read again shows what is stored: the typing that was refused comes back to be saved again.
        if (Dat分店 && Dat分店->hasCurrent() && Dat分店->rowId() == typed_.id) {
            Text1->setText(typed_.name);
            Text2->setText(typed_.path);
            Text3->setText(typed_.remote);
        }
        return;
    }
    // Row 1 is the head office, below the heading in row 0. A problem with the reload is only
    // reported: the row is already stored, so DataChanged is still raised.
    if (row == 1) {
        const QString problem = branches::ReloadHeadOfficeSettings();
        if (!problem.isEmpty()) ui::Msg(problem, QStringLiteral("提示"), ui::Icon::Information);
    }
    MSFlexGrid1->setFocus();
    DataChanged = true;
}

QString Frm分店编辑::deleteQuestion() {
    // Names the recordset's current row, so that row must match the grid's before the question is
    // asked.
    return QStringLiteral("是否确定删除<") + Dat分店->text(QStringLiteral("分店名称")) + QStringLiteral(">记录");
}

void Frm分店编辑::SmartNetXpButton删除_Click() {
    // Brings the recordset to the grid's row first, and ends here when there is none to follow.
    if (!FollowGridRow(MSFlexGrid1, Dat分店)) return;
    // The test goes by position. It holds because new rows come last and this row is never deleted
    // here, so no other branch moves up into its place.
    if (MSFlexGrid1->row() == 1) {
        ui::Msg(QStringLiteral("总店记录不能删除!"), QStringLiteral("提示"), ui::Icon::Information);
        MSFlexGrid1->setFocus();
        return;
    }
    ListEditorFrame::SmartNetXpButton删除_Click();
}

void Frm分店编辑::Command1_Click() {
    QFileDialog dlg(this);
    dlg.setObjectName("FolderChooser");
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dlg.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    if (ui::ShowModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // Only fills the box: the folder is checked on confirm, like a typed one, and a cancelled
    // dialog leaves the old text.
    Text2->setText(dlg.selectedFiles().constFirst());
}

void Frm分店编辑::SmartNetXpButton返回_Click() {
    hide();
    reject();
}
