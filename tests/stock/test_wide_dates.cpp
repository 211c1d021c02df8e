// The back-office form's wide date layout on a small report window: the design up
// to 15000 twips, the dates stacked beside a frame above it and kept when narrowed,
// the all-dates button narrow, and the date frame never behind the widened bar.
#include "Fixture.h"

#include "common/BackOfficeReport.h"
#include "platform/ui/Twips.h"

namespace {

QRect twips(const QWidget* c) {
    const QRect g = c->geometry();
    return {ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()), ui::PixelsToTwipsX(g.width()),
            ui::PixelsToTwipsY(g.height())};
}

class DatesReport : public BackOfficeReport {
public:
    DatesReport() : BackOfficeReport("DatesReport", QStringLiteral("日期"), {}) {
        resize(ui::TwipsToPixelsX(11940), ui::TwipsToPixelsY(9000));
        Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 7035, 521));
        Frame5 = ui::NewFrame(this, "Frame5", ui::TwipsRect(7080, 0, 4815, 521));
        Label1 = ui::NewLabel("Label1", "开始日期", Frame5, ui::TwipsRect(120, 230, 720, 180));
        makeDateButton("Cmd开始日期", Frame5)->setGeometry(ui::TwipsRect(960, 130, 1095, 300));
        Label2 = ui::NewLabel("Label2", "结束日期", Frame5, ui::TwipsRect(2190, 230, 720, 180));
        makeDateButton("Cmd结束日期", Frame5)->setGeometry(ui::TwipsRect(3000, 130, 1095, 300));
        All = ui::NewButton("SmartNetXpButton显示所有日期", "&A", Frame5, ui::TwipsRect(4200, 160, 495, 260));
        Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(9360, 600, 1185, 1005));
        useWideDates({Frame5, Label1, Label2, All});
    }
    void SetSQL() override {}
    void Layout() override {
        Frame2->resize(ui::TwipsToPixelsX(ui::PixelsToTwipsX(width()) - 130), Frame2->height());
        placeWideDates(Frame4);
    }
    QWidget *Frame2, *Frame5, *Frame4, *Label1, *Label2, *All;
};

class WideDatesTest : public WindowTest {};

TEST_F(WideDatesTest, AboveTheWidthTheDatesStackBesideTheFrameAndStaySo) {
    DatesReport w;
    w.show();
    const int height = ui::TwipsToPixelsY(9000);
    w.resize(ui::TwipsToPixelsX(15000), height);  // exactly the width: as designed
    EXPECT_FALSE(w.wideDates());
    EXPECT_NEAR(twips(w.Frame5).left(), 7080, 20);
    EXPECT_NEAR(twips(w.Cmd结束日期).left(), 3000, 20);
    EXPECT_NEAR(twips(w.All).width(), 495, 20);
    // The widened bar reaches under the date frame, which stays in front of it.
    EXPECT_GT(w.children().indexOf(w.Frame5), w.children().indexOf(w.Frame2));

    w.resize(ui::TwipsToPixelsX(15015), height);
    ASSERT_TRUE(w.wideDates());
    const auto expectStacked = [&](int frameLeft) {
        const QRect f4 = twips(w.Frame4), f5 = twips(w.Frame5);
        const QRect start = twips(w.Cmd开始日期), end = twips(w.Cmd结束日期), all = twips(w.All);
        EXPECT_NEAR(f5.left(), frameLeft, 20);
        EXPECT_NEAR(f5.top(), f4.top(), 20);
        EXPECT_NEAR(f5.height(), f4.height(), 20);
        EXPECT_NEAR(start.top(), 200, 20);
        EXPECT_NEAR(twips(w.Label1).top(), start.top() + 100, 20);
        EXPECT_NEAR(end.top(), start.top() + end.height() + 50, 20);
        EXPECT_EQ(end.left(), start.left());
        EXPECT_EQ(twips(w.Label2).left(), twips(w.Label1).left());
        EXPECT_NEAR(twips(w.Label2).top(), end.top() + 100, 20);
        EXPECT_NEAR(all.left(), start.left() + start.width() + 100, 20);
        EXPECT_NEAR(all.top(), start.top() + 200, 20);
        EXPECT_NEAR(all.width(), 300, 20);
        EXPECT_NEAR(all.height(), 405, 20);
        EXPECT_NEAR(f5.width(), all.left() + 495 + 100, 20);  // the button's designed width
        // Every date button whole inside the frame and the frame whole inside the window.
        for (const QWidget* b : {static_cast<QWidget*>(w.Cmd开始日期), static_cast<QWidget*>(w.Cmd结束日期), w.All})
            EXPECT_TRUE(QRect(QPoint(0, 0), w.Frame5->size()).contains(b->geometry())) << b->objectName().toStdString();
        EXPECT_LE(w.Frame5->geometry().right(), w.width());
        EXPECT_GT(w.children().indexOf(w.Frame5), w.children().indexOf(w.Frame2));
    };
    const QRect f4 = twips(w.Frame4);
    expectStacked(f4.left() + f4.width() + 50);

    w.resize(ui::TwipsToPixelsX(15360), height);
    expectStacked(f4.left() + f4.width() + 50);
    // Narrowed again: still stacked, moved in so that nothing is cut off.
    w.resize(ui::TwipsToPixelsX(12000), height);
    EXPECT_TRUE(w.wideDates());
    expectStacked(12000 - 130 - twips(w.Frame5).width());
}

}  // namespace
