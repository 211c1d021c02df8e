#include "platform/ui/Chart.h"

#include "platform/db/JetText.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace ui {

namespace {

// Labels are mostly Chinese: name the CJK face first rather than trust the fallback.
QFont labelFont(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(points);
    return f;
}

QString numberText(double v) { return NumberText(v); }

// The characters of a category name a label keeps at least.
constexpr int kLabelChars = 4;

// Category names along the bottom keep at least kLabelChars characters: when
// the plot gives a category too little width for them, the labels stand on
// end; when it gives less than a line's height, they are not cut at all (they
// may touch each other rather than show nothing but the cut's dots).
void fitCategoryLabels(QChart* c) {
    for (QAbstractAxis* a : c->axes(Qt::Horizontal)) {
        auto* axis = qobject_cast<QBarCategoryAxis*>(a);
        if (!axis || axis->count() == 0) continue;
        const QFontMetricsF fm(axis->labelsFont());
        double need = 0;  // the chart's cut ends a label with three dots
        for (const QString& name : axis->categories())
            need = std::max(need, fm.horizontalAdvance(name.size() > kLabelChars ? name.left(kLabelChars) + "..." : name));
        const double room = c->plotArea().width() / axis->count() - 2 * fm.averageCharWidth();
        const int angle = need <= room ? 0 : -90;
        if (axis->labelsAngle() != angle) axis->setLabelsAngle(angle);
        const bool cut = angle == 0 || room >= fm.height();
        if (axis->truncateLabels() != cut) axis->setTruncateLabels(cut);
    }
}

}  // namespace

Chart::Chart(const QString& objectName, QWidget* parent) : QWidget(parent), view_(new QChartView(this)) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    rebuild();
}

QChart* Chart::chart() const {
    if (dirty_) const_cast<Chart*>(this)->rebuild();
    return view_->chart();
}

// A window sets kind, categories and series one after the other: build the chart once
// for all of them, when events are next processed or when someone asks for it. A hidden
// chart (the table view shown instead) waits until it is shown or read.
void Chart::invalidate() {
    if (dirty_) return;
    dirty_ = true;
    QMetaObject::invokeMethod(this, [this] { if (dirty_ && isVisible()) rebuild(); }, Qt::QueuedConnection);
}

void Chart::showEvent(QShowEvent* event) {
    if (dirty_) rebuild();
    QWidget::showEvent(event);
}

void Chart::setKind(Kind kind) {
    kind_ = kind;
    invalidate();
}

void Chart::setTitle(const QString& title) {
    title_ = title;
    invalidate();
}

void Chart::setCategories(const QStringList& categories) {
    categories_ = categories;
    invalidate();
}

void Chart::addSeries(const QString& name, const std::vector<double>& values) {
    series_.push_back({name, values});
    invalidate();
}

void Chart::clear() {
    categories_.clear();
    series_.clear();
    invalidate();
}

void Chart::setLegendVisible(bool on) {
    legend_ = on;
    invalidate();
}

void Chart::setValueLabelsVisible(bool on) {
    valueLabels_ = on;
    invalidate();
}

void Chart::setAxisTitles(const QString& categoryAxis, const QString& valueAxis) {
    categoryTitle_ = categoryAxis;
    valueTitle_ = valueAxis;
    invalidate();
}

QChart* Chart::build() const {
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->setTitleFont(labelFont(11));
    c->setTitle(title_);
    c->legend()->setFont(labelFont(9));
    c->legend()->setVisible(legend_);
    c->legend()->setAlignment(Qt::AlignBottom);

    // Points beyond the categories still get a label of their own.
    std::size_t points = std::size_t(categories_.size());
    for (const auto& s : series_) points = std::max(points, s.values.size());
    QStringList labels = categories_;
    while (std::size_t(labels.size()) < points) labels << QString::number(labels.size() + 1);

    if (kind_ == Kind::Pie) {
        auto* pie = new QPieSeries;
        if (!series_.empty()) {
            const auto& values = series_.front().values;
            pie->setName(series_.front().name);
            for (std::size_t i = 0; i < values.size(); ++i) {
                QPieSlice* slice = pie->append(labels[int(i)], std::max(0.0, values[i]));
                slice->setLabelFont(labelFont(9));
                if (valueLabels_) {
                    slice->setLabel(labels[int(i)] + ' ' + numberText(values[i]));
                    slice->setLabelVisible(true);
                }
            }
        }
        c->addSeries(pie);
        // The legend names the categories even when the slices carry their values.
        const auto markers = c->legend()->markers(pie);
        for (int i = 0; i < int(markers.size()) && i < int(labels.size()); ++i) markers[i]->setLabel(labels[i]);
        return c;
    }

    double low = 0, high = 0;
    for (const auto& s : series_)
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (high <= low) high = low + 1;
    high += (high - low) * 0.08;  // room for the value labels above the tallest point

    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(labels.isEmpty() ? QStringList{QString()} : labels);
    categoryAxis->setLabelsFont(labelFont(9));
    categoryAxis->setTitleFont(labelFont(9));
    categoryAxis->setTitleText(categoryTitle_);
    auto* valueAxis = new QValueAxis;
    valueAxis->setRange(low, high);
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelsFont(labelFont(9));
    valueAxis->setTitleFont(labelFont(9));
    valueAxis->setTitleText(valueTitle_);
    c->addAxis(categoryAxis, Qt::AlignBottom);
    c->addAxis(valueAxis, Qt::AlignLeft);
    // Each new size of the plot decides again; queued, as the chart is laying out when it tells.
    QObject::connect(c, &QChart::plotAreaChanged, c, [c] { fitCategoryLabels(c); }, Qt::QueuedConnection);

    if (kind_ == Kind::Bar) {
        auto* bars = new QBarSeries;
        for (const auto& s : series_) {
            auto* set = new QBarSet(s.name);
            set->setLabelFont(labelFont(8));
            set->setLabelColor(Qt::black);  // the labels stand above the bars, on the page colour
            for (double v : s.values) set->append(v);
            bars->append(set);
        }
        bars->setLabelsVisible(valueLabels_);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        c->addSeries(bars);
        bars->attachAxis(categoryAxis);
        bars->attachAxis(valueAxis);
    } else {
        for (const auto& s : series_) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            for (std::size_t i = 0; i < s.values.size(); ++i) line->append(double(i), s.values[i]);
            line->setPointsVisible(true);
            line->setPointLabelsVisible(valueLabels_);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsFont(labelFont(8));
            c->addSeries(line);
            line->attachAxis(categoryAxis);
            line->attachAxis(valueAxis);
        }
    }
    return c;
}

void Chart::rebuild() {
    dirty_ = false;
    QChart* old = view_->chart();
    view_->setChart(build());
    delete old;  // the view gives up ownership on setChart
}

QPixmap Chart::render(QSize size) const {
    if (size.isEmpty()) return {};
    QGraphicsScene scene;
    QChart* c = build();
    scene.addItem(c);  // the scene owns and deletes it
    c->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    c->layout()->activate();
    fitCategoryLabels(c);
    c->layout()->activate();
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return pm;
}

void Chart::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown && onKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Chart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (onFocusIn) onFocusIn();
}

void Chart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (onFocusOut) onFocusOut();
}

}  // namespace ui
