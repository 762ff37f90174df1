#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs, the edit
// menus of text fields) in the program's language: the system's Qt
// translations where it has them (qtbase_<code>.qm in Qt's translations
// folder), else the program's own from the language library in use:
//   [TOOLKIT]
//   QPlatformTheme|&Yes=&Bai
// A key is the text's Qt context, '|' and its English source text, line
// breaks written "\n". Texts found in neither stay English.
#include <string>

inline constexpr const char* kToolkitSection = "TOOLKIT";

// The Qt language code of a Language setting: "es" for CASTELLANO, "eu" for
// EUSKERA, "en" for ENGLISH; empty for any other value.
std::string ToolkitLanguageCode(const std::string& language);

// The [TOOLKIT] key of a Qt text.
std::string ToolkitTextKey(const char* context, const char* source);

// Installs the translators of the Language setting and the language library
// in use, in place of those of an earlier call. User-interface thread, with
// the application made; windows made afterwards show the texts.
void InstallToolkitTranslations();
