#pragma once
// The editors of a code tree (customer types, goods categories, dish
// categories, summary codes): labels are typed in place in the tree, 添加项 and
// 添加子项 give a new node the next free key of its level, 删除 takes a whole
// branch (never the first node, which stands for all), 存盘 replaces the table
// with the tree in node order, and 取消 leaves. The frame owns that sequence;
// a window hands in where its tree is kept, the keys rows elsewhere still
// carry, its captions and messages and its own keys.
#include "common/CodeTree.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <functional>
#include <memory>
#include <vector>

struct CodeTreeParams {
    // The file that holds the table, asked at every load: a kept window follows the program folder.
    std::function<QString()> path;
    // The tree as shown and stored; both throw db::Error (a failed store leaves the old table).
    std::function<std::vector<codetree::Node>(db::Connection&)> load;
    std::function<void(db::Connection&, const std::vector<codetree::Node>&)> store;
    // Keys that rows elsewhere still carry: a new node never takes one. Throws db::Error.
    std::function<QStringList(db::Connection&)> usedKeys;
    int width = 0;  // the least count of digits of a child number (0: plain)

    bool buttonBand = false;        // the buttons in a band above the tree, else in a column beside it
    bool spaceEdits = false;        // Space opens the selected label, else F2 or a click on the selected node
    bool topOnFocus = false;        // the tree taking the focus with none selected selects the topmost in view
    bool focusOnResize = true;      // the tree takes the focus whenever the window is resized
    bool focusAfterDelete = false;  // the tree takes the focus after 删除
    bool editsAsk = false;          // the end of a label edit sets DataChanged, and 取消 then offers to store

    QString statusText;   // the first status panel; with statusWidth 0 the bar keeps its one panel
    int statusWidth = 0;  // twips
    QString helpLine;     // shown in the first panel while the tree has the focus
    QString notRead;      // 存盘 of a tree that never held the table: this warning; empty: nothing said
    QString notStored;    // before the error of a failed store; empty: the error alone
    // The question asked before a branch goes, from the node's name; none: it goes without asking.
    std::function<QString(const QString& name)> deleteQuestion;
};

class CodeTreeEditor : public ui::Window {
public:
    CodeTreeEditor(const QString& className, const QString& caption, CodeTreeParams params);

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton添加项_Click() { add(false); }
    void SmartNetXpButton添加子项_Click() { add(true); }
    void SmartNetXpButton删除_Click();
    // Whether the tree reached the table (a failed store leaves the old tree there).
    bool SmartNetXpButton存盘_Click();
    void SmartNetXpButton取消_Click();
    void TreeView1_GotFocus();

    // The tree as it would be stored: every node in the order it entered the tree.
    std::vector<codetree::Node> treeRows() const { return codetree::ViewRows(TreeView1); }

    ui::TreeView* TreeView1;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加项, *SmartNetXpButton添加子项, *SmartNetXpButton删除, *SmartNetXpButton存盘,
        *SmartNetXpButton取消;
    std::shared_ptr<db::Connection> Dat分类;  // null when the file could not be opened

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void makeButtons();
    void add(bool child);
    QString chosenKey();  // the selected node's key, after the topmost in view stood in where the window wants it
    std::vector<ui::XpButton*> buttons() const;

    CodeTreeParams params_;
    bool loaded_ = false;  // the tree holds the stored table; only then may it replace it
};
