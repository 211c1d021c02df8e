// A kiosk's 1024x768 screen without a window manager: every window opens inside the
// screen, and every control it shows lies whole inside its window and its frames,
// clear of the status bar. The checks run in a child process whose offscreen screen
// is 1024x768.
#include "Fixture.h"
#include "KioskScreen.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "common/Windows.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"
#include "requisitions/Requisitions.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

QRect InWindow(const QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

// Content of a scroll area's viewport moves under it: it is shown by scrolling, not cut.
bool Scrolled(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

QString Described(const QWidget* w) {
    const QRect r = InWindow(w);
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(w->metaObject()->className(), w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What of the window lies off the screen, and the shown controls cut by the window's edge,
// a frame's edge or the status bar.
QStringList Faults(QWidget* window) {
    QStringList out;
    const QRect screen = window->screen()->geometry();
    if (!screen.contains(window->frameGeometry()))
        out << QStringLiteral("window %1x%2 at %3,%4 leaves the screen")
                   .arg(window->frameGeometry().width())
                   .arg(window->frameGeometry().height())
                   .arg(window->frameGeometry().x())
                   .arg(window->frameGeometry().y());
    const QWidget* bar = window->findChild<ui::StatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar && !bar->isVisibleTo(window)) bar = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->size().isEmpty() || Scrolled(w)) continue;
        // Inside its parent (the window for the window's own controls); a control cut with its
        // parent is told once, as the parent.
        const QRect r = InWindow(w);
        if ((r & InWindow(w->parentWidget())) != r) out << Described(w) + " is cut off";
        if (bar && w != bar && w->parentWidget() == window && r.intersects(bar->geometry()))
            out << Described(w) + " lies under the status bar";
    }
    return out;
}

class WindowGeometryTest : public KioskWindowTest {};

}  // namespace

TEST_F(WindowGeometryTest, EveryWindowFitsTheKioskScreen) {
    if (!OnKioskScreen()) return;
    const QStringList names = RegisteredWindows();
    ASSERT_GE(names.size(), 70);
    // The requisition editor opens only on a requisition that is there.
    SaleDocId = std::int32_t(requisitions::Add(QStringLiteral("总仓"), QString()).id);
    QStringList notOpened;
    // Windows as designed, and maximized where the workstation keeps its windows maximized.
    for (const std::int16_t state : {0, 2})
    for (const QString& name : names) {
        MainWindowState = state;
        SCOPED_TRACE((name + (state ? " maximized" : "")).toStdString());
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        bool shown = false;
        ui::OnModal(name, [&](QDialog* d) {
            shown = true;
            const QStringList faults = Faults(d);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            // The dish windows show the dish list whole, its price column too.
            if (auto* dishes = d->findChild<ui::FlexGrid*>("MSFlexGrid2"); dishes && d->findChild<QWidget*>("List1")) {
                int end = 0;
                for (int c = 0; c < dishes->cols(); ++c)
                    if (!dishes->isColumnHidden(c) && dishes->columnWidth(c) > 0)
                        end = std::max(end, dishes->columnViewportPosition(c) + dishes->columnWidth(c));
                EXPECT_LE(end, dishes->viewport()->width()) << "the dish list's last column ends outside its grid";
            }
            d->reject();
        });
        OpenWindow(name, name);
        if (!shown) notOpened << name + ": " + ui::LastMessage();
    }
    EXPECT_TRUE(notOpened.isEmpty()) << notOpened.join('\n').toStdString();
}

namespace {

// The figure columns of a grid, by heading: amounts, prices, quantities and counts.
bool FigureHeading(const QString& h) {
    for (const char* word : {"金额", "小计", "数量", "价", "项数", "总额", "欠付", "应付", "实付", "已付"})
        if (h.contains(QString::fromUtf8(word))) return true;
    return false;
}

// Of each shown figure column of the window's grids: the widest figure written in its first
// row shows whole, and the column ends inside the kiosk's 1024 pixels.
QStringList CutFigures(QWidget* window) {
    QStringList out;
    for (ui::FlexGrid* g : window->findChildren<ui::FlexGrid*>()) {
        if (!g->isVisibleTo(window)) continue;
        if (g->rows() <= g->fixedRows()) g->setRows(g->fixedRows() + 1);
        const int r = g->fixedRows();
        for (int c = g->fixedCols(); c < g->cols(); ++c) {
            const QString heading = g->textMatrix(0, c);
            if (g->isColumnHidden(c) || g->columnWidth(c) == 0 || !FigureHeading(heading)) continue;
            const QString figure = QString::fromLatin1(ui::FlexGrid::kWidestFigure);
            g->setTextMatrix(r, c, figure);
            const QString where = QStringLiteral("%1 %2 column %3 %4").arg(window->objectName(), g->objectName()).arg(c).arg(heading);
            const QString shown = g->elidedCellText(QFontMetrics(g->font()), figure, g->cellAlignment(r, c),
                                                    g->columnWidth(c) - 2 * ui::FlexGrid::kCellPadding);
            if (shown != figure) out << where + " shows " + shown + QStringLiteral(" (%1 of %2 px, paged %3)").arg(g->columnWidth(c)).arg(g->figureWidth()).arg(g->paged());
            const int right = g->viewport()->mapTo(window, QPoint(0, 0)).x() + g->columnViewportPosition(c) +
                              g->columnWidth(c) + g->horizontalScrollBar()->value();
            if (right > kKiosk.width()) {
                QStringList cols;
                for (int k = 0; k < g->cols(); ++k)
                    if (!g->isColumnHidden(k) && g->columnWidth(k) > 0) cols << QStringLiteral("%1:%2").arg(g->textMatrix(0, k)).arg(g->columnWidth(k));
                out << where + QStringLiteral(" ends at %1 [%2] x=%3").arg(right).arg(cols.join(' ')).arg(g->viewport()->mapTo(window, QPoint(0, 0)).x());
            }
        }
    }
    return out;
}

}  // namespace

// The first time on a workstation (the widths as shipped): the purchasing lists, the
// statement, the payables, the statistics, the detail and stocktaking queries show every
// amount and quantity whole, within the kiosk's width.
TEST_F(WindowGeometryTest, FiguresShowWholeAtFirstWidths) {
    if (!OnKioskScreen()) return;
    struct Case {
        const char* window;
        int mode;
    };
    const Case cases[] = {{"Frm汽配进货", 1},           {"Frm汽配进货", 2},           {"Frm汽配进货", 6},
                          {"Frm汽配进货单查询", 0},     {"Frm汽配进货订单查询", 0},   {"Frm汽配进货供应商帐目", 0},
                          {"Frm汽配进货应付款", 0},     {"Frm汽配进货入库明细统计", 0}, {"Frm汽配进货分类统计", 0},
                          {"Frm汽配进货明细查询", 0},   {"Frm库存盘点商品查询", 0},   {"Frm库存盘点", 0},
                          {"Frm汽配进货明细清单", 0},   {"Frm库存调拨单查询", 0}};
    for (const Case& k : cases) {
        const QString name = QString::fromUtf8(k.window);
        SCOPED_TRACE(name.toStdString() + " mode " + std::to_string(k.mode));
        if (k.mode) DocMode = std::int16_t(k.mode);
        MainWindowState = 0;
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        bool shown = false;
        ui::OnModal(name, [&](QDialog* d) {
            shown = true;
            const QStringList cut = CutFigures(d);
            EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
            d->reject();
        });
        OpenWindow(name, name);
        EXPECT_TRUE(shown) << ui::LastMessage().toStdString();
    }
}

namespace {

QRect OnScreen(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

}  // namespace

// Beside the main window's menu panel, a report reaches the main window's right edge; the
// journal's stock window lies over the journal, its status bar over the journal's; the
// analysis's category list stays clear of the chart and its axis.
TEST_F(WindowGeometryTest, ReportsAndTheirChildWindowsFitTheirArea) {
    if (!OnKioskScreen()) return;
    MainWindowState = 0;
    const int mainRight = ui::TwipsToPixelsX(MainWidth);
    bool childShown = false, analysisShown = false;
    ui::ClearModalDrivers();
    ui::OnModal("Frm汽配进货流水帐", [&](QDialog* journal) {
        KeepScreenShot("journal");
        EXPECT_EQ(journal->frameGeometry().right() + 1, mainRight);
        ui::OnModal("Frm汽配库存", [&](QDialog* child) {
            childShown = true;
            KeepScreenShot("journal_child");
            EXPECT_TRUE(journal->frameGeometry().contains(child->frameGeometry()))
                << child->frameGeometry().x() << "," << child->frameGeometry().y() << " "
                << child->frameGeometry().width() << "x" << child->frameGeometry().height();
            const auto* bar = journal->findChild<ui::StatusBar*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(child->frameGeometry().contains(OnScreen(bar))) << "the journal's status bar shows under its child's";
            child->reject();
        });
        journal->findChild<ui::XpButton*>("SmartNetXpButton库存")->onClick();
        journal->reject();
    });
    OpenWindow(QStringLiteral("Frm汽配进货流水帐"), QStringLiteral("商品采购流水帐"));
    EXPECT_TRUE(childShown) << ui::LastMessage().toStdString();
    for (const std::int16_t state : {0, 2}) {
        MainWindowState = state;
        ui::OnModal("Frm汽配进货营业分析", [&](QDialog* d) {
            analysisShown = true;
            KeepScreenShot(state ? "analysis_maximized" : "analysis");
            EXPECT_EQ(d->frameGeometry().right() + 1, mainRight);
            const QWidget* chart = d->findChild<QWidget*>("MSChart1");
            ASSERT_NE(chart, nullptr);
            for (const char* name : {"TreeView1", "MSFlexGrid1"})
                if (const QWidget* table = d->findChild<QWidget*>(name); table && table->isVisibleTo(d)) {
                    EXPECT_FALSE(InWindow(table).intersects(InWindow(chart))) << name << " covers the chart";
                }
            d->reject();
        });
        OpenWindow(QStringLiteral("Frm汽配进货营业分析"), QStringLiteral("采购营业额分析"));
    }
    EXPECT_TRUE(analysisShown);
}

namespace {

// Of each shown column of the window's grids that holds figures or dates: every text in its rows
// shows whole, and the column ends inside its grid.
QStringList FiguresCutInTheirGrid(QWidget* window) {
    QStringList out;
    for (ui::FlexGrid* g : window->findChildren<ui::FlexGrid*>()) {
        if (!g->isVisibleTo(window)) continue;
        for (int c = g->fixedCols(); c < g->cols(); ++c) {
            const QString heading = g->textMatrix(0, c);
            if (g->isColumnHidden(c) || g->columnWidth(c) == 0 || !(FigureHeading(heading) || heading == "日期")) continue;
            const QString where = QStringLiteral("%1 %2 column %3 %4").arg(window->objectName(), g->objectName()).arg(c).arg(heading);
            for (int r = g->fixedRows(); r < g->rows(); ++r) {
                const QString text = g->textMatrix(r, c);
                const QString shown = g->elidedCellText(QFontMetrics(g->font()), text, g->cellAlignment(r, c),
                                                        g->columnWidth(c) - 2 * ui::FlexGrid::kCellPadding);
                if (shown != text) out << where + QStringLiteral(" row %1 shows %2 of %3").arg(r).arg(shown, text);
            }
            const int right = g->columnViewportPosition(c) + g->horizontalScrollBar()->value() + g->columnWidth(c);
            if (right > g->viewport()->width())
                out << where + QStringLiteral(" ends at %1 outside its grid's %2").arg(right).arg(g->viewport()->width());
        }
    }
    return out;
}

}  // namespace

// Amounts of eight digits: the payables, the documents its 明细 lists, the statement and the
// document query show every amount and date whole inside their grids, as designed and maximized.
TEST_F(WindowGeometryTest, PayablesAndTheirListsShowTheirFiguresWholeInsideTheirGrids) {
    if (!OnKioskScreen()) return;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    auto c = car();
    for (int i = 0; i < 3; ++i)
        InsertRow(*c, "进库表", {{"类型", "进货"}, {"采购单号", QStringLiteral("JH%1").arg(i)},
                                  {"供应商", QStringLiteral("长名字的供应商%1").arg(i)}, {"供应商编号", 7}, {"日期", today},
                                  {"入库", 1}, {"结清", 0}, {"小计", 12345678.5 + i}, {"金额", 12345678.5 + i},
                                  {"总项数", 12}, {"总数量", 1234.5}, {"仓库", "总仓"}});
    InsertRow(*c, "进货结帐单", {{"日期", today}, {"进货单编号", 1}, {"供应商", "长名字的供应商0"}, {"供应商编号", 7},
                                 {"本次付款", 1234567.25}, {"结清", 0}, {"标志", 0}});
    for (const std::int16_t state : {0, 2})
        for (const char* window : {"Frm汽配进货应付款", "Frm汽配进货明细清单", "Frm汽配进货供应商帐目", "Frm汽配进货单查询"}) {
            const QString name = QString::fromUtf8(window);
            SCOPED_TRACE(name.toStdString() + (state ? " maximized" : ""));
            MainWindowState = state;
            PurListFilter = {};  // as the payables' 明细 hands it
            PurListFilter.supplier = QStringLiteral("长名字的供应商1");
            PurListFilter.settled = 2;
            ui::ClearModalDrivers();
            ui::ClearShownMessages();
            int rows = 0;
            ui::OnModal(name, [&](QDialog* d) {
                auto* g = d->findChild<ui::FlexGrid*>("MSFlexGrid1");
                rows = g ? g->rows() : 0;
                const QStringList cut = FiguresCutInTheirGrid(d);
                EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
                d->reject();
            });
            OpenWindow(name, name);
            EXPECT_GE(rows, 2) << ui::LastMessage().toStdString();
        }
}
