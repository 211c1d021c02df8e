// The line dialogs of the document editors (purchase and split/bundle lines, requisition lines,
// stocktaking counts) as the operator leaves them: Esc answers the editor what 取消 does, a
// quantity whose sign the document's kind gives takes no minus against it, and a typed price
// with tax goes through the entry rule. Driven over car.mdb of a fresh program folder.
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货单编辑数量.h"
#include "requisitions/Frm汽配销售单编辑数量.h"
#include "stock/Frm库存盘点编辑数量.h"
#include "stock/Stocktaking.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// One dialog on one line: how the editor opens it, and the line as stored.
struct Dialog {
    QString name;                      // the dialog's objectName
    std::function<void()> aim;         // the shared variables its editor sets
    std::function<int()> run;          // loaded and shown modally, as the editor opens it
    std::function<QString()> stored;   // the line's stored quantity (and prices), as text
};

class LineDialogsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        SysChoice = {};
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        stock_ = AddStockRow({{"编码", "A1"}, {"名称", "大米"}, {"单位", "袋"}, {"仓库", "总仓"}, {"数量", 10}, {"金额", 80},
                              {"成本", 8}});
    }

    qint64 purchaseLine(const QString& type, double qty) {
        auto c = car();
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 日期, 仓库) VALUES (?, '7', '2026-12-01', '总仓')", {type});
        const qint64 doc = c->lastInsertId();
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 含税单价, 税率, 审核, 库编号, 仓库) "
                "VALUES (?, 'A1', '大米', ?, '袋', 8, 9.36, 17, 0, ?, '总仓')",
                {doc, qty, stock_});
        return c->lastInsertId();
    }
    qint64 requisitionLine(double qty) {
        auto c = car();
        c->exec("INSERT INTO 出库表 (类型, 销售单号, 日期, 仓库, 出库) VALUES ('领用', '7', '2026-12-01', '总仓', 0)");
        const qint64 doc = c->lastInsertId();
        c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单位, 单价, 含税单价, 税率, 审核, 库编号) "
                "VALUES (?, 'A1', '大米', ?, '袋', 8, 9.36, 17, 0, ?)",
                {doc, qty, stock_});
        return c->lastInsertId();
    }
    qint64 countLine() {
        const qint64 sheet = stock::Stocktaking::AddSheet("总仓");
        qint64 id = 0;
        stock::Stocktaking::AddLine(sheet, stock_, &id);
        car()->exec("UPDATE 盘点明细 SET 盘存数量=1 WHERE 编号=?", {id});
        return id;
    }

    static QString figures(const QString& sql, qint64 id) {
        QStringList out;
        const db::Rows r = car()->query(sql, {id});
        for (const QVariant& v : r.rows.at(0)) out << NumberText(v.toDouble());
        return out.join(' ');
    }
    // A purchase-side line of the type, opened as its editor does (the split/bundle editor in mode 5).
    Dialog purchase(const QString& type, int mode, double qty = 1) {
        const qint64 id = purchaseLine(type, qty);
        return {"Frm汽配进货单编辑数量",
                [=] {
                    LineId = std::int32_t(id);
                    LineDocType = type;
                    DocMode = std::int16_t(mode);
                },
                [] { return ui::RunLoaded<Frm汽配进货单编辑数量>(); },
                [=] { return figures("SELECT 数量, 进货价, 含税单价 FROM 进货明细 WHERE 编号=?", id); }};
    }
    Dialog requisition() {
        const qint64 id = requisitionLine(1);
        return {"Frm汽配销售单编辑数量",
                [=] {
                    SaleLineId = std::int32_t(id);
                    DocMode = 10;
                },
                [] { return ui::RunLoaded<Frm汽配销售单编辑数量>(); },
                [=] { return figures("SELECT 数量, 单价, 含税单价 FROM 出库明细 WHERE 编号=?", id); }};
    }
    Dialog count() {
        const qint64 id = countLine();
        return {"Frm库存盘点编辑数量", [=] { LineId = std::int32_t(id); },
                [] { return ui::RunLoaded<Frm库存盘点编辑数量>(); },
                [=] { return figures("SELECT 盘存数量, 盈亏数量 FROM 盘点明细 WHERE 编号=?", id); }};
    }

    qint64 stock_ = 0;
};

QLineEdit* Quantity(QDialog* d) { return d->findChild<QLineEdit*>("Text5"); }
// 销售价含税 (进价含税) ticked, as the operator does where the requisition mode greys the tax boxes.
QLineEdit* TaxPriceBox(QDialog* d) {
    auto* t = d->findChild<QLineEdit*>("Text9");
    if (!t->isEnabled()) {
        auto* box = d->findChild<QCheckBox*>("Check1");
        if (box->isChecked()) box->click();
        box->click();
    }
    return t;
}
QWidget* Confirm(QDialog* d) { return d->findChild<QWidget*>("SmartNetXpButton确认明细"); }

// 取消, Esc in the quantity box, Esc after typing (the first Esc puts the typing back, the
// second leaves) and Esc on a button: the editor gets one answer, and the line stays.
TEST_F(LineDialogsTest, EscLeavesEveryLineDialogAsCancelDoes) {
    struct Way {
        const char* what;
        std::function<void(QDialog*)> drive;
    };
    const Way ways[] = {
        {"取消", [](QDialog* d) { d->findChild<ui::XpButton*>("SmartNetXpButton取消")->click(); }},
        {"Esc", [](QDialog* d) { ui::PressKey(Quantity(d), Qt::Key_Escape); }},
        {"typed, Esc, Esc",
         [](QDialog* d) {
             QLineEdit* q = Quantity(d);
             const QString before = q->text();
             ui::Window::focusField(q);
             ui::TypeText(q, "7");
             ASSERT_EQ(q->text(), "7");
             ui::PressKey(q, Qt::Key_Escape);
             EXPECT_EQ(q->text(), before);
             EXPECT_TRUE(d->isVisible());
             ui::PressKey(q, Qt::Key_Escape);
         }},
        {"Esc on 确认", [](QDialog* d) {
             Confirm(d)->setFocus();
             ui::PressKey(Confirm(d), Qt::Key_Escape);
         }},
    };
    const std::vector<std::pair<const char*, Dialog>> dialogs{
        {"receipt", purchase("进货", 2)},
        {"purchase return", purchase("进货退货", 3, -1)},
        {"split component", purchase("拆分", 5)},
        {"requisition", requisition()},
        {"stocktaking", count()},
    };
    for (const auto& [what, dialog] : dialogs) {
        const QString before = dialog.stored();
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(what) + ", " + way.what);
            ui::ClearShownMessages();
            dialog.aim();
            DataChanged = true;
            bool open = false;
            ui::OnModal(dialog.name, [&](QDialog* d) {
                open = d->isVisible();
                way.drive(d);
            });
            const int answer = dialog.run();
            EXPECT_TRUE(open);
            EXPECT_EQ(answer, QDialog::Rejected);
            EXPECT_FALSE(DataChanged);
            EXPECT_EQ(dialog.stored(), before);
            EXPECT_TRUE(ui::ShownMessages().empty());
            EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        }
    }
}

// "-5" where the kind stores the line positive is refused and nothing is asked or stored, as in
// a count, which is never below 0; the kind's own minus (a return) takes it.
TEST_F(LineDialogsTest, AMinusAgainstTheKindsSignIsRefusedNotDropped) {
    struct Case {
        const char* what;
        Dialog dialog;
        const char* typed;
        QString refusal;   // empty: stored
        QString stored;    // the stored figures afterwards
    };
    const QString negative = "数量不能为负数,请重新输入!";
    const std::vector<Case> cases{
        {"receipt", purchase("进货", 2), "-5", negative, "1 8 9.36"},
        {"receipt, unsigned", purchase("进货", 2), "5", "", "5 8 9.36"},
        {"transfer", purchase("调拨", 6), "-5", negative, "1 8 9.36"},
        {"split component", purchase("拆分", 5), "-5", negative, "1 8 9.36"},
        {"bundle component", purchase("捆绑", 5), "-5", negative, "1 8 9.36"},
        {"requisition", requisition(), "-5", "数量必须大于0,请重新输入!", "1 8 9.36"},
        {"purchase return, its own minus", purchase("进货退货", 3, -1), "-5", "", "-5 8 9.36"},
        {"purchase return, unsigned", purchase("进货退货", 3, -1), "5", "", "-5 8 9.36"},
        {"stocktaking count", count(), "-5", "盘点数量不能为负数,请重新输入!", "1 0"},
        {"stocktaking count of 0", count(), "0", "", "0 -10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ClearShownMessages();
        c.dialog.aim();
        ui::OnModal(c.dialog.name, [&](QDialog* d) {
            Quantity(d)->setText(QString::fromUtf8(c.typed));
            ui::ScriptAnswers({ui::Answer::Yes});
            static_cast<ui::XpButton*>(Confirm(d))->click();
            if (c.refusal.isEmpty()) return;  // stored: the dialog has closed
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), Quantity(d));
            d->findChild<ui::XpButton*>("SmartNetXpButton取消")->click();
        });
        c.dialog.run();
        EXPECT_EQ(c.dialog.stored(), c.stored);
        EXPECT_EQ(DataChanged, c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(ui::ShownMessages().size(), 1u);  // nothing asked before the refusal
            EXPECT_EQ(ui::ShownMessages()[0].text, c.refusal);
        }
    }
}

// Each kind of field over the numbers at its edges: a quantity or price beyond 99999999.99, a
// price below 0 and a count below 0 are refused with the rule's message before anything is
// asked, the line as it was; the limit itself and a quantity at four decimals store.
TEST_F(LineDialogsTest, QuantitiesAndPricesBeyondWhatAFieldTakesAreRefusedWithTheRulesMessage) {
    struct Case {
        const char* what;
        std::function<Dialog()> dialog;
        const char* box;
        const char* typed;
        QString refusal;  // empty: stored
        QString stored;   // the stored figures afterwards
    };
    const QString qtyLarge = "数量不能超过99999999.99,请重新输入!";
    const auto receipt = [this] { return purchase("进货", 2); };
    const auto line = [this] { return requisition(); };
    const auto counted = [this] { return count(); };
    const std::vector<Case> cases{
        {"receipt 1e20", receipt, "Text5", "1e20", qtyLarge, "1 8 9.36"},
        {"receipt 100000000", receipt, "Text5", "100000000", qtyLarge, "1 8 9.36"},
        {"receipt 99999999.99", receipt, "Text5", "99999999.99", "", "99999999.99 8 9.36"},
        {"receipt at four decimals", receipt, "Text5", "2.00015", "", "2.0002 8 9.36"},
        {"purchase price -3", receipt, "Text6", "-3", "进货价不能为负数,请重新输入!", "1 8 9.36"},
        {"purchase price 1e308", receipt, "Text6", "1e308", "进货价不能超过99999999.99,请重新输入!", "1 8 9.36"},
        {"purchase price 99999999.99", receipt, "Text6", "99999999.99", "", "1 99999999.99 9.36"},
        {"requisition 1e20", line, "Text5", "1e20", qtyLarge, "1 8 9.36"},
        {"requisition price -3", line, "Text6", "-3", "销售价不能为负数,请重新输入!", "1 8 9.36"},
        {"requisition price 100000000", line, "Text6", "100000000", "销售价不能超过99999999.99,请重新输入!", "1 8 9.36"},
        {"count -1", counted, "Text5", "-1", "盘点数量不能为负数,请重新输入!", "1 0"},
        {"count 1e308", counted, "Text5", "1e308", "盘点数量不能超过99999999.99,请重新输入!", "1 0"},
        {"count 99999999.99", counted, "Text5", "99999999.99", "", "99999999.99 99999989.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ClearShownMessages();
        const Dialog dialog = c.dialog();
        dialog.aim();
        ui::OnModal(dialog.name, [&](QDialog* d) {
            QLineEdit* box = d->findChild<QLineEdit*>(c.box);
            box->setText(QString::fromUtf8(c.typed));
            ui::ScriptAnswers({ui::Answer::Yes});
            static_cast<ui::XpButton*>(Confirm(d))->click();
            if (c.refusal.isEmpty()) return;  // stored: the dialog has closed
            EXPECT_TRUE(d->isVisible());
            if (box->isEnabled()) { EXPECT_EQ(QApplication::focusWidget(), box); }
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));  // kept for correcting
            d->findChild<ui::XpButton*>("SmartNetXpButton取消")->click();
        });
        dialog.run();
        EXPECT_EQ(dialog.stored(), c.stored);
        EXPECT_EQ(DataChanged, c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(ui::ShownMessages().size(), 1u);  // nothing asked before the refusal
            EXPECT_EQ(ui::ShownMessages()[0].text, c.refusal);
        }
    }
}

// Prices typed with tax (switches 4 and 5): "abc" and "1,000" in 含税单价 are refused with its
// message, by Enter there or by 确认, before any question; the line keeps its prices.
TEST_F(LineDialogsTest, ThePriceWithTaxIsReadByTheEntryRule) {
    SysChoice[4] = true;
    SysChoice[5] = true;
    struct Press {
        const char* what;
        std::function<void(QDialog*)> press;
    };
    const Press presses[] = {
        {"Enter", [](QDialog* d) { ui::PressKey(d->findChild<QLineEdit*>("Text9"), Qt::Key_Return); }},
        {"确认", [](QDialog* d) { static_cast<ui::XpButton*>(Confirm(d))->click(); }},
    };
    const std::vector<std::pair<const char*, Dialog>> dialogs{
        {"requisition", requisition()},
        {"receipt", purchase("进货", 2)},
    };
    for (const auto& [what, dialog] : dialogs) {
        const QString before = dialog.stored();
        for (const char* typed : {"abc", "1,000"})
            for (const Press& p : presses) {
                SCOPED_TRACE(std::string(what) + ", " + typed + ", " + p.what);
                ui::ClearShownMessages();
                dialog.aim();
                ui::OnModal(dialog.name, [&](QDialog* d) {
                    QLineEdit* t = TaxPriceBox(d);
                    ASSERT_TRUE(t->isEnabled());
                    t->setText(QString::fromUtf8(typed));
                    ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Yes});
                    p.press(d);
                    EXPECT_TRUE(d->isVisible());
                    EXPECT_EQ(t->text(), QString::fromUtf8(typed));  // kept for correcting
                    EXPECT_EQ(QApplication::focusWidget(), t);
                    d->findChild<ui::XpButton*>("SmartNetXpButton取消")->click();
                });
                dialog.run();
                EXPECT_FALSE(DataChanged);
                EXPECT_EQ(dialog.stored(), before);
                ASSERT_EQ(ui::ShownMessages().size(), 1u);
                EXPECT_EQ(ui::ShownMessages()[0].text, "含税单价必须是数字,请重新输入!");
            }
        // The same box with a number stores it, and the price without tax from it.
        dialog.aim();
        ui::OnModal(dialog.name, [](QDialog* d) {
            TaxPriceBox(d)->setText("11.7");
            d->findChild<QLineEdit*>("Text10")->setText("17");
            ui::ScriptAnswers({ui::Answer::Yes});
            ui::PressKey(d->findChild<QLineEdit*>("Text9"), Qt::Key_Return);
        });
        dialog.run();
        EXPECT_TRUE(DataChanged) << what;
        EXPECT_EQ(dialog.stored(), "1 10 11.7") << what;
    }
}

}  // namespace
