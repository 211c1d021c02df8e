/*
 * Edits the floor names of one department at a time. Form_Load fills the department box and lists
 * the first department's floors; after that a choice in the box takes effect when 切换 is clicked or
 * a floor is added. shownDept_ records which department the list stands for, and it can differ
 * from the box in between. The list editor base runs the editing and calls the overrides here for
 * showing, adding, writing and the delete question. The grid is bound from Dat楼面 in record order,
 * without the row handler following along.
 */
#include "setup/Frm系统设置楼面名称.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

namespace {
const char* kHelpGrid = "回车:编辑     ESC:返回";
const char* kHelpName = "回车:确认 ";
constexpr int kHelpTopicName = 2020;
constexpr int kNameLength = 20;
constexpr int kRowsAboveNew = 8;

// Only the two columns the editor knows; an empty department also finds the
// floors whose department was never filled in.
const QString& floorsQuery() {
    // The department is bound twice, once for each question mark. In SQL a NULL never equals
    // anything, so the second condition is needed to find unfilled departments; for a department
    // with a name it is false and the first one decides alone.
    static const QString q = QStringLiteral(
        "SELECT rowid AS rowid, 部门, 楼面名称 FROM 楼面名称 "
        "WHERE 部门 = ? OR (? = '' AND 部门 IS NULL) ORDER BY rowid");
    return q;
}

}  // namespace

Frm系统设置楼面名称& Frm系统设置楼面名称::Instance() { return ui::KeptWindow([] { return new Frm系统设置楼面名称(); }); }

void Frm系统设置楼面名称::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置楼面名称::Frm系统设置楼面名称()
    : ListEditorFrame("Frm系统设置楼面名称", QStringLiteral("楼面名称编辑"),
                      {.lastCol = 2, .rowsAboveNew = kRowsAboveNew, .keepTopOnConfirm = true, .focusWhenShown = true},
                      true) {
    setFixedSize(ui::TwipsToPixelsX(6360), ui::TwipsToPixelsY(4960));

    Frame2 = ui::NewGroup(this, "Frame2", "部门选择", ui::TwipsRect(120, 60, 6120, 780));
    Label2 = ui::NewLabel("Label2", "部门", Frame2, ui::TwipsRect(180, 330, 600, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", false, Frame2);
    DBCombo1->setGeometry(ui::TwipsRect(780, 300, 2700, 330));
    SmartNetXpButton切换 = ui::NewButton("SmartNetXpButton切换", "切换(&H)", Frame2, ui::TwipsRect(3720, 270, 1200, 390));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    // About ten rows of the usual height: a new floor shows with eight floors above it.
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 960, 3200, 2700));
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(3);

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(3440, 960, 2800, 2700));
    Label1 = ui::NewLabel("Label1", "楼面名称", Frame1, ui::TwipsRect(120, 300, 1200, 300));
    Text1 = ui::NewField("Text1", kNameLength, Frame1, ui::TwipsRect(120, 630, 2560, 330));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(1480, 1140, 1200, 390));

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(120, 3780, 6120, 620));
    // Sets the three button pointers, so it must come before the tab chain and the colouring that
    // use them.
    NewButtons(Frame3, QRect(1560, 100, 1200, 420), {1440, 0},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", {}},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}},
                {&SmartNetXpButton取消, "SmartNetXpButton取消", "返回(&Q)", [this] { SmartNetXpButton取消_Click(); }}});

    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(Text1, kHelpTopicName);
    setHelpLine(Text1, QString::fromUtf8(kHelpName));

    ui::SetTabChain({MSFlexGrid1, Text1, SmartNetXpButton确认, SmartNetXpButton添加, SmartNetXpButton删除,
                     SmartNetXpButton取消, DBCombo1, SmartNetXpButton切换});

    // Must come before the key handler below, which wraps whatever handler the grid has by then;
    // installed later, it could replace the wrapper and the help line would no longer return.
    useList(&Dat楼面, [this] { SmartNetXpButton取消_Click(); });
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    // Every key in the grid shows its help line again.
    MSFlexGrid1->onKeyDown = [this, keys = MSFlexGrid1->onKeyDown](int key, Qt::KeyboardModifiers mods) {
        statusBar()->setPanelText(2, QString::fromUtf8(kHelpGrid));
        // The earlier handler still decides what the key does, and its answer is passed on
        // unchanged.
        return keys(key, mods);
    };
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });

    SmartNetXpButton切换->onClick = [this] { SmartNetXpButton切换_Click(); };
}

bool Frm系统设置楼面名称::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::FocusIn) {
        // After the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, Text1, [t = Text1] { t->selectAll(); });
        // Keyboard focus gets its selection immediately; for a mouse click the queued call does it
        // again, once the click has been handled.
        Text1->selectAll();
    }
    return ui::Window::eventFilter(o, e);
}

void Frm系统设置楼面名称::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();

    MSFlexGrid1->setGridFontSize(GridFontSize);
    UseListColours(MSFlexGrid1);

    statusBar()->setPanels(2, {{QString(), 1}, {QString(), 5000}});

    // Clears what an earlier opening left, records before the connection, so a failed opening
    // cannot show old floors.
    Dat部门.reset();
    Dat楼面.reset();
    file_.reset();
    shownDept_.clear();
    Text1->clear();
    QStringList depts;
    try {
        file_ = db::Connection::open(CashDbPath());
        Dat部门 = db::Recordset::table(file_, QStringLiteral("部门表"));
        for (int i = 0; i < Dat部门->recordCount(); ++i) {
            Dat部门->move(i);
            depts << Dat部门->text(QStringLiteral("部门"));
        }
        Dat部门->moveFirst();
    } catch (const std::exception& e) {
        // The window still opens, on an empty list; nothing can be stored then.
        ShowDbError(e);
    }
    DBCombo1->fill(depts);
    // Index -1 leaves nothing chosen when there are no departments.
    DBCombo1->setCurrentIndex(depts.isEmpty() ? -1 : 0);

    // Runs even when the file did not open: the query is then skipped and the grid is bound empty,
    // with its headings and widths.
    openFloors(DBCombo1->text());
    MSFlexGrid1->setFocus();
    // Binding ran with following_ set, so the name field is brought to the current row by this
    // call.
    MSFlexGrid1_RowColChange();
}

void Frm系统设置楼面名称::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, AreaColor);
    SmartNetXpButton切换->setFaceColor(AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton取消})
        b->setFaceColor(MenuColor);
}

void Frm系统设置楼面名称::bindGrid() {
    // These headings serve when there is no record set to take them from.
    QStringList columns{QStringLiteral("部门"), QStringLiteral("楼面名称")};
    std::vector<std::vector<QVariant>> rows;
    if (Dat楼面) {
        columns = Dat楼面->fields();
        for (int i = 0; i < Dat楼面->recordCount(); ++i) {
            Dat楼面->move(i);
            // Values are taken by position, so the column order in floorsQuery matters: 部门 lands
            // in grid column 1 and 楼面名称 in column 2.
            rows.push_back({Dat楼面->field(0), Dat楼面->field(1)});
        }
        // Undoes the loop's moves, so that the current record is the first one when the grid is
        // bound.
        Dat楼面->moveFirst();
    }
    {
        // The inner block limits the flag to the binding, whose row changes are not choices of the
        // user.
        const ScopedFlag following(following_);
        MSFlexGrid1->bind(columns, rows);
    }
    MSFlexGrid1->setColWidthTwips(0, 0);
    // Hidden because the list holds one department, already named in the box.
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 2800);
}

bool Frm系统设置楼面名称::openFloors(const QString& dept) {
    shownDept_ = dept;
    bool ok = true;
    // Dropped before the query, so that a failed read leaves an empty list and not the previous
    // department's floors under the new name.
    Dat楼面.reset();
    if (file_)
        ok = LoadRecords(Dat楼面, [&] {
            return db::Recordset::query(file_, floorsQuery(), {dept, dept}, QStringLiteral("楼面名称"));
        });
    bindGrid();
    return ok;
}

void Frm系统设置楼面名称::SmartNetXpButton切换_Click() {
    openFloors(DBCombo1->text());
    // Shows the first floor of the new list in the name field, which would otherwise keep a name
    // from the old one.
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置楼面名称::showRow() { Text1->setText(Dat楼面->text(QStringLiteral("楼面名称"))); }

void Frm系统设置楼面名称::MSFlexGrid1_GotFocus() {
    MSFlexGrid1->applyFocusColours(true);
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpGrid));
}

qint64 Frm系统设置楼面名称::addNew() {
    // The new floor is the box's department's, so the list turns to that
    // department: the name typed next must land on the new row, not on a
    // floor of the department shown before.
    const QString dept = DBCombo1->text();
    // A record set of its own, so Dat楼面 and its current row stay untouched while the floor is
    // added. It needs an open file_.
    db::Recordset floors = db::Recordset::query(file_, floorsQuery(), {dept, dept}, QStringLiteral("楼面名称"));
    floors.addNew();
    floors.setField(QStringLiteral("楼面名称"), QString(""));
    floors.setField(QStringLiteral("部门"), dept);
    floors.update();
    // Set only after the update succeeded; if that throws, the list still stands for the
    // department it shows.
    shownDept_ = dept;
    return floors.lastAddedId();
}

// The department is not written, so a renamed floor stays where it is.
void Frm系统设置楼面名称::writeFields(db::Recordset& rs) { rs.setField(QStringLiteral("楼面名称"), Text1->text()); }

QString Frm系统设置楼面名称::deleteQuestion() {
    // A floor called 大厅 gives 是否确定删除<大厅>?, and the brackets make an empty name visible as <>.
    return QStringLiteral("是否确定删除<") + Dat楼面->text(QStringLiteral("楼面名称")) + QStringLiteral(">?");
}

void Frm系统设置楼面名称::SmartNetXpButton取消_Click() {
    // Both record sets are released before the connection they read through.
    Dat部门.reset();
    Dat楼面.reset();
    file_.reset();
    reject();
}
