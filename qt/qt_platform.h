#pragma once
// Connects the core's message box and busy cursor to Qt. Needs a QApplication.
#include "texts/texts.h"

// The application's name: the executable's file name without its extension.
// It is the caption of every message box.
void SetApplicationNameFromExecutable();

// Installs the modal message box and the busy-cursor hooks.
void InstallQtPlatform();

// Qt's own texts (message-box buttons, file dialogs, the edit fields' context
// menu) in Chinese, whatever the locale, while the window is Chinese.
// False when Qt's translation is not installed; Qt then keeps its English.
bool InstallQtTranslation();
// Qt's own texts in language: Chinese from the translation installed above,
// English as Qt has them.
void ShowQtTranslation(TextLanguage language);
