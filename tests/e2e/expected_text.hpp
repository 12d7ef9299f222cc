#pragma once

#include <string>

namespace tbres::e2e {

// What every run shows before its first answer is read: the banner and the
// first question.
std::string banner_text();

// The five questions as they appear one after the other when every answer
// is read without trouble.
std::string question_text(int number);

// The banner and all five questions.
std::string dialogue_text();

// The count line for a number of kept resonances.
std::string count_line(int kept);

// The header line of the results file, line end included.
std::string header_line();

// The answers of the worked example: 8; 4; 5,6; 2.8,3.0; 0.3,35,127.
inline const std::string worked_answers = "8\n4\n5,6\n2.8,3.0\n0.3,35,127\n";

}  // namespace tbres::e2e
