// The tutor under the harness: its installation files and its globals.
#pragma once

#include <string>

namespace fuzz::tutor {

// A file of the installed course (code page 866), read once.
const std::string& course_file(const std::string& name);

// The course's data file and parameter file into the scratch folder.
void install_data_files();

// The tutor's globals as at its start: the 25-line mode, no file open, no
// receiver, an empty return stack; the parameters of the installed course.
void reset();

}  // namespace fuzz::tutor
