/*
 * Lets the user tick which goods and document columns a grid shows, keeping the result in
 * GoodsWidths. GoodsWidths must hold the row of GridKey before Run, as EditGoodsWidths sees to.
 * Form_Load names the grid, and SetShow turns each width into a box state: negative disabled, 0
 * unticked, positive ticked. Confirming turns the states back into widths, saves them and sets
 * DataChanged for the opener; going back leaves GoodsWidths alone.
 */
#include "common/dialogs/Frm常用数据宽度.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/dialogs/DialogBar.h"
#include "common/Widths.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

namespace {
// A captionIndex above 0 takes the word from ItemCaptions, and word and tickedWord stay empty; at
// 0 those two supply the text.
struct BoxSpec {
    const char* name;
    bool goods;  // in the goods frame, else the document frame
    const char* field;
    int captionIndex;
    const char* word;
    const char* tickedWord;
    int defaultWidth;
};
// In their place on the dialog: goods fields in three columns of five, document fields in rows of three.
const BoxSpec kBoxes[] = {
    {"Chk编码", true, "编码", 1, "", "", 1000},       {"Chk型号", true, "型号", 2, "", "", 1000},
    {"Chk名称", true, "名称", 3, "", "", 1500},       {"Chk规格", true, "规格", 4, "", "", 1000},
    {"Chk车型", true, "车型", 6, "", "", 800},        {"Chk品牌", true, "品牌", 5, "", "", 800},
    {"Chk产地", true, "产地", 8, "", "", 800},        {"Chk明细仓库", true, "明细仓库", 9, "", "", 800},
    {"Chk单位", true, "单位", 7, "", "", 800},        {"Chk库位", true, "库位", 0, "库位 ", "库位 ", 800},
    {"Chk颜色", true, "颜色", 0, "颜色", "颜色 ", 800}, {"Chk分类", true, "分类", 10, "", "", 800},
    {"Chk代码", true, "代码", 11, "", "", 800},       {"Chk明细备注", true, "明细备注", 0, "备注 ", "备注 ", 1500},
    {"Chk保质期", true, "保质期", 0, "保质期", "保质期 ", 800},
    {"Chk类型", false, "单据类型", 0, "类型", "类型 ", 800},
    {"Chk单号", false, "单据编号", 0, "单据编号", "单据编号 ", 1000},
    {"Chk客户名称", false, "客户名称", 0, "客户名称", "客户名称 ", 1500},
    {"Chk仓库", false, "单据仓库", 0, "仓库", "仓库 ", 800},
    {"Chk备注", false, "备注", 0, "备注", "备注 ", 800},
    {"Chk摘要", false, "摘要", 0, "摘要", "摘要 ", 800},
    {"Chk机位", false, "机位名称", 0, "机位", "机位名称 ", 800},
};
}  // namespace

// The constructor is private, so the window is created by a lambda inside this member, which may
// call it.
Frm常用数据宽度& Frm常用数据宽度::Instance() { return ui::KeptWindow([] { return new Frm常用数据宽度(); }); }

void Frm常用数据宽度::Run() { ui::ShowLoaded(Instance()); }

Frm常用数据宽度::Frm常用数据宽度() : ui::Window("Frm常用数据宽度", QStringLiteral("常用数据宽度")) {
    auto px = [](int t) { return ui::TwipsToPixelsX(t); };
    auto py = [](int t) { return ui::TwipsToPixelsY(t); };
    setFixedSize(px(7170), py(6030));
    const DialogBar bar = NewDialogBar(
        this, "Frame11", 7155, 495, {1320, 100, 1050, 300}, "取消(&Q)", [this] { SmartNetXpButton确认_Click(); },
        [this] { SmartNetXpButton返回_Click(); });
    Frame11 = bar.bar;
    SmartNetXpButton确认 = bar.confirm;
    SmartNetXpButton返回 = bar.back;
    Label19 = new QLabel(this);
    Label19->setObjectName("Label19");
    Label19->setGeometry(px(480), py(840), px(6255), py(240));
    Frame1 = new QGroupBox(QStringLiteral("商品项目宽度定义"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(px(480), py(1080), px(6255), py(2175));
    Frame2 = new QGroupBox(QStringLiteral("单据项目宽度定义"), this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(px(480), py(3480), px(6255), py(1815));
    // Counted apart, because goods boxes run down the columns and document boxes run along the
    // rows; the order in kBoxes therefore decides each place.
    int g = 0, d = 0;
    for (const BoxSpec& s : kBoxes) {
        auto* chk = new QCheckBox(s.goods ? Frame1 : Frame2);
        chk->setObjectName(s.name);
        if (s.goods) {
            // Chk明细仓库 has g = 7, so column 1, row 2: 2160 twips across and 1080 down.
            const int col = g / 5, row = g % 5;
            chk->setGeometry(px(240 + col * 1920), py(360 + row * 360), px(1800), py(300));
            ++g;
        } else {
            // Chk备注 has d = 4, so column 1, row 1: 2160 across and 840 down.
            const int col = d % 3, row = d / 3;
            chk->setGeometry(px(col == 0 ? 360 : col == 1 ? 2160 : 4080), py(480 + row * 360), px(1800), py(300));
            ++d;
        }
        boxes.push_back({chk, s.field, s.captionIndex, QString::fromUtf8(s.word), QString::fromUtf8(s.tickedWord),
                         s.defaultWidth});
    }
    auto* sb = statusBar();
    sb->setGeometry(0, py(6030) - py(300), px(7170), py(300));
    sb->setPanelCount(2);
}

void Frm常用数据宽度::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    auto c = db::Connection::open(LocalDbPath());
    // The heading shows the name as the table stores it, or the trimmed GridKey when there is no
    // such row.
    QVariant key = c->scalar("SELECT 内容 FROM 显示宽度表 WHERE 内容=? ORDER BY rowid LIMIT 1", {GridKey.trimmed()});
    Label19->setText(key.isNull() ? GridKey.trimmed() : key.toString());
    statusBar()->setPanelText(1, {});
    SetColor();
    SetShow();
}

// The width follows the word after two spaces: 颜色 ticked at 800 reads "颜色", two spaces, "800".
QString Frm常用数据宽度::caption(const Box& b, bool ticked, int width) const {
    const QString word = b.captionIndex ? ItemCaptions[std::size_t(b.captionIndex)] : b.word;
    if (!ticked) return word;
    return (b.captionIndex ? word + " " : b.tickedWord) + " " + QString::number(width);
}

void Frm常用数据宽度::SetShow() {
    for (Box& b : boxes) {
        const int w = GoodsWidths[b.field];
        // 车型 has a box but is hidden and disabled whatever its width. Confirming thus stores -200
        // for it, which LoadGoodsWidth turns into 0 on the next load.
        const bool hiddenField = QString::fromUtf8(b.field) == "车型";
        b.chk->setVisible(!hiddenField);
        if (w < 0 || hiddenField) {
            b.chk->setEnabled(false);
            b.chk->setChecked(false);
            QString word = b.captionIndex ? ItemCaptions[std::size_t(b.captionIndex)] : b.word;
            // The fixed word of 库位 ends in a space, which the disabled box leaves out.
            if (QString::fromUtf8(b.field) == "库位") word = QStringLiteral("库位");
            b.chk->setText(word);
        } else {
            b.chk->setEnabled(true);
            b.chk->setChecked(w > 0);
            b.chk->setText(caption(b, w > 0, w));
        }
    }
}

void Frm常用数据宽度::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, AreaColor);
    for (Box& b : boxes) ui::SetBackColor(b.chk, AreaColor);
    PaintDialogBar({Frame11, SmartNetXpButton确认, SmartNetXpButton返回});
}

void Frm常用数据宽度::SmartNetXpButton确认_Click() {
    for (Box& b : boxes) {
        std::int16_t& w = GoodsWidths[b.field];
        // Disabled boxes get the negative mark, so SetShow disables them again next time. A ticked
        // box keeps the width it had and takes the default only from 0: 名称 at 1800 stays 1800, at
        // 0 it becomes 1500.
        if (!b.chk->isEnabled()) w = -200;
        else if (!b.chk->isChecked()) w = 0;
        else if (w == 0) w = std::int16_t(b.defaultWidth);
    }
    // Writes every entry only while GoodsWidths holds the row of GridKey. DataChanged is set after
    // it, so a save that throws does not report new widths.
    SaveGoodsWidth(GridKey);
    DataChanged = true;
    accept();
}

// There is nothing to restore, since only confirming writes to GoodsWidths.
void Frm常用数据宽度::SmartNetXpButton返回_Click() {
    DataChanged = false;
    reject();
}
