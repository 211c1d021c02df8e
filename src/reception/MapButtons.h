#pragma once
// The buttons of the floor map and of its layout editor: 100 table buttons and
// the three landmarks, placed in twips within the map frame.
#include "reception/FloorLayout.h"

#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>

class QFrame;

// A button on the map. Mouse moves while a button is held are reported with the
// buttons held and the pointer's place within the button, in twips.
class MapButton : public QPushButton {
public:
    MapButton(const QString& objectName, QWidget* parent);
    std::function<void(Qt::MouseButtons held, QPoint twips)> onMouseMove;
    std::function<void()> onFocusIn;

    QRect placeTwips() const;  // left, top, width, height within the map
    void setPlaceTwips(const QRect& twips);
    // Left += x and top += y: the top-left corner jumps to the pointer and follows it.
    void dragBy(QPoint twips);

protected:
    // The caption's lines, centred, in the button's font or smaller so that every line fits.
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;  // a right-button press is taken too, so its drag follows
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// A landmark: its picture above its caption.
class LandmarkButton : public MapButton {
public:
    LandmarkButton(int index, QWidget* parent);  // 0 收银台, 1 舞台, 2 WC

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int index_;
};

using TableButtons = std::array<MapButton*, kMapTables>;
using Landmarks = std::array<LandmarkButton*, kLandmarks>;

// Cmd台面0 to Cmd台面99, hidden, in index order (so the tab order follows the map's order).
TableButtons MakeTableButtons(QWidget* map);
// SmartNetXpButton辅助0 to 2 at their design places and sizes.
Landmarks MakeLandmarks(QWidget* map);
void PlaceLandmarks(const Landmarks& marks, const LandmarkPlaces& places);
LandmarkPlaces LandmarkPlacesOf(const Landmarks& marks);

// A table button's caption: 台号 and 类型 on two lines, and a third line when given.
QString TableCaption(const QString& tableNo, const QString& type, const QString& third = {});
// The first line of a caption: the table's number.
QString CaptionTableNo(const QString& caption);

// The department box above the map (Frame4): its label, its combo (DBCombo1, typed text
// taken or not) and the button that switches to the chosen department.
struct DeptSwitch {
    QGroupBox* frame;
    QLabel* label;
    ui::DataCombo* combo;
    ui::XpButton* button;
};
DeptSwitch BuildDeptSwitch(QWidget* window, bool editable);

// A map window after a resize: narrower than 12000 twips it is widened and false returned (the
// resize that follows lays it out); else the button bar spans the window and the map frame fills
// what is below it.
bool FitMapWindow(QWidget* window, QWidget* bar, QWidget* map);
