#pragma once
// The waiter or the salesman list of the staff performance window as a page:
// a title and a three-column table. The two lists are read afresh from the
// window's last waiter and salesman queries (PrintSQL, ListWhere), in the
// order the queries give them; the window's option buttons choose the list.
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "reports/StaffPerformance.h"

#include <QFrame>
#include <QPrinter>

class QPrintPreviewWidget;
class Frm收银业绩统计;

class Frm收银业绩统计打印 : public ui::Window {
public:
    explicit Frm收银业绩统计打印(const Frm收银业绩统计& from);
    static void Run(const Frm收银业绩统计& from);  // load, show modally, unload

    void Form_Load();
    void ShowImage();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click();

    const print::Document& document() const { return doc_; }
    bool drawn() const { return drawn_; }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;
    // The rows read at loading: Dat经办人 and Dat业务员.
    std::vector<reports::StaffRow> Dat经办人, Dat业务员;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void table(const QString& nameHeading, const std::vector<reports::StaffRow>& rows, int top);

    const Frm收银业绩统计& from_;
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
};
