/*
 * Checks how date texts are read, how a day is picked through the calendar dialog onto a button or
 * a label, which start date is remembered, and how a range is cut into calendar months. The window
 * tests work on program-wide values: DateSel is set before each pick, and DayEndTime, which
 * decides the business date, is put back after each test. The month slices depend on none of this
 * and run without a window.
 */
#include "Fixture.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/dialogs/Frm日期设置.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"

#include <QLabel>

namespace {

// Keeps DayEndTime across each test, since one of them moves it to the last millisecond of the day
// and would otherwise leave yesterday as the business date for tests run later in the same
// process.
class DateRangeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Read after the base set-up, so TearDown puts back whatever value that step leaves.
        dayEnd_ = DayEndTime;
    }
    void TearDown() override {
        DayEndTime = dayEnd_;
        WindowTest::TearDown();
    }

private:
    QTime dayEnd_;
};

// The year comes first, with dashes or slashes and one or two digits for month and day; blanks
// around the text and a time after it are dropped. Anything else gives an invalid QDate, as do 29
// February of 2023, which is no leap year, and a text with the day first.
TEST_F(DateRangeTest, CaptionsReadAsDates) {
    struct Case {
        QString text;
        QDate date;
    } cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)}, {"2024-3-5", QDate(2024, 3, 5)},   {"2024/3/5", QDate(2024, 3, 5)},
        {" 2024-03-05 ", QDate(2024, 3, 5)}, {"2024-03-05 12:30:00", QDate(2024, 3, 5)},
        {"", QDate()},                       {"abc", QDate()},                  {"2023-02-29", QDate()},
        {"05.03.2024", QDate()},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDateText(c.text), c.date) << c.text.toStdString();
}

// The return value tells whether the day changed, not whether a day was clicked: clicking
// 2024-02-29 on a caption of 2024-02-29 returns false.
TEST_F(DateRangeTest, PickWritesANewDayAndKeepsTheCaptionOtherwise) {
    const QDate today = QDate::currentDate();
    struct Case {
        QString caption;
        QDate clicked;  // invalid: the calendar is closed
        QDate shown;    // the calendar's day as it opens
        QString after;
        bool changed;
    } cases[] = {
        {"2024-02-29", QDate(2024, 3, 5), QDate(2024, 2, 29), "2024-03-05", true},
        {"2024-02-29", QDate(), QDate(2024, 2, 29), "2024-02-29", false},
        {"2024-02-29", QDate(2024, 2, 29), QDate(2024, 2, 29), "2024-02-29", false},
        {"2024-3-5", QDate(2025, 1, 1), QDate(2024, 3, 5), "2025-01-01", true},
        // An unreadable caption opens on today and survives a closed calendar.
        {"abc", QDate(2024, 3, 5), today, "2024-03-05", true},
        {"abc", QDate(), today, "abc", false},
    };
    ui::XpButton button("Cmd开始日期", {});
    QLabel label;
    for (const Case& c : cases) {
        for (bool onLabel : {false, true}) {
            // The year 2000 occurs in no case, so a calendar that opened on DateSel instead of the
            // caption would fail the check of the shown day.
            DateSel = QDateTime(QDate(2000, 1, 1), QTime(0, 0));  // left over from an earlier pick
            QDate shown;
            // Set before PickDate, which comes back only when the dialog is closed; the handler
            // therefore has to click a day or reject.
            ui::OnModal("Frm日期设置", [&](QDialog* d) {
                auto& w = static_cast<Frm日期设置&>(*d);
                shown = w.Calendar1->selectedDate();
                if (c.clicked.isValid())
                    w.Calendar1_Click(c.clicked);
                else
                    d->reject();
            });
            bool changed;
            QString after;
            if (onLabel) {
                label.setText(c.caption);
                changed = PickDate(&label);
                after = label.text();
            } else {
                button.setText(c.caption);
                changed = PickDate(&button);
                after = button.text();
            }
            const std::string what = c.caption.toStdString() + (onLabel ? " (label)" : " (button)");
            EXPECT_EQ(shown, c.shown) << what;
            EXPECT_EQ(after, c.after) << what;
            EXPECT_EQ(changed, c.changed) << what;
            EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << what;
        }
    }
}

TEST_F(DateRangeTest, RememberedStartDateFallsBackToTheBusinessDate) {
    DayEndTime = QTime(23, 59, 59, 999);  // before the day change all day: the business date is yesterday
    const QString business = BusinessDate();
    ASSERT_EQ(business, QDate::currentDate().addDays(-1).toString("yyyy-MM-dd"));
    const QString key = QStringLiteral("会员统计开始日期");
    EXPECT_EQ(RememberedDate(key), business);  // shipped empty
    struct Case {
        QString stored, read;
    } cases[] = {
        {"2024-03-05", "2024-03-05"}, {"2024/3/5", "2024-03-05"}, {"2024-03-05 00:00:00", "2024-03-05"},
        {"", business},               {"abc", business},          {"2023-02-29", business},
    };
    // A readable text comes back as yyyy-MM-dd however it was stored, so 2024/3/5 gives
    // 2024-03-05; an empty or impossible one gives the business date.
    for (const Case& c : cases) {
        SetCashState(key, c.stored);
        EXPECT_EQ(RememberedDate(key), c.read) << c.stored.toStdString();
    }
    // A key without a row falls back in the same way as an empty value.
    EXPECT_EQ(RememberedDate(QStringLiteral("没有这一行")), business);
}

}  // namespace

// Both ends of a slice are inclusive, and only the first and last are cut short by the range: 31
// January to 1 March gives 31 January alone, the whole of February and 1 March alone. An invalid
// start gives no slice.
TEST(MonthSlices, CalendarMonthsOfTheRange) {
    using S = std::vector<DateSlice>;
    const struct {
        QDate from, to;
        S slices;
    } cases[] = {
        {QDate(2026, 1, 31), QDate(2026, 3, 1),
         S{{QDate(2026, 1, 31), QDate(2026, 1, 31)}, {QDate(2026, 2, 1), QDate(2026, 2, 28)},
           {QDate(2026, 3, 1), QDate(2026, 3, 1)}}},
        {QDate(2026, 5, 3), QDate(2026, 5, 3), S{{QDate(2026, 5, 3), QDate(2026, 5, 3)}}},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), S{{QDate(2026, 3, 1), QDate(2026, 3, 31)}}},
        {QDate(2025, 12, 1), QDate(2026, 1, 31),
         S{{QDate(2025, 12, 1), QDate(2025, 12, 31)}, {QDate(2026, 1, 1), QDate(2026, 1, 31)}}},
        {QDate(2026, 5, 4), QDate(2026, 5, 3), S{{QDate(2026, 5, 4), QDate(2026, 5, 3)}}},  // reversed: runs, finds none
        {QDate(), QDate(2026, 5, 3), S{}},
    };
    for (const auto& t : cases) EXPECT_EQ(MonthSlices(t.from, t.to), t.slices) << t.from.toString().toStdString();
    EXPECT_EQ(MonthSlices(QDate(2024, 1, 1), QDate(2025, 12, 31)).size(), 24u);
}
