/*
 * Gives password boxes a star as their mask by way of one style object, shared by the boxes and
 * made on the first call.
 */
#include "platform/ui/PasswordBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>

namespace ui {
namespace {

class StarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

}  // namespace

void ShowAsStars(QLineEdit* box) {
    static StarStyle* style = [] {
        auto* s = new StarStyle;
        // The application owns the style, as QWidget::setStyle() does not take ownership; so a
        // QApplication must exist first.
        s->setParent(qApp);
        return s;
    }();
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

}  // namespace ui
