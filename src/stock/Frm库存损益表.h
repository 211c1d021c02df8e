#pragma once
// The opening stock list: the goods stock rows of any quantity under the
// category tree, narrowed by name, code, abbreviation code and warehouse and
// sorted three ways, each row opened in the opening stock editor.
#include "common/PagedList.h"
#include "goods/StockFilter.h"
#include "platform/db/Database.h"

#include <QLineEdit>
#include <memory>

class Frm库存损益表 : public PagedListWindow {
public:
    Frm库存损益表();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL();
    void SetShow();
    void SaveWidth();
    void ShowItemName();
    void SetTreeShow();
    void Form_DblClick() override;  // on the window outside its controls: widths stored, applied, laid out again

    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton返回_Click();
    void Command1_Click();
    void pop编码_Click() { sortBy(goods::SortCode); }
    void pop名称_Click() { sortBy(goods::SortName); }
    void pop次序_Click() { sortBy(goods::SortEntry); }

    // What the controls stand for: the list SetSQL reads.
    goods::StockFilter filter() const;
    int sortChoice() const { return sort_; }
    int naturalWidth() const { return natural_; }  // twips

    // The list's columns, list column n (from 1) showing element n - 1.
    static const QStringList& ListColumns();

    QFrame* Frame3;
    ui::XpButton *SmartNetXpButton排序, *SmartNetXpButton编辑, *SmartNetXpButton宽度, *SmartNetXpButton返回;
    QGroupBox* Frame1;
    QLabel *Label5, *Label4, *Label8, *Label3;
    QLineEdit *Text6, *Text3, *Text5;
    ui::XpButton* Command1;
    ui::DataCombo* DBCombo1;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::TreeView* TreeView1;
    QMenu* pop排序;
    QAction *pop编码, *pop名称, *pop次序;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void Relist() override { SetSQL(); }
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void Layout(int width, int height, int gridHeight) override;

private:
    void sortBy(int sort);
    void fitListWidth(int windowWidth);  // the natural width, cut to the window's
    void picker();                       // the goods picker into the name box

    std::shared_ptr<db::Connection> car_;
    goods::StockFilter listed_;
    int sort_ = 0;
    int natural_ = 0;
};
