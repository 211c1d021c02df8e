#pragma once
// The frame of the price history windows of one goods code (purchases, sales): the goods
// group of four read-only boxes, the history read once into the rows the grid binds, its
// count and average in the status bar, the grid under the two frames. Each window keeps its
// controls, columns, query and widths. Included by the price history windows only.
#include "common/BackOfficeReport.h"
#include "common/PriceHistory.h"
#include "platform/db/Database.h"

#include <QGroupBox>
#include <functional>
#include <initializer_list>

class PriceHistoryWindow : public BackOfficeReport {
public:
    const db::Rows& history() const { return rows_; }
    virtual void ValuePrice() = 0;

protected:
    // Sized as designed, centred, its start date kept under startKey and its widths under gridName.
    PriceHistoryWindow(const char* name, const QString& caption, const QString& startKey, const QString& gridName,
                       int width, int height);

    // The date frame: its two labels and the two date buttons.
    QFrame* makeDates(const char* name, int left, int width, const char* startLabel, const char* endLabel,
                      QLabel*& start, QLabel*& end);
    // The grid of `cols` columns; the type and partner columns keep their widths.
    void makeGrid(int cols, int lastCol, int typeCol, int partnerCol);

    // A box of the goods group: its label, and after it the read-only field.
    struct GoodsBox {
        const char *label, *caption, *field;
        int left, width;
        QLabel*& labelOut;
        QLineEdit*& fieldOut;
    };
    QGroupBox* makeGoods(const char* name, int width, std::initializer_list<GoodsBox> boxes);

    // Looks, the goods of `code` from its first line of `lineTable`, the dates, the two status
    // panels, the widths and the history.
    void loadHistory(QLineEdit* code, QLineEdit* name, QLineEdit* model, QLineEdit* size, const QString& lineTable,
                     const QString& goodsCode);
    // The history as `read` gives it on car.mdb, bound under `columns`; the dates take no part.
    void readHistory(const QStringList& columns, const std::function<db::Rows(db::Connection&)>& read,
                     std::initializer_list<int> centred, int priceCol);
    void showSummary(const PriceSummary& s);
    // A digit's width in the grid's font: a "-" is too narrow for a whole date or price.
    int digitWidth() const;
    // The menu frame's right-hand neighbour stretched to the window, then the goods group and the grid.
    void layoutHistory(QWidget* dates, int datesInset, QWidget* goods, int gridTop);

    bool moveToRow(int gridRow) override;

    db::Rows rows_;
};
