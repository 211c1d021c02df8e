#pragma once
// The customer list printout "客户表": the rows of the list's last query
// (customers::LastListFilter) in its order, the first 31 columns of 客户表 with
// the list's widths, in a preview that prints on request.
#include "customers/Customers.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>
#include <QStringList>
#include <vector>

class QPrintPreviewWidget;

namespace customers {
// The printed width of each of the first 31 columns of 客户表 from CustomerWidths:
// 编号, 备注 and the two columns around it are never printed; a column the
// chooser does not offer (negative width) prints as hidden.
std::vector<int> PrintColumnWidths();
}  // namespace customers

class Frm客户管理打印 : public ui::Window {
public:
    Frm客户管理打印();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize();
    void ShowImage();
    void SetColor();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click();

    const print::Document& document() const { return doc_; }
    bool drawn() const { return drawn_; }  // false: no customer, nothing drawn

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
    QStringList header_;
    std::vector<QStringList> rows_;
};
