#pragma once
// The menu printout: name, code, unit, price and category of the dishes of the
// menu editor's current list (DishListWhere), in its order, previewed as one
// table under the title "<venue>菜单表:<department>" with the layout "菜单表".
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>
#include <QStringList>
#include <vector>

class QPrintPreviewWidget;

class Frm系统设置菜单编辑器打印 : public ui::Window {
public:
    static Frm系统设置菜单编辑器打印& Instance();
    static void Run();  // Form_Load, then modal

    void Form_Load();
    void Form_Resize();
    void ShowImage();
    void SmartNetXpButton设置_Click();
    void SmartNetXpButton打印_Click();  // the previewed document to the layout's printer
    void SmartNetXpButton退出_Click();

    // What the preview shows; empty when there is nothing to print.
    const print::Document& document() const { return doc_; }
    bool drawn() const { return drawn_; }
    const std::vector<QStringList>& rows() const { return rows_; }

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton设置, *SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm系统设置菜单编辑器打印();
    void readRows();

    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
    std::vector<QStringList> rows_;
    QString dept_;  // the department of the printed list
};
