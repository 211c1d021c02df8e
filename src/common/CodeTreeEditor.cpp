/*
 * Edits a tree of coded categories in place and writes it back to its table as a whole. Form_Load
 * opens the file and SetShow fills the tree; adding and deleting then change the tree widget
 * alone, and 存盘 hands the rows to the store function. The button actions first commit a label
 * still being typed, so that the rows read from the tree hold it. loaded_ links reading and
 * storing: it turns true after a complete fill and falls again when the window is left.
 */
#include "common/CodeTreeEditor.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

namespace {
void warn(const QString& text) { ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning); }
}  // namespace

CodeTreeEditor::CodeTreeEditor(const QString& className, const QString& caption, CodeTreeParams params)
    : ui::Window(className, caption), params_(std::move(params)) {
    if (params_.buttonBand) {
        resize(ui::TwipsToPixelsX(7800), ui::TwipsToPixelsY(7800));
        Frame2 = codetree::MakeButtonPanel(this, 60, 60, 7560, 620);
        makeButtons();
        // The places are relative to Frame2. The last button starts at 120 + 4 * 1460 = 5960 twips
        // and ends at 7300, within the 7560 given for the panel; a further button would need a
        // wider band.
        int x = 120;
        for (ui::XpButton* b : buttons()) {
            b->setGeometry(ui::TwipsRect(x, 100, 1340, 420));
            x += 1460;
        }
        TreeView1 = new ui::TreeView("TreeView1", this);
        TreeView1->setGeometry(ui::TwipsRect(120, 800, 7440, 6200));
    } else {
        const codetree::TreeColumn column = codetree::MakeTreeColumn(this);
        TreeView1 = column.tree;
        Frame2 = column.panel;
        makeButtons();
        int y = 240;
        for (ui::XpButton* b : buttons()) {
            b->setGeometry(ui::TwipsRect(240, y, 1455, 420));
            y += 660;
        }
    }
    // Space is the window's own key where it opens labels; elsewhere F2 or a click on the selected node.
    TreeView1->setEditTriggers(params_.spaceEdits ? QAbstractItemView::NoEditTriggers
                                                  : QAbstractItemView::EditKeyPressed |
                                                        QAbstractItemView::SelectedClicked);
    // The filter is installed just for the windows that need it; the others keep the tree's own
    // handling of keys and focus.
    if (params_.spaceEdits || params_.topOnFocus) TreeView1->installEventFilter(this);
    statusBar()->setObjectName("StatusBar1");
    if (!params_.helpLine.isEmpty()) setHelpLine(TreeView1, params_.helpLine, 1);
    // The end of any label edit counts as a change, whatever was typed.
    if (params_.editsAsk)
        QObject::connect(TreeView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                         [] { DataChanged = true; });

    SmartNetXpButton添加项->onClick = [this] { SmartNetXpButton添加项_Click(); };
    SmartNetXpButton添加子项->onClick = [this] { SmartNetXpButton添加子项_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    // The result is dropped here; 取消 is the caller that acts on it.
    SmartNetXpButton存盘->onClick = [this] { SmartNetXpButton存盘_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

// Frame2 must be set before this runs, as the buttons become its children. They get no place here:
// the constructor lays them out afterwards by walking buttons().
void CodeTreeEditor::makeButtons() {
    SmartNetXpButton添加项 = new ui::XpButton("SmartNetXpButton添加项", QStringLiteral("添加项(&A)"), Frame2);
    SmartNetXpButton添加子项 = new ui::XpButton("SmartNetXpButton添加子项", QStringLiteral("添加子项(&N)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton存盘 = new ui::XpButton("SmartNetXpButton存盘", QStringLiteral("存盘(&S)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
}

// The order here is the order on screen. A button left out would get neither a place from the
// constructor nor the menu colour from SetColor.
std::vector<ui::XpButton*> CodeTreeEditor::buttons() const {
    return {SmartNetXpButton添加项, SmartNetXpButton添加子项, SmartNetXpButton删除, SmartNetXpButton存盘,
            SmartNetXpButton取消};
}

void CodeTreeEditor::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    // The flag is not a member of this window, so a value left over from elsewhere is cleared
    // before an edit here can set it.
    if (params_.editsAsk) DataChanged = false;
    if (params_.statusWidth > 0) {
        statusBar()->setPanelCount(2);
        statusBar()->setPanelText(1, params_.statusText);
        statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(params_.statusWidth));
    }
    // The file is opened before SetShow, which reads through this connection. 取消 drops it, so each
    // load opens it anew.
    Dat分类 = OpenOrTell(params_.path());
    SetShow();
}

void CodeTreeEditor::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : buttons()) b->setFaceColor(MenuColor);
}

// Refills the tree from the table. loaded_ drops first, so the early ways out, no connection or a
// failed load, leave a tree that 存盘 refuses to store.
void CodeTreeEditor::SetShow() {
    loaded_ = false;
    TreeView1->clearNodes();
    TreeView1->setIndentation(ui::TwipsToPixelsX(300));
    if (!Dat分类) return;
    try {
        codetree::FillTree(TreeView1, params_.load(*Dat分类), 300);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // Qt opens no editor on an item without this flag, whatever the edit triggers say, and a tree
    // widget item does not have it by default.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    loaded_ = true;
}

void CodeTreeEditor::TreeView1_GotFocus() { codetree::SelectTopInView(TreeView1); }

// Runs the same step as the focus event, so a button used before the tree ever had the focus still
// finds a node to act on.
QString CodeTreeEditor::chosenKey() {
    if (params_.topOnFocus) TreeView1_GotFocus();
    return TreeView1->selectedKey();
}

// Space is consumed even with no node selected, so the tree never handles it as its own key as
// well. The focus event is passed on after the selection step, as Qt still has to process it.
bool CodeTreeEditor::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1) {
        if (params_.topOnFocus && e->type() == QEvent::FocusIn) TreeView1_GotFocus();
        if (params_.spaceEdits && e->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
            if (QTreeWidgetItem* item = TreeView1->node(TreeView1->selectedKey())) TreeView1->editItem(item, 0);
            return true;
        }
    }
    return ui::Window::eventFilter(o, e);
}

// Taking the focus here can come back through eventFilter as a FocusIn, so with topOnFocus set a
// resize may also select a node.
void CodeTreeEditor::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (params_.focusOnResize) TreeView1->setFocus();
}

// The key is worked out on a TreeModel built from the rows in the tree, not from the table, so
// nodes added since the last store count as taken. The model also names the parent under which the
// widget node is placed.
void CodeTreeEditor::add(bool child) {
    codetree::CommitLabelEdit(TreeView1);
    QStringList used;
    try {
        if (Dat分类 && params_.usedKeys) used = params_.usedKeys(*Dat分类);
    } catch (const std::exception& e) {
        ShowDbError(e);  // without those keys a new node could take one a row still carries
        return;
    }
    const QString selected = chosenKey();
    codetree::TreeModel tree(treeRows(), params_.width);
    const QString key = child ? tree.addChild(selected, used) : tree.addItem(selected, used);
    codetree::AddEditableNode(TreeView1, tree.parentOf(key), key);
}

// The index must be above 1, so the first node and a key with a lower index end here without a
// question. The question stands last in the condition and is asked only for a node that may go.
void CodeTreeEditor::SmartNetXpButton删除_Click() {
    codetree::CommitLabelEdit(TreeView1);
    const QString key = chosenKey();
    codetree::TreeModel tree(treeRows(), params_.width);
    // The first node stands for all and is never removed.
    if (tree.indexOf(key) > 1 && (!params_.deleteQuestion || AskDelete(params_.deleteQuestion(tree.nameOf(key))))) {
        tree.remove(key);
        TreeView1->removeNode(key);
    }
    if (params_.focusAfterDelete) TreeView1->setFocus();
}

bool CodeTreeEditor::SmartNetXpButton存盘_Click() {
    codetree::CommitLabelEdit(TreeView1);
    if (!Dat分类 || !loaded_) {
        // Storing a tree that never held the table would wipe it.
        if (!params_.notRead.isEmpty()) warn(params_.notRead);
        return false;
    }
    // The window stays open after success and failure alike, and loaded_ stays true, so the user
    // can go on editing or store again.
    try {
        params_.store(*Dat分类, treeRows());
    } catch (const std::exception& e) {
        warn(params_.notStored + db::ErrorText(e));
        return false;
    }
    return true;
}

// The store runs only after a Yes, and only its failure keeps the window open. A No, an unedited
// tree or a store that worked goes on to close.
void CodeTreeEditor::SmartNetXpButton取消_Click() {
    codetree::CommitLabelEdit(TreeView1);  // a name still being typed counts as edited
    if (params_.editsAsk && DataChanged &&
        ui::Msg(QStringLiteral("当前修改是否要存盘?"), QStringLiteral("存盘确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes &&
        !SmartNetXpButton存盘_Click())
        return;  // the store failed: the window stays open with the tree
    Dat分类.reset();
    loaded_ = false;
    hide();
    reject();
}
