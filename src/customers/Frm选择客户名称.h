#pragma once
// The picker of a customer or supplier: the partners narrowed by name,
// abbreviation, type and trade; the pick comes back in PartnerOK, PartnerId,
// PartnerName, PartnerTypeCode and CustId.
#include "customers/Customers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <memory>

class Frm选择客户名称 : public ui::Window {
public:
    Frm选择客户名称();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize();  // the showing steps: layout, remembered nodes, query
    void SetShowTree();
    void SetShow();
    void SetSQL();
    void Adjst();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void TreeView性质_Click() { SetSQL(); }
    void TreeView行业_Click() { SetSQL(); }
    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    customers::ListFilter filter() const;  // what the boxes and trees stand for
    int listed() const { return listed_; }

    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::FlexGrid* MSFlexGrid1;
    ui::TreeView *TreeView性质, *TreeView行业;
    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;

protected:
    void onEscape() override { SmartNetXpButton取消_Click(); }
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void storeTrees();
    std::shared_ptr<db::Connection> db_;
    int listed_ = 0;
    bool shown_ = false;
    bool laying_ = false;
};
