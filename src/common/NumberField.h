#pragma once
// The entry rule of every money, quantity and count field: a field stores the
// number that was typed or nothing. A text with no number, or one cut short at
// a thousands separator ("1,000" is not 1), is refused with
// "<caption>必须是数字,请重新输入!" instead of being taken for 0 or 1.
#include <QString>
#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;

// What a field holds, for the limits the rule adds to reading the number.
enum class NumberKind {
    Number,    // any number
    Quantity,  // refused above kMaxAmount (either sign) as an amount is; read at four decimals (StoredQuantity)
    Price,     // refused above kMaxAmount and below 0
};

struct NumberRule {
    // The field reads the number its text begins with, so a unit may follow
    // ("12.5元" is 12.5); otherwise the whole text must be the number.
    bool leading = false;
    // An empty (or blank) text is refused; when not required it reads as 0.
    bool required = true;
    // Blanks anywhere in the text are passed over (" 3 0" is 30), as an amount typed on a
    // keypad with stray spaces means.
    bool blanksAnywhere = false;
    NumberKind kind = NumberKind::Number;
    // A number below 0 is refused: a counted or opening quantity, or one whose sign the
    // document's kind gives.
    bool notNegative = false;
    // A number above 0 is refused: a stored quantity of a kind whose lines go out.
    bool notPositive = false;
};

// Why a rule refused a text.
enum class Refusal { NotANumber, TooLarge, Negative, Positive };

// The message of a refusal: NotANumberMessage, TooLargeMessage or NegativeMessage.
QString RefusalMessage(const QString& caption, Refusal why);

// The rule's bounds on a number that came by another road than its field (an import, a copied
// document, the file): the refusal the field would make of it, none when the field takes it.
std::optional<Refusal> FigureRefusal(double v, NumberRule rule);

// The bounds the line dialogs enter a line's figures with: a price, and a quantity whose sign
// the document's kind gives (+1: not below 0, -1: not above 0, 0: either).
constexpr NumberRule kPriceBounds{.kind = NumberKind::Price};
constexpr NumberRule QuantityBounds(int sign) {
    return {.kind = NumberKind::Quantity, .notNegative = sign > 0, .notPositive = sign < 0};
}

// One figure of a document line, under the rule of the field that enters it.
struct LineFigure {
    QString caption;  // 数量, 进货价 ...
    double value = 0;
    NumberRule rule;
};
// A line's figures checked by a posting service as its fields would check them: the refusal of
// the first one out of bounds, naming the line by its row (from 1; 0: a header's goods, no row),
// name and code ("第2行'苹果汁'(A001)的进货价不能为负数!"); none when all are within them.
std::optional<QString> LineFiguresRefusal(int row, const QString& code, const QString& name,
                                          std::initializer_list<LineFigure> figures);

// The number the text holds under the rule; none when it is refused, `why` then telling
// the reason. Blanks around the number are allowed; the decimal point is always ".".
std::optional<double> TypedNumber(const QString& text, NumberRule rule = {}, Refusal* why = nullptr);

// A money amount under the rule: the number, refused above kMaxAmount (either sign), and
// at the cent (CentAmount). A refused text gives none; `tooLarge` tells which refusal.
std::optional<double> TypedAmount(const QString& text, NumberRule rule = {}, bool* tooLarge = nullptr);

// "<caption>不能超过99999999.99,请重新输入!".
QString TooLargeMessage(const QString& caption);

// "<caption>必须是数字,请重新输入!".
QString NotANumberMessage(const QString& caption);

// "<caption>不能为负数,请重新输入!".
QString NegativeMessage(const QString& caption);

// The box's number under the rule. When it is refused, the rule's message names the
// caption, the box gets the focus with its text selected (kept for
// correcting) and the result is none: the caller stores nothing.
std::optional<double> NumberFieldValue(QLineEdit* box, const QString& caption, NumberRule rule = {});
// The caption is the label's text, without its blanks ("单  价" names "单价").
std::optional<double> NumberFieldValue(QLineEdit* box, const QLabel* label, NumberRule rule = {});
// The same with `notNegative`: a number below 0 refused with NegativeMessage.
std::optional<double> NotNegativeFieldValue(QLineEdit* box, const QString& caption, NumberRule rule = {});

// The box's money amount (TypedAmount), told and focused as NumberFieldValue does.
std::optional<double> AmountFieldValue(QLineEdit* box, const QString& caption, NumberRule rule = {});
std::optional<double> AmountFieldValue(QLineEdit* box, const QLabel* label, NumberRule rule = {});

// At most `length` characters by typing, pasting or an input method, while
// text set by the program may be longer (a box's maxLength would cut that too).
void LimitTyping(QLineEdit* box, int length);

// The typing limit of a money box: "-99999999.99" fits.
constexpr int kAmountTyping = 12;

// The message of an amount TypedAmount refused: TooLargeMessage or NotANumberMessage.
QString AmountRefusal(const QString& caption, bool tooLarge);

// The number a typed text begins with, as LeadingNumber reads it (no number is 0); none,
// after telling NotANumberMessage(caption), for one too large to be a number ("1e999").
// With a box, the box then gets the focus.
std::optional<double> LeadingFieldNumber(const QString& text, const QString& caption);
std::optional<double> LeadingFieldNumber(QLineEdit* box, const QString& caption);
