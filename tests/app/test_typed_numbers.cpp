// Every window, every text box: texts no number rule takes, and numbers at the edges, typed
// and left with Enter and with Tab. No conversion error reaches the dispatch (every handler
// reads typed numbers through the entry rules), nothing ends the program, and a text the
// rules refuse never lands in a database file.
#include "Fixture.h"

#include "app/Areas.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "common/Windows.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"
#include "platform/db/Database.h"
#include "requisitions/Requisitions.h"
#include "stock/SplitBundle.h"

#include <QAbstractSpinBox>
#include <QDirIterator>
#include <algorithm>
#include <QPointer>
#include <QRegularExpression>
#include <map>

namespace {

struct Typed {
    QString text;
    bool refusedByEveryRule;  // no number rule takes it: it must never be stored
};

const std::vector<Typed>& Texts() {
    static const std::vector<Typed> texts = {
        {QStringLiteral("abc"), true},
        {QStringLiteral("1,000"), true},
        {QStringLiteral("-5"), false},
        {QStringLiteral("1e400"), true},
        {QStringLiteral("1e20"), false},
        {QStringLiteral("NaN"), true},
        {QStringLiteral("１２"), true},
        {QStringLiteral("123456789012345678901234567890"), false},
    };
    return texts;
}

// The change counter of each database file (its header's bytes 24-27, which every committed
// write moves in a rollback journal) with the file's size: a write anywhere changes the map.
std::map<QString, QByteArray> FileStates(const QString& folder) {
    std::map<QString, QByteArray> states;
    QDirIterator it(folder, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray state = QByteArray::number(f.size());
        if (f.open(QIODevice::ReadOnly) && f.seek(24)) state += ':' + f.read(4).toHex();
        states[path] = state;
    }
    return states;
}

bool EntryRuleMessage(const QString& text) {
    static const QRegularExpression rule(QStringLiteral("(必须是数字,请重新输入!|不能超过99999999\\.99,请重新输入!)$"));
    return rule.match(text).hasMatch();
}

// A text box an operator can type into (a date or time field's own box takes no number).
bool Typable(const QLineEdit* box, const QWidget* window) {
    return box->window() == window && box->isVisibleTo(window) && box->isEnabled() && !box->isReadOnly() &&
           box->echoMode() == QLineEdit::Normal && !qobject_cast<const QAbstractSpinBox*>(box->parentWidget());
}

// A box that takes a number: it shows one when the window opens, or the entry rule answers
// for it once something it refuses was typed.
bool ShowsNumber(const QLineEdit* box) {
    return TypedNumber(box->text()).has_value();
}

class TypedNumbersTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RunStartupReaders();
        RegisterAreaWindows();
        MainWidth = ui::PixelsToTwipsX(1024);
        MainHeight = ui::PixelsToTwipsY(768);
    }
};

}  // namespace

TEST_F(TypedNumbersTest, NoTypedTextEndsTheProgramOrStoresARefusedNumber) {
    const QStringList names = RegisteredWindows();
    ASSERT_GE(names.size(), 70);
    // The editors and line dialogs open on the rows their openers chose: one goods item, a
    // purchase document, a requisition and a split document, each with a line.
    auto car = db::Connection::open(CarDbPath());
    car->exec("INSERT INTO 库存表 (编码, 名称, 单位, 仓库, 数量, 金额, 成本, 批发价, 代理价, 另售价, 上限, 下限) "
              "VALUES ('A1', '苹果汁', '瓶', '总仓', 10, 80, 8, 11, 12, 13, 50, 2)");
    const qint64 stockId = car->lastInsertId();
    car->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 业务员) VALUES ('进货', '42', '甲', '2026-12-01', '总仓', '丙')");
    const qint64 purchaseDoc = car->lastInsertId();
    car->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 含税单价, 税率, 审核, 库编号, 仓库) "
              "VALUES (?, 'A1', '苹果汁', 2, '瓶', 8, 9.36, 17, 0, ?, '总仓')",
              {purchaseDoc, stockId});
    const qint64 purchaseLine = car->lastInsertId();
    const qint64 requisition = requisitions::Add(QStringLiteral("总仓"), QString()).id;
    car->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单位, 单价, 含税单价, 税率, 审核, 库编号) "
              "VALUES (?, 'A1', '苹果汁', 1, '瓶', 12, 14.04, 17, 0, ?)",
              {requisition, stockId});
    const qint64 requisitionLine = car->lastInsertId();
    const qint64 split = stock::SplitBundle::Add(false, QStringLiteral("总仓")).id;
    const std::map<QString, std::function<void()>> chosen = {
        {QStringLiteral("Frm汽配进货单编辑"), [&] { DocId = std::int32_t(purchaseDoc); DocMode = 2; }},
        {QStringLiteral("Frm汽配进货单编辑数量"),
         [&] { LineId = std::int32_t(purchaseLine); LineDocType = QStringLiteral("进货"); DocMode = 2; }},
        {QStringLiteral("Frm汽配销售单编辑"), [&] { SaleDocId = std::int32_t(requisition); }},
        {QStringLiteral("Frm汽配销售单编辑数量"), [&] { SaleDocId = std::int32_t(requisition); SaleLineId = std::int32_t(requisitionLine); }},
        {QStringLiteral("Frm库存拆分捆绑编辑"), [&] { DocId = std::int32_t(split); }},
    };
    car.reset();

    QStringList faults;
    QString where;
    SetDbErrorHook([&](const QString& text) { faults << where + ": error told: " + text; });
    const int toldBefore = ui::ToldConversionErrors();

    const int kKeys = 2, kSteps = int(Texts().size()) * kKeys;
    int typedSteps = 0, numberBoxes = 0;
    for (const QString& name : names) {
        // A window closed by a key is opened again and the sweep goes on at the step after it.
        int step = 0, opened = 0;
        bool done = false;
        while (!done && opened++ < 40) {
            ui::ClearModalDrivers();
            ui::ClearShownMessages();
            bool shown = false;
            ui::OnModal(name, [&](QDialog* d) {
                shown = true;
                const QPointer<QDialog> window(d);
                const QList<QLineEdit*> boxes = d->findChildren<QLineEdit*>();
                const std::vector<QPointer<QLineEdit>> kept(boxes.begin(), boxes.end());
                std::vector<bool> numbers;
                for (QLineEdit* b : boxes) numbers.push_back(ShowsNumber(b));
                for (; step < int(kept.size()) * kSteps; ++step) {
                    if (!window || !window->isVisible()) return;  // closed by the last key
                    const std::size_t at = std::size_t(step / kSteps);
                    const Typed& typed = Texts()[std::size_t(step % kSteps / kKeys)];
                    const int key = step % kKeys == 0 ? int(Qt::Key_Return) : int(Qt::Key_Tab);
                    QLineEdit* box = kept[at];
                    if (!box || !Typable(box, window)) continue;
                    where = QStringLiteral("%1 %2 \"%3\" %4")
                                .arg(name, box->objectName(), typed.text,
                                     key == Qt::Key_Return ? QStringLiteral("Enter") : QStringLiteral("Tab"));
                    ++typedSteps;
                    const auto before = FileStates(home());
                    const int told = ui::ToldConversionErrors();
                    ui::ClearShownMessages();
                    ui::Window::focusField(box);
                    box->selectAll();
                    ui::TypeText(box, typed.text);
                    ui::PressKey(box, key);
                    if (ui::ToldConversionErrors() != told) faults << where + ": a conversion error reached the dispatch";
                    bool ruled = false;
                    QStringList others;
                    for (const ui::ShownMessage& m : ui::ShownMessages()) {
                        if (EntryRuleMessage(m.text)) ruled = true;
                        else others << m.text;
                    }
                    if (ruled) numbers[at] = true;
                    if (!typed.refusedByEveryRule || !numbers[at]) continue;
                    // A refused text in a number box: the rule's message or nothing, and no write.
                    if (!others.isEmpty()) faults << where + ": told " + others.join(" / ");
                    if (FileStates(home()) != before) faults << where + ": a database file was written";
                }
                numberBoxes += int(std::count(numbers.begin(), numbers.end(), true));
                done = true;
                if (window && window->isVisible()) window->reject();
            });
            if (const auto c = chosen.find(name); c != chosen.end()) c->second();
            OpenWindow(name, name);
            // A window that opens only on a row chosen in its opener, with none chosen, closes at
            // once: it is left to its own tests.
            if (!shown) break;
            ++step;  // the key that closed the window is not pressed again
        }
    }
    // The sweep reached the windows' boxes, the number boxes among them.
    EXPECT_GT(typedSteps, 4000);
    EXPECT_GT(numberBoxes, 80);
    SetDbErrorHook({});
    EXPECT_EQ(ui::ToldConversionErrors(), toldBefore);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}
