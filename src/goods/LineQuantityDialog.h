#pragma once
// The frame of the quantity dialogs of one document line (purchases, requisitions): the
// goods and stock boxes, the quantity, price, rate and price-with-tax boxes and their keys,
// the line and its stock row read once, the question before storing, and the close. Each
// dialog keeps its layout, captions, switches, entry rules and its store. Included by the
// line quantity dialogs only.
#include "common/KeptPrice.h"
#include "goods/LineStock.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <initializer_list>
#include <optional>

class LineQuantityDialog : public ui::Window {
public:
    void SetLocalNext();

    virtual void SetShow() = 0;
    virtual void Text5_Enter() = 0;
    virtual void Text6_Enter() = 0;
    virtual void Text10_Enter() = 0;
    virtual void Text9_Enter() = 0;
    virtual void Check1_Click() = 0;
    virtual void SmartNetXpButton确认明细_Click() = 0;
    virtual void SmartNetXpButton取消_Click() = 0;
    virtual void SmartNetXpButton历史记录_Click() = 0;

    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12, *Text13,
        *Text14, *Text15;
    QCheckBox* Check1;
    ui::XpButton *SmartNetXpButton确认明细, *SmartNetXpButton取消, *SmartNetXpButton历史记录;

protected:
    // Sized as designed (twips), its status bar named as the tests know it.
    LineQuantityDialog(const char* name, const QString& caption, int width, int height);

    // A label at (x, y) in the parent, twips, and its box boxLeft further on.
    static QLineEdit* labelled(QWidget* parent, const char* label, const char* caption, const char* box, int x, int y,
                               int labelWidth, int boxLeft, int boxWidth, QLabel*& labelOut);
    static void showOnly(std::initializer_list<QLineEdit*> boxes);  // read-only, no focus
    // The help lines, the Return keys, Escape, F3/Up back to the quantity (only while it
    // takes typing, for the rate boxes where rateKeysGuarded), the buttons and the tax box. The quantity box
    // selects its text on entry where selectQuantity.
    void wireEntry(bool selectQuantity, bool rateKeysGuarded);
    // The area colour on the frames, the menu colour on the button frame and the buttons.
    void paint(std::initializer_list<QWidget*> areas, QWidget* menu);
    void onEscape() override { SmartNetXpButton取消_Click(); }

    void focusQuantity();
    // The line by `sql` (its 库编号 seventh) and its stock row; none (and a message on an
    // error) when it is not there.
    std::optional<goods::LineWithStock> readLine(const QString& sql, qint64 lineId);
    // The six goods boxes from the line's first six columns, and the stock and its cost.
    void showGoods(const goods::LineWithStock& read, std::initializer_list<QLineEdit*> boxes);
    // The quantity, the price and its amount, and the rate from columns 7 to 10.
    void showFigures(const std::vector<QVariant>& r);
    std::optional<double> typedRate() const;
    static bool ask(const QString& text, const QString& title);  // Yes (the default) or No
    // "Is this the quantity?"; No puts the focus on the next box.
    bool confirmQuantity();
    void changedMeanwhile();  // the message, the line again, the quantity
    void stored();            // DataChanged, and closed
    void openHistory(QLineEdit* code, QString& historyCode, const QString& window);

    bool found_ = false;
    db::FieldValues read_;  // the stored figures as read
    qint64 stockId_ = 0;
    KeptPrice price_, taxPrice_;  // a price left as shown stores its value
};
