#include "customers/Frm客户管理打印.h"

#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {
constexpr int kMinWidth = 12000;
constexpr int kPrinted = 31;   // the last three columns of 客户表 are never printed
constexpr int kCentred = 20;   // the first twenty columns are centred

}  // namespace

namespace customers {

std::vector<int> PrintColumnWidths() {
    // CustomerWidths entry (from 1) of each printed column; 0: never printed.
    static const int kEntry[kPrinted] = {0,  26, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0,  0,  0,  27, 28};
    std::vector<int> out;
    for (int e : kEntry) out.push_back(e == 0 ? 0 : std::max<int>(0, CustomerWidths[std::size_t(e - 1)]));
    return out;
}

}  // namespace customers

void Frm客户管理打印::Run() {
    Frm客户管理打印 w;
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm客户管理打印::Frm客户管理打印()
    : ui::Window("Frm客户管理打印", QStringLiteral("客户管理打印")), printer_(QPrinter::HighResolution) {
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
    VSPrinter1->setGeometry(ui::TwipsRect(0, 600, kMinWidth - 500, 7500));
    QObject::connect(VSPrinter1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (drawn_) doc_.render(*p);
    });

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm客户管理打印::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
}

void Frm客户管理打印::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    SetColor();
    header_ = customers::PartnerColumns().mid(0, kPrinted);
    rows_.clear();
    try {
        auto c = customers::Open();
        // Read once, in the list's order; each redraw prints this selection again.
        const db::Rows r = customers::ListRows(*c, customers::LastListFilter, header_);
        rows_.reserve(r.size());
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << ValueText(v);
            rows_.push_back(std::move(cells));
        }
    } catch (const std::exception& e) {
        rows_.clear();
        ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning);
    }
    Form_Resize();
    ShowImage();
}

void Frm客户管理打印::ShowImage() {
    if (rows_.empty()) return;  // no customer: the preview keeps what it shows
    doc_ = print::Document();
    doc_.setTitle(QStringLiteral("客户表"));
    print::Font head = doc_.font();  // the default CJK family
    head.size = 12;
    head.bold = true;
    const QString title = ShopName + QStringLiteral("客户表");
    doc_.setHeader([title](int, int) { return title; }, head);
    print::Font small = doc_.font();
    small.size = 10;
    small.bold = false;
    doc_.setFooter([](int page, int) { return QStringLiteral("第%1页").arg(page); }, small);
    doc_.setFont(small);
    doc_.paragraph(QString(), print::Align::Center);
    doc_.moveDown(doc_.topMargin());

    print::Table t;
    const std::vector<int> widths = customers::PrintColumnWidths();
    for (int i = 0; i < kPrinted; ++i)
        t.columns.push_back({widths[std::size_t(i)], i < kCentred ? print::Align::Center : print::Align::Left});
    t.header = header_;
    t.rows = rows_;
    t.borders = print::Borders::Grid;
    doc_.setX(doc_.leftMargin());
    doc_.table(t);
    drawn_ = true;
    VSPrinter1->setZoomMode(QPrintPreviewWidget::CustomZoom);
    VSPrinter1->setZoomFactor(1.0);
    VSPrinter1->updatePreview();
}

void Frm客户管理打印::SmartNetXpButton打印_Click() {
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

void Frm客户管理打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void Frm客户管理打印::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm客户管理打印::Form_Resize() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
        width() < ui::TwipsToPixelsX(kMinWidth))
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    Frame1->resize(std::max(0, width() - ui::TwipsToPixelsX(100)), Frame1->height());
    VSPrinter1->resize(std::max(0, width() - ui::TwipsToPixelsX(500)), std::max(0, height() - ui::TwipsToPixelsY(1500)));
}
