#pragma once
// The dish dialog: one dish of 菜单表 at a time, stepping through the menu
// editor's list. The caller sets DishId and DishListWhere, runs it, and re-reads
// its list when DataChanged is true afterwards.
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>
#include <vector>

// The conditions and order of a dish list, as values: the menu editor hands
// them to the dish dialog, which lists the same rows with the same query.
struct DishListFilter {
    enum class Sort { ById, ByName, ByCategory };
    QString dept;           // equal to it; empty: every department
    QString namePrefix;     // 名称 begins with it (as typed, letter case ignored); empty: any
    QString pinyinPrefix;   // 拼音 begins with it; empty: any
    bool marketPriceOnly = false;  // 时价 dishes only
    QString categoryKey;    // 分类代码 is the key or lies below it; empty: every category
    Sort sort = Sort::ById;  // 自动编号; 名称; 分类 then 名称
};

// The menu editor's current list, read by the dish dialog at load.
inline DishListFilter DishListWhere;

// "SELECT <columns> FROM 菜单表 WHERE ... ORDER BY ..." for the filter, its
// values appended to params. A dish with an empty 部门 is never listed; the
// dishes named in alsoIds are listed whatever the conditions.
QString DishListSql(const DishListFilter& f, db::Params& params, const QString& columns = QStringLiteral("自动编号"),
                    const std::vector<qint64>& alsoIds = {});

class Frm系统设置菜单编辑表 : public ui::Window {
public:
    static Frm系统设置菜单编辑表& Instance();
    static void Run();  // Form_Load, then modal

    void Form_Load();
    void SetColor();
    void SetShow();
    bool SetSaveTool();  // false, storing nothing, when a figure is refused
    void SetPinyin();

    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton前面_Click();
    void SmartNetXpButton后面_Click();
    void SmartNetXpButton配制_Click() {}
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();
    void Command1_Click();  // stock item picker
    void Command2_Click();  // menu category picker
    void Command3_Click();  // no stock item

    // The dish shown (its 自动编号), 0 when none; and the dialog's list in order.
    qint64 currentId() const { return curId_; }
    const std::vector<qint64>& listIds() const { return list_; }

    QFrame* Frame3;     // button bar
    QGroupBox* Frame1;  // "编辑"
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton前面, *SmartNetXpButton后面,
        *SmartNetXpButton配制, *SmartNetXpButton确认, *SmartNetXpButton取消;
    QLineEdit *Txt菜单, *Txt编号, *Txt单位, *Txt单价, *Txt成本, *Txt快键, *Text2, *Text3, *Text5, *Text6, *Text4;
    ui::DataCombo* DBCombo1;  // output station
    QCheckBox *Chk折扣, *Chk有效, *Chk时价;
    QPushButton *Command1, *Command2, *Command3;
    QLabel* Label自动编号;

    // How the pickers are reached; tests replace them. The category picker
    // answers in PickedMenuCatName/Code, the goods picker in PickOK/StockId.
    std::function<void()> openMenuCategoryPicker;
    std::function<void()> openStockPicker;

protected:
    void onEscape() override {}  // Esc restores a field; it never closes the dialog

private:
    Frm系统设置菜单编辑表();
    void readList();                 // the filtered list, plus the dishes this dialog added
    bool showDish(qint64 id);        // loads the dish into the boxes; false when it is gone
    void step(int delta);
    void remember(QWidget* field);
    void restore(QWidget* field);
    int indexOf(qint64 id) const;

    std::shared_ptr<db::Connection> menu_;
    std::vector<qint64> list_;
    std::vector<qint64> kept_;  // shown whatever the filter: the opening dish and the dishes added here
    qint64 curId_ = 0;
    db::FieldValues read_;  // the shown dish's saved columns as read: a save writes what changed since
    // The shown dish's values as loaded, given to a dish added next.
    QString lastCat_, lastCatCode_, lastDept_, lastUnit_;
    std::vector<QWidget*> fields_;
    QHash<QWidget*, QString> focusText_;
};
