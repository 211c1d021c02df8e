#include "goods/Frm库存查询打印.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {
const QString kLayout = QStringLiteral("库存");
constexpr int kMinWidth = 12000;
constexpr int kCostWidth = 1000;  // the layout has no width for the cost
const char* const kColumns[] = {"编码", "型号", "名称", "规格", "品牌", "产地", "车型", "分类", "仓库", "数量", "单位"};

}  // namespace

namespace goods {

StockPrintRows ReadStockPrintRows(db::Connection& car, const StockFilter& list, bool withCost) {
    StockPrintRows out;
    QStringList select;
    for (const char* c : kColumns) {
        out.header << QString::fromUtf8(c);
        select << QString::fromUtf8(c);
    }
    if (withCost) {
        const QString cost = SqlFormatAmount(QStringLiteral("成本"));
        if (cost.isEmpty()) throw db::Error(QStringLiteral("小数点位数的设置无效"));
        out.header << QStringLiteral("价格");
        select << cost + QStringLiteral(" AS 价格");
    }
    const db::Rows r = car.query(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM 库存表") + list.whereClause() + list.orderClause(),
                                 list.params());
    out.rows.reserve(r.size());
    for (const auto& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << ValueText(v);
        out.rows.push_back(std::move(cells));
    }
    return out;
}

}  // namespace goods

void Frm库存查询打印::Run() {
    Frm库存查询打印 w;
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm库存查询打印::Frm库存查询打印()
    : ui::Window("Frm库存查询打印", QStringLiteral("库存查询打印")), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(9000));
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - 100, 500));
    SmartNetXpButton打印 = new ui::XpButton("SmartNetXpButton打印", QStringLiteral("打印(&P)"), Frame1);
    SmartNetXpButton设置宽度 = new ui::XpButton("SmartNetXpButton设置宽度", QStringLiteral("设置宽度(&W)"), Frame1);
    SmartNetXpButton退出 = new ui::XpButton("SmartNetXpButton退出", QStringLiteral("返回(&Q)"), Frame1);
    SmartNetXpButton打印->setGeometry(ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton设置宽度->setGeometry(ui::TwipsRect(1290, 100, 1400, 300));
    SmartNetXpButton退出->setGeometry(ui::TwipsRect(2810, 100, 1050, 300));

    printer_.setOutputFormat(QPrinter::PdfFormat);
    VSPrinter1 = new QPrintPreviewWidget(&printer_, this);
    VSPrinter1->setObjectName("VSPrinter1");
    VSPrinter1->setGeometry(ui::TwipsRect(0, 600, kMinWidth - 800, 7500));
    QObject::connect(VSPrinter1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (drawn_) doc_.render(*p);
    });
    statusBar()->setObjectName("StatusBar1");

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton设置宽度->onClick = [this] { SmartNetXpButton设置宽度_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm库存查询打印::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton设置宽度, SmartNetXpButton退出})
        b->setFaceColor(MenuColor);
}

void Frm库存查询打印::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    SetColor();
    rows_ = {};
    try {
        LoadPrintWidth(kLayout);
        auto c = db::Connection::open(CarDbPath());
        // The rows are selected once; each redraw prints this selection again.
        rows_ = goods::ReadStockPrintRows(*c, goods::StockListWhere, HasRight(QStringLiteral("汽配采购")));
    } catch (const std::exception& e) {
        rows_ = {};
        ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning);
    }
    Form_Resize();
    ShowImage();
}

void Frm库存查询打印::ShowImage() {
    if (rows_.rows.empty()) return;  // nothing selected: the preview keeps what it shows
    PrintKey = kLayout;
    try {
        LoadPrintWidth(kLayout);
    } catch (const std::exception& e) {
        ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning);
    }
    doc_ = print::Document();
    doc_.setTitle(QStringLiteral("库存表"));
    doc_.setMargins(doc_.leftMargin(), std::max<int>(0, PrintPage.上眉), doc_.rightMargin(), doc_.bottomMargin());
    print::Font head = doc_.font();
    head.size = 12;
    head.bold = true;
    const QString title = ShopName + QStringLiteral("库存表");
    doc_.setHeader([title](int, int) { return title; }, head);
    print::Font body = doc_.font();
    body.size = PrintPage.字大小 > 0 ? PrintPage.字大小 : 10;
    body.bold = false;
    doc_.setFooter([](int page, int) { return QStringLiteral("第%1页").arg(page); }, body);
    doc_.setFont(body);
    doc_.setY(doc_.topMargin() + doc_.textHeight());

    print::Table t;
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const int w = std::max<int>(0, PrintWidths[QString::fromUtf8(kColumns[i])]);
        const bool left = i == 0 || i == 2;  // 编码 and 名称
        t.columns.push_back({w, left ? print::Align::Left : print::Align::Center});
    }
    if (rows_.header.size() > int(std::size(kColumns))) t.columns.push_back({kCostWidth, print::Align::Right});
    t.header = rows_.header;
    t.rows = rows_.rows;
    t.borders = print::Borders::Grid;
    doc_.setX(doc_.leftMargin());
    doc_.table(t);
    drawn_ = true;
    VSPrinter1->setZoomMode(QPrintPreviewWidget::CustomZoom);
    VSPrinter1->setZoomFactor(1.0);
    VSPrinter1->updatePreview();
}

void Frm库存查询打印::SmartNetXpButton打印_Click() {
    if (!drawn_) return;
    ShowImage();
    try {
        print::printTo(doc_);
    } catch (const std::exception& e) {
        // Never lost quietly: the operator learns that nothing was printed.
        ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning);
    }
    ShowImage();
}

void Frm库存查询打印::SmartNetXpButton设置宽度_Click() {
    PrintKey = kLayout;
    DataChanged = false;
    try {
        Frm常用数据打印宽度::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (!DataChanged) return;
    ShowImage();
}

void Frm库存查询打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void Frm库存查询打印::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm库存查询打印::Form_Resize() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && width() < ui::TwipsToPixelsX(kMinWidth))
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    Frame1->resize(std::max(0, width() - ui::TwipsToPixelsX(100)), Frame1->height());
    VSPrinter1->setGeometry(0, VSPrinter1->y(), std::max(0, width() - ui::TwipsToPixelsX(800)),
                            std::max(0, height() - ui::TwipsToPixelsY(1500)));
}
