// A conversion error escaping a key, click or grid handler: told with its own text, nothing
// after the failing step runs, and the window (and a modal loop under it) goes on.
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Window.h"

#include <QLineEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Sends key presses and clicks into small windows whose handlers throw ConversionError partway,
// then reads the recorded messages and a pair of counters to see how far each handler got. The
// fixture turns on the ui test mode and clears the shown messages and modal drivers around each
// test, because that state lives outside the windows. The last test opens no window and checks the
// conversions themselves, called directly and from SQL.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetTestMode(true);
        ui::ClearShownMessages();
        ui::ClearModalDrivers();
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
    }
};

// A field whose Enter handler and a button whose click overflow halfway.
class Overflowing : public ui::Window {
public:
    explicit Overflowing(const QString& name) : Window(name, name) {
        field = new QLineEdit(this);
        field->setObjectName("Text1");
        button = new ui::XpButton("Command1", "确定", this);
        grid = new ui::FlexGrid("MSFlexGrid1", this);
        // One lambda serves the key, the click and the grid. 1e400 is beyond the largest double
        // (about 1.8e308), so JetVal throws between the two counters: started rises, finished
        // stays. It holds this, so it must not be called once the window is gone.
        const auto overflow = [this] {
            ++started;
            field->setText(NumberText(JetVal("1e400")));
            ++finished;
        };
        setFieldKey(field, Qt::Key_Return, overflow);
        button->onClick = overflow;
        // The grid wants a bool back, but the throw leaves before the return is reached.
        grid->onKeyDown = [overflow](int, Qt::KeyboardModifiers) -> bool {
            overflow();
            return false;
        };
    }
    QLineEdit* field;
    ui::XpButton* button;
    ui::FlexGrid* grid;
    int started = 0, finished = 0;
};

}  // namespace

TEST_F(DispatchTest, AConversionErrorInAKeyClickOrGridHandlerIsToldAndGoesNoFurther) {
    Overflowing w("FrmOverflow");
    w.show();
    // The count may already be above zero from earlier tests, so only the rise of three is
    // compared.
    const int told = ui::ToldConversionErrors();
    ui::PressKey(w.field, Qt::Key_Return);
    w.button->click();
    ui::PressKey(w.grid, Qt::Key_Down);
    EXPECT_EQ(w.started, 3);
    EXPECT_EQ(w.finished, 0);
    EXPECT_EQ(ui::ToldConversionErrors(), told + 3);
    ASSERT_EQ(ui::ShownMessages().size(), 3u);
    for (const ui::ShownMessage& m : ui::ShownMessages()) {
        EXPECT_EQ(m.text, "溢出");
        EXPECT_EQ(m.icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(w.isVisible());
}

TEST_F(DispatchTest, AThrowInsideANestedModalWindowIsCaughtThereAndItsLoopGoesOn) {
    Overflowing outer("FrmOuter");
    Overflowing inner("FrmInner");
    bool innerStillOpen = false, afterModal = false;
    // Registered before the click, since ShowModal does not return until the inner window closes,
    // which this driver brings about with accept().
    ui::OnModal("FrmInner", [&](QDialog*) {
        ui::PressKey(inner.field, Qt::Key_Return);
        // Read before accept(), which hides the window.
        innerStillOpen = inner.isVisible();
        inner.accept();
    });
    // Replaces the overflowing click, so afterModal stays false if the inner error passes out
    // through ShowModal.
    outer.button->onClick = [&] {
        EXPECT_EQ(ui::ShowModal(&inner), QDialog::Accepted);
        afterModal = true;
    };
    outer.show();
    outer.button->click();
    EXPECT_EQ(inner.started, 1);
    EXPECT_EQ(inner.finished, 0);
    EXPECT_TRUE(innerStillOpen);
    EXPECT_TRUE(afterModal);
    EXPECT_EQ(ui::LastMessage(), "溢出");
}

TEST(ConversionTest, FormatAndValOfInfinityOrNaNRaiseTheConversionErrorNeverZero) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (const double v : {inf, -inf, nan}) EXPECT_THROW(JetFormat(v, "####0.#0"), ConversionError);
    EXPECT_THROW(JetVal("1e400"), ConversionError);
    // 300 hex digits make about 16^300, near 1e361, too large for a double.
    EXPECT_THROW(JetVal("&H" + QString(300, 'F')), ConversionError);
    EXPECT_EQ(JetVal("NaN"), 0);  // no number at its start
    auto c = db::Connection::memory();
    c->exec("CREATE TABLE t (v REAL, s TEXT)");
    // Infinity is bound as a parameter into v while s keeps the text, so the queries below meet
    // both a stored infinity and a text that overflows when read.
    c->exec("INSERT INTO t VALUES (?, '1e400')", {inf});
    for (const char* sql : {"SELECT Format(v, '0') FROM t", "SELECT Val(v) FROM t", "SELECT Val(s) FROM t",
                            "SELECT Format(s, '0.00') FROM t"})
        EXPECT_THROW(c->query(sql), ConversionError) << sql;
    // The connection serves on, and a database error stays one.
    EXPECT_EQ(c->scalar("SELECT Format(2.5, '0.0')").toString(), "2.5");
    EXPECT_THROW(c->query("SELECT nosuch FROM t"), db::Error);
}
