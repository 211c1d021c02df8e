/*
 * Chooses which columns the customer list shows, with one check box for each entry of
 * CustomerWidths. kBoxes, boxes_ and CustomerWidths share one index, the storage order, while
 * kLayout alone decides where a box stands. SetShow() turns widths into ticks on loading, and 确认
 * turns ticks back into widths and saves them. A width has three meanings: positive is shown, 0 is
 * hidden, negative is not offered.
 */
#include "customers/Frm客户管理项目选择.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {
constexpr int kShownWidth = 1000;    // a column ticked while hidden
// Any negative width disables its box; 确认 writes this value back for a disabled one.
constexpr int kNotOffered = -200;

struct BoxDef {
    const char* name;
    const char* text;
};
// In storage order of CustomerWidths.
const std::array<BoxDef, 29> kBoxes{{
    {"Chk客户名称", "客户名称"}, {"Chk拼音缩写", "拼音缩写"}, {"Chk客户性质", "客户性质"},
    {"Chk客户阶段", "客户阶段"}, {"Chk客户状态", "客户状态"}, {"Chk客户级别", "客户级别"},
    {"Chk客户来源", "客户来源"}, {"Chk行业类别", "行业类别"}, {"Chk电话", "电    话"},
    {"Chk传真", "传    真"},     {"Chk省地区", "省 地 区"},   {"Chk区县市", "区 县 市"},
    {"Chk地区市场", "地区市场"}, {"Chk详细地址", "详细地址"}, {"Chk邮编", "邮    编"},
    {"Chk网址", "网    址"},     {"Chk税号", "税    号"},     {"Chk开户行", "开 户 行"},
    {"Chk银行帐号", "银行帐号"}, {"Chk联系人", "联 系 人"},   {"Chk职务", "职    务"},
    {"Chk手机", "手    机"},     {"Chk电子邮箱", "电子邮箱"}, {"Chk业务员", "业 务 员"},
    {"Chk备注", "备    注"},     {"Chk登入日期", "登入日期"}, {"Chk会员卡编号", "会员编号"},
    {"Chk最大折扣", "最大折扣"}, {"Chk会员类型", "会员类型"},
}};
// The three columns of boxes, top to bottom, by entry (from 0).
const std::array<std::array<int, 10>, 3> kLayout{{
    {25, 0, 1, 2, 3, 4, 5, 6, 7, -1},
    {8, 9, 10, 11, 12, 13, 14, 15, 16, 28},
    {17, 18, 19, 20, 21, 22, 23, 24, 26, 27},
}};
}  // namespace

void Frm客户管理项目选择::Run() { ui::RunLoaded<Frm客户管理项目选择>(); }

Frm客户管理项目选择::Frm客户管理项目选择() : ui::Window("Frm客户管理项目选择", QStringLiteral("项目选择")) {
    setFixedSize(ui::TwipsToPixelsX(9480), ui::TwipsToPixelsY(5715));
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, 9360, 500));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    SmartNetXpButton确认->setGeometry(ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton取消->setGeometry(ui::TwipsRect(1290, 100, 1050, 300));

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(60, 560, 9360, 5100));
    const int colWidth = 9360 / 3;
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 10; ++r) {
            const int entry = kLayout[std::size_t(col)][std::size_t(r)];
            // The 30 cells hold 29 boxes, and -1 leaves its cell empty. Each entry has to appear
            // once in kLayout: one left out would keep a null pointer in boxes_, which SetColor()
            // and SetShow() use unchecked.
            if (entry < 0) continue;
            const BoxDef& d = kBoxes[std::size_t(entry)];
            auto* b = new QCheckBox(QString::fromUtf8(d.text), Frame1);
            b->setObjectName(QString::fromUtf8(d.name));
            b->setAutoFillBackground(true);
            // Column 1, row 2 gives x = 240 + 3120 = 3360 and y = 240 + 940 = 1180, with a width
            // of 3120 - 360 = 2760 twips.
            b->setGeometry(ui::TwipsRect(240 + col * colWidth, 240 + r * 470, colWidth - 360, 340));
            boxes_[std::size_t(entry)] = b;
        }

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm客户管理项目选择::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    for (QCheckBox* b : boxes_) ui::SetBackColor(b, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消}) b->setFaceColor(MenuColor);
}

void Frm客户管理项目选择::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetShow();
}

void Frm客户管理项目选择::SetShow() {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        QCheckBox* b = boxes_[i];
        const auto w = CustomerWidths[i];
        const QString designed = QString::fromUtf8(kBoxes[i].text);
        b->setEnabled(w >= 0);
        b->setChecked(w > 0);
        // Built from the text in kBoxes, not from the box's present text, so a repeated call does
        // not append a second width. A width of 1200 is shown after three spaces.
        b->setText(w > 0 ? designed + QStringLiteral("   ") + QString::number(w) : designed);
    }
}

void Frm客户管理项目选择::SmartNetXpButton确认_Click() {
    const auto before = CustomerWidths.v;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        auto& w = CustomerWidths[i];
        const QCheckBox* b = boxes_[i];
        if (!b->isChecked()) w = 0;
        else if (w == 0) w = kShownWidth;
        // Comes last on purpose: a disabled box is unticked, so the lines above have just made its
        // width 0, which would offer the column next time. For enabled boxes, a ticked 1500 stays
        // 1500, a ticked 0 becomes 1000 and an unticked 1500 becomes 0.
        if (!b->isEnabled()) w = kNotOffered;
    }
    try {
        SaveCustomerWidth();
    } catch (const std::exception& e) {
        CustomerWidths.v = before;  // nothing was stored: the list keeps the widths it has
        ShowDbError(e);
        return;
    }
    // Set only once the widths are stored; after a failure the window stays open.
    DataChanged = true;
    hide();
    accept();
}

void Frm客户管理项目选择::SmartNetXpButton取消_Click() {
    hide();
    reject();
}
