#pragma once
// Test mode: message boxes answer from a script, modal windows are driven by
// registered drivers (or rejected at once) and the help viewer never starts,
// so nothing ever waits for an operator.
namespace ui {

void SetTestMode(bool on);
bool TestMode();

}  // namespace ui
