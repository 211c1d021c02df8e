#pragma once
// The manual's page about each window, by the window's objectName: what F1 and the
// 帮助 buttons open where no control or topic of the window names a page.
void RegisterWindowPages();
