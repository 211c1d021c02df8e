#pragma once
// Puts every window built so far into the window registry.
void RegisterAreaWindows();
