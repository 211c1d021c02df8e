#pragma once
// A password box shows one "*" per character, whatever the style's own mask.
class QLineEdit;

namespace ui {

void ShowAsStars(QLineEdit* box);

}  // namespace ui
