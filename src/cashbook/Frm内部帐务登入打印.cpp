#include "cashbook/Frm内部帐务登入打印.h"

#include "cashbook/CashBook.h"
#include "common/PrintLayouts.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {
constexpr int kMinWidth = 12000;

}  // namespace

void Frm内部帐务登入打印::Run(const QDate& start, const QDate& end, const QString& total) {
    Frm内部帐务登入打印 w;
    w.Form_Load(start, end, total);
    ui::ShowModal(&w);
}

Frm内部帐务登入打印::Frm内部帐务登入打印()
    : ui::Window("Frm内部帐务登入打印", QStringLiteral("内部帐务登入打印")), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(9000));
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - 100, 500));
    SmartNetXpButton打印 = new ui::XpButton("SmartNetXpButton打印", QStringLiteral("打印(&P)"), Frame1);
    SmartNetXpButton退出 = new ui::XpButton("SmartNetXpButton退出", QStringLiteral("返回(&Q)"), Frame1);
    SmartNetXpButton打印->setGeometry(ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton退出->setGeometry(ui::TwipsRect(1290, 100, 1050, 300));

    printer_.setOutputFormat(QPrinter::PdfFormat);
    VSPrinter1 = new QPrintPreviewWidget(&printer_, this);
    VSPrinter1->setObjectName("VSPrinter1");
    VSPrinter1->setGeometry(ui::TwipsRect(0, 600, kMinWidth - 500, 7200));
    QObject::connect(VSPrinter1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (drawn_) doc_.render(*p);
    });
    statusBar()->setObjectName("StatusBar1");

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm内部帐务登入打印::Form_Load(const QDate& start, const QDate& end, const QString& total) {
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
    start_ = start;
    end_ = end;
    total_ = total;
    rows_.clear();
    try {
        auto c = db::Connection::open(CarDbPath());
        rows_ = cashbook::PrintRows(*c, CashListWhere);
    } catch (const std::exception& e) {
        rows_.clear();
        ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning);
    }
    Form_Resize();
    ShowImage();
}

void Frm内部帐务登入打印::ShowImage() {
    doc_ = print::Document();
    drawn_ = false;
    if (!rows_.empty()) {
        doc_.setTitle(QStringLiteral("现金帐表"));
        doc_.setMargins(doc_.leftMargin(), 1000, doc_.rightMargin(), doc_.bottomMargin());
        print::Font head = doc_.font();
        head.size = 14;
        head.bold = true;
        const QString title = ShopName + QStringLiteral("现金帐表");
        doc_.setHeader([title](int, int) { return title; }, head);
        print::Font body = doc_.font();
        body.size = 10;
        body.bold = false;
        doc_.setFooter([](int page, int) { return QStringLiteral("第%1页").arg(page); }, body);
        doc_.setFont(body);

        doc_.paragraph(QStringLiteral("开始日期:") + start_.toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral("    结束日期:") + end_.toString(QStringLiteral("yyyy-MM-dd")),
                       print::Align::Center);
        doc_.moveDown(100);

        const std::vector<print::Column> cols{{1500, print::Align::Center}, {2000, print::Align::Center},
                                              {1000, print::Align::Center}, {1200, print::Align::Right},
                                              {1000, print::Align::Center}, {2000, print::Align::Left}};
        int tableWidth = 0;
        for (const print::Column& c : cols) tableWidth += c.width;
        const int left = std::max(0, (doc_.pageWidth() - tableWidth) / 2);  // centred on the page
        print::Table t;
        t.columns = cols;
        t.header = {QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("付款方式"), QStringLiteral("价格"),
                    QStringLiteral("经办人"), QStringLiteral("备注")};
        t.rows = rows_;
        doc_.setX(left);
        doc_.table(t);
        print::Table sum;
        sum.columns = cols;
        sum.rows = {{QStringLiteral("合计"), {}, {}, total_, {}, {}}};
        doc_.setX(left);
        doc_.table(sum);
        drawn_ = true;
    }
    VSPrinter1->setZoomMode(QPrintPreviewWidget::CustomZoom);
    VSPrinter1->setZoomFactor(1.0);
    VSPrinter1->updatePreview();
}

void Frm内部帐务登入打印::SmartNetXpButton打印_Click() {
    if (!drawn_) return;  // nothing listed: no page to print
    ShowImage();
    try {
        print::printTo(doc_);
    } catch (const std::exception& e) {
        // Never lost quietly: the operator learns that nothing was printed.
        ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning);
    }
}

void Frm内部帐务登入打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void Frm内部帐务登入打印::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm内部帐务登入打印::Form_Resize() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && width() < ui::TwipsToPixelsX(kMinWidth))
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    Frame1->resize(std::max(0, width() - ui::TwipsToPixelsX(100)), Frame1->height());
    VSPrinter1->setGeometry(0, VSPrinter1->y(), std::max(0, width() - ui::TwipsToPixelsX(500)),
                            std::max(0, height() - ui::TwipsToPixelsY(1200)));
}
