#pragma once
// The business report's six figures as a small two-column table under
// "商品采购营业统计", in a preview that prints on request. It runs no query: the
// report hands over its captions and texts as they stand.
#include "common/PrintoutWindow.h"

#include <QString>
#include <array>
#include <utility>

// Caption and text of each printed row, in the printed order.
using BusinessReportRows = std::array<std::pair<QString, QString>, 6>;

class Frm汽配进货营业统计报告打印 : public PrintoutWindow {
public:
    Frm汽配进货营业统计报告打印();
    static void Run(const BusinessReportRows& rows);

    void Form_Load(const BusinessReportRows& rows);
    void ShowImage() override;

    // A figure as printed: "###,##0.#0" for a number, the text itself otherwise.
    static QString PrintedFigure(const QString& text);

private:
    BusinessReportRows rows_;
};
