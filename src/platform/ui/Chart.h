#pragma once
// The chart of the report windows: a bar, line or pie chart of one or more
// series over a list of categories. The chart is rebuilt from the data after
// changes (once for a run of them), so the windows just set the data and the looks.
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QChart;
class QChartView;

namespace ui {

class Chart : public QWidget {
public:
    enum class Kind { Bar, Line, Pie };

    explicit Chart(const QString& objectName, QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return kind_; }
    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setCategories(const QStringList& categories);
    const QStringList& categories() const { return categories_; }
    // A pie shows the first series only, one slice per category.
    void addSeries(const QString& name, const std::vector<double>& values);
    int seriesCount() const { return int(series_.size()); }
    void clear();  // drops categories and series; kind and looks stay

    void setLegendVisible(bool on);
    bool legendVisible() const { return legend_; }
    void setValueLabelsVisible(bool on);
    bool valueLabelsVisible() const { return valueLabels_; }
    void setAxisTitles(const QString& categoryAxis, const QString& valueAxis);

    // The chart drawn at the given size, for printing; the widget is untouched.
    QPixmap render(QSize size) const;
    using QWidget::render;

    QChart* chart() const;  // the chart on show, brought up to date with the data

    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKeyDown;  // true: handled
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Series {
        QString name;
        std::vector<double> values;
    };
    QChart* build() const;  // a new chart from the data
    void rebuild();
    void invalidate();  // the data changed: rebuild before the chart is next shown or read

    QChartView* view_;
    Kind kind_ = Kind::Bar;
    QString title_;
    QStringList categories_;
    std::vector<Series> series_;
    bool legend_ = true;
    bool valueLabels_ = false;
    QString categoryTitle_;
    QString valueTitle_;
    bool dirty_ = false;
};

}  // namespace ui
