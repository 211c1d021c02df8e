/*
 * Changes the sale prices of the whole stock from one modal window, in one of two ways. The upper
 * button stores the three mark-up texts, refreshes the shared PriceRates, asks, and then
 * recomputes the prices from the texts as read back; the lower one asks and then applies one
 * percentage to the ticked prices. Both questions default to No. DataChanged is cleared at loading
 * and set after a price change that raised no exception, so storing new mark-ups alone leaves it
 * false.
 */
#include "goods/Frm库存价格管理.h"

#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "goods/StockPrices.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>

namespace {
const QString kConfirmTitle = QStringLiteral("调整确认");

// The hourglass while every row is written.
struct BusyCursor {
    // Qt stacks override cursors, so each set needs its own restore; the destructor also covers
    // the early return from a catch block.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The shared mark-ups from the texts, when the stored ones are not all numbers.
void setRatesFrom(const std::array<QString, 3>& texts) {
    // Both arrays run 批发价, 代理价, 零售价, which is the reverse of the screen order used by markup().
    for (std::size_t i = 0; i < 3; ++i) PriceRates[i] = JetVal(texts[i]);
}
}  // namespace

void Frm库存价格管理::Run() { ui::RunLoaded<Frm库存价格管理>(); }

Frm库存价格管理::Frm库存价格管理() : ui::Window("Frm库存价格管理", QStringLiteral("库存价格管理")) {
    resize(ui::TwipsToPixelsX(5400), ui::TwipsToPixelsY(5600));
    Label备份 = ui::NewLabel("Label备份", "建议在价格调整前先备份当前数据库!", this, ui::TwipsRect(700, 120, 4500, 400));

    Frame价格关系 = ui::NewGroup(this, "Frame价格关系", "价格关系", ui::TwipsRect(120, 600, 5100, 2000));
    auto field = [](const char* name, QWidget* parent) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QString::fromUtf8(name));
        return t;
    };
    auto label = [](const char* text, QWidget* parent, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setGeometry(ui::TwipsRect(x, y, w, 300));
    };
    Text3 = field("Text3", Frame价格关系);
    Text2 = field("Text2", Frame价格关系);
    Text1 = field("Text1", Frame价格关系);
    const char* captions[] = {"零售价=成本价*", "代理价=成本价*", "批发价=成本价*"};
    for (int i = 0; i < 3; ++i) {
        // Rows stand 500 twips apart, at 320, 820 and 1320; the field starts 30 above its label
        // because it is 40 taller.
        const int y = 320 + i * 500;
        label(captions[i], Frame价格关系, 150, y, 1500);
        markup(i)->setGeometry(ui::TwipsRect(1700, y - 30, 1000, 340));
        label("%", Frame价格关系, 2750, y, 300);
    }
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame价格关系, ui::TwipsRect(3600, 1250, 1200, 400));

    Frame库存价格 = ui::NewGroup(this, "Frame库存价格", "库存价格", ui::TwipsRect(120, 2700, 5100, 1700));
    label("调整系数", Frame库存价格, 150, 340, 1000);
    Text4 = field("Text4", Frame库存价格);
    Text4->setGeometry(ui::TwipsRect(1200, 310, 1000, 340));
    label("%", Frame库存价格, 2250, 340, 300);
    auto check = [this](const char* name, const char* caption, int x) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), Frame库存价格);
        c->setObjectName(QString::fromUtf8(name));
        c->setGeometry(ui::TwipsRect(x, 850, 1100, 340));
        return c;
    };
    Chk零售价 = check("Chk零售价", "零售价", 150);
    Chk代理价 = check("Chk代理价", "代理价", 1300);
    Chk批发价 = check("Chk批发价", "批发价", 2450);
    SmartNetXpButton1 = ui::NewButton("SmartNetXpButton1", "确认(&R)", Frame库存价格, ui::TwipsRect(3600, 1150, 1200, 400));

    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", this, ui::TwipsRect(3720, 4550, 1200, 400));

    ui::SetTabChain({Text3, Text2, Text1, SmartNetXpButton确认, Text4});

    for (int i = 0; i < 3; ++i) {
        // Qt reports the main Enter key and the keypad one as two different keys, so both are
        // bound. The lambda copies i and key, as the loop variables are gone when a key arrives.
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up, Qt::Key_Escape})
            setFieldKey(markup(i), key, [this, i, key] { Markup_KeyDown(i, key); });
    }
    // The signal reports focus moves of the whole application, hence the comparison with the three
    // fields. With this as context object the connection ends together with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (int i = 0; i < 3; ++i)
            if (now == markup(i)) Markup_GotFocus(i);
    });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton1->onClick = [this] { SmartNetXpButton1_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

// Screen position and field number run against each other: position 0 is Text3 and position 2 is
// Text1.
QLineEdit* Frm库存价格管理::markup(int pos) const {
    switch (pos) {
    case 0: return Text3;
    case 1: return Text2;
    default: return Text1;
    }
}

void Frm库存价格管理::Form_Load() {
    DataChanged = false;
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    try {
        auto c = db::Connection::open(CarDbPath());
        // Element 0 is 批发价, 1 代理价 and 2 零售价, the same order in which the texts are stored again.
        // If the read fails, the error is told and the window opens with the three fields blank.
        const auto texts = goods::LoadMarkupTexts(*c);
        Text1->setText(texts[0]);
        Text2->setText(texts[1]);
        Text3->setText(texts[2]);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Text4->clear();
    for (QCheckBox* c : {Chk零售价, Chk代理价, Chk批发价}) c->setChecked(true);
    // Comes after the texts are filled in, because gaining the focus makes Markup_GotFocus
    // remember the field's text for Esc.
    Text3->setFocus();
}

void Frm库存价格管理::SetColor() {
    for (QWidget* w : {static_cast<QWidget*>(Frame价格关系), static_cast<QWidget*>(Frame库存价格),
                       static_cast<QWidget*>(Chk零售价), static_cast<QWidget*>(Chk代理价),
                       static_cast<QWidget*>(Chk批发价)})
        ui::SetBackColor(w, AreaColor);
    // A button takes the colour of what it stands on: the first two lie in the group frames, 取消 on
    // the form itself.
    SmartNetXpButton确认->setFaceColor(AreaColor);
    SmartNetXpButton1->setFaceColor(AreaColor);
    SmartNetXpButton取消->setFaceColor(FormBackColor);
}

void Frm库存价格管理::Markup_GotFocus(int pos) {
    // One remembered text is enough, as one field has the focus at a time; coming back to a field
    // remembers its text anew.
    remembered_ = markup(pos)->text();
    markup(pos)->selectAll();
}

void Frm库存价格管理::Markup_KeyDown(int pos, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // The modulo closes the ring: from position 2 the next is 0. Up adds 2, which is one step
    // back: from 0 it goes to 2, from 2 to 1.
    case Qt::Key_Down: focusField(markup((pos + 1) % 3)); break;
    case Qt::Key_Up: focusField(markup((pos + 2) % 3)); break;
    case Qt::Key_Escape:
        markup(pos)->setText(remembered_);
        markup(pos)->selectAll();
        break;
    default: break;
    }
}

void Frm库存价格管理::SmartNetXpButton确认_Click() {
    const std::array<QString, 3> texts{Text1->text(), Text2->text(), Text3->text()};
    // A mark-up with no number counts as 0; one too large to be a number is told and nothing is stored.
    const std::pair<QLineEdit*, const char*> markups[] = {{Text1, "批发价"}, {Text2, "代理价"}, {Text3, "零售价"}};
    for (const auto& [box, caption] : markups)
        if (!LeadingFieldNumber(box, QString::fromUtf8(caption))) return;
    // The mark-ups are stored before the question is asked, so answering No keeps the new mark-ups
    // and leaves the stock prices as they were.
    try {
        auto c = db::Connection::open(CarDbPath());
        goods::StoreMarkupTexts(*c, texts);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    try {
        // A failure here does not stop the run: the mark-ups are already in the database, and the
        // recomputation below reads them from there instead of from PriceRates.
        LoadPriceRates();
    } catch (const ConversionError&) {
        setRatesFrom(texts);  // a mark-up that is no number counts as 0
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    PlayAlertSound();
    if (ui::Msg(QStringLiteral("确定所有库存的新价格? 确定后数据不能再恢复!"), kConfirmTitle, ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    {
        BusyCursor busy;
        try {
            auto c = db::Connection::open(CarDbPath());
            const auto stored = goods::LoadMarkupTexts(*c);
            goods::RecomputePrices(*c, {JetVal(stored[0]), JetVal(stored[1]), JetVal(stored[2])});
        } catch (const std::exception& e) {
            ShowDbError(e);  // nothing written: every price as before
            return;
        }
    }
    WriteActionLog(QStringLiteral("修改价格比例"));
    DataChanged = true;
}

void Frm库存价格管理::SmartNetXpButton1_Click() {
    if (Text4->text().isEmpty()) return;
    // "1,000" is refused, never taken for 1 %.
    const std::optional<double> typed = NumberFieldValue(Text4, QStringLiteral("调整系数"), {.leading = true});
    // No value means the entry was refused, so nothing has been asked or written yet.
    if (!typed) return;
    const double percent = *typed;
    PlayAlertSound();
    if (ui::Msg(QStringLiteral("是否确任库存价格调整") + Text4->text() + QStringLiteral("% ?"), kConfirmTitle,
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    {
        BusyCursor busy;
        try {
            auto c = db::Connection::open(CarDbPath());
            // The flags run 零售价, 代理价, 批发价, the opposite of the mark-up arrays above; swapping two
            // of them would raise the wrong price.
            goods::RaisePrices(*c, percent, {Chk零售价->isChecked(), Chk代理价->isChecked(), Chk批发价->isChecked()});
        } catch (const std::exception& e) {
            ShowDbError(e);
            return;
        }
    }
    WriteActionLog(QStringLiteral("调整价格") + Text4->text());
    DataChanged = true;
}

void Frm库存价格管理::SmartNetXpButton取消_Click() {
    hide();
    reject();
}
