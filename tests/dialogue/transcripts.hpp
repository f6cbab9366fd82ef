#pragma once

#include <string>

// The calculator's fixed texts as a transcript over pipes shows them (no colours, no clears),
// and a few pieces to put transcripts together from.
namespace transcript {

extern const std::string title;
extern const std::string main_menu;
extern const std::string invalid_choice;
extern const std::string main_division_by_zero;
extern const std::string result_division_by_zero;
extern const std::string question;
extern const std::string press_enter;

// The start of every run: the title screen and the first main menu.
std::string start();
// The result menu's redraw showing `value`.
std::string result_menu(const std::string& value);

}  // namespace transcript
