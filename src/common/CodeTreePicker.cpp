/*
 * Lets the user choose one node of a code tree and hands its name and key to the derived picker.
 * Form_Load fills the tree from pickerRows; confirming and cancelling report to the derived class
 * first, then hide the window and set the dialog result.
 */
#include "common/CodeTreePicker.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

// No rows are read here: pickerRows is pure virtual and the derived part does not exist yet while
// this constructor runs, so filling waits for Form_Load.
CodeTreePicker::CodeTreePicker(const QString& className, const QString& caption) : ui::Window(className, caption) {
    const codetree::TreeColumn column = codetree::MakeTreeColumn(this);
    TreeView1 = column.tree;
    Frame2 = column.panel;
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NewButtons(Frame2, QRect(240, 240, 1455, 420), {0, 660},
               {{&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                {&SmartNetXpButton取消, "SmartNetXpButton取消", "取消(&Q)", [this] { SmartNetXpButton取消_Click(); }}});
    statusBar()->setObjectName("StatusBar1");
    setFieldKey(TreeView1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
}

void CodeTreePicker::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetShow();
}

void CodeTreePicker::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

// A failed read is shown and goes no further, so the picker stays usable and can be cancelled.
void CodeTreePicker::SetShow() {
    TreeView1->clearNodes();
    try {
        codetree::FillTree(TreeView1, pickerRows(), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void CodeTreePicker::SmartNetXpButton确认_Click() {
    const QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey());
    if (!item) return;  // nothing chosen: the picker stays open
    picked(item->text(0), TreeView1->keyOf(item));
    hide();
    accept();
}

void CodeTreePicker::SmartNetXpButton取消_Click() {
    cancelled();
    hide();
    reject();
}
