// The paged-list frame with a grid of the chosen row's lines, as the document
// lists stand on it: the lines follow the row, the delete question keeps the
// row on No and stays on the row number on Yes, and the lines grid sits under
// the rows grid.
#include "Fixture.h"

#include "common/ListEditing.h"
#include "common/PagedList.h"
#include "platform/ui/MessageBox.h"

#include <map>

namespace {

// A list of documents (id, name) and their lines, held in memory.
class DocumentList : public PagedListWindow {
public:
    DocumentList() : PagedListWindow("DocumentList", QStringLiteral("单据"), {.idColumn = 1}) {
        makeGrid();
        makeLinesGrid("MSFlexGrid2");
    }
    std::map<qint64, QStringList> documents{{1, {"甲一", "甲二"}}, {2, {"乙一"}}, {3, {}}};
    QList<qint64> shownFor;  // the row ids the lines were shown for, in order

    void Relist() override {
        std::vector<std::vector<QVariant>> rows;
        for (const auto& [id, lines] : documents) rows.push_back({id, QString::number(id)});
        MSFlexGrid1->bind({"编号", "单号"}, rows);
        setListed(int(rows.size()));
    }
    int positionOf(qint64 id) override {
        int p = 0;
        for (const auto& d : documents) {
            if (d.first == id) return p;
            ++p;
        }
        return -1;
    }
    std::optional<qint64> openEditor(qint64, bool) override { return std::nullopt; }
    void showLines(qint64 id) override {
        shownFor << id;
        std::vector<std::vector<QVariant>> rows;
        if (documents.count(id))
            for (const QString& l : documents[id]) rows.push_back({l});
        linesGrid()->bind({"品名"}, rows);
    }
    void remove() {
        deleteCurrent([](int) { return AskDelete(QStringLiteral("是否确定删除?")); },
                      [this](qint64 id) { documents.erase(id); });
    }
    using PagedListWindow::showRow;
};

using PagedListTest = WindowTest;

TEST_F(PagedListTest, TheLinesFollowTheChosenRowAndTheDeleteStaysOnTheRowNumber) {
    DocumentList w;
    w.Relist();
    w.showRow(1);
    EXPECT_EQ(w.currentId(), 1);
    EXPECT_EQ(w.linesGrid()->rows(), 3);  // heading and two lines
    EXPECT_EQ(w.linesGrid()->textMatrix(2, 1), "甲二");
    w.showRow(3);
    EXPECT_EQ(w.linesGrid()->rows(), 1);  // a document without lines

    ui::ScriptAnswers({ui::Answer::No});
    w.showRow(2);
    w.remove();
    EXPECT_EQ(w.listed(), 3);
    EXPECT_EQ(w.currentId(), 2);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.remove();
    EXPECT_EQ(w.listed(), 2);
    EXPECT_EQ(w.currentId(), 3);  // the same row number
    EXPECT_EQ(w.linesGrid()->rows(), 1);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.remove();
    EXPECT_EQ(w.currentId(), 1);  // the last row went: the new last
    EXPECT_EQ(w.linesGrid()->textMatrix(1, 1), "甲一");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.remove();
    EXPECT_EQ(w.listed(), 0);
    EXPECT_EQ(w.currentId(), 0);
    EXPECT_EQ(w.shownFor.last(), 0);  // no row chosen: no lines
    EXPECT_EQ(w.linesGrid()->rows(), 1);
}

TEST_F(PagedListTest, TheLinesGridStandsUnderTheRowsGridAcrossItsWidth) {
    DocumentList w;
    w.Form_Resize();
    const QRect rows = w.MSFlexGrid1->geometry(), lines = w.linesGrid()->geometry();
    EXPECT_EQ(lines.left(), rows.left());
    EXPECT_EQ(lines.width(), rows.width());
    EXPECT_GT(lines.top(), rows.bottom());
    EXPECT_GT(rows.height(), 0);
    EXPECT_GT(lines.height(), 0);
}

}  // namespace
