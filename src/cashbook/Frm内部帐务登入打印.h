#pragma once
// The cash report "现金帐表": the entries the list shows (CashListWhere), in
// its order, under its date range, with the list's total, in a preview that
// prints on request.
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QDate>
#include <QFrame>
#include <QPrinter>
#include <QStringList>
#include <vector>

class QPrintPreviewWidget;

class Frm内部帐务登入打印 : public ui::Window {
public:
    Frm内部帐务登入打印();
    // The list's start and end date and its total text, as the list shows them.
    static void Run(const QDate& start, const QDate& end, const QString& total);

    void Form_Load(const QDate& start, const QDate& end, const QString& total);
    void Form_Resize();
    void ShowImage();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton退出_Click();

    const print::Document& document() const { return doc_; }
    bool drawn() const { return drawn_; }  // false: nothing listed, nothing to print

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
    std::vector<QStringList> rows_;
    QDate start_, end_;
    QString total_;
};
