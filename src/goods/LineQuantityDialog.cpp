/*
 * Carries the shared behaviour of the dialogs that edit one document line: key wiring, reading and
 * showing the line, the confirming question and the close. The derived dialog creates the boxes
 * and buttons, since the constructor here makes none, and must do so before it calls wireEntry or
 * paint. Keys and clicks then reach the derived class through the virtual handlers. readLine
 * fetches the line with its stock row, and showGoods and showFigures spread its columns over the
 * boxes, so the derived SQL must keep the column positions they expect.
 */
#include "goods/LineQuantityDialog.h"

#include "common/EntryText.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

namespace {
const QString kQtyHelp = QStringLiteral("     回车:确认数量 ");
const QString kPriceHelp = QStringLiteral("     回车:确认价格     F3:修改数量     F8:历史价格");
const QString kRateHelp = QStringLiteral("     回车:确认税率     F3:修改数量");
}  // namespace

LineQuantityDialog::LineQuantityDialog(const char* name, const QString& caption, int width, int height)
    : ui::Window(name, caption) {
    setFixedSize(ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(height));
    statusBar()->setObjectName("StatusBar1");
}

// Returns the box and hands the label back through labelOut. The label sits 40 twips lower than
// the box, and boxLeft counts from x, not from the label's right edge.
QLineEdit* LineQuantityDialog::labelled(QWidget* parent, const char* label, const char* caption, const char* box,
                                        int x, int y, int labelWidth, int boxLeft, int boxWidth, QLabel*& labelOut) {
    labelOut = ui::NewLabel(label, caption, parent, ui::TwipsRect(x, y + 40, labelWidth, 280));
    return ui::NewField(box, 0, parent, ui::TwipsRect(x + boxLeft, y, boxWidth, 330));
}

void LineQuantityDialog::showOnly(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* t : boxes) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
}

// Needs all the boxes, Check1 and the three buttons to exist, as their pointers are used at once.
// The lambdas call virtual handlers when the key or click arrives, so the derived dialog's
// versions run.
void LineQuantityDialog::wireEntry(bool selectQuantity, bool rateKeysGuarded) {
    ui::SetTabChain({Text5, Text6, Text10, Text9, Check1});
    setHelpLine(Text5, kQtyHelp, 1);
    setHelpLine(Text6, kPriceHelp, 1);
    setHelpLine(Text10, kRateHelp, 1);
    setHelpLine(Text9, kPriceHelp, 1);
    std::vector<QWidget*> selecting{Text6, Text10, Text9};
    if (selectQuantity) selecting.insert(selecting.begin(), Text5);
    onFieldEntered(selecting, [](QWidget* f) { static_cast<QLineEdit*>(f)->selectAll(); });
    setFieldKey(Text5, Qt::Key_Return, [this] { Text5_Enter(); });
    setFieldKey(Text6, Qt::Key_Return, [this] { Text6_Enter(); });
    setFieldKey(Text10, Qt::Key_Return, [this] { Text10_Enter(); });
    setFieldKey(Text9, Qt::Key_Return, [this] { Text9_Enter(); });
    CancelOnEscape(this, {Text5, Text6, Text10, Text9}, [this] { SmartNetXpButton取消_Click(); });
    for (QLineEdit* t : {Text6, Text10, Text9}) {
        // The price box Text6 is guarded in each dialog; Text10 and Text9 only where
        // rateKeysGuarded. A guarded box ignores F3 and Up while Text5 is disabled, which keeps
        // the focus off a quantity that can't be typed.
        const bool guarded = t == Text6 || rateKeysGuarded;
        for (int key : {Qt::Key_F3, Qt::Key_Up})
            setFieldKey(t, key, [this, guarded] {
                if (!guarded || Text5->isEnabled()) focusQuantity();
            });
    }
    SmartNetXpButton确认明细->onClick = [this] { SmartNetXpButton确认明细_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton历史记录->onClick = [this] { SmartNetXpButton历史记录_Click(); };
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
}

void LineQuantityDialog::paint(std::initializer_list<QWidget*> areas, QWidget* menu) {
    for (QWidget* w : areas) ui::SetBackColor(w, AreaColor);
    ui::SetBackColor(menu, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认明细, SmartNetXpButton取消, SmartNetXpButton历史记录}) b->setFaceColor(MenuColor);
}

void LineQuantityDialog::focusQuantity() {
    ui::Window::focusField(Text5);
    statusBar()->setPanelText(1, kQtyHelp);
}

// The price box comes first, then the rate box if SysChoice[4] is on; when neither can be entered
// the focus stays where it is.
void LineQuantityDialog::SetLocalNext() {
    if (Text6->isEnabled()) ui::Window::focusField(Text6);
    else if (SysChoice[4] && Text10->isEnabled()) ui::Window::focusField(Text10);
}

std::optional<goods::LineWithStock> LineQuantityDialog::readLine(const QString& sql, qint64 lineId) {
    // Cleared before the read, so both a database error and a missing line leave it false.
    found_ = false;
    std::optional<goods::LineWithStock> read;
    try {
        // 6 is the zero-based position of 库编号 in the SELECT; the same position gives stockId_
        // below.
        read = goods::ReadLineWithStock(sql, lineId, 6);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return std::nullopt;
    }
    if (!read) return std::nullopt;
    found_ = true;
    stockId_ = read->line[6].toLongLong();
    return read;
}

// Boxes take columns from 0 upwards in the order listed, so that order must match the SELECT and
// the list must not be longer than the line.
void LineQuantityDialog::showGoods(const goods::LineWithStock& read, std::initializer_list<QLineEdit*> boxes) {
    std::size_t i = 0;
    for (QLineEdit* box : boxes) box->setText(ValueText(read.line[i++]));
    // A line without its stock row shows no stock.
    const std::optional<goods::StockRow>& stock = read.stock;
    Text14->setText(stock ? NumberText(stock->number(QStringLiteral("数量"))) : QString());
    Text15->setText(stock ? ValueText(stock->field(QStringLiteral("成本"))) : QString());
}

// Positions are zero-based: 7 quantity, 8 price, 10 rate. The amount is worked out from the stored
// values, not from the box texts: 3 at 12.5 formats 37.5.
void LineQuantityDialog::showFigures(const std::vector<QVariant>& r) {
    Text5->setText(NumberText(r[7].toDouble()));
    price_.show(Text6, r[8].toDouble());
    Text11->setText(FormatAmount(r[7].toDouble() * r[8].toDouble()));
    Text10->setText(ValueText(r[10]));
}

std::optional<double> LineQuantityDialog::typedRate() const {
    return NumberFieldValue(Text10, QStringLiteral("税率"), {.leading = true, .required = false});
}

bool LineQuantityDialog::ask(const QString& text, const QString& title) {
    return ui::Msg(text, title, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) == ui::Answer::Yes;
}

// Yes leaves the focus alone and lets the caller go on; No returns false after moving to the next
// box.
bool LineQuantityDialog::confirmQuantity() {
    if (ask(QStringLiteral("是否确认'") + Text2->text() + QStringLiteral("' 数量为:") + Text5->text() + u'?',
            QStringLiteral("添加确认")))
        return true;
    SetLocalNext();
    return false;
}

// The line is shown again before the focus moves, so the user resumes from the figures now stored.
void LineQuantityDialog::changedMeanwhile() {
    ui::Msg(db::ChangedMeanwhileMessage());
    SetShow();
    focusQuantity();
}

// DataChanged is set before the dialog closes, so code resuming after it already sees the change.
void LineQuantityDialog::stored() {
    DataChanged = true;
    hide();
    accept();
}

void LineQuantityDialog::openHistory(QLineEdit* code, QString& historyCode, const QString& window) {
    // Set before the window opens, so code that reads it during opening finds this line's goods.
    historyCode = code->text();
    OpenWindow(window, QStringLiteral("历史价格"));
}
