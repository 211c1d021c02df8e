/*
 * Turns typed text into the number a field may store, or refuses it with a reason and a message.
 * Text passes through readNumber for its form, then FigureRefusal for the rule's bounds, then the
 * four-decimal or cent reading. The box functions add the message and the focus around that core,
 * so text can be checked without any window through TypedNumber and TypedAmount. FigureRefusal is
 * shared with LineFiguresRefusal, which holds figures that were not typed to the same bounds. An
 * event filter at the end limits how much can be typed.
 */
#include "common/NumberField.h"

#include "common/Convert.h"
#include "platform/ui/MessageBox.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace {

// Reads the form alone; size and sign are left to FigureRefusal. A blank text is none when the
// rule requires a number and 0 otherwise.
std::optional<double> readNumber(const QString& text, NumberRule rule) {
    QString t = text.trimmed();
    if (rule.blanksAnywhere) t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.isEmpty()) return rule.required ? std::nullopt : std::optional<double>(0.0);
    // Takes "5", "5.", ".5" and "1e3", but not a lone "." or sign. The pattern is anchored at the
    // start alone, so what follows the number is judged separately below.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch()) return std::nullopt;
    // Trimming the rest lets the check below also see a digit behind a blank: "1 000" leaves "000"
    // and is refused even under a leading rule, while "12.5 元" leaves "元" and reads as 12.5.
    const QString rest = t.mid(m.capturedLength()).trimmed();
    if (!rest.isEmpty()) {
        if (!rule.leading) return std::nullopt;
        // A digit, separator or second point right after the number means the
        // number goes on: reading only its start would store another number.
        static const QString goesOn = QStringLiteral("0123456789,.，。'_");
        if (goesOn.contains(rest[0])) return std::nullopt;
    }
    // A well-formed text can still be too big for a double: "1e999" becomes infinite and is
    // refused as no number.
    const double v = m.captured(0).toDouble();
    if (!std::isfinite(v)) return std::nullopt;
    return v + 0.0;  // no -0
}

}  // namespace

// `why` is written on refusal alone, so a caller must not read it after a success unless it set a
// value beforehand.
std::optional<double> TypedNumber(const QString& text, NumberRule rule, Refusal* why) {
    const auto refused = [why](Refusal r) {
        if (why) *why = r;
        return std::nullopt;
    };
    std::optional<double> v = readNumber(text, rule);
    if (!v) return refused(Refusal::NotANumber);
    // The bounds see the number as typed, before the four-decimal reading below: -0.00001 under
    // notNegative is refused as negative, whatever it would be stored as.
    if (const std::optional<Refusal> r = FigureRefusal(*v, rule)) return refused(*r);
    if (rule.kind == NumberKind::Quantity) v = StoredQuantity(*v);
    return v;
}

// The order decides which reason is given. The finite test comes first because comparisons with
// NaN are false and would let it through. Size comes before sign, so a price of -100000000 is
// TooLarge and not Negative. A value equal to kMaxAmount passes, 0 passes both sign rules, and the
// kind Number has no size limit.
std::optional<Refusal> FigureRefusal(double v, NumberRule rule) {
    if (!std::isfinite(v)) return Refusal::NotANumber;
    if (rule.kind != NumberKind::Number && std::abs(v) > kMaxAmount) return Refusal::TooLarge;
    if ((rule.notNegative || rule.kind == NumberKind::Price) && v < 0) return Refusal::Negative;
    if (rule.notPositive && v > 0) return Refusal::Positive;
    return std::nullopt;
}

std::optional<QString> LineFiguresRefusal(int row, const QString& code, const QString& name,
                                          std::initializer_list<LineFigure> figures) {
    // Figures are checked in the order given and the first refusal ends the search, so the
    // caller's order decides which of several bad figures is named.
    for (const LineFigure& f : figures) {
        const std::optional<Refusal> why = FigureRefusal(f.value, f.rule);
        if (!why) continue;
        QString says;
        switch (*why) {
        case Refusal::TooLarge: says = QStringLiteral("不能超过99999999.99"); break;
        case Refusal::Negative: says = QStringLiteral("不能为负数"); break;
        case Refusal::Positive: says = QStringLiteral("不能为正数"); break;
        case Refusal::NotANumber: says = QStringLiteral("必须是数字"); break;
        }
        const QString line = row > 0 ? QStringLiteral("第%1行").arg(row) : QString();
        return line + u'\'' + name.trimmed() + QStringLiteral("'(") + code.trimmed() +
               QStringLiteral(")的") + f.caption + says + u'!';
    }
    return std::nullopt;
}

// NotANumber leaves the switch for the last return, which also gives the function a result for a
// value outside the enum.
QString RefusalMessage(const QString& caption, Refusal why) {
    switch (why) {
    case Refusal::TooLarge: return TooLargeMessage(caption);
    case Refusal::Negative: return NegativeMessage(caption);
    case Refusal::Positive: return caption + QStringLiteral("不能为正数,请重新输入!");
    case Refusal::NotANumber: break;
    }
    return NotANumberMessage(caption);
}

QString NotANumberMessage(const QString& caption) { return caption + QStringLiteral("必须是数字,请重新输入!"); }

QString NegativeMessage(const QString& caption) { return caption + QStringLiteral("不能为负数,请重新输入!"); }

QString TooLargeMessage(const QString& caption) {
    return caption + QStringLiteral("不能超过99999999.99,请重新输入!");
}

QString AmountRefusal(const QString& caption, bool tooLarge) {
    return tooLarge ? TooLargeMessage(caption) : NotANumberMessage(caption);
}

// `tooLarge` is cleared first, so a flag left over from an earlier call cannot pick the wrong
// message.
std::optional<double> TypedAmount(const QString& text, NumberRule rule, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    const std::optional<double> v = TypedNumber(text, rule);
    if (!v) return v;
    // The limit is tested on the cent amount, the figure that is returned, and not on the number
    // as typed.
    const double cents = CentAmount(*v);
    if (std::abs(cents) > kMaxAmount) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    return cents;
}

namespace {

// A refused box: told, and the focus back on it with its text kept for correcting.
std::optional<double> told(QLineEdit* box, std::optional<double> v, const QString& refusal) {
    // The value passes through unchanged, so callers can return this call directly; `refusal` is
    // ignored when there is a value.
    if (!v) {
        ui::Msg(refusal, QStringLiteral("提示"), ui::Icon::Information);
        ui::Window::focusField(box);
    }
    return v;
}

// The caption a label names: its text without blanks ("单  价" is "单价").
QString captionOf(const QLabel* label) {
    // A null label gives an empty caption, and the message then starts with its fixed words.
    QString caption = label ? label->text() : QString();
    caption.remove(QRegularExpression(QStringLiteral("\\s")));
    return caption;
}

}  // namespace

std::optional<double> NumberFieldValue(QLineEdit* box, const QString& caption, NumberRule rule) {
    Refusal why = Refusal::NotANumber;
    const std::optional<double> v = TypedNumber(box->text(), rule, &why);
    return told(box, v, v ? QString() : RefusalMessage(caption, why));
}

std::optional<double> NumberFieldValue(QLineEdit* box, const QLabel* label, NumberRule rule) {
    return NumberFieldValue(box, captionOf(label), rule);
}

// The rule is a copy, so setting the flag leaves the caller's rule as it was.
std::optional<double> NotNegativeFieldValue(QLineEdit* box, const QString& caption, NumberRule rule) {
    rule.notNegative = true;
    return NumberFieldValue(box, caption, rule);
}

std::optional<double> AmountFieldValue(QLineEdit* box, const QString& caption, NumberRule rule) {
    bool tooLarge = false;
    const std::optional<double> v = TypedAmount(box->text(), rule, &tooLarge);
    return told(box, v, AmountRefusal(caption, tooLarge));
}

std::optional<double> AmountFieldValue(QLineEdit* box, const QLabel* label, NumberRule rule) {
    return AmountFieldValue(box, captionOf(label), rule);
}

// Catches ConversionError alone; any other exception goes on to the caller.
std::optional<double> LeadingFieldNumber(const QString& text, const QString& caption) {
    try {
        return LeadingNumber(text);
    } catch (const ConversionError&) {
        ui::Msg(NotANumberMessage(caption), QStringLiteral("提示"), ui::Icon::Information);
        return std::nullopt;
    }
}

std::optional<double> LeadingFieldNumber(QLineEdit* box, const QString& caption) {
    const std::optional<double> v = LeadingFieldNumber(box->text(), caption);
    if (!v) ui::Window::focusField(box);
    return v;
}

namespace {

// Watches a box's events before the box handles them and works out what text each would add. The
// box is its parent, so the filter lives as long as the box and box_ stays valid.
class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit* box, int length) : QObject(box), box_(box), length_(length) {}

    // A text that would not fit is refused whole and told by a beep: never a part of it
    // taken silently, which would store another number than the one typed.
    bool eventFilter(QObject*, QEvent* e) override {
        QString added;
        if (e->type() == QEvent::KeyPress) {
            // Paste is tested first because its key event carries no printable text. Keys such as
            // Backspace carry none either, so they add nothing here and still work in a full box.
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Paste)) added = QGuiApplication::clipboard()->text();
            else if (!k->text().isEmpty() && k->text()[0].isPrint()) added = k->text();
        } else if (e->type() == QEvent::InputMethod) {
            // Just the committed text counts; what an input method is still composing has not
            // entered the box.
            added = static_cast<QInputMethodEvent*>(e)->commitString();
        } else if (e->type() == QEvent::Drop) {
            if (const QMimeData* m = static_cast<QDropEvent*>(e)->mimeData()) added = m->text();
        }
        if (added.isEmpty() || box_->isReadOnly()) return false;
        // Selected text is about to be replaced, so it does not count: with a limit of 12, a full
        // box with 3 characters selected takes 3 more (12 - 3 + 3 = 12) but not 4.
        if (box_->text().size() - box_->selectedText().size() + added.size() <= length_) return false;
        Beep();
        return true;  // swallowed
    }

private:
    QLineEdit* box_;
    int length_;
};

}  // namespace

// The box owns the new filter, so nobody has to delete it. A second call adds a filter and does
// not replace the first, so the smaller length then decides.
void LimitTyping(QLineEdit* box, int length) { box->installEventFilter(new TypingLimit(box, length)); }
